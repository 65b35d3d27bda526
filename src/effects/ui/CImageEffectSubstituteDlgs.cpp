/*
 * Lets the user choose which colours to replace and what to replace them with, for three
 * substitutions: one colour, a list of colours, or marked palette cells, each turned into a single
 * colour. A shared base supplies the colour rows, pickers, presets, settings access and OK/Cancel
 * handling, and the derived constructors assemble these parts. Controls are found again by object
 * name, the decimal text of their id, so a row has to exist before its buttons are connected or
 * its colour shown. Preview asks CanPreview, takes a parameter object from the derived MakeParams
 * and hands it to RefreshPreview. The document's format is captured at construction, and colours
 * read from the settings are fitted to it.
 */
#include "effects/ui/CImageEffectSubstituteDlgs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "controls/CButtonFlat.h"
#include "controls/CChooseColorByScrollBarDlg.h"
#include "controls/CColorWnd.h"
#include "controls/ColorPickers.h"
#include "core/CColorPrecision.h"
#include "core/CPresetList.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/ui/CPresetComboBox.h"
#include "effects/ui/CColorCellDelegate.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"
#include "undo/ui/CIndexColorWidget.h"

namespace {

// ToRecord and FromRecord are inverses that fill their results by position: blue, green, red, then
// index. Reordering one side alone would swap channels without a compile error.
EffectColorRecord ToRecord(CRgbi color) { return {color.rgb.blue, color.rgb.green, color.rgb.red, color.index}; }
CRgbi FromRecord(const EffectColorRecord& r) { return {{r.blue, r.green, r.red}, r.index}; }
QColor ToQColor(CRgbi color) { return QColor(color.rgb.red, color.rgb.green, color.rgb.blue); }

// Ordered palette, image, values. The loops that build the buttons pair entry i with the i-th id
// and treat entry 2 as the values button, so the order must be kept.
const struct {
    const char* text;
    int image;
    const char* tip;
} kPickers[3] = {
    {"パ", 9, "パレットから色を選ぶ"}, {"画", 36, "画像から色を選ぶ"}, {"ス", 37, "RGB値などから色を選ぶ"}};

// The decimal id becomes the object name, which is how Button finds the control later.
CButtonFlat* MakeFlat(QWidget* parent, int id, const char* text, int image, const char* tip) {
    CButtonFlat* button = CButtonFlat::Make(parent, text, image, tip);
    button->setObjectName(QString::number(id));
    return button;
}

// The base accept writes this section, and the two dialogs with presets load it when they open.
// Presets live apart from it, under "Preset\".
const char kDefaultSection[] = "Default";

}  // namespace

// ---- Shared ----

CSubstituteDlgBase::CSubstituteDlgBase(CPreviewCommand* command, const QString& caption, const char* fileName,
                                       QWidget* parent)
    : QDialog(parent),
      m_command(command),
      m_ini(std::string("Dialog\\Image\\Effect\\") + fileName),
      m_document(ActiveComboColorDocument()) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    layout->addLayout(m_grid);
    // Sits below the grid, so grid rows added at any time stay above the buttons. AddCommonButtons
    // installs its layout and should run once per dialog, because a widget holds only one layout.
    m_buttonRow = new QWidget(this);
    layout->addWidget(m_buttonRow);
}

// Gives null when no button has that id. Most callers use the result unchecked, so they must run
// after the control is created.
QPushButton* CSubstituteDlgBase::Button(int id) const { return findChild<QPushButton*>(QString::number(id)); }
QLabel* CSubstituteDlgBase::Text(int id) const { return findChild<QLabel*>(QString::number(id)); }

CRgbi CSubstituteDlgBase::Fit(CRgbi color) const {
    EffectColorRecord record = ToRecord(color);
    // Stands in when the document carries no precision of its own.
    const CColorPrecision full;
    FitColorToDocument(record, m_document.bitsPerPixel, m_document.precision ? *m_document.precision : full,
                       m_document.palette, m_document.colorCount);
    return FromRecord(record);
}

std::string CSubstituteDlgBase::ColorText(CRgbi color, const ColorTextTemplates& templates) const {
    return FormatComboColorText(ToRecord(color), m_document, templates);
}

