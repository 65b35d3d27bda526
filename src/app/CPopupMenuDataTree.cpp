// The popup shown as a menu and edited as a tree: every tree item carries its
// command id (0 separator, 0xFFFF sub-menu, 1 the editor's placeholder) as
// item data.
#include <QAction>
#include <QMenu>
#include <QTreeWidget>
#include <type_traits>

#include "app/CMenuManager.h"
#include "app/COwnerDrawMenu.h"
#include "app/CPopupMenuData.h"
#include "core/CommandState.h"

namespace {

constexpr const char* kSeparatorText = "-----------------";
constexpr const char* kPlaceholderText = "(メニューアイテムを挿入できます)";

// Turns the list into menu entries, calling itself once per nested sub-menu. The list holds only
// ids and sub-menu titles, so the command texts are looked up in the catalogue each time the menu
// is built.
void AddMenuItems(QMenu& menu, const CPopupMenuData::ITEMLIST& list, const std::vector<MenuItem>& catalogue) {
    for (const CPopupMenuData::ITEM& item : list.items) {
        if (item.command == CPopupMenuData::kSeparator) {
            menu.addSeparator();
        } else if (item.command == CPopupMenuData::kSubMenu) {
            // subList is null unless someone filled it, so a sub-menu item without one becomes an
            // untitled, empty menu.
            QMenu* sub = menu.addMenu(item.subList ? QString::fromStdString(item.subList->title) : QString());
            if (item.subList) AddMenuItems(*sub, *item.subList, catalogue);
        } else {
            QAction* action =
                menu.addAction(QString::fromStdString(CPopupMenuData::FindCommandText(catalogue, item.command)));
            // TrackPopup reads the chosen command back from this data; without it a customised
            // command would come back as 0.
            action->setData(int(item.command));
            action->setStatusTip(QString::fromStdString(GetCommandPrompt(item.command)));
        }
    }
}

// Parent is the tree for the top level and a tree item further down, since the recursion passes
// the node just made. Qt names the two insertions differently, and if constexpr drops the call
// that Parent does not have, which would otherwise not compile.
template <class Parent>
void AddTreeItems(Parent* parent, const CPopupMenuData::ITEMLIST& list, const std::vector<MenuItem>& catalogue) {
    for (const CPopupMenuData::ITEM& item : list.items) {
        const bool sub = item.command == CPopupMenuData::kSubMenu;
        QTreeWidgetItem* node =
            CPopupMenuData::MakeTreeItem(catalogue, item.command, sub && item.subList ? item.subList->title : "");
        if constexpr (std::is_same_v<Parent, QTreeWidget>)
            parent->addTopLevelItem(node);
        else
            parent->addChild(node);
        if (sub && item.subList) AddTreeItems(node, *item.subList, catalogue);
    }
}

// The same walk over the menu resource itself. Unlike AddTreeItems it leaves sub-menus uneditable,
// as their titles belong to the resource.
template <class Parent>
void AddCatalogueItems(Parent* parent, const std::vector<MenuItem>& menu) {
    for (const MenuItem& entry : menu) {
        // Separators and popups take the reserved ids here, so both trees carry the same codes as
        // item data.
        const int command = entry.kind == MenuItem::Separator ? CPopupMenuData::kSeparator
                            : entry.kind == MenuItem::Popup   ? CPopupMenuData::kSubMenu
                                                              : entry.id;
        auto* node = new QTreeWidgetItem({QString::fromStdString(entry.text)});
        if (command == CPopupMenuData::kSeparator) node->setText(0, QString::fromUtf8(kSeparatorText));
        node->setData(0, Qt::UserRole, command);
        if constexpr (std::is_same_v<Parent, QTreeWidget>)
            parent->addTopLevelItem(node);
        else
            parent->addChild(node);
        AddCatalogueItems(node, entry.items);
    }
}

// The real items below a tree item (or the tree's root) as a list.
CPopupMenuData::ITEMLIST ListFromTree(const QTreeWidgetItem& parent) {
    CPopupMenuData::ITEMLIST list;
    for (int i = 0; i < parent.childCount(); ++i) {
        const QTreeWidgetItem* child = parent.child(i);
        const int command = child->data(0, Qt::UserRole).toInt();
        // The placeholder is the editor's own row; kept, it would be stored as a real command 1.
        if (command == CPopupMenuData::kPlaceholder) continue;
        CPopupMenuData::ITEM item{uint16_t(command)};
        if (command == CPopupMenuData::kSubMenu) {
            item.subList = std::make_unique<CPopupMenuData::ITEMLIST>(ListFromTree(*child));
            // Tested after the recursion, so emptiness travels upwards: a sub-menu holding only
            // the placeholder gives an empty list and is dropped, and a parent that held nothing
            // else is then dropped too.
            if (item.subList->items.empty()) continue;
            item.subList->title = child->text(0).toStdString();
        }
        list.items.push_back(std::move(item));
    }
    return list;
}

}  // namespace

QTreeWidgetItem* CPopupMenuData::MakeTreeItem(const std::vector<MenuItem>& catalogue, int command,
                                              const std::string& title) {
    QString text;
    if (command == kSeparator)
        text = QString::fromUtf8(kSeparatorText);
    else if (command == kSubMenu)
        text = QString::fromStdString(title);
    else if (command == kPlaceholder)
        text = QString::fromUtf8(kPlaceholderText);
    else
        text = QString::fromStdString(FindCommandText(catalogue, command));
    auto* item = new QTreeWidgetItem({text});
    item->setData(0, Qt::UserRole, command);
    // Only a sub-menu's text is read back by ListFromTree; a command's text comes from the
    // catalogue, so an edit there would be lost.
    if (command == kSubMenu) item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

bool CPopupMenuData::BuildMenu(QMenu& menu) const {
    if (!m_items) return CMenuManager::Get().LoadPopup(&menu, kBuiltInMenu, m_subMenu);
    std::vector<MenuItem> catalogue;
    if (!GetCatalogue(catalogue)) return false;
    AddMenuItems(menu, *m_items, catalogue);
    return true;
}

int CPopupMenuData::TrackPopup(COwnerDrawMenu& handler, const QPoint& point, QWidget* parent) const {
    // The menu owns its actions and dies with this call, so the id is taken from the chosen action
    // before returning.
    QMenu menu(parent);
    if (!BuildMenu(menu)) return 0;
    const QAction* chosen = handler.TrackPopup(&menu, point);
    return chosen ? chosen->data().toInt() : 0;
}

void CPopupMenuData::FillTree(QTreeWidget& tree) const {
    // Cleared before loading, so a missing catalogue leaves an empty tree and not the old rows.
    tree.clear();
    std::vector<MenuItem> catalogue;
    if (!GetCatalogue(catalogue)) return;
    ITEMLIST builtIn;
    if (!m_items) GetBuiltInItems(builtIn);
    // Both operands are lvalues of one type, so the chosen list is passed by reference without
    // copying the tree.
    AddTreeItems(&tree, m_items ? *m_items : builtIn, catalogue);
}

void CPopupMenuData::FillCommandTree(QTreeWidget& tree) const {
    tree.clear();
    std::vector<MenuItem> catalogue;
    if (GetCatalogue(catalogue)) AddCatalogueItems(&tree, catalogue);
}

bool CPopupMenuData::SaveFromTree(const QTreeWidget& tree) {
    // Top-level rows are children of the invisible root, which lets ListFromTree treat the whole
    // tree like any sub-menu.
    return SetCustomItems(ListFromTree(*tree.invisibleRootItem()));
}
