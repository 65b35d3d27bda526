/*
 * Builds three dialogs that edit a list of colour replacements and hand it to an effect. The base
 * class creates the list, and its picker handlers change whichever rows are selected. In the
 * one-to-one and tile dialogs the tree items hold the data; in the two-to-two dialog m_rules holds
 * it and the list shows one direction, so row index and rule index must stay equal.
 * LoadFromSection() and SaveToSection() move the data from and to the settings file. MakeParams()
 * gives the effect copied colours in the first dialog and a pointer to the dialog in the others.
 */
#include "effects/ui/CImageEffectSubstituteBatchDlgs.h"

#include <filesystem>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "core/CColorPrecision.h"
#include "core/CIniFile.h"
#include "core/ui/CPresetComboBox.h"
#include "effects/EffectDialogRules.h"
#include "effects/ui/CColorCellDelegate.h"
#include "engine/CImageEditor.h"
#include "engine/IImageEditorHost.h"
#include "platform/Host.h"
#include "undo/IUndoRedoView.h"

namespace {

const char kDefaultSection[] = "Default";
constexpr int kColorRole = Qt::UserRole;

// Unpacks from the lowest byte up: 0x04030201 gives 1, 2 and 3 for the first three components and
// 4 for the last. Colours are stored with ToValue() and read back here, so both must use the same
// byte order.
CRgbi FromValue(uint32_t value) {
    return {{uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)}, uint8_t(value >> 24)};
}
QColor ToQColor(CRgbi color) { return QColor(color.rgb.red, color.rgb.green, color.rgb.blue); }

// The same picture when selected: a swatch shows its colour, not a tint.
QIcon Swatch(CRgbi color) {
    // 44 by 27 matches the list's icon size. The black fill shows as a one-pixel frame around the
    // 42 by 25 colour area.
    QPixmap pixmap(44, 27);
    pixmap.fill(Qt::black);
    {
        QPainter painter(&pixmap);
        painter.fillRect(pixmap.rect().adjusted(1, 1, -1, -1), ToQColor(color));
    }
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

CRgbi RowColor(const QTreeWidgetItem& item, int column) { return FromValue(item.data(column, kColorRole).toUInt()); }

// Builds a settings key such as Before007 from "Before%03d" and 7. The format must take exactly
// one int, and a key longer than 23 characters would be cut.
std::string Key(const char* format, int row) {
    char key[24];
    std::snprintf(key, sizeof key, format, row);
    return key;
}

// Used when no host can supply a loader. It reports failure for both requests, so callers need no
// null check.
class NoImageLoader : public ISimpleImageLoader {
public:
    bool LoadImageFile(const std::string&, CSimpleImage&) override { return false; }
    bool ChooseImageFile(std::string&) override { return false; }
};

// Every row of the tile list is created as this type by MakeRow(), which is what makes the
// static_casts in that dialog valid.
class CTileRow : public QTreeWidgetItem {
public:
    CImageEffectSubstituteManyToManyImageDlg::CItemInfo info;
};

}  // namespace

// ---- Shared ----

QTreeWidget* CSubstituteBatchDlgBase::AddList(const QStringList& columns, const std::vector<int>& widths,
                                              int rowHeight) {
    // Sets m_list, which the other helpers here use without a check, so a constructor must call
    // AddList() before ConnectRowPickers() or EnableWithSelection(). Placing the list in a layout
    // is left to the caller.
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QString::number(kList));
    m_list->setHeaderLabels(columns);
    for (size_t i = 0; i < widths.size(); ++i) m_list->setColumnWidth(int(i), widths[i]);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setIconSize(QSize(44, 27));
    // A view does not take ownership of its delegate, so the list is also made the delegate's
    // parent.
    m_list->setItemDelegate(new CColorCellDelegate(m_list));
    m_list->setProperty("rowHeight", rowHeight);
    return m_list;
}

// Leaves the new row as the only selected one, so the next colour pick changes it and nothing
// else. The list takes ownership of the item.
void CSubstituteBatchDlgBase::AddSelectedRow(QTreeWidgetItem* item) {
    item->setSizeHint(0, QSize(0, m_list->property("rowHeight").toInt()));
    m_list->addTopLevelItem(item);
    m_list->clearSelection();
    item->setSelected(true);
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
}

// The indices come out in ascending order, which the two-to-two DeleteSelected() relies on when it
// walks them backwards.
std::vector<int> CSubstituteBatchDlgBase::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected()) rows.push_back(i);
    return rows;
}

