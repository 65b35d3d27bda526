#pragma once
// Chooses which commands, separators and combo boxes a group of tool bars
// holds, in which order and under which caption. Commands are dragged from
// the category's command list into the chosen bar's list and moved there;
// dragged out of it, the delete button or key removes them. The dialog works on copies; after
// OK the host asks which bars changed and applies them.
#include <QDialog>
#include <string>
#include <vector>

#include "app/MenuResource.h"

class CCustomizeListDrag;
class CRuvo2ToolBar;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

struct CToolBarInfo {
    CRuvo2ToolBar* bar = nullptr;
    std::vector<int> ids;  // 0: separator
    std::string caption;
};

class CToolBarCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxCaptionBytes = 65535;

    CToolBarCustomizeDlg(int contextMask, int menuResource, QWidget* parent = nullptr);

    void AddToolBar(CRuvo2ToolBar& bar);
    int GetToolBarCount() const { return int(m_bars.size()); }
    bool IsToolBarChanged(int index) const;
    bool IsToolBarDefault(int index) const;
    const CToolBarInfo& GetToolBarInfo(int index) const { return m_bars[size_t(index)]; }

    QComboBox* GetCategorySelector() const { return m_categories; }
    QComboBox* GetBarSelector() const { return m_barSelector; }
    QListWidget* GetCommandList() const { return m_commandList; }
    QListWidget* GetBarList() const { return m_barList; }
    CCustomizeListDrag* GetDrag() const { return m_drag; }
    // The selected command items inserted, in list order, at row of the bar list.
    void InsertSelectedCommands(int row);
    // The selected bar items moved together to row, keeping their order.
    void MoveSelectedItems(int row);
    void DeleteSelected();
    void ResetBar();
    void RenameBar();
    // The working caption of the shown bar; the name dialog limits it to kMaxCaptionBytes.
    void SetCaption(const std::string& caption);

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillCommands(int category);
    void AddMenuCommands(const std::vector<MenuItem>& items);
    void AddCombos();
    void ShowBar(int index);
    void StoreBar();
    void Describe(QListWidgetItem* item);
    QListWidgetItem* MakeItem(int id) const;
    std::string CommandName(int id) const;

    int m_contextMask;
    std::vector<MenuItem> m_menu;
    std::vector<CToolBarInfo> m_bars;
    int m_current = 0;
    QComboBox* m_barSelector;
    QComboBox* m_categories;
    QListWidget* m_commandList;
    QListWidget* m_barList;
    QLabel* m_description;
    CCustomizeListDrag* m_drag;
};

// After OK: each changed bar's layout file written, or deleted when the bar is
// back at its defaults, and the bar rebuilt (inDialog: a panel's bar); a bar
// left without buttons is hidden. True when any bar changed.
bool ApplyToolBarCustomize(const CToolBarCustomizeDlg& dialog, bool inDialog);
