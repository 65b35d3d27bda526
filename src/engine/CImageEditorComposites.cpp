// The floating selection, the layer composites, the view timers and the
// page-wide index remap.
#include <algorithm>
#include <cstring>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "engine/IImageEditorHost.h"
#include "platform/CWaitProgressBar.h"

// ---- Floating selection ----

std::vector<CLayer*> CImageEditor::GetTargetLayerObjects() const {
    std::vector<CLayer*> layers;
    if (!m_page) return layers;
    for (unsigned index : m_targetLayers)
        if (int(index) < m_page->GetLayerCount()) layers.push_back(m_page->GetLayer(int(index)));
    return layers;
}

bool CImageEditor::GetFloatingRect(const CLayer& layer, int& x, int& y, int& w, int& h) const {
    const CImageSelection& selection = layer.GetSelection();
    if (!selection.HasMask()) return false;
    const CRect& r = selection.GetRect();
    x = r.left;
    y = r.top;
    w = r.Width();
    h = r.Height();
    return ClipXYWHToImage(x, y, w, h);
}

void CImageEditor::PickUpFloatingPixels() {
    for (CLayer* layer : GetTargetLayerObjects()) {
        int x, y, w, h;
        if (!GetFloatingRect(*layer, x, y, w, h)) continue;
        CImageSelection& s = layer->GetSelection();
        const CRect& r = s.GetRect();
        const int bpp = GetBytesPerPixel();
        CopyPixels(PixelView::Packed(s.GetFloatingPixels(), r.Width(), r.Height(), bpp),
                   ConstPixelView::Packed(layer->GetPixels(), m_imageSize.cx, m_imageSize.cy, bpp),
                   {CRect(CPoint(x - r.left, y - r.top), CSize(w, h)), CPoint(x, y), {}});
    }
}

void CImageEditor::SaveUnderFloating() {
    for (CLayer* layer : GetTargetLayerObjects()) {
        int x, y, w, h;
        if (!GetFloatingRect(*layer, x, y, w, h)) continue;
        CImageSelection& s = layer->GetSelection();
        const CRect& r = s.GetRect();
        const int bpp = GetBytesPerPixel();
        CopyPixels(PixelView::Packed(s.GetUnderPixels(), r.Width(), r.Height(), bpp),
                   ConstPixelView::Packed(layer->GetPixels(), m_imageSize.cx, m_imageSize.cy, bpp),
                   {CRect(CPoint(x - r.left, y - r.top), CSize(w, h)), CPoint(x, y), {}});
    }
}

void CImageEditor::RestoreUnderFloating() {
    for (CLayer* layer : GetTargetLayerObjects()) {
        int x, y, w, h;
        if (!GetFloatingRect(*layer, x, y, w, h)) continue;
        CImageSelection& s = layer->GetSelection();
        const CRect& r = s.GetRect();
        const int bpp = GetBytesPerPixel();
        const CPoint inside(x - r.left, y - r.top);
        CopyPixelsMasked(PixelView::Packed(layer->GetPixels(), m_imageSize.cx, m_imageSize.cy, bpp),
                         ConstPixelView::Packed(s.GetUnderPixels(), r.Width(), r.Height(), bpp),
                         ConstPixelView::Packed(s.GetMask(), r.Width(), r.Height(), 1),
                         {CRect(CPoint(x, y), CSize(w, h)), inside, inside}, false);
    }
}

namespace {
// The selection rectangle of a layer of the page, clipped to the page.
bool PageSelectionRect(const CLayer& layer, const CPage& page, int& x, int& y, int& w, int& h) {
    const CImageSelection& s = layer.GetSelection();
    if (!s.HasMask()) return false;
    const CRect& r = s.GetRect();
    x = r.left;
    y = r.top;
    w = r.Width();
    h = r.Height();
    return CImageEditor::ClipXYWHToPage(x, y, w, h, page);
}
}  // namespace

