#include "view/CPositionImageWnd.h"

#include <algorithm>

#include "engine/CImageEditor.h"
#include "engine/ZoomScrollBars.h"
#include "view/CPositionWndInfo.h"
#include "view/CRuvo2View.h"

namespace {

// The system's button face, the margin around a small image.
constexpr RGBTRIPLE kMargin = {0xF0, 0xF0, 0xF0};

CRect Normalized(CPoint a, CPoint b) {
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
}

}  // namespace

CPositionImageWnd::CPositionImageWnd() : m_placeholder(std::make_unique<CPositionWndInfo>()) {
    m_info = m_placeholder.get();
}

CPositionImageWnd::~CPositionImageWnd() = default;

bool& CPositionImageWnd::UpdateOnDragging() {
    static bool update = true;
    return update;
}

void CPositionImageWnd::AttachToView(CRuvo2View* view, CPositionWndInfo* info) {
    CancelDrag();
    m_view = view && info ? view : nullptr;
    m_info = m_view ? info : m_placeholder.get();
    Clamp();
}

void CPositionImageWnd::Detach() { AttachToView(nullptr, nullptr); }

void CPositionImageWnd::SetClientSize(CSize size) {
    m_client = CSize(std::max(0, size.cx), std::max(0, size.cy));
    Clamp();
}

CImageEditor* CPositionImageWnd::Engine() const { return m_view ? m_view->GetImageEditor() : nullptr; }

int CPositionImageWnd::GetZoomFactor() const { return m_info->zoom; }
const ScrollBarState& CPositionImageWnd::GetHScrollState() const { return m_info->hScroll; }
const ScrollBarState& CPositionImageWnd::GetVScrollState() const { return m_info->vScroll; }

void CPositionImageWnd::SetZoom(int level) {
    if (FindZoomLevelIndex(level) < 0) return;
    m_info->zoom = level;
    Clamp();
}

void CPositionImageWnd::StepZoom(int steps) {
    const int index = FindZoomLevelIndex(m_info->zoom);
    if (index < 0 || index + steps < 0 || index + steps >= int(kZoomTable.size())) return;
    SetZoom(kZoomTable[size_t(index + steps)]);
}

void CPositionImageWnd::ScrollTo(CPoint position) {
    m_info->hScroll.position = position.x;
    m_info->vScroll.position = position.y;
    Clamp();
}

void CPositionImageWnd::Clamp() {
    const CImageEditor* engine = Engine();
    const CSize image = engine ? engine->GetImageSize() : CSize();
    CSize up, visible;
    ComputeVisibleExtent(m_info->zoom, m_client, up, visible);
    auto clamp = [&](ScrollBarState& s, int size, int shown) {
        s.minimum = 0;
        s.maximum = std::max(0, size - shown);
        s.visible = s.maximum > 0;
        s.position = AlignToZoomStep(m_info->zoom, std::clamp(s.position, 0, s.maximum));
    };
    clamp(m_info->hScroll, image.cx, visible.cx);
    clamp(m_info->vScroll, image.cy, visible.cy);
}

bool CPositionImageWnd::Render() {
    if (m_client.cx <= 0 || m_client.cy <= 0) return false;
    // 24 bits: the one depth every engine renders a page into (the indexed
    // engine draws nothing into a 32-bit section).
    if (m_buffer.GetWidth() != m_client.cx || m_buffer.GetHeight() != m_client.cy || m_buffer.GetBits() != 24)
        m_buffer.CreateEx(m_client.cx, m_client.cy, 24);
    m_buffer.FillRect(0, 0, m_client.cx, m_client.cy, kMargin);
    CImageEditor* engine = Engine();
    if (!engine) return false;
    Clamp();
    CSize up, visible;
    ComputeVisibleExtent(m_info->zoom, m_client, up, visible);
    engine->RenderPageToDib(*this, m_info->hScroll.position, m_info->vScroll.position, up.cx, up.cy, -1, -1, true,
                            false);
    return true;
}

CPoint CPositionImageWnd::ViewScroll() const {
    const CImageEditor* engine = Engine();
    return engine ? CPoint(engine->GetHScroll().position, engine->GetVScroll().position) : CPoint();
}

CRect CPositionImageWnd::GetViewRect() const {
    const CImageEditor* engine = Engine();
    if (!engine) return CRect();
    return CRect(ViewScroll(), engine->GetVisibleSize());
}

