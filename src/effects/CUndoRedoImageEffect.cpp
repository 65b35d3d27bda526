/*
 * Runs an image effect over a selection, one page or several pages, and makes it undoable by
 * exchanging compressed copies with live pixels. BeginPreview fixes the mode and has Keep compress
 * the affected buffers; UpdatePreview then passes the live buffers to the derived class's
 * ApplyToBuffer or TransformBuffer and repaints. EndPreview writes the copies back and drops them,
 * while Undo keeps the current state before writing, so the same call also redoes. Keep and
 * PutBack share no layer ids: they match blocks to layers purely by order, so mode, target layers
 * and layer order must be the same at both times.
 */
#include "effects/CUndoRedoImageEffect.h"

#include <algorithm>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CanvasLimits.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/CPaletteEditor.h"
#include "engine/IImageEditorHost.h"
#include "engine/PixelCopy.h"
#include "platform/CWaitProgressBar.h"
#include "platform/Host.h"
#include "undo/CEngineSnapshotView.h"
#include "undo/IUndoRedoView.h"
#include "view/ImageToolSettings.h"
#include "view/ViewImageCommands.h"

namespace {

// Flat amount GetSize adds to the record bytes, so a command that holds no records still reports a
// size above zero.
constexpr int64_t kObjectSize = 120;

// Negative extents count as zero, and both factors are widened before multiplying so that a large
// picture does not overflow int.
size_t Cells(CSize size) { return size_t(std::max(size.cx, 0)) * size_t(std::max(size.cy, 0)); }

// Empty rectangles are passed over, so a default m_changed can serve as the starting value without
// pulling the union towards the origin.
CRect Unite(const CRect& a, const CRect& b) {
    if (a.IsRectEmpty()) return b;
    if (b.IsRectEmpty()) return a;
    CRect u;
    u.UnionRect(a, b);
    return u;
}

// The bounding box of the set cells; empty when none is set. A missing mask
// sets every cell.
CRect MaskBounds(const std::vector<uint8_t>& mask, CSize size) {
    if (mask.empty()) return CRect(CPoint(0, 0), size);
    // The box starts inside out, so the first set cell fixes its sides and an untouched box fails
    // the final test. In a 4 by 3 mask with cells (1,0) and (2,2) set, left and top become 1 and
    // 0, right and bottom 3 and 3, both exclusive.
    CRect box(size.cx, size.cy, 0, 0);
    for (int y = 0; y < size.cy; ++y) {
        const uint8_t* row = mask.data() + size_t(y) * size_t(size.cx);
        for (int x = 0; x < size.cx; ++x) {
            if (!row[x]) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x + 1);
            box.top = std::min(box.top, y);
            // Rows run downwards, so the last row with a set cell wins without a comparison.
            box.bottom = y + 1;
        }
    }
    return box.right > box.left ? box : CRect();
}

// The part of a buffer inside the box, rows packed.
std::vector<uint8_t> Crop(const std::vector<uint8_t>& source, CSize size, int bpp, const CRect& box) {
    std::vector<uint8_t> out(Cells(box.Size()) * size_t(bpp));
    // The copy lands at (0,0) of the output and reads from the box's corner. The box must lie
    // inside the source, which holds for boxes made by MaskBounds from the same size.
    CopyPixels(PixelView::Packed(out.data(), box.Width(), box.Height(), bpp),
               ConstPixelView::Packed(source.data(), size.cx, size.cy, bpp),
               {CRect(CPoint(0, 0), box.Size()), box.TopLeft(), {}});
    return out;
}

// The block is appended even when there is nothing to compress. An empty block keeps the list in
// step with the layers, which PutBack walks side by side.
void Compress(CCompDataPtrList& list, const uint8_t* data, size_t bytes) {
    CCompData* block = list.AddTail(std::make_unique<CCompData>());
    if (data && bytes) block->Compress(data, bytes);
}

