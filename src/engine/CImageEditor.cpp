/*
 * Binds the current page's edit layer, keeps a backup of its pixels, and turns shapes and
 * rectangle copies into pixel operations at the depth GetBytesPerPixel reports. ResetAll binds the
 * layer first, since the backup uses the cached pointer and size, and then rebuilds composites and
 * layout. Filled shapes are made of PutFillRect calls, which go through PutPixels into the edit
 * layer. The backup can be deferred, so it has to be taken before it is read or before pixels
 * change without being saved to it. Copies to and from sections walk their bottom-up rows with a
 * negative width.
 */
#include "engine/CImageEditor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor24BitTo32Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/CImageEditor8BitTo32Bit.h"
#include "engine/COnionskin.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "engine/IImageEditorHost.h"
#include "engine/IScreenTone.h"
#include "engine/LayerSection.h"
#include "engine/ZoomScrollBars.h"

// view must not be null: the initialisers already call it for the selector view and the data.
CImageEditor::CImageEditor(IImageEditorHost* view)
    : m_shapeSelector(view->GetSelectorView()),
      m_captureOutline(view->GetSelectorView()),
      m_view(view),
      m_data(&view->GetData()) {
    m_zoom = InitialZoom();
    // Both stacks begin with one true entry, which PopRedraw and PopOutline leave in place.
    m_redrawStack.push_back(true);
    m_outlineStack.push_back(true);
    m_onionskin = std::make_unique<COnionskin>(view);
    BuildMarginPattern(false);
}

CImageEditor::~CImageEditor() {
    m_backup.reset();
    // A page still showing the edit composite keeps it, so that its display
    // image does not outlive the buffer.
    if (uint8_t* composite = m_editComposite.get()) {
        for (int i = 0; i < m_data->GetPageCount(); ++i) {
            CPage& page = *m_data->GetPage(i);
            if (page.GetDisplayImage() != composite) continue;
            page.SetComposite(std::move(m_editComposite));
            // The buffer has one owner and has just been moved to this page, so the search ends
            // here and FreeComposites no longer finds it in m_editComposite.
            break;
        }
    }
    FreeComposites();
    m_onionskin.reset();
}

int CImageEditor::InitialZoom() const { return GetInitialZoom(); }

// Depths up to 8 share the 8-bit engines and 15 to 24 the 24-bit ones; view32Bit chooses the
// To32Bit variant. Another depth yields null, which the caller has to handle.
std::unique_ptr<CImageEditor> CImageEditor::CreateImageEditor(CRuvo2Data& data, IImageEditorHost* view) {
    const bool to32 = GetEngineSettings().view32Bit;
    switch (data.GetBitDepth()) {
    case 1:
    case 4:
    case 8:
        if (to32) return std::make_unique<CImageEditor8BitTo32Bit>(view);
        return std::make_unique<CImageEditor8Bit>(view);
    case 15:
    case 16:
    case 24:
        if (to32) return std::make_unique<CImageEditor24BitTo32Bit>(view);
        return std::make_unique<CImageEditor24Bit>(view);
    default: return nullptr;
    }
}

// Caches raw pointers into the current page and layer, so it has to run again after either
// changes. Without a page the layer, pixel and selection pointers are null and the size is empty.
void CImageEditor::BindCurrentLayer() {
    m_page = m_data->GetCurrentPage();
    m_editLayer = m_page ? m_page->GetEditLayer() : nullptr;
    m_editPixels = m_editLayer ? m_editLayer->GetPixels() : nullptr;
    m_palette = m_data->GetCurrentPalette();
    m_imageSize = m_page ? CSize(m_page->GetWidth(), m_page->GetHeight()) : CSize();
    m_paletteEditor = m_view->GetPaletteEditor();
    m_editSelection = m_editLayer ? &m_editLayer->GetSelection() : nullptr;
}

void CImageEditor::PrepareBackup(bool copy) { FillBackup(copy); }

