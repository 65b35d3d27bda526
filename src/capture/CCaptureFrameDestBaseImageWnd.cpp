/*
 * Composes animation frames into a tightly packed 24-bit frame buffer the size of the canvas,
 * copies that to the window's back buffer and paints it with centre lines and the rubber band.
 * Derived panes supply the canvas rectangle and RenderFrames, which can use ForEachOnionFrame and
 * ComposePart to draw. Refresh recomposes the frames, whereas Redraw reuses the frame buffer
 * unless its size changed, so a change of data has to go through Refresh. The band is never drawn
 * into a buffer, just onto the screen at paint time. Display settings pass between memory and an
 * ini file.
 */
#include "capture/CCaptureFrameDestBaseImageWnd.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "capture/CCaptureFrameDestImageToolMove.h"
#include "capture/CaptureLimits.h"
#include "core/CFrameCoordinateSystem.h"
#include "core/CIniFile.h"
#include "core/CanvasLimits.h"
#include "core/NumericFunctions.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "view/CGeneralImageToolPalm.h"
#include "view/CGeneralImageToolRoupe.h"

namespace {

constexpr const char* kSection = "General";

void FillBuffer(CDibSection& dib, const RGBTRIPLE& color) {
    if (!dib.IsCreated()) return;
    // Rows are stepped by the buffer's own pixel size, while three bytes are written per pixel, in
    // the order blue, green, red.
    const int bytes = dib.GetBytesPerPixel();
    for (int y = 0; y < dib.GetHeight(); ++y) {
        uint8_t* p = dib.GetRow(y);
        for (int x = 0; x < dib.GetWidth(); ++x, p += bytes)
            p[0] = color.rgbtBlue, p[1] = color.rgbtGreen, p[2] = color.rgbtRed;
    }
}

void PutBufferPixel(CDibSection& dib, int x, int y, const RGBTRIPLE& color) {
    // Points outside the buffer are dropped, so callers may pass edges that lie partly out of
    // view.
    if (x < 0 || y < 0 || x >= dib.GetWidth() || y >= dib.GetHeight()) return;
    uint8_t* p = dib.GetRow(y) + size_t(x) * size_t(dib.GetBytesPerPixel());
    p[0] = color.rgbtBlue, p[1] = color.rgbtGreen, p[2] = color.rgbtRed;
}

}  // namespace

RGBTRIPLE ColorRefToTriple(uint32_t color) {
    // A COLORREF has red in its low byte, while RGBTRIPLE begins with blue. So 0x0000FF becomes
    // blue 0, green 0, red 255.
    return RGBTRIPLE{uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)};
}

CRect NormaliseFixedCanvasRect(const CRect& rect) {
    const CanvasLimits& limits = GetCanvasLimits();
    CRect r = rect;
    r.NormalizeRect();
    // Left and top stop one short of the limit, which leaves room for a pixel and keeps the lower
    // bound of the next two clamps from passing the upper one. An empty rectangle at 10,10 ends up
    // as 10,10,11,11.
    r.left = std::clamp(int(r.left), -limits.width, limits.width - 1);
    r.top = std::clamp(int(r.top), -limits.height, limits.height - 1);
    r.right = std::clamp(int(r.right), int(r.left) + 1, limits.width);
    r.bottom = std::clamp(int(r.bottom), int(r.top) + 1, limits.height);
    return r;
}

CCaptureFrameDestBaseImageWnd::CCaptureFrameDestBaseImageWnd() = default;
CCaptureFrameDestBaseImageWnd::~CCaptureFrameDestBaseImageWnd() = default;

// ---- Zoom record ----

void CCaptureFrameDestBaseImageWnd::SaveZoomState(int level, CPoint scroll) {
    GetWndInfo().savedZoom = level;
    GetWndInfo().savedScroll = scroll;
}

// Reports success in every case, so before the first save the caller gets whatever the window info
// started with.
bool CCaptureFrameDestBaseImageWnd::GetSavedZoomState(int& level, CPoint& scroll) const {
    level = GetWndInfo().savedZoom;
    scroll = GetWndInfo().savedScroll;
    return true;
}

CSize CCaptureFrameDestBaseImageWnd::GetImageSize() const { return GetCanvasRect().Size(); }