// A missing key yields def. Stored and default colours alike pass through Fit, so a colour saved
// while another kind of document was open is adapted to the current one.
CRgbi CSubstituteDlgBase::ReadColor(const std::string& section, const char* key, CRgbi def) const {
    return Fit(FromRecord(UnpackComboColor(m_ini.GetColorRgba(section, key, PackComboColor(ToRecord(def))))));
}

void CSubstituteDlgBase::WriteColor(const std::string& section, const char* key, CRgbi color) const {
    m_ini.WriteColorRgba(section, key, PackComboColor(ToRecord(color)));
}

void CSubstituteDlgBase::AddColorRow(const QString& label, int swatchId, int textId, int paletteId, int imageId,
                                     int valuesId) {
    // Read once, because adding the caption already raises the count. With 5 rows present, the
    // caption goes into row 5 and the swatch, text and buttons into row 6.
    const int row = m_grid->rowCount();
    auto* caption = new QLabel(label, this);
    m_grid->addWidget(caption, row, 0, 1, 2);
    auto* swatch = new CColorWnd(this);
    swatch->setObjectName(QString::number(swatchId));
    swatch->setFixedSize(40, 32);
    m_grid->addWidget(swatch, row + 1, 0);
    auto* text = new QLabel(this);
    text->setObjectName(QString::number(textId));
    m_grid->addWidget(text, row + 1, 1);
    m_grid->addLayout(MakePickerButtons(paletteId, imageId, valuesId), row + 1, 2);
    // Has to follow MakePickerButtons, since the buddy is looked up by id.
    SetPickerBuddy(caption, {paletteId, imageId, valuesId});
}

// Gives the label's shortcut key to the first button that is not hidden. The first existing button
// is taken, then given up for a later one only if it is hidden and the later one is not. If
// palette and image are hidden, the values button wins; if all are hidden, the first stays.
void CSubstituteDlgBase::SetPickerBuddy(QLabel* label, std::initializer_list<int> buttonIds) const {
    QPushButton* buddy = nullptr;
    for (int id : buttonIds) {
        QPushButton* button = Button(id);
        // isHidden is used because isVisible is false for every child until the dialog itself is
        // shown.
        if (button && (!buddy || (buddy->isHidden() && !button->isHidden()))) buddy = button;
    }
    label->setBuddy(buddy);
}

QHBoxLayout* CSubstituteDlgBase::MakePickerButtons(int paletteId, int imageId, int valuesId) {
    auto* buttons = new QHBoxLayout;
    const int ids[3] = {paletteId, imageId, valuesId};
    for (int i = 0; i < 3; ++i) {
        CButtonFlat* button = MakeFlat(this, ids[i], kPickers[i].text, kPickers[i].image, kPickers[i].tip);
        buttons->addWidget(button);
        // The values button is hidden on indexed documents; the palette and image buttons depend
        // on whether pickers are available. This must be set before SetPickerBuddy reads it.
        button->setVisible(i == 2 ? !IsIndexed() : ColorPickersAvailable());
    }
    return buttons;
}

// Either control may be absent; the other is still updated.
void CSubstituteDlgBase::ShowColor(int swatchId, int textId, CRgbi color) {
    if (auto* swatch = findChild<CColorWnd*>(QString::number(swatchId))) swatch->SetColor(ToQColor(color));
    if (QLabel* text = Text(textId)) text->setText(QString::fromStdString(ColorText(color)));
}

// Keeps the stored colour and its display in step. Assigning m_after alone leaves the swatch and
// text showing the old colour.
void CSubstituteDlgBase::SetAfter(CRgbi color) {
    m_after = color;
    ShowColor(kAfterSwatch, kAfterText, color);
}

// A null start leaves the dialog at its own initial colour. The result carries index 0, because
// the dialog supplies only RGB; cancelling gives no value.
std::optional<CRgbi> CSubstituteDlgBase::PickByValues(const CRgbi* start) {
    CChooseColorByScrollBarDlg dialog(false, m_document.precision, false, this);
    if (start) dialog.SetColor(start->rgb);
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    return CRgbi{dialog.GetColor(), 0};
}

