/*
 * Edits presets held in m_copies through one set of controls that stands for the copy m_shown
 * points to. A change of row stores the controls into the old copy, then loads the new one. The
 * enable box, title and follow box also write to the copy at once, while grids and edit units wait
 * for StorePreset. The preset manager gets nothing before accept, which stores the last copy,
 * writes the copies in row order, saves them and, if asked, applies the selected one.
 */
#include "app/CGridEditUnitConfigDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/CMenuManager.h"
#include "app/COwnerDrawMenu.h"
#include "controls/CDragListBox2.h"
#include "controls/CNumericEdit.h"
#include "core/CFileOperatorChunk.h"
#include "core/ClipboardFormats.h"
#include "platform/Clipboard.h"

namespace {

constexpr int kPopupMenu = 149, kGridPresetPopup = 32;
constexpr int kCopy = 34108, kPaste = 34109;

// The id becomes the object name in decimal. ShowPreset finds the up-down controls of unit 1 by it
// ("1297" and "1298"), so a changed id must change there too.
template <class W>
W* Named(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

QString ListText(const CGridEditUnit& preset) {
    return preset.enabled ? QString::fromStdString(preset.title) : QStringLiteral("未使用");
}

}  // namespace

CGridEditUnitConfigDlg::CGridEditUnitConfigDlg(IViewRefresher* views, QWidget* parent)
    : QDialog(parent),
      m_views(views),
      m_list(Named(new CDragListBox2(this), 1025)),
      m_enable(Named(new QCheckBox("この設定を使用する(&U) :", this), 1060)),
      m_title(Named(new QLineEdit(this), 1217)),
      m_parts(new CConfigSheetGridParts(this)),
      m_follow(Named(new QCheckBox("中グリッドと合わせる", this), 1061)),
      m_applyNow(Named(new QCheckBox("今すぐ反映(&N)", this), 1294)) {
    setWindowTitle("グリッド＆編集単位一括変更 設定");
    m_parts->setObjectName("1293");
    m_parts->SetListener(this);
    auto* titleLabel = Named(new QLabel("ラベル :", this), 1300);
    titleLabel->setBuddy(m_title);
    auto* unitLabel = Named(new QLabel("編集単位(&D) :", this), 1342);
    auto* unitRows = new QGridLayout;
    // Indexed by unit * 2 + axis, as m_units is; each row holds the ids of an edit field and its
    // up-down. The second unit's x is row 2: 1301 and 1302.
    constexpr int kFieldIds[4][2] = {{1295, 1297}, {1296, 1298}, {1301, 1302}, {1303, 1304}};
    for (int unit = 0; unit < 2; ++unit) {
        auto* label = Named(new QLabel(unit == 0 ? "編集単位1 :" : "編集単位2 :", this), unit == 0 ? 1449 : 1450);
        auto* times = Named(new QLabel("×", this), unit == 0 ? 1299 : 1448);
        auto* row = new QHBoxLayout;
        for (int axis = 0; axis < 2; ++axis) {
            const int index = unit * 2 + axis;
            auto* edit = Named(new CEditInt(this), kFieldIds[index][0]);
            auto* upDown = Named(new CUpDown(this), kFieldIds[index][1]);
            edit->Init({}, {}, nullptr, unit == 0 ? 16 : 8, 1, CGridEditUnit::kMaxEditUnit, upDown);
            m_units[size_t(index)] = edit;
            row->addWidget(edit);
            row->addWidget(upDown);
            if (axis == 0) row->addWidget(times);
            // The first unit's fields stay out of this list because they depend on the follow box
            // too; ShowPreset sets them separately.
            if (unit == 1) m_followEnabled.insert(m_followEnabled.end(), {edit, upDown});
        }
        row->addStretch();
        unitRows->addWidget(label, unit, 0);
        unitRows->addLayout(row, unit, 1);
        m_followEnabled.insert(m_followEnabled.end(), {label, times});
        if (unit == 0) unitRows->addWidget(m_follow, unit, 2);
    }
    unitLabel->setBuddy(m_units[0]);
    // m_enable is left out, since a preset out of use could otherwise not be switched on again.
    m_followEnabled.insert(m_followEnabled.end(), {titleLabel, m_title, unitLabel, m_follow, m_applyNow});
    m_applyNow->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Cancel)->setText("キャンセル");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_enable);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(m_title, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(titleRow);
    right->addWidget(m_parts);
    right->addWidget(unitLabel);
    right->addLayout(unitRows);
    right->addWidget(m_applyNow);
    auto* body = new QHBoxLayout;
    body->addWidget(m_list);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    // Connected before FillList, whose setCurrentRow sends the change that loads the first preset
    // into the controls.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    m_list->SetRightClickCallback([this] { ShowContextMenu(); });
    // clicked and, for the title, textEdited come from the user's input, so setChecked and setText
    // in ShowPreset do not run these handlers again.
    connect(m_enable, &QCheckBox::clicked, this, [this](bool on) {
        if (!Shown()) return;
        Shown()->enabled = on;
        ShowPreset();
        UpdateListText();
    });
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!Shown()) return;
        Shown()->title = text.toStdString();
        UpdateListText();
    });
    connect(m_follow, &QCheckBox::clicked, this, [this](bool on) {
        if (!Shown()) return;
        // Keeps the grids and units entered so far, because ShowPreset below reloads the controls
        // from the copy.
        StorePreset();
        Shown()->editUnitFollowsMediumGrid = on;
        ShowPreset();
        // Has to come after ShowPreset, which would put the stored edit unit back into the fields.
        if (on) CopyMediumGridToEditUnit();
    });
    FillList();
}

