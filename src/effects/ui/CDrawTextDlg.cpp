/*
 * Lets the user enter text and style it on five pages, with a preview that follows the edits. The
 * pages work directly on the dialog's single m_style: a control writes its value there and calls
 * NotifyChanged, which leads to UpdatePreview and so to a render now, after a delay, or not at
 * all. In the other direction RefreshPages has each page load its controls from m_style, with
 * m_updating set so that the controls' signals do not write back. Presets replace the content of
 * m_style and then take that second path. The entered text is taken over only in accept, while the
 * dialog's own options are saved however it closes.
 */
#include "effects/ui/CDrawTextDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "controls/CButtonFlat.h"
#include "controls/CChooseColorByScrollBarDlg.h"
#include "controls/CColorWnd.h"
#include "controls/CFontComboBox.h"
#include "controls/CNumericEdit.h"
#include "controls/CRuvo2TabCtrl.h"
#include "controls/CZeroTickTrackbar.h"
#include "controls/ColorPickers.h"
#include "core/ResourceFunctions.h"
#include "core/ui/CPresetComboBox.h"
#include "core/ui/DialogFunctions.h"
#include "core/ui/WindowFunctions.h"
#include "effects/CDrawTextShareInfo.h"
#include "effects/RenderGradation.h"
#include "engine/CDibSection.h"
#include "engine/CPaletteEditor.h"
#include "engine/IImageEditorHost.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

const char kGeneral[] = "General";

QColor ToQColor(const CRgb& c) { return QColor(c.red, c.green, c.blue); }

// The letter stands in when the shared icons are not loaded (or image is -1).
CButtonFlat* MakeFlat(QWidget* parent, const char* text, const char* tip, int id, int image) {
    CButtonFlat* button = CButtonFlat::Make(parent, text, image, tip);
    button->setFixedSize(24, 22);
    SetDlgItemId(button, id);
    return button;
}

}  // namespace

// ---- page base

CDrawTextDlgChildBase::CDrawTextDlgChildBase(CDrawTextDlg* dialog) : QWidget(nullptr), m_dialog(dialog) {}

CTextRendererStyle& CDrawTextDlgChildBase::GetStyle() { return m_dialog->GetStyle(); }

// Stays silent while a page loads its controls or SetOffset mirrors a value. Passing true as the
// second argument makes page edits respect the automatic preview box; immediate chooses between
// rendering now and waiting for the timer.
void CDrawTextDlgChildBase::NotifyChanged(bool immediate) {
    if (!m_updating) m_dialog->UpdatePreview(immediate, true);
}

// Ties an edit, its up-down and a slider to one value. The edit may have a wider range than the
// slider, so the edit is the exact side and the slider a coarse one. apply stores the value in the
// style and must do so before NotifyChanged, because the preview reads the style.
CDrawTextDlgChildBase::Field CDrawTextDlgChildBase::AddField(QGridLayout* grid, int row, const char* label,
                                                             FieldIds ids, int value, FieldRange range,
                                                             std::function<void(int)> apply) {
    // A slider that reaches below zero, as for line spacing from -32 to 32, gets the trackbar made
    // for a zero tick.
    QSlider* slider = range.sliderMin < 0 ? new CZeroTickTrackbar(this) : new QSlider(Qt::Horizontal, this);
    Field f{new CEditInt(this), new CUpDown(this), slider};
    auto* caption = new QLabel(label, this);
    caption->setBuddy(f.edit);
    SetDlgItemId(f.edit, ids.edit);
    SetDlgItemId(f.upDown, ids.upDown);
    SetDlgItemId(f.slider, ids.slider);
    f.edit->Init({}, {}, nullptr, value, range.minimum, range.maximum, f.upDown);
    f.edit->setFixedWidth(56);
    f.slider->setRange(range.sliderMin, range.sliderMax);
    auto* field = new QHBoxLayout;
    field->setSpacing(0);
    field->addWidget(f.edit);
    field->addWidget(f.upDown);
    grid->addWidget(caption, row, 0);
    grid->addLayout(field, row, 1);
    grid->addWidget(f.slider, row, 2);
    connect(f.edit, &CEditInt::valueEdited, this, [this, f, apply](int value) {
        if (m_updating) return;
        {
            // The slider clamps what it is given. With a height of 200 and a slider ending at 128,
            // an unblocked valueChanged would send 128 back into the edit and the style.
            const QSignalBlocker block(f.slider);
            f.slider->setValue(value);
        }
        apply(value);
        NotifyChanged(false);
    });
    connect(f.slider, &QSlider::valueChanged, this, [this, f, apply](int value) {
        if (m_updating) return;
        f.edit->SetValue(value);
        apply(value);
        NotifyChanged(false);
    });
    return f;
}

// Loads both controls without touching the style. The slider is blocked for the same reason as in
// AddField: its clamped position must not replace the exact value in the edit.
void CDrawTextDlgChildBase::ShowValue(const Field& field, int value) {
    field.edit->SetValue(value);
    const QSignalBlocker block(field.slider);
    field.slider->setValue(value);
}

