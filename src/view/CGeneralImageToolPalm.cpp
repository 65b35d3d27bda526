/*
 * Scrolls the pane by dragging. A press records the scroll position and the image point under the
 * cursor, each move scrolls by how far that point has drifted, and the release of the same button
 * ends the drag. Both a release and a cancel call RestoreWrappedTool last, because it can destroy
 * this object.
 */
#include "view/CGeneralImageToolPalm.h"

#include "view/CCursorManager.h"
#include "view/CGeneralImageWnd.h"

namespace {
constexpr int kHandCursor = 1, kGrabCursor = 2;
}  // namespace

CGeneralImageToolPalm::CGeneralImageToolPalm(CGeneralImageWnd* window, std::unique_ptr<CGeneralImageTool> wrapped,
                                             int toolId)
    : CGeneralImageTool(window, toolId), m_wrapped(std::move(wrapped)) {}

CGeneralImageToolPalm::~CGeneralImageToolPalm() = default;

void CGeneralImageToolPalm::OnSetCursor() {
    IGeneralImageWindow* window = GetImageWnd()->GetWindow();
    if (!window) return;
    window->ShowToolCursor(IsDragging() && window->HasCapture() ? kGrabCursor : kHandCursor);
}

void CGeneralImageToolPalm::RestoreWrappedTool() {
    // Moving the pointer out first leaves m_wrapped empty, so destroying this object does not take
    // the returned tool with it. A permanent hand wraps nothing and stays the pane's tool.
    if (m_wrapped) GetImageWnd()->SetTool(std::move(m_wrapped));
}

void CGeneralImageToolPalm::Begin(uint8_t kind, CPoint point) {
    m_startScroll = GetImageWnd()->GetScrollPosition();
    m_grab = ClientToImage(point);
    BeginDrag(kind, kModeScroll);
    OnSetCursor();
}

void CGeneralImageToolPalm::Cancel() {
    EndDrag();
    GetImageWnd()->ScrollToImagePos(m_startScroll.x, m_startScroll.y, true, false);
    RestoreWrappedTool();
}

void CGeneralImageToolPalm::OnLButtonDown(uint16_t, CPoint point) {
    if (IsDragging(kDragMiddle))
        Cancel();
    else
        Begin(kDragLeft, point);
}

void CGeneralImageToolPalm::OnMButtonDown(uint16_t, CPoint point) {
    if (IsDragging(kDragLeft))
        Cancel();
    else
        Begin(kDragMiddle, point);
}

void CGeneralImageToolPalm::OnRButtonDown(uint16_t, CPoint) {
    if (IsDragging(kDragLeft) || IsDragging(kDragMiddle)) Cancel();
}

void CGeneralImageToolPalm::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging() || GetSubMode() != kModeScroll) return;
    const CPoint p = ClientToImage(point);
    if (p == m_grab) return;
    GetImageWnd()->ScrollToImagePos(m_grab.x - p.x, m_grab.y - p.y, true, true);
    // Read again after the scroll: zoom-step alignment and the range limits can make the pane move
    // by another amount than asked.
    m_grab = ClientToImage(point);
}

void CGeneralImageToolPalm::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    RestoreWrappedTool();
}

void CGeneralImageToolPalm::OnMButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragMiddle)) return;
    EndDrag();
    RestoreWrappedTool();
}
