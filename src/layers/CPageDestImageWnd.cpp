/*
 * Draws the edit page, and if wanted the two pages before it, at their frame destinations.
 * ComposePages paints them into a 24-bit canvas covering the frame bounds plus a margin, Render
 * copies the visible part to the back buffer, and PaintToScreen adds margins and centre lines.
 * Attach and Detach choose the view, its zoom and scroll record and the working tool, which is
 * parked behind a placeholder while detached. Nothing is composed by RefreshAll until the window
 * is ready and a view is attached; m_canvas, m_canvasSize and m_canvasError change together.
 */
#include "layers/CPageDestImageWnd.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/NumericFunctions.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "layers/CPageDestImageTool.h"
#include "layers/ILayerPanelNotify.h"
#include "platform/CCmdUI.h"
#include "platform/Host.h"
#include "view/CGeneralImageToolPalm.h"
#include "view/CGeneralImageToolRoupe.h"
#include "view/CRuvo2View.h"
#include "view/DragGeometry.h"

namespace {

CPageDestImageWnd* g_window = nullptr;
std::function<CPageDestImageWnd*()> g_builder;
std::function<void(CCmdUI&)> g_unbuiltRule;

constexpr const char* kIniName = "FloatWnd\\PageDest.ini";
constexpr const char* kSection = "General";

// COLORREF keeps red in the low byte while RGBTRIPLE starts with blue, so the bytes swap ends:
// 0x0000FF, pure red, becomes {0, 0, 255}.
RGBTRIPLE ToTriple(COLORREF color) { return RGBTRIPLE{uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)}; }

// Returns null for an id it doesn't build, which SelectTool takes as a request to keep the present
// tool.
std::unique_ptr<CGeneralImageTool> MakeTool(CPageDestImageWnd* window, int id) {
    switch (id) {
    case CPageDestImageWnd::kToolMove: return std::make_unique<CPageDestImageToolMove>(window);
    case CPageDestImageWnd::kToolRoupe: return std::make_unique<CGeneralImageToolRoupe>(window, id);
    case CPageDestImageWnd::kToolPalm: return std::make_unique<CGeneralImageToolPalm>(window, nullptr, id);
    default: return nullptr;
    }
}

// The absolute destinations of relative frames follow the pages before them.
void ResolveDestinations(CRuvo2Data& data) {
    // Each page's result is the base for the next, so the pages must be walked in order. Page 0 at
    // 10 followed by two pages relative by 5 gives 10, 15 and 20.
    int x = 0, y = 0;
    for (int i = 0; i < data.GetPageCount(); ++i) {
        CPageFrame& frame = data.GetPage(i)->GetFrame();
        x = frame.GetDestX().Resolve(x);
        y = frame.GetDestY().Resolve(y);
    }
}

}  // namespace

CPageDestImageWnd* GetPageDestImageWnd() { return g_window; }

void SetPageDestWindowBuilder(std::function<CPageDestImageWnd*()> builder, std::function<void(CCmdUI&)> unbuiltRule) {
    g_builder = std::move(builder);
    g_unbuiltRule = std::move(unbuiltRule);
}

// An existing window is returned as it is; without one the builder runs, and with no builder set
// the result is null.
CPageDestImageWnd* BuildPageDestImageWnd() { return g_window || !g_builder ? g_window : g_builder(); }

void UpdateUnbuiltPageDestCommand(CCmdUI& ui) {
    if (g_unbuiltRule)
        g_unbuiltRule(ui);
    else
        ui.Enable(false);
}

void RefreshPageDestWindow(const IUndoRedoView* view) {
    // A null view never matches, because a shown view is required first. Refreshes for other views
    // are dropped here, so callers need not check.
    const CRuvo2View* shown = g_window ? g_window->GetView() : nullptr;
    if (shown && static_cast<const IUndoRedoView*>(shown) == view) g_window->RefreshAll();
}

// m_info points at the detached record from the start, so zoom and scroll calls work before a view
// is attached. The move tool waits in m_parkedTool until then, and the first window made becomes
// the one GetPageDestImageWnd returns.
CPageDestImageWnd::CPageDestImageWnd() : m_info(&m_detachedInfo) {
    SetTool(std::make_unique<CPageDestImageTool>(this));
    m_parkedTool = MakeTool(this, kToolMove);
    if (!g_window) g_window = this;
}

CPageDestImageWnd::~CPageDestImageWnd() {
    if (g_window == this) g_window = nullptr;
}

CRuvo2Data* CPageDestImageWnd::GetData() const { return m_view ? &m_view->GetData() : nullptr; }

