/*
 * Shows the image of an attached view, with a frame around the part that view displays. Zoom and
 * scroll state live in the info object passed along with the view, or in the window's own one
 * while detached. The engine renders into the back buffer, and PaintToScreen copies that to the
 * screen and adds the frame. m_viewRect holds the view's visible area and m_frameRect normally its
 * part inside the image; the methods that follow the view refresh both. While no view is attached,
 * the user's tool waits in m_parkedTool and a plain CPositionTool stands in.
 */
#include "view/CPositionImageWnd.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "view/CPositionTool.h"
#include "view/CPositionWndInfo.h"
#include "view/CRuvo2View.h"

namespace {

constexpr const char* kIniName = "FloatWnd\\Position.ini";
constexpr const char* kSection = "General";

std::string FormatColor(const RGBTRIPLE& color) {
    // Room for six digits, the terminating zero and one spare byte.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", color.rgbtRed, color.rgbtGreen, color.rgbtBlue);
    return text;
}

// Six hex digits, red first; false for anything else.
bool ParseColor(const std::string& text, RGBTRIPLE& color) {
    if (text.size() != 6) return false;
    uint8_t parts[3];
    for (int i = 0; i < 3; ++i) {
        const char* begin = text.data() + 2 * i;
        const auto [end, error] = std::from_chars(begin, begin + 2, parts[i], 16);
        // The end check rejects pairs such as "1G", where from_chars succeeds after the first
        // digit and stops early.
        if (error != std::errc() || end != begin + 2) return false;
    }
    // RGBTRIPLE is ordered blue, green, red, so the parts go in backwards: "FF8000" becomes {0,
    // 128, 255}. On failure the caller's colour is untouched.
    color = RGBTRIPLE{parts[2], parts[1], parts[0]};
    return true;
}

}  // namespace

CPositionImageWnd::CPositionImageWnd() : m_detachedInfo(std::make_unique<CPositionWndInfo>()) {
    // The zoom and scroll accessors use m_info without a null check, so it must point to an info
    // object before the first view arrives.
    m_info = m_detachedInfo.get();
    SetTool(std::make_unique<CPositionTool>(this));
    m_parkedTool = CreatePositionTool(this, kToolNormal);
}

CPositionImageWnd::~CPositionImageWnd() = default;

// One object for the whole program, created on first use and shared by every window of this class.
PositionSettings& CPositionImageWnd::Settings() {
    static PositionSettings settings;
    return settings;
}

CImageEditor* CPositionImageWnd::GetEngine() const { return m_view ? m_view->GetImageEditor() : nullptr; }

// ---- Attaching ----

void CPositionImageWnd::AttachToView(CRuvo2View* view, CPositionWndInfo* info) {
    if (!view || !info) {
        DetachFromView();
        return;
    }
    // Has to run before m_view changes, so that the tool lets go while the old view is still the
    // attached one. Attaching the same view again leaves the tool undisturbed.
    if (view != m_view) LetToolGoOfView();
    m_view = view;
    m_info = info;
    // Needs the new m_view, since both the view's area and the image size are read through its
    // engine.
    m_viewRect = EngineViewRect();
    m_frameRect = ClippedToImage(m_viewRect);
    if (IGeneralImageWindow* window = GetWindow()) {
        // The info may come from another moment or view, so its flags are set to the scroll bars
        // the window really has before the layout is updated.
        HScroll().visible = window->HasScrollBar(SB_HORZ) ? 1 : 0;
        VScroll().visible = window->HasScrollBar(SB_VERT) ? 1 : 0;
    }
    UpdateLayout();
    if (GetTool()->GetToolId() == kToolPlaceholder && m_parkedTool) SetTool(std::move(m_parkedTool));
    if (m_onZoomChanged) m_onZoomChanged();
}

void CPositionImageWnd::LetToolGoOfView() {
    if (!m_view) return;
    if (auto* tool = dynamic_cast<CPositionTool*>(GetTool())) tool->LetGoOfView();
}

