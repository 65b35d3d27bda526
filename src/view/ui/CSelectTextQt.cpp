/*
 * Turns a text and a style into a selection mask, and lets the user choose both in a dialog with a
 * live preview. Mask and preview build their font with the same helper, so they agree on size,
 * stretch and style. In the dialog m_style is the one working copy: edits write into it and then
 * redraw, at once or after a short delay, while ShowStyle carries it back to the controls after a
 * preset or alignment change. The caller gets text and style together, and only when the dialog is
 * accepted.
 */
#include "view/ui/CSelectTextQt.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <filesystem>

#include "controls/CButtonFlat.h"
#include "controls/CFontComboBox.h"
#include "controls/CNumericEdit.h"
#include "core/ResourceFunctions.h"
#include "core/ui/CPresetComboBox.h"
#include "platform/Host.h"
#include "undo/SelectionShapes.h"

namespace {

// Typing restarts this delay, so the preview is drawn once, 300 ms after the last change, and not
// for every key.
constexpr int kPreviewDelayMs = 300;
constexpr int kSliderMaximum = 128;
constexpr int kPresetResource = 401;

// Height is the font's pixel size, kept at 1 or more because Qt rejects a pixel size of zero.
// Width becomes a stretch in percent, so it sets the average character width and not that of each
// glyph.
QFont MakeFont(const CSelectTextStyle& style) {
    QFont font(QString::fromStdString(style.fontName));
    font.setPixelSize(std::max(style.height, 1));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    font.setStyleStrategy(QFont::NoAntialias);
    if (style.width > 0) {
        // Measured after size, bold and italic are set, since they change the average, and before
        // any stretch. With an average of 10 pixels, a wanted width of 20 gives 20 * 100 / 10 =
        // 200, twice as wide. The lower bound of 1 prevents a division by zero, and the clamp
        // keeps to the range QFont accepts. Width 0 skips this and keeps the natural shape.
        const int average = std::max(QFontMetrics(font).averageCharWidth(), 1);
        font.setStretch(std::clamp(style.width * 100 / average, 1, 4000));
    }
    return font;
}

// 1 is centred and 2 is right; 0 and any other value fall back to left.
int AlignFlag(int align) { return align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft; }

QString ToQString(const std::u16string& text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

// Named by its control id; a toggle keeps its pressed look while checked.
CButtonFlat* FlatButton(QWidget* parent, int id, const QString& text, int image, const QString& tip, bool checkable) {
    CButtonFlat* button = CButtonFlat::Make(parent, text, image, tip);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    button->setCheckable(checkable);
    QObject::connect(button, &QAbstractButton::toggled, button, &CButtonFlat::SetChecked);
    return button;
}

}  // namespace

// Draws the text white on black, then thresholds it to one byte per pixel, 1 inside and 0 outside,
// row after row without padding. On refusal the mask is empty, size stays as reset on entry and
// the status text tells the user.
std::vector<uint8_t> CQtTextMaskRenderer::RenderTextMask(const CSelectTextStyle& style, const std::u16string& text,
                                                         CSize& size) {
    size = CSize();
    const QFont font = MakeFont(style);
    const QString shown = ToQString(text);
    const QRect measured = QFontMetrics(font).boundingRect(QRect(0, 0, 0, 0), AlignFlag(style.align), shown);
    // right() is the last pixel inside, hence the + 1; 5 pixels are spare, and italic adds the
    // height for glyphs leaning out of their box. With right() 99, height 40 and italic, the width
    // is 100 + 5 + 40 = 145.
    const int64_t width = int64_t(measured.right() + 1) + 5 + (style.italic ? style.height : 0);
    const int64_t height = int64_t(measured.bottom() + 1) + 5;
    // A text far larger than any canvas is refused before its bitmap exists.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || width * height > kTextBitmapBudget) {
        Host().SetStatusText("表示可能な文字列を設定してください。");
        return {};
    }
    QImage image(int(width), int(height), QImage::Format_Grayscale8);
    // A new QImage holds undefined pixels, so the background must be cleared before drawing.
    image.fill(0);
    {
        // The inner scope ends the painter before the pixels are read below.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, int(width), int(height)), AlignFlag(style.align), shown);
    }
    std::vector<uint8_t> mask(size_t(width) * size_t(height));
    for (int y = 0; y < int(height); ++y) {
        // QImage pads each row to a multiple of 4 bytes, so a width of 145 takes 148 bytes per
        // row. The mask has no padding, so rows are fetched one by one instead of copying the
        // block.
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < int(width); ++x) mask[size_t(y) * size_t(width) + size_t(x)] = row[x] >= 128;
    }
    CRect rect(0, 0, int(width), int(height));
    // Mask and rectangle are trimmed together, so the size returned must be read from rect
    // afterwards and not from width and height.
    TrimMaskToBounds(mask, rect);
    if (mask.empty()) {
        Host().SetStatusText("表示可能な文字列を設定してください。");
        return {};
    }
    size = CSize(rect.Width(), rect.Height());
    return mask;
}