void CSubstituteBatchDlgBase::SelectRows(const std::vector<int>& rows) {
    m_list->clearSelection();
    for (const int row : rows)
        if (QTreeWidgetItem* item = m_list->topLevelItem(row)) item->setSelected(true);
}

// Runs the update once for the present state and again on every selection change. The ids are
// captured by value because the connection outlives this call.
void CSubstituteBatchDlgBase::EnableWithSelection(const std::vector<int>& ids) {
    auto update = [this, ids] {
        const bool any = !m_list->selectedItems().isEmpty();
        for (const int id : ids)
            if (QPushButton* button = Button(id)) button->setEnabled(any);
    };
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, update);
    update();
}

// get supplies the starting colour from the first selected row only, while set is applied to every
// selected row. Both are captured by value, because the button handlers run after this call has
// returned.
void CSubstituteBatchDlgBase::ConnectRowPickers(int paletteId, int imageId, int valuesId,
                                                std::function<CRgbi(QTreeWidgetItem&)> get,
                                                std::function<void(QTreeWidgetItem&, CRgbi)> set) {
    auto setSelected = [this, set](CRgbi color) {
        // Works with row numbers, because set may delete the item and insert a new one at the same
        // index, as SetRowColors() does; kept item pointers would dangle.
        for (const int row : SelectedRows()) set(*m_list->topLevelItem(row), color);
    };
    ConnectPickers(paletteId, imageId, setSelected);
    connect(Button(valuesId), &QPushButton::clicked, this, [this, get, setSelected] {
        const std::vector<int> rows = SelectedRows();
        if (rows.empty()) return;
        const CRgbi start = get(*m_list->topLevelItem(rows.front()));
        if (const std::optional<CRgbi> color = PickByValues(&start)) setSelected(*color);
    });
}

int CSubstituteBatchDlgBase::ReadCount(const std::string& section) const {
    // A damaged count must not walk millions of keys.
    return std::clamp(m_ini.GetInt(section, "Count", 0), 0, kMaxCount);
}

// ---- Colour pairs ----

CImageEffectSubstituteManyToManyDlg::CImageEffectSubstituteManyToManyDlg(CPreviewCommand* command, QWidget* parent)
    : CSubstituteBatchDlgBase(command, "1色 → 1色 一括置換", "SubstituteManyToMany.ini", parent) {
    AddPresetRow();
    m_presets->setObjectName(QString::number(kPresetCombo));
    auto* label = new QLabel("変更色リスト(&L) :", this);
    m_grid->addWidget(label, m_grid->rowCount(), 0, 1, 3);
    label->setBuddy(AddList({"変更前", "詳細", "変更後", "詳細"}, {48, 90, 48, 90}, 35));
    m_grid->addWidget(m_list, m_grid->rowCount(), 0, 1, 3);
    auto* rowButtons = new QHBoxLayout;
    for (const auto& [id, text] : {std::pair{kAdd, "追加(&A)"}, std::pair{kDelete, "削除(&D)"}}) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::number(id));
        button->setAutoDefault(false);
        rowButtons->addWidget(button);
    }
    m_grid->addLayout(rowButtons, m_grid->rowCount(), 0, 1, 3);
    // Read once, because rowCount() grows as soon as the first picker row is added; the second row
    // is then addressed as pickerRow + 1.
    const int pickerRow = m_grid->rowCount();
    auto* beforeLabel = new QLabel("変更前の色修正(&B) : ", this);
    m_grid->addWidget(beforeLabel, pickerRow, 0);
    m_grid->addLayout(MakePickerButtons(kBeforePalette, kBeforeImage, kBeforeValues), pickerRow, 1);
    SetPickerBuddy(beforeLabel, {kBeforePalette, kBeforeImage, kBeforeValues});
    auto* afterLabel = new QLabel("変更後の色修正(&F) : ", this);
    m_grid->addWidget(afterLabel, pickerRow + 1, 0);
    m_grid->addLayout(MakePickerButtons(kAfterPalette, kAfterImage, kAfterValues), pickerRow + 1, 1);
    SetPickerBuddy(afterLabel, {kAfterPalette, kAfterImage, kAfterValues});
    AddCommonButtons(false);
    connect(Button(kAdd), &QPushButton::clicked, this, &CImageEffectSubstituteManyToManyDlg::AddRow);
    connect(Button(kDelete), &QPushButton::clicked, this, &CImageEffectSubstituteManyToManyDlg::DeleteSelected);
    const int pickers[2][3] = {{kBeforePalette, kBeforeImage, kBeforeValues},
                               {kAfterPalette, kAfterImage, kAfterValues}};
    // The loop value is the list column, and column / 2 turns it into the picker group: 0 selects
    // the before buttons and 2 the after buttons.
    for (const int column : {0, 2})
        ConnectRowPickers(
            pickers[column / 2][0], pickers[column / 2][1], pickers[column / 2][2],
            [column](QTreeWidgetItem& item) { return RowColor(item, column); },
            [this, column](QTreeWidgetItem& item, CRgbi color) {
                const int row = m_list->indexOfTopLevelItem(&item);
                // Both colours are read before the row is replaced: with column 2 the before
                // colour is kept and only the after colour is the picked one. SetRowColors()
                // deletes the item, so it must not be used after that call.
                const CRgbi before = column ? RowColor(item, 0) : color, after = column ? color : RowColor(item, 2);
                SetRowColors(row, before, after);
            });
    EnableWithSelection(
        {kBeforePalette, kBeforeImage, kBeforeValues, kAfterPalette, kAfterImage, kAfterValues, kDelete});
    LoadFromSection(kDefaultSection);
}

