/*
 * Runs the dialog that collects the settings for a new image. m_options holds the chosen values:
 * UpdateControls copies them to the controls, TakeControlValues copies the typed ones back, and
 * the handlers change single values in between. Presets and the last accepted settings pass
 * between m_options and the ini file by section. Controls changed by code also send signals, so
 * m_updating or a QSignalBlocker keeps the handlers quiet meanwhile. The palette list belongs to
 * the caller, may be null, and must outlive the dialog.
 */
#include "core/ui/CDocInitializeDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "core/IRegisteredPaletteList.h"
#include "core/ui/CNumericEdit.h"
#include "core/ui/CPresetComboBox.h"
#include "platform/Host.h"

namespace {

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

const char kCustomize[] = "カスタマイズ...";
// The row number is stored as m_backgroundChoice, so the order of these texts is part of the saved
// meaning.
const char* const kBackgroundItems[] = {"0 番", "白", "黒"};

QComboBox* MakeCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

}  // namespace

CDocInitializeDlg::CDocInitializeDlg(const CDocInitializeOptions& options, IRegisteredPaletteList* palettes,
                                     QWidget* parent)
    : QDialog(parent), m_options(options), m_palettes(palettes), m_ini(CDocInitializeOptions::kSettingsFile) {
    setWindowTitle(QStringLiteral("新規作成"));
    // Comes before the preset list and the default section are read from the same file.
    CDocInitializeOptions::CreateSettingsFileIfMissing(m_ini);
    BuildControls();
    SetToolTips();
    FillPrecisionList();
    m_preset->LoadList(m_ini);
    // The index must be set before GetPalettePath looks up the path that FillPaletteList selects
    // again.
    m_options.m_paletteIndex = 0;
    FillPaletteList(m_options.GetPalettePath(m_palettes));
    // Read only after the fields were built with the caller's options, which thus remain their
    // start values; UpdateControls then shows what was read.
    m_options.ReadSection(m_ini, CDocInitializeOptions::kDefaultSection, m_palettes);
    UpdateControls();
    m_width->setFocus();
    m_width->selectAll();
}

// The values the fields start with are the ones a right double-click restores.
QLayout* CDocInitializeDlg::AddNumberField(CEditInt*& field, CUpDown*& upDown, const char* name, int value, int minimum,
                                           int maximum) {
    // The field and its up-down control are handed back through the references and belong to the
    // dialog; the returned row still has to be put into a layout.
    field = new CEditInt(this);
    field->setObjectName(name);
    upDown = new CUpDown(this);
    upDown->setObjectName(QString::fromUtf8(name) + "UpDown");
    field->Init({}, {}, nullptr, value, minimum, maximum, upDown);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(field, 1);
    row->addWidget(upDown);
    return row;
}