// Index i of m_copies stays preset i, while the item carrying i may move to another row. The first
// preset both enabled and current is selected, else row 0: if presets 3 and 7 qualify, row 3.
void CGridEditUnitConfigDlg::FillList() {
    const CGridEditUnitManager& manager = GetGridEditUnitManager();
    int selected = -1;
    for (int i = 0; i < CGridEditUnitManager::kPresetCount; ++i) {
        m_copies.push_back(manager.GetPreset(i));
        auto* item = new QListWidgetItem(ListText(m_copies.back()), m_list);
        item->setData(Qt::UserRole, i);
        if (selected < 0 && m_copies.back().enabled && m_copies.back().IsCurrent()) selected = i;
    }
    m_list->setCurrentRow(selected < 0 ? 0 : selected);
}

// Gives -1 when the row has no item, as for a current row of -1. With preset 5 moved to row 0,
// CopyOfRow(0) is 5.
int CGridEditUnitConfigDlg::CopyOfRow(int row) const {
    const QListWidgetItem* item = m_list->item(row);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// Null while no row is selected. ShowPreset and StorePreset dereference it unchecked, so their
// callers test it first.
CGridEditUnit* CGridEditUnitConfigDlg::Shown() { return m_shown >= 0 ? &m_copies[size_t(m_shown)] : nullptr; }

// The controls still hold the old preset here, so they are stored before m_shown changes; the
// other way round they would overwrite the newly selected copy.
void CGridEditUnitConfigDlg::OnSelectionChanged() {
    if (Shown()) StorePreset();
    m_shown = CopyOfRow(m_list->currentRow());
    if (Shown()) ShowPreset();
}

void CGridEditUnitConfigDlg::ShowPreset() {
    const CGridEditUnit& preset = *Shown();
    m_enable->setChecked(preset.enabled);
    for (int kind = 0; kind < CConfigSheetGridParts::kGridCount; ++kind)
        m_parts->SetGridInfo(kind, preset.grids[size_t(kind)], true);
    m_parts->EnableGrids(preset.enabled);
    if (m_title->text() != QString::fromStdString(preset.title)) m_title->setText(QString::fromStdString(preset.title));
    const int values[4] = {preset.editUnit.cx, preset.editUnit.cy, preset.editUnit2.cx, preset.editUnit2.cy};
    for (size_t i = 0; i < m_units.size(); ++i) m_units[i]->SetValue(values[i]);
    m_follow->setChecked(preset.editUnitFollowsMediumGrid);
    for (QWidget* widget : m_followEnabled) widget->setEnabled(preset.enabled);
    // Unit 1 can be edited while the preset is in use and has a unit of its own. In use and
    // following the medium grid, unit 2 alone stays editable.
    const bool ownUnit = preset.enabled && !preset.editUnitFollowsMediumGrid;
    for (int axis = 0; axis < 2; ++axis) {
        m_units[size_t(axis)]->setEnabled(ownUnit);
        if (QWidget* upDown = findChild<QWidget*>(QString::number(axis == 0 ? 1297 : 1298)))
            upDown->setEnabled(ownUnit);
    }
}

// Leaves out the title and the follow flag, which their handlers have already written to the copy.
void CGridEditUnitConfigDlg::StorePreset() {
    CGridEditUnit& preset = *Shown();
    for (int kind = 0; kind < CConfigSheetGridParts::kGridCount; ++kind)
        preset.grids[size_t(kind)] = m_parts->GetGridInfo(kind);
    // Text still being typed has to reach m_value before the sizes are built from it.
    for (CEditInt* field : m_units) field->UpdateFromText();
    preset.editUnit = CSize(m_units[0]->m_value, m_units[1]->m_value);
    preset.editUnit2 = CSize(m_units[2]->m_value, m_units[3]->m_value);
    preset.enabled = m_enable->isChecked();
}

void CGridEditUnitConfigDlg::UpdateListText() {
    const int row = m_list->currentRow();
    if (Shown() && row >= 0) m_list->SetItemText(row, ListText(*Shown()));
}

// Holds the spacing to 1 through kMaxEditUnit, so 0 gives 1. This changes the fields alone; the
// copy gets the values at the next StorePreset.
void CGridEditUnitConfigDlg::CopyMediumGridToEditUnit() {
    const CGridInfo medium = m_parts->GetGridInfo(EngineSettings::kGridMedium);
    m_units[0]->SetValue(std::clamp(int(medium.CXInt), 1, CGridEditUnit::kMaxEditUnit));
    m_units[1]->SetValue(std::clamp(int(medium.CYInt), 1, CGridEditUnit::kMaxEditUnit));
}

void CGridEditUnitConfigDlg::OnGridSpacingChanged(CConfigSheetGridParts&, int kind) {
    if (kind == EngineSettings::kGridMedium && Shown() && Shown()->editUnitFollowsMediumGrid)
        CopyMediumGridToEditUnit();
}

void CGridEditUnitConfigDlg::CopyPreset() {
    if (!Shown()) return;
    StorePreset();
    const CGridEditUnit preset = *Shown();
    CopyGridToClipboard([&preset](CFileOperatorChunk& writer) { preset.WriteChunks(writer); });
}

void CGridEditUnitConfigDlg::PastePreset() {
    if (!Shown()) return;
    // Read into a separate object, so a failed read leaves the shown copy as it was. After the
    // assignment ShowPreset must run, or the next StorePreset would write the old controls over
    // the pasted values.
    CGridEditUnit pasted;
    if (!PasteGridFromClipboard([&pasted](CFileOperator& reader, uint32_t size) { pasted.ReadChunks(reader, size); }))
        return;
    *Shown() = pasted;
    ShowPreset();
    UpdateListText();
}

void CGridEditUnitConfigDlg::ShowContextMenu() {
    // Drawn as the program's other dialogs' menus are, with prompts; made
    // first, so it outlives the menu.
    const std::unique_ptr<COwnerDrawMenu> drawing = CreateOwnerDrawMenu(this, nullptr, true, nullptr);
    QMenu menu(this);
    if (!CMenuManager::Get().LoadPopup(&menu, kPopupMenu, kGridPresetPopup)) return;
    for (QAction* action : menu.actions())
        if (action->data().toInt() == kPaste)
            action->setEnabled(Clipboard().IsFormatAvailable(GetClipboardFormatRegisteredName(kCfGrid)));
    const QAction* chosen = drawing->TrackPopup(&menu, QCursor::pos());
    const int id = chosen ? chosen->data().toInt() : 0;
    if (id == kCopy) CopyPreset();
    if (id == kPaste) PastePreset();
}

void CGridEditUnitConfigDlg::accept() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (Shown()) StorePreset();
    CGridEditUnitManager& manager = GetGridEditUnitManager();
    // The row becomes the preset number: with copy 5 at row 0, preset 0 is set from m_copies[5].
    // ApplyPreset below takes the selected row, so it has to wait until this loop is done.
    for (int row = 0; row < m_list->count(); ++row) manager.SetPreset(row, m_copies[size_t(CopyOfRow(row))]);
    manager.SaveFile();
    const int selected = m_list->currentRow();
    if (m_applyNow->isChecked() && Shown() && Shown()->enabled) manager.ApplyPreset(selected, m_views);
    QApplication::restoreOverrideCursor();
    QDialog::accept();
}