QTreeWidgetItem* CImageEffectSubstituteManyToManyDlg::MakeRow(CRgbi before, CRgbi after) const {
    auto* item = new QTreeWidgetItem;
    const CRgbi colors[2] = {before, after};
    for (int i = 0; i < 2; ++i) {
        item->setData(2 * i, kColorRole, colors[i].ToValue());
        item->setBackground(2 * i, ToQColor(colors[i]));
        item->setText(2 * i + 1, QString::fromStdString(ColorText(colors[i], kColorListRowTexts)));
    }
    item->setSizeHint(0, QSize(0, m_list->property("rowHeight").toInt()));
    return item;
}

void CImageEffectSubstituteManyToManyDlg::AddRow() { AddSelectedRow(MakeRow(CRgbi(), CRgbi())); }

// Destroying a QTreeWidgetItem also removes it from its tree. selectedItems() returns a separate
// list, so the walk is not disturbed by the removals.
void CImageEffectSubstituteManyToManyDlg::DeleteSelected() { qDeleteAll(m_list->selectedItems()); }

// Replaces the whole item instead of editing it, so pointers to the old row become invalid. A row
// outside the list is ignored.
void CImageEffectSubstituteManyToManyDlg::SetRowColors(int row, CRgbi before, CRgbi after) {
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item) return;
    // The selection is carried over to the new item; otherwise the next colour chosen in a picker
    // would no longer reach this row.
    const bool selected = item->isSelected();
    delete m_list->takeTopLevelItem(row);
    item = MakeRow(before, after);
    m_list->insertTopLevelItem(row, item);
    item->setSelected(selected);
}

// Fills two parallel vectors in which index i is row i, so they always have equal length. Returns
// false for an empty list, with both vectors cleared.
bool CImageEffectSubstituteManyToManyDlg::GetColorLists(std::vector<CRgbi>& before, std::vector<CRgbi>& after) const {
    before.clear();
    after.clear();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        before.push_back(RowColor(*m_list->topLevelItem(i), 0));
        after.push_back(RowColor(*m_list->topLevelItem(i), 2));
    }
    return !before.empty();
}

// Count decides how much is read back: after saving 2 rows over 5, LoadFromSection() stops after
// index 1 whether or not keys 002 to 004 remain.
void CImageEffectSubstituteManyToManyDlg::SaveToSection(const std::string& section) const {
    std::vector<CRgbi> before, after;
    GetColorLists(before, after);
    m_ini.WriteInt(section, "Count", int(before.size()));
    for (size_t i = 0; i < before.size(); ++i) {
        WriteColor(section, Key("Before%03d", int(i)).c_str(), before[i]);
        WriteColor(section, Key("After%03d", int(i)).c_str(), after[i]);
    }
}

void CImageEffectSubstituteManyToManyDlg::LoadFromSection(const std::string& section) {
    m_list->clear();
    QList<QTreeWidgetItem*> rows;
    for (int i = 0, count = ReadCount(section); i < count; ++i)
        rows.append(MakeRow(ReadColor(section, Key("Before%03d", i).c_str(), CRgbi()),
                            ReadColor(section, Key("After%03d", i).c_str(), CRgbi())));
    m_list->addTopLevelItems(rows);
}