// Until taken, the backup stands for the layer as it is now; a change that
// is saved to the backup at once keeps that true, so it need not take it.
void CImageEditor::DeferBackup() {
    if (m_backup && !(m_backupSize == m_imageSize)) m_backup.reset();
    m_backupSize = m_imageSize;
    m_backupDeferred = true;
}

void CImageEditor::TakeBackup() const {
    // Call this before changing layer pixels that will not be saved to the backup at once;
    // afterwards the old pixels can no longer be copied.
    if (m_backupDeferred) FillBackup(true);
}

void CImageEditor::FillBackup(bool copy) const {
    m_backupDeferred = false;
    // A buffer of the same image size is reused. With copy false its contents are not brought up
    // to date, so the caller has to fill what it later reads.
    if (m_backup && !(m_backupSize == m_imageSize)) m_backup.reset();
    const size_t bytes = size_t(GetBytesPerPixel()) * size_t(m_imageSize.cy) * size_t(m_imageSize.cx);
    if (!m_backup) m_backup = AllocatePixelBuffer(bytes);
    m_backupSize = m_imageSize;
    if (copy && m_editPixels && bytes) std::memcpy(m_backup.get(), m_editPixels, bytes);
}

void CImageEditor::SaveToBackup(int x, int y, int w, int h) {
    // While deferred, the backup means the layer as it stands, so the change already counts as
    // saved and the buffer may not even exist.
    if (m_backupDeferred) return;
    const int bpp = GetBytesPerPixel();
    CopyPixels(PixelView::Packed(m_backup.get(), m_imageSize.cx, m_imageSize.cy, bpp),
               ConstPixelView::Packed(m_editPixels, m_imageSize.cx, m_imageSize.cy, bpp),
               {CRect(x, y, x + w, y + h), CPoint(x, y), {}});
}

void CImageEditor::RestoreFromBackup(int x, int y, int w, int h) {
    // A backup still deferred is copied from the layer now, which makes the restore below write
    // back the pixels already there.
    TakeBackup();
    const int bpp = GetBytesPerPixel();
    CopyPixels(PixelView::Packed(m_editPixels, m_imageSize.cx, m_imageSize.cy, bpp),
               ConstPixelView::Packed(m_backup.get(), m_imageSize.cx, m_imageSize.cy, bpp),
               {CRect(x, y, x + w, y + h), CPoint(x, y), {}});
}

// ---- Rectangle copies of the engine's buffers ----

namespace {

// A buffer as the adapters below get it: width pixels a row (negative walks
// upward), rows not counted, since the callers clip and the copies do not.
template <class Byte>
BasicPixelView<Byte> Rows(Byte* buffer, int width, int bpp) {
    // The sign of width goes into the stride only; the size keeps the absolute value. A width of
    // -8 at 3 bytes a pixel steps -24 bytes a row, which walks a section downward in the image
    // from its top row.
    return {buffer, ptrdiff_t(width) * bpp, CSize(width < 0 ? -width : width, 0), bpp};
}

PixelClip ClipAt(int x, int y, int w, int h, int srcX, int srcY, int maskX = 0, int maskY = 0) {
    return {CRect(x, y, x + w, y + h), CPoint(srcX, srcY), CPoint(maskX, maskY)};
}

}  // namespace

void CImageEditor::FillRectMasked(uint8_t* buffer, int width, int x, int y, int w, int h, uint32_t value,
                                  const uint8_t* mask, bool invert) {
    FillPixels(Rows(buffer, width, GetBytesPerPixel()), CRect(x, y, x + w, y + h), value, mask, invert);
}

void CImageEditor::CopyRectMasked(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src,
                                  int srcWidth, int srcX, int srcY, const uint8_t* mask, int maskWidth, int maskX,
                                  int maskY, bool invert) {
    const int bpp = GetBytesPerPixel();
    CopyPixelsMasked(Rows(dst, dstWidth, bpp), Rows(src, srcWidth, bpp), Rows(mask, maskWidth, 1),
                     ClipAt(x, y, w, h, srcX, srcY, maskX, maskY), invert);
}