// ---- Dialog ----

CImageToolSelectTextDlg::CImageToolSelectTextDlg(const SelectTextChoice& current, QWidget* parent)
    : QDialog(parent), m_style(current.style) {
    setWindowTitle("文字の形をした領域の選択");
    // Runs only when the file is absent, so presets saved by the user are not overwritten. The
    // folder has to exist before the file is written, and both must come before LoadList below.
    if (!m_ini.Exists()) {
        std::filesystem::create_directories(std::filesystem::path(m_ini.GetPath()).parent_path());
        SaveResourceToFile(kPresetResource, "INI", m_ini.GetPath());
    }
    auto* column = new QVBoxLayout(this);
    auto* textLabel = new QLabel("ここに文字列を入力してください(&T) :", this);
    m_text = new QPlainTextEdit(this);
    textLabel->setBuddy(m_text);
    column->addWidget(textLabel);
    column->addWidget(m_text);
    auto* previewLabel = new QLabel("プレビュー(&V) :", this);
    m_preview = new QLabel(this);
    m_preview->setMinimumSize(240, 80);
    m_preview->setAlignment(Qt::AlignCenter);
    previewLabel->setBuddy(m_preview);
    column->addWidget(previewLabel);
    column->addWidget(m_preview);

    auto* grid = new QGridLayout;
    auto* presetLabel = new QLabel("プリセット(&P) :", this);
    m_presets = new CPresetComboBox(this);
    m_presets->setEditable(true);
    presetLabel->setBuddy(m_presets);
    auto* save = FlatButton(this, 1064, "S", 2, "現在のデータをプリセットへ保存", false);
    auto* remove = FlatButton(this, 1065, "D", 50, "選択したデータをプリセットから削除", false);
    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(m_presets, 1);
    presetRow->addWidget(save);
    presetRow->addWidget(remove);
    grid->addWidget(presetLabel, 0, 0);
    grid->addLayout(presetRow, 0, 1);
    // Builds one line of field, up-down and slider; ids come in that order. The edit and slider
    // parameters are references to member pointers, which are unset until this has run, so follow
    // and ShowStyle must come later.
    auto numberRow = [&](int row, const QString& text, std::array<int, 3> ids, CEditInt*& edit, QSlider*& slider,
                         int value, int minimum, const QString& note) {
        auto* label = new QLabel(text, this);
        edit = new CEditInt(this);
        auto* upDown = new CUpDown(this);
        slider = new QSlider(Qt::Horizontal, this);
        edit->setObjectName(QString::number(ids[0]));
        upDown->setObjectName(QString::number(ids[1]));
        slider->setObjectName(QString::number(ids[2]));
        edit->InitWithSlider(value, minimum, 999, upDown, slider);
        // The field reaches 999; the slider only the sizes worth dragging to.
        slider->setRange(minimum, kSliderMaximum);
        label->setBuddy(edit);
        auto* line = new QHBoxLayout;
        line->addWidget(edit);
        line->addWidget(upDown);
        line->addWidget(slider, 1);
        if (!note.isEmpty()) line->addWidget(new QLabel(note, this));
        grid->addWidget(label, row, 0);
        grid->addLayout(line, row, 1);
    };
    // Height starts at 1 but width at 0, the value for which MakeFont applies no stretch.
    numberRow(1, "文字の高さ(&H) :", {1004, 1005, 1141}, m_height, m_heightSlider, m_style.height, 1, {});
    numberRow(2, "文字の横幅(&W) :", {1002, 1003, 1137}, m_width, m_widthSlider, m_style.width, 0,
              "（0で自動になります）");
    auto* fontLabel = new QLabel("フォント(&F) :", this);
    m_font = new CFontComboBox(this);
    m_font->setEditable(true);
    fontLabel->setBuddy(m_font);
    grid->addWidget(fontLabel, 3, 0);
    grid->addWidget(m_font, 3, 1);
    column->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    m_bold = FlatButton(this, 1087, "B", 263, "太字", true);
    m_italic = FlatButton(this, 1088, "I", 264, "斜体", true);
    m_underline = FlatButton(this, 1089, "U", 265, "下線", true);
    m_strikeOut = FlatButton(this, 1090, "S", 266, "打ち消し線", true);
    const char* alignTexts[3] = {"L", "C", "R"};
    const int alignIds[3] = {1143, 1085, 1086};
    const char* alignTips[3] = {"左寄せ", "中央寄せ", "右寄せ"};
    for (CButtonFlat* b : {m_bold, m_italic, m_underline, m_strikeOut}) buttons->addWidget(b);
    buttons->addSpacing(12);
    // The index is also the stored align value, so the order left, centre, right must match
    // AlignFlag.
    for (int i = 0; i < 3; ++i) {
        m_align[i] = FlatButton(this, alignIds[i], alignTexts[i], 260 + i, alignTips[i], true);
        buttons->addWidget(m_align[i]);
        // Listens to clicked, which setChecked does not emit, so ShowStyle can set these buttons
        // without coming back here. ShowStyle then releases the other two, and presses the button
        // again if the click had released it.
        connect(m_align[i], &QAbstractButton::clicked, this, [this, i] {
            m_style.align = i;
            ShowStyle();
            DrawPreview();
        });
    }
    buttons->addStretch();
    column->addLayout(buttons);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(box);

    m_timer.setSingleShot(true);
    m_timer.setInterval(kPreviewDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { DrawPreview(); });
    // Starting a running timer restarts it, so a burst of changes ends in one redraw.
    auto later = [this] { m_timer.start(); };
    connect(m_text, &QPlainTextEdit::textChanged, this, later);
    connect(m_height, &CEditInt::valueEdited, this, [this, later](int value) {
        m_style.height = value;
        later();
    });
    connect(m_width, &CEditInt::valueEdited, this, [this, later](int value) {
        m_style.width = value;
        later();
    });
    // Every user action on a slider (drag, groove click, wheel, keys), never
    // the field moving it, so a typed value beyond its end stays.
    auto follow = [this](QSlider* slider, CEditInt* edit, int CSelectTextStyle::*field) {
        connect(slider, &QAbstractSlider::actionTriggered, this, [this, slider, edit, field] {
            // actionTriggered is emitted before the slider takes over its new value, so value()
            // would still give the old one; sliderPosition() is already the new one.
            const int value = slider->sliderPosition();
            edit->SetValue(value);
            m_style.*field = value;
            DrawPreview();
        });
    };
    follow(m_heightSlider, m_height, &CSelectTextStyle::height);
    follow(m_widthSlider, m_width, &CSelectTextStyle::width);
    connect(m_font, &QComboBox::editTextChanged, this, [this, later](const QString& text) {
        m_style.fontName = text.toStdString();
        later();
    });
    // A font picked from the list is shown at once. DrawPreview also stops the delay that the text
    // change may have started.
    connect(m_font, &QComboBox::activated, this, [this] {
        m_style.fontName = m_font->currentText().toStdString();
        DrawPreview();
    });
    auto toggle = [this](QAbstractButton* button, bool CSelectTextStyle::*flag) {
        connect(button, &QAbstractButton::toggled, this, [this, flag](bool on) {
            m_style.*flag = on;
            DrawPreview();
        });
    };
    toggle(m_bold, &CSelectTextStyle::bold);
    toggle(m_italic, &CSelectTextStyle::italic);
    toggle(m_underline, &CSelectTextStyle::underline);
    toggle(m_strikeOut, &CSelectTextStyle::strikeOut);
    connect(save, &QAbstractButton::clicked, this, [this] { SavePreset(); });
    connect(remove, &QAbstractButton::clicked, this, [this] { DeletePreset(); });
    connect(m_presets, &QComboBox::activated, this, [this] {
        const std::string section = m_presets->GetSelectedSection();
        if (!section.empty()) LoadPreset(section);
    });

    m_presets->LoadList(m_ini);
    // Starts with no preset selected, because the style shown is the caller's current one.
    m_presets->setCurrentIndex(-1);
    ShowStyle();
    m_text->setPlainText(ToQString(current.text));
    m_text->selectAll();
    m_text->setFocus();
    // setPlainText has just started the delay through textChanged; it is stopped because the
    // preview is drawn right away.
    m_timer.stop();
    DrawPreview();
}