// A block that does not inflate to exactly the buffer's size writes nothing.
void Expand(CCompData& block, uint8_t* buffer, size_t bytes) {
    if (buffer && bytes && size_t(block.GetUncompressedSize()) == bytes) block.Decompress(buffer, bytes);
}

}  // namespace

CUndoRedoImageEffect::CUndoRedoImageEffect(IUndoRedoView* view) : CUndoRedoImage(view) {}

CUndoRedoImageEffect::~CUndoRedoImageEffect() = default;

// ---- Targets ----

std::vector<int> CUndoRedoImageEffect::GetTargetPages() const {
    std::vector<unsigned> indices;
    GetData().GetPages().GetSelectedIndices(indices);
    std::vector<int> pages(indices.begin(), indices.end());
    std::sort(pages.begin(), pages.end());
    return pages;
}

bool CUndoRedoImageEffect::WorksOnSelection() const { return CurrentMode() == Mode::selection; }

// Judged from the live document, unlike m_mode, which stays as BeginPreview set it while records
// are held. Several pages take precedence over a selection on the edit layer.
CUndoRedoImageEffect::Mode CUndoRedoImageEffect::CurrentMode() const {
    if (GetTargetPages().size() > 1) return Mode::pages;
    const CLayer* edit = GetEditLayer();
    return edit && edit->GetSelection().HasMask() ? Mode::selection : Mode::page;
}

// Gives an empty size when there is no edit page. The edit layer needs no check in the first
// branch, because selection mode already implies that it exists.
CSize CUndoRedoImageEffect::GetWorkSize() const {
    if (WorksOnSelection()) return GetEditLayer()->GetSelection().GetRect().Size();
    const CPage* page = GetEditPage();
    return page ? CSize(page->GetWidth(), page->GetHeight()) : CSize();
}

std::vector<CSize> CUndoRedoImageEffect::GetWorkSizes() const {
    const std::vector<int> pages = GetTargetPages();
    if (pages.size() <= 1) return {GetWorkSize()};
    std::vector<CSize> sizes;
    for (int index : pages)
        if (const CPage* page = GetData().GetPage(index)) sizes.emplace_back(page->GetWidth(), page->GetHeight());
    return sizes;
}

// The callback maps a work size to the size the effect would produce. With one that doubles both
// sides, an 800 by 600 page is tested as 1600 by 1200. A result equal to the limit passes, and the
// first one beyond it in either direction ends the check.
bool CUndoRedoImageEffect::CheckResultSizes(const std::function<CSize(CSize)>& result) const {
    const CSize limits = GetCanvasLimits().Size();
    for (CSize size : GetWorkSizes()) {
        const CSize out = result(size);
        if (out.cx > limits.cx || out.cy > limits.cy) {
            LastError() = "処理後の画像サイズが大きすぎます。";
            return false;
        }
    }
    return true;
}

std::vector<CLayer*> CUndoRedoImageEffect::TargetLayers() const {
    std::vector<CLayer*> layers;
    const CImageEditor* engine = GetImageEditor();
    const CPage* page = GetEditPage();
    if (!engine || !page) return layers;
    // Indices beyond the page's layer count are dropped. The engine's order is kept, and the
    // records depend on it.
    for (unsigned index : engine->GetTargetLayers())
        if (int(index) < page->GetLayerCount()) layers.push_back(page->GetLayer(int(index)));
    return layers;
}

// Reads m_mode, so that must be set first. A transform without a selection takes every layer
// because they all share the page's new size.
std::vector<CLayer*> CUndoRedoImageEffect::ProcessedLayers(CPage& page) const {
    if (m_mode == Mode::pages || (m_mode == Mode::page && IsTransform())) {
        std::vector<CLayer*> layers;
        for (int i = 0; i < page.GetLayerCount(); ++i) layers.push_back(page.GetLayer(i));
        return layers;
    }
    return TargetLayers();
}

