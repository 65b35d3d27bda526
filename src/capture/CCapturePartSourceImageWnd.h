#pragma once
// The image pane of the part source rectangle dialog: a page (merged or one
// layer) of a view's document with the source rectangle drawn over it, and
// the tool that drags its handles or moves it.
#include <functional>

#include "capture/CapturePartSourceRect.h"
#include "view/CGeneralImageTool.h"
#include "view/CRuvo2ImageWnd.h"

class CCapturePartSourceImageWnd : public CRuvo2ImageWnd {
public:
    CCapturePartSourceImageWnd();

    const CRect& GetSourceRect() const { return m_rect; }
    // Stores a different rectangle, redraws and tells the owner.
    void ApplyRect(const CRect& rect);
    // Arrow keys: by whole pixels, neither clamped nor snapped.
    void MoveSourceRect(int dx, int dy);
    // The rectangle in back-buffer pixels.
    CRect GetBufferRect() const;
    int HitTest(CPoint client) const;

    bool m_handlesShown = true;
    bool m_grid = false;
    bool m_useEditUnit1 = false;
    bool m_useEditUnit2 = false;
    // The snapping unit of a drag: the dialog's switches, else the held keys.
    CSize GetEditUnit() const;
    std::function<void()> m_rectChanged;
    // Every zoom change, whoever made it (buttons, keys, the loupe, the wheel).
    std::function<void()> m_zoomChanged;

    void Render(bool paint) override;
    void SetZoomFactor(int level) override;

private:
    void DrawGrids();
    void DrawOverlay();

    CRect m_rect{0, 0, 1, 1};
};

class CCapturePartSourceImageTool : public CGeneralImageTool {
public:
    static constexpr int kToolId = 33931;
    explicit CCapturePartSourceImageTool(CCapturePartSourceImageWnd* window)
        : CGeneralImageTool(window, kToolId), m_window(window) {}

    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;

private:
    CCapturePartSourceImageWnd* m_window;
    SourceRectDrag m_drag;
    CPoint m_startClient;
};