CPoint CCaptureFrameDestBaseImageWnd::GetCanvasOrigin() const {
    const CRect canvas = GetCanvasRect();
    // A canvas whose corner is at -64,-32 has destination 0,0 at 64,32.
    return CPoint(-canvas.left, -canvas.top);
}

// ---- Buffers ----

void CCaptureFrameDestBaseImageWnd::RebuildBackBuffer() {
    if (IsReady()) CreateBackBuffer(24);
}

void CCaptureFrameDestBaseImageWnd::FreeBackBuffer() {
    CGeneralImageWnd::FreeBackBuffer();
    // Swapping with an empty vector gives the memory back, which clear would not do. With the flag
    // reset, the next EnsureCanvasBuffer makes a new buffer.
    std::vector<uint8_t>().swap(m_frameBuffer);
    m_frameBufferSize = CSize();
    m_hasFrameBuffer = false;
}

// True tells the caller that the old contents are gone, even when no new buffer could be made. In
// that case m_hasFrameBuffer stays false, and each further call tries again and returns true.
bool CCaptureFrameDestBaseImageWnd::EnsureCanvasBuffer() {
    const CSize size = GetImageSize();
    if (m_hasFrameBuffer && size == m_frameBufferSize) return false;
    std::vector<uint8_t>().swap(m_frameBuffer);
    m_hasFrameBuffer = false;
    m_frameBufferSize = size;
    // Negative sides count as 0, and the product is taken in 64 bits so that large sides cannot
    // overflow before the limit is tested.
    const int64_t pixels = int64_t(std::max(0, int(size.cx))) * int64_t(std::max(0, int(size.cy)));
    // A canvas too large to hold shows the background alone.
    if (pixels > kMaxCanvasPixels) return true;
    try {
        // Three bytes per pixel with no padding between rows: a 256 by 256 canvas takes 196608
        // bytes. BlitCanvas relies on this when it passes the width as the row length.
        m_frameBuffer.resize(size_t(pixels) * 3);
        m_hasFrameBuffer = true;
    } catch (const std::bad_alloc&) {
        // Running out of memory ends like an oversized canvas, with the background alone.
        std::vector<uint8_t>().swap(m_frameBuffer);
    }
    return true;
}

void CCaptureFrameDestBaseImageWnd::FillBackground() {
    if (!m_hasFrameBuffer || m_frameBuffer.empty()) return;
    const RGBTRIPLE c = ColorRefToTriple(m_settings.bgColor);
    for (size_t i = 0; i + 2 < m_frameBuffer.size(); i += 3)
        m_frameBuffer[i] = c.rgbtBlue, m_frameBuffer[i + 1] = c.rgbtGreen, m_frameBuffer[i + 2] = c.rgbtRed;
}

// ---- Drawing ----

void CCaptureFrameDestBaseImageWnd::Redraw(bool paint, bool /*overlay*/) {
    // The window repaints the margins, centre lines and band with every
    // paint, so the overlay needs no separate pass here.
    if (!CanRender() || !IsReady()) return;
    // Frames are composed here only for a buffer made anew. Otherwise the last composition is
    // shown again, which keeps scrolling and repainting cheap.
    if (EnsureCanvasBuffer()) RenderFrames(false);
    CRect canvas(CPoint(), GetImageSize());
    if (ClipToVisibleImage(canvas)) BlitCanvas();
    if (paint && GetWindow()) GetWindow()->Invalidate();
}

void CCaptureFrameDestBaseImageWnd::BlitCanvas() {
    // Without a frame buffer the whole back buffer gets the background colour, so no old picture
    // remains.
    if (!m_hasFrameBuffer) {
        FillBuffer(m_buffer, ColorRefToTriple(m_settings.bgColor));
        return;
    }
    BlitImageToBackBuffer(m_frameBuffer.data(), m_frameBufferSize.cx, m_settings.visibleCenterline,
                          ColorRefToTriple(m_settings.centerline), GetCanvasOrigin());
}

void CCaptureFrameDestBaseImageWnd::Refresh() {
    if (!IsReady() || !HasImage()) return;
    UpdateViewExtent();
    // The hold spans the scroll bar update because the back buffer is rebuilt only afterwards.
    // Each push needs its pop, or drawing would stay held.
    PushRenderHold(false);
    UpdateScrollBars();
    PopRenderHold();
    RebuildBackBuffer();
    // Called directly because Redraw composes nothing while the buffer keeps its size.
    RenderFrames(false);
    Redraw(true, true);
}

