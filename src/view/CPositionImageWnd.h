#pragma once
// The position navigator's image pane without its window: it shows the
// attached view's edit page at the navigator's own zoom and scroll (kept per
// view in the view's CPositionWndInfo) and marks the part the view shows with
// a frame. The left button moves the frame (a press outside it centres it
// there first) and scrolls the view, at once or on release; a right drag
// spans a rectangle the view is zoomed to. Points are client pixels.
#include <memory>

#include "engine/CDibSection.h"
#include "engine/IImageWindow.h"
#include "platform/Geometry.h"

class CImageEditor;
class CPositionWndInfo;
class CRuvo2View;

class CPositionImageWnd : public IImageWindow {
public:
    CPositionImageWnd();
    ~CPositionImageWnd() override;

    void AttachToView(CRuvo2View* view, CPositionWndInfo* info);
    void Detach();
    CRuvo2View* GetView() const { return m_view; }
    void SetClientSize(CSize size);
    CSize GetClientSize() const { return m_client; }

    // ---- Zoom and scroll of the pane ----
    void SetZoom(int level);
    // One step along the zoom table; nothing past either end.
    void StepZoom(int steps);
    // Clamped to the image.
    void ScrollTo(CPoint position);

    // ---- IImageWindow ----
    int GetZoomFactor() const override;
    const ScrollBarState& GetHScrollState() const override;
    const ScrollBarState& GetVScrollState() const override;
    CDibSection& GetBackBuffer() override { return m_buffer; }

    // Renders the page into the back buffer (margin outside it); false
    // without a view.
    bool Render();
    // What the view shows, in image pixels; the frame is it clipped to the image.
    CRect GetViewRect() const;
    CRect GetFrameRect() const;
    // The frame where a drag without live scrolling shows it.
    CRect GetShownFrameRect() const;
    CPoint ClientToImage(CPoint client) const;
    CRect ImageRectToClient(const CRect& rect) const;

    // ---- Mouse ----
    void OnLButtonDown(CPoint client);
    void OnRButtonDown(CPoint client);
    void OnMouseMove(CPoint client);
    void OnLButtonUp(CPoint client);
    void OnRButtonUp(CPoint client);
    // The capture went elsewhere: a frame drag ends where it is, a rectangle is dropped.
    void CancelDrag();
    bool IsDragging() const { return m_drag != Drag::none; }
    // The rubber rectangle of a right drag, image pixels; empty otherwise.
    CRect GetRubberRect() const;

    // "UpdateOnDragging": the view follows the frame during the drag.
    static bool& UpdateOnDragging();

private:
    enum class Drag { none, frame, rect };

    CImageEditor* Engine() const;
    CPoint ViewScroll() const;
    void ScrollViewTo(CPoint position);
    void Clamp();

    CRuvo2View* m_view = nullptr;
    CPositionWndInfo* m_info = nullptr;
    std::unique_ptr<CPositionWndInfo> m_placeholder;
    CSize m_client;
    CDibSection m_buffer;
    Drag m_drag = Drag::none;
    CPoint m_grab;
    CPoint m_scrollAtGrab;
    CPoint m_pending;
    CPoint m_rectEnd;
};
