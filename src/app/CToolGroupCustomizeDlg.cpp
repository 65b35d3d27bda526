/*
 * Edits the tool groups on copies and hands them to the manager when the dialog is accepted. One
 * list widget serves all groups: the selector decides which copy it shows, ShowGroup fills it and
 * StoreGroup reads it back. Between those two calls the list, not the copy, holds the current
 * tools, so StoreGroup has to run before another group is shown and before accept copies the
 * groups. Each list item keeps its command id under Qt::UserRole, and text and icon are derived
 * from that id.
 */
#include "app/CToolGroupCustomizeDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/CCustomizeListDrag.h"
#include "app/CToolBarManager.h"
#include "core/CommandState.h"
#include "core/ui/CInputOneTextDlg.h"

namespace {

struct ToolName {
    int command;
    const char* name;
};

// The order here is the order of the tool list on the left. A tool added to the program needs a
// row to be offered, and to have a name in the group list.
constexpr ToolName kTools[] = {
    {32883, "ルーペ"},
    {32884, "ハンド"},
    {34116, "移動"},
    {32889, "自由曲線"},
    {32886, "直線"},
    {32890, "長方形"},
    {32891, "長方形塗りつぶし"},
    {32892, "楕円"},
    {32893, "楕円塗りつぶし"},
    {32887, "多角形"},
    {32888, "多角形塗りつぶし"},
    {32894, "ベジェ曲線"},
    {32895, "ぼかし"},
    {32896, "文字"},
    {32897, "スプレー"},
    {32898, "塗りつぶし"},
    {32899, "長方形領域の選択"},
    {32900, "楕円領域の選択"},
    {32901, "多角形領域の選択"},
    {32902, "自由選択"},
    {32903, "同色領域の選択"},
    {32904, "色の選択"},
    {32905, "文字形領域の選択"},
};

QListWidget* MakeList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    // Several rows can be selected at once, which the insert, move and delete operations rely on.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

}  // namespace

QListWidgetItem* CToolGroupCustomizeDlg::MakeItem(int command) {
    // The number serves as the name for a command without a row in kTools. Such a tool from the
    // stored groups thus stays visible and is kept by StoreGroup.
    QString name = QString::number(command);
    for (const ToolName& tool : kTools)
        if (tool.command == command) name = QString::fromUtf8(tool.name);
    auto* item = new QListWidgetItem(CToolBarManager::Get().GetCommandIcon(command), name);
    item->setData(Qt::UserRole, command);
    return item;
}

CToolGroupCustomizeDlg::CToolGroupCustomizeDlg(CToolGroupManager& manager, QWidget* parent)
    : QDialog(parent), m_manager(manager) {
    setWindowTitle(QStringLiteral("ツールグループのカスタマイズ"));
    // Working copies, so that Cancel leaves the manager's groups as they were. A copy includes the
    // position in the group.
    for (int g = 0; g < CToolGroupManager::kGroupCount; ++g) m_groups[size_t(g)].CopyFrom(manager.GetGroup(g));

    m_toolList = MakeList(this);
    // Offers just the tools that the tool-bar command table also knows; the others are left out.
    for (const ToolName& tool : kTools)
        if (CToolBarManager::Get().FindCommand(tool.command) >= 0) m_toolList->addItem(MakeItem(tool.command));
    m_groupList = MakeList(this);
    // The dialog owns the drag.
    new CCustomizeListDrag(m_toolList, m_groupList,
                           {[this](int row) { InsertSelectedTools(row); }, [this](int row) { MoveSelectedItems(row); },
                            [this] { DeleteSelected(); }},
                           this);
    m_selector = new QComboBox(this);
    for (const CToolGroup& group : m_groups) m_selector->addItem(QString::fromStdString(group.m_name));
    auto* toolLabel = new QLabel(QStringLiteral("ツール一覧(&T)"), this);
    toolLabel->setBuddy(m_toolList);
    auto* groupLabel = new QLabel(QStringLiteral("カスタマイズするツールグループ(&G)"), this);
    groupLabel->setBuddy(m_selector);
    auto* remove = new QPushButton(QStringLiteral("削除"), this);
    auto* rename = new QPushButton(QStringLiteral("名前変更"), this);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("1226"));
    m_description->setWordWrap(true);
    m_remember = new QCheckBox(QStringLiteral("グループの中で最後に使ったツールの位置を記憶する(&S)"), this);
    m_remember->setChecked(manager.m_rememberPosition);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(toolLabel, 0, 0);
    layout->addWidget(groupLabel, 0, 1, 1, 3);
    layout->addWidget(m_toolList, 1, 0, 3, 1);
    layout->addWidget(m_selector, 1, 1, 1, 3);
    layout->addWidget(m_groupList, 2, 1, 1, 3);
    layout->addWidget(remove, 3, 2);
    layout->addWidget(rename, 3, 3);
    layout->addWidget(m_description, 4, 0, 1, 4);
    layout->addWidget(m_remember, 5, 0, 1, 4);
    layout->addWidget(buttons, 6, 0, 1, 4);

    // Connected after the selector is filled. Adding the first entry already changes the current
    // index, and StoreGroup would then overwrite a group with the list that is still empty.
    connect(m_selector, &QComboBox::currentIndexChanged, this, [this](int index) {
        // This order matters: m_current still names the group being left, and ShowGroup changes it
        // and clears the list.
        StoreGroup();
        ShowGroup(index);
    });
    connect(remove, &QPushButton::clicked, this, &CToolGroupCustomizeDlg::DeleteSelected);
    connect(rename, &QPushButton::clicked, this, &CToolGroupCustomizeDlg::Rename);
    connect(m_toolList, &QListWidget::itemClicked, this, &CToolGroupCustomizeDlg::Describe);
    connect(m_groupList, &QListWidget::itemClicked, this, &CToolGroupCustomizeDlg::Describe);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Shows the first group by hand, since the selector's own change to it came before the
    // connection.
    ShowGroup(0);
}