// Takes canvas coordinates and draws into the back buffer, so the box lasts until the next
// BlitCanvas paints over it.
void CCaptureFrameDestBaseImageWnd::DrawBoundBox(CRect rect) {
    if (!m_buffer.IsCreated()) return;
    ImageRectToBuffer(rect);
    if (rect.IsRectEmpty()) return;
    const RGBTRIPLE c = ColorRefToTriple(m_settings.boundBoxColor);
    // Limiting the loops to the buffer keeps a huge or mostly hidden box cheap. An edge that is
    // itself outside is dropped in PutBufferPixel.
    const int x0 = std::max(0, int(rect.left)), x1 = std::min(m_buffer.GetWidth(), int(rect.right));
    const int y0 = std::max(0, int(rect.top)), y1 = std::min(m_buffer.GetHeight(), int(rect.bottom));
    for (int x = x0; x < x1; ++x)
        PutBufferPixel(m_buffer, x, rect.top, c), PutBufferPixel(m_buffer, x, rect.bottom - 1, c);
    for (int y = y0; y < y1; ++y)
        PutBufferPixel(m_buffer, rect.left, y, c), PutBufferPixel(m_buffer, rect.right - 1, y, c);
}

void CCaptureFrameDestBaseImageWnd::PaintToScreen(IImagePaintTarget& target) {
    // The buffer goes first, since it would cover the lines and the band if painted after them.
    PaintBufferAndMargins(target, ColorRefToTriple(m_settings.bgColor));
    if (m_settings.visibleCenterline) PaintCenterlineMargins(target);
    PaintBand(target);
}

// Inside the canvas the lines come with the back buffer, as BlitCanvas asks for them there. This
// adds their continuation through the margins.
void CCaptureFrameDestBaseImageWnd::PaintCenterlineMargins(IImagePaintTarget& target) const {
    const CSize client = GetClientSize();
    CRect canvas(CPoint(), GetImageSize());
    ImageRectToClient(canvas);
    // A rectangle of one canvas pixel is mapped, and its top-left client pixel places both lines,
    // which stay one pixel wide at any zoom.
    CRect origin(GetCanvasOrigin(), CSize(1, 1));
    ImageRectToClient(origin);
    const RGBTRIPLE c = ColorRefToTriple(m_settings.centerline);
    const int x = origin.left, y = origin.top;
    if (x >= canvas.left && x < canvas.right) {
        // A canvas from 20 to 220 in a window 300 high gets strips 0 to 20 and 220 to 300. The max
        // calls make a strip empty, not reversed, when the canvas reaches past the window.
        target.Fill(CRect(x, 0, x + 1, std::max(0, int(canvas.top))), c);
        target.Fill(CRect(x, canvas.bottom, x + 1, std::max(int(canvas.bottom), int(client.cy))), c);
    } else {
        // The line misses the canvas altogether, so nothing of it is in the buffer and it runs the
        // full height.
        target.Fill(CRect(x, 0, x + 1, client.cy), c);
    }
    if (y >= canvas.top && y < canvas.bottom) {
        target.Fill(CRect(0, y, std::max(0, int(canvas.left)), y + 1), c);
        target.Fill(CRect(canvas.right, y, std::max(int(canvas.right), int(client.cx)), y + 1), c);
    } else {
        target.Fill(CRect(0, y, client.cx, y + 1), c);
    }
}

