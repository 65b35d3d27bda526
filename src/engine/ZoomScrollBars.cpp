/*
 * Converts between image and screen sizes for a zoom (n enlarges, -n reduces) and keeps two scroll
 * bars in step with them. Scroll positions are image coordinates and, in reduction, are snapped to
 * the sampling step. UpdateZoomScrollBars settles which bars are shown before it sets ranges;
 * HandleScroll then moves a position within the limits left in the ScrollBarState.
 */
#include "engine/ZoomScrollBars.h"

#include <algorithm>

#include "engine/EngineSettings.h"

int FindZoomLevelIndex(int zoom) {
    const auto it = std::find(kZoomTable.begin(), kZoomTable.end(), zoom);
    return it == kZoomTable.end() ? -1 : int(it - kZoomTable.begin());
}

void ScaleByZoom(int zoom, int& x, int& y) {
    if (zoom > 1) {
        x *= zoom;
        y *= zoom;
    } else if (zoom < 0) {
        // Division drops the remainder: 7 image pixels at zoom -2 scale to 3.
        x /= -zoom;
        y /= -zoom;
    }
}

void ComputeVisibleExtent(int zoom, const CSize& client, CSize& roundedUp, CSize& truncated) {
    if (zoom > 1) {
        truncated = CSize(client.cx / zoom, client.cy / zoom);
        // A client 103 wide at zoom 4 holds 25 whole cells and part of another: truncated is 25,
        // roundedUp 26.
        roundedUp = CSize(truncated.cx + (client.cx % zoom ? 1 : 0), truncated.cy + (client.cy % zoom ? 1 : 0));
    } else if (zoom < 0) {
        // Each screen pixel stands for -zoom image pixels, so nothing is cut and both extents
        // agree.
        truncated = roundedUp = CSize(client.cx * -zoom, client.cy * -zoom);
    } else {
        truncated = roundedUp = client;
    }
}

int FitZoomToRect(const CSize& rect, const CSize& client) {
    // The last level is never chosen, as the zoom to a rectangle always did.
    int fit = kZoomTable.front();
    for (size_t i = 0; i + 1 < kZoomTable.size(); ++i) {
        int w = rect.cx, h = rect.cy;
        ScaleByZoom(kZoomTable[i], w, h);
        // The first level that does not fit ends the search; if even the front level is too large,
        // it is still the answer.
        if (w > client.cx || h > client.cy) break;
        fit = kZoomTable[i];
    }
    return fit;
}

int GetInitialZoom() {
    const ZoomSettings& z = GetEngineSettings().zoom;
    const int zoom = z.initZoomMode == 0 ? z.initZoomFixed : z.initZoomMode == 1 ? z.initZoomLast : 1;
    // A configured zoom that is not in the table falls back to 1.
    return FindZoomLevelIndex(zoom) < 0 ? 1 : zoom;
}

int AlignToZoomStep(int zoom, int position) {
    if (zoom >= 0) return position;
    const int n = -zoom;
    const int r = position % n;
    if (r == 0) return position;
    // The remainder has the sign of position, so negatives need a further step to round down as
    // well: at zoom -4, 10 becomes 8 and -10 becomes -12.
    return r > 0 ? position - r : position - r - n;
}

namespace {

// Mode 1: every image point can be brought to the middle of the window.
void UpdateCentringBar(IScrollBarWindow& window, int bar, ScrollBarState& s, int zoom, int length, int scaled, int page,
                       int client) {
    // At the minimum the first image point lies half a page in, at the maximum the image's end
    // does.
    s.minimum = -(page / 2);
    s.maximum = length - page / 2;
    // Windows lets a bar reach its range maximum - page size + 1, so the range is widened to make
    // that s.maximum. Length 100 and page 40 give -20 to 80 and a range end of 119: 119 - 40 + 1 =
    // 80.
    const int rangeMax = client < scaled ? s.maximum + page - 1 : length - 1 + s.maximum;
    s.position = std::clamp(AlignToZoomStep(zoom, s.position), s.minimum, std::max(s.minimum, s.maximum));
    window.SetScrollInfo(bar, s.minimum, rangeMax, std::min(length, page), s.position, true);
}

// Mode 0: a shown bar scrolls inside the image; a hidden one centres it.
void UpdateFittingBar(IScrollBarWindow& window, int bar, ScrollBarState& s, int zoom, int length, int page) {
    if (s.visible) {
        s.maximum = AlignToZoomStep(zoom, length - page);
        // Aligning comes before clamping, and the upper bound is kept at 0 or more because
        // std::clamp needs ordered bounds.
        s.position = std::clamp(AlignToZoomStep(zoom, s.position), 0, std::max(0, s.maximum));
        window.SetScrollInfo(bar, 0, length - 1, std::min(length, page), s.position, true);
    } else {
        s.maximum = 0;
        window.SetScrollInfo(bar, 0, 0, 0, 0, false);
        // The negative position is the blank margin: an image of 100 in a page of 300 starts at
        // -100.
        s.position = AlignToZoomStep(zoom, -((page - length) / 2));
    }
}

// Shows or hides a bar whose need changed; true when it did.
bool ToggleBar(IScrollBarWindow& window, int bar, ScrollBarState& s, bool needed) {
    if (bool(s.visible) == needed) return false;
    // Showing a bar may send a size message at once: it must see the new state.
    s.visible = needed ? 1 : 0;
    window.ShowScrollBar(bar, needed);
    return true;
}

}  // namespace