bool CUndoRedoImageEffect::CheckTargets() {
    const std::vector<int> pages = GetTargetPages();
    if (pages.size() > 1 && !CheckSelectedPagesUnlocked()) return false;
    if (!CheckEditLayerUnlocked()) return false;
    const std::vector<CLayer*> layers = TargetLayers();
    // Applies only to a single page with a single target layer; a hidden layer among several
    // targets does not stop the effect.
    if (pages.size() == 1 && layers.size() == 1 && !layers[0]->IsVisible() &&
        GetImageToolSettings().noDrawToHiddenLayer) {
        // Clearing the error text leaves the status line as the only message for this refusal.
        LastError().clear();
        Host().SetStatusText("【警告】 不可視レイヤは編集する事が事が出来ません。");
        return false;
    }
    return true;
}

bool CUndoRedoImageEffect::ExecutePlain() {
    if (!CheckTargets()) return false;
    // The copy has to be taken before the effect runs, since UpdatePreview overwrites the pixels
    // it is made from. It is not released here and so remains as the undo data.
    BeginPreview();
    return UpdatePreview();
}

// Static and based on the active view, so it can be asked before any command object exists.
bool CUndoRedoImageEffect::HasEditSelectionOnSinglePage() {
    IUndoRedoView* view = GetActiveUndoRedoView();
    if (!view) return false;
    std::vector<unsigned> pages;
    view->GetData().GetPages().GetSelectedIndices(pages);
    const CPage* page = view->GetData().GetCurrentPage();
    const CLayer* edit = page ? page->GetEditLayer() : nullptr;
    return pages.size() == 1 && edit && edit->GetSelection().HasMask();
}

// Counts in pixel rows, once per processed layer. A selection 40 rows high on 3 target layers
// gives 120; two pages of 100 rows with 2 layers and 50 rows with 4 layers give 200 + 200 = 400.
int CUndoRedoImageEffect::GetProgressTotal(const std::vector<int>& pages) {
    if (pages.size() == 1) {
        CPage* page = GetData().GetPage(pages[0]);
        const int rows = GetWorkSize().cy;
        const int layers =
            IsTransform() && CurrentMode() == Mode::page ? page->GetLayerCount() : int(TargetLayers().size());
        return rows * layers;
    }
    int total = 0;
    for (int index : pages)
        if (const CPage* page = GetData().GetPage(index)) total += page->GetHeight() * page->GetLayerCount();
    return total;
}

// ---- Keeping and putting back ----

bool CUndoRedoImageEffect::BeginPreview() {
    if (!GetImageEditor()) return false;
    // Set before the loop because Keep and ProcessedLayers branch on it.
    m_mode = CurrentMode();
    m_pages.clear();
    for (int index : GetTargetPages()) m_pages.push_back(Keep(index));
    GetDataSize(true);
    return true;
}

std::unique_ptr<CImageEffectPageCompData> CUndoRedoImageEffect::Keep(int pageIndex) {
    auto record = std::make_unique<CImageEffectPageCompData>();
    record->page = pageIndex;
    CPage& page = *GetData().GetPage(pageIndex);
    CImageEditor& engine = *GetImageEditor();
    if (m_mode == Mode::selection) {
        // The floating pixels must be picked up before they are read below.
        engine.PickUpFloatingPixels();
        const CRect rect = GetEditLayer()->GetSelection().GetRect();
        record->size = rect.Size();
        record->origin = rect.TopLeft();
        for (CLayer* layer : TargetLayers()) {
            CImageSelection& s = layer->GetSelection();
            Compress(record->pixels, s.GetFloatingPixels(), s.GetCellCount() * size_t(layer->GetBytesPerPixel()));
            // Masks are stored only for effects that can alter them. For the others the
            // selection's shape stays as it is and the pixels alone are enough.
            if (UsesUnderFloating()) Compress(record->masks, s.GetMask(), s.GetCellCount());
        }
        return record;
    }
    record->size = CSize(page.GetWidth(), page.GetHeight());
    for (CLayer* layer : ProcessedLayers(page)) Compress(record->pixels, layer->GetPixels(), layer->GetPixelBytes());
    // A transform clears the selections of the layers it rewrites, so with several pages they are
    // stored for every layer.
    if (m_mode == Mode::pages) {
        CEngineSnapshotView snapshotView(engine);
        for (int i = 0; i < page.GetLayerCount(); ++i)
            record->selections.AddTail(std::make_unique<CImageSelectionCompData>())
                ->Store(*page.GetLayer(i), false, &snapshotView);
    }
    // Only a transform resizes the page and rebuilds its chip map, so only then is the old map
    // needed.
    if (IsTransform() && page.HasChipMap()) {
        record->chips = std::make_unique<CImageTipCompData>();
        record->chips->Store(page);
    }
    return record;
}