void CPositionImageWnd::DetachFromView() {
    LetToolGoOfView();
    m_view = nullptr;
    m_info = m_detachedInfo.get();
    m_viewRect = m_frameRect = CRect();
    if (GetTool()->GetToolId() != kToolPlaceholder) {
        m_parkedTool = TakeTool();
        SetTool(std::make_unique<CPositionTool>(this));
    }
    // Hiding a scroll bar changes the client area. The hold spans those changes until the visible
    // flags agree with the window again.
    PushLayoutHold(false);
    if (IGeneralImageWindow* window = GetWindow()) {
        for (int bar : {SB_HORZ, SB_VERT})
            if (window->HasScrollBar(bar)) window->ShowScrollBar(bar, false);
    }
    HScroll().visible = VScroll().visible = 0;
    PopLayoutHold();
    CGeneralImageWnd::Render(true);
    if (m_onZoomChanged) m_onZoomChanged();
}

void CPositionImageWnd::Reattach() {
    // Runs the attach again with the same view and info to refresh the rectangles, scroll bar
    // flags and layout.
    if (HasImage() && IsReady()) AttachToView(m_view, m_info);
}

// Losing readiness frees the back buffer; regaining it goes through Reattach. A call that changes
// nothing returns at once, so the buffer is not dropped or rebuilt needlessly.
void CPositionImageWnd::SetReady(bool ready) {
    if (ready == m_ready) return;
    m_ready = ready;
    if (ready)
        Reattach();
    else
        FreeBackBuffer();
}

// ---- Zoom and scroll state of the attached view ----

void CPositionImageWnd::SetZoomFactor(int level) {
    // Stored in the info, so each info object keeps its own level when the window changes views.
    // Negative levels reduce the image.
    m_info->zoom = level;
    if (m_onZoomChanged) m_onZoomChanged();
}

int CPositionImageWnd::GetZoomFactor() const { return m_info->zoom; }

void CPositionImageWnd::SaveZoomState(int level, CPoint scroll) {
    m_info->savedZoom = level;
    m_info->savedScroll = scroll;
}

bool CPositionImageWnd::GetSavedZoomState(int& level, CPoint& scroll) const {
    level = m_info->savedZoom;
    scroll = m_info->savedScroll;
    return true;
}

// The reference points into the current info; one kept across an attach or detach would still
// refer to the previous state.
ScrollBarState& CPositionImageWnd::HScroll() { return m_info->hScroll; }
ScrollBarState& CPositionImageWnd::VScroll() { return m_info->vScroll; }

CSize CPositionImageWnd::GetImageSize() const {
    const CImageEditor* engine = GetEngine();
    return engine ? engine->GetImageSize() : CSize();
}

// ---- Rendering ----

void CPositionImageWnd::RebuildBackBuffer() {
    // 24 bits: every engine renders a page into it, the indexed one through
    // the page's palette, so no colour table has to follow the palette.
    if (IsReady()) CreateBackBuffer(24);
}

void CPositionImageWnd::Render(bool paint) {
    if (!CanRender()) return;
    CImageEditor* engine = GetEngine();
    // Starts from the whole image and is cut down to the visible part, so only that is rendered.
    CRect rect(CPoint(), GetImageSize());
    if (engine && IsReady() && m_buffer.IsCreated() && ClipToVisibleImage(rect))
        engine->RenderPageToDib(*this, rect.left, rect.top, rect.Width(), rect.Height(), -1, -1, !m_editLayerOnly,
                                false);
    CGeneralImageWnd::Render(paint);
}

void CPositionImageWnd::RenderRect(int x, int y, int w, int h) {
    CImageEditor* engine = GetEngine();
    if (!engine || !IsReady() || !m_buffer.IsCreated()) return;
    CRect rect(x, y, x + w, y + h);
    if (!ClipToVisibleImage(rect)) return;
    if (const int zoom = GetZoomFactor(); zoom < 0) {
        // In a reduced view the origin moves back to a multiple of the reduction: at zoom -4 a
        // left edge of 10 becomes 8. The right edge stays, so the rectangle only grows and still
        // covers the requested area.
        rect.left -= rect.left % -zoom;
        rect.top -= rect.top % -zoom;
    }
    engine->RenderPageToDib(*this, rect.left, rect.top, rect.Width(), rect.Height(), -1, -1, !m_editLayerOnly, false);
    CGeneralImageWnd::Render(true);
}

void CPositionImageWnd::RefreshBufferSize() {
    if (!HasImage() || !IsReady()) return;
    int width = GetImageSize().cx, height = GetImageSize().cy;
    ImageToClientSize(width, height);
    GetBufferExtent(width, height);
    // The buffer is rebuilt only if the extent needed for the present image and zoom differs from
    // its size. The new buffer then has to be rendered before it shows the page.
    if (width == m_buffer.GetWidth() && height == m_buffer.GetHeight()) return;
    RebuildBackBuffer();
    Render(true);
}