void CDrawTextDlgChildBase::ShowSwatch(CColorWnd* swatch, const CRgb& color) { swatch->SetColor(ToQColor(color)); }

// The colour is passed as a function returning a reference, so each click looks up the style's
// field at that moment. All three buttons write through it, redraw the swatch and ask for an
// immediate preview; a cancelled choice returns before any of that.
CDrawTextDlgChildBase::ColorRow CDrawTextDlgChildBase::AddColorRow(QGridLayout* grid, int row, const char* label,
                                                                    std::function<CRgb&()> color) {
    ColorRow parts;
    auto* caption = new QLabel(label, this);
    auto* swatch = new CColorWnd(this);
    parts.caption = caption;
    parts.swatch = swatch;
    // Remembered so that ShowColorRow, when it shows the row again, does not bring up pickers that
    // are not available.
    parts.pickersOffered = ColorPickersAvailable();
    SetDlgItemId(swatch, 1155);
    swatch->setFixedSize(40, 20);
    caption->setBuddy(swatch);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(swatch);
    const std::tuple<int, const char*, const char*, int> pickers[] = {
        {1074, "パ", "パレットから色を選ぶ", 9}, {1075, "画", "画像から色を選ぶ", 36}};
    for (int i = 0; i < 2; ++i) {
        auto [id, text, tip, image] = pickers[i];
        CButtonFlat* picker = MakeFlat(this, text, tip, id, image);
        picker->setVisible(parts.pickersOffered);
        parts.pickers[i] = picker;
        buttons->addWidget(picker);
        connect(picker, &QPushButton::clicked, this, [this, swatch, color, id = id] {
            ColorPickRequest request;
            request.showFullValues = true;
            PickedColor picked;
            // Both pickers share this handler; the captured id tells PickColor whether to pick
            // from the image (1075) or the palette (1074).
            if (!PickColor(this, id == 1075, request, picked)) return;
            color() = picked.color;
            ShowSwatch(swatch, color());
            NotifyChanged(true);
        });
    }
    auto* choose = MakeFlat(this, "ス", "RGB値などから色を選ぶ", 1076, 37);
    parts.choose = choose;
    buttons->addWidget(choose);
    buttons->addStretch();
    grid->addWidget(caption, row, 0);
    grid->addLayout(buttons, row, 1, 1, 2);
    connect(choose, &QPushButton::clicked, this, [this, swatch, color] {
        CChooseColorByScrollBarDlg chooser(true, nullptr, false, this);
        chooser.SetColor(color());
        if (chooser.DoModal() != QDialog::Accepted) return;
        color() = chooser.GetColor();
        ShowSwatch(swatch, color());
        NotifyChanged(true);
    });
    return parts;
}

void CDrawTextDlgChildBase::ShowColorRow(const ColorRow& row, bool shown) {
    for (QWidget* w : {row.caption, static_cast<QWidget*>(row.swatch), row.choose}) w->setVisible(shown);
    for (QWidget* picker : row.pickers) picker->setVisible(shown && row.pickersOffered);
}

// toggled also fires when UpdateFromStyle calls setChecked, so the handler is skipped during
// loading. Whatever apply does beyond storing the flag, such as enabling controls, must then be
// done by UpdateFromStyle itself.
QCheckBox* CDrawTextDlgChildBase::AddCheck(QGridLayout* grid, int row, const char* text, int id,
                                           std::function<void(bool)> apply) {
    auto* box = new QCheckBox(text, this);
    SetDlgItemId(box, id);
    grid->addWidget(box, row, 0, 1, 3);
    connect(box, &QCheckBox::toggled, this, [this, apply](bool on) {
        if (m_updating) return;
        apply(on);
        NotifyChanged(true);
    });
    return box;
}

// ---- text page