// Writes one record back, choosing layers exactly as Keep did. Layers left over when the blocks
// run out are not touched.
void CUndoRedoImageEffect::PutBack(CImageEffectPageCompData& record) {
    CPage* page = GetData().GetPage(record.page);
    if (!page) return;
    CImageEditor& engine = *GetImageEditor();
    if (m_mode == Mode::selection) {
        engine.PickUpFloatingPixels();
        // Done while the selection still has its present rectangle; Create below may move it to
        // the kept one, after which SaveUnderFloating runs for the new place.
        if (UsesUnderFloating()) engine.RestoreUnderFloating();
        const CRect before = GetEditLayer()->GetSelection().GetRect();
        const CRect kept(record.origin, record.size);
        auto pixels = record.pixels.begin();
        auto masks = record.masks.begin();
        for (CLayer* layer : TargetLayers()) {
            if (pixels == record.pixels.end()) break;
            CImageSelection& s = layer->GetSelection();
            if (UsesUnderFloating() && masks != record.masks.end()) {
                std::vector<uint8_t> mask;
                // A mask that fails to inflate or has the wrong cell count is not used, and the
                // selection then keeps its current shape.
                if ((*masks)->Decompress(mask) && mask.size() == Cells(kept.Size()))
                    s.Create(kept, std::move(mask), layer->GetBytesPerPixel());
                ++masks;
            }
            // Must follow Create, since Expand writes only when the buffer has exactly the kept
            // byte count.
            Expand(**pixels, s.GetFloatingPixels(), s.GetCellCount() * size_t(layer->GetBytesPerPixel()));
            ++pixels;
        }
        if (UsesUnderFloating()) {
            engine.SaveUnderFloating();
            GetEditLayer()->GetSelection().BuildOutline(true);
        }
        engine.StampFloating(false);
        // Both the place being left and the place being returned to need repainting.
        m_changed = Unite(m_changed, Unite(before, kept));
        return;
    }
    if (IsTransform()) {
        // The old size comes back before the pixels do. Otherwise Expand would skip blocks whose
        // byte count no longer fits the layer.
        page->Resize(record.size.cx, record.size.cy, true);
        if (record.chips) {
            page->FreeChipMap();
            // When the stored map cannot be restored, a document in chip mode gets one rebuilt
            // from its chip size.
            if (!record.chips->Restore(*page) && GetData().IsChipMode())
                page->BuildChipMap(GetData().GetChipWidth(), GetData().GetChipHeight());
        }
    }
    auto pixels = record.pixels.begin();
    for (CLayer* layer : ProcessedLayers(*page)) {
        if (pixels == record.pixels.end()) break;
        Expand(**pixels, layer->GetPixels(), layer->GetPixelBytes());
        ++pixels;
    }
    // The list is empty except in pages mode, so otherwise this loop does nothing.
    auto selections = record.selections.begin();
    for (int i = 0; i < page->GetLayerCount() && selections != record.selections.end(); ++i, ++selections)
        (*selections)->Restore(*page->GetLayer(i));
    m_changed = CRect(0, 0, page->GetWidth(), page->GetHeight());
}