std::unique_ptr<CPreviewParams> CImageEffectSubstituteManyToManyDlg::MakeParams() const {
    auto params = std::make_unique<SubstituteManyToManyParams>();
    GetColorLists(params->before, params->after);
    return params;
}

// ---- Colours to image tiles ----

CImageEffectSubstituteManyToManyImageDlg::CImageEffectSubstituteManyToManyImageDlg(CPreviewCommand* command,
                                                                                   QWidget* parent)
    : CSubstituteBatchDlgBase(command, "1色 → 1画像 一括置換", "SubstituteManyToManyImage.ini", parent) {
    AddPresetRow();
    auto* label = new QLabel("変更色リスト(&L) :", this);
    m_grid->addWidget(label, m_grid->rowCount(), 0, 1, 3);
    label->setBuddy(AddList({"変更前", "詳細", "変更後", "Image path"}, {48, 90, 48, 125}, 35));
    m_list->setWordWrap(true);
    m_grid->addWidget(m_list, m_grid->rowCount(), 0, 1, 3);
    auto* rowButtons = new QHBoxLayout;
    for (const auto& [id, text] : {std::pair{kAdd, "追加(&A)"}, std::pair{kDelete, "削除(&D)"}}) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::number(id));
        button->setAutoDefault(false);
        rowButtons->addWidget(button);
    }
    m_grid->addLayout(rowButtons, m_grid->rowCount(), 0, 1, 3);
    const int pickers = m_grid->rowCount();
    auto* beforeLabel = new QLabel("変更前の色修正(&B) : ", this);
    m_grid->addWidget(beforeLabel, pickers, 0);
    m_grid->addLayout(MakePickerButtons(kBeforePalette, kBeforeImage, kBeforeValues), pickers, 1);
    SetPickerBuddy(beforeLabel, {kBeforePalette, kBeforeImage, kBeforeValues});
    auto* change = new QPushButton("画像変更(&C)...", this);
    change->setObjectName(QString::number(kChangeImage));
    change->setAutoDefault(false);
    m_grid->addWidget(change, pickers + 1, 0);
    m_useIndex = new QCheckBox("画像の色番号を使う（256色以下）", this);
    m_useIndex->setObjectName(QString::number(kUseIndex));
    m_useIndex->setEnabled(IsIndexed());
    m_grid->addWidget(m_useIndex, pickers + 2, 0, 1, 3);
    AddCommonButtons(false);
    connect(Button(kAdd), &QPushButton::clicked, this, &CImageEffectSubstituteManyToManyImageDlg::AddRow);
    connect(Button(kDelete), &QPushButton::clicked, this, &CImageEffectSubstituteManyToManyImageDlg::DeleteSelected);
    connect(change, &QPushButton::clicked, this, &CImageEffectSubstituteManyToManyImageDlg::ChangeImage);
    // Unlike in the one-to-one dialog, set changes the row in place, so the item survives and
    // ShowRow() only has to redraw it.
    ConnectRowPickers(
        kBeforePalette, kBeforeImage, kBeforeValues,
        [](QTreeWidgetItem& item) { return static_cast<CTileRow&>(item).info.color; },
        [this](QTreeWidgetItem& item, CRgbi color) {
            static_cast<CTileRow&>(item).info.color = color;
            ShowRow(item);
        });
    EnableWithSelection({kBeforePalette, kBeforeImage, kBeforeValues, kChangeImage, kDelete});
    LoadFromSection(kDefaultSection);
}

// Walks from the active view to its editor and host, each of which may be null, and falls back to
// a loader that always fails. The fallback is static so that the returned reference stays valid.
ISimpleImageLoader& CImageEffectSubstituteManyToManyImageDlg::Loader() const {
    IUndoRedoView* view = GetActiveUndoRedoView();
    CImageEditor* editor = view ? view->GetImageEditor() : nullptr;
    IImageEditorHost* host = editor ? editor->GetView() : nullptr;
    static NoImageLoader none;
    return host ? host->GetImageLoader() : none;
}

QTreeWidgetItem* CImageEffectSubstituteManyToManyImageDlg::MakeRow(CRgbi color) {
    auto* item = new CTileRow;
    item->info.color = color;
    item->setSizeHint(0, QSize(0, m_list->property("rowHeight").toInt()));
    ShowRow(*item);
    return item;
}

