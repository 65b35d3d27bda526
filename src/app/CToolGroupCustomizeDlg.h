#pragma once
// Edits the five tool groups: tools are dragged from the tool list into the
// chosen group's list, moved there by dragging, and removed by dragging them
// out or with the delete button. OK hands the groups to the manager, which
// saves them.
#include <QDialog>
#include <array>

#include "app/CToolGroup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

class CToolGroupCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    CToolGroupCustomizeDlg(CToolGroupManager& manager, QWidget* parent = nullptr);

    QListWidget* GetToolList() const { return m_toolList; }
    QListWidget* GetGroupList() const { return m_groupList; }
    QComboBox* GetGroupSelector() const { return m_selector; }
    // Appends the tool list's item at row to the group list, as a drop would.
    void AddTool(int row);
    // The tool list's selected items inserted, in list order, at row of the group list.
    void InsertSelectedTools(int row);
    // The group list's selected items moved together to row, keeping their order.
    void MoveSelectedItems(int row);
    void DeleteSelected();
    void Rename();

    void accept() override;

private:
    void ShowGroup(int index);
    void StoreGroup();
    void Describe(QListWidgetItem* item);
    static QListWidgetItem* MakeItem(int command);

    CToolGroupManager& m_manager;
    std::array<CToolGroup, CToolGroupManager::kGroupCount> m_groups;
    int m_current = 0;
    QListWidget* m_toolList;
    QComboBox* m_selector;
    QListWidget* m_groupList;
    QLabel* m_description;
    QCheckBox* m_remember;
};