void CUndoRedoImageEffect::Redraw(bool transform) {
    CImageEditor& engine = *GetImageEditor();
    if (m_mode == Mode::selection) {
        CRect rect = m_changed;
        // A silent EndPreview of a transform leaves the rectangle it restored but did not paint.
        // It is added to this one repaint and then forgotten, so the previous preview's place does
        // not linger on screen.
        if (m_previousRect) {
            rect = Unite(rect, *m_previousRect);
            m_previousRect.reset();
        }
        if (engine.ClipRectToImage(rect)) {
            engine.SaveToBackup(rect.left, rect.top, rect.Width(), rect.Height());
            engine.RedrawImageRect(rect.left, rect.top, rect.Width(), rect.Height(), true, true, UsesUnderFloating(),
                                   true, false);
        }
        RedrawListRows();
        return;
    }
    if (transform) {
        // The page images are rebuilt before the view is told of the change.
        if (m_mode == Mode::pages) RebuildSelectedPageImages();
        GetView()->UpdateAfterPageChange(m_mode == Mode::pages ? 1 : 0);
        RedrawListRows();
        return;
    }
    if (m_mode == Mode::pages) {
        RebuildSelectedPageImages();
        if (COnionskin* onionskin = engine.GetOnionskin()) onionskin->UpdateIfPagesChanged();
        GetView()->RebindEngine();
        RedrawListRows();
        return;
    }
    const CSize size = engine.GetImageSize();
    engine.SaveToBackup(0, 0, size.cx, size.cy);
    engine.RedrawImageRect(0, 0, size.cx, size.cy, true, true, false, true, false);
    RedrawListRows();
}

// A preview and its cancel change the pictures before any history step does.
void CUndoRedoImageEffect::RedrawListRows() const {
    IImageEditorHost* host = GetImageEditor()->GetView();
    if (!host) return;
    if (m_mode != Mode::pages) {
        host->RefreshLayerThumbnails(int(ChangeScope::selected));
        return;
    }
    host->RefreshPageThumbnails(int(ChangeScope::selected));
    host->RefreshLayerThumbnails(int(ChangeScope::all));
}

// Restores the original pixels and gives up the records, so IsPreviewing turns false. With redraw
// false the screen is left to the next UpdatePreview, and only the engine's own state is brought
// in line with the restored pixels.
void CUndoRedoImageEffect::EndPreview(bool redraw) {
    if (!GetImageEditor() || m_pages.empty()) return;
    GetImageEditor()->GetView()->BeginWaitCursor();
    m_changed = CRect();
    for (auto& record : m_pages) PutBack(*record);
    m_pages.clear();
    m_dataSize = 0;
    if (redraw) {
        Redraw(IsTransform());
    } else if (m_mode == Mode::selection) {
        CRect rect = m_changed;
        if (GetImageEditor()->ClipRectToImage(rect))
            GetImageEditor()->SaveToBackup(rect.left, rect.top, rect.Width(), rect.Height());
        if (IsTransform()) m_previousRect = std::make_unique<CRect>(m_changed);
    } else if (IsTransform()) {
        // The page may have returned to another size, so the engine is reset as a whole instead of
        // refreshing a rectangle of its backup.
        GetImageEditor()->ResetAll(false);
    } else {
        const CSize size = GetImageEditor()->GetImageSize();
        GetImageEditor()->SaveToBackup(0, 0, size.cx, size.cy);
    }
    GetImageEditor()->GetView()->EndWaitCursor();
}

void CUndoRedoImageEffect::Undo() {
    if (!GetImageEditor() || m_pages.empty()) return;
    GetImageEditor()->GetView()->BeginWaitCursor();
    m_changed = CRect();
    for (auto& record : m_pages) {
        // The current state is copied before PutBack overwrites it, then takes the old record's
        // place. After an undo the records therefore hold the effect's result, and the next call
        // brings it back. Going page by page means only one page is held twice at a time.
        std::unique_ptr<CImageEffectPageCompData> current = Keep(record->page);
        PutBack(*record);
        record = std::move(current);
    }
    // The swapped records compress differently, so the cached size is taken anew.
    GetDataSize(true);
    Redraw(IsTransform());
    GetImageEditor()->GetView()->EndWaitCursor();
}