CDrawTextDlgText::CDrawTextDlgText(CDrawTextDlg* dialog) : CDrawTextDlgChildBase(dialog) {
    auto* grid = new QGridLayout(this);
    // The field lambdas below keep this reference as long as the page lives, so the dialog's style
    // has to remain the same object. OnPresetChosen keeps to that by loading into it in place.
    CTextRendererStyle& s = GetStyle();
    // Typing reaches 256 while the slider covers 1 to 128. Height starts at 1, but the width below
    // starts at 0, which stands for automatic.
    m_height = AddField(grid, 0, "文字の高さ(&H) :", {1004, 1005, 1141}, s.height, {1, 256, 1, 128},
                        [&s](int v) { s.height = v; });
    m_width = AddField(grid, 1, "文字の横幅(&W) :", {1002, 1003, 1137}, s.width, {0, 256, 0, 128},
                       [&s](int v) { s.width = v; });
    grid->addWidget(new QLabel("（0で自動になります）", this), 1, 3);
    m_lineSpace = AddField(grid, 2, "行間(&L) :", {1006, 1007, 1138}, s.lineSpace, {-256, 256, -32, 32},
                           [&s](int v) { s.lineSpace = v; });
    m_charSpace = AddField(grid, 3, "文字間(&C) :", {1008, 1009, 1139}, s.charSpace, {-256, 256, -32, 32},
                           [&s](int v) { s.charSpace = v; });
    m_font = new CFontComboBox(this);
    m_font->setEditable(true);
    SetDlgItemId(m_font, 1062);
    auto* fontLabel = new QLabel("フォント(&F) :", this);
    fontLabel->setBuddy(m_font);
    grid->addWidget(fontLabel, 4, 0);
    grid->addWidget(m_font, 4, 1, 1, 3);
    // Fires for each typed character, when the name is often incomplete, so the preview waits for
    // the timer.
    connect(m_font, &QComboBox::editTextChanged, this, [this](const QString& name) {
        if (m_updating) return;
        GetStyle().fontName = name.toStdString();
        NotifyChanged(false);
    });
    // A font taken from the list is a finished choice and is rendered at once, which also stops a
    // delay begun by the change of the edit text. No m_updating check is needed, as code that sets
    // the text does not emit activated.
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        GetStyle().fontName = m_font->itemText(index).toStdString();
        NotifyChanged(true);
    });

    auto* buttons = new QHBoxLayout;
    // Pointers to members let one handler flip any of the four flags. The order counts twice:
    // icons are numbered from 263, so underline at position 2 gets 265, and UpdateFromStyle lists
    // its flags in the same order.
    const std::tuple<const char*, const char*, int, bool CTextRendererStyle::*> toggles[] = {
        {"B", "太字", 1087, &CTextRendererStyle::bold},
        {"I", "斜体", 1088, &CTextRendererStyle::italic},
        {"U", "下線", 1089, &CTextRendererStyle::underline},
        {"S", "打ち消し線", 1090, &CTextRendererStyle::strikeOut}};
    for (int i = 0; i < 4; ++i) {
        auto [text, tip, id, member] = toggles[i];
        m_toggles[i] = MakeFlat(this, text, tip, id, 263 + i);
        buttons->addWidget(m_toggles[i]);
        connect(m_toggles[i], &QPushButton::clicked, this, [this, member] {
            GetStyle().*member = !(GetStyle().*member);
            // The pressed look is set from the style and not by the click itself, so the page is
            // reloaded after the flag is flipped.
            UpdateFromStyle();
            NotifyChanged(true);
        });
    }
    // The position in this table is the value stored in align: 0 for left, 1 for centre, 2 for
    // right. It also picks the icon, 260 to 262.
    const std::tuple<const char*, const char*, int> aligns[] = {
        {"L", "左寄せ", 1143}, {"C", "中央寄せ", 1085}, {"R", "右寄せ", 1086}};
    for (int i = 0; i < 3; ++i) {
        auto [text, tip, id] = aligns[i];
        m_align[i] = MakeFlat(this, text, tip, id, 260 + i);
        buttons->addWidget(m_align[i]);
        connect(m_align[i], &QPushButton::clicked, this, [this, i] {
            // Clicking the alignment already in force would only cost a needless render.
            if (GetStyle().align == i) return;
            GetStyle().align = i;
            UpdateFromStyle();
            NotifyChanged(true);
        });
    }
    m_vertical = MakeFlat(this, "縦", "縦書き", 1094, 269);
    buttons->addWidget(m_vertical);
    connect(m_vertical, &QPushButton::clicked, this, [this] {
        GetStyle().vertical = !GetStyle().vertical;
        UpdateFromStyle();
        NotifyChanged(true);
    });
    buttons->addStretch();
    grid->addLayout(buttons, 5, 0, 1, 4);

    m_antialias = new QComboBox(this);
    SetDlgItemId(m_antialias, 1159);
    for (const char* item : {"無し", "低品質", "中品質", "高品質", "最大（CPU負荷大・大量メモリ使用）"})
        m_antialias->addItem(item);
    auto* aaLabel = new QLabel("アンチエイリアス(&A) :", this);
    aaLabel->setBuddy(m_antialias);
    grid->addWidget(aaLabel, 6, 0);
    grid->addWidget(m_antialias, 6, 1, 1, 3);
    connect(m_antialias, &QComboBox::activated, this, [this](int index) {
        // The five items are stored as 0, 2, 4, 6 and 8; UpdateFromStyle halves the value to find
        // the item again.
        GetStyle().antialias = index * 2;
        NotifyChanged(true);
    });
}

