/*
 * Keeps a number, its text and its arrows or slider in step. The text is the hub: typing, arrow
 * steps, right drags and right double-clicks all change it, textChanged runs UpdateFromText, and
 * that stores m_value and lets valueEdited go out. Writes by the program pass through
 * SetEditTextQuietly, whose cleared flag makes UpdateFromText return at once. The numeric fields
 * start with that flag cleared, so they take no input until Setup has made the first quiet write.
 */
#include "core/ui/CNumericEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/CIniFile.h"
#include "core/NumericFieldText.h"
#include "core/ui/DialogFunctions.h"

namespace NF = NumericFieldText;

namespace {

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

// Must run after the new text is set, because setText drops the selection and moves the cursor to
// the end.
void ApplySelection(QLineEdit& edit, NF::Selection selection, int caret) {
    switch (selection) {
    case NF::Selection::All: edit.selectAll(); break;
    case NF::Selection::End: edit.setCursorPosition(int(edit.text().size())); break;
    case NF::Selection::Caret: edit.setCursorPosition(caret); break;
    }
}

// Rounds toward zero (2.9 gives 2, -2.9 gives -2) and clamps first, because converting a double
// outside the int range is undefined.
int TruncateToInt(double value) {
    return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

}  // namespace

CQuietEdit::CQuietEdit(QWidget* parent, bool userChange) : QLineEdit(parent), m_userChange(userChange) {}

void SetEditTextQuietly(CQuietEdit& edit, const QString& text) {
    // setText emits textChanged before it returns, so the flag has to be down around the call. It
    // ends up true whatever it was before, which is what makes a numeric field start listening.
    edit.m_userChange = false;
    edit.setText(text);
    edit.m_userChange = true;
}

CUpDown::CUpDown(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Never wider than its arrows, also in a grid column shared with wider controls.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        // Without focus on the arrows, a click leaves the cursor in the field and does not set off
        // its focus-out handling.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(button);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

QSize CUpDown::sizeHint() const {
    const int height = m_buddy ? m_buddy->sizeHint().height() : DialogUnitsToPixels(this, 0, 14).height();
    return {DialogUnitsToPixels(this, 9, 0).width(), height};
}

// With writesInteger the arrows read and write the buddy's text themselves; without it they only
// emit positionChanged and the owner writes the text. The event filter is moved along so that a
// former buddy's keys no longer step.
void CUpDown::SetBuddy(QLineEdit* buddy, bool writesInteger) {
    if (m_buddy) m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    m_writesInteger = writesInteger;
    if (m_buddy) m_buddy->installEventFilter(this);
}

// The position is not touched; the next SetPos or Step brings it within the new limits.
void CUpDown::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void CUpDown::SetPos(int position) { m_position = std::clamp(position, m_minimum, m_maximum); }

// An integer buddy is stepped from its present text, so 42 typed by hand goes to 43 whatever the
// last position was. Text that is no integer, such as a blank, leaves the last position as the
// start.
void CUpDown::Step(int delta) {
    if (m_buddy && m_writesInteger) {
        bool ok = false;
        const int current = m_buddy->text().toInt(&ok);
        if (ok) m_position = current;
    }
    const int next = std::clamp(m_position + delta, m_minimum, m_maximum);
    // Only an integer buddy stops here at a limit. For a decimal one the position lacks the
    // fraction: 0.50 with minimum 0 is already at position 0, so a step down must still be
    // signalled.
    if (next == m_position && m_writesInteger) return;
    m_position = next;
    if (m_buddy && m_writesInteger) m_buddy->setText(QString::number(m_position));
    emit positionChanged(m_position);
}

bool CUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_buddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed, so the edit itself does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

CEditInt::CEditInt(QWidget* parent) : CQuietEdit(parent, false) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (UpdateFromText()) emit valueEdited(m_value);
    });
}

// m_default stays the caller's default even when the file gives another value, so a right
// double-click returns to the default and not to the loaded value. Only the file's value is
// clamped. The file pointer is kept for SaveSetting and must stay valid until then.
void CEditInt::Setup(const std::string& section, const std::string& key, const CIniFile* file, int defaultValue,
                     int minimum, int maximum, bool hexadecimal) {
    m_section = section;
    m_key = key;
    m_file = file;
    m_minimum = minimum;
    m_maximum = maximum;
    m_hexadecimal = hexadecimal;
    m_default = m_value = defaultValue;
    if (m_file) m_value = NF::ClampInt(m_file->GetInt(m_section, m_key, defaultValue), minimum, maximum);
    SetEditTextQuietly(*this, FormatValue(m_value));
}