void CImageEditor::CopyRectKeyedReplace(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src,
                                        int srcWidth, int srcX, int srcY, const uint32_t* key) {
    const int bpp = GetBytesPerPixel();
    // The empty third view stands for no mask, and the caller's key is used; CopyRectKeyed instead
    // passes a mask and gives GetPixelKey null.
    CopyPixelsKeyed(Rows(dst, dstWidth, bpp), Rows(src, srcWidth, bpp), {}, ClipAt(x, y, w, h, srcX, srcY),
                    GetPixelKey(key));
}

void CImageEditor::CopyRectKeyed(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src,
                                 int srcWidth, int srcX, int srcY, const uint8_t* mask, int maskWidth, int maskX,
                                 int maskY) {
    const int bpp = GetBytesPerPixel();
    CopyPixelsKeyed(Rows(dst, dstWidth, bpp), Rows(src, srcWidth, bpp), Rows(mask, maskWidth, 1),
                    ClipAt(x, y, w, h, srcX, srcY, maskX, maskY), GetPixelKey(nullptr));
}

void CImageEditor::ResetAll(bool placeWindow, bool backupNow) {
    // Binding comes first because both backup paths use m_imageSize and an immediate copy also
    // reads m_editPixels, which until then belong to the previous layer.
    BindCurrentLayer();
    if (backupNow)
        PrepareBackup(true);
    else
        DeferBackup();
    RebuildLayerComposites();
    for (int i = 0; i < m_data->GetPageCount(); ++i) UpdatePageComposite(*m_data->GetPage(i), true, true);
    UpdateClientSize();
    UpdateVisibleImageSize();
    if (m_editSelection) m_editSelection->BuildOutline(true);
    StartOutlineTimer();
    if (placeWindow && m_view->IsFrameNormal()) {
        const int mode = m_view->GetInitWindowRectMode();
        const CRect saved = m_view->GetSavedWindowRect();
        // An empty saved rectangle fails both tests, so modes 1 and 2 then fall back to the plain
        // fit.
        if (mode == 1 && !saved.IsRectEmpty())
            m_view->SetFrameRect(saved, true);
        else if (mode == 2 && !saved.IsRectEmpty())
            FitWindowToImage(true, false, &saved);
        else
            FitWindowToImage(true, false, nullptr);
    }
    UpdateViewLayout();
}

void CImageEditor::TakeOverFrom(CImageEditor& other) {
    m_penEffect = other.m_penEffect;
    m_rangeEffect = other.m_rangeEffect;
    m_effectOpacity = other.m_effectOpacity;
    m_effectAmount = other.m_effectAmount;
    m_indexStep = other.m_indexStep;
    // The effect settings were just replaced, so a table built for the earlier ones must not be
    // used.
    m_effectTableDirty = true;
    m_zoom = other.m_zoom;
    // Ownership moves here and leaves the other engine without an onion skin. Zoom, onion skin and
    // scroll positions are set before ResetAll rebuilds the view state.
    m_onionskin = std::move(other.m_onionskin);
    m_hScroll = other.m_hScroll;
    m_vScroll = other.m_vScroll;
    ResetAll(false);
}

bool CImageEditor::IsMainGridShown() const {
    const EngineSettings& s = GetEngineSettings();
    const CGridInfo& small = s.grids[EngineSettings::kGridSmall];
    // The limit is inclusive: with Limit 4 the grid shows from zoom 4 upward, provided the master
    // switch, this engine's display flag and the grid's own flag are on.
    return s.gridMaster && m_gridDisplay && small.Visible && m_zoom >= small.Limit;
}

bool CImageEditor::UsesPaleLayers() const {
    // An onion skin switched on with nothing to show still rules the pale layers out.
    const bool onion = m_onionskin && m_onionskin->IsOn();
    return !onion && GetEngineSettings().paleUDLayerAlpha < 100 && m_paleOtherLayers &&
           (m_aboveComposite || m_belowComposite);
}

int CImageEditor::GetShownLayerCount() const {
    // The edit layer is counted separately from the lists above and below it, and only while its
    // composited mark is set.
    const int edit = m_editLayer && m_editLayer->GetCompositedMark() ? 1 : 0;
    return int(m_aboveLayers.size() + m_belowLayers.size()) + edit;
}