void CImageEditor::PickUpFloatingPixelsOfPage(CPage& page) {
    for (int i = 0; i < page.GetLayerCount(); ++i) {
        CLayer& layer = *page.GetLayer(i);
        int x, y, w, h;
        if (!PageSelectionRect(layer, page, x, y, w, h)) continue;
        CImageSelection& s = layer.GetSelection();
        const CRect& r = s.GetRect();
        CopyPixels(PixelView::Packed(s.GetFloatingPixels(), r.Width(), r.Height(), GetBytesPerPixel()),
                   LayerPixels(layer), {CRect(CPoint(x - r.left, y - r.top), CSize(w, h)), CPoint(x, y), {}});
    }
}

void CImageEditor::RestoreUnderFloatingOfPage(CPage& page) {
    for (int i = 0; i < page.GetLayerCount(); ++i) {
        CLayer& layer = *page.GetLayer(i);
        int x, y, w, h;
        if (!PageSelectionRect(layer, page, x, y, w, h)) continue;
        CImageSelection& s = layer.GetSelection();
        const CRect& r = s.GetRect();
        const CPoint inside(x - r.left, y - r.top);
        CopyPixelsMasked(LayerPixels(layer),
                         ConstPixelView::Packed(s.GetUnderPixels(), r.Width(), r.Height(), GetBytesPerPixel()),
                         ConstPixelView::Packed(s.GetMask(), r.Width(), r.Height(), 1),
                         {CRect(CPoint(x, y), CSize(w, h)), inside, inside}, false);
    }
}

void CImageEditor::StampFloating(bool applyMasks) {
    const uint16_t flags =
        applyMasks ? uint16_t(kPutTone | kPutColorMask | kPutRangeEffect | kPutFilterBackground) : uint16_t(0);
    for (CLayer* layer : GetTargetLayerObjects()) {
        CImageSelection& s = layer->GetSelection();
        if (!s.HasMask()) continue;
        CRect rect = s.GetRect();
        PutPixels(layer->GetPixels(), rect, s.GetFloatingPixels(), s.GetRect().Width(), CPoint(), s.GetMask(),
                  s.GetRect(), flags, nullptr);
    }
}

void CImageEditor::ResizeCanvas(const CPage& page) {
    for (int i = 0; i < page.GetLayerCount(); ++i) {
        CLayer& layer = *page.GetLayer(i);
        CImageSelection& s = layer.GetSelection();
        if (!s.HasMask()) continue;
        CRect rect = s.GetRect();
        PutPixels(layer.GetPixels(), rect, s.GetFloatingPixels(), s.GetRect().Width(), CPoint(), s.GetMask(),
                  s.GetRect(), 0, &page);
    }
}

namespace {
// Moves a selection's rectangle, keeping its buffers and outline.
void MoveSelectionTo(CImageSelection& s, CPoint topLeft) {
    const size_t cells = s.GetCellCount();
    const size_t pixelBytes = cells * size_t(s.GetBytesPerPixel());
    std::vector<uint8_t> mask(s.GetMask(), s.GetMask() + cells);
    std::vector<uint8_t> floating(s.GetFloatingPixels(), s.GetFloatingPixels() + pixelBytes);
    std::vector<uint8_t> under(s.GetUnderPixels(), s.GetUnderPixels() + pixelBytes);
    const CSelectionFrameList outline = s.GetOutline();
    const CRect rect(topLeft, s.GetRect().Size());
    s.Attach(rect, std::move(mask), std::move(floating), std::move(under), s.GetBytesPerPixel());
    s.GetOutline() = outline;
}
}  // namespace

void CImageEditor::RedrawChangedRect(const CRect& rect) {
    if (rect.IsRectEmpty()) return;
    RedrawImageRect(rect.left, rect.top, rect.Width(), rect.Height(), true, true, true, true, false);
}

