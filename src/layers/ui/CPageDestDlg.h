#pragma once
// The page destination window "ページフレーム表示先調節": a floating panel
// showing where the active view's edit page lands on the animation canvas,
// with its tools (move, loupe, hand), the edit-unit switches, the one-dot
// nudges, the previous-page, background and centre-line options and the
// zoom commands. Each view keeps its own zoom and scroll.
#include "controls/CFloatingWnd.h"
#include "layers/CPageDestImageWnd.h"

class CGeneralImageWidget;
class QMenuBar;

class CPageDestDlg : public CFloatingWnd, public IPageDestPanel {
public:
    enum : int {
        kTemplateId = 293,
        kMenuId = 284,
        ID_TOOL_MOVE = 33754,
        ID_TOOL_ROUPE = 33751,
        ID_TOOL_PALM = 33753,
        ID_EDIT_UNIT = 33755,
        ID_EDIT_UNIT2 = 33913,
        ID_MAIN_TOOL_BAR = 33752,
        ID_PREV2 = 33756,
        ID_PREV1 = 33757,
        ID_BG_WHITE = 33758,
        ID_BG_BLACK = 33759,
        ID_BG_OTHER = 33760,
        ID_CENTERLINE = 33761,
        ID_LINE_WHITE = 33762,
        ID_LINE_BLACK = 33763,
        ID_LINE_RED = 33764,
        ID_LINE_YELLOW = 33765,
        ID_LINE_OTHER = 33766,
        ID_NUDGE_UP = 33767,
        ID_NUDGE_DOWN = 33768,
        ID_NUDGE_LEFT = 33769,
        ID_NUDGE_RIGHT = 33770,
        ID_ZOOM_IN = 32771,
        ID_ZOOM_OUT = 32772,
        ID_ACTUAL_SIZE = 33562,
    };

    explicit CPageDestDlg(QWidget* parent = nullptr);
    ~CPageDestDlg() override;

    static CPageDestDlg* GetInstance();

    CPageDestImageWnd& GetImageWnd() { return m_image; }
    CRuvo2View* GetView() const { return m_image.GetView(); }
    // The pane's client area (where the mouse goes).
    QWidget* GetPane() const;
    QToolBar* GetMainToolBar() const { return m_toolBar; }
    void UpdateCaption();

    // ---- CFloatingWnd ----
    unsigned GetViewCommandId() const override { return 32876; }
    std::string GetKeyName() const override { return "PageDest"; }
    void AttachView(CRuvo2View* view) override;
    void DetachView() override;
    void LayoutChildren(bool fromSize) override;
    void ExchangeSettings(bool save) override;
    void OnShowChanged(bool shown) override;
    void OnDocumentEdited() override;
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;

    // ---- IPageDestPanel ----
    void TogglePanel() override { ShowFloatingWindow(false, true); }
    void ShowPanel() override { ShowFloatingWindow(true, false); }
    void UpdatePanelCommand(CCmdUI& ui) override { UpdateViewCommand(ui); }

protected:
    void OnChange(const ChangeEvent& event) override;
    void accept() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool PickColor(COLORREF& color);
    void SetBackground(COLORREF color);
    void SetCenterline(COLORREF color);

    CPageDestImageWnd m_image;
    CGeneralImageWidget* m_pane = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenuBar* m_menuBar = nullptr;
    bool m_toolBarVisible = true;
};