// ---- Applying ----

bool CUndoRedoImageEffect::UpdatePreview() {
    // The effect is applied to whatever the layers hold now. To try other parameters, EndPreview
    // and BeginPreview must come in between, or the second run works on already processed pixels.
    if (!GetImageEditor() || !GetEditPage()) return false;
    // With records held the mode stays the one they were made in; without them it is read from the
    // document.
    if (m_pages.empty()) m_mode = CurrentMode();
    const std::vector<int> pages = GetTargetPages();
    std::unique_ptr<CWaitProgressBar> progress;
    if (ShowsProgress()) progress = std::make_unique<CWaitProgressBar>("", GetProgressTotal(pages));
    m_changed = CRect();
    switch (m_mode) {
    case Mode::selection:
        if (IsTransform())
            TransformSelection(progress.get());
        else
            ApplySelection(progress.get());
        break;
    case Mode::page:
    case Mode::pages:
        for (int index : pages) {
            CPage& page = *GetData().GetPage(index);
            if (IsTransform())
                TransformPage(page, progress.get());
            else
                ApplyPage(page, progress.get());
        }
        break;
    }
    // The progress bar is destroyed before the repaint starts.
    progress.reset();
    Redraw(IsTransform());
    return true;
}

void CUndoRedoImageEffect::ApplySelection(CWaitProgressBar* progress) {
    CImageEditor& engine = *GetImageEditor();
    engine.PickUpFloatingPixels();
    if (UsesUnderFloating()) engine.RestoreUnderFloating();
    for (CLayer* layer : TargetLayers()) {
        CImageSelection& s = layer->GetSelection();
        if (!s.HasMask()) continue;
        ApplyToBuffer(s.GetFloatingPixels(), s.GetRect().Size(), s.GetMask(), progress, s.GetRect().TopLeft(),
                      *GetEditPage());
    }
    // The effect may have changed the mask, so the saved area beneath and the edit layer's outline
    // are renewed before stamping.
    if (UsesUnderFloating()) {
        engine.SaveUnderFloating();
        GetEditLayer()->GetSelection().BuildOutline(true);
    }
    engine.StampFloating(false);
    m_changed = GetEditLayer()->GetSelection().GetRect();
}

void CUndoRedoImageEffect::ApplyPage(CPage& page, CWaitProgressBar* progress) {
    const CSize size(page.GetWidth(), page.GetHeight());
    std::vector<uint8_t> full;
    // One mask serves all layers of the page, so an override that writes to it would affect the
    // layers after it. Without it the effect gets a null mask, meaning every cell.
    if (NeedsFullMask()) full.assign(Cells(size), 1);
    for (CLayer* layer : ProcessedLayers(page))
        ApplyToBuffer(layer->GetPixels(), size, full.empty() ? nullptr : full.data(), progress, CPoint(0, 0), page);
    m_changed = CRect(CPoint(0, 0), size);
}