void CImageEditor::MoveFloatingSelection(CPoint topLeft) {
    if (!m_editSelection || !m_editSelection->HasMask() || topLeft == m_editSelection->GetRect().TopLeft()) return;
    const CRect oldRect = m_editSelection->GetRect();
    PickUpFloatingPixels();
    RestoreUnderFloating();
    for (CLayer* layer : GetTargetLayerObjects())
        if (layer->GetSelection().HasMask()) MoveSelectionTo(layer->GetSelection(), topLeft);
    SaveUnderFloating();
    StampFloating(false);
    CRect area;
    area.UnionRect(oldRect, m_editSelection->GetRect());
    RedrawChangedRect(area);
    if (ClipRectToImage(area)) SaveToBackup(area.left, area.top, area.Width(), area.Height());
    m_view->RefreshLayerThumbnails(1);
}

void CImageEditor::ResizeSelection(CLayer& layer, const CRect& rect, bool grow) {
    CImageSelection& s = layer.GetSelection();
    const int bpp = layer.GetBytesPerPixel();
    if (!s.HasMask()) {
        if (!rect.IsRectEmpty()) s.Create(rect, nullptr, bpp);
        return;
    }
    if (rect == s.GetRect()) return;
    if (rect.IsRectEmpty()) {
        s.Clear();
        return;
    }
    const CImageSelection old = s;
    const CRect& o = old.GetRect();
    s.Create(rect, nullptr, bpp);
    const int rw = rect.Width(), rh = rect.Height();
    FillRectWithBackColor(s.GetFloatingPixels(), rw, 0, 0, rw, rh);
    if (grow && m_data->IsChipMode() && bpp == 1 && m_page)
        m_view->FillChipBaseIndices(s.GetUnderPixels(), rect, *m_page, m_view->GetPaletteEditor()->GetBackIndex());
    else
        FillRectWithBackColor(s.GetUnderPixels(), rw, 0, 0, rw, rh);
    if (grow && GetEngineSettings().selRearInitByFront) {
        CRect inside = rect;
        if (inside.IntersectRect(inside, CRect(0, 0, layer.GetWidth(), layer.GetHeight())))
            CopyPixels(PixelView::Packed(s.GetUnderPixels(), rw, rect.Height(), bpp), LayerPixels(layer),
                       {CRect(inside.TopLeft() - rect.TopLeft(), CSize(inside.Width(), inside.Height())),
                        inside.TopLeft(),
                        {}});
    }
    // Rectangles that do not overlap keep the fresh selection.
    CRect overlap;
    if (!overlap.IntersectRect(o, rect)) return;
    const int ox = overlap.left, oy = overlap.top, ow = overlap.Width(), oh = overlap.Height();
    for (int y = 0; y < oh; ++y)
        std::memcpy(s.GetMask() + size_t(oy - rect.top + y) * size_t(rw) + size_t(ox - rect.left),
                    old.GetMask() + size_t(oy - o.top + y) * size_t(o.Width()) + size_t(ox - o.left), size_t(ow));
    const CPoint from(ox - o.left, oy - o.top);
    const PixelClip clip{CRect(CPoint(ox - rect.left, oy - rect.top), CSize(ow, oh)), from, from};
    CopyPixels(PixelView::Packed(s.GetFloatingPixels(), rw, rect.Height(), bpp),
               ConstPixelView::Packed(old.GetFloatingPixels(), o.Width(), o.Height(), bpp), clip);
    CopyPixelsMasked(PixelView::Packed(s.GetUnderPixels(), rw, rect.Height(), bpp),
                     ConstPixelView::Packed(old.GetUnderPixels(), o.Width(), o.Height(), bpp),
                     ConstPixelView::Packed(old.GetMask(), o.Width(), o.Height(), 1), clip, false);
}

// ---- Layer composites ----

struct CImageEditor::ShownLayers {
    std::vector<int> above;
    std::vector<int> below;
    bool editShown = false;
};

