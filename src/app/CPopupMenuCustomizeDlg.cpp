/*
 * Runs the dialog that edits a private copy of popup menu data in two trees. Items carry their
 * command number in Qt::UserRole, and the popup tree is the working state until accept saves it
 * into m_data. Mouse events reach OnMouse through eventFilter; it starts a drag, TrackDrag marks
 * the target, and on release Drop places a clone and deletes an original that came from the popup
 * tree. The edits keep two rules: an emptied list gets a placeholder, and sub-menus do not nest
 * deeper than kMaxMenuDepth.
 */
#include "app/CPopupMenuCustomizeDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "app/CCustomizeListDrag.h"
#include "controls/CFastSelectTreeCtrl.h"
#include "core/ResourceFunctions.h"
#include "platform/Host.h"

namespace {

// Manhattan distance in pixels: 7 across and 3 down already starts a drag.
constexpr int kDragDistance = 10;
constexpr const char* kHint = "ドラッグ＆ドロップでコマンドの挿入や移動をすることが出来ます。";
constexpr const char* kCannotMove = "その位置へは移動出来ません。";

int CommandOf(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toInt(); }

bool IsPlaceholder(const QTreeWidgetItem* item) { return CommandOf(item) == CPopupMenuData::kPlaceholder; }

// The level of the list holding the item: 0 at the root.
int LevelOf(const QTreeWidgetItem* item) {
    int level = 0;
    for (const QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) ++level;
    return level;
}

// How many list levels the item opens below its own.
int NestingOf(const QTreeWidgetItem& item) {
    // A sub-menu counts one for itself even when it holds only a placeholder, so an empty one
    // gives 1 and one holding another gives 2.
    if (CommandOf(&item) != CPopupMenuData::kSubMenu) return 0;
    int deepest = 0;
    for (int i = 0; i < item.childCount(); ++i) deepest = std::max(deepest, NestingOf(*item.child(i)));
    return 1 + deepest;
}

// The item itself does not count as below; Drop refuses that case on its own.
bool IsBelow(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
    for (const QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        if (parent == ancestor) return true;
    return false;
}

CFastSelectTreeCtrl* MakeTree(QWidget* parent, const char* name) {
    auto* tree = new CFastSelectTreeCtrl(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    return tree;
}

}  // namespace

CPopupMenuCustomizeDlg::CPopupMenuCustomizeDlg(const CPopupMenuData& data, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ポップアップメニュー　カスタマイズ"));
    m_data.CopyFrom(data);
    // The catalogue depends on the menu number that CopyFrom has just copied, so the order
    // matters.
    m_data.GetCatalogue(m_catalogue);
    m_commandTree = MakeTree(this, "tree1388");
    m_popupTree = MakeTree(this, "tree1389");
    auto* commandLabel = new QLabel(QStringLiteral("使用可能なコマンド(&C)"), this);
    commandLabel->setBuddy(m_commandTree);
    auto* popupLabel = new QLabel(QStringLiteral("ポップアップメニュー(&P)"), this);
    popupLabel->setBuddy(m_popupTree);
    m_description = new QLabel(QString::fromUtf8(kHint), this);
    m_description->setWordWrap(true);
    m_newSubMenu = new QPushButton(QStringLiteral("サブメニュー作成"), this);
    m_rename = new QPushButton(QStringLiteral("ラベル変更"), this);
    m_delete = new QPushButton(QStringLiteral("削除"), this);
    auto* reset = new QPushButton(QStringLiteral("リセット"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(commandLabel, 0, 0);
    layout->addWidget(popupLabel, 0, 1);
    layout->addWidget(m_commandTree, 1, 0);
    layout->addWidget(m_popupTree, 1, 1);
    auto* row = new QHBoxLayout;
    for (QPushButton* button : {m_newSubMenu, m_rename, m_delete, reset}) row->addWidget(button);
    layout->addLayout(row, 2, 0, 1, 2);
    layout->addWidget(m_description, 3, 0, 1, 2);
    layout->addWidget(buttons, 4, 0, 1, 2);

    connect(m_newSubMenu, &QPushButton::clicked, this, &CPopupMenuCustomizeDlg::NewSubMenu);
    connect(m_rename, &QPushButton::clicked, this, &CPopupMenuCustomizeDlg::RenameSelected);
    connect(m_delete, &QPushButton::clicked, this, &CPopupMenuCustomizeDlg::DeleteSelected);
    connect(reset, &QPushButton::clicked, this, &CPopupMenuCustomizeDlg::ResetPopup);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPopupMenuCustomizeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QTreeWidget* tree : {static_cast<QTreeWidget*>(m_commandTree), static_cast<QTreeWidget*>(m_popupTree)}) {
        connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
            Describe(item);
            UpdateButtons();
        });
        // Qt delivers mouse events to the viewport, but keys and focus changes to the tree itself,
        // so the popup tree needs a filter on both.
        tree->viewport()->installEventFilter(this);
    }
    m_popupTree->installEventFilter(this);
    m_mark = MakeDropMark(m_popupTree->viewport());
    // Item changes come from label editing only; the placeholder and the
    // commands are not editable.
    connect(m_popupTree, &QTreeWidget::itemChanged, this, [this] { UpdateButtons(); });

    m_data.FillCommandTree(*m_commandTree);
    FillPopupTree();
    resize(640, 480);
}

void CPopupMenuCustomizeDlg::FillPopupTree() {
    m_data.FillTree(*m_popupTree);
    // Walks the sub-menus with an explicit stack, so that empty lists at any depth, the root
    // included, get their placeholder.
    std::vector<QTreeWidgetItem*> pending{m_popupTree->invisibleRootItem()};
    while (!pending.empty()) {
        QTreeWidgetItem* parent = pending.back();
        pending.pop_back();
        KeepPlaceholder(parent);
        for (int i = 0; i < parent->childCount(); ++i)
            if (CommandOf(parent->child(i)) == CPopupMenuData::kSubMenu) pending.push_back(parent->child(i));
    }
    m_popupTree->expandAll();
    UpdateButtons();
}

QTreeWidgetItem* CPopupMenuCustomizeDlg::ParentOf(QTreeWidgetItem* item) const {
    // A top-level item has no parent() although it sits in the invisible root, whose child list
    // the callers need.
    return item->parent() ? item->parent() : m_popupTree->invisibleRootItem();
}

void CPopupMenuCustomizeDlg::KeepPlaceholder(QTreeWidgetItem* parent) const {
    if (parent->childCount() == 0) parent->addChild(CPopupMenuData::MakeTreeItem({}, CPopupMenuData::kPlaceholder, ""));
}

void CPopupMenuCustomizeDlg::UpdateButtons() {
    QTreeWidgetItem* current = m_popupTree->currentItem();
    // KeepPlaceholder gives even an empty sub-menu a child, so having children is what tells a
    // sub-menu from a command here.
    m_rename->setEnabled(current && current->childCount() > 0);
    m_newSubMenu->setEnabled(current != nullptr);
    m_delete->setEnabled(current && !IsPlaceholder(current));
}

void CPopupMenuCustomizeDlg::Describe(QTreeWidgetItem* item) {
    const int command = item ? CommandOf(item) : CPopupMenuData::kPlaceholder;
    if (command == CPopupMenuData::kSeparator)
        return m_description->setText(QStringLiteral("区切り（セパレータ）です。"));
    if (command == CPopupMenuData::kPlaceholder || command == CPopupMenuData::kSubMenu) return m_description->clear();
    const std::string text = LoadResourceString(command);
    // Only the part before the first line break is shown; without a break find returns npos and
    // the text is shown whole.
    m_description->setText(QString::fromStdString(text.substr(0, text.find('\n'))));
}

QTreeWidgetItem* CPopupMenuCustomizeDlg::Clone(const QTreeWidgetItem& source) const {
    const int command = CommandOf(&source);
    QTreeWidgetItem* copy = CPopupMenuData::MakeTreeItem(m_catalogue, command, source.text(0).toStdString());
    // Puts the source's own label on the copy, so a sub-menu title the user has edited survives a
    // move.
    copy->setText(0, source.text(0));
    for (int i = 0; i < source.childCount(); ++i) copy->addChild(Clone(*source.child(i)));
    // Needed for a sub-menu that has no children at all; one from the popup tree brings its
    // placeholder along as a cloned child.
    if (command == CPopupMenuData::kSubMenu) KeepPlaceholder(copy);
    return copy;
}

QTreeWidgetItem* CPopupMenuCustomizeDlg::PlaceCopy(const QTreeWidgetItem& source, QTreeWidgetItem* target,
                                                   DropPosition position) {
    // The deepest level the copy would open is the target's level plus its own nesting. If the
    // limit were 2, a sub-menu holding a sub-menu (2) would fit at the root (0 + 2) but not beside
    // an item one level down (1 + 2).
    if (LevelOf(target) + NestingOf(source) > kMaxMenuDepth) {
        AfxMessageBox(kCannotMove, MB_OK);
        return nullptr;
    }
    QTreeWidgetItem* parent = ParentOf(target);
    QTreeWidgetItem* copy = Clone(source);
    // A placeholder is its list's only child, so appending the copy and then deleting the target
    // leaves the copy in its place.
    if (position == DropPosition::replace || IsPlaceholder(target)) {
        parent->addChild(copy);
        delete target;
    } else {
        parent->insertChild(parent->indexOfChild(target) + (position == DropPosition::after ? 1 : 0), copy);
    }
    copy->setExpanded(true);
    m_popupTree->expandItem(copy);
    return copy;
}

bool CPopupMenuCustomizeDlg::Drop(QTreeWidgetItem* source, QTreeWidgetItem* target, DropPosition position) {
    if (!source || IsPlaceholder(source)) return false;
    const bool fromPopup = source->treeWidget() == m_popupTree;
    QTreeWidgetItem* placed = nullptr;
    // No target means removal for an item from the popup tree, and nothing for a command.
    if (!target) {
        if (!fromPopup) return false;
        QTreeWidgetItem* parent = ParentOf(source);
        delete source;
        KeepPlaceholder(parent);
    } else {
        if (target == source) return false;
        // Moving a sub-menu into itself would put the clone in its own branch, and deleting the
        // source would then delete both.
        if (fromPopup && IsBelow(target, source)) {
            AfxMessageBox(kCannotMove, MB_OK);
            return false;
        }
        // The copy is placed before the source goes, so a refusal by the depth limit leaves the
        // tree untouched.
        placed = PlaceCopy(*source, target, position);
        if (!placed) return false;
        if (fromPopup) {
            // Deleting an item also takes it out of its tree, so its parent must be fetched first.
            QTreeWidgetItem* parent = ParentOf(source);
            delete source;
            KeepPlaceholder(parent);
        }
        m_popupTree->setCurrentItem(placed);
        m_popupTree->setFocus();
    }
    m_popupTree->viewport()->update();
    UpdateButtons();
    return true;
}

void CPopupMenuCustomizeDlg::DeleteSelected() {
    QTreeWidgetItem* current = m_popupTree->currentItem();
    if (!current || IsPlaceholder(current)) return;
    // Deleting a sub-menu deletes the items in it too, but its parent stays and may now need a
    // placeholder.
    QTreeWidgetItem* parent = ParentOf(current);
    delete current;
    KeepPlaceholder(parent);
    UpdateButtons();
}

void CPopupMenuCustomizeDlg::NewSubMenu() {
    QTreeWidgetItem* current = m_popupTree->currentItem();
    if (!current) return;
    // An empty sub-menu has a nesting of 1, so this is the same limit that PlaceCopy checks.
    if (LevelOf(current) + 1 > kMaxMenuDepth) {
        AfxMessageBox(kCannotMove, MB_OK);
        return;
    }
    QTreeWidgetItem* parent = ParentOf(current);
    QTreeWidgetItem* item = CPopupMenuData::MakeTreeItem({}, CPopupMenuData::kSubMenu, "新しいサブメニュー(&A)");
    KeepPlaceholder(item);
    if (IsPlaceholder(current)) {
        parent->addChild(item);
        delete current;
    } else {
        parent->insertChild(parent->indexOfChild(current) + 1, item);
    }
    m_popupTree->setFocus();
    m_popupTree->setCurrentItem(item);
    item->setExpanded(true);
    // Opens the label right away so that the default title can be typed over; the item must
    // already be in the tree.
    m_popupTree->editItem(item);
    UpdateButtons();
}

void CPopupMenuCustomizeDlg::RenameSelected() {
    QTreeWidgetItem* current = m_popupTree->currentItem();
    if (current && CommandOf(current) == CPopupMenuData::kSubMenu) m_popupTree->editItem(current);
}

void CPopupMenuCustomizeDlg::ResetPopup() {
    if (AfxMessageBox("このポップアップメニューの内容をRUVO2導入時の状態に戻します。\n\nよろしいですか？",
                      MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // Resets the dialog's copy only, so Cancel still drops the change.
    m_data.Reset();
    FillPopupTree();
}

void CPopupMenuCustomizeDlg::accept() {
    if (m_popupTree->IsEditing()) {
        // The first OK only ends the label editing.
        if (QWidget* editor = QApplication::focusWidget(); editor && editor != m_popupTree) editor->clearFocus();
        m_popupTree->setFocus();
        return;
    }
    if (!m_data.SaveFromTree(*m_popupTree)) {
        AfxMessageBox("一つ以上のメニューコマンドを設定してください。", MB_OK);
        return;
    }
    QDialog::accept();
}

bool CPopupMenuCustomizeDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_popupTree) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) UpdateButtons();
        // While a label is being edited the key is left to the editor, so no item is deleted.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
            !m_popupTree->IsEditing()) {
            DeleteSelected();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_commandTree->viewport()) return OnMouse(m_commandTree, event);
    if (watched == m_popupTree->viewport()) return OnMouse(m_popupTree, event);
    return QDialog::eventFilter(watched, event);
}