// Creates the controls, lays them out and connects them last. Qt's default tab order follows
// creation, so the preset controls come after the value fields although they are shown above them.
void CDocInitializeDlg::BuildControls() {
    CUpDown* widthUpDown = nullptr;
    CUpDown* heightUpDown = nullptr;
    // The limit is raised to at least 1, so a limit of 0 gives the range 1 to 1 and not an empty
    // one.
    QLayout* widthRow =
        AddNumberField(m_width, widthUpDown, "width", m_options.m_width, 1, std::max(m_options.m_widthLimit, 1));
    QLayout* heightRow =
        AddNumberField(m_height, heightUpDown, "height", m_options.m_height, 1, std::max(m_options.m_heightLimit, 1));
    m_colorMode = MakeCombo(this, "colorMode");
    for (const auto& mode : CDocInitializeOptions::kColorModes) m_colorMode->addItem(ToQ(mode.text));
    QLayout* countField = AddNumberField(m_colorCount, m_colorCountUpDown, "colorCount", m_options.GetShownColorCount(),
                                         CDocInitializeOptions::kMinColorCount, CDocInitializeOptions::kMaxColorCount);
    m_colorUnit = new QLabel(QStringLiteral("色"), this);
    m_colorUnit->setObjectName("colorUnit");
    m_sampleLabel = new QLabel(QStringLiteral("色登録数(&R) :"), this);
    m_sampleLabel->setObjectName("sampleLabel");
    // The "&R" in the label then moves the focus to the count field.
    m_sampleLabel->setBuddy(m_colorCount);
    m_palette = MakeCombo(this, "palette");
    m_precision = MakeCombo(this, "precision");
    m_background = MakeCombo(this, "background");
    for (const char* item : kBackgroundItems) m_background->addItem(ToQ(item));
    m_preset = new CPresetComboBox(this);
    m_preset->setObjectName("preset");
    m_savePreset = new QToolButton(this);
    m_savePreset->setObjectName("savePreset");
    m_savePreset->setText(QStringLiteral("S"));
    m_deletePreset = new QToolButton(this);
    m_deletePreset->setObjectName("deletePreset");
    m_deletePreset->setText(QStringLiteral("D"));

    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(m_preset, 1);
    presetRow->addWidget(m_savePreset);
    presetRow->addWidget(m_deletePreset);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(m_sampleLabel);
    countRow->addLayout(countField, 1);
    countRow->addWidget(m_colorUnit);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("プリセット :"), presetRow);
    // QFormLayout sets no buddy by itself when the row is a layout, so these labels are made by
    // hand to let their "&" keys reach the number fields.
    for (auto [text, field, row] : {std::tuple{"横幅(&W) :", m_width, widthRow}, {"縦幅(&H) :", m_height, heightRow}}) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setBuddy(field);
        form->addRow(label, row);
    }
    form->addRow(QStringLiteral("色数(&C) :"), m_colorMode);
    form->addRow(QString(), countRow);
    form->addRow(QStringLiteral("パレット(&P) :"), m_palette);
    form->addRow(QStringLiteral("色制限(&L) :"), m_precision);
    form->addRow(QStringLiteral("背景色(&B) :"), m_background);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("buttons");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected only now because the first addItem of a combo box already changes its current row;
    // OnColorModeChanged would then read controls that did not exist yet.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDocInitializeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDocInitializeDlg::reject);
    connect(m_colorMode, &QComboBox::currentIndexChanged, this, &CDocInitializeDlg::OnColorModeChanged);
    connect(m_colorCount, &CEditInt::valueEdited, this, &CDocInitializeDlg::OnColorCountChanged);
    connect(m_colorCount, &QLineEdit::editingFinished, this, &CDocInitializeDlg::OnColorCountLeft);
    connect(m_precision, &QComboBox::currentIndexChanged, this, &CDocInitializeDlg::OnPrecisionChanged);
    connect(m_palette, &QComboBox::currentIndexChanged, this, &CDocInitializeDlg::OnPaletteChanged);
    // Unlike currentIndexChanged, activated is sent only for a choice by the user, and also when
    // the same row is chosen again, so a preset can be loaded a second time.
    connect(m_preset, &QComboBox::activated, this, &CDocInitializeDlg::OnPresetChosen);
    connect(m_savePreset, &QToolButton::clicked, this, &CDocInitializeDlg::OnSavePreset);
    connect(m_deletePreset, &QToolButton::clicked, this, &CDocInitializeDlg::OnDeletePreset);
}