// Redraws a row from its info, which holds the actual data; the cells are only a picture of it, so
// call this after each change to the colour or tile.
void CImageEffectSubstituteManyToManyImageDlg::ShowRow(QTreeWidgetItem& item) {
    const CItemInfo& info = static_cast<CTileRow&>(item).info;
    item.setBackground(0, ToQColor(info.color));
    item.setText(1, QString::fromStdString(ColorText(info.color, kColorListRowTexts)));
    // Clears the old picture first, so a row without a tile does not keep showing one.
    item.setIcon(2, QIcon());
    if (!info.tile.IsEmpty()) {
        QImage image(info.tile.GetWidth(), info.tile.GetHeight(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const uint8_t* bgr = info.tile.GetColor(x, y);
                image.setPixel(x, y, qRgb(bgr[2], bgr[1], bgr[0]));
            }
        const QPixmap tile = QPixmap::fromImage(image.scaled(44, 27, Qt::KeepAspectRatio));
        QIcon icon(tile);
        icon.addPixmap(tile, QIcon::Selected);
        item.setIcon(2, icon);
    }
    item.setText(3, info.tile.IsEmpty() ? QString("指定してください。") : QString::fromStdString(info.tile.GetPath()));
}

void CImageEffectSubstituteManyToManyImageDlg::AddRow() { AddSelectedRow(MakeRow(Fit(CRgbi()))); }

void CImageEffectSubstituteManyToManyImageDlg::DeleteSelected() { qDeleteAll(m_list->selectedItems()); }

// Returns null for a row outside the list. The pointer leads into the row itself, so it is valid
// only until that row is deleted.
const CImageEffectSubstituteManyToManyImageDlg::CItemInfo* CImageEffectSubstituteManyToManyImageDlg::GetItem(
    int row) const {
    auto* item = static_cast<CTileRow*>(m_list->topLevelItem(row));
    return item ? &item->info : nullptr;
}

void CImageEffectSubstituteManyToManyImageDlg::SetRowColor(int row, CRgbi color) {
    if (auto* item = static_cast<CTileRow*>(m_list->topLevelItem(row))) {
        item->info.color = color;
        ShowRow(*item);
    }
}

// Loads the file once and gives the result to every selected row. All failure checks come first,
// so when it returns false no row has changed.
bool CImageEffectSubstituteManyToManyImageDlg::LoadTile(const std::string& path) {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return false;
    CSimpleImage tile;
    if (!tile.Load(path, Loader())) return false;
    // For a document that is not indexed, the tile is quantized to the document's precision, or to
    // a default CColorPrecision when it has none.
    if (!IsIndexed()) tile.Quantize(m_document.precision ? *m_document.precision : CColorPrecision());
    for (const int row : rows) {
        auto& item = static_cast<CTileRow&>(*m_list->topLevelItem(row));
        item.info.tile = tile;
        ShowRow(item);
    }
    return true;
}

void CImageEffectSubstituteManyToManyImageDlg::ChangeImage() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    std::string path = GetItem(rows.front())->tile.GetPath();
    if (Loader().ChooseImageFile(path)) LoadTile(path);
}

// Records the index choice in m_usesIndex before any test, then refuses the first tile that is not
// indexed, provided that both the option is on and the document is indexed. Rows without a tile
// pass.
bool CImageEffectSubstituteManyToManyImageDlg::ValidateImages() {
    m_usesIndex = m_useIndex->isChecked();
    if (!m_usesIndex || !IsIndexed()) return true;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const CSimpleImage& tile = GetItem(i)->tile;
        if (tile.IsEmpty() || tile.IsIndexed()) continue;
        AfxMessageBox(
            "色番号を使うモードに設定されています。\n変更後の画像は、256色以下のものを指定してください。\n\n" +
                tile.GetPath(),
            MB_OK);
        return false;
    }
    return true;
}

// The items hold raw pointers into the pixels and palettes of the rows' tiles, so they are usable
// only until a row is deleted or its tile replaced. A row without a tile still gets an entry, so
// entry i is row i, and a tile that is not indexed gets a null palette.
std::vector<ColorTileItem> CImageEffectSubstituteManyToManyImageDlg::GetTileItems() const {
    std::vector<ColorTileItem> items;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const CItemInfo& info = *GetItem(i);
        ColorTileItem item;
        item.color = info.color.ToValue();
        if (!info.tile.IsEmpty()) {
            item.image = info.tile.GetPixels().data();
            item.width = info.tile.GetWidth();
            item.height = info.tile.GetHeight();
            item.palette = info.tile.IsIndexed() ? info.tile.GetPalette().data() : nullptr;
        }
        items.push_back(item);
    }
    return items;
}