void CPositionImageWnd::PaintToScreen(IImagePaintTarget& target) {
    if (!m_view) {
        target.Fill(CRect(CPoint(), GetClientSize()), DefaultMarginColor());
        return;
    }
    PaintBufferAndMargins(target, m_marginColor);
    if (!IsFrameShown() || m_frameRect.IsRectEmpty() || !m_buffer.IsCreated()) return;
    // The same frame is needed twice: buffer coordinates for the source of each blit, client
    // coordinates for its target.
    CRect client = m_frameRect, buffer = m_frameRect;
    ImageRectToClient(client);
    ImageRectToBuffer(buffer);
    const int w = buffer.Width(), h = buffer.Height();
    auto side = [&](int bx, int by, int sw, int sh, int cx, int cy) {
        target.Blit(m_buffer, CRect(bx, by, bx + sw, by + sh), CPoint(cx, cy), true);
    };
    // The rows take the corners and the columns leave them out, so no pixel is blitted twice. A 10
    // by 5 frame gives two rows of 10 and two columns of 3; a height or width of 1 drops the
    // second row or column.
    side(buffer.left, buffer.top, w, 1, client.left, client.top);
    if (h > 1) side(buffer.left, buffer.bottom - 1, w, 1, client.left, client.top + h - 1);
    if (h > 2) {
        side(buffer.left, buffer.top + 1, 1, h - 2, client.left, client.top + 1);
        if (w > 1) side(buffer.right - 1, buffer.top + 1, 1, h - 2, client.left + w - 1, client.top + 1);
    }
}

// ---- Following the view ----

CRect CPositionImageWnd::EngineViewRect() const {
    const CImageEditor* engine = GetEngine();
    if (!engine) return CRect();
    // Scroll position and visible size of the view, which can reach beyond the image;
    // ClippedToImage cuts that off for the frame.
    return CRect(CPoint(engine->GetHScroll().position, engine->GetVScroll().position), engine->GetVisibleSize());
}

CRect CPositionImageWnd::ClippedToImage(const CRect& rect) const {
    CRect clipped;
    clipped.IntersectRect(rect, CRect(CPoint(), GetImageSize()));
    return clipped;
}

void CPositionImageWnd::PopViewRectHold() {
    // The last entry stays, because SetViewRect reads back() without testing for an empty stack.
    if (m_viewRectHold.size() > 1) m_viewRectHold.pop_back();
}

void CPositionImageWnd::SetViewRect(bool redraw) {
    if (!HasImage() || !IsReady() || !m_viewRectHold.back()) return;
    const CRect rect = EngineViewRect();
    if (rect == m_viewRect) return;
    m_viewRect = rect;
    const CRect clipped = ClippedToImage(rect);
    // The view's area can change while its part inside the image does not: in an image 100 wide, 0
    // to 200 and 0 to 250 both clip to 0 to 100, and no redraw is needed.
    const bool changed = !(clipped == m_frameRect);
    m_frameRect = clipped;
    if (redraw && changed) DrawViewFrame();
}

// Unlike SetViewRect, takes the view's area even during a hold and asks for the frame without
// comparing.
void CPositionImageWnd::ResetViewRect() {
    m_viewRect = EngineViewRect();
    m_frameRect = ClippedToImage(m_viewRect);
    DrawViewFrame();
}

void CPositionImageWnd::TrackViewRect() {
    if (!HasImage() || !IsReady()) return;
    if (!KeepRectVisible(EngineViewRect())) DrawViewFrame();
}

// Scrolls this window, each axis on its own, so that the view's new area stays in sight, and
// returns what ScrollToImagePos reports. The old area is kept first because the direction of the
// move decides how to scroll.
bool CPositionImageWnd::KeepRectVisible(const CRect& rect) {
    const CRect old = m_viewRect;
    m_viewRect = rect;
    m_frameRect = ClippedToImage(rect);
    const int zoom = GetZoomFactor();
    // In a reduced view one screen pixel covers several image pixels, so an old edge that
    // overhangs by no more than that still counts as inside.
    const int tolerance = zoom < 0 ? -zoom : 0;
    auto follow = [tolerance](int position, int shown, int oldLow, int oldHigh, int low, int high) {
        if (low > oldLow) {
            if (high > position + shown)
                return oldHigh > position + shown + tolerance ? position + (low - oldLow) : high - shown;
        } else if (low < oldLow) {
            if (low < position) return oldLow < position ? position + (low - oldLow) : low;
        } else if (low < position || high > position + shown) {
            // The low edge did not move, so only the size changed; if the area sticks out on
            // either side, scrolling starts at its low edge.
            return low;
        }
        return position;
    };
    const CSize shown = GetVisibleExtent();
    const int x = follow(HScroll().position, shown.cx, old.left, old.right, rect.left, rect.right);
    const int y = follow(VScroll().position, shown.cy, old.top, old.bottom, rect.top, rect.bottom);
    return ScrollToImagePos(x, y, true, false);
}