// Loading sets values that emit signals, setEditText among them. m_updating makes the handlers
// ignore these, and it must be cleared at the end or the page would stay deaf to the user.
void CDrawTextDlgText::UpdateFromStyle() {
    m_updating = true;
    const CTextRendererStyle& s = GetStyle();
    ShowValue(m_height, s.height);
    ShowValue(m_width, s.width);
    ShowValue(m_lineSpace, s.lineSpace);
    ShowValue(m_charSpace, s.charSpace);
    m_font->setEditText(QString::fromStdString(s.fontName));
    const bool flags[] = {s.bold, s.italic, s.underline, s.strikeOut};
    for (int i = 0; i < 4; ++i) m_toggles[i]->SetChecked(flags[i]);
    for (int i = 0; i < 3; ++i) m_align[i]->SetChecked(s.align == i);
    m_vertical->SetChecked(s.vertical);
    // Odd or large values still find an item: 5 shows item 2 and 20 shows item 4. The style keeps
    // its own number until the user picks an item.
    m_antialias->setCurrentIndex(std::clamp(s.antialias / 2, 0, 4));
    m_updating = false;
}

// ---- surface page

CDrawTextDlgTextColor::CDrawTextDlgTextColor(CDrawTextDlg* dialog) : CDrawTextDlgChildBase(dialog) {
    auto* grid = new QGridLayout(this);
    auto* mode = new CComboBoxIL(this);
    m_mode = mode;
    SetDlgItemId(m_mode, 1062);
    // The item order is the colorMode value itself, as the handler stores the index unchanged and
    // ShowMode compares against 0, 1 and 2.
    mode->AddItem("単色指定", 270, 0);
    mode->AddItem("グラデーション指定", 271, 1);
    mode->AddItem("描画色", 62, 2);
    auto* label = new QLabel("塗り方(&F) :", this);
    label->setBuddy(m_mode);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_mode, 0, 1, 1, 2);
    // The whole row is kept here, unlike on the border and shadow pages, because ShowMode has to
    // hide and show all its parts.
    m_color = AddColorRow(grid, 1, "色 :", [this]() -> CRgb& { return GetStyle().simpleColor; });
    m_gradPreview = new CDrawTextGradationWnd(this);
    grid->addWidget(m_gradPreview, 2, 1);
    auto* gradButton = new QPushButton("詳細設定(&S)", this);
    SetDlgItemId(gradButton, 1157);
    m_gradButton = gradButton;
    grid->addWidget(gradButton, 2, 2);
    // A display only: it has no handler, and ShowMode fills it from the active view when the
    // drawing colour is chosen.
    m_drawColor = new CColorWnd(this);
    m_drawColor->setFixedSize(40, 20);
    grid->addWidget(m_drawColor, 3, 1);
    m_alpha = AddField(grid, 4, "不透明度(&T) :", {1046, 1132, 1142}, GetStyle().alpha, {0, 100, 0, 100},
                       [this](int v) { GetStyle().alpha = uint8_t(v); });
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        CTextRendererStyle& s = GetStyle();
        if (index == s.colorMode) return;
        s.colorMode = uint8_t(index);
        // The gradation is created the first time it is needed, as a linear one. Switching to
        // another mode does not discard it, so coming back finds the earlier settings.
        if (index == CTextRendererStyle::kGradation && !s.gradation) {
            s.gradation = std::make_unique<CImageGradationData>();
            s.gradation->Kind = CImageGradationData::kLinear;
        }
        ShowMode();
        NotifyChanged(true);
    });
    connect(gradButton, &QPushButton::clicked, this, &CDrawTextDlgTextColor::EditGradation);
}

// GetResult is called only after OK, so Cancel skips both the copy back into the style and the
// preview. ShowMode then renders the small gradation strip anew.
void CDrawTextDlgTextColor::EditGradation() {
    CTextRendererStyle& s = GetStyle();
    if (!s.gradation) s.gradation = std::make_unique<CImageGradationData>();
    CGradationDlg dialog(*s.gradation, false, this);
    if (dialog.DoModal() != QDialog::Accepted) return;
    dialog.GetResult(*s.gradation);
    ShowMode();
    NotifyChanged(true);
}

// Shows the controls of the current mode and hides those of the other two. It does not touch the
// style, so both the mode handler and UpdateFromStyle can call it.
void CDrawTextDlgTextColor::ShowMode() {
    const int mode = GetStyle().colorMode;
    ShowColorRow(m_color, mode == 0);
    m_gradPreview->setVisible(mode == 1);
    m_gradButton->setVisible(mode == 1);
    m_drawColor->setVisible(mode == 2);
    if (mode == 1) m_gradPreview->ShowGradation(GetStyle().gradation.get());
    if (mode == 2) {
        // The manager, the active view and its palette editor may each be null; the swatch then
        // keeps the colour it showed before.
        CRuvo2ViewManager* views = GetViewManager();
        if (CRuvo2View* view = views ? views->GetActiveView() : nullptr) {
            if (CPaletteEditor* editor = view->GetPaletteEditor()) {
                CRgb c;
                // Only the address of blue is handed over, so filling the whole colour relies on
                // green and red following it in CRgb.
                editor->GetDrawColor(&c.blue);
                ShowSwatch(m_drawColor, c);
            }
        }
    }
}

