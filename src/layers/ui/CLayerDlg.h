#pragma once
// The layer panel "レイヤ": its tool bar, the visible-layer-mode combo box
// and the layer list of the active view's edit page. What it does lives in
// CLayerPanel and CLayerListRules; this is their window.
#include "controls/CFloatingWnd.h"
#include "layers/CLayerListRules.h"
#include "layers/CLayerPanel.h"

class CComboBoxIL;
class CLayerListWnd;
class QComboBox;
class QMenuBar;

class CLayerDlg : public CFloatingWnd, public ILayerPanelWindow {
    Q_OBJECT
public:
    enum : int {
        ID_VIEW_LAYER = 32875,
        ID_MAIN_TOOLBAR = 32824,
        ID_MODE_BAR = 33051,
        ID_LIST_HEADER = 33313,
        ID_MODE_COMBO = 1052,
        kMenuId = 155
    };
    // Gap between the mode combo box and the list.
    static constexpr int kComboGap = 7;

    explicit CLayerDlg(QWidget* parent = nullptr);
    ~CLayerDlg() override;

    // The one panel the main frame made; none before or after.
    static CLayerDlg* GetInstance();
    // The rows of the visible-layer modes with their icons.
    static void FillVisibleModeCombo(QComboBox& combo);
    // Fills the box and fills it again, keeping its row, whenever the command
    // image list is filled anew.
    static void SetUpVisibleModeCombo(QComboBox& combo);

    CLayerPanel& GetPanel() { return m_panel; }
    CLayerListRules& GetRules() { return m_rules; }
    CLayerListWnd& GetList() const { return *m_list; }
    QComboBox& GetModeCombo() const;
    QToolBar* GetToolBar() const { return m_toolBar; }
    QMenuBar* GetMenuBar() const { return m_menuBar; }

    // ---- CFloatingWnd ----
    unsigned GetViewCommandId() const override { return ID_VIEW_LAYER; }
    std::string GetKeyName() const override { return "Layer"; }
    void AttachView(CRuvo2View* view) override;
    void DetachView() override;
    CRuvo2View* GetView() const { return m_view; }
    void LayoutChildren(bool fromSize) override;
    void ExchangeSettings(bool save) override;
    void OnShowChanged(bool shown) override;
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;

    // ---- ILayerPanelWindow ----
    bool IsListShown() const override { return IsOnScreen(); }
    void RefreshList(bool redraw) override;
    bool EnsureRowVisible(int item, bool redraw) override;
    void RedrawRows(int column) override;
    void RedrawRow(int item, int column) override;
    void SetCurrentRow(int item) override;
    void SyncVisibleModeCombo(int mode) override;
    void SyncLayerCombos() override;
    void UpdateToolBars() override { CFloatingWnd::UpdateToolBars(-1, true); }

    // Every mode combo box of the tool bars (the main frame's 33328) follows.
    static void SetModeComboSync(std::function<void(int)> sync);
    // The tool-bar layer combo boxes (33326) follow the edit page.
    static void SetLayerComboSync(std::function<void()> sync);

protected:
    void OnChange(const ChangeEvent& event) override;
    void changeEvent(QEvent* event) override;

private:
    CRuvo2View* m_view = nullptr;
    CLayerPanel m_panel{*this};
    CLayerListRules m_rules{m_panel};
    QToolBar* m_toolBar = nullptr;
    QMenuBar* m_menuBar = nullptr;
    CComboBoxIL* m_modeCombo = nullptr;
    CLayerListWnd* m_list = nullptr;
};