// Needs BuildControls first: it reads the maxima from the number fields and finds the button box
// by its object name "buttons".
void CDocInitializeDlg::SetToolTips() {
    m_width->setToolTip(QStringLiteral("画像の横幅を設定してください(%1～%2)").arg(1).arg(m_width->GetMaximum()));
    m_height->setToolTip(QStringLiteral("画像の縦幅を設定してください(%1～%2)").arg(1).arg(m_height->GetMaximum()));
    m_colorMode->setToolTip(QStringLiteral("画像で使用する色数を選んでください"));
    m_colorCount->setToolTip(QStringLiteral("画像で使用する色数を入力してください"));
    m_palette->setToolTip(QStringLiteral("カラーパレットを設定してください"));
    m_background->setToolTip(QStringLiteral("ここで指定した色でキャンバスを塗りつぶします"));
    m_precision->setToolTip(
        QStringLiteral("画像を実際に使用する場所で、色数制限がある場合には、ここを設定してください"));
    auto* buttons = findChild<QDialogButtonBox*>("buttons");
    buttons->button(QDialogButtonBox::Ok)->setToolTip(QStringLiteral("以上の設定で画像を新規作成します"));
    buttons->button(QDialogButtonBox::Cancel)->setToolTip(QStringLiteral("新規作成をキャンセルします"));
    m_savePreset->setToolTip(QStringLiteral("現在のデータをプリセットへ保存"));
    m_deletePreset->setToolTip(QStringLiteral("選択したデータをプリセットから削除"));
}

void CDocInitializeDlg::FillPrecisionList() {
    // The handler is already connected, and adding the first item selects row 0, which would
    // overwrite m_precisionChoice.
    const QSignalBlocker block(m_precision);
    for (const auto& item : CDocInitializeOptions::kPrecisionItems) m_precision->addItem(ToQ(item.text), item.data);
}

// Chooses the palette of the remembered path again, wherever the registered
// list now has it.
void CDocInitializeDlg::FillPaletteList(const std::string& remembered) {
    // Clearing and refilling move the current row. With no palettes registered, row 0 is the
    // customize row, and an unblocked signal would go on to open the palette editor.
    const QSignalBlocker block(m_palette);
    m_palette->clear();
    const int count = m_palettes ? m_palettes->GetCount() : 0;
    for (int i = 0; i < count; ++i) m_palette->addItem(ToQ(m_palettes->GetName(i)));
    // This row comes after the palettes, so its index equals their count; OnPaletteChanged relies
    // on that.
    m_palette->addItem(QString::fromUtf8(kCustomize));
    m_options.SelectPaletteByPath(remembered, m_palettes);
    m_palette->setCurrentIndex(m_options.m_paletteIndex);
}

void CDocInitializeDlg::UpdateControls() {
    // Without this flag, setting the colour mode would run OnColorModeChanged, which would copy
    // the old background row back into m_options before the new one is shown.
    m_updating = true;
    const CDocInitializeOptions& o = m_options;
    m_width->SetValue(o.m_width);
    m_height->SetValue(o.m_height);
    m_colorMode->setCurrentIndex(o.m_colorMode);
    m_colorCount->setEnabled(o.IsColorCountEnabled());
    m_colorCountUpDown->setEnabled(o.IsColorCountEnabled());
    m_colorUnit->setEnabled(o.IsColorCountEnabled());
    m_sampleLabel->setVisible(o.IsSampleCountLabelShown());
    m_precision->setEnabled(o.IsPrecisionEnabled());
    m_colorCount->SetValue(o.GetShownColorCount());
    // The options give a data value, not a row, so the matching row is looked up.
    m_precision->setCurrentIndex(CDocInitializeOptions::FindPrecisionItem(o.GetShownPrecisionData()));
    m_palette->setCurrentIndex(o.m_paletteIndex);
    m_background->setCurrentIndex(o.m_backgroundChoice);
    m_updating = false;
}

// Colour mode, precision and palette are not read here, because their handlers store them at once.
// This must run before anything that saves m_options or refreshes the controls, or typed values
// are lost.
void CDocInitializeDlg::TakeControlValues() {
    m_options.m_width = m_width->m_value;
    m_options.m_height = m_height->m_value;
    m_options.m_backgroundChoice = m_background->currentIndex();
    // A disabled field shows a count the user did not enter, so it is not taken back.
    if (m_options.IsColorCountEnabled()) m_options.SetColorCountFromField(m_colorCount->m_value);
}