// Returns the final colour, or nothing when there are no pickers, the pick fails, or an indexed
// document gets a pick without an index. With each set, colours are also reported while the picker
// is open, and range picking is allowed for the palette only.
std::optional<CRgbi> CSubstituteDlgBase::PickFromPicker(bool fromImage, std::function<void(CRgbi)> each) {
    if (!GetColorPickers()) return std::nullopt;
    // A negative index, meaning none, becomes 0 so that it fits the unsigned field.
    auto toRgbi = [](const PickedColor& picked) { return CRgbi{picked.color, uint8_t(std::max(0, picked.index))}; };
    ColorPickRequest request;
    request.showViewChoice = m_pickFromOtherImages && !IsIndexed();
    if (each) {
        request.rangePicking = !fromImage;
        // Captures locals by reference, so the callback is valid only during the PickColor call
        // below.
        request.onPick = [&each, &toRgbi](const PickedColor& picked) { each(toRgbi(picked)); };
    }
    PickedColor picked;
    // Runs before the picker opens so that image picks are not taken from the previewed result.
    // The preview is not restarted afterwards.
    if (fromImage || m_stopBeforeEveryPicker) Stop();
    if (!PickColor(this, fromImage, request, picked) || (IsIndexed() && picked.index < 0)) return std::nullopt;
    return toRgbi(picked);
}

void CSubstituteDlgBase::ConnectPickers(int paletteId, int imageId, std::function<void(CRgbi)> set) {
    for (const int id : {paletteId, imageId})
        if (auto* button = findChild<QPushButton*>(QString::number(id)))
            connect(button, &QPushButton::clicked, this, [this, id, imageId, set] {
                if (const std::optional<CRgbi> color = PickFromPicker(id == imageId)) set(*color);
            });
}

void CSubstituteDlgBase::AddPresetRow(const char* text) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(text, this);
    m_presets = new CPresetComboBox(this);
    m_presets->setObjectName(QString::number(kPresets));
    label->setBuddy(m_presets);
    row->addWidget(label);
    row->addWidget(m_presets, 1);
    CButtonFlat* save = MakeFlat(this, kSavePreset, "S", 2, "現在のデータをプリセットへ保存");
    CButtonFlat* remove = MakeFlat(this, kDeletePreset, "D", 50, "選択したデータをプリセットから削除");
    row->addWidget(save);
    row->addWidget(remove);
    m_grid->addLayout(row, m_grid->rowCount(), 0, 1, 3);
    connect(save, &QPushButton::clicked, this, &CSubstituteDlgBase::SavePreset);
    connect(remove, &QPushButton::clicked, this, &CSubstituteDlgBase::DeletePreset);
    // activated fires only on a user's choice, so filling the box by LoadList loads no preset into
    // controls that are not built yet. Choosing the same entry again reloads it.
    connect(m_presets, &QComboBox::activated, this, &CSubstituteDlgBase::LoadSelectedPreset);
    m_presets->LoadList(m_ini);
}

// Stores the preset in two places: the list of names, and the dialog's data in the preset's own
// section through the virtual SaveToSection. Nothing is written if AddPreset reports false.
void CSubstituteDlgBase::SavePreset() {
    std::string section;
    if (!m_presets->AddPreset(section)) return;
    m_presets->SaveList(m_ini);
    SaveToSection("Preset\\" + section);
}

void CSubstituteDlgBase::DeletePreset() {
    std::string section;
    if (!m_presets->DeletePreset(m_ini, section)) return;
    m_ini.DeleteSection("Preset\\" + section);
    m_presets->SaveList(m_ini);
}

void CSubstituteDlgBase::LoadSelectedPreset() {
    const std::string section = m_presets->GetSelectedSection();
    if (!section.empty()) LoadFromSection("Preset\\" + section);
}

