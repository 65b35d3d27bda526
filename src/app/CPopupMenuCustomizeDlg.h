#pragma once
// Edits a copy of a right-click popup: commands are dragged from the
// catalogue tree into the popup tree and moved there; dragging an item out of
// the popup tree removes it. While dragging, the popup tree marks where the
// drop goes and scrolls when the pointer is just above or below it. Sub-menus are made, renamed and deleted with the
// buttons; an emptied list keeps a placeholder to drop onto. After OK the
// caller takes the edited copy.
#include <QDialog>
#include <QPoint>

#include "app/CPopupMenuData.h"

class CFastSelectTreeCtrl;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CPopupMenuCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    enum class DropPosition { before, after, replace };

    explicit CPopupMenuCustomizeDlg(const CPopupMenuData& data, QWidget* parent = nullptr);

    CPopupMenuData& GetData() { return m_data; }
    CFastSelectTreeCtrl* GetCommandTree() const { return m_commandTree; }
    CFastSelectTreeCtrl* GetPopupTree() const { return m_popupTree; }
    QLabel* GetDescription() const { return m_description; }
    QPushButton* GetRenameButton() const { return m_rename; }
    // The line before or after the drop target while dragging.
    QWidget* GetDropMark() const { return m_mark; }

    // A drag released: source from either tree onto target of the popup tree
    // (null: outside it). False when the drop was refused or did nothing.
    bool Drop(QTreeWidgetItem* source, QTreeWidgetItem* target, DropPosition position);
    void DeleteSelected();
    void NewSubMenu();
    void RenameSelected();
    void ResetPopup();
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillPopupTree();
    void UpdateButtons();
    void Describe(QTreeWidgetItem* item);
    QTreeWidgetItem* ParentOf(QTreeWidgetItem* item) const;
    // A placeholder under parent when it has no child left.
    void KeepPlaceholder(QTreeWidgetItem* parent) const;
    // The copy placed at the target; false (nothing placed) past the nesting limit.
    QTreeWidgetItem* PlaceCopy(const QTreeWidgetItem& source, QTreeWidgetItem* target, DropPosition position);
    QTreeWidgetItem* Clone(const QTreeWidgetItem& source) const;
    // Drag handling on the trees' viewports.
    bool OnMouse(QTreeWidget* tree, QEvent* event);
    void EndDrag();
    void TrackDrag(QTreeWidgetItem* target, DropPosition position, const QPoint& global);
    void DrawMark();
    void RemoveMark();
    QTreeWidgetItem* DropTargetAt(const QPoint& global, DropPosition& position) const;

    CPopupMenuData m_data;
    std::vector<MenuItem> m_catalogue;
    CFastSelectTreeCtrl* m_commandTree;
    CFastSelectTreeCtrl* m_popupTree;
    QLabel* m_description;
    QPushButton* m_newSubMenu;
    QPushButton* m_rename;
    QPushButton* m_delete;
    QTreeWidget* m_pressTree = nullptr;
    QPoint m_pressPoint;
    QTreeWidget* m_dragTree = nullptr;
    QTreeWidgetItem* m_dragItem = nullptr;
    QWidget* m_mark = nullptr;
    QTreeWidgetItem* m_markItem = nullptr;
    DropPosition m_markPosition = DropPosition::before;
    int m_moves = 0;
};