CImageEditor::ShownLayers CImageEditor::ListShownLayers() const {
    ShownLayers shown;
    const int n = m_page->GetEditLayerIndex();
    const int count = m_page->GetLayerCount();
    auto add = [&](int i) { (i < n ? shown.above : shown.below).push_back(i); };
    switch (m_page->GetVisibleMode()) {
    case 0:
        shown.editShown = m_editLayer->IsVisible();
        for (int i = 0; i < count; ++i) {
            const CLayer& layer = *m_page->GetLayer(i);
            if (layer.IsVisible()) {
                if (i != n) add(i);
                continue;
            }
            // A hidden group head hides its whole group.
            if (!layer.IsGrouped())
                while (i + 1 < count && m_page->GetLayer(i + 1)->IsGrouped()) ++i;
        }
        break;
    case 2:
        shown.editShown = true;
        if (n > 0) add(n - 1);
        break;
    case 3:
        shown.editShown = true;
        if (n + 1 < count) add(n + 1);
        break;
    case 4:
        shown.editShown = true;
        for (int i = 0; i < n; ++i) add(i);
        break;
    case 5:
        shown.editShown = true;
        for (int i = n + 1; i < count; ++i) add(i);
        break;
    case 6: {
        shown.editShown = true;
        std::vector<int> group;
        m_page->GetLayers().GetGroupIndices(group, n);
        for (int i : group)
            if (i != n) add(i);
        break;
    }
    default: shown.editShown = true; break;
    }
    return shown;
}

CPixelBuffer CImageEditor::AllocatePageBuffer() const {
    return AllocatePixelBuffer(size_t(GetBytesPerPixel()) * size_t(m_imageSize.cx) * size_t(m_imageSize.cy));
}

void CImageEditor::ComposeLayers(uint8_t* buffer, const CPage& page, const std::vector<int>& layers,
                                 const CRect& rect) {
    const int width = page.GetWidth(), height = page.GetHeight(), bpp = GetBytesPerPixel();
    const PixelView target = PixelView::Packed(buffer, width, height, bpp);
    const PixelClip clip{rect, rect.TopLeft(), {}};
    bool first = true;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const ConstPixelView source = ConstPixelView::Packed(page.GetLayer(*it)->GetPixels(), width, height, bpp);
        if (first)
            CopyPixels(target, source, clip);
        else
            CopyPixelsKeyed(target, source, {}, clip, GetPixelKey(nullptr));
        first = false;
    }
}

uint8_t* CImageEditor::ComposeList(CPixelBuffer& buffer, const std::vector<int>& layers) {
    if (layers.empty()) return nullptr;
    if (layers.size() == 1) return m_page->GetLayer(layers[0])->GetPixels();
    if (!buffer) buffer = AllocatePageBuffer();
    ComposeLayers(buffer.get(), *m_page, layers, CRect(CPoint(), m_imageSize));
    return buffer.get();
}

void CImageEditor::RebuildLayerComposites() {
    if (!m_page || !m_editLayer) return;
    if (!(m_compositeSize == m_imageSize)) {
        FreeComposites();
        m_compositeSize = m_imageSize;
    }
    for (int i = 0; i < m_page->GetLayerCount(); ++i) m_page->GetLayer(i)->SetCompositedMark(0);
    const ShownLayers shown = ListShownLayers();
    m_aboveLayers = shown.above;
    m_belowLayers = shown.below;
    if (shown.editShown) m_editLayer->SetCompositedMark(1);
    for (int i : m_aboveLayers) m_page->GetLayer(i)->SetCompositedMark(1);
    for (int i : m_belowLayers) m_page->GetLayer(i)->SetCompositedMark(1);

    const size_t total = m_aboveLayers.size() + m_belowLayers.size() + (shown.editShown ? 1 : 0);
    if (total == 1) {
        m_editComposite.reset();
        m_aboveBuffer.reset();
        m_belowBuffer.reset();
        m_aboveComposite = m_belowComposite = nullptr;
        const int only = shown.editShown ? m_page->GetEditLayerIndex()
                                         : (m_aboveLayers.empty() ? m_belowLayers[0] : m_aboveLayers[0]);
        m_displayImage = m_page->GetLayer(only)->GetPixels();
    } else {
        m_aboveComposite = ComposeList(m_aboveBuffer, m_aboveLayers);
        m_belowComposite = ComposeList(m_belowBuffer, m_belowLayers);
        if (!m_editComposite) m_editComposite = AllocatePageBuffer();
        m_displayImage = m_editComposite.get();
        if (m_aboveComposite || m_belowComposite)
            ComposeEditImage(0, 0, m_imageSize.cx, m_imageSize.cy);
        else
            std::memset(m_editComposite.get(), 0,
                        size_t(GetBytesPerPixel()) * size_t(m_imageSize.cx) * size_t(m_imageSize.cy));
    }
    CollectTargetLayers();
    UpdatePageComposite(*m_page, true, false);
    if (m_onionskin && m_onionskin->IsLayerMode()) m_onionskin->Rebuild(false);
}

