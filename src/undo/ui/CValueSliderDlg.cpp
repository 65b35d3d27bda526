/*
 * Asks for one or more integers in a modal dialog and, when given a command, previews the effect
 * while the user adjusts them. Rows are only recorded at first; their widgets are built the first
 * time the dialog is shown, so rows and options have to be set before that. Once built, a row's
 * numeric field holds the value, and its slider, arrows and buttons are kept in step with it.
 * Changes start a short timer whose expiry sends the row values to the command. OK stores the
 * fields and runs a last preview, while Cancel stops the preview. A separate popup sets a pen
 * width through a callback.
 */
#include "undo/ui/CValueSliderDlg.h"

#include <QCheckBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "controls/CButtonFlat.h"
#include "controls/CNumericEdit.h"
#include "controls/CZeroTickTrackbar.h"
#include "core/CColorMode.h"
#include "core/CIniFile.h"
#include "core/ColorSpace.h"
#include "core/ui/WindowFunctions.h"
#include "undo/CPreviewCommand.h"

namespace {

const char kSection[] = "General";
constexpr int kBarHeight = 18;

// Makes n packed colours, red in bits 16 to 23 and blue in the lowest byte, so grey 128 becomes
// 0x808080. A negative n gives an empty list.
std::vector<uint32_t> RampColors(uint8_t kind, int n) {
    std::vector<uint32_t> colors(size_t(std::max(0, n)));
    for (int j = 0; j < n; ++j) {
        if (kind == CValueSliderDlg::kHueBar) {
            uint8_t bgr[3];
            // Only the hue changes along the bar, with 359 as its top value; saturation and value
            // stay at 255.
            HsvToBgr(bgr, uint16_t(GradientSample(j, n, 359)), 255, 255);
            colors[size_t(j)] = uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
        } else {
            const uint32_t grey = uint32_t(GradientSample(j, n, 255));
            colors[size_t(j)] = grey << 16 | grey << 8 | grey;
        }
    }
    return colors;
}

}  // namespace

CValueSliderDlg::CValueSliderDlg(CPreviewCommand* command, const QString& caption, const QString& label,
                                 const QString& unit, int value, int minimum, int maximum, uint8_t kind,
                                 const CIniFile* settings, bool placeBesideParent, bool withRelease, QWidget* parent)
    : QDialog(parent), m_command(command), m_settings(settings), m_placeBesideParent(placeBesideParent) {
    setWindowTitle(caption);
    // The stored choice matters only with a command to preview. Otherwise m_autoPreview keeps its
    // initial true.
    if (m_command && m_settings) m_autoPreview = m_settings->GetBool(kSection, "AutoPreview", true);
    auto* column = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    column->addLayout(m_grid);
    m_memoryCheck = new QCheckBox("値の記憶(&Z)", this);
    m_memoryCheck->hide();
    column->addWidget(m_memoryCheck);
    auto* buttons = new QHBoxLayout;
    m_previewButton = new QPushButton("プレビュー", this);
    m_autoCheck = new QCheckBox("自動(&A)", this);
    m_releaseButton = new QPushButton("プレビュー解除", this);
    m_releaseButton->setVisible(withRelease);
    buttons->addWidget(m_previewButton);
    buttons->addWidget(m_autoCheck);
    buttons->addWidget(m_releaseButton);
    buttons->addStretch();
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addWidget(box);
    column->addLayout(buttons);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_previewButton, &QPushButton::clicked, this, [this] { RunPreview(); });
    // The timer is stopped first, or a pending preview would bring back the effect just released.
    connect(m_releaseButton, &QPushButton::clicked, this, [this] {
        m_timer.stop();
        StopPreview(m_command);
    });
    // Switching automatic preview off also drops a pending one. Switching it on starts none until
    // the next change.
    connect(m_autoCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_autoPreview = on;
        if (!on) m_timer.stop();
    });
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CValueSliderDlg::OnPreviewTimer);
    // The first row comes from the constructor's arguments; derived classes append theirs in their
    // own constructors, before the dialog is shown.
    AddRow(label, unit, value, minimum, maximum, kind);
}