void CImageEditor::FillRectWithBackColor(uint8_t* buffer, int width, int x, int y, int w, int h) {
    FillPixels(Rows(buffer, width, GetBytesPerPixel()), CRect(CPoint(x, y), CSize(w, h)),
               m_view->GetPaletteEditor()->GetBackPixel(), nullptr, false);
}

uint32_t CImageEditor::GetPenValue(bool swapped) const {
    const CPaletteEditor* palette = m_view->GetPaletteEditor();
    return swapped ? palette->GetBackPixel() : palette->GetDrawPixel();
}

void CImageEditor::PutFillRect(int x1, int y1, int x2, int y2, uint8_t extra) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The corners are inclusive and may come in either order, while the rectangle's right and
    // bottom are exclusive: x from 5 to 3 becomes 3 to 6, three pixels.
    CRect rect(x1, y1, x2 + 1, y2 + 1);
    // extra occupies the high byte of the flag word, so extra 1 gives 0x014E.
    PutPixels(m_editPixels, rect, nullptr, 0, CPoint(), nullptr, CRect(), uint16_t(0x4E | extra << 8), nullptr);
}

void CImageEditor::PutBuffer(const uint8_t* mask, const CRect& maskRect, uint8_t flags, const CRect* destination,
                             uint8_t extra) {
    // Working on a copy leaves the caller's rectangles unchanged. Without a destination the mask
    // lands at its own position.
    CRect rect = destination ? *destination : maskRect;
    PutPixels(m_editPixels, rect, nullptr, 0, CPoint(), mask, maskRect, uint16_t((flags | 0x4E) | extra << 8), nullptr);
}

namespace {
// Adds the filled shape's rectangle, clipped to where drawing may go.
void AddChangedRect(CImageEditor& engine, int x1, int y1, int x2, int y2, CRect* changed) {
    CRect rect(x1, y1, x2 + 1, y2 + 1);
    engine.ClipRectToDrawArea(rect);
    // The union lets a caller gather several shapes in one rectangle; a null pointer means the
    // area is not wanted.
    if (changed) changed->UnionRect(*changed, rect);
}
}  // namespace

void CImageEditor::FillRoundRect(CImageEditor& engine, int x1, int y1, int x2, int y2, uint8_t extra, CRect* changed) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int radius = GetEngineSettings().cornerRadius;
    if (radius == 0) {
        engine.PutFillRect(x1, y1, x2, y2, extra);
    } else {
        const int w = x2 - x1 + 1, h = y2 - y1 + 1;
        float o = float(std::min({w, h, 2 * radius})) * 0.5f;
        // This catches a width of 1, where o would be 0.5. The centre fill would then run from x1
        // to x1 - 1, be swapped by PutFillRect and spill one column to the left.
        if (float(w) - o - 1.0f < 0.0f) o = 0.0f;
        const double top = double(float(y1) + o) + 0.5;
        const double bottom = double(float(y2) - o) + 0.5;
        // u is the distance of a column's centre from the arc's centre, s half the arc's height
        // there. For a 10 x 6 shape at (0, 0) with radius 2, o is 2, top 2.5 and bottom 3.5.
        // Column 0 has u = -1.5 and s about 1.32, so it fills rows 1 to 4; column 1 fills rows 0
        // to 5.
        auto column = [&](int x, float u) {
            const float s = float(std::sqrt(double(o * o - u * u)));
            engine.PutFillRect(x, int(top - s), x, int(bottom + s), extra);
        };
        float u = 0.5f - o;
        for (int x = x1; float(x - x1) < o; ++x, u += 1.0f) column(x, u);
        u = 0.5f - o;
        for (int k = 0; float(k) < o; ++k, u += 1.0f) column(x2 - k, u);
        // The straight middle lies between the corner columns; in the 10 x 6 example it covers
        // columns 2 to 7 at full height.
        engine.PutFillRect(int(float(x1) + o), y1, int(float(x2) - o), y2, extra);
    }
    AddChangedRect(engine, x1, y1, x2, y2, changed);
}