QTreeWidgetItem* CPopupMenuCustomizeDlg::DropTargetAt(const QPoint& global, DropPosition& position) const {
    const QPoint at = m_popupTree->viewport()->mapFromGlobal(global);
    // Null also results over the blank area below the items; position keeps the caller's value in
    // both cases.
    if (!m_popupTree->viewport()->rect().contains(at)) return nullptr;
    QTreeWidgetItem* item = m_popupTree->itemAt(at);
    if (!item) return nullptr;
    const QRect r = m_popupTree->visualItemRect(item);
    // The upper half of a row means before, the lower half after: in a row from y 0 to 19 the
    // centre is 9, so 9 is before and 10 after.
    position = IsPlaceholder(item)           ? DropPosition::replace
               : at.y() < r.center().y() + 1 ? DropPosition::before
                                             : DropPosition::after;
    return item;
}

bool CPopupMenuCustomizeDlg::OnMouse(QTreeWidget* tree, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // During a drag the mouse events handled here are swallowed, so the trees do not react on
    // their own. They keep coming to the viewport where the button went down, so the target is
    // found from the global position.
    if (m_dragItem) {
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
            EndDrag();
            return true;
        }
        DropPosition position = DropPosition::before;
        QTreeWidgetItem* target = DropTargetAt(mouse->globalPosition().toPoint(), position);
        if (type == QEvent::MouseMove) TrackDrag(target, position, mouse->globalPosition().toPoint());
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            // EndDrag clears m_dragItem, hence the local copy. It runs before Drop because Drop
            // may delete the marked item, which RemoveMark still has to touch.
            QTreeWidgetItem* source = m_dragItem;
            EndDrag();
            Drop(source, target, position);
        }
        return true;
    }
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_pressTree = tree;
        m_pressPoint = mouse->position().toPoint();
    } else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && m_pressTree == tree &&
               (mouse->position().toPoint() - m_pressPoint).manhattanLength() >= kDragDistance) {
        // The press was let through to the tree, which has had its chance to make the pressed item
        // current.
        QTreeWidgetItem* item = tree->currentItem();
        m_pressTree = nullptr;
        if (!item || IsPlaceholder(item)) return false;
        m_dragTree = tree;
        m_dragItem = item;
        m_markItem = nullptr;
        m_moves = 0;
        tree->setFocus();
        QApplication::setOverrideCursor(CustomizeDragCursor(false));
        return true;
    } else if (type == QEvent::MouseButtonRelease) {
        m_pressTree = nullptr;
    }
    return false;
}