// With afterColor set, the row holding the kAfter buttons must already exist, because those
// buttons are looked up and connected here.
void CSubstituteDlgBase::AddCommonButtons(bool afterColor) {
    auto* row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 0, 0, 0);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{kPreview, "プレビュー(&P)"}, {kRelease, "プレビュー解除"}, {kOk, "OK"}, {kCancel, "キャンセル"}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.text, m_buttonRow);
        button->setObjectName(QString::number(b.id));
        // Buttons in a QDialog are auto-default by default, so a focused one would take over
        // Enter. Turning this off leaves Enter to OK.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    Button(kOk)->setDefault(true);
    connect(Button(kPreview), &QPushButton::clicked, this, &CSubstituteDlgBase::Refresh);
    connect(Button(kRelease), &QPushButton::clicked, this, &CSubstituteDlgBase::Stop);
    // accept and reject are virtual, so the derived overrides run although the QDialog members are
    // named here.
    connect(Button(kOk), &QPushButton::clicked, this, &QDialog::accept);
    connect(Button(kCancel), &QPushButton::clicked, this, &QDialog::reject);
    if (!afterColor) return;
    connect(Button(kAfterValues), &QPushButton::clicked, this, [this] {
        if (const std::optional<CRgbi> color = PickByValues(&m_after)) SetAfter(*color);
    });
    ConnectPickers(kAfterPalette, kAfterImage, [this](CRgbi color) { SetAfter(color); });
}

void CSubstituteDlgBase::Refresh() {
    // The parameter object is a temporary and lives only until RefreshPreview returns.
    if (CanPreview()) RefreshPreview(m_command, *MakeParams());
}
void CSubstituteDlgBase::Stop() { StopPreview(m_command); }

// Checking first keeps the dialog open and the settings untouched when CanPreview refuses.
// Otherwise the current values are applied through a last refresh, saved as the default and the
// dialog closes, leaving the result in place.
void CSubstituteDlgBase::accept() {
    if (!CanPreview()) return;
    Refresh();
    SaveToSection(kDefaultSection);
    QDialog::accept();
}

// Esc and the close box also arrive here, so the preview is ended however the dialog is cancelled.
void CSubstituteDlgBase::reject() {
    Stop();
    QDialog::reject();
}

// ---- One to one ----

CImageEffectSubstituteOneToOneDlg::CImageEffectSubstituteOneToOneDlg(CPreviewCommand* command, QWidget* parent)
    : CSubstituteDlgBase(command, "1色 → 1色 置換", "SubstituteOneToOne.ini", parent) {
    AddColorRow("変更前の色(&B) :", kBeforeSwatch, kBeforeText, kBeforePalette, kBeforeImage, kBeforeValues);
    m_grid->addWidget(new QLabel("→", this), m_grid->rowCount(), 1);
    AddColorRow("変更後の色(&A) :", kAfterSwatch, kAfterText, kAfterPalette, kAfterImage, kAfterValues);
    m_continue = new QCheckBox("連続使用(&C)", this);
    m_continue->setObjectName(QString::number(kContinue));
    m_continue->setChecked(m_ini.GetBool("General", "Continue", false));
    m_grid->addWidget(m_continue, m_grid->rowCount(), 0, 1, 3);
    AddCommonButtons();
    connect(Button(kBeforeValues), &QPushButton::clicked, this, [this] {
        if (const std::optional<CRgbi> color = PickByValues(&m_before)) SetBefore(*color);
    });
    ConnectPickers(kBeforePalette, kBeforeImage, [this](CRgbi color) { SetBefore(color); });
    connect(m_continue, &QCheckBox::clicked, this, [this](bool on) {
        // Written at once, so the choice persists even if the dialog is then cancelled.
        m_ini.WriteBool("General", "Continue", on);
        ShowContinueCaptions();
    });
    // Needs both colour rows, because setting a colour also updates its swatch and text.
    SetBefore(ReadColor("General", "Before", CRgbi()));
    SetAfter(ReadColor("General", "After", CRgbi()));
    ShowContinueCaptions();
}

void CImageEffectSubstituteOneToOneDlg::SetBefore(CRgbi color) {
    m_before = color;
    ShowColor(kBeforeSwatch, kBeforeText, color);
}

