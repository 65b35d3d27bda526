#pragma once
// The scrollable, zoomable image pane of every window other than the editing
// view (the navigator, the page and capture windows, previews). It keeps a
// back buffer of the visible part of the zoomed image, lays out its visible
// extent and scroll bars for the zoom and the client size, renders through
// its subclass and hands every mouse message to one current tool, which it
// owns. The zoom, the 1:1 toggle's saved state and the scroll records are
// reached through virtual operations, so each subclass keeps them where it
// wants. A middle drag, or a left drag with the "スクロール" mouse key, runs
// a temporary hand tool in front of the current one.
//
// Points are client pixels, positions image pixels; a scroll position is
// negative while a smaller image is shown centred. Rendering runs only while
// the render hold's top is true, the layout only while the layout hold's is.
#include <memory>
#include <vector>

#include "engine/CDibSection.h"
#include "engine/IImageWindow.h"
#include "engine/ZoomScrollBars.h"
#include "view/IGeneralImageWindow.h"
#include "view/ToolMouseEvent.h"

class CGeneralImageTool;
class CGridInfo;

class CGeneralImageWnd : public IImageWindow {
public:
    static constexpr unsigned kAutoScrollTimer = 103;

    CGeneralImageWnd();
    ~CGeneralImageWnd() override;
    CGeneralImageWnd(const CGeneralImageWnd&) = delete;
    CGeneralImageWnd& operator=(const CGeneralImageWnd&) = delete;

    // The window the pane lives in; none until it is created.
    void SetWindow(IGeneralImageWindow* window);
    IGeneralImageWindow* GetWindow() const { return m_window; }

    // ---- What subclasses provide ----
    virtual void RebuildBackBuffer() {}
    virtual void UpdateLayout();
    virtual void SetZoomFactor(int /*level*/) {}
    int GetZoomFactor() const override { return 1; }
    virtual void SaveZoomState(int /*level*/, CPoint /*scroll*/) {}
    // False when the pane keeps no saved state (no 1:1 toggle).
    virtual bool GetSavedZoomState(int& /*level*/, CPoint& /*scroll*/) const { return false; }
    virtual ScrollBarState& HScroll() = 0;
    virtual ScrollBarState& VScroll() = 0;
    virtual CSize GetImageSize() const { return CSize(); }
    virtual bool HasImage() const { return false; }
    virtual bool IsReady() const { return true; }
    virtual void Render(bool paint);
    // Paints the client area from the back buffer; the window calls it.
    virtual void PaintToScreen(IImagePaintTarget& target);
    virtual void FreeBackBuffer() { m_buffer.Destroy(); }

    // ---- IImageWindow ----
    const ScrollBarState& GetHScrollState() const override;
    const ScrollBarState& GetVScrollState() const override;
    CDibSection& GetBackBuffer() override { return m_buffer; }

    // ---- Coordinates ----
    CPoint ClientToImage(CPoint point, bool withScroll) const;
    void ImageToClientSize(int& x, int& y) const;
    bool ClipToVisibleImage(CRect& rect) const;
    void ImageRectToBuffer(CRect& rect) const;
    void ImagePointToBuffer(CPoint& point) const;
    void ImageRectToClient(CRect& rect) const;
    CRect GetImageClientRect() const;
    void GetBufferExtent(int& width, int& height) const;
    bool ClipRectToImage(CRect& rect) const;
    CSize GetClientSize() const { return m_client; }
    // Image pixels the client area touches, and those it shows whole.
    CSize GetVisibleExtentUp() const { return m_visibleUp; }
    CSize GetVisibleExtent() const { return m_visible; }

