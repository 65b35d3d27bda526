/*
 * Builds the option dialogs of five effects and turns their controls into parameter objects. A
 * constructor adds its rows and common buttons first and sets the starting state last, because the
 * later methods find the controls by the ids given there. The OnFieldEdited overrides bring linked
 * controls into step before a preview is scheduled. The colour-number dialog also draws a palette
 * grid that marks a source and a target cell, and the custom filter dialog moves whole records
 * between ini sections and its boxes.
 */
#include "effects/ui/CImageEffectFilterDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/CButtonFlat.h"
#include "controls/CNumericEdit.h"
#include "controls/CUpDownStep.h"
#include "core/CRuvo2Data.h"
#include "core/CanvasLimits.h"
#include "core/ui/CPresetComboBox.h"
#include "effects/ColorEffects.h"
#include "effects/ComboColorChoice.h"
#include "effects/EffectDialogRules.h"
#include "effects/FilterEffects.h"
#include "platform/Host.h"
#include "undo/IUndoRedoView.h"
#include "undo/ui/CIndexColorWidget.h"
#include "view/ViewImageCommands.h"

// ---- Mosaic ----

CImageEffectMosaicDlg::CImageEffectMosaicDlg(CPreviewCommand* command, QWidget* parent)
    : CEffectOptionDlg(command, "モザイク", "Mosaic.ini", parent) {
    // The canvas limits are the upper bounds of the block size, so width and height can have
    // different maximums.
    const CSize limits = GetCanvasLimits().Size();
    AddField(1002, "Width", "横幅(&W) : ", 3, 1, limits.cx);
    AddField(1004, "Height", "縦幅(&H) : ", 3, 1, limits.cy);
    QCheckBox* square = AddCheck(1318, "Square", "正方形(&S)", true);
    // Switching to square takes the width as the master: 8 by 3 becomes 8 by 8. A block that is
    // square already needs no new preview.
    connect(square, &QCheckBox::clicked, this, [this](bool on) {
        if (on && FieldValue(1002) != FieldValue(1004)) {
            SetFieldValue(1004, FieldValue(1002));
            SchedulePreview();
        }
    });
    AddCommonButtons();
    SchedulePreview();
}

void CImageEffectMosaicDlg::OnFieldEdited(int id) {
    // There are only two fields, so an id other than 1002 means the height. The edited side is
    // copied to the other: a height of 12 sets the width to 12.
    if (Check(1318)->isChecked()) SetFieldValue(id == 1002 ? 1004 : 1002, FieldValue(id));
    SchedulePreview();
}

std::unique_ptr<CPreviewParams> CImageEffectMosaicDlg::MakeParams() const {
    auto params = std::make_unique<MosaicParams>();
    params->width = FieldValue(1002);
    params->height = FieldValue(1004);
    return params;
}

// ---- Rectangular button ----

CImageEffectRectButtonDlg::CImageEffectRectButtonDlg(CPreviewCommand* command, QWidget* parent)
    : CEffectOptionDlg(command, "ボタン化（長方形）", "RectButton.ini", parent) {
    AddField(1002, "Width", "幅(&W) : ", 4, 1, 255);
    // The four edges take signed percentages, so one edge can be given the opposite sign of the
    // one facing it, as in the defaults.
    AddField(1004, "Top", "上辺(&T) : ", 60, -100, 100);
    AddField(1006, "Bottom", "下辺(&B) : ", -60, -100, 100);
    AddField(1008, "Left", "左辺(&L) : ", 40, -100, 100);
    AddField(1010, "Right", "右辺(&R) : ", -40, -100, 100);
    Grid()->addWidget(new QLabel("（単位 : ％）", this), NextRow(), 1);
    QPushButton* invert = AddPushButton(1084, "反転(&F)");
    Grid()->addWidget(invert, NextRow(), 1);
    connect(invert, &QPushButton::clicked, this, &CImageEffectRectButtonDlg::Invert);
    AddCommonButtons();
    SchedulePreview();
}

void CImageEffectRectButtonDlg::Invert() {
    // Top and left are kept aside because the next lines overwrite them. The default values 60,
    // -60, 40, -40 for top, bottom, left and right become -60, 60, -40, 40, with one preview after
    // all four are set.
    const int top = FieldValue(1004), left = FieldValue(1008);
    SetFieldValue(1004, FieldValue(1006));
    SetFieldValue(1006, top);
    SetFieldValue(1008, FieldValue(1010));
    SetFieldValue(1010, left);
    SchedulePreview();
}

std::unique_ptr<CPreviewParams> CImageEffectRectButtonDlg::MakeParams() const {
    auto params = std::make_unique<RectButtonParams>();
    params->width = FieldValue(1002);
    params->top = FieldValue(1004);
    params->bottom = FieldValue(1006);
    params->left = FieldValue(1008);
    params->right = FieldValue(1010);
    return params;
}

// ---- Antialias ----

CImageEffectAntialiasDlg::CImageEffectAntialiasDlg(CPreviewCommand* command, QWidget* parent)
    : CEffectOptionDlg(command, "アンチエイリアシング", "Antialias.ini", parent) {
    AddChooser(1375, "対象色 : ", "TargetColorKind", "TargetColor", kComboDraw);
    AddField(1046, "Alpha", "不透明度(&L) : ", 100, 0, 100);
    AddCommonButtons();
    SchedulePreview(true);
}

std::unique_ptr<CPreviewParams> CImageEffectAntialiasDlg::MakeParams() const {
    auto params = std::make_unique<AntialiasParams>();
    params->color = EngineColor(Chooser(1375));
    params->opacity = FieldValue(1046);
    return params;
}

// ---- Colour-number shift ----

void CImageEffectIndexOffsetDlg::CColorTool::OnLButtonDown(uint16_t, CPoint point) {
    // A negative result means that the click hit no cell, and the source stays as it was.
    const int cell = HitTestCell(point, false);
    if (cell >= 0) m_dialog.SetSourceIndex(cell);
}

CImageEffectIndexOffsetDlg::CImageEffectIndexOffsetDlg(CPreviewCommand* command, QWidget* parent)
    : CEffectOptionDlg(command, "色番号をずらす", "IndexOffset.ini", parent) {
    // Must be set before MarkPaletteView runs below, since the target cell is worked out from this
    // count.
    m_colorCount = ActiveComboColorDocument().colorCount;
    AddField(1378, "Offset", "ずらす量(&O) : ", 0, -256, 256);
    AddField(1380, "SpinStep", {}, 1, -256, 256);
    AddCheck(1377, "Loop", "ループさせる(&L)", true);
    QCheckBox* custom = AddCheck(1061, "SpinCustom", "▲・▼の変更量を設定する(&F)", false);
    QCheckBox* show = AddCheck(kShowPalette, nullptr, "パレット表示", Ini().GetBool(kSection, "ShowPalette", false));
    // Without an active view the grid is not given a document's palette, but the dialog still
    // opens.
    if (IUndoRedoView* view = GetActiveUndoRedoView()) m_colors.SetPalette(view->GetData().GetCurrentPalette());
    m_colors.SetTool(std::make_unique<CColorTool>(*this));
    auto* hint = new QLabel("赤枠の色（クリックで変更可能）が緑枠の色に変わります。", this);
    hint->setObjectName("1146");
    m_hint = hint;
    Grid()->addWidget(hint, NextRow(), 0, 1, 3);
    m_widget = new CIndexColorWidget(m_colors, this);
    m_widget->setObjectName(QString::number(kGrid));
    m_widget->FitToCells();
    Grid()->addWidget(m_widget, NextRow(), 0, 1, 3);
    // The step object exists only when the offset's arrows are found, so its users test the
    // pointer.
    if (auto* upDown = findChild<CUpDown*>(UpDownName(1378))) m_offsetStep = new CUpDownStep(*upDown);
    connect(custom, &QCheckBox::clicked, this, &CImageEffectIndexOffsetDlg::ApplySpinCustom);
    connect(show, &QCheckBox::clicked, this, &CImageEffectIndexOffsetDlg::ShowPalette);
    connect(Check(1377), &QCheckBox::clicked, this, [this] {
        MarkPaletteView();
        SchedulePreview();
    });
    AddCommonButtons();
    // These calls bring the dialog into line with the restored check boxes, as the connections
    // above react only to clicks. They need the grid, the hint and the step object, so they stay
    // at the end.
    ApplySpinCustom();
    ShowPalette(show->isChecked());
    MarkPaletteView();
    SchedulePreview();
}

// m_colors is a member and is destroyed before the QWidget base deletes the child widgets. Left to
// the base, the grid widget would unhook itself from an object already gone.
CImageEffectIndexOffsetDlg::~CImageEffectIndexOffsetDlg() {
    // The widget unhooks itself from the grid first.
    delete m_widget;
}

void CImageEffectIndexOffsetDlg::ShowPalette(bool on) {
    m_widget->setVisible(on);
    m_hint->setVisible(on);
    // The layout forgets the hidden palette's room first, or the dialog
    // keeps its height.
    layout()->activate();
    adjustSize();
}

// Shows or hides the step field with its arrows and sets the step. With 16 in the field the offset
// moves by 16 while the check is on, and by 1 again once it is off.
void CImageEffectIndexOffsetDlg::ApplySpinCustom() {
    const bool on = Check(1061)->isChecked();
    Field(1380)->setVisible(on);
    findChild<QWidget*>(UpDownName(1380))->setVisible(on);
    if (m_offsetStep) m_offsetStep->SetStep(on ? FieldValue(1380) : 1);
}

int CImageEffectIndexOffsetDlg::GetOffsetStep() const { return m_offsetStep ? m_offsetStep->GetStep() : 1; }

void CImageEffectIndexOffsetDlg::OnFieldEdited(int id) {
    // The step changes only what the arrows do, not the effect's parameters, so it needs neither
    // new frames nor a preview.
    if (id == 1380) ApplySpinCustom();
    if (id != 1378) return;
    MarkPaletteView();
    SchedulePreview();
}

void CImageEffectIndexOffsetDlg::SetSourceIndex(int index) {
    // With 16 colours an index of 20 becomes 15. The inner max keeps the upper bound at 0 when the
    // count is 0, because std::clamp needs its bounds in order. The source is only a marker in the
    // grid and is not in the parameters, so no preview follows.
    m_source = std::clamp(index, 0, std::max(0, m_colorCount - 1));
    MarkPaletteView();
}

// The colour in the red frame becomes the one in the green frame.
void CImageEffectIndexOffsetDlg::MarkPaletteView() {
    // The cells are painted first because they cover the old frames. The red frame comes after the
    // green one, so the source stays marked when both fall on the same cell, as with an offset of
    // 0. RGBTRIPLE lists blue, green, red. The screen copy follows once everything is drawn.
    m_colors.DrawCells(0, -1);
    m_colors.DrawCellGrid(0, -1, false);
    m_colors.DrawCellFrame(GetTargetIndex(), RGBTRIPLE{0, 255, 0}, false);
    m_colors.DrawCellFrame(m_source, RGBTRIPLE{0, 0, 255}, false);
    m_colors.CopyToScreen();
}

int CImageEffectIndexOffsetDlg::GetTargetIndex() const {
    // Uses the same offset and loop check that MakeParams passes on, so the green frame follows
    // the current settings.
    return IndexOffsetTarget(m_source, FieldValue(1378), Check(1377)->isChecked(), m_colorCount);
}

void CImageEffectIndexOffsetDlg::SaveExtra() {
    Ini().WriteBool(kSection, "ShowPalette", Check(kShowPalette)->isChecked());
}

std::unique_ptr<CPreviewParams> CImageEffectIndexOffsetDlg::MakeParams() const {
    auto params = std::make_unique<IndexOffsetParams>();
    params->offset = FieldValue(1378);
    params->choice = Check(1377)->isChecked() ? 1 : 0;
    return params;
}

// ---- Custom filter ----

namespace {

// Holds the values shown when the dialog opens. Saved presets live in sections under "Preset\",
// apart from this one.
const char kDefaultSection[] = "Default";

}  // namespace

CImageEffectCustomFilterDlg::CImageEffectCustomFilterDlg(CPreviewCommand* command, QWidget* parent)
    : CEffectOptionDlg(command, "カスタムフィルタ", "CustomFilter.ini", parent) {
    auto* presetRow = new QHBoxLayout;
    auto* presetLabel = new QLabel("プリセット(&R) : ", this);
    m_presets = new CPresetComboBox(this);
    m_presets->setObjectName(QString::number(kPresets));
    presetLabel->setBuddy(m_presets);
    presetRow->addWidget(presetLabel);
    presetRow->addWidget(m_presets, 1);
    for (int id : {kSavePreset, kDeletePreset}) {
        auto* button = new CButtonFlat(this);
        button->setObjectName(QString::number(id));
        button->setText(id == kSavePreset ? "S" : "D");
        // When Init reports failure, the button falls back to the letter set above.
        if (!button->Init(nullptr, id == kSavePreset ? 2 : 50)) button->InitText();
        button->setToolTip(id == kSavePreset ? "現在のデータをプリセットへ保存" : "選択したデータをプリセットから削除");
        presetRow->addWidget(button);
        connect(
            button, &QPushButton::clicked, this,
            id == kSavePreset ? &CImageEffectCustomFilterDlg::SavePreset : &CImageEffectCustomFilterDlg::DeletePreset);
    }
    Grid()->addLayout(presetRow, NextRow(), 0, 1, 3);
    auto* matrix = new QGridLayout;
    // Fills the grid row by row: box 24 goes to row 3, column 3, the centre of the 7 by 7 matrix,
    // and is named 1134 + 24 = 1158.
    for (int i = 0; i < 49; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::number(kFirstWeight + i));
        box->setMaximumWidth(48);
        matrix->addWidget(box, i / 7, i % 7);
        m_boxes[size_t(i)] = box;
    }
    Grid()->addLayout(matrix, NextRow(), 0, 1, 3);
    // These two fields have no ini key because their values are stored with the matrix, in the
    // section of the record they belong to.
    AddField(kDivisor, nullptr, "除算値(&D) :", 1, kFilterDivisorMin, kFilterDivisorMax);
    AddField(kAddend, nullptr, "加算値(&A) :", 0, kFilterAddendMin, kFilterAddendMax);
    QPushButton* reset = AddPushButton(kReset, "リセット(&Z)");
    Grid()->addWidget(reset, NextRow(), 1);
    // Puts a default-constructed record into the controls; the stored presets are not touched.
    connect(reset, &QPushButton::clicked, this, [this] { Show(CustomFilterParams()); });
    connect(m_presets, &QComboBox::activated, this, &CImageEffectCustomFilterDlg::LoadSelectedPreset);
    AddCommonButtons(0);
    m_presets->LoadList(Ini());
    // Fills the boxes and both fields, so it has to come after they have been created.
    Show(ReadSection(kDefaultSection));
}

// The record starts with its defaults, which stand in for a missing "Add" or "Div". Stored numbers
// outside the fields' ranges are clamped to them.
CustomFilterParams CImageEffectCustomFilterDlg::ReadSection(const std::string& section) const {
    CustomFilterParams record;
    record.addend = std::clamp(Ini().GetInt(section, "Add", record.addend), kFilterAddendMin, kFilterAddendMax);
    record.divisor = std::clamp(Ini().GetInt(section, "Div", record.divisor), kFilterDivisorMin, kFilterDivisorMax);
    ParseFilterMatrix(Ini().GetString(section, "Matrix"), record.weights);
    return record;
}

void CImageEffectCustomFilterDlg::WriteSection(const std::string& section, const CustomFilterParams& record) const {
    Ini().WriteInt(section, "Add", record.addend);
    Ini().WriteInt(section, "Div", record.divisor);
    Ini().WriteString(section, "Matrix", FormatFilterMatrix(record.weights));
}

// Replaces the contents of all 49 boxes and both fields, so weights typed but not saved are lost.
void CImageEffectCustomFilterDlg::Show(const CustomFilterParams& record) {
    for (size_t i = 0; i < m_boxes.size(); ++i) m_boxes[i]->setText(QString::number(record.weights[i]));
    SetFieldValue(kDivisor, record.divisor);
    SetFieldValue(kAddend, record.addend);
}

// The counterpart of Show. The boxes accept free text, which is turned into numbers only here, so
// preview, preset and saved values all go through the same parser.
CustomFilterParams CImageEffectCustomFilterDlg::TakeControls() const {
    CustomFilterParams record;
    for (size_t i = 0; i < m_boxes.size(); ++i) record.weights[i] = ParseFilterWeight(m_boxes[i]->text().toStdString());
    record.divisor = FieldValue(kDivisor);
    record.addend = FieldValue(kAddend);
    return record;
}

void CImageEffectCustomFilterDlg::SavePreset() {
    std::string section;
    // AddPreset supplies the section name through its argument; when it returns false, neither the
    // list nor a section is written.
    if (!m_presets->AddPreset(section)) return;
    m_presets->SaveList(Ini());
    WriteSection("Preset\\" + section, TakeControls());
}

void CImageEffectCustomFilterDlg::DeletePreset() {
    std::string section;
    // A false result leaves the stored list alone. After a deletion the list is saved at once,
    // while the matrix on screen keeps its values.
    if (!m_presets->DeletePreset(Ini(), section)) return;
    m_presets->SaveList(Ini());
}

void CImageEffectCustomFilterDlg::LoadSelectedPreset() {
    const std::string section = m_presets->GetSelectedSection();
    // An empty section name means there is nothing to load, and the current weights stay.
    if (!section.empty()) Show(ReadSection("Preset\\" + section));
}

// A divisor of 0 is refused with a message, and the focus goes to that field so that it can be
// corrected.
bool CImageEffectCustomFilterDlg::CanAccept() {
    if (FieldValue(kDivisor) != 0) return true;
    AfxMessageBox("0で割る事は出来ません。", MB_OK);
    Field(kDivisor)->setFocus();
    return false;
}

// Stores the matrix, divisor and addend together, for the constructor to show next time.
void CImageEffectCustomFilterDlg::SaveExtra() { WriteSection(kDefaultSection, TakeControls()); }

std::unique_ptr<CPreviewParams> CImageEffectCustomFilterDlg::MakeParams() const {
    return std::make_unique<CustomFilterParams>(TakeControls());
}