void CImageEditor::ComposeEditImage(int x, int y, int w, int h) {
    if (!m_editComposite) return;
    const uint8_t* sources[3] = {
        m_belowComposite, m_editLayer && m_editLayer->GetCompositedMark() ? m_editPixels : nullptr, m_aboveComposite};
    const int bpp = GetBytesPerPixel();
    const PixelView target = PixelView::Packed(m_editComposite.get(), m_imageSize.cx, m_imageSize.cy, bpp);
    const PixelClip clip{CRect(CPoint(x, y), CSize(w, h)), CPoint(x, y), {}};
    bool first = true;
    for (const uint8_t* source : sources) {
        if (!source) continue;
        const ConstPixelView view = ConstPixelView::Packed(source, m_imageSize.cx, m_imageSize.cy, bpp);
        if (first)
            CopyPixels(target, view, clip);
        else
            CopyPixelsKeyed(target, view, {}, clip, GetPixelKey(nullptr));
        first = false;
    }
}

void CImageEditor::UpdateLayerCompositesRect(int x, int y, int w, int h, bool force) {
    if (!force && m_targetLayers.size() == 1) return;
    const CRect rect(x, y, x + w, y + h);
    if (m_aboveBuffer && m_aboveComposite == m_aboveBuffer.get())
        ComposeLayers(m_aboveBuffer.get(), *m_page, m_aboveLayers, rect);
    if (m_belowBuffer && m_belowComposite == m_belowBuffer.get())
        ComposeLayers(m_belowBuffer.get(), *m_page, m_belowLayers, rect);
}

void CImageEditor::UpdatePageComposite(CPage& page, bool useEditComposite, bool reallocate) {
    if (useEditComposite && &page == m_data->GetCurrentPage()) {
        page.FreeComposite();
        page.SetDisplayImage(m_displayImage);
        return;
    }
    std::vector<int> visible;
    page.GetVisibleLayers(visible);
    if (visible.size() == 1) {
        page.FreeComposite();
        page.SetDisplayImage(page.GetLayer(visible[0])->GetPixels());
        return;
    }
    const int w = page.GetWidth(), h = page.GetHeight();
    // A page does not record the size its composite was made for, and a page
    // other than the current one may have been resized since: a fresh buffer
    // is the only one known to fit.
    (void)reallocate;
    page.SetComposite(AllocatePixelBuffer(size_t(GetBytesPerPixel()) * size_t(w) * size_t(h)));
    page.SetDisplayImage(page.GetComposite());
    if (visible.empty())
        FillRectWithBackColor(page.GetComposite(), w, 0, 0, w, h);
    else
        ComposeLayers(page.GetComposite(), page, visible, CRect(0, 0, w, h));
}

void CImageEditor::CollectTargetLayers() {
    m_targetLayers.clear();
    m_lockedTargets = m_visibleTargets = m_groupedTargets = 0;
    if (!m_page) return;
    const int n = m_page->GetEditLayerIndex();
    for (int i = 0; i < m_page->GetLayerCount(); ++i) {
        const CLayer& layer = *m_page->GetLayer(i);
        if (i != n && !layer.IsSelected()) continue;
        m_targetLayers.push_back(unsigned(i));
        if (layer.IsLocked()) ++m_lockedTargets;
        if (layer.IsVisible()) ++m_visibleTargets;
        if (layer.IsGrouped()) ++m_groupedTargets;
    }
}