void CImageEditor::FillEllipse(CImageEditor& engine, int x1, int y1, int x2, int y2, uint8_t extra, CRect* changed) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    const float rx = float(w) * 0.5f, ry = float(h) * 0.5f;
    const double top = double(float(y1) + ry) + 0.5;
    const double bottom = double(float(y2) - ry) + 0.5;
    float m = 0.5f - rx;
    for (int i = 0; i < w; ++i, m += 1.0f) {
        // m is the column centre's distance from the middle and stays within rx - 0.5, so the root
        // is of a positive number. For a 5 x 3 ellipse at (0, 0), column 0 has m = -2 and s = 0.9:
        // with top 2 and bottom 1 it fills row 1 alone, while column 1 fills rows 0 to 2.
        const double s = std::sqrt(double(ry * ry - m * m * ry * ry / (rx * rx)));
        engine.PutFillRect(x1 + i, int(top - s), x1 + i, int(bottom + s), extra);
    }
    AddChangedRect(engine, x1, y1, x2, y2, changed);
}

void CImageEditor::BufferToDib(CDibSection& dib, const uint8_t* buffer, CSize bufferSize, const CRect* rect,
                               const CPage* page) {
    const CRect part = rect ? *rect : CRect(0, 0, bufferSize.cx, bufferSize.cy);
    const int bytesPerPixel = m_page ? m_page->GetBytesPerPixel() : GetBytesPerPixel();
    // A part inside the buffer is copied whole; one reaching out keeps 0 there.
    const bool inside = part.left >= 0 && part.top >= 0 && part.right <= bufferSize.cx && part.bottom <= bufferSize.cy;
    // CreateUncleared leaves pixels undefined, so it serves only when the copy below writes each
    // of them.
    if (!(inside ? dib.CreateUncleared(part.Width(), part.Height(), 8 * bytesPerPixel, 256)
                 : dib.CreateEx(part.Width(), part.Height(), 8 * bytesPerPixel, 256)))
        return;
    if (m_data->GetBitDepth() <= 8) {
        const CRuvo2Palette* palette = m_view->GetPaletteEditor()->GetPaletteOfPage(page);
        if (palette && palette->HasTables()) {
            const std::vector<RGBQUAD> table = PaletteColorTable(*palette);
            dib.SetColorTable(0, int(table.size()), table.data());
        }
    }
    const int bpp = GetBytesPerPixel();
    // GetRow(0) is the top image row at the end of the memory, and the negative row width steps
    // from there to the rows below, turning the top-down buffer bottom-up.
    CopyPixels(Rows(dib.GetRow(0), -dib.GetRowWidth(), bpp), Rows(buffer, bufferSize.cx, bpp),
               ClipAt(0, 0, part.Width(), part.Height(), part.left, part.top));
}

void CImageEditor::BufferToDib24(CDibSection& dib, const uint8_t* buffer, CSize bufferSize, const CRect* rect,
                                 const CPage* page) {
    CDibSection temporary;
    BufferToDib(temporary, buffer, bufferSize, rect, page);
    // If the first step failed, dib is left as it was. Clearing it is unnecessary because CopyFrom
    // overwrites the whole equal-sized section.
    if (!temporary.IsCreated() || !dib.CreateUncleared(temporary.GetWidth(), temporary.GetHeight(), 24)) return;
    dib.CopyFrom(temporary);
}

void CImageEditor::DrawPageScaled(CDibSection& dib, const CRect& rect, const uint8_t* buffer, int pageIndex) {
    // An index of -1 means the bound page, which can be null; nothing is drawn then.
    const CPage* page = pageIndex == -1 ? m_page : m_data->GetPage(pageIndex);
    if (page) DrawPageScaled(dib, rect, buffer, *page);
}

void CImageEditor::DrawPageScaled(CDibSection& dib, const CRect& rect, const uint8_t* buffer, const CPage& page) {
    const CRuvo2Palette* palette = m_view->GetPaletteEditor()->GetPaletteOfPage(&page);
    DrawBufferScaled(dib, rect, buffer, page.GetWidth(), page.GetWidth(), page.GetHeight(), palette);
}