void CDrawTextDlgTextColor::UpdateFromStyle() {
    m_updating = true;
    const CTextRendererStyle& s = GetStyle();
    m_mode->setCurrentIndex(std::clamp<int>(s.colorMode, 0, 2));
    ShowSwatch(m_color.swatch, s.simpleColor);
    ShowValue(m_alpha, s.alpha);
    ShowMode();
    m_updating = false;
}

// ---- border page

CDrawTextDlgBorder::CDrawTextDlgBorder(CDrawTextDlg* dialog) : CDrawTextDlgChildBase(dialog) {
    auto* grid = new QGridLayout(this);
    CTextRendererStyle& s = GetStyle();
    // The flag is stored before EnableControls, which reads it back from the style.
    m_enable = AddCheck(grid, 0, "縁を描画する(&U)", 1060, [this](bool on) {
        GetStyle().borderEnable = on;
        EnableControls();
    });
    m_size = AddField(grid, 1, "サイズ(&S) :", {1160, 1161, 1162}, s.borderSize, {1, 32, 1, 32},
                      [&s](int v) { s.borderSize = v; });
    m_alpha = AddField(grid, 2, "不透明度(&T) :", {1046, 1132, 1142}, s.borderAlpha, {0, 100, 0, 100},
                       [&s](int v) { s.borderAlpha = uint8_t(v); });
    // Only the swatch is needed later, for loading; this row is greyed out with the page and not
    // hidden.
    m_color = AddColorRow(grid, 3, "縁色(&C) :", [this]() -> CRgb& { return GetStyle().borderColor; }).swatch;
}

// findChildren searches all levels, so labels and sliders are covered as well. The box itself is
// left out, otherwise a border once switched off could not be switched on again.
void CDrawTextDlgBorder::EnableControls() {
    for (QWidget* w : findChildren<QWidget*>())
        if (w != m_enable) w->setEnabled(GetStyle().borderEnable);
}

void CDrawTextDlgBorder::UpdateFromStyle() {
    m_updating = true;
    const CTextRendererStyle& s = GetStyle();
    m_enable->setChecked(s.borderEnable);
    ShowValue(m_size, s.borderSize);
    ShowValue(m_alpha, s.borderAlpha);
    ShowSwatch(m_color, s.borderColor);
    // Called explicitly, because the box's handler returns early while m_updating is set and does
    // not run it.
    EnableControls();
    m_updating = false;
}

// ---- shadow page

CDrawTextDlgShadow::CDrawTextDlgShadow(CDrawTextDlg* dialog) : CDrawTextDlgChildBase(dialog) {
    auto* grid = new QGridLayout(this);
    CTextRendererStyle& s = GetStyle();
    m_enable = AddCheck(grid, 0, "影を描画する(&U)", 1060, [this](bool on) {
        GetStyle().shadowEnable = on;
        EnableControls();
    });
    m_blur = AddField(grid, 1, "ぼかし(&B) :", {1134, 1040, 1138}, s.shadowBlur, {0, 20, 0, 20},
                      [&s](int v) { s.shadowBlur = v; });
    // Both offsets go through SetOffset and not straight into the style, so that the same-value
    // box can carry a change over to the other axis.
    m_x = AddField(grid, 2, "描画位置 X(&X) :", {1135, 1041, 1154}, s.shadowOffset.x, {-32, 32, -32, 32},
                   [this](int v) { SetOffset(0, v); });
    m_y = AddField(grid, 3, "描画位置 Y(&Y) :", {1136, 1042, 1139}, s.shadowOffset.y, {-32, 32, -32, 32},
                   [this](int v) { SetOffset(1, v); });
    m_same = new QCheckBox("X, Yを同じ値にする(&S)", this);
    SetDlgItemId(m_same, 1153);
    grid->addWidget(m_same, 4, 0, 1, 3);
    // Built without AddCheck because its state belongs to the dialog's options and not to the
    // style. Ticking it copies X over Y, so 4 and -2 become 4 and 4; clearing it leaves both
    // values alone.
    connect(m_same, &QCheckBox::toggled, this, [this](bool on) {
        if (!on || m_updating) return;
        SetOffset(0, GetStyle().shadowOffset.x);
        NotifyChanged(true);
    });
    m_alpha = AddField(grid, 5, "不透明度(&T) :", {1046, 1132, 1142}, s.shadowAlpha, {0, 100, 0, 100},
                       [&s](int v) { s.shadowAlpha = uint8_t(v); });
    m_color = AddColorRow(grid, 6, "影色(&C) :", [this]() -> CRgb& { return GetStyle().shadowColor; }).swatch;
    // The page keeps this button only as a hidden, unconnected control.
    m_window = MakeFlat(this, "窓", "", 1077, -1);
    grid->addWidget(m_window, 7, 0, Qt::AlignLeft);
    m_window->hide();
}

bool CDrawTextDlgShadow::SameOffsets() const { return m_same->isChecked(); }