void CImageEffectSubstituteOneToOneDlg::ShowContinueCaptions() {
    const bool on = m_continue->isChecked();
    Button(kOk)->setText(on ? "実行" : "OK");
    Button(kCancel)->setText(on ? "閉じる" : "キャンセル");
}

// Replaces the base version completely: both colours are stored first, in "General". Without
// continuous use the last refresh applies them and the dialog closes. With it, the substitution is
// executed as an undoable command and the dialog stays open for the next pair.
void CImageEffectSubstituteOneToOneDlg::accept() {
    WriteColor("General", "Before", m_before);
    WriteColor("General", "After", m_after);
    if (!m_continue->isChecked()) {
        Refresh();
        QDialog::accept();
        return;
    }
    IUndoRedoView* view = GetActiveUndoRedoView();
    // The dialog stays open with nothing executed, though the colours are already saved.
    if (!view) return;
    RunInPlaceOfPreview(m_command, [&] {
        view->GetUndoRedoList().Execute(
            std::make_unique<CUndoRedoImageEffectSubstituteOneToOne>(m_before, m_after, view), true);
    });
}

std::unique_ptr<CPreviewParams> CImageEffectSubstituteOneToOneDlg::MakeParams() const {
    auto params = std::make_unique<SubstituteOneToOneParams>();
    params->before = m_before;
    params->after = m_after;
    return params;
}

// ---- Several to one ----