CValueSliderDlg::~CValueSliderDlg() = default;

// Makes no widgets. InitDialog runs once, so a row added after the first showing would stay
// without a field.
void CValueSliderDlg::AddRow(const QString& label, const QString& unit, int value, int minimum, int maximum,
                             uint8_t kind) {
    auto row = std::make_unique<VALUE_DATA>();
    row->label = label;
    row->unit = unit;
    row->value = value;
    row->minimum = minimum;
    row->maximum = maximum;
    row->kind = kind;
    m_rows.push_back(std::move(row));
}

// Until the dialog has been shown this is the value given by the caller, afterwards the field's.
// An index out of range throws, as at() does.
int CValueSliderDlg::GetValue(int row) const {
    const VALUE_DATA& r = *m_rows.at(size_t(row));
    return r.edit ? r.edit->m_value : r.value;
}

// Both show and exec pass through here. Showing the dialog again keeps the existing widgets and
// their values.
void CValueSliderDlg::setVisible(bool visible) {
    // The rows are built when the dialog opens, after the caller set it up.
    if (visible && !m_initialized) InitDialog();
    QDialog::setVisible(visible);
}

void CValueSliderDlg::InitDialog() {
    m_initialized = true;
    bool useFile = m_settings != nullptr;
    // With the memory box on offer, its stored state decides whether rows are tied to the file;
    // unticked, they open with the caller's values. Without the box, having a settings file is
    // enough.
    if (m_settings && valueMemory && m_hasMemoryCheck) {
        m_memoryCheck->show();
        const bool save = m_settings->GetBool(kSection, "SaveValue", false);
        m_memoryCheck->setChecked(save);
        useFile = save;
    }
    for (int i = 0; i < RowCount(); ++i) InitRow(i, useFile);
    if (m_command) {
        m_autoCheck->setChecked(m_autoPreview);
    } else {
        m_previewButton->hide();
        m_autoCheck->hide();
        m_releaseButton->hide();
    }
    // Placed with the size its rows give it, not the size of a window never shown.
    adjustSize();
    if (m_placeBesideParent) PlaceBesideParent(this);
}