// Blocked so that restoring the box does not run the copy. A style with offsets 3 and 5 keeps them
// until the user moves one or ticks the box anew.
void CDrawTextDlgShadow::SetSameOffsets(bool on) {
    const QSignalBlocker block(m_same);
    m_same->setChecked(on);
}

// Axis 0 is X and any other value Y. With the box ticked, SetOffset(1, 7) sets Y to 7, then X to
// 7, and shows 7 in the X field. It clears m_updating at the end, so it must not run during
// loading; its callers return first in that case.
void CDrawTextDlgShadow::SetOffset(int axis, int value) {
    CPoint& offset = GetStyle().shadowOffset;
    (axis == 0 ? offset.x : offset.y) = value;
    if (!m_same->isChecked()) return;
    (axis == 0 ? offset.y : offset.x) = value;
    // Keeps the mirrored field from reporting back, which would call SetOffset for the other axis
    // and start a second preview request.
    m_updating = true;
    ShowValue(axis == 0 ? m_y : m_x, value);
    m_updating = false;
}

// The same-value box is disabled along with the fields, while the enable box and the hidden button
// are left as they are.
void CDrawTextDlgShadow::EnableControls() {
    for (QWidget* w : findChildren<QWidget*>())
        if (w != m_enable && w != m_window) w->setEnabled(GetStyle().shadowEnable);
}

void CDrawTextDlgShadow::UpdateFromStyle() {
    m_updating = true;
    const CTextRendererStyle& s = GetStyle();
    m_enable->setChecked(s.shadowEnable);
    ShowValue(m_blur, s.shadowBlur);
    ShowValue(m_x, s.shadowOffset.x);
    ShowValue(m_y, s.shadowOffset.y);
    ShowValue(m_alpha, s.shadowAlpha);
    ShowSwatch(m_color, s.shadowColor);
    EnableControls();
    m_updating = false;
}

// ---- other page

CDrawTextDlgOther::CDrawTextDlgOther(CDrawTextDlg* dialog) : CDrawTextDlgChildBase(dialog) {
    auto* grid = new QGridLayout(this);
    m_noAlpha = AddCheck(grid, 0, "半透明を使用しない(&N)", 1468, [this](bool on) { GetStyle().noUseAlpha = on; });
    auto* note = new QLabel(
        "例えば縁を付けた状態でこの設定をオンにすると、中身はアンチエイリアス付き、 "
        "外縁はアンチエイリアス無しにすることができます。背景色（透過色）と文字の色を混ぜたくない場合にご利用ください"
        "。",
        this);
    note->setWordWrap(true);
    grid->addWidget(note, 1, 0, 1, 3);
    grid->setRowStretch(2, 1);
}

void CDrawTextDlgOther::UpdateFromStyle() {
    m_updating = true;
    m_noAlpha->setChecked(GetStyle().noUseAlpha);
    m_updating = false;
}

// ---- preview

CDrawTextPreviewWnd::CDrawTextPreviewWnd(QWidget* parent)
    : QWidget(parent), m_section(std::make_unique<CDibSection>()) {
    setFixedSize(256, 128);
    // The bitmap has exactly the widget's fixed size, so painting needs no scaling and
    // UpdatePreview can centre the text by the section's width and height.
    m_section->CreateEx(256, 128, 24, 0);
}

void CDrawTextPreviewWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_section->IsCreated()) p.drawImage(0, 0, DibSectionToImage(*m_section));
}

CDrawTextGradationWnd::CDrawTextGradationWnd(QWidget* parent)
    : QWidget(parent), m_section(std::make_unique<CDibSection>()) {
    setFixedSize(96, 20);
}

// m_painted is true only if there was a gradation and rendering it succeeded. Null or a failed
// render makes paintEvent fill the strip with white, so an older gradation is not shown by
// mistake.
void CDrawTextGradationWnd::ShowGradation(const CImageGradationData* gradation) {
    m_painted = gradation && RenderGradation(nullptr, *m_section, CSize(width(), height()), *gradation, nullptr,
                                             false, CPoint(0, 0));
    update();
}

void CDrawTextGradationWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_painted && m_section->IsCreated())
        p.drawImage(rect(), DibSectionToImage(*m_section));
    else
        p.fillRect(rect(), Qt::white);
}

// ---- dialog