// Only the path of a tile is saved, not its pixels, so loading a section reads the image files
// again.
void CImageEffectSubstituteManyToManyImageDlg::SaveToSection(const std::string& section) const {
    const int count = m_list->topLevelItemCount();
    m_ini.WriteInt(section, "Count", count);
    m_ini.WriteBool(section, "UseIndex", m_useIndex->isChecked());
    for (int i = 0; i < count; ++i) {
        WriteColor(section, Key("Before%03d", i).c_str(), GetItem(i)->color);
        m_ini.WriteString(section, Key("After%03d", i), GetItem(i)->tile.GetPath());
    }
}

void CImageEffectSubstituteManyToManyImageDlg::LoadFromSection(const std::string& section) {
    m_list->clear();
    m_useIndex->setChecked(m_ini.GetBool(section, "UseIndex", false));
    const CColorPrecision full;
    for (int i = 0, count = ReadCount(section); i < count; ++i) {
        auto* item = static_cast<CTileRow*>(MakeRow(ReadColor(section, Key("Before%03d", i).c_str(), CRgbi())));
        // A path that no longer loads leaves the row without a tile (the load says why);
        // a stored path naming anything but a file (a device, a pipe) is never opened.
        const std::string path = m_ini.GetString(section, Key("After%03d", i), "");
        // With an error code, is_regular_file() returns false on failure and does not throw. The
        // conditions run left to right, so Load() is tried only on a regular file and Quantize()
        // runs only after a successful load.
        std::error_code error;
        if (!path.empty() && std::filesystem::is_regular_file(path, error) && item->info.tile.Load(path, Loader()) &&
            !IsIndexed())
            item->info.tile.Quantize(m_document.precision ? *m_document.precision : full);
        ShowRow(*item);
        m_list->addTopLevelItem(item);
    }
}

// Passes a pointer to this dialog, not a copy of the rows, so the dialog must outlive any use of
// the parameters.
std::unique_ptr<CPreviewParams> CImageEffectSubstituteManyToManyImageDlg::MakeParams() const {
    auto params = std::make_unique<SubstituteTileParams>();
    params->list = this;
    return params;
}

// ---- Two colours to two colours ----

namespace {

// The first index is the direction, the second the colour index that RuleColor() uses.
// SetDirection() cuts the list heading off at the bracket, so each text needs one.
const char* const kDirectionTexts[2][4] = {
    {"変更前 左色(&L)", "変更前 右色(&R)", "変更後 左色(&E)", "変更後 右色(&I)"},
    {"変更前 上色(&T)", "変更前 下色(&B)", "変更後 上色(&O)", "変更後 下色(&M)"}};

// Maps 0 to 3 onto first before, second before, first after and second after; k must be in that
// range. It returns a reference into rule, so the same call serves for reading and writing.
uint32_t& RuleColor(ColorPairEntry& rule, int k) {
    uint32_t* colors[4] = {&rule.firstBefore, &rule.secondBefore, &rule.firstAfter, &rule.secondAfter};
    return *colors[k];
}

}  // namespace