void CDocInitializeDlg::OnColorModeChanged(int index) {
    if (m_updating || index < 0) return;
    // Taken while m_colorMode still holds the old mode, so the count is judged by the mode it was
    // typed under; UpdateControls then rewrites the fields.
    TakeControlValues();
    m_options.m_colorMode = index;
    UpdateControls();
}

void CDocInitializeDlg::OnColorCountChanged(int value) {
    if (!m_updating) m_options.SetColorCountFromField(value);
}

void CDocInitializeDlg::OnColorCountLeft() {
    // A lone 1 may be the start of 16 while typing, so it is turned into 2 only when editing ends.
    if (m_colorCount->m_value == 1) m_colorCount->setText(QStringLiteral("2"));
}

void CDocInitializeDlg::OnPrecisionChanged(int index) {
    // Stores the item's data and not its row, in keeping with how UpdateControls finds the row
    // again.
    if (!m_updating && index >= 0) m_options.m_precisionChoice = m_precision->itemData(index).toInt();
}

void CDocInitializeDlg::OnPaletteChanged(int index) {
    if (m_updating || index < 0) return;
    const int count = m_palettes ? m_palettes->GetCount() : 0;
    // With three palettes, rows 0 to 2 choose one and row 3 opens the editor.
    if (index < count) {
        m_options.m_paletteIndex = index;
        return;
    }
    // Kept as a path before editing, since EditEntries may move or remove entries and the old
    // index could then mean another palette.
    const std::string remembered = m_options.GetPalettePath(m_palettes);
    if (m_palettes && m_palettes->EditEntries()) {
        FillPaletteList(remembered);
        return;
    }
    // Reached when there is no list or the edit reports no change: the box goes back from the
    // customize row to the palette still in m_options.
    const QSignalBlocker block(m_palette);
    m_palette->setCurrentIndex(m_options.m_paletteIndex);
}

void CDocInitializeDlg::OnPresetChosen() {
    const std::string section = m_preset->GetSelectedSection();
    if (section.empty()) return;
    // Typed values go in first, so whatever ReadSection does not set keeps what the user entered.
    TakeControlValues();
    m_options.ReadSection(m_ini, "Preset\\" + section, m_palettes);
    UpdateControls();
}

void CDocInitializeDlg::OnSavePreset() {
    std::string section;
    // AddPreset supplies the section name; on false nothing is written.
    if (!m_preset->AddPreset(section)) return;
    TakeControlValues();
    // The values are written before the list, so the saved list does not name a preset whose
    // values are still to come.
    m_options.WriteSection(m_ini, "Preset\\" + section, m_palettes);
    m_preset->SaveList(m_ini);
}

void CDocInitializeDlg::OnDeletePreset() {
    std::string section;
    // The list is saved only after a deletion took place; m_options and the shown values stay as
    // they are.
    if (m_preset->DeletePreset(m_ini, section)) m_preset->SaveList(m_ini);
}

void CDocInitializeDlg::SetPresetIcons(const QIcon& save, const QIcon& remove) {
    for (auto [button, icon] : {std::pair{m_savePreset, &save}, std::pair{m_deletePreset, &remove}}) {
        // A null icon leaves the button with its letter "S" or "D".
        if (icon->isNull()) continue;
        button->setIcon(*icon);
        // The first size the icon offers is used; an icon that lists none keeps the button's
        // present size.
        button->setIconSize(icon->availableSizes().value(0, button->iconSize()));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

// Translates Qt's result into the IDOK and IDCANCEL that callers compare with.
int CDocInitializeDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

// Stores the settings as the default section, so the next dialog starts with them. Cancelling
// skips this, but presets saved or deleted meanwhile stay so.
void CDocInitializeDlg::accept() {
    TakeControlValues();
    m_options.WriteSection(m_ini, CDocInitializeOptions::kDefaultSection, m_palettes);
    QDialog::accept();
}
