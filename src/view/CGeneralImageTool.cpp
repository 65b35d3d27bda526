/*
 * Connects a tool to its image window: wheel turns become zoom steps or scrolling, and coordinate
 * conversion and auto-scroll are passed on to the window.
 */
#include "view/CGeneralImageTool.h"

#include "view/CGeneralImageWnd.h"
#include "view/ImageToolSettings.h"
#include "view/ViewMessages.h"

ICaptureWindow* CGeneralImageTool::GetWnd() const { return m_window ? m_window->GetWindow() : nullptr; }

CPoint CGeneralImageTool::ClientToImage(CPoint client) const { return m_window->ClientToImage(client, true); }

// A running scroll is tested first, so the timer isn't started a second time.
bool CGeneralImageTool::StartAutoScroll() {
    if (m_window->IsAutoScrollRunning()) return true;
    if (!m_window->IsCursorPastScrollableBorder()) return false;
    m_window->StartAutoScrollTimer();
    return true;
}

bool CGeneralImageTool::OnMouseWheel(uint16_t flags, int16_t delta, CPoint) {
    const ImageToolSettings& s = GetImageToolSettings();
    const int mode = (flags & MK_CONTROL) ? s.ctrlWheelMode : s.wheelMode;
    IGeneralImageWindow* window = m_window->GetWindow();
    if (mode == 1) {
        // Less than a full notch either way is left unhandled.
        if (delta < WHEEL_DELTA && delta > -WHEEL_DELTA) return false;
        // The zoom is anchored at the image point under the cursor.
        const CPoint anchor = window ? ClientToImage(window->GetCursorClientPos()) : CPoint();
        m_window->StepZoom(delta > 0 ? 1 : -1, window ? &anchor : nullptr, false, false);
        return true;
    }
    if (mode == 2) {
        // Whole notches only, by integer division: a delta of 240 gives -20, one of 60 gives 0.
        const int step = -10 * (delta / WHEEL_DELTA);
        const bool canH = m_window->HScroll().visible, canV = m_window->VScroll().visible;
        if (step == 0 || (!canH && !canV)) return false;
        // Scrolls sideways when only the horizontal bar is visible, or with Shift when both are.
        const bool horizontal = canV ? (flags & MK_SHIFT) && canH : true;
        m_window->ScrollToImagePos(horizontal ? step : 0, horizontal ? 0 : step, true, true);
    }
    return false;
}