// Builds the widgets of one row and connects them. Handlers hold the row's index and look the row
// up again when they run.
void CValueSliderDlg::InitRow(int index, bool useFile) {
    VALUE_DATA& row = *m_rows[size_t(index)];
    auto* label = new QLabel(row.label, this);
    row.edit = new CEditInt(this);
    label->setBuddy(row.edit);
    row.upDown = new CUpDown(this);
    auto* unit = new QLabel(row.unit, this);
    // The key follows the row's position, "Value0" for the first, so reordering rows would swap
    // their stored values.
    const std::string key = "Value" + std::to_string(index);
    if (useFile)
        row.edit->Init(kSection, key, m_settings, row.value, row.minimum, row.maximum, row.upDown);
    else
        row.edit->Init({}, {}, nullptr, row.value, row.minimum, row.maximum, row.upDown);
    m_grid->addWidget(label, index, 0);
    m_grid->addWidget(row.edit, index, 1);
    m_grid->addWidget(row.upDown, index, 2);
    m_grid->addWidget(unit, index, 3);
    if (row.kind == kTrackbar) {
        row.trackbar = new CZeroTickTrackbar(this);
        row.trackbar->setRange(row.minimum, row.maximum);
        // Starts from the field, which may have loaded a stored value in place of row.value. The
        // connection is made afterwards, so this first setting schedules no preview.
        row.trackbar->setValue(row.edit->m_value);
        row.trackbar->setMinimumWidth(200);
        m_grid->addWidget(row.trackbar, index, 4);
        connect(row.trackbar, &QSlider::valueChanged, this, [this, index](int value) {
            VALUE_DATA& r = *m_rows[size_t(index)];
            // An equal value means the field already has it, so there is nothing to copy or
            // preview.
            if (value == r.edit->m_value) return;
            r.edit->SetValue(value, true);
            SchedulePreview();
        });
        auto button = [&](int value, int column) {
            auto* b = new CButtonFlat(this);
            b->InitText();
            b->setText(QString::number(value));
            m_grid->addWidget(b, index, column);
            connect(b, &QPushButton::clicked, this, [this, index, value] { SetRowValue(index, value); });
            return b;
        };
        row.minimumButton = button(row.minimum, 5);
        row.zeroButton = button(0, 6);
        row.maximumButton = button(row.maximum, 7);
        // Zero needs its own button only inside a range that goes below it: shown for -255 to 255,
        // hidden for 1 to 100.
        if (row.minimum >= 0) row.zeroButton->hide();
    } else if (row.kind == kHueBar || row.kind == kGreyBar) {
        // The bar is given this dialog and the row index, which come back through OnScrollChange.
        row.bar = new CColorScrollBar(this, this, index);
        row.bar->setFixedHeight(kBarHeight);
        row.bar->setMinimumWidth(200);
        row.bar->maximum = row.maximum;
        row.bar->SetPos(row.edit->m_value, false, true);
        m_grid->addWidget(row.bar, index, 4);
        const uint8_t kind = row.kind;
        CColorScrollBar* bar = row.bar;
        // The gradient depends on how many colours the bar currently has, so it is made anew each
        // time the bar rebuilds its bitmap.
        connect(bar, &CColorScrollBar::bitmapRebuilt, this,
                [bar, kind] { bar->SetGradient(RampColors(kind, bar->GetColorCount()), false); });
    }
    // The field already holds the new value here, so only the slider or bar has to follow. The
    // blocker keeps the slider's own handler from running for a change that did not start there.
    connect(row.edit, &CEditInt::valueEdited, this, [this, index](int value) {
        VALUE_DATA& r = *m_rows[size_t(index)];
        if (r.trackbar) {
            const QSignalBlocker block(r.trackbar);
            r.trackbar->setValue(value);
        }
        if (r.bar) r.bar->SetPos(value, true);
        SchedulePreview();
    });
    connect(row.upDown, &CUpDown::positionChanged, this, [this, index](int value) {
        VALUE_DATA& r = *m_rows[size_t(index)];
        // Ends the round trip when the arrows are merely being brought in line with the field, as
        // at the end of SetRowValue.
        if (value == r.edit->m_value) return;
        r.edit->SetValue(value);
        if (r.trackbar) {
            const QSignalBlocker block(r.trackbar);
            r.trackbar->setValue(value);
        }
        if (r.bar) r.bar->SetPos(value, true);
        SchedulePreview();
    });
}

// Used by the quick-value buttons. The field is set before the arrows, so a positionChanged caused
// by SetPos finds both equal and returns.
void CValueSliderDlg::SetRowValue(int index, int value) {
    VALUE_DATA& row = *m_rows[size_t(index)];
    if (row.bar) row.bar->SetPos(value, true);
    if (row.trackbar) {
        const QSignalBlocker block(row.trackbar);
        row.trackbar->setValue(value);
    }
    row.edit->SetValue(value);
    if (row.upDown) row.upDown->SetPos(value);
    SchedulePreview();
}

// The bar has moved already; its position is copied to the field that GetValue reads.
void CValueSliderDlg::OnScrollChange(int index) {
    VALUE_DATA& row = *m_rows[size_t(index)];
    row.edit->SetValue(row.bar->GetPos());
    SchedulePreview();
}

void CValueSliderDlg::SchedulePreview() {
    // Starting a running timer begins the wait again, so changes at 0, 100 and 200 ms lead to one
    // preview at about 500 ms.
    if (m_command && m_autoPreview) m_timer.start(kPreviewDelayMs);
}

void CValueSliderDlg::OnPreviewTimer() {
    // The timer is single-shot, but this can also be called directly while it is still waiting.
    m_timer.stop();
    RunPreview();
}

// Values go out in row order, so the command has to expect them in the order the rows were added.
void CValueSliderDlg::RunPreview() {
    CValueSliderParams params;
    for (int i = 0; i < RowCount(); ++i) params.values.push_back(GetValue(i));
    RefreshPreview(m_command, params);
}