void CEditInt::Init(const std::string& section, const std::string& key, const CIniFile* file, int defaultValue,
                    int minimum, int maximum, CUpDown* upDown) {
    m_upDown = upDown;
    if (upDown) {
        upDown->SetRange(minimum, maximum);
        upDown->SetBuddy(this, true);
    }
    // Hexadecimal is off because the arrows read and write the text as decimal. They need no
    // SetPos, since Step starts from the text.
    Setup(section, key, file, defaultValue, minimum, maximum, false);
}

void CEditInt::InitWithSlider(int defaultValue, int minimum, int maximum, CUpDown* upDown, QSlider* slider) {
    m_slider = slider;
    // The range comes before MoveSlider, because a slider clamps its value: with the default range
    // of 0 to 99, a value of 200 would stop at 99.
    if (m_slider) m_slider->setRange(minimum, maximum);
    Init({}, {}, nullptr, defaultValue, minimum, maximum, upDown);
    MoveSlider(m_value);
}

void CEditInt::MoveSlider(int value) {
    if (m_slider) m_slider->setValue(value);
}

bool CEditInt::UpdateFromText() {
    if (!IsUserChange()) return false;
    // A value typed into a blank field is an edit even when it equals the
    // value the field held before it was blanked.
    const bool wasBlank = m_blank;
    m_blank = IsBlank();
    const int oldValue = m_value;
    const NF::IntOutcome out = NF::EvaluateInt(text().toStdU16String(), cursorPosition(), oldValue,
                                               {m_minimum, m_maximum, m_hexadecimal, m_allowBlank});
    // The text stays as typed and m_value keeps its last number, so no signal follows.
    if (out.leaveAlone) return false;
    m_value = out.value;
    if (out.rewrite) {
        SetEditTextQuietly(*this, ToQString(out.text));
        ApplySelection(*this, out.selection, out.caret);
    }
    // With 5 held, the field blanked and 5 typed again, the values match but wasBlank still
    // reports an edit.
    if (m_value == oldValue && !wasBlank) return false;
    MoveSlider(m_value);
    return true;
}

// Emits no valueEdited and does not clamp; the caller passes a value within the range.
// onlyIfChanged spares the text and cursor when nothing differs, but a blanked field is always
// filled.
void CEditInt::SetValue(int value, bool onlyIfChanged) {
    if (onlyIfChanged && value == m_value && !m_blank) return;
    m_value = value;
    m_blank = false;
    MoveSlider(value);
    SetEditTextQuietly(*this, FormatValue(value));
}

// The value and text stay as they are; the new limits count from the next edit on.
void CEditInt::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    if (m_upDown) m_upDown->SetRange(minimum, maximum);
    if (m_slider) m_slider->setRange(minimum, maximum);
}

void CEditInt::SaveSetting() const {
    if (m_file) m_file->WriteInt(m_section, m_key, m_value);
}

bool CEditInt::IsBlank() const { return m_allowBlank && text().isEmpty(); }

void CEditInt::SetBlank() {
    if (!m_allowBlank) return;
    SetEditTextQuietly(*this, QString());
    // Set by hand, because the quiet write makes UpdateFromText return before it records the
    // blank. m_value keeps its number.
    m_blank = true;
}

QString CEditInt::FormatValue(int value) const { return ToQString(NF::FormatInt(value, m_hexadecimal)); }

void CEditInt::mousePressEvent(QMouseEvent* event) {
    CQuietEdit::mousePressEvent(event);
    if (event->button() != Qt::RightButton) return;
    m_dragStart = event->position().toPoint();
    m_dragValue = m_value;
    m_dragging = true;
    setCursor(Qt::SizeVerCursor);
}

void CEditInt::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::RightButton)) {
        const Qt::KeyboardModifiers keys = event->modifiers();
        // Measured from the press, not from the last move, so steps do not add up errors. y grows
        // downward: pressed at 100 and now at 90 gives 10. The plain setText makes the drag count
        // as user input.
        const int pixelsUp = m_dragStart.y() - event->position().toPoint().y();
        setText(
            FormatValue(NF::DragValue(m_dragValue, pixelsUp, keys & Qt::ShiftModifier, keys & Qt::ControlModifier)));
    }
    CQuietEdit::mouseMoveEvent(event);
}

void CEditInt::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) return CQuietEdit::mouseReleaseEvent(event);
    m_dragging = false;
    unsetCursor();
}

void CEditInt::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) return CQuietEdit::mouseDoubleClickEvent(event);
    setText(FormatValue(m_default));
}

// Taking the event without the base call keeps the edit's standard menu from opening on a right
// drag.
void CEditInt::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

CEditDouble::CEditDouble(QWidget* parent) : CQuietEdit(parent, false) {
    // False while typing, since a number below the minimum may be the start of a valid one: with
    // minimum 10, 1 comes before 15.
    connect(this, &QLineEdit::textChanged, this, [this] { Update(false); });
}

void CEditDouble::Update(bool fixLow) {
    if (UpdateFromText(fixLow)) emit valueEdited(m_value);
}