CImageEffectSubstituteManyToOneDlg::CImageEffectSubstituteManyToOneDlg(CPreviewCommand* command, QWidget* parent)
    : CSubstituteDlgBase(command, "複数色 → 1色 置換", "SubstituteManyToOne.ini", parent) {
    AddPresetRow();
    auto* beforeLabel = new QLabel("変更前の色(&B) :", this);
    m_grid->addWidget(beforeLabel, m_grid->rowCount(), 0, 1, 3);
    m_list = new QTreeWidget(this);
    beforeLabel->setBuddy(m_list);
    m_list->setObjectName(QString::number(kList));
    m_list->setHeaderLabels({"色", "詳細"});
    m_list->setColumnWidth(0, 48);
    m_list->setRootIsDecorated(false);
    // The view does not own its delegate; making the list the delegate's parent gets it deleted.
    m_list->setItemDelegate(new CColorCellDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->addWidget(m_list, m_grid->rowCount(), 0, 1, 3);
    auto* addRow = new QHBoxLayout;
    auto* addLabel = new QLabel("&Add :", this);
    addRow->addWidget(addLabel);
    const int ids[3] = {kAddPalette, kAddImage, kAddValues};
    for (int i = 0; i < 3; ++i) {
        CButtonFlat* button = MakeFlat(this, ids[i], kPickers[i].text, kPickers[i].image, kPickers[i].tip);
        button->setVisible(i == 2 ? !IsIndexed() : ColorPickersAvailable());
        addRow->addWidget(button);
    }
    SetPickerBuddy(addLabel, {kAddPalette, kAddImage, kAddValues});
    auto* remove = new QPushButton("削除(&D)", this);
    remove->setObjectName(QString::number(kDelete));
    remove->setAutoDefault(false);
    addRow->addWidget(remove);
    m_grid->addLayout(addRow, m_grid->rowCount(), 0, 1, 3);
    m_grid->addWidget(new QLabel("→", this), m_grid->rowCount(), 1);
    AddColorRow("変更後の色(&F) :", kAfterSwatch, kAfterText, kAfterPalette, kAfterImage, kAfterValues);
    AddCommonButtons();
    connect(Button(kAddValues), &QPushButton::clicked, this, [this] {
        if (const std::optional<CRgbi> color = PickByValues(nullptr)) AddColor(*color);
    });
    for (const int id : {kAddPalette, kAddImage})
        connect(Button(id), &QPushButton::clicked, this, [this, id] {
            // Colours reported while the picker is open and the colour it finally returns are both
            // appended.
            auto add = [this](CRgbi color) { AddColor(color); };
            if (const std::optional<CRgbi> color = PickFromPicker(id == kAddImage, add)) AddColor(*color);
        });
    connect(remove, &QPushButton::clicked, this, &CImageEffectSubstituteManyToOneDlg::DeleteSelected);
    // Comes last because it fills the list and the after row built above.
    LoadFromSection(kDefaultSection);
}

// Only builds the row; the caller must insert it and owns it until then. The packed colour in
// column 0's UserRole is what gets read back, while background and text are for display.
QTreeWidgetItem* CImageEffectSubstituteManyToOneDlg::AppendRow(CRgbi color) {
    auto* item = new QTreeWidgetItem;
    item->setData(0, Qt::UserRole, PackComboColor(ToRecord(color)));
    item->setBackground(0, ToQColor(color));
    item->setText(1, QString::fromStdString(ColorText(color, kColorListRowTexts)));
    return item;
}

// Duplicates are accepted. The old selection is cleared first so that only the new row is
// selected.
void CImageEffectSubstituteManyToOneDlg::AddColor(CRgbi color) {
    QTreeWidgetItem* item = AppendRow(color);
    m_list->addTopLevelItem(item);
    m_list->clearSelection();
    item->setSelected(true);
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
}

// selectedItems returns a separate list, and deleting an item removes it from the tree, so the
// loop is not disturbed. Rows have no children, so none is deleted twice.
void CImageEffectSubstituteManyToOneDlg::DeleteSelected() { qDeleteAll(m_list->selectedItems()); }

std::vector<CRgbi> CImageEffectSubstituteManyToOneDlg::GetBeforeColors() const {
    std::vector<CRgbi> colors;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        colors.push_back(FromRecord(UnpackComboColor(m_list->topLevelItem(i)->data(0, Qt::UserRole).toUInt())));
    return colors;
}

// Three colours give Count 3 and keys Before000 to Before002; index 1000 simply becomes
// Before1000. Keys left from a longer list are not removed, but loading stops at Count and ignores
// them. The key format must match LoadFromSection.
void CImageEffectSubstituteManyToOneDlg::SaveToSection(const std::string& section) const {
    const std::vector<CRgbi> colors = GetBeforeColors();
    m_ini.WriteInt(section, "Count", int(colors.size()));
    char key[32];
    for (size_t i = 0; i < colors.size(); ++i) {
        std::snprintf(key, sizeof key, "Before%03zu", i);
        WriteColor(section, key, colors[i]);
    }
    WriteColor(section, "After", m_after);
}

// Replaces the whole list. A missing or negative Count gives an empty list, and a missing "After"
// keeps the current colour, fitted again.
void CImageEffectSubstituteManyToOneDlg::LoadFromSection(const std::string& section) {
    m_list->clear();
    // A damaged count must not walk millions of keys.
    const int count = std::clamp(m_ini.GetInt(section, "Count", 0), 0, kMaxCount);
    char key[16];
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < count; ++i) {
        std::snprintf(key, sizeof key, "Before%03d", i);
        rows.append(AppendRow(ReadColor(section, key, CRgbi())));
    }
    m_list->addTopLevelItems(rows);
    SetAfter(ReadColor(section, "After", m_after));
}

std::unique_ptr<CPreviewParams> CImageEffectSubstituteManyToOneDlg::MakeParams() const {
    auto params = std::make_unique<SubstituteManyToOneParams>();
    params->before = GetBeforeColors();
    params->after = m_after;
    return params;
}

// ---- Palette to one ----