bool CImageEditor::NeedsMaskPass() {
    const EngineSettings& s = GetEngineSettings();
    const IScreenTone* tone = m_view->GetScreenTone();
    // A tone asks for the pass only if it applies to ranges and holds back some pixels.
    if (tone && tone->UseInRange() && !tone->LetsEveryPixelThrough()) return true;
    return s.enableColorMask || m_rangeEffect != 0 || s.filterOutSelectionBGColor;
}

namespace {
int FloorToMultiple(int value, int unit) {
    // The remainder takes the sign of value, so negatives need one more step down: -3 with unit 8
    // gives -3 + 3 - 8 = -8, while 10 gives 8.
    const int r = value % unit;
    return r < 0 ? value - r - unit : value - r;
}
}  // namespace

void CImageEditor::TileDibIntoBuffer(uint8_t* buffer, const CRect& rect, const CDibSection& dib) {
    const int tw = dib.GetWidth(), th = dib.GetHeight(), bpp = GetBytesPerPixel();
    if (tw <= 0 || th <= 0 || rect.IsRectEmpty()) return;
    // Tiles are anchored at the coordinate origin instead of the rectangle's corner, so
    // neighbouring rectangles filled separately continue one pattern. With left 10 and tiles 8
    // wide, the first tile starts at 8 and is read from its column 2.
    for (int ty = FloorToMultiple(rect.top, th); ty < rect.bottom; ty += th) {
        for (int tx = FloorToMultiple(rect.left, tw); tx < rect.right; tx += tw) {
            CRect cell;
            if (!cell.IntersectRect(CRect(tx, ty, tx + tw, ty + th), rect)) continue;
            // buffer holds just the rectangle, rect.Width() pixels a row, hence the subtraction of
            // its corner.
            CopyPixels(Rows(buffer, rect.Width(), bpp), Rows(dib.GetRow(0), -dib.GetRowWidth(), bpp),
                       ClipAt(cell.left - rect.left, cell.top - rect.top, cell.Width(), cell.Height(), cell.left - tx,
                              cell.top - ty));
        }
    }
}

void CImageEditor::ClearSelectionSlack(CImageSelection& selection, const CLayer& layer, bool clearInside) {
    if (!selection.HasMask()) return;
    const CRect& r = selection.GetRect();
    const int rw = r.Width();
    const CRect layerRect(0, 0, layer.GetWidth(), layer.GetHeight());
    auto zero = [&](uint8_t* buffer, CRect part) {
        // The cut to the selection also handles one lying wholly outside the layer: columns -5 to
        // -2 meet the strip from -5 to 0 only up to -2. Subtracting the corner then gives
        // positions in the selection's buffer.
        if (!part.IntersectRect(part, r)) return;
        FillPixels(Rows(buffer, rw, GetBytesPerPixel()),
                   CRect(part.TopLeft() - r.TopLeft(), CSize(part.Width(), part.Height())), 0, nullptr, false);
    };
    if (clearInside) zero(selection.GetFloatingPixels(), layerRect);
    uint8_t* under = selection.GetUnderPixels();
    // The strips above and below take the selection's full width, so those at the sides need only
    // the layer's rows and no corner is cleared twice.
    if (r.top < 0) zero(under, CRect(r.left, r.top, r.right, 0));
    if (r.bottom > layerRect.bottom) zero(under, CRect(r.left, layerRect.bottom, r.right, r.bottom));
    if (r.left < 0) zero(under, CRect(r.left, 0, 0, layerRect.bottom));
    if (r.right > layerRect.right) zero(under, CRect(layerRect.right, 0, r.right, layerRect.bottom));
}

void CImageEditor::PopRedraw() {
    // The bottom entry stays even after one pop too many, so the stack is never emptied here.
    if (m_redrawStack.size() > 1) m_redrawStack.pop_back();
}

void CImageEditor::PopOutline() {
    if (m_outlineStack.size() > 1) m_outlineStack.pop_back();
}