const uint8_t* CImageEditor::GetShownImage(const CPage& page) const {
    if (m_page == &page && m_displayImage) return m_displayImage;
    if (const uint8_t* shown = page.GetDisplayImage()) return shown;
    if (const uint8_t* composite = page.GetComposite()) return composite;
    std::vector<int> visible;
    page.GetVisibleLayers(visible);
    return visible.size() == 1 ? page.GetLayer(visible[0])->GetPixels() : nullptr;
}

void CImageEditor::HandOverEditComposite() {
    CPage* page = m_data->GetCurrentPage();
    if (!page) return;
    if (!m_editComposite) {
        UpdatePageComposite(*page, false, false);
        return;
    }
    page->FreeComposite();
    uint8_t* image = m_editComposite.get();
    page->SetComposite(std::move(m_editComposite));
    page->SetDisplayImage(image);
}

void CImageEditor::FreeComposites() {
    m_editComposite.reset();
    m_aboveBuffer.reset();
    m_belowBuffer.reset();
    m_displayImage = m_aboveComposite = m_belowComposite = nullptr;
    m_compositeSize = CSize();
}

// ---- Timers ----

void CImageEditor::StartOutlineTimer() {
    if (m_outlineTimerRunning) return;
    m_view->SetTimer(kTimerOutline, 500);
    m_outlineTimerRunning = true;
}

void CImageEditor::StopOutlineTimer() {
    if (m_outlineTimerRunning) m_view->KillTimer(kTimerOutline);
    m_outlineTimerRunning = false;
}

void CImageEditor::StartAutoScrollTimer() {
    m_view->SetTimer(kTimerAutoScroll, 1);
    m_autoScrollTimerRunning = true;
}

void CImageEditor::StopAutoScrollTimer() {
    m_view->KillTimer(kTimerAutoScroll);
    m_autoScrollTimerRunning = false;
}

void CImageEditor::OnOutlineTimer() {
    const bool mainGridShown = IsMainGridShown();
    // The tick draws with the phase it leaves behind, so that whatever is
    // redrawn before the next tick shows the same dashes as the rest.
    const uint8_t phase = m_dashPhase--;
    bool animated = false;
    CRect area;
    if (m_editSelection && m_editSelection->HasMask()) {
        animated = true;
        CRect rect = m_editSelection->GetRect();
        if (ClipRectToVisibleArea(rect)) {
            DrawEditLayerOutline(rect.left, rect.top, rect.Width(), rect.Height(), mainGridShown);
            area.UnionRect(area, rect);
        }
    }
    CRect overlay;
    if (m_view->GetToolAnimatedOverlayRect(overlay)) {
        animated = true;
        area.UnionRect(area, overlay);
    }
    if (area.IsRectEmpty())
        m_dashPhase = phase;
    else
        PresentImageRect(area);
    if (!animated) StopOutlineTimer();
}

bool CImageEditor::CanAutoScroll() const {
    const CPoint c = m_cursorClientPos;
    const ScrollBarState& h = m_hScroll;
    const ScrollBarState& v = m_vScroll;
    const bool horizontal =
        h.visible && ((c.x < 0 && h.position > h.minimum) || (c.x >= m_clientSize.cx && h.position < h.maximum));
    const bool vertical =
        v.visible && ((c.y < 0 && v.position > v.minimum) || (c.y >= m_clientSize.cy && v.position < v.maximum));
    return horizontal || vertical;
}

namespace {
// The scroll step toward a cursor beyond one side of the client area.
int AutoScrollStep(int cursor, int client, float factor) {
    if (cursor < 0) return -int(1.0f - float(cursor) / factor * 0.25f);
    if (cursor >= client) return int(float(cursor - client + 1) / factor * 0.25f + 1.0f);
    return 0;
}
}  // namespace

void CImageEditor::AutoScroll(CPoint client) {
    const float factor = m_zoom > 0 ? float(m_zoom) : 1.0f / float(-m_zoom);
    int x = m_hScroll.position, y = m_vScroll.position;
    if (m_hScroll.visible) x += AutoScrollStep(client.x, m_clientSize.cx, factor);
    if (m_vScroll.visible) y += AutoScrollStep(client.y, m_clientSize.cy, factor);
    ScrollTo(x, y, true, false);
    m_view->NavigatorTrackViewRect();
}

