#pragma once
// Zoom levels and the scroll bars of zoomable image windows (the editing view
// and the secondary image windows scroll the same way). Positions, ranges and
// page sizes are image pixels; the zoom only decides, through the zoomed
// image size, whether a bar is needed. The window side is reached through
// IScrollBarWindow.
#include <array>
#include <functional>
#include <utility>

#include "core/ScrollBarState.h"
#include "platform/Geometry.h"

// 1 = one screen pixel per image pixel, n > 1 = n x n screen pixels per image
// pixel, -n = one screen pixel per n x n block. 0 and -1 never occur.
inline constexpr std::array<int, 21> kZoomTable = {-32, -24, -20, -16, -12, -8, -6, -4, -3, -2, 1,
                                                   2,   3,   4,   6,   8,   12, 16, 20, 24, 32};

// Index of the zoom in kZoomTable, or -1.
int FindZoomLevelIndex(int zoom);
// Image units to screen units in place; a reduction truncates toward zero.
void ScaleByZoom(int zoom, int& x, int& y);
// At a reduced zoom -n, the position rounded down (toward minus infinity) to
// a multiple of n; unchanged at other zooms.
int AlignToZoomStep(int zoom, int position);
// The image pixels a client area shows at a zoom: rounded up (a partly shown
// pixel counts) and truncated.
void ComputeVisibleExtent(int zoom, const CSize& client, CSize& roundedUp, CSize& truncated);
// The largest level below the last at which a rectangle of the given size
// fits into the client area; the first level when none does.
int FitZoomToRect(const CSize& rect, const CSize& client);
// A new editing view's zoom by "InitZoomMode"; 1 when the chosen value is
// not a level.
int GetInitialZoom();

enum : int { SB_HORZ = 0, SB_VERT = 1 };
// Scroll message codes, with the platform's values.
enum : int {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

// The scroll bars of one window, as the user-interface side shows them.
class IScrollBarWindow {
public:
    virtual ~IScrollBarWindow() = default;
    // The bar is part of the window (its style bit is set).
    virtual bool HasScrollBar(int bar) const = 0;
    // Showing or hiding a bar changes the client size; the window then calls
    // its size handler, which sets the bars up again.
    virtual void ShowScrollBar(int bar, bool show) = 0;
    virtual void SetScrollInfo(int bar, int minimum, int maximum, int page, int position, bool redraw) = 0;
    virtual void SetScrollPos(int bar, int position, bool redraw) = 0;
    // The 32-bit position of a thumb being dragged; false when unknown.
    virtual bool GetScrollTrackPos(int bar, int& position) = 0;
    virtual int GetVScrollBarWidth() const = 0;
    virtual int GetHScrollBarHeight() const = 0;
    // The frame is recomputed after bars came or went.
    virtual void RecalcFrame() = 0;
};

// mode 1: both bars always shown, scrolling half a page beyond each side of
// the image; mode 0: a bar only when the zoomed image does not fit, and a
// smaller image centred (negative position). page is the extent the window
// shows in image pixels, client its size in screen pixels. False when a bar
// was shown or hidden: the ranges then wait for the size update that follows.
bool UpdateZoomScrollBars(IScrollBarWindow& window, int zoom, int mode, ScrollBarState& horizontal,
                          ScrollBarState& vertical, CSize image, CSize page, CSize client);

// The scroll a zoom or a restored place asks for while the bars may still be
// on their way: a position set before the ranges of the final size are known
// would be clamped to the old ones, so the scroll waits for the layout that
// sets them, and works its target out then (a centred anchor needs the client
// size the bars leave).
class CScrollAfterLayout {
public:
    // Around each UpdateZoomScrollBars. A window that lays out at once when a
    // bar comes or goes runs a pass inside the pass that toggled it: the inner
    // one, which saw the final size, decides.
    int BeginPass() { return ++m_passes; }
    void EndPass(int pass, bool laidOut) {
        if (pass == m_passes) m_laidOut = laidOut;
    }
    void Ask(std::function<void()> scroll) { m_scroll = std::move(scroll); }
    void Drop() { m_scroll = nullptr; }
    // The scroll asked for, once the ranges are final; then it is done.
    std::function<void()> Take() {
        if (!m_laidOut) return nullptr;
        return std::exchange(m_scroll, nullptr);
    }

private:
    int m_passes = 0;
    bool m_laidOut = false;
    std::function<void()> m_scroll;
};

// A scroll message for one bar. A negative snap unit -n (a reduced zoom)
// keeps positions at multiples of n. trackWindow, when given, is asked for
// the 32-bit thumb position. True when the position changed (the bar has
// then been moved and the owner redraws).
bool HandleScroll(IScrollBarWindow& window, int bar, int code, int thumbPosition, ScrollBarState& state, int pageStep,
                  int snapUnit, IScrollBarWindow* trackWindow);
inline bool HandleHScroll(IScrollBarWindow& window, int code, int thumbPosition, ScrollBarState& state, int pageStep,
                          int snapUnit, IScrollBarWindow* trackWindow) {
    return HandleScroll(window, SB_HORZ, code, thumbPosition, state, pageStep, snapUnit, trackWindow);
}
inline bool HandleVScroll(IScrollBarWindow& window, int code, int thumbPosition, ScrollBarState& state, int pageStep,
                          int snapUnit, IScrollBarWindow* trackWindow) {
    return HandleScroll(window, SB_VERT, code, thumbPosition, state, pageStep, snapUnit, trackWindow);
}
