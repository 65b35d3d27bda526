#pragma once
// What a secondary image pane (CGeneralImageWnd) needs of its window: the
// client size, its scroll bars, the mouse capture, timer 103, the cursor and
// a repaint. The Qt widget implements it; tests pass a scripted one.
#include "core/CTool.h"
#include "engine/ZoomScrollBars.h"
#include "platform/Bitmap.h"

class CDibSection;

class IGeneralImageWindow : public IScrollBarWindow, public ICaptureWindow {
public:
    virtual CSize GetClientSize() = 0;
    virtual void SetTimer(unsigned id, unsigned milliseconds) = 0;
    virtual void KillTimer(unsigned id) = 0;
    virtual CPoint GetCursorClientPos() = 0;
    // A leave notification once the mouse has left the client area.
    virtual void TrackMouseLeave() = 0;
    // Entry of the tool cursor set (CCursorManager); -1 the arrow.
    virtual void ShowToolCursor(int index) = 0;
    // The client area is painted again soon (the pane's PaintToScreen).
    virtual void Invalidate() = 0;
};

// Where a pane paints: the window's client area while it paints.
class IImagePaintTarget {
public:
    virtual ~IImagePaintTarget() = default;
    // source, a rectangle of the buffer, to dest (client); inverted: each
    // pixel's colour inverted (the navigator's frame).
    virtual void Blit(const CDibSection& buffer, const CRect& source, CPoint dest, bool inverted) = 0;
    virtual void Fill(const CRect& rect, const RGBTRIPLE& color) = 0;
};