void CCaptureFrameDestBaseImageWnd::PaintBand(IImagePaintTarget& target) const {
    if (!IsReady() || m_band.IsRectEmpty() || !m_buffer.IsCreated()) return;
    // The same band is needed twice: in client coordinates for where to paint and in buffer
    // coordinates for which pixels to copy.
    CRect client = m_band, buffer = m_band;
    ImageRectToClient(client);
    ImageRectToBuffer(buffer);
    CRect canvas(CPoint(), GetImageSize());
    ImageRectToClient(canvas);
    CRect clip;
    if (!clip.IntersectRect(canvas, CRect(CPoint(), GetClientSize()))) return;
    // Each edge a one-pixel strip copied inverted, cut to the canvas.
    const int w = buffer.Width(), h = buffer.Height();
    auto edge = [&](int bx, int by, int sw, int sh, int cx, int cy) {
        CRect dest(cx, cy, cx + sw, cy + sh);
        CRect cut;
        if (!cut.IntersectRect(dest, clip)) return;
        // What is cut off the target is cut off the source by the same amount. A strip starting at
        // client -5 and cut at 0 reads from bx + 5, so the pixels still match their place.
        const CRect source(bx + (cut.left - cx), by + (cut.top - cy), bx + (cut.right - cx), by + (cut.bottom - cy));
        // The inverted pixels come from the back buffer, not the screen, so painting the band
        // twice gives the same picture instead of erasing it.
        target.Blit(m_buffer, source, CPoint(cut.left, cut.top), true);
    };
    edge(buffer.left, buffer.top, w, 1, client.left, client.top);
    if (h > 1) edge(buffer.left, buffer.bottom - 1, w, 1, client.left, client.top + h - 1);
    // Corners belong to the horizontal strips, so the sides cover the rows between: 8 for a band
    // 10 high, none for a height of 1 or 2.
    if (h > 2) {
        edge(buffer.left, buffer.top + 1, 1, h - 2, client.left, client.top + 1);
        if (w > 1) edge(buffer.right - 1, buffer.top + 1, 1, h - 2, client.left + w - 1, client.top + 1);
    }
}

// Only asks for a repaint; PaintBand does the drawing when it comes.
void CCaptureFrameDestBaseImageWnd::DrawBand() {
    if (IsReady() && !m_band.IsRectEmpty() && GetWindow()) GetWindow()->Invalidate();
}

void CCaptureFrameDestBaseImageWnd::FlushDirtyRect() {
    if (!IsReady() || m_band.IsRectEmpty()) return;
    // Emptied before the repaint is requested, so that the next paint leaves the band out.
    m_band = CRect();
    if (GetWindow()) GetWindow()->Invalidate();
}

// ---- Settings ----

void CCaptureFrameDestBaseImageWnd::ExchangeSettings(const std::string& iniName, bool save) {
    const CIniFile ini(iniName);
    Settings& s = m_settings;
    auto color = [&](const char* key, uint32_t& value) {
        int v = int(value);
        ini.ExchangeInt(save, kSection, key, v);
        // Keeps the three colour bytes and drops the rest, so a stored -1 loads as 0xFFFFFF.
        value = uint32_t(v) & 0xFFFFFF;
    };
    color("BGColor", s.bgColor);
    ini.ExchangeBool(save, kSection, "VisibleCenterline", s.visibleCenterline);
    ini.ExchangeBool(save, kSection, "VisiblePrev2Frame", s.visiblePrev2Frame);
    ini.ExchangeBool(save, kSection, "VisiblePrev1Frame", s.visiblePrev1Frame);
    ini.ExchangeBool(save, kSection, "VisibleNext1Frame", s.visibleNext1Frame);
    color("Centerline", s.centerline);
    color("BoundBoxColor", s.boundBoxColor);
    ini.ExchangeBool(save, kSection, "Onionskin", s.onionskin);
    if (save) return;
    int l = 0, t = 0, r = 0, b = 0;
    char tail = 0;
    const std::string rect = ini.GetString(kSection, "FixedCanvasRect");
    // The extra character catches trailing text: "0,0,256,256" yields 4 and is taken,
    // "0,0,256,256x" yields 5 and is ignored. A missing or malformed entry keeps the present
    // rectangle.
    if (std::sscanf(rect.c_str(), "%d,%d,%d,%d%c", &l, &t, &r, &b, &tail) == 4)
        s.fixedCanvasRect = NormaliseFixedCanvasRect(CRect(l, t, r, b));
    ini.ExchangeBool(false, kSection, "FixedCanvas", s.fixedCanvas);
}

void CCaptureFrameDestBaseImageWnd::SetFixedCanvas(const std::string& iniName, bool on) {
    m_settings.fixedCanvas = on;
    CIniFile(iniName).WriteBool(kSection, "FixedCanvas", on);
}

void CCaptureFrameDestBaseImageWnd::SetFixedCanvasRect(const std::string& iniName, const CRect& rect, bool centred) {
    const CIniFile ini(iniName);
    ini.WriteBool(kSection, "FixedCanvasRect00Center", centred);
    // Normalised before it is written, so the file and the settings hold the same rectangle.
    m_settings.fixedCanvasRect = NormaliseFixedCanvasRect(rect);
    const CRect& r = m_settings.fixedCanvasRect;
    // Four ints of at most 11 characters, three commas and the terminator need 48 bytes.
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", int(r.left), int(r.top), int(r.right), int(r.bottom));
    ini.WriteString(kSection, "FixedCanvasRect", text);
}

