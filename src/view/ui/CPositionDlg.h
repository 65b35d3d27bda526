#pragma once
// The position navigator "ポジション": a floating panel showing the active
// view's edit page with the view's frame, its tools on a tool bar and in its
// menu. Each view keeps its own navigator zoom and scroll; the pane follows
// the view's zoom, scroll and pixel notifications.
#include <map>
#include <memory>

#include "controls/CFloatingWnd.h"
#include "view/CPositionImageWnd.h"
#include "view/CPositionWndInfo.h"

class CGeneralImageWidget;
struct CFileGroupDisplayState;
class QMenuBar;

class CPositionDlg : public CFloatingWnd {
public:
    enum : int {
        kTemplateId = 185,
        kMenuId = 186,
        ID_VIEW_POSITION = 32877,
        ID_ZOOM_IN = 33720,
        ID_ZOOM_OUT = 33721,
        ID_ACTUAL_SIZE = 33562,
        ID_TOOL_NORMAL = 33194,
        ID_TOOL_ROUPE = 33195,
        ID_TOOL_PALM = 33196,
        ID_TOOL_FREE_CURVE = 33197,
        ID_ZOOM_BY_RECT = 33198,
        ID_CLICK_TO_CENTER = 33199,
        ID_RANGE_FRAME = 33200,
        ID_UPDATE_ON_DRAGGING = 33201,
        ID_EDIT_LAYER_ONLY = 33203,
        ID_VISIBLE_LAYERS = 33204,
        ID_FIT_WINDOW = 33205,
        ID_MAIN_TOOL_BAR = 33206,
        ID_MARGIN_DEFAULT = 34092,
        ID_MARGIN_OTHER = 34093,
    };

    explicit CPositionDlg(QWidget* parent = nullptr);
    ~CPositionDlg() override;

    unsigned GetViewCommandId() const override { return ID_VIEW_POSITION; }
    std::string GetKeyName() const override { return "Position"; }
    void AttachView(CRuvo2View* view) override;
    void DetachView() override;
    void LayoutChildren(bool fromSize) override;
    void ExchangeSettings(bool save) override;
    bool RestoresWindowSize() const override { return true; }
    void OnShowChanged(bool shown) override;
    void SizeForFirstShow() override { m_fitFirstShow = true; }
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;
    void OnChange(const ChangeEvent& event) override;
    void OnDocumentEdited() override;

    CRuvo2View* GetView() const { return m_image.GetView(); }
    CPositionImageWnd& GetImageWnd() { return m_image; }
    // The pane's client area (where the mouse goes).
    QWidget* GetPane() const;
    CGeneralImageWidget* GetPaneWidget() const { return m_pane; }
    QToolBar* GetMainToolBar() const { return m_toolBar; }
    // "ポジション [ x1/n ]", "ポジション [ xn ]", "ポジション" without a view.
    void UpdateCaption();
    // The navigator state of a view, made on first use.
    CPositionWndInfo& InfoOf(const CRuvo2View* view);
    // A view's navigator state to and from its work-group entry (chunk 1007);
    // a zoom that is no level opens at "InitZoomFixed".
    void SaveWorkGroupState(const CRuvo2View* view, CFileGroupDisplayState& state);
    void LoadWorkGroupState(const CRuvo2View* view, const CFileGroupDisplayState& state);

    bool& VisibleMainToolBar() { return m_toolBarVisible; }

protected:
    void accept() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FitWindowToImage();
    void PickMarginColor();
    bool IsCurrentTool(int id) const;

    CPositionImageWnd m_image;
    CGeneralImageWidget* m_pane = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenuBar* m_menuBar = nullptr;
    bool m_toolBarVisible = true;
    // Shown without stored placement: the first image shown sizes the panel.
    bool m_fitFirstShow = false;
    std::map<const CRuvo2View*, std::unique_ptr<CPositionWndInfo>> m_infos;
    void FitFirstShow();
};