void CImageEditor::HandleTimer(unsigned id, uintptr_t argument) {
    switch (id) {
    case kTimerOutline: OnOutlineTimer(); break;
    case kTimerAutoScroll:
        if (CanAutoScroll() && m_view->GetMouseCapture() == MouseCapture::View)
            AutoScroll(m_cursorClientPos);
        else
            StopAutoScrollTimer();
        break;
    case kTimerBackup: m_view->BackupDocument(); break;
    case kTimerScrollWithoutCapture:
        if (m_view->GetMouseCapture() == MouseCapture::None && m_view->GetScrollWithoutCapture())
            AutoScroll(m_view->GetCursorClientPos());
        break;
    default: m_view->PassTimerToTool(id, argument); break;
    }
}

// ---- Index remap ----

void CImageEditor::CollectPagesUsingPalette(std::vector<CPage*>& pages) const {
    pages.clear();
    if (m_data->GetBitDepth() > 8) return;
    // The page's palette as the document resolves it: a page whose linked
    // palette is gone is drawn with the current palette.
    const int current = m_data->GetCurrentPaletteIndex();
    for (int i = 0; i < m_data->GetPageCount(); ++i)
        if (m_data->GetPagePaletteIndex(i) == current) pages.push_back(m_data->GetPage(i));
}

void CImageEditor::RemapIndicesAllPages(const uint8_t* map) {
    std::vector<CPage*> pages;
    CollectPagesUsingPalette(pages);
    // The composites hold the back index where nothing covers: remapping them
    // is right only while that index, and no other, keeps meaning "back".
    const uint8_t back = m_view->GetPaletteEditor()->GetBackIndex();
    bool backKept = map[back] == back;
    for (int i = 0; i < 256 && backKept; ++i) backKept = i == back || map[i] != back;
    const CPage* current = m_data->GetCurrentPage();
    int total = 0;
    for (const CPage* page : pages) {
        for (int i = 0; i < page->GetLayerCount(); ++i) {
            const CLayer& layer = *page->GetLayer(i);
            total += page->GetHeight();
            if (layer.GetSelection().HasMask()) total += 2 * layer.GetSelection().GetRect().Height();
        }
        if (!backKept) continue;
        if (page == current)
            total +=
                page->GetHeight() * ((m_aboveBuffer ? 1 : 0) + (m_belowBuffer ? 1 : 0) + (m_editComposite ? 1 : 0));
        else if (page->GetComposite())
            total += page->GetHeight();
    }
    CWaitProgressBar progress("", total);
    for (CPage* page : pages) {
        const int w = page->GetWidth(), h = page->GetHeight();
        for (int i = 0; i < page->GetLayerCount(); ++i) {
            CLayer& layer = *page->GetLayer(i);
            RemapIndices(layer.GetPixels(), map, w, w, h, &progress);
            CImageSelection& s = layer.GetSelection();
            if (!s.HasMask()) continue;
            const int sw = s.GetRect().Width(), sh = s.GetRect().Height();
            RemapIndices(s.GetFloatingPixels(), map, sw, sw, sh, &progress);
            RemapIndices(s.GetUnderPixels(), map, sw, sw, sh, &progress);
        }
        if (backKept) {
            if (page == current) {
                for (CPixelBuffer* buffer : {&m_belowBuffer, &m_aboveBuffer, &m_editComposite})
                    if (*buffer) RemapIndices(buffer->get(), map, w, w, h, &progress);
            } else if (page->GetComposite()) {
                RemapIndices(page->GetComposite(), map, w, w, h, &progress);
            }
        } else if (page == current) {
            RebuildLayerComposites();
        } else if (page->GetLayerCount() > 1) {
            UpdatePageComposite(*page, true, false);
        }
    }
    SaveToBackup(0, 0, m_imageSize.cx, m_imageSize.cy);
}