CImageEditor* CPageDestImageWnd::GetEngine() const { return m_view ? m_view->GetImageEditor() : nullptr; }

// Creates the record on first use and keeps it after detaching, so a view gets its zoom and scroll
// back. The record lives behind a unique_ptr, so m_info stays valid when further views are added.
CPageDestWndInfo& CPageDestImageWnd::InfoOf(const CRuvo2View* view) {
    std::unique_ptr<CPageDestWndInfo>& info = m_infos[view];
    if (!info) info = std::make_unique<CPageDestWndInfo>();
    return *info;
}

// Detaching comes first because m_info points at the record that is erased next.
void CPageDestImageWnd::ForgetView(const void* view) {
    if (view == m_view) Detach();
    m_infos.erase(view);
}

// ---- Attaching ----

void CPageDestImageWnd::Attach(CRuvo2View* view) {
    // A view without an image editor has nothing to compose, so it counts as detaching.
    if (!view || !view->GetImageEditor()) {
        Detach();
        return;
    }
    m_view = view;
    m_info = &InfoOf(view);
    if (IGeneralImageWindow* window = GetWindow()) {
        HScroll().visible = window->HasScrollBar(SB_HORZ) ? 1 : 0;
        VScroll().visible = window->HasScrollBar(SB_VERT) ? 1 : 0;
    }
    // The user's tool takes over from the placeholder. When switching straight from one view to
    // another the tool is already active and stays.
    if (GetTool()->GetToolId() == kToolPlaceholder && m_parkedTool) SetTool(std::move(m_parkedTool));
    RefreshAll();
    if (m_onZoomChanged) m_onZoomChanged();
}

void CPageDestImageWnd::Detach() {
    m_view = nullptr;
    m_info = &m_detachedInfo;
    // Guards a repeated Detach: the second call would otherwise park the placeholder in place of
    // the user's tool.
    if (!m_parkedTool) {
        m_parkedTool = TakeTool();
        SetTool(std::make_unique<CPageDestImageTool>(this));
    }
    // Layout is held until both the bars and their visible flags are off, so it doesn't run on a
    // half-changed state.
    PushLayoutHold(false);
    if (IGeneralImageWindow* window = GetWindow()) {
        for (int bar : {SB_HORZ, SB_VERT})
            if (window->HasScrollBar(bar)) window->ShowScrollBar(bar, false);
    }
    HScroll().visible = VScroll().visible = 0;
    PopLayoutHold();
    m_canvas.clear();
    m_canvas.shrink_to_fit();
    m_canvasSize = CSize();
    m_canvasError.clear();
    CGeneralImageWnd::Render(true);
    if (m_onZoomChanged) m_onZoomChanged();
}

// Becoming ready lays out first, since the refresh builds the buffer and picture on that layout.
// Leaving the state frees the buffer and, through the override, the canvas.
void CPageDestImageWnd::SetReady(bool ready) {
    if (ready == m_ready) return;
    m_ready = ready;
    if (ready) {
        UpdateLayout();
        RefreshAll();
    } else {
        FreeBackBuffer();
    }
}

// ---- Settings and tools ----

void CPageDestImageWnd::ExchangeSettings(bool save, bool& visibleMainToolBar) {
    const CIniFile ini(kIniName);
    PageDestSettings& s = m_settings;
    // The colours pass through int variables because that is what ExchangeInt reads and writes.
    int bg = int(s.bgColor), line = int(s.centerline);
    ini.ExchangeBool(save, kSection, "VisibleMainToolBar", visibleMainToolBar);
    ini.ExchangeInt(save, kSection, "BGColor", bg);
    ini.ExchangeBool(save, kSection, "VisibleCenterline", s.visibleCenterline);
    ini.ExchangeBool(save, kSection, "VisiblePrev2Page", s.visiblePrev2Page);
    ini.ExchangeBool(save, kSection, "VisiblePrev1Page", s.visiblePrev1Page);
    ini.ExchangeInt(save, kSection, "Centerline", line);
    ini.ExchangeBool(save, kSection, "EnableEditUnit", s.enableEditUnit);
    ini.ExchangeBool(save, kSection, "EnableEditUnit2", s.enableEditUnit2);
    if (save) return;
    // Just the 24 colour bits of a loaded value are kept: 0x12FF8040 becomes 0xFF8040.
    s.bgColor = COLORREF(bg) & 0xFFFFFF;
    s.centerline = COLORREF(line) & 0xFFFFFF;
    // The two units exclude each other; if the file has both on, the first stays, the same
    // precedence as in GetDestEditUnit.
    if (s.enableEditUnit) s.enableEditUnit2 = false;
}