// ---- Shared steps ----

void CCaptureFrameDestBaseImageWnd::OnionOrder(int n, int c, bool prev2, bool prev1, bool next1,
                                               const std::function<void(int, bool)>& fn) {
    if (n <= 0) return;
    auto wrap = [n](int x) { return WrapInclusive(x, n - 1); };
    // With two frames, two steps back is the current frame again, hence the minimum of three. For
    // n = 5 and c = 0 with all switches on, the order is 3, 4, 0, 1, so the next frame lies over
    // the current one.
    if (n >= 3 && prev2) fn(wrap(c - 2), true);
    if (n >= 2 && prev1) fn(wrap(c - 1), true);
    fn(c, false);
    if (n >= 2 && next1) fn(wrap(c + 1), true);
}

void CCaptureFrameDestBaseImageWnd::ForEachOnionFrame(int n, int c, const std::function<void(int, bool)>& fn) const {
    OnionOrder(n, c, m_settings.visiblePrev2Frame, m_settings.visiblePrev1Frame, m_settings.visibleNext1Frame, fn);
}

int CCaptureFrameDestBaseImageWnd::PartOpacity(int alpha, bool onion, bool onionskin) {
    // Onion frames keep four tenths of their opacity, rounded down: 100 becomes 40 and 55 becomes
    // 22. Multiplying first preserves the precision.
    return onion && onionskin ? alpha * 4 / 10 : alpha;
}

void CCaptureFrameDestBaseImageWnd::ComposePart(const DestPartSource& part, CPoint framePos, bool onion,
                                                const CFrameCoordinateSystem& system) {
    if (!part.engine || !part.pixels || !m_hasFrameBuffer) return;
    const CRect rect = system.GetRect(part.dest, part.size);
    const CRect canvas = GetCanvasRect();
    // Frame position plus part offset minus canvas corner: 10 + 5 - (-64) = 79. The sums stop at
    // the limit instead of wrapping, and widening to 64 bits before negating keeps the smallest
    // int valid.
    CPoint at(SaturatingAdd(SaturatingAdd(framePos.x, rect.left), -int64_t(canvas.left)),
              SaturatingAdd(SaturatingAdd(framePos.y, rect.top), -int64_t(canvas.top)));
    part.engine->CompositePart(m_frameBuffer.data(), m_frameBufferSize, nullptr, at, part.pixels, part.rowLength,
                               part.size.cx, part.size.cy, part.invert, part.rotate, part.blend,
                               PartOpacity(part.alpha, onion, m_settings.onionskin), part.transparent, part.palette,
                               system);
}

// ---- The move tool and the window around ----

void CCaptureFrameDestBaseImageWnd::SetToolKind(int kind) {
    // Choosing the kind in use again keeps the existing tool object and whatever state it holds.
    if (kind == GetToolKind()) return;
    switch (kind) {
    case kToolMove: SetTool(MakeMoveTool()); break;
    case kToolRoupe: SetTool(std::make_unique<CGeneralImageToolRoupe>(this, kToolRoupe)); break;
    case kToolPalm: SetTool(std::make_unique<CGeneralImageToolPalm>(this, nullptr, kToolPalm)); break;
    default: break;
    }
}

// Kinds start at 1, so the 0 returned without a tool differs from all of them and the first
// SetToolKind takes effect.
int CCaptureFrameDestBaseImageWnd::GetToolKind() const { return GetTool() ? GetTool()->GetToolId() : 0; }

CSize CCaptureFrameDestBaseImageWnd::GetDestEditUnit() const { return DestEditUnit(m_editUnit1, m_editUnit2); }

void CCaptureFrameDestBaseImageWnd::ShowStatus(const std::string& text) const {
    // An unset hook must be tested, as calling an empty std::function throws.
    if (GetPaneHooks().status)
        GetPaneHooks().status(text);
    else
        Host().SetStatusText(text);
}

void CCaptureFrameDestBaseImageWnd::NotifyListsChanged() const {
    if (GetPaneHooks().listsChanged) GetPaneHooks().listsChanged();
}