// Runs on Cancel as well as OK, so the check boxes are remembered either way, while the row values
// are stored by accept alone.
void CValueSliderDlg::SaveSettings() {
    if (!m_settings) return;
    m_settings->WriteBool(kSection, "AutoPreview", m_autoPreview);
    if (valueMemory && m_hasMemoryCheck) m_settings->WriteBool(kSection, "SaveValue", m_memoryCheck->isChecked());
}

void CValueSliderDlg::accept() {
    m_timer.stop();
    for (const auto& row : m_rows)
        if (row->edit) row->edit->SaveSetting();
    SaveSettings();
    // The last change may still have been waiting for the timer, or automatic preview may be off,
    // so the command gets the final values once more before the dialog closes.
    if (m_command) RunPreview();
    QDialog::accept();
}

// The timer is stopped before the preview, so no late expiry can start it again.
void CValueSliderDlg::reject() {
    m_timer.stop();
    SaveSettings();
    StopPreview(m_command);
    QDialog::reject();
}

CTwoValueSliderDlg::CTwoValueSliderDlg(CPreviewCommand* command, const QString& caption, const QString& label1,
                                       const QString& unit1, int minimum1, int maximum1, const QString& label2,
                                       const CIniFile* settings, bool placeBesideParent, QWidget* parent)
    : CValueSliderDlg(command, caption, label1, unit1, 0, minimum1, maximum1, kTrackbar, settings, placeBesideParent,
                      true, parent) {
    // InitDialog reads this flag at the first showing, so setting it after the base constructor is
    // early enough. The box still appears only if the caller sets valueMemory and passes settings.
    m_hasMemoryCheck = true;
    AddRow(label2, {}, 0, -255, 255, kTrackbar);
}

// Adds a third row after the two of the base class, which also brings the memory box; its stored
// key is "Value2".
CThreeValueSliderDlg::CThreeValueSliderDlg(CPreviewCommand* command, const QString& caption, const QString& label1,
                                           const QString& unit1, int minimum1, int maximum1, const QString& label2,
                                           const QString& label3, const CIniFile* settings, bool placeBesideParent,
                                           QWidget* parent)
    : CTwoValueSliderDlg(command, caption, label1, unit1, minimum1, maximum1, label2, settings, placeBesideParent,
                         parent) {
    AddRow(label3, {}, 0, -255, 255, kTrackbar);
}

CPenSizeSliderDlg::CPenSizeSliderDlg(int penSize, std::function<void(int)> setPenSize, QWidget* parent)
    : QDialog(parent, Qt::Popup), m_setPenSize(std::move(setPenSize)) {
    setWindowTitle("ペン幅");
    auto* row = new QHBoxLayout(this);
    m_slider = new QSlider(Qt::Horizontal, this);
    // The range is set before the value, so a pen size outside it is clamped: 150 becomes 100, and
    // the label below shows the clamped number.
    m_slider->setRange(1, 100);
    m_slider->setValue(penSize);
    m_slider->setMinimumWidth(160);
    m_value = new QLabel(QString::number(m_slider->value()), this);
    // Reserves room for four digits, so the layout does not shift when the number goes from 9 to
    // 100.
    m_value->setMinimumWidth(fontMetrics().horizontalAdvance("0000"));
    row->addWidget(m_slider);
    row->addWidget(m_value);
    adjustSize();
    const QPoint pointer = QCursor::pos();
    // Puts the middle of the slider, measured inside the popup, under the pointer.
    move(pointer - m_slider->geometry().center());
    // Connected after the starting value is set, so opening the popup neither calls back nor
    // closes it.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_value->setText(QString::number(value));
        if (m_setPenSize) m_setPenSize(value);
        // During a drag the handle is down and the popup stays open, calling back at each step. A
        // key step changes the value with the handle up and closes it at once.
        if (!m_slider->isSliderDown()) accept();
    });
    connect(m_slider, &QSlider::sliderReleased, this, &QDialog::accept);
}