// While detached the active tool is the placeholder, so the parked one is reported as the user's
// choice.
int CPageDestImageWnd::GetUserToolId() const {
    if (!m_view && m_parkedTool) return m_parkedTool->GetToolId();
    return GetTool()->GetToolId();
}

void CPageDestImageWnd::SelectTool(int id) {
    if (GetUserToolId() == id) return;
    std::unique_ptr<CGeneralImageTool> tool = MakeTool(this, id);
    if (!tool) return;
    // A tool chosen while detached replaces the parked one and becomes active at the next Attach.
    if (!m_view && GetTool()->GetToolId() == kToolPlaceholder)
        m_parkedTool = std::move(tool);
    else
        SetTool(std::move(tool));
}

// ---- Zoom and scroll state of the attached view ----

void CPageDestImageWnd::SetZoomFactor(int level) {
    m_info->zoom = level;
    if (m_onZoomChanged) m_onZoomChanged();
}

void CPageDestImageWnd::SaveZoomState(int level, CPoint scroll) {
    m_info->savedZoom = level;
    m_info->savedScroll = scroll;
}

// There is a record in both states, the view's or the detached one, so this can't fail.
bool CPageDestImageWnd::GetSavedZoomState(int& level, CPoint& scroll) const {
    level = m_info->savedZoom;
    scroll = m_info->savedScroll;
    return true;
}

// ---- The canvas ----

CRect CPageDestImageWnd::GetCanvasRect() const {
    // The margin is added on both sides, so each dimension grows by twice kCanvasMargin.
    const CRuvo2Data* data = GetData();
    if (!data) return CRect();
    CRect rect = data->GetFrameBounds();
    rect.InflateRect(kCanvasMargin, kCanvasMargin);
    return rect;
}

// A standing error gives an empty size, so the pane treats the window as having no image.
CSize CPageDestImageWnd::GetImageSize() const {
    if (!m_view || !m_canvasError.empty()) return CSize();
    return GetCanvasRect().Size();
}

bool CPageDestImageWnd::MakeCanvas(CSize size) {
    // Multiplied in 64 bits, because 50000 x 50000 is 2,500,000,000 and would overflow a 32-bit
    // int before the limit could be tested.
    const int64_t pixels = int64_t(size.cx) * int64_t(size.cy);
    if (size.cx <= 0 || size.cy <= 0 || pixels > kMaxCanvasPixels) {
        m_canvasError = "フレーム表示先の範囲が大きすぎるため表示できません。";
    } else {
        try {
            // Old bytes may remain after the resize; ComposePages fills the canvas with the
            // background before drawing.
            m_canvas.resize(size_t(pixels) * 3);
            m_canvasSize = size;
            m_canvasError.clear();
            return true;
        } catch (const std::bad_alloc&) {
            m_canvasError = "メモリが足りないためフレーム表示先を表示できません。";
        }
    }
    // Reached from both failures. Canvas and size are emptied together, so m_canvasSize does not
    // describe memory that is gone.
    m_canvas.clear();
    m_canvas.shrink_to_fit();
    m_canvasSize = CSize();
    Host().SetStatusText(m_canvasError);
    return false;
}

void CPageDestImageWnd::ComposePages(bool render) {
    CRuvo2Data* data = GetData();
    if (!data || !GetEngine()) return;
    const CRect rect = GetCanvasRect();
    // Between no canvas and a canvas the image size changes: the pane lays out again.
    bool relayout = false;
    // With an error standing, the allocation is tried again at each call, so the picture returns
    // once the bounds shrink enough.
    if (rect.Size() != m_canvasSize || !m_canvasError.empty()) {
        const bool hadError = !m_canvasError.empty();
        const bool made = MakeCanvas(rect.Size());
        // True when the error state flips: a canvas made after an error (true == true), or one
        // lost without an earlier error (false == false). A plain change of size, or a repeated
        // failure, gives false.
        relayout = made == hadError;
        if (!made) {
            if (relayout) Rebuild();
            return;
        }
    }
    // Set even when the size is unchanged, since moving a frame can shift the bounds without
    // resizing them.
    m_canvasOrigin = rect.TopLeft();
    const RGBTRIPLE back = ToTriple(m_settings.bgColor);
    // One row pixel by pixel, the others copied from it.
    const size_t row = size_t(m_canvasSize.cx) * 3;
    for (size_t i = 0; i < row; i += 3) {
        m_canvas[i] = back.rgbtBlue;
        m_canvas[i + 1] = back.rgbtGreen;
        m_canvas[i + 2] = back.rgbtRed;
    }
    for (size_t at = row; at < m_canvas.size(); at += row) std::memcpy(&m_canvas[at], m_canvas.data(), row);
    // DrawPage reads the absolute destinations, so relative ones are resolved before the first
    // page is drawn.
    ResolveDestinations(*data);
    const int n = data->GetPageCount(), e = data->GetCurrentPageIndex();
    if (e < 0 || e >= n) return;
    // Oldest first, so the edit page ends on top. Page numbers wrap: with 3 pages and page 0
    // edited, -2 becomes 1 and -1 becomes 2. With 2 pages, two back would be the edit page itself,
    // hence the test for 3.
    if (n >= 3 && m_settings.visiblePrev2Page) DrawPage(*data->GetPage(WrapInclusive(e - 2, n - 1)));
    if (n >= 2 && m_settings.visiblePrev1Page) DrawPage(*data->GetPage(WrapInclusive(e - 1, n - 1)));
    DrawPage(*data->GetPage(e));
    if (relayout)
        Rebuild();
    else if (render)
        Render(true);
}