// Carries m_style to the controls and redraws nothing, so callers follow it with DrawPreview.
void CImageToolSelectTextDlg::ShowStyle() {
    m_height->SetValue(m_style.height);
    m_width->SetValue(m_style.width);
    {
        // Without the block, editTextChanged would write the name back into m_style and start the
        // delay.
        const QSignalBlocker block(m_font);
        m_font->setEditText(QString::fromStdString(m_style.fontName));
    }
    const std::pair<CButtonFlat*, bool> flags[] = {{m_bold, m_style.bold},
                                                   {m_italic, m_style.italic},
                                                   {m_underline, m_style.underline},
                                                   {m_strikeOut, m_style.strikeOut}};
    for (const auto& [button, on] : flags) {
        // Keeps the toggled handlers from redrawing the preview once per changed flag.
        const QSignalBlocker block(button);
        button->setChecked(on);
        // The block also silences the link from toggled to SetChecked made in FlatButton, so the
        // pressed look is set by hand.
        button->SetChecked(on);
    }
    // No block is needed: toggled only updates the pressed look here. An align outside 0 to 2
    // leaves all three released.
    for (int i = 0; i < 3; ++i) m_align[i]->setChecked(m_style.align == i);
}

// Stopping the timer first drops a waiting redraw, as this one already shows the current state.
void CImageToolSelectTextDlg::DrawPreview() {
    m_timer.stop();
    const QSize area = m_preview->size().expandedTo(QSize(240, 80));
    QPixmap pixmap(area);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    const QFont font = MakeFont(m_style);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString text = m_text->toPlainText();
    QRect measured = QFontMetrics(font).boundingRect(QRect(0, 0, 0, 0), AlignFlag(m_style.align), text);
    // Alignment acts between the lines of the text; the block as a whole is moved to the middle,
    // wherever the measurement placed it. A text larger than the label loses its edges and keeps
    // its centre.
    measured.moveCenter(QRect(QPoint(0, 0), area).center());
    painter.drawText(measured, AlignFlag(m_style.align) | Qt::TextDontClip, text);
    // The painter has to let go of the pixmap before the label takes it.
    painter.end();
    m_preview->setPixmap(pixmap);
}