CDrawTextDlg::CDrawTextDlg(const CTextRendererStyle& style, const std::string& text, const CUnicodeString& textW,
                           QWidget* parent)
    : QDialog(parent),
      m_style(style),
      m_text(text),
      m_textW(textW),
      m_ini(kIniName),
      m_timer(CreateRefreshTimer(this, [this] { OnPreviewTimer(); })) {
    setWindowTitle("文字列の描画");
    // On first use the default settings are written out from the resource, including the folder.
    // The error code overload keeps a folder that cannot be created from throwing out of the
    // constructor.
    if (!m_ini.Exists()) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(m_ini.GetPath()).parent_path(), error);
        SaveResourceToFile(kResourceId, "INI", m_ini.GetPath());
    }
    // The order matters: the controls must exist before the pages load, and the automatic and dark
    // boxes must be restored before the first preview reads them. Setting the text already
    // requests a delayed preview, which the last call replaces with an immediate one.
    BuildControls();
    RefreshPages();
    m_presets->LoadList(m_ini);
    ExchangeSettings(false);
    m_edit->setPlainText(QString::fromStdU16String(m_textW.Str()));
    m_edit->setFocus();
    m_edit->selectAll();
    // With automatic preview off, the UpdatePreview below returns before drawing, so the
    // background is filled here to give the window something to show.
    FillCheckerboard(m_preview->Section(), m_dark->isChecked());
    UpdatePreview(true, true);
}

CDrawTextDlg::~CDrawTextDlg() = default;

void CDrawTextDlg::BuildControls() {
    auto* column = new QVBoxLayout(this);
    auto* textLabel = new QLabel("ここに文字列を入力してください(&T) :", this);
    m_edit = new QPlainTextEdit(this);
    SetDlgItemId(m_edit, 1134);
    m_edit->setFixedHeight(64);
    textLabel->setBuddy(m_edit);
    column->addWidget(textLabel);
    column->addWidget(m_edit);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { UpdatePreview(false, true); });

    auto* middle = new QHBoxLayout;
    m_preview = new CDrawTextPreviewWnd(this);
    SetDlgItemId(m_preview, 1083);
    middle->addWidget(m_preview);
    auto* options = new QVBoxLayout;
    auto* previewButton = new QPushButton("プレビュー(&P)", this);
    // Without this, Enter could press the preview button, as buttons in a QDialog are
    // auto-default; OK is meant to take it.
    previewButton->setAutoDefault(false);
    SetDlgItemId(previewButton, 1119);
    connect(previewButton, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Passing false renders even when automatic preview is off. Rendering runs inside this
        // call, so the wait cursor covers all of it.
        UpdatePreview(true, false);
        QApplication::restoreOverrideCursor();
    });
    m_auto = new QCheckBox("自動プレビュー(&A)", this);
    SetDlgItemId(m_auto, 1060);
    m_dark = new QCheckBox("プレビューの背景を暗く(&D)", this);
    SetDlgItemId(m_dark, 1061);
    // clicked is not emitted by setChecked, so restoring the box in ExchangeSettings does not
    // render.
    connect(m_dark, &QCheckBox::clicked, this, [this] { UpdatePreview(true, true); });
    options->addWidget(previewButton);
    options->addWidget(m_auto);
    options->addWidget(m_dark);
    options->addStretch();
    middle->addLayout(options);
    column->addLayout(middle);

    auto* presetRow = new QHBoxLayout;
    m_presets = new CPresetComboBox(this);
    SetDlgItemId(m_presets, 1062);
    auto* presetLabel = new QLabel("プリセット(&R) :", this);
    presetLabel->setBuddy(m_presets);
    presetRow->addWidget(presetLabel);
    presetRow->addWidget(m_presets, 1);
    auto* save = MakeFlat(this, "S", "現在のデータをプリセットへ保存", 1063, 2);
    auto* remove = MakeFlat(this, "D", "選択したデータをプリセットから削除", 1064, 50);
    presetRow->addWidget(save);
    presetRow->addWidget(remove);
    column->addLayout(presetRow);
    connect(save, &QPushButton::clicked, this, &CDrawTextDlg::SavePreset);
    connect(remove, &QPushButton::clicked, this, &CDrawTextDlg::DeletePreset);
    connect(m_presets, &QComboBox::activated, this, &CDrawTextDlg::OnPresetChosen);

    m_tabs = new CRuvo2TabCtrl(this);
    SetDlgItemId(m_tabs, 1041);
    m_stack = new QStackedWidget(this);
    // The order must match the labels below and the cast of m_pages[3] in ExchangeSettings. The
    // saved tab number depends on it too.
    m_pages = {new CDrawTextDlgText(this), new CDrawTextDlgTextColor(this), new CDrawTextDlgBorder(this),
               new CDrawTextDlgShadow(this), new CDrawTextDlgOther(this)};
    const char* labels[] = {"文字スタイル", "文字表面", "縁", "影", "その他"};
    for (int i = 0; i < kPageCount; ++i) {
        m_tabs->addTab(labels[i]);
        m_stack->addWidget(m_pages[size_t(i)]);
    }
    connect(m_tabs, &QTabBar::currentChanged, m_stack, &QStackedWidget::setCurrentIndex);
    column->addWidget(m_tabs);
    column->addWidget(m_stack);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("キャンセル", this);
    SetDlgItemId(ok, 1);
    SetDlgItemId(cancel, 2);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Loads the controls but draws nothing, so callers ask for the preview themselves afterwards.