// A transform that runs on selections needs UsesUnderFloating to return true as well, because Keep
// and PutBack handle masks only then, while the selection's mask is replaced here.
void CUndoRedoImageEffect::TransformSelection(CWaitProgressBar* progress) {
    CImageEditor& engine = *GetImageEditor();
    engine.PickUpFloatingPixels();
    engine.RestoreUnderFloating();
    const CRect before = GetEditLayer()->GetSelection().GetRect();
    const CPoint origin = before.TopLeft();
    for (CLayer* layer : TargetLayers()) {
        CImageSelection& s = layer->GetSelection();
        if (!s.HasMask()) continue;
        const int bpp = layer->GetBytesPerPixel();
        std::vector<uint8_t> pixels, mask;
        CSize size;
        TransformBuffer(s.GetFloatingPixels(), s.GetRect().Size(), s.GetMask(), pixels, size, mask, progress, origin,
                        *GetEditPage());
        // A result whose buffers do not match its reported size is ignored and the layer keeps its
        // selection. At 10 by 5 with 4 bytes per pixel, 200 pixel bytes are expected and a mask of
        // 0 or 50.
        if (pixels.size() != Cells(size) * size_t(bpp) || (!mask.empty() && mask.size() != Cells(size))) continue;
        const CRect box = MaskBounds(mask, size);
        // With no set cell the selection shrinks to one cell at the old corner, so its rectangle
        // does not become empty.
        if (box.IsRectEmpty()) {
            s.Create(CRect(origin, CSize(1, 1)), nullptr, bpp);
            continue;
        }
        std::vector<uint8_t> cropped = Crop(pixels, size, bpp, box);
        std::vector<uint8_t> croppedMask =
            mask.empty() ? std::vector<uint8_t>(Cells(box.Size()), 1) : Crop(mask, size, 1, box);
        // The trimmed box's corner goes to the old corner plus the offset; its position inside the
        // result is not added. With corner (30,20), offset (5,-5) and box (2,1)-(12,9), the
        // selection becomes 10 by 8 at (35,15).
        s.Create(CRect(origin + GetTransformOffset(), box.Size()), std::move(croppedMask), bpp);
        std::copy(cropped.begin(), cropped.end(), s.GetFloatingPixels());
    }
    engine.SaveUnderFloating();
    GetEditLayer()->GetSelection().BuildOutline(true);
    engine.StampFloating(false);
    m_changed = Unite(before, GetEditLayer()->GetSelection().GetRect());
}

void CUndoRedoImageEffect::TransformPage(CPage& page, CWaitProgressBar* progress) {
    const CSize size(page.GetWidth(), page.GetHeight());
    std::vector<uint8_t> full;
    if (NeedsFullMask()) full.assign(Cells(size), 1);
    struct Result {
        std::vector<uint8_t> pixels, mask;
        CSize size;
        CRect box;
    };
    // Every layer is transformed before the page is resized, because Resize changes the buffers
    // the effect reads from.
    std::vector<Result> results;
    for (int i = 0; i < page.GetLayerCount(); ++i) {
        CLayer& layer = *page.GetLayer(i);
        Result r;
        TransformBuffer(layer.GetPixels(), size, full.empty() ? nullptr : full.data(), r.pixels, r.size, r.mask,
                        progress, CPoint(0, 0), page);
        const int bpp = layer.GetBytesPerPixel();
        // A mismatched result is replaced by an empty one, which keeps the indices aligned with
        // the layers and leaves that layer filled with the back colour.
        if (r.pixels.size() != Cells(r.size) * size_t(bpp) || (!r.mask.empty() && r.mask.size() != Cells(r.size)))
            r = Result();
        r.box = r.pixels.empty() ? CRect() : MaskBounds(r.mask, r.size);
        results.push_back(std::move(r));
    }
    // The first layer's box decides the page size. If it is 80 by 60 and another layer's box is
    // 100 by 40, that layer is cut to 80 by 40 and its lower 20 rows keep the back colour. Without
    // a usable first box the page becomes 1 by 1.
    const CSize newSize = results.empty() || results[0].box.IsRectEmpty() ? CSize(1, 1) : results[0].box.Size();
    page.Resize(newSize.cx, newSize.cy, true);
    if (GetData().IsChipMode()) page.BuildChipMap(GetData().GetChipWidth(), GetData().GetChipHeight());
    const uint32_t back = GetView()->GetPaletteEditor()->GetBackPixel();
    for (int i = 0; i < page.GetLayerCount(); ++i) {
        CLayer& layer = *page.GetLayer(i);
        const PixelView target = LayerPixels(layer);
        // The fill shows wherever the mask leaves a cell out or the layer's box is smaller than
        // the page.
        FillPixels(target, target.Bounds(), back, nullptr, false);
        layer.GetSelection().Clear();
        const Result& r = results[size_t(i)];
        if (r.box.IsRectEmpty()) continue;
        const CSize maskSize = r.size;
        // Pixels and mask are both read from the box's corner, so they stay matched when the
        // result is moved to (0,0).
        PixelClip clip{CRect(CPoint(0, 0), r.box.Size()), r.box.TopLeft(), r.box.TopLeft()};
        if (!clip.ClipTo(newSize, r.size, &maskSize)) continue;
        const ConstPixelView source =
            ConstPixelView::Packed(r.pixels.data(), r.size.cx, r.size.cy, layer.GetBytesPerPixel());
        if (r.mask.empty())
            CopyPixels(target, source, clip);
        else
            CopyPixelsMasked(target, source, ConstPixelView::Packed(r.mask.data(), r.size.cx, r.size.cy, 1), clip,
                             false);
    }
    m_changed = CRect(CPoint(0, 0), newSize);
}