// The range is set before the position, which SetPos clamps. The unique connection keeps a
// repeated Init from handling each step twice. Setup comes last and replaces the default position
// with that of the loaded value.
void CEditDouble::Init(const std::string& key, const CIniFile* file, double defaultValue, double minimum,
                       double maximum, CUpDown* upDown) {
    m_upDown = upDown;
    if (m_upDown) {
        m_upDown->SetRange(TruncateToInt(minimum), TruncateToInt(maximum));
        m_upDown->SetPos(TruncateToInt(defaultValue));
        m_upDown->SetBuddy(this, false);
        connect(m_upDown, &CUpDown::positionChanged, this, &CEditDouble::HandleSpinScroll, Qt::UniqueConnection);
    }
    Setup(key, file, defaultValue, minimum, maximum);
}

void CEditDouble::Setup(const std::string& key, const CIniFile* file, double defaultValue, double minimum,
                        double maximum) {
    m_key = key;
    m_file = file;
    m_minimum = minimum;
    m_maximum = maximum;
    m_value = defaultValue;
    if (m_file) m_value = std::clamp(m_file->GetDouble("General", m_key, defaultValue), minimum, maximum);
    // Unlike in CEditInt, a right double-click returns to the value loaded here, not to the
    // default.
    m_reset = m_value;
    if (m_upDown) m_upDown->SetPos(TruncateToInt(m_value));
    SetEditTextQuietly(*this, ToQString(NF::FormatDouble(m_value)));
}

void CEditDouble::SetValue(double value) {
    if (value == m_value) return;
    m_value = value;
    SetEditTextQuietly(*this, ToQString(NF::FormatDouble(value)));
    if (m_upDown) m_upDown->SetPos(TruncateToInt(value));
}

// The present text is checked against the new minimum at once, so valueEdited can be emitted from
// this call.
void CEditDouble::SetMinimum(double minimum) {
    m_minimum = minimum;
    if (m_upDown) m_upDown->SetRange(TruncateToInt(minimum), m_upDown->GetMaximum());
    Update(true);
}

bool CEditDouble::UpdateFromText(bool fixLow) {
    if (!IsUserChange()) return false;
    const NF::DoubleOutcome out = NF::EvaluateDouble(text().toStdU16String(), m_minimum, m_maximum, fixLow);
    if (out.rewrite) {
        SetEditTextQuietly(*this, ToQString(out.text));
        ApplySelection(*this, out.selection, 0);
    }
    if (out.value == m_value) return false;
    m_value = out.value;
    // Step does not read a decimal buddy's text, so the position has to follow here: 3.75 sets 3,
    // and the next step up reports 4.
    if (m_upDown) m_upDown->SetPos(TruncateToInt(m_value));
    return true;
}

void CEditDouble::SaveSetting() const {
    if (m_file) m_file->WriteDouble("General", m_key, m_value);
}

// Written as user input, so UpdateFromText stores the value, resets the position to match and
// valueEdited follows.
void CEditDouble::HandleSpinScroll(int position) {
    setText(ToQString(NF::DoubleSpinText(text().toStdU16String(), m_value, position, m_fineStep)));
}

void CEditDouble::focusOutEvent(QFocusEvent* event) {
    // The base deselects on leaving; the corrected text is selected after it.
    CQuietEdit::focusOutEvent(event);
    Update(true);
}

void CEditDouble::mousePressEvent(QMouseEvent* event) {
    CQuietEdit::mousePressEvent(event);
    if (event->button() != Qt::RightButton) return;
    m_dragStart = event->position().toPoint();
    m_dragValue = m_value;
    m_dragging = true;
    setCursor(Qt::SizeVerCursor);
}

void CEditDouble::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::RightButton)) {
        const Qt::KeyboardModifiers keys = event->modifiers();
        const int pixelsUp = m_dragStart.y() - event->position().toPoint().y();
        // With Shift or Ctrl the drag works on whole numbers and starts from 2 for 2.50. Without
        // them each pixel adds 1 and the fraction stays: 2.50 dragged up 3 pixels gives 5.50.
        if (keys & (Qt::ShiftModifier | Qt::ControlModifier)) {
            const int value = NF::DragValue(TruncateToInt(m_dragValue), pixelsUp, keys & Qt::ShiftModifier,
                                            keys & Qt::ControlModifier);
            setText(ToQString(NF::FormatDouble(value)));
        } else {
            setText(ToQString(NF::FormatDouble(m_dragValue + pixelsUp)));
        }
    }
    CQuietEdit::mouseMoveEvent(event);
}

void CEditDouble::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) return CQuietEdit::mouseReleaseEvent(event);
    m_dragging = false;
    unsetCursor();
}

void CEditDouble::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) return CQuietEdit::mouseDoubleClickEvent(event);
    setText(ToQString(NF::FormatDouble(m_reset)));
}

void CEditDouble::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }
