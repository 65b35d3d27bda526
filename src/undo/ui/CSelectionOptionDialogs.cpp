/*
 * Builds and runs the dialogs that supply options for selection commands: an operation with colour
 * index marks, an operation with a rectangle, or one plain number. CSelectionOptionsAsker opens a
 * dialog modally, reads its getters while it still exists, and turns Cancel into an empty
 * optional. The colour index and coordinate dialogs fill themselves from their own ini file when
 * constructed and write their last state back in accept, so Cancel leaves that state as it was.
 * Presets of the colour index dialog are the exception: they reach the file as soon as they are
 * saved or deleted.
 */
#include "undo/ui/CSelectionOptionDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#include "controls/CButtonFlat.h"
#include "controls/CCommandImageList.h"
#include "controls/CNumericEdit.h"
#include "core/CRuvo2Palette.h"
#include "core/CanvasLimits.h"
#include "core/ui/CPresetComboBox.h"
#include "platform/Host.h"
#include "undo/ui/CIndexColorWidget.h"
#include "undo/ui/CValueSliderDlg.h"

namespace {

constexpr char kGeneral[] = "General";

// The connections go through pointers to virtual members, so OK reaches the accept override of the
// dialog passed in, and with it the checks and saving done there.
QDialogButtonBox* AddOkCancel(QDialog* dialog, QBoxLayout* layout) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(box);
    return box;
}

}  // namespace

// The row number is the operation's value: both dialogs return currentIndex and store it as
// "Kind". Reordering the table would change what existing ini files mean, and a fifth row would
// also need the 0 to 3 clamps widened.
QComboBox* CreateSelectionOperationCombo(QWidget* parent) {
    // The operations' cells of the shared icon list, as the option bar shows them.
    static const std::pair<const char*, int> kOperations[] = {
        {"新規", 113}, {"加える", 114}, {"削る", 115}, {"交差", 117}};
    auto* combo = new QComboBox(parent);
    const CCommandImageList& images = GetCommandImageList();
    combo->setIconSize(images.GetCellSize());
    for (const auto& [text, image] : kOperations) combo->addItem(images.GetIcon(image), QString::fromUtf8(text));
    return combo;
}

// ---- Colour index ----

CImageSelectColorIndexDlg::CImageSelectColorIndexDlg(const CRuvo2Palette* palette, QWidget* parent) : QDialog(parent) {
    setWindowTitle("色指定による範囲の選択");
    auto* column = new QVBoxLayout(this);
    auto* presetRow = new QHBoxLayout;
    m_presets = new CPresetComboBox(this);
    m_presets->setEditable(true);
    auto* save = new CButtonFlat(this);
    save->setText("S");
    save->setToolTip("現在のデータをプリセットへ保存");
    auto* remove = new CButtonFlat(this);
    remove->setText("D");
    remove->setToolTip("選択したデータをプリセットから削除");
    presetRow->addWidget(m_presets, 1);
    presetRow->addWidget(save);
    presetRow->addWidget(remove);
    column->addLayout(presetRow);
    m_operation = CreateSelectionOperationCombo(this);
    column->addWidget(m_operation);
    m_colors.SetPalette(palette);
    m_colors.SetTool(std::make_unique<CGeneralIndexColorToolMark>());
    m_widget = new CIndexColorWidget(m_colors, this);
    m_widget->FitToCells();
    column->addWidget(m_widget, 0, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton("全てマーク", this);
    auto* reset = new QPushButton("リセット", this);
    buttons->addWidget(all);
    buttons->addWidget(reset);
    buttons->addStretch();
    column->addLayout(buttons);
    auto* hint = new QLabel("パレットを左ドラッグでマーク、右ドラッグでマーク解除します。", this);
    hint->setWordWrap(true);
    column->addWidget(hint);
    m_judge = new QCheckBox("可視レイヤで判別(&V)", this);
    column->addWidget(m_judge);
    AddOkCancel(this, column);
    connect(all, &QPushButton::clicked, this, [this] { MarkAll(true); });
    connect(reset, &QPushButton::clicked, this, [this] { MarkAll(false); });
    connect(save, &QAbstractButton::clicked, this, [this] { SavePreset(); });
    connect(remove, &QAbstractButton::clicked, this, [this] { DeletePreset(); });
    // The activated signal comes from a user's choice and not from setCurrentIndex, so clearing
    // the index below loads nothing. An empty section name means there is no preset to load.
    connect(m_presets, &QComboBox::activated, this, [this] {
        const std::string section = m_presets->GetSelectedSection();
        if (!section.empty()) LoadSection("Preset\\" + section);
    });
    m_presets->LoadList(m_ini);
    // No preset is shown as chosen, because the values on screen come from the "Default" section.
    m_presets->setCurrentIndex(-1);
    // This has to come after the widgets are made, since loading writes to the operation list, the
    // check box and the grid.
    LoadSection("Default");
}

int CImageSelectColorIndexDlg::GetOperation() const { return m_operation->currentIndex(); }
bool CImageSelectColorIndexDlg::GetJudgeByVisibleLayers() const { return m_judge->isChecked(); }

// Members are destroyed before the QObject base deletes its children, so leaving the widget to its
// parent would be too late. Deleting it here also takes it off the parent's child list, so it is
// not deleted twice.
CImageSelectColorIndexDlg::~CImageSelectColorIndexDlg() {
    // The widget unhooks itself from the grid, a member that goes first.
    delete m_widget;
}

// Fills the whole 256-entry array, whatever the number of colours the palette uses.
void CImageSelectColorIndexDlg::MarkAll(bool marked) {
    m_colors.GetMarks().fill(marked ? 1 : 0);
    RedrawMarks();
}

// Needed after a direct change to the mark array: the cells are drawn again in m_colors first,
// then the widget is asked to repaint.
void CImageSelectColorIndexDlg::RedrawMarks() {
    m_colors.DrawCells(0, -1);
    m_widget->update();
}

// Loads either "Default" or a "Preset\" section. The operation and the check box keep their
// present state where the section has no value, while the marks start from nothing.
void CImageSelectColorIndexDlg::LoadSection(const std::string& section) {
    // The stored number may be out of range, so it is clamped to the four rows: a 7 selects row 3,
    // a -2 row 0.
    m_operation->setCurrentIndex(
        std::clamp(m_ini.GetInt(section, "Kind", GetOperation() < 0 ? 0 : GetOperation()), 0, 3));
    auto& marks = m_colors.GetMarks();
    // Cleared first so that marks from the previous section cannot survive where the read fills
    // nothing in.
    marks.fill(0);
    m_ini.GetStruct(section, "Color", marks.data(), marks.size());
    // Brings file bytes to the 0 or 1 that MarkAll writes; a stored 255 becomes 1.
    for (uint8_t& mark : marks) mark = mark ? 1 : 0;
    m_judge->setChecked(m_ini.GetBool(section, "JudgeByVL", m_judge->isChecked()));
    RedrawMarks();
}

// Keys and value types must match those in LoadSection, which reads the same section back.
void CImageSelectColorIndexDlg::WriteSection(const std::string& section) const {
    m_ini.WriteInt(section, "Kind", GetOperation());
    m_ini.WriteStruct(section, "Color", GetMarks().data(), GetMarks().size());
    m_ini.WriteBool(section, "JudgeByVL", GetJudgeByVisibleLayers());
}

// AddPreset hands back the section name through its argument. When it returns false, neither the
// list nor a section is written.
void CImageSelectColorIndexDlg::SavePreset() {
    std::string section;
    if (!m_presets->AddPreset(section)) return;
    m_presets->SaveList(m_ini);
    WriteSection("Preset\\" + section);
}

// Removes the preset's section and saves the shortened list. The marks and options on screen stay
// as they are.
void CImageSelectColorIndexDlg::DeletePreset() {
    std::string section;
    if (!m_presets->DeletePreset(m_ini, section)) return;
    m_ini.DeleteSection("Preset\\" + section);
    m_presets->SaveList(m_ini);
}

// The accepted state becomes "Default", which the constructor loads the next time the dialog
// opens.
void CImageSelectColorIndexDlg::accept() {
    WriteSection("Default");
    QDialog::accept();
}

// ---- Coordinates ----

CImageSelectCoordinateDlg::CImageSelectCoordinateDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("座標指定による範囲の選択");
    const CSize limits = GetCanvasLimits().Size();
    auto* column = new QVBoxLayout(this);
    m_operation = CreateSelectionOperationCombo(this);
    m_operation->setCurrentIndex(std::clamp(m_ini.GetInt(kGeneral, "Kind", 0), 0, 3));
    column->addWidget(m_operation);
    auto* grid = new QGridLayout;
    // Makes one number field with its arrows and stores the pointer in the member passed by
    // reference. It fills three grid columns from col on, so X takes columns 0 to 2 and Y 3 to 5.
    // With a null key the field gets no ini file, as for the width and height, which are derived.
    auto field = [&](int row, int col, const QString& text, CEditInt*& edit, const char* key, int def, int minimum,
                     int maximum) {
        edit = new CEditInt(this);
        auto* upDown = new CUpDown(this);
        edit->Init(key ? kGeneral : "", key ? key : "", key ? &m_ini : nullptr, def, minimum, maximum, upDown);
        if (!text.isEmpty()) {
            auto* label = new QLabel(text, this);
            label->setBuddy(edit);
            grid->addWidget(label, row, col);
        }
        grid->addWidget(edit, row, col + 1);
        grid->addWidget(upDown, row, col + 2);
    };
    // Left and top stop one short of the canvas limit while right and bottom run from 1 up to it,
    // because the latter are exclusive edges: 0 and 32 span 32 dots.
    field(0, 0, "左上(&P) : X", m_left, "Left", 0, 0, limits.cx - 1);
    field(0, 3, "Y", m_top, "Top", 0, 0, limits.cy - 1);
    m_cornerMode = new QRadioButton("右下(&R) :", this);
    m_sizeMode = new QRadioButton("サイズ(&S) :", this);
    grid->addWidget(m_cornerMode, 1, 0);
    field(1, 0, {}, m_right, "Right", 32, 1, limits.cx);
    field(1, 3, {}, m_bottom, "Bottom", 32, 1, limits.cy);
    grid->addWidget(m_sizeMode, 2, 0);
    field(2, 0, {}, m_width, nullptr, 1, 1, limits.cx);
    field(2, 3, {}, m_height, nullptr, 1, 1, limits.cy);
    column->addLayout(grid);
    AddOkCancel(this, column);
    // The stored corners are loaded by now, so the size can be worked out from them: left 10 and
    // right 42 give 32.
    m_width->SetValue(m_right->m_value - m_left->m_value);
    m_height->SetValue(m_bottom->m_value - m_top->m_value);
    // Moving the top-left corner holds the right edge and changes the width, in size mode too.
    connect(m_left, &CEditInt::valueEdited, this, [this] { m_width->SetValue(m_right->m_value - m_left->m_value); });
    connect(m_right, &CEditInt::valueEdited, this, [this] { m_width->SetValue(m_right->m_value - m_left->m_value); });
    connect(m_top, &CEditInt::valueEdited, this, [this] { m_height->SetValue(m_bottom->m_value - m_top->m_value); });
    connect(m_bottom, &CEditInt::valueEdited, this, [this] { m_height->SetValue(m_bottom->m_value - m_top->m_value); });
    // Editing the size moves the far edge instead: left 10 with width 20 puts right at 30. This
    // keeps the corner fields current for GetRect and accept, which do not look at the mode.
    connect(m_width, &CEditInt::valueEdited, this, [this] { m_right->SetValue(m_left->m_value + m_width->m_value); });
    connect(m_height, &CEditInt::valueEdited, this, [this] { m_bottom->SetValue(m_top->m_value + m_height->m_value); });
    // Watching one button is enough, since the two radio buttons exclude each other and this one
    // toggles both ways.
    connect(m_sizeMode, &QRadioButton::toggled, this, [this](bool on) { SetMode(on); });
    m_cornerMode->setChecked(true);
    // Checking the corner button does not toggle the size button, which was already off, so the
    // fields are enabled by hand here.
    SetMode(false);
}

void CImageSelectCoordinateDlg::SetMode(bool sizeMode) {
    // A field's step buttons are greyed with it.
    const auto enable = [this](CEditInt* field, bool on) {
        field->setEnabled(on);
        // The arrows are not kept as members; they are found among the dialog's children by the
        // field they serve.
        for (CUpDown* upDown : findChildren<CUpDown*>())
            if (upDown->GetBuddy() == field) upDown->setEnabled(on);
    };
    enable(m_right, !sizeMode);
    enable(m_bottom, !sizeMode);
    enable(m_width, sizeMode);
    enable(m_height, sizeMode);
}

CRect CImageSelectCoordinateDlg::GetRect() const {
    return {m_left->m_value, m_top->m_value, m_right->m_value, m_bottom->m_value};
}

int CImageSelectCoordinateDlg::GetOperation() const { return m_operation->currentIndex(); }

void CImageSelectCoordinateDlg::accept() {
    // The width and height follow the corner fields, which may lie left of
    // or above the top-left corner.
    if (m_right->m_value - m_left->m_value <= 0 || m_bottom->m_value - m_top->m_value <= 0) {
        // The dialog stays open and nothing is saved. Left 32 with right 32 is refused, as its
        // width would be 0.
        AfxMessageBox("横幅・縦幅が1ドット以上必要です。");
        return;
    }
    // Width and height are left out, having no ini key; the constructor derives them from the
    // corners.
    for (CEditInt* edit : {m_left, m_top, m_right, m_bottom}) edit->SaveSetting();
    m_ini.WriteInt(kGeneral, "Kind", GetOperation());
    QDialog::accept();
}

// ---- Asker ----

std::optional<int> CSelectionOptionsAsker::AskSelectionValue(const SelectionValueQuestion& question) {
    // Declared before the dialog, which keeps a pointer to it, so it is destroyed after the
    // dialog.
    const CIniFile settings(question.settingsFile);
    // A null command means there is no preview, so the dialog hides its preview controls and just
    // asks for a number from 1 to 100.
    CValueSliderDlg dialog(nullptr, QString::fromStdString(question.caption), QString::fromStdString(question.label),
                           "ドット", question.defaultValue, 1, 100, CValueSliderDlg::kTrackbar, &settings, false, false,
                           m_parent);
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    return dialog.GetValue(0);
}

std::optional<SelectionColorIndexRequest> CSelectionOptionsAsker::AskColorIndex(const CRuvo2Palette* palette) {
    CImageSelectColorIndexDlg dialog(palette, m_parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return SelectionColorIndexRequest{dialog.GetOperation(), dialog.GetMarks(), dialog.GetJudgeByVisibleLayers()};
}

std::optional<SelectionCoordinateRequest> CSelectionOptionsAsker::AskCoordinate() {
    CImageSelectCoordinateDlg dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return SelectionCoordinateRequest{dialog.GetOperation(), dialog.GetRect()};
}