// ---- Passes over all buffers ----

std::vector<CUndoRedoImageEffect::WorkBuffer> CUndoRedoImageEffect::CollectWorkBuffers(
    std::vector<std::vector<uint8_t>>& masks) {
    // In selection mode the entries point at the selections' own masks and the masks argument is
    // left alone; otherwise each layer gets a full mask of its own, whatever NeedsFullMask says.
    std::vector<WorkBuffer> buffers;
    if (m_pages.empty()) m_mode = CurrentMode();
    if (m_mode == Mode::selection) {
        GetImageEditor()->PickUpFloatingPixels();
        for (CLayer* layer : TargetLayers()) {
            CImageSelection& s = layer->GetSelection();
            if (s.HasMask())
                buffers.push_back(
                    {s.GetFloatingPixels(), s.GetRect().Size(), s.GetMask(), s.GetRect().TopLeft(), GetEditPage()});
        }
        return buffers;
    }
    // The caller must keep masks alive as long as the buffers. Growing past 64 entries does not
    // break the stored pointers, since moving a vector keeps its storage.
    masks.reserve(64);
    for (int index : GetTargetPages()) {
        CPage& page = *GetData().GetPage(index);
        const CSize size(page.GetWidth(), page.GetHeight());
        for (CLayer* layer : ProcessedLayers(page)) {
            masks.emplace_back(Cells(size), 1);
            buffers.push_back({layer->GetPixels(), size, masks.back().data(), CPoint(0, 0), &page});
        }
    }
    return buffers;
}

// Relies on CollectWorkBuffers having set the mode and picked up the floating pixels. Sizes are
// unchanged, so the redraw is the plain one.
void CUndoRedoImageEffect::FinishInPlace() {
    m_changed = CRect();
    if (m_mode == Mode::selection) {
        GetImageEditor()->StampFloating(false);
        m_changed = GetEditLayer()->GetSelection().GetRect();
    } else if (const CPage* page = GetEditPage()) {
        m_changed = CRect(0, 0, page->GetWidth(), page->GetHeight());
    }
    Redraw(false);
}

// ---- Sizes and changes ----

int64_t CUndoRedoImageEffect::GetDataSize(bool recalculate) {
    // The cached value is renewed by BeginPreview and Undo and zeroed by EndPreview, the places
    // here that replace or drop records.
    if (!recalculate) return m_dataSize;
    int64_t bytes = 0;
    for (const auto& record : m_pages) bytes += int64_t(record->GetMemorySize());
    m_dataSize = bytes;
    return bytes;
}

int64_t CUndoRedoImageEffect::GetSize(bool recompute) { return GetDataSize(recompute) + kObjectSize; }

CommandChanges CUndoRedoImageEffect::GetChanges() const {
    CommandChanges changes;
    if (m_mode == Mode::pages) {
        changes.layers = ChangeScope::all;
        changes.pages = ChangeScope::selected;
    } else {
        // Without a selection a transform resizes the edit page with all its layers, so both are
        // reported; other effects on one page report just the selected layers.
        changes.layers = m_mode == Mode::page && IsTransform() ? ChangeScope::all : ChangeScope::selected;
        if (m_mode == Mode::page && IsTransform()) changes.pages = ChangeScope::edit;
    }
    changes.pixels = m_changed;
    return changes;
}
