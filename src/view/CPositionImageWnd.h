#pragma once
// The position navigator's image pane: the attached view's edit page at the
// navigator's own zoom and scroll (kept per view in the view's
// CPositionWndInfo), with the part the view shows marked by an inverted
// frame. Its tools (normal, loupe, hand, free curve) move the frame, zoom
// the view or the pane, scroll the pane and draw one-pixel lines. Without a
// view a placeholder tool is current and the user's tool waits parked.
#include <functional>
#include <memory>
#include <vector>

#include "view/CGeneralImageWnd.h"

class CImageEditor;
class CPositionWndInfo;
class CRuvo2View;

// The navigator's switches: "ClickToCenter", "ZoomByRect", "UpdateOnDragging"
// of "FloatWnd\Position.ini".
struct PositionSettings {
    bool clickToCenter = true;
    bool zoomByRect = false;
    bool updateOnDragging = true;
};

class CPositionImageWnd : public CGeneralImageWnd {
public:
    enum ToolId : int { kToolPlaceholder = 0, kToolNormal = 1, kToolRoupe = 2, kToolPalm = 3, kToolFreeCurve = 4 };

    CPositionImageWnd();
    ~CPositionImageWnd() override;

    static PositionSettings& Settings();
    static bool& UpdateOnDragging() { return Settings().updateOnDragging; }

    void AttachToView(CRuvo2View* view, CPositionWndInfo* info);
    void DetachFromView();
    void Reattach();
    CRuvo2View* GetView() const { return m_view; }
    CImageEditor* GetEngine() const;
    // Whether the panel is shown; the pane renders only then.
    void SetReady(bool ready);
    // Called after every zoom change of the pane (the panel's caption).
    void SetOnZoomChanged(std::function<void()> callback) { m_onZoomChanged = std::move(callback); }

    // ---- Following the view ----
    void SetViewRect(bool redraw);
    // View and frame rectangles taken anew from the view, the frame shown.
    void ResetViewRect();
    void TrackViewRect();
    void OnViewScrolled(int dx, int dy);
    void RenderRect(int x, int y, int w, int h);
    void RefreshBufferSize();
    bool KeepRectVisible(const CRect& rect);
    void PushViewRectHold(bool value) { m_viewRectHold.push_back(value); }
    void PopViewRectHold();

    // ---- The frame ----
    CRect GetViewRect() const { return m_viewRect; }
    CRect GetFrameRect() const { return m_frameRect; }
    // Stored as given (clipped to the image) and shown.
    void SetFrameRect(const CRect& rect);
    void SetFrameVisible(bool visible);
    bool IsFrameVisible() const { return m_frameVisible; }
    void SetFrameForced(bool forced);
    bool IsFrameShown() const { return m_frameVisible || m_frameForced; }
    void DrawViewFrame();
    void EraseViewFrame();

    // ---- Tools and options ----
    void SelectTool(int id);
    // The user's tool: the parked one while no view is attached.
    int GetUserToolId() const;
    void SetEditLayerOnly(bool on);
    bool IsEditLayerOnly() const { return m_editLayerOnly; }
    // Writes "MarginColor" and shows it.
    void SetMarginColor(const RGBTRIPLE& color);
    const RGBTRIPLE& GetMarginColor() const { return m_marginColor; }
    // "VisibleRangeFrm", "SaveTool", "ToolID", "MarginColor".
    void ExchangeSettings(bool save);
    bool& SaveTool() { return m_saveTool; }

    // ---- CGeneralImageWnd ----
    void SetZoomFactor(int level) override;
    int GetZoomFactor() const override;
    void SaveZoomState(int level, CPoint scroll) override;
    bool GetSavedZoomState(int& level, CPoint& scroll) const override;
    ScrollBarState& HScroll() override;
    ScrollBarState& VScroll() override;
    CSize GetImageSize() const override;
    bool HasImage() const override { return m_view != nullptr; }
    bool IsReady() const override { return m_ready; }
    void RebuildBackBuffer() override;
    void Render(bool paint) override;
    void PaintToScreen(IImagePaintTarget& target) override;

private:
    // A stroke held on the attached view ends before the view goes.
    void LetToolGoOfView();
    CRect EngineViewRect() const;
    CRect ClippedToImage(const CRect& rect) const;

    CRuvo2View* m_view = nullptr;
    CPositionWndInfo* m_info = nullptr;
    std::unique_ptr<CPositionWndInfo> m_detachedInfo;
    CRect m_viewRect;
    CRect m_frameRect;
    std::unique_ptr<CGeneralImageTool> m_parkedTool;
    bool m_frameVisible = true;
    bool m_frameForced = false;
    std::vector<bool> m_viewRectHold{true};
    bool m_editLayerOnly = false;
    bool m_saveTool = false;
    RGBTRIPLE m_marginColor = DefaultMarginColor();
    bool m_ready = false;
    std::function<void()> m_onZoomChanged;
};

// A navigator tool of that id; any unknown id gives the normal tool.
std::unique_ptr<CGeneralImageTool> CreatePositionTool(CPositionImageWnd* window, int id);