CImageEffectSubstituteTwoToTwoMultiDlg::CImageEffectSubstituteTwoToTwoMultiDlg(CPreviewCommand* command,
                                                                               QWidget* parent)
    : CSubstituteBatchDlgBase(command, "2色 → 2色 一括置換", "SubstituteTwoToTwoMulti.ini", parent) {
    AddPresetRow("プリセット(&T) : ");
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QString::number(kTabs));
    m_tabs->addTab({});
    m_tabs->addTab({});
    m_grid->addWidget(m_tabs, m_grid->rowCount(), 0, 1, 3);
    auto* rowButtons = new QHBoxLayout;
    const std::pair<int, const char*> buttons[] = {
        {kAdd, "追加(&A)"}, {kDelete, "削除(&D)"}, {kUp, "上へ移動"}, {kDown, "下へ移動"}};
    for (const auto& [id, text] : buttons) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::number(id));
        button->setAutoDefault(false);
        rowButtons->addWidget(button);
    }
    m_grid->addLayout(rowButtons, m_grid->rowCount(), 0, 1, 3);
    AddList({"", "", "", ""}, {}, 43);
    m_grid->addWidget(m_list, m_grid->rowCount(), 0, 1, 3);
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    auto* groups = new QGridLayout;
    std::vector<int> pickerIds;
    for (int k = 0; k < 4; ++k) {
        const auto& ids = kGroups[size_t(k)];
        auto* label = new QLabel(this);
        label->setObjectName(QString::number(ids[0]));
        // Puts the before colours in row 0 and the after colours in row 1: k = 3 gives row 1 with
        // the label in column 2 and the buttons in column 3.
        groups->addWidget(label, k / 2, (k % 2) * 2);
        groups->addLayout(MakePickerButtons(ids[1], ids[2], ids[3]), k / 2, (k % 2) * 2 + 1);
        SetPickerBuddy(label, {ids[1], ids[2], ids[3]});
        pickerIds.insert(pickerIds.end(), {ids[1], ids[2], ids[3]});
        ConnectRowPickers(
            ids[1], ids[2], ids[3],
            [this, k](QTreeWidgetItem& item) {
                // The direction is looked up when the button is used, so one connection serves
                // both tabs.
                return FromValue(RuleColor(Rules(m_direction)[size_t(m_list->indexOfTopLevelItem(&item))], k));
            },
            [this, k](QTreeWidgetItem& item, CRgbi color) {
                const size_t row = size_t(m_list->indexOfTopLevelItem(&item));
                RuleColor(Rules(m_direction)[row], k) = color.ToValue();
                ShowRule(item, Rules(m_direction)[row]);
            });
    }
    m_grid->addLayout(groups, m_grid->rowCount(), 0, 1, 3);
    AddCommonButtons(false);
    connect(Button(kAdd), &QPushButton::clicked, this, &CImageEffectSubstituteTwoToTwoMultiDlg::AddRule);
    connect(Button(kDelete), &QPushButton::clicked, this, &CImageEffectSubstituteTwoToTwoMultiDlg::DeleteSelected);
    connect(Button(kUp), &QPushButton::clicked, this, [this] { MoveSelected(true); });
    connect(Button(kDown), &QPushButton::clicked, this, [this] { MoveSelected(false); });
    // SetDirection() itself changes the current tab and so can emit this signal again; by then
    // m_direction already has the new value and the test stops a second round.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        if (tab != m_direction) SetDirection(tab);
    });
    pickerIds.insert(pickerIds.end(), {kDelete, kUp, kDown});
    EnableWithSelection(pickerIds);
    LoadFromSection(kDefaultSection);
    SetDirection(std::clamp(m_ini.GetInt("General", "Dir", 0), 0, 1));
}

void CImageEffectSubstituteTwoToTwoMultiDlg::SetDirection(int direction) {
    m_direction = std::clamp(direction, 0, 1);
    m_tabs->setCurrentIndex(m_direction);
    QStringList headers;
    for (int k = 0; k < 4; ++k) {
        const QString text = kDirectionTexts[m_direction][k];
        // From "変更前 左色(&L)" the label becomes "変更前左色(&L) :" and the heading "変更前 左色".
        Text(kGroups[size_t(k)][0])->setText(QString(text).remove(' ') + " :");
        headers << text.left(text.indexOf('('));
    }
    m_list->setHeaderLabels(headers);
    RebuildList();
}

void CImageEffectSubstituteTwoToTwoMultiDlg::UpdateTabTexts() {
    m_tabs->setTabText(0, QString("→ 横方向 : %1").arg(m_rules[0].size()));
    m_tabs->setTabText(1, QString("↓ 縦方向 : %1").arg(m_rules[1].size()));
}

void CImageEffectSubstituteTwoToTwoMultiDlg::ShowRule(QTreeWidgetItem& item, const ColorPairEntry& rule) const {
    for (int k = 0; k < 4; ++k) {
        const CRgbi color = FromValue(RuleColor(const_cast<ColorPairEntry&>(rule), k));
        item.setIcon(k, Swatch(color));
        item.setText(k, QString::fromStdString(ColorText(color, kColorRuleTexts)));
    }
}

void CImageEffectSubstituteTwoToTwoMultiDlg::RebuildList() {
    m_list->clear();
    QList<QTreeWidgetItem*> rows;
    for (const ColorPairEntry& rule : m_rules[size_t(m_direction)]) {
        auto* item = new QTreeWidgetItem;
        item->setSizeHint(0, QSize(0, 43));
        ShowRule(*item, rule);
        rows.append(item);
    }
    m_list->addTopLevelItems(rows);
    UpdateTabTexts();
}

void CImageEffectSubstituteTwoToTwoMultiDlg::AddRule() {
    const uint32_t zero = Fit(CRgbi()).ToValue();
    // The rule goes in first: AddSelectedRow() fires the selection signal, and from then on the
    // pickers expect a rule for that row.
    m_rules[size_t(m_direction)].push_back({zero, zero, zero, zero});
    auto* item = new QTreeWidgetItem;
    ShowRule(*item, m_rules[size_t(m_direction)].back());
    AddSelectedRow(item);
    UpdateTabTexts();
}