void CPopupMenuCustomizeDlg::TrackDrag(QTreeWidgetItem* target, DropPosition position, const QPoint& global) {
    if (target != m_markItem || position != m_markPosition) {
        // The cursor changes only as a popup item enters or leaves the drop area, where a release
        // would remove it. A dragged command keeps its first cursor, since releasing it outside
        // does nothing.
        if (m_dragTree == m_popupTree && (target == nullptr) != (m_markItem == nullptr))
            QApplication::changeOverrideCursor(CustomizeDragCursor(!target));
        RemoveMark();
        m_markItem = target;
        m_markPosition = position;
        DrawMark();
        return;
    }
    // Scrolls only on every second move that leaves the mark unchanged, which slows the scrolling.
    if (++m_moves % 2 != 0) return;
    ScrollNearEdge(*m_popupTree, m_popupTree->viewport()->mapFromGlobal(global).y(),
                   m_popupTree->verticalScrollBar()->singleStep());
}

// A placeholder is replaced, so its label shows inverted; other items get a
// line at the top or bottom edge the drop goes to.
void CPopupMenuCustomizeDlg::DrawMark() {
    if (!m_markItem) return;
    if (m_markPosition == DropPosition::replace) {
        const QPalette palette = m_popupTree->palette();
        m_markItem->setBackground(0, palette.color(QPalette::Text));
        m_markItem->setForeground(0, palette.color(QPalette::Base));
        return;
    }
    const QRect item = m_popupTree->visualItemRect(m_markItem);
    // Both sides of a gap give the same line: with rows at 0 to 19 and 20 to 39, after the first
    // is y 19 and before the second is 20 - 1.
    const int y = m_markPosition == DropPosition::before ? item.top() - 1 : item.bottom();
    ShowDropMark(*m_mark, item.left(), y, item.width());
}

void CPopupMenuCustomizeDlg::RemoveMark() {
    m_mark->hide();
    if (m_markItem && m_markPosition == DropPosition::replace) {
        // An invalid QVariant clears the role, so the label falls back to the tree's own colours.
        m_markItem->setData(0, Qt::BackgroundRole, QVariant());
        m_markItem->setData(0, Qt::ForegroundRole, QVariant());
    }
    m_markItem = nullptr;
}

void CPopupMenuCustomizeDlg::EndDrag() {
    // The override cursor is set once per drag, so it is restored once and only when a drag was
    // running.
    if (m_dragTree) {
        RemoveMark();
        QApplication::restoreOverrideCursor();
    }
    m_dragTree = nullptr;
    m_dragItem = nullptr;
    m_pressTree = nullptr;
}