    // ---- Zoom and scroll ----
    void UpdateViewExtent();
    void UpdateScrollBars();
    void SetZoom(int level, const CPoint* anchor, bool centre, bool skipIfUnchanged, bool redraw, bool followCursor);
    // Along the zoom table; nothing past either end.
    void StepZoom(int steps, const CPoint* anchor, bool centre, bool followCursor);
    void ToggleActualSize();
    // The largest level at which the image rectangle fits, centred on it.
    void ZoomToRect(const CRect& rect);
    // True when a position moved.
    bool ScrollToImagePos(int x, int y, bool redraw, bool relative);
    // ScrollToImagePos for a place kept with a zoom: when a bar has just come
    // or gone, it waits for the ranges of the new size.
    void ScrollToImagePosOnceLaidOut(int x, int y, bool redraw);
    void ScrollToCenter(int x, int y);
    CPoint GetScrollPosition();
    void Rebuild();

    // ---- Tools ----
    void SetTool(std::unique_ptr<CGeneralImageTool> tool);
    CGeneralImageTool* GetTool() const { return m_tool.get(); }
    // Takes the current tool out (the window keeps a plain tool meanwhile).
    std::unique_ptr<CGeneralImageTool> TakeTool();
    void StartAutoScrollTimer();
    void StopAutoScrollTimer();
    bool IsAutoScrollRunning() const { return m_autoScroll; }
    bool IsCursorPastScrollableBorder();
    void SetTrackMouseLeave(bool on) { m_trackLeave = on; }

    // ---- Messages of the window ----
    void OnSize();
    void OnMouse(MouseAction action, MouseButton button, uint16_t flags, CPoint point);
    // False: the default handling runs.
    bool OnMouseWheel(uint16_t flags, int16_t delta, CPoint screenPoint);
    void OnMouseLeave();
    void OnSetCursor();
    // The capture went elsewhere: the tool hears left-up, then right-up.
    void OnCaptureChanged();
    void OnTimer(unsigned id);
    void OnHScroll(int code, int thumbPosition);
    void OnVScroll(int code, int thumbPosition);

    // The hold stacks: every push has its pop.
    void PushRenderHold(bool value) { m_renderHold.push_back(value); }
    void PopRenderHold();
    void PushLayoutHold(bool value) { m_layoutHold.push_back(value); }
    void PopLayoutHold();
    bool CanRender() const { return m_renderHold.back(); }
    bool CanLayout() const { return m_layoutHold.back(); }

    // ---- Drawing into the back buffer (24 or 32 bits), for subclasses ----
    // The visible part of an image of GetImageSize() held as packed blue,
    // green, red pixels, rowPixels a row, scaled to the zoom; with crosshair
    // two lines of the colour through an image point across the buffer.
    void BlitImageToBackBuffer(const uint8_t* pixels, int rowPixels, bool crosshair, const RGBTRIPLE& crosshairColor,
                               CPoint crosshairPoint);
    // The left and top edge of every image pixel of the rectangle in the main
    // grid's colour; only at enlargements.
    void DrawPixelGrid(int x, int y, int w, int h);
    // One rectangular grid over the rectangle, its dashes fixed to the image.
    void DrawLineGrid(int x, int y, int w, int h, const CGridInfo& grid);
    // The diamond quarter-view grid (spacings and colour of the record); not
    // at reductions.
    void DrawQuarterGrid(int x, int y, int w, int h, const CGridInfo& grid);

    // The system's button face: what the image does not cover.
    static RGBTRIPLE DefaultMarginColor();

protected:
    // The pane's own back buffer at the depth given, sized for the zoomed image.
    void CreateBackBuffer(int bits);
    // The back buffer onto the image's client rectangle, margin around it.
    void PaintBufferAndMargins(IImagePaintTarget& target, const RGBTRIPLE& margin) const;

    CDibSection m_buffer;

private:
    void ScaleImageRect(CRect& rect, CPoint origin) const;
    void OnScroll(int bar, int code, int thumbPosition);
    void RunScrollAfterLayout(bool redraw);

    IGeneralImageWindow* m_window = nullptr;
    CSize m_client;
    CSize m_visibleUp;
    CSize m_visible;
    std::vector<bool> m_renderHold{true};
    std::vector<bool> m_layoutHold{true};
    CScrollAfterLayout m_scrollAfterLayout;
    bool m_autoScroll = false;
    std::unique_ptr<CGeneralImageTool> m_tool;
    bool m_trackLeave = false;
    bool m_trackingLeave = false;
};