CImageEffectSubstitutePaletteToOneDlg::CImageEffectSubstitutePaletteToOneDlg(CPreviewCommand* command, QWidget* parent)
    : CSubstituteDlgBase(command, "複数色（パレットから指定） → 1色 置換", "SubstitutePaletteToOne.ini", parent) {
    // Ends the preview before palette picks too, not just before image picks.
    m_stopBeforeEveryPicker = true;
    m_pickFromOtherImages = false;
    AddPresetRow();
    auto* beforeLabel = new QLabel("変更前の色(&B) :", this);
    m_grid->addWidget(beforeLabel, m_grid->rowCount(), 0, 1, 3);
    // Without an active view the grid keeps its initial palette.
    if (IUndoRedoView* view = GetActiveUndoRedoView()) m_colors.SetPalette(view->GetData().GetCurrentPalette());
    m_colors.SetTool(std::make_unique<CGeneralIndexColorToolMark>());
    m_widget = new CIndexColorWidget(m_colors, this);
    m_widget->setObjectName(QString::number(kGrid));
    m_widget->FitToCells();
    beforeLabel->setBuddy(m_widget);
    m_grid->addWidget(m_widget, m_grid->rowCount(), 0, 1, 3);
    auto* marks = new QHBoxLayout;
    for (int id : {kMarkAll, kReset}) {
        auto* button = new QPushButton(id == kMarkAll ? "全てマーク" : "リセット", this);
        button->setObjectName(QString::number(id));
        button->setAutoDefault(false);
        marks->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, id] { MarkAll(id == kMarkAll); });
    }
    m_grid->addLayout(marks, m_grid->rowCount(), 0, 1, 3);
    m_grid->addWidget(new QLabel("パレットを左ドラッグでマーク、右ドラッグでマーク解除します。", this),
                      m_grid->rowCount(), 0, 1, 3);
    AddColorRow("変更後の色(&A) :", kAfterSwatch, kAfterText, kAfterPalette, kAfterImage, kAfterValues);
    AddCommonButtons();
    // Serves as the fallback when the default section has no "After", since LoadFromSection passes
    // m_after as the default.
    m_after = ReadColor("General", "After", CRgbi());
    LoadFromSection(kDefaultSection);
}

// m_colors is a member and is destroyed before the QWidget base deletes its children. Left to
// that, the widget would outlive the grid it refers to. Deleting it here also detaches it from the
// dialog, so it is not deleted twice.
CImageEffectSubstitutePaletteToOneDlg::~CImageEffectSubstitutePaletteToOneDlg() {
    // The widget unhooks itself from the grid first.
    delete m_widget;
}

// The marks are changed directly, so the cells must be redrawn before the widget repaints.
void CImageEffectSubstitutePaletteToOneDlg::MarkAll(bool on) {
    m_colors.GetMarks().fill(on ? 1 : 0);
    m_colors.DrawCells(0, -1);
    m_widget->update();
}

std::vector<uint8_t> CImageEffectSubstitutePaletteToOneDlg::GetMarkedIndices() const {
    std::vector<uint8_t> indices;
    // The cast is needed to call GetMarks from a const method; the marks are only read.
    const auto& marks = const_cast<CGeneralIndexColorWnd&>(m_colors).GetMarks();
    // Marks past the document's colours are ignored. With 16 colours, Mark All sets every mark but
    // only indices 0 to 15 are returned. The cap of 256 keeps each index within uint8_t.
    const int count = std::min(m_document.colorCount, 256);
    for (int i = 0; i < count; ++i)
        if (marks[size_t(i)]) indices.push_back(uint8_t(i));
    return indices;
}

// Stores the raw mark array, including marks past the document's colour count. Changing its
// element type or length changes the format of saved presets.
void CImageEffectSubstitutePaletteToOneDlg::SaveToSection(const std::string& section) const {
    const auto& marks = const_cast<CGeneralIndexColorWnd&>(m_colors).GetMarks();
    m_ini.WriteStruct(section, "Before", marks.data(), marks.size());
    WriteColor(section, "After", m_after);
}

void CImageEffectSubstitutePaletteToOneDlg::LoadFromSection(const std::string& section) {
    auto& marks = m_colors.GetMarks();
    marks.fill(0);
    // Cleared again on failure, so a read that fails leaves no marks whatever it did to the
    // buffer.
    if (!m_ini.GetStruct(section, "Before", marks.data(), marks.size())) marks.fill(0);
    m_colors.DrawCells(0, -1);
    m_widget->update();
    SetAfter(ReadColor(section, "After", m_after));
}

std::unique_ptr<CPreviewParams> CImageEffectSubstitutePaletteToOneDlg::MakeParams() const {
    auto params = std::make_unique<SubstitutePaletteToOneParams>();
    params->marked = GetMarkedIndices();
    // Only the index of the after colour is used; its RGB value plays no part in this
    // substitution.
    params->target = m_after.index;
    return params;
}
