/*
 * Keeps the record of which button drags in step with the window's mouse capture; without a window
 * the drag is still recorded.
 */
#include "core/CTool.h"

void CTool::BeginDrag(uint8_t kind, int16_t subMode) {
    m_dragKind = kind;
    if (ICaptureWindow* window = GetWnd()) window->SetCapture();
    m_subMode = subMode;
}

void CTool::EndDrag() {
    m_dragKind = kDragNone;
    ICaptureWindow* window = GetWnd();
    // Capture that has already gone elsewhere is left alone.
    if (window && window->HasCapture()) window->ReleaseCapture();
}

bool CTool::IsDragging(int kind) const {
    if (kind == kDragLeft || kind == kDragRight || kind == kDragMiddle) return m_dragKind == kind;
    return m_dragKind != kDragNone;
}