CRect CPositionImageWnd::GetFrameRect() const {
    const CImageEditor* engine = Engine();
    if (!engine) return CRect();
    CRect frame;
    frame.IntersectRect(GetViewRect(), CRect(CPoint(), engine->GetImageSize()));
    return frame;
}

CRect CPositionImageWnd::GetShownFrameRect() const {
    if (m_drag != Drag::frame || UpdateOnDragging()) return GetFrameRect();
    CRect frame = GetFrameRect();
    frame.OffsetRect(m_pending.x - ViewScroll().x, m_pending.y - ViewScroll().y);
    return frame;
}

CRect CPositionImageWnd::GetRubberRect() const {
    return m_drag == Drag::rect ? Normalized(m_grab, m_rectEnd) : CRect();
}

CPoint CPositionImageWnd::ClientToImage(CPoint client) const {
    const int zoom = m_info->zoom;
    CPoint p = client;
    if (zoom > 1)
        p = CPoint(client.x >= 0 ? client.x / zoom : (client.x - zoom + 1) / zoom,
                   client.y >= 0 ? client.y / zoom : (client.y - zoom + 1) / zoom);
    else if (zoom < 0)
        p = CPoint(client.x * -zoom, client.y * -zoom);
    return p + CPoint(m_info->hScroll.position, m_info->vScroll.position);
}

CRect CPositionImageWnd::ImageRectToClient(const CRect& rect) const {
    CRect r = rect;
    r.OffsetRect(-m_info->hScroll.position, -m_info->vScroll.position);
    const int zoom = m_info->zoom;
    auto scale = [zoom](int v) { return zoom > 1 ? v * zoom : zoom < 0 ? (v >= 0 ? v / -zoom : -((-v) / -zoom)) : v; };
    return CRect(scale(r.left), scale(r.top), scale(r.right), scale(r.bottom));
}

void CPositionImageWnd::ScrollViewTo(CPoint position) {
    CImageEditor* engine = Engine();
    if (!engine) return;
    if (engine->ScrollTo(position.x, position.y, true, false)) m_view->NavigatorTrackViewRect();
}

void CPositionImageWnd::OnLButtonDown(CPoint client) {
    if (!Engine() || IsDragging()) return;
    const CPoint p = ClientToImage(client);
    if (!GetFrameRect().PtInRect(p)) {
        const CSize shown = GetViewRect().Size();
        ScrollViewTo(CPoint(p.x - shown.cx / 2, p.y - shown.cy / 2));
    }
    m_drag = Drag::frame;
    m_grab = p;
    m_scrollAtGrab = m_pending = ViewScroll();
}

void CPositionImageWnd::OnRButtonDown(CPoint client) {
    if (!Engine()) return;
    if (m_drag == Drag::frame) {
        CancelDrag();
        return;
    }
    m_drag = Drag::rect;
    m_grab = m_rectEnd = ClientToImage(client);
}

void CPositionImageWnd::OnMouseMove(CPoint client) {
    const CPoint p = ClientToImage(client);
    if (m_drag == Drag::rect) {
        m_rectEnd = p;
    } else if (m_drag == Drag::frame) {
        const CPoint target = m_scrollAtGrab + (p - m_grab);
        if (UpdateOnDragging()) {
            ScrollViewTo(target);
        } else {
            const CSize image = Engine()->GetImageSize(), shown = GetViewRect().Size();
            m_pending = CPoint(std::clamp(target.x, 0, std::max(0, image.cx - shown.cx)),
                               std::clamp(target.y, 0, std::max(0, image.cy - shown.cy)));
        }
    }
}

void CPositionImageWnd::OnLButtonUp(CPoint client) {
    if (m_drag != Drag::frame) return;
    OnMouseMove(client);
    m_drag = Drag::none;
    if (!UpdateOnDragging()) ScrollViewTo(m_pending);
}

void CPositionImageWnd::OnRButtonUp(CPoint client) {
    if (m_drag != Drag::rect) return;
    m_rectEnd = ClientToImage(client);
    const CRect rect = GetRubberRect();
    m_drag = Drag::none;
    if (rect.Width() > 1 || rect.Height() > 1) Engine()->ZoomToRect(rect);
}

void CPositionImageWnd::CancelDrag() {
    if (m_drag == Drag::frame && !UpdateOnDragging()) ScrollViewTo(m_pending);
    m_drag = Drag::none;
}