void CPositionImageWnd::OnViewScrolled(int dx, int dy) {
    if (!HasImage() || !IsReady()) return;
    m_viewRect = EngineViewRect();
    m_frameRect = ClippedToImage(m_viewRect);
    // Passes the view's movement as offsets, where KeepRectVisible passes positions. The frame is
    // requested separately only if no scroll was reported.
    if (!ScrollToImagePos(dx, dy, true, true)) DrawViewFrame();
}

// ---- The frame ----

void CPositionImageWnd::SetFrameRect(const CRect& rect) {
    // Moves the frame alone. m_viewRect keeps the view's last known area, so SetViewRect does not
    // move the frame back until the view itself changes.
    m_frameRect = ClippedToImage(rect);
    DrawViewFrame();
}

void CPositionImageWnd::SetFrameVisible(bool visible) {
    if (visible == m_frameVisible) return;
    m_frameVisible = visible;
    // Paints directly, since DrawViewFrame does nothing once the frame is hidden and the old one
    // would remain on screen.
    CGeneralImageWnd::Render(true);
}

void CPositionImageWnd::SetFrameForced(bool forced) {
    if (forced == m_frameForced) return;
    m_frameForced = forced;
    CGeneralImageWnd::Render(true);
}

// The frame is painted from the back buffer with every paint, so drawing and
// erasing it only asks for a paint.
void CPositionImageWnd::DrawViewFrame() {
    if (IsFrameShown()) CGeneralImageWnd::Render(true);
}

void CPositionImageWnd::EraseViewFrame() { CGeneralImageWnd::Render(true); }

// ---- Tools and options ----

int CPositionImageWnd::GetUserToolId() const {
    if (!m_view && m_parkedTool) return m_parkedTool->GetToolId();
    return GetTool()->GetToolId();
}

void CPositionImageWnd::SelectTool(int id) {
    // Covers ids read from the settings file as well; anything out of range selects the normal
    // tool.
    if (id < kToolNormal || id > kToolFreeCurve) id = kToolNormal;
    if (GetUserToolId() == id) return;
    if (!m_view && GetTool()->GetToolId() == kToolPlaceholder)
        m_parkedTool = CreatePositionTool(this, id);
    else
        SetTool(CreatePositionTool(this, id));
}

void CPositionImageWnd::SetEditLayerOnly(bool on) {
    m_editLayerOnly = on;
    // A full render, not just a paint, because the buffer still holds the page with the former
    // choice of layers.
    Render(true);
}

void CPositionImageWnd::SetMarginColor(const RGBTRIPLE& color) {
    m_marginColor = color;
    // Written as soon as it changes, which is why ExchangeSettings only reads this key.
    CIniFile(kIniName).WriteString(kSection, "MarginColor", FormatColor(color));
    Reattach();
    CGeneralImageWnd::Render(true);
}

void CPositionImageWnd::ExchangeSettings(bool save) {
    const CIniFile ini(kIniName);
    ini.ExchangeBool(save, kSection, "VisibleRangeFrm", m_frameVisible);
    ini.ExchangeBool(save, kSection, "SaveTool", m_saveTool);
    if (save) {
        ini.WriteInt(kSection, "ToolID", GetUserToolId());
        return;
    }
    // Relies on m_saveTool having been loaded just above. The id is written on every save, but
    // used only when that switch is on.
    if (m_saveTool) SelectTool(ini.GetInt(kSection, "ToolID", kToolNormal));
    RGBTRIPLE color = DefaultMarginColor();
    // A missing or malformed entry leaves m_marginColor as it was.
    if (ParseColor(ini.GetString(kSection, "MarginColor"), color)) m_marginColor = color;
}