bool UpdateZoomScrollBars(IScrollBarWindow& window, int zoom, int mode, ScrollBarState& horizontal,
                          ScrollBarState& vertical, CSize image, CSize page, CSize client) {
    int scaledWidth = image.cx, scaledHeight = image.cy;
    ScaleByZoom(zoom, scaledWidth, scaledHeight);
    if (mode == 1) {
        // Toggling a bar changes the client area, so the sizes passed in no longer hold. The call
        // stops with false before computing any position from them; at most one bar is toggled
        // here per call.
        if (ToggleBar(window, SB_HORZ, horizontal, true) || ToggleBar(window, SB_VERT, vertical, true)) return false;
        UpdateCentringBar(window, SB_HORZ, horizontal, zoom, image.cx, scaledWidth, page.cx, client.cx);
        UpdateCentringBar(window, SB_VERT, vertical, zoom, image.cy, scaledHeight, page.cy, client.cy);
        return true;
    }
    horizontal.minimum = 0;
    vertical.minimum = 0;
    if (ToggleBar(window, SB_HORZ, horizontal, scaledWidth > client.cx)) return false;
    if (ToggleBar(window, SB_VERT, vertical, scaledHeight > client.cy)) return false;
    // With 17-pixel bars, a 300 x 200 image in a 283 x 183 client seems to need both, yet fits
    // exactly once both are gone.
    if (horizontal.visible && vertical.visible && scaledWidth <= client.cx + window.GetVScrollBarWidth() &&
        scaledHeight <= client.cy + window.GetHScrollBarHeight()) {
        // Each bar is there only because of the other.
        ToggleBar(window, SB_HORZ, horizontal, false);
        ToggleBar(window, SB_VERT, vertical, false);
        return false;
    }
    UpdateFittingBar(window, SB_HORZ, horizontal, zoom, image.cx, page.cx);
    UpdateFittingBar(window, SB_VERT, vertical, zoom, image.cy, page.cy);
    // ToggleBar acts only when the state changes, so a bar the window still has while the state
    // says hidden is removed here.
    if (!horizontal.visible && window.HasScrollBar(SB_HORZ)) window.ShowScrollBar(SB_HORZ, false);
    if (!vertical.visible && window.HasScrollBar(SB_VERT)) window.ShowScrollBar(SB_VERT, false);
    window.RecalcFrame();
    return true;
}

// Works out the new position, stores it in state and moves the bar's thumb. True only when the
// position changed, so a scroll against either end answers false.
bool HandleScroll(IScrollBarWindow& window, int bar, int code, int thumbPosition, ScrollBarState& state, int pageStep,
                  int snapUnit, IScrollBarWindow* trackWindow) {
    const int old = state.position;
    // In reduction a line is one sampling step, since a smaller move would be snapped away.
    const int line = snapUnit < 0 ? -snapUnit : 1;
    int position = old;
    switch (code) {
    case SB_LINELEFT: position -= line; break;
    case SB_LINERIGHT: position += line; break;
    case SB_PAGELEFT: position -= pageStep; break;
    case SB_PAGERIGHT: position += pageStep; break;
    case SB_LEFT: position = state.minimum; break;
    case SB_RIGHT: position = state.maximum; break;
    case SB_ENDSCROLL: return false;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // A Windows scroll message carries only 16 bits of the thumb position, so the track window
        // is asked first; thumbPosition serves when there is none or it gives no answer.
        if (!trackWindow || !trackWindow->GetScrollTrackPos(bar, position)) position = thumbPosition;
        break;
    default: break;
    }
    // The remainder follows the sign of position, so this rounds towards zero: with unit -4, 10
    // becomes 8 and -10 becomes -8.
    if (snapUnit < 0) position -= position % snapUnit;
    // Clamped after snapping, so a limit that is not a multiple of the unit can still be reached.
    position = std::clamp(position, state.minimum, std::max(state.minimum, state.maximum));
    state.position = position;
    if (position == old) return false;
    window.SetScrollPos(bar, position, true);
    return true;
}
