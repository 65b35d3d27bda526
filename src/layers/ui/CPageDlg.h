#pragma once
// The page panel "ページ": its tool bar and the page list of the active
// view's document. What it does lives in CPagePanel and CPageListRules;
// this is their window.
#include <functional>

#include "controls/CFloatingWnd.h"
#include "layers/CPageListRules.h"
#include "layers/CPagePanel.h"

class CPageListWnd;
class CRuvo2View;
class QMenuBar;

class CPageDlg : public CFloatingWnd, public IPagePanelWindow {
    Q_OBJECT
public:
    enum : int {
        ID_VIEW_PAGE = 32876,
        ID_MAIN_TOOLBAR = 33383,
        ID_LIST_HEADER = 33384,
        ID_THUMBNAILS = 33386,
        ID_THUMBNAIL_AUTO = 33467,
        ID_REPLACE_NAME = 33782,
        ID_PROPERTIES = 33367,
        ID_INDEX_COLUMN = 34042,
        ID_INDEX_FIRST = 34043,
        ID_DELAY_ALL = 33896,
        kMenuId = 200
    };

    explicit CPageDlg(QWidget* parent = nullptr);
    ~CPageDlg() override;

    // The one panel the main frame made; none before or after.
    static CPageDlg* GetInstance();

    CPagePanel& GetPanel() { return m_panel; }
    CPageListRules& GetRules() { return m_rules; }
    CPageListWnd& GetList() const { return *m_list; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    QMenuBar* GetMenuBar() const { return m_menuBar; }

    // ---- CFloatingWnd ----
    unsigned GetViewCommandId() const override { return ID_VIEW_PAGE; }
    std::string GetKeyName() const override { return "Page"; }
    void AttachView(CRuvo2View* view) override;
    void DetachView() override;
    CRuvo2View* GetView() const { return m_view; }
    void LayoutChildren(bool fromSize) override;
    void ExchangeSettings(bool save) override;
    void OnShowChanged(bool shown) override;
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;

    // ---- IPagePanelWindow ----
    bool IsListShown() const override { return IsOnScreen(); }
    void RefreshList(bool redraw) override;
    bool EnsureRowVisible(int item, bool redraw) override;
    void RedrawRows(int column) override;
    void RedrawRow(int item, int column) override;
    void UpdateToolBars() override { CFloatingWnd::UpdateToolBars(-1, true); }
    void RefreshPageCombos() override;

    // How the tool bars' page combos (33424) are refreshed; the main frame
    // sets it, since the tool-bar manager lives above this folder.
    static void SetPageComboSync(std::function<void(IUndoRedoView*)> sync);

protected:
    void OnChange(const ChangeEvent& event) override;
    void changeEvent(QEvent* event) override;

private:
    void EditIndexFirst();
    void EditAllDelays();

    CRuvo2View* m_view = nullptr;
    CPagePanel m_panel{*this};
    CPageListRules m_rules{m_panel};
    QToolBar* m_toolBar = nullptr;
    QMenuBar* m_menuBar = nullptr;
    CPageListWnd* m_list = nullptr;
    bool m_visibleMainToolBar = true;
};

// The all-delays dialog over the view's pages; OK gives every page the delay in one step.
void RunPageDelayAllDialog(CRuvo2View& view, QWidget* parent);