void CToolGroupCustomizeDlg::ShowGroup(int index) {
    m_current = index;
    m_groupList->clear();
    for (uint16_t command : m_groups[size_t(index)].m_tools) m_groupList->addItem(MakeItem(command));
}

void CToolGroupCustomizeDlg::StoreGroup() {
    CToolGroup& group = m_groups[size_t(m_current)];
    group.m_tools.clear();
    // The row order becomes the order in which the group command steps through the tools.
    for (int row = 0; row < m_groupList->count(); ++row)
        group.m_tools.push_back(uint16_t(m_groupList->item(row)->data(Qt::UserRole).toInt()));
}

void CToolGroupCustomizeDlg::Describe(QListWidgetItem* item) {
    m_description->setText(QString::fromStdString(GetCommandDescription(item->data(Qt::UserRole).toInt())));
}

// Appends one tool by its row in the tool list; a row outside that list gives a null item and is
// ignored.
void CToolGroupCustomizeDlg::AddTool(int row) {
    if (QListWidgetItem* item = m_toolList->item(row)) m_groupList->addItem(MakeItem(item->data(Qt::UserRole).toInt()));
}

void CToolGroupCustomizeDlg::InsertSelectedTools(int row) {
    // MakeItem is handed over so that copies are built from the id like other items; the tool list
    // keeps its own.
    InsertSelectedCopies(*m_toolList, *m_groupList, row, MakeItem);
}

void CToolGroupCustomizeDlg::MoveSelectedItems(int row) { MoveSelectedTogether(*m_groupList, row); }

// Deleting a QListWidgetItem also takes it out of its list. The group's copy follows at the next
// StoreGroup.
void CToolGroupCustomizeDlg::DeleteSelected() { qDeleteAll(m_groupList->selectedItems()); }

void CToolGroupCustomizeDlg::Rename() {
    CToolGroup& group = m_groups[size_t(m_current)];
    CInputOneTextDlg dialog("ツールグループカスタマイズ", "ツールグループの名前を入力してください。",
                            "ツールグループ名(&N)", group.m_name, -1, this);
    // Cancelling leaves the name unchanged. After OK the name goes straight into the copy, unlike
    // the tools, and the selector's entry is updated without changing its index, so no group
    // switch is set off.
    if (dialog.exec() != QDialog::Accepted) return;
    group.m_name = dialog.GetText();
    m_selector->setItemText(m_current, QString::fromStdString(group.m_name));
}

void CToolGroupCustomizeDlg::accept() {
    // Fetches the edits of the group on display, which so far exist in the list widget alone.
    StoreGroup();
    for (int g = 0; g < CToolGroupManager::kGroupCount; ++g) m_manager.GetGroup(g).CopyFrom(m_groups[size_t(g)]);
    m_manager.m_rememberPosition = m_remember->isChecked();
    // Save shows its own message when it fails. The dialog closes all the same, and the manager
    // keeps the new groups in memory.
    m_manager.Save();
    QDialog::accept();
}