void CImageEffectSubstituteTwoToTwoMultiDlg::DeleteSelected() {
    const std::vector<int> rows = SelectedRows();
    auto& rules = m_rules[size_t(m_direction)];
    // Goes from the last row up so that pending indices stay valid: with rows 1 and 3, erasing 1
    // first would turn rule 3 into rule 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        rules.erase(rules.begin() + *row);
        delete m_list->takeTopLevelItem(*row);
    }
    UpdateTabTexts();
}

// Moves the rules, not the list items. MoveSelectedRows() swaps rules through the callback and
// shifts the selected flags with them; each item is then redrawn from the rule now at its index.
void CImageEffectSubstituteTwoToTwoMultiDlg::MoveSelected(bool up) {
    auto& rules = m_rules[size_t(m_direction)];
    std::vector<bool> selected(rules.size(), false);
    for (const int row : SelectedRows()) selected[size_t(row)] = true;
    m_list->setUpdatesEnabled(false);
    MoveSelectedRows(selected, up, [&rules](size_t a, size_t b) { std::swap(rules[a], rules[b]); });
    for (size_t i = 0; i < rules.size(); ++i) ShowRule(*m_list->topLevelItem(int(i)), rules[i]);
    // The flags now mark the new positions, so the selection follows the moved rules and repeated
    // clicks keep moving the same ones.
    std::vector<int> rows;
    for (size_t i = 0; i < selected.size(); ++i)
        if (selected[i]) rows.push_back(int(i));
    SelectRows(rows);
    m_list->setUpdatesEnabled(true);
}

void CImageEffectSubstituteTwoToTwoMultiDlg::SetSelectedColor(int k, CRgbi color) {
    for (const int row : SelectedRows()) {
        RuleColor(Rules(m_direction)[size_t(row)], k) = color.ToValue();
        ShowRule(*m_list->topLevelItem(row), Rules(m_direction)[size_t(row)]);
    }
}

// Both directions are written whichever tab is shown. With section Default, rule 7 of the
// horizontal set keeps its first after colour in Default\Horz under Col007_2.
void CImageEffectSubstituteTwoToTwoMultiDlg::SaveToSection(const std::string& section) const {
    const char* suffixes[2] = {"\\Horz", "\\Vert"};
    for (int d = 0; d < 2; ++d) {
        const std::string sub = section + suffixes[d];
        const auto& rules = m_rules[size_t(d)];
        m_ini.WriteInt(sub, "Count", int(rules.size()));
        for (size_t j = 0; j < rules.size(); ++j)
            for (int k = 0; k < 4; ++k) {
                char key[24];
                std::snprintf(key, sizeof key, "Col%03d_%d", int(j), k);
                WriteColor(sub, key, FromValue(RuleColor(const_cast<ColorPairEntry&>(rules[j]), k)));
            }
    }
}

void CImageEffectSubstituteTwoToTwoMultiDlg::LoadFromSection(const std::string& section) {
    const char* suffixes[2] = {"\\Horz", "\\Vert"};
    for (int d = 0; d < 2; ++d) {
        const std::string sub = section + suffixes[d];
        auto& rules = m_rules[size_t(d)];
        // Replaces the old rules with blank ones first, so a shorter section leaves none of the
        // earlier rules behind.
        rules.assign(size_t(ReadCount(sub)), ColorPairEntry());
        for (size_t j = 0; j < rules.size(); ++j)
            for (int k = 0; k < 4; ++k) {
                char key[24];
                std::snprintf(key, sizeof key, "Col%03d_%d", int(j), k);
                RuleColor(rules[j], k) = ReadColor(sub, key, CRgbi()).ToValue();
            }
    }
    RebuildList();
}

void CImageEffectSubstituteTwoToTwoMultiDlg::accept() {
    // Stored under General and not in a preset section, so loading a preset does not change the
    // tab.
    m_ini.WriteInt("General", "Dir", m_direction);
    CSubstituteBatchDlgBase::accept();
}

// As in the tile dialog, the effect gets a pointer to the dialog and no copy of the rules, so the
// dialog must still exist when they are read.
std::unique_ptr<CPreviewParams> CImageEffectSubstituteTwoToTwoMultiDlg::MakeParams() const {
    auto params = std::make_unique<SubstitutePairParams>();
    params->pairs = this;
    return params;
}