void CPageDestImageWnd::DrawPage(const CPage& page) {
    CImageEditor* engine = GetEngine();
    CRuvo2Data& data = *GetData();
    // The merged image is made on demand for pages that have none yet; a page still without one
    // afterwards is left out.
    if (!page.GetDisplayImage()) engine->UpdatePageComposite(const_cast<CPage&>(page), true, false);
    const uint8_t* pixels = page.GetDisplayImage();
    if (!pixels) return;
    const CSize size(page.GetWidth(), page.GetHeight());
    const CFrameCoordinateSystem& coordinates = data.GetFrameCoordinateSystem();
    // Turns frame coordinates into canvas coordinates: a page starting at -20 with the canvas
    // origin at -36 starts at canvas column 16.
    CPoint position = coordinates.GetRect(page.GetFrame().GetDestPoint(), size).TopLeft() - m_canvasOrigin;
    const CPaletteEditor* palettes = m_view->GetPaletteEditor();
    const CRuvo2Palette* palette = palettes ? palettes->GetPaletteOfPage(&page) : nullptr;
    const bool transparent = page.GetFrame().GetTransparent() != 0;
    if (!transparent && CopyOpaque(pixels, size, position, engine->GetBytesPerPixel(), palette)) return;
    engine->CompositePart(m_canvas.data(), m_canvasSize, nullptr, position, pixels, size.cx, size.cx, size.cy, 0, 0, 0,
                          100, transparent, palette, coordinates);
}

// An opaque page needs no blending: its rows go straight into the canvas
// (through the palette for an indexed page). False for other depths.
bool CPageDestImageWnd::CopyOpaque(const uint8_t* pixels, CSize size, CPoint position, int bytesPerPixel,
                                   const CRuvo2Palette* palette) {
    // True means that no blending is needed. An indexed page without usable palette tables also
    // returns true and so stays undrawn, while other depths return false and go to CompositePart.
    if (bytesPerPixel != 3 && (bytesPerPixel != 1 || !palette || !palette->HasTables())) return bytesPerPixel == 1;
    CRect drawn(position, size);
    // A page wholly outside the canvas is finished here. Past this point the drawn part lies
    // inside both images, so the row copies stay within them.
    if (!drawn.IntersectRect(CRect(drawn), CRect(CPoint(), m_canvasSize))) return true;
    const int width = drawn.Width(), colors = palette ? palette->GetColorCount() : 0;
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        uint8_t* dst = &m_canvas[(size_t(y) * size_t(m_canvasSize.cx) + size_t(drawn.left)) * 3];
        // Skips the clipped part of the source: with position.x at -4, drawn.left is 0 and reading
        // starts at source column 4.
        const size_t sourceOffset = size_t(y - position.y) * size_t(size.cx) + size_t(drawn.left - position.x);
        if (bytesPerPixel == 3) {
            std::memcpy(dst, pixels + sourceOffset * 3, size_t(width) * 3);
            continue;
        }
        const uint8_t* src = pixels + sourceOffset;
        for (int x = 0; x < width; ++x, dst += 3) {
            // An index beyond the palette's colours is drawn black instead of reading past the
            // table.
            if (src[x] < colors)
                std::memcpy(dst, palette->GetColor(src[x]), 3);
            else
                dst[0] = dst[1] = dst[2] = 0;
        }
    }
    return true;
}