void CDrawTextDlg::RefreshPages() {
    for (CDrawTextDlgChildBase* page : m_pages) page->UpdateFromStyle();
}

// Clamping lets a stored tab number be used as it comes: -1 opens the first page and too large a
// number the last.
void CDrawTextDlg::SelectPage(int index) { m_tabs->setCurrentIndex(std::clamp(index, 0, kPageCount - 1)); }

// Handles both directions, for the dialog's own options only; the style is stored through presets.
// Loading needs the pages built, since the tab and the shadow page are used.
void CDrawTextDlg::ExchangeSettings(bool save) {
    auto* shadow = static_cast<CDrawTextDlgShadow*>(m_pages[3]);
    if (save) {
        m_ini.WriteBool(kGeneral, "AutoPreview", m_auto->isChecked());
        m_ini.WriteBool(kGeneral, "BGDark", m_dark->isChecked());
        m_ini.WriteInt(kGeneral, "Tab", m_tabs->currentIndex());
        m_ini.WriteBool(kGeneral, "ShadowSameXYOffset", shadow->SameOffsets());
        return;
    }
    m_auto->setChecked(m_ini.GetBool(kGeneral, "AutoPreview", true));
    m_dark->setChecked(m_ini.GetBool(kGeneral, "BGDark", false));
    SelectPage(m_ini.GetInt(kGeneral, "Tab", 0));
    shadow->SetSameOffsets(m_ini.GetBool(kGeneral, "ShadowSameXYOffset", false));
}

// Null leaves the present timer in place. A delay pending on the old timer is not carried over to
// the new one.
void CDrawTextDlg::SetPreviewTimer(std::unique_ptr<IGradationRefreshTimer> timer) {
    if (timer) m_timer = std::move(timer);
}

void CDrawTextDlg::UpdatePreview(bool immediate, bool onlyWhenAutomatic) {
    // Dropped before any return, so a renderer that no longer matches the text or style is not
    // left behind when the render is delayed or skipped.
    m_renderer.reset();
    if (onlyWhenAutomatic && !m_auto->isChecked()) return;
    if (!immediate) {
        m_timer->Start(kPreviewDelay);
        return;
    }
    // A delay still pending would render the same state a second time.
    m_timer->Stop();
    ++m_renders;
    m_renderer = std::make_unique<CTextRenderer>();
    // Takes the text from the edit, as m_textW is not brought up to date before accept.
    m_renderer->RenderTextW(m_edit->toPlainText().toStdU16String(), m_style);
    CDibSection& section = m_preview->Section();
    // The background has to come first: it wipes the previous text, and the new one is then drawn
    // over it.
    FillCheckerboard(section, m_dark->isChecked());
    const CSize size = m_renderer->GetSize();
    // Centres the text: 100 by 40 in a section of 256 by 128 starts at 78, 44. A width of 300
    // gives -22, so the middle of a long text stays in view.
    m_renderer->DrawTo(section, (section.GetWidth() - size.cx) / 2, (section.GetHeight() - size.cy) / 2);
    // repaint draws before returning, unlike update, so the new picture appears while the wait
    // cursor is still set.
    m_preview->repaint();
}

// Stops the timer so that one delay leads to one render. The automatic box is checked again, so
// clearing it during the delay cancels the preview.
void CDrawTextDlg::OnPreviewTimer() {
    m_timer->Stop();
    UpdatePreview(true, true);
}

void CDrawTextDlg::SavePreset() {
    std::string section;
    // A refusal leaves the file untouched; otherwise the style goes into its own section and the
    // list is saved after it, so the list does not name a section that was yet to be written.
    if (!m_presets->AddPreset(section)) return;
    m_style.Exchange(true, "Preset\\" + section, m_ini);
    m_presets->SaveList(m_ini);
}

void CDrawTextDlg::DeletePreset() {
    std::string section;
    if (!m_presets->DeletePreset(m_ini, section)) return;
    m_ini.DeleteSection("Preset\\" + section);
    m_presets->SaveList(m_ini);
}

// An entry without a section changes nothing. Otherwise the pages are loaded before the preview,
// so controls and picture show the same style.
void CDrawTextDlg::OnPresetChosen() {
    const std::string section = m_presets->GetSelectedSection();
    if (section.empty()) return;
    // Reset first, so that nothing of the previous style is carried into the preset.
    m_style.Reset();
    m_style.Exchange(false, "Preset\\" + section, m_ini);
    RefreshPages();
    UpdatePreview(true, true);
}

// The text must be taken before the base call, which closes the dialog. m_text is emptied, leaving
// m_textW as the only result.
void CDrawTextDlg::accept() {
    m_textW = CUnicodeString(m_edit->toPlainText().toStdU16String().c_str());
    m_text.clear();
    QDialog::accept();
}

// OK and Cancel both end here, so the preview boxes, the tab and the same-offset box are
// remembered even after Cancel.
void CDrawTextDlg::done(int result) {
    ExchangeSettings(true);
    QDialog::done(result);
}