// The first argument of LoadSave gives the direction: false reads the section into m_style, true
// writes it.
void CImageToolSelectTextDlg::LoadPreset(const std::string& section) {
    m_style.LoadSave(false, "Preset\\" + section, m_ini);
    ShowStyle();
    DrawPreview();
}

// AddPreset supplies the section name, and nothing is written when it returns false. The values go
// into their own section and the list of names is saved after them.
void CImageToolSelectTextDlg::SavePreset() {
    std::string section;
    if (!m_presets->AddPreset(section)) return;
    m_style.LoadSave(true, "Preset\\" + section, m_ini);
    m_presets->SaveList(m_ini);
}

// Removes the values as well as the list entry, so no section stays behind without a name that
// leads to it.
void CImageToolSelectTextDlg::DeletePreset() {
    std::string section;
    if (!m_presets->DeletePreset(m_ini, section)) return;
    m_ini.DeleteSection("Preset\\" + section);
    m_presets->SaveList(m_ini);
}

// Not inline in the header, where CButtonFlat is only declared and its conversion to the base
// class is unknown.
QAbstractButton* CImageToolSelectTextDlg::BoldButton() const { return m_bold; }

SelectTextChoice CImageToolSelectTextDlg::GetChoice() const {
    const QString text = m_text->toPlainText();
    // utf16() points into the local text, so the characters are copied before it goes out of
    // scope. The explicit length keeps the copy independent of a terminating null.
    return {std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())), m_style};
}

std::optional<SelectTextChoice> CSelectTextDialogAsker::AskSelectText(const SelectTextChoice& current) {
    // The dialog lives on the stack beyond exec, so its controls can still be read after it has
    // closed.
    CImageToolSelectTextDlg dialog(current, m_parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.GetChoice();
}