// Where frame coordinate (0, 0) lies in the canvas; the centre lines cross there. An origin of -36
// gives 36.
CPoint CPageDestImageWnd::OriginInCanvas() const { return CPoint() - m_canvasOrigin; }

void CPageDestImageWnd::RefreshAll() {
    if (!IsReady() || !m_view) return;
    UpdateViewExtent();
    // Rendering is held while the scroll bars change, as buffer and canvas are not yet rebuilt.
    // The picture is drawn once, at the end.
    PushRenderHold(false);
    UpdateScrollBars();
    PopRenderHold();
    RebuildBackBuffer();
    ComposePages(false);
    Render(true);
}

void CPageDestImageWnd::RefreshAfterMove() {
    CRuvo2Data* data = GetData();
    if (!data) return;
    // Composing also renders here, so the pane shows the new position before the page list and the
    // status text follow.
    ComposePages(true);
    const int edit = data->GetCurrentPageIndex();
    if (IPageListNotify* list = GetPageListNotify()) {
        list->OnPageColumnChanged(*m_view, 8, edit);
        list->OnPageColumnChanged(*m_view, 9, edit);
    }
    const CPage* page = data->GetCurrentPage();
    if (!page) return;
    Host().SetStatusText(FormatRectStatus(data->GetFrameCoordinateSystem().GetRect(
        page->GetFrame().GetDestPoint(), CSize(page->GetWidth(), page->GetHeight()))));
}

void CPageDestImageWnd::RenderFull() {
    ComposePages(false);
    Render(true);
}

// ---- Rendering ----

void CPageDestImageWnd::RebuildBackBuffer() {
    // 24 bits match the three bytes per pixel of the canvas.
    if (IsReady() && m_view) CreateBackBuffer(24);
}

void CPageDestImageWnd::Render(bool paint) {
    if (!CanRender()) return;
    if (m_view && IsReady() && m_buffer.IsCreated()) {
        // Catches a canvas that is absent or no longer fits the bounds. Passing false keeps
        // ComposePages from rendering again from within Render, and a standing error is not
        // retried at each paint.
        if (GetCanvasRect().Size() != m_canvasSize && m_canvasError.empty()) ComposePages(false);
        CRect visible(CPoint(), GetImageSize());
        if (!m_canvas.empty() && ClipToVisibleImage(visible))
            BlitImageToBackBuffer(m_canvas.data(), m_canvasSize.cx, m_settings.visibleCenterline,
                                  ToTriple(m_settings.centerline), OriginInCanvas());
    }
    CGeneralImageWnd::Render(paint);
}

void CPageDestImageWnd::PaintToScreen(IImagePaintTarget& target) {
    const CRect client(CPoint(), GetClientSize());
    if (!m_view || m_canvas.empty()) {
        target.Fill(client, DefaultMarginColor());
        return;
    }
    PaintBufferAndMargins(target, ToTriple(m_settings.bgColor));
    if (!m_settings.visibleCenterline) return;
    const CRect image = GetImageClientRect();
    // A one-pixel rectangle is converted so that its left and top give the client position of the
    // lines at the present zoom and scroll.
    CRect origin(OriginInCanvas(), CSize(1, 1));
    ImageRectToClient(origin);
    const RGBTRIPLE line = ToTriple(m_settings.centerline);
    auto fill = [&](const CRect& rect) {
        // Strips that are empty or outside the client area, such as the one above an image
        // reaching the top edge, are dropped here.
        CRect clipped;
        if (clipped.IntersectRect(rect, client)) target.Fill(clipped, line);
    };
    const int x = origin.left, y = origin.top;
    // The part of the line over the image is already in the buffer, so only the strips above and
    // below are filled. If the column lies beside the image, the line runs the full client height.
    if (x >= image.left && x < image.right) {
        fill(CRect(x, client.top, x + 1, image.top));
        fill(CRect(x, image.bottom, x + 1, client.bottom));
    } else {
        fill(CRect(x, client.top, x + 1, client.bottom));
    }
    if (y >= image.top && y < image.bottom) {
        fill(CRect(client.left, y, image.left, y + 1));
        fill(CRect(image.right, y, client.right, y + 1));
    } else {
        fill(CRect(client.left, y, client.right, y + 1));
    }
}

// The canvas goes with the buffer. Its size is reset to zero, so the next Render with a buffer
// sees a mismatch and composes again.
void CPageDestImageWnd::FreeBackBuffer() {
    CGeneralImageWnd::FreeBackBuffer();
    m_canvas.clear();
    m_canvas.shrink_to_fit();
    m_canvasSize = CSize();
}
