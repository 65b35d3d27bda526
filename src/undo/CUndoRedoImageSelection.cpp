/*
 * Selection commands here replace, extend, trim or intersect the masks of the target layers and
 * make the change undoable. Execute refuses an unusable mask, snapshots a layer's selection before
 * touching it, edits the mask, then drops its own copy of the input. Undo and Redo run the same
 * swap, which exchanges stored and live selections, so the snapshot list must pair with the target
 * layers in order. Intersect owns no snapshots and delegates to an inner trim. Redraw gathers the
 * touched area in m_changed, which GetChanges reports.
 */
#include "undo/CUndoRedoImageSelection.h"

#include <cstring>

#include "core/BufferFunctions.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "engine/IImageEditorHost.h"
#include "platform/Host.h"
#include "undo/CEngineSnapshotView.h"

namespace {

// Flat share added to the snapshot memory in each GetSize, so a command without snapshots still
// has a cost.
constexpr int64_t kObjectSize = 96;

// loaded tells a value read from or written to the ini file from the built-in default.
struct SelectEmptyError {
    bool value = true;
    bool loaded = false;
};

SelectEmptyError& EmptyErrorState() {
    static SelectEmptyError state;
    return state;
}

// CRect excludes its right and bottom edges, so the printed end point is one less: (10, 20, 30,
// 50) shows (10, 20) → (29, 49) with size 20 x 30.
std::string RectStatus(const CRect& rect) {
    char text[160];
    std::snprintf(text, sizeof text, "座標(%d, %d) → (%d, %d) / サイズ[%d x %d]", rect.left, rect.top, rect.right - 1,
                  rect.bottom - 1, rect.Width(), rect.Height());
    return text;
}

}  // namespace

bool& SelectEmptyErrorSetting() {
    if (!EmptyErrorState().loaded) ExchangeSelectEmptyErrorSetting(false);
    return EmptyErrorState().value;
}

// Both directions mark the setting as loaded, so after a save the getter keeps using the value in
// memory and does not go back to the file.
void ExchangeSelectEmptyErrorSetting(bool save) {
    SelectEmptyError& s = EmptyErrorState();
    CIniFile("ImageTool\\Select.ini").ExchangeBool(save, "General", "MessageBox_SelectEmptyError", s.value);
    s.loaded = true;
}

void ResetSelectEmptyErrorSetting() { EmptyErrorState() = SelectEmptyError(); }

// ---- Base ----

bool CUndoRedoImageSelection::ShowEmptyRangeMessage() {
    if (SelectEmptyErrorSetting())
        LastError() = "指定した範囲は空です。\n\n※環境設定でこのメッセージボックスを表示しないようにできます。";
    Host().SetStatusText("指定した範囲は空です。");
    return false;
}

void CUndoRedoImageSelection::ShowSelectionStatus() const {
    const CImageSelection* selection = Engine().GetEditSelection();
    Host().SetStatusText(selection && selection->HasMask() ? RectStatus(selection->GetRect())
                                                           : std::string("選択範囲はありません。"));
}

// Indices at or past the page's layer count are skipped, and without a page the list is empty. The
// order matters: the swaps walk this list and the snapshot list side by side.
std::vector<CLayer*> CUndoRedoImageSelection::TargetLayers() const {
    std::vector<CLayer*> layers;
    const CPage* page = Engine().GetPage();
    if (!page) return layers;
    for (unsigned index : Engine().GetTargetLayers())
        if (int(index) < page->GetLayerCount()) layers.push_back(page->GetLayer(int(index)));
    return layers;
}

// Fills under, a buffer of rect's size, in two passes: a base for all cells, then optionally the
// layer's own pixels over the part that lies on the layer. Cells beyond the layer's edge keep the
// base.
void CUndoRedoImageSelection::InitFreshUnder(CLayer& layer, uint8_t* under, const CRect& rect) const {
    CImageEditor& engine = Engine();
    const int w = rect.Width(), h = rect.Height();
    // Chip base indices are used just for layers with one byte per pixel, and need both a page and
    // a view; otherwise the background colour is the base.
    if (GetData().IsChipMode() && layer.GetBytesPerPixel() == 1 && engine.GetPage() && engine.GetView())
        engine.GetView()->FillChipBaseIndices(
            under, rect, *engine.GetPage(), engine.GetPaletteEditor() ? engine.GetPaletteEditor()->GetBackIndex() : 0);
    else
        engine.FillRectWithBackColor(under, w, 0, 0, w, h);
    if (!GetEngineSettings().selRearInitByFront) return;
    CRect inside;
    if (!inside.IntersectRect(rect, CRect(0, 0, layer.GetWidth(), layer.GetHeight()))) return;
    const int bpp = layer.GetBytesPerPixel();
    // Horizontal offsets are in bytes, vertical ones in rows. For rect (-2, 3, 6, 9) on a 10 x 10
    // layer with 4 bytes per pixel, inside is (0, 3, 6, 9): 24 bytes per row go to byte offset 8
    // of the buffer, from byte 0 of layer rows 3 to 8.
    CopyBlock(under, w * bpp, (inside.left - rect.left) * bpp, inside.top - rect.top, inside.Width() * bpp,
              inside.Height(), layer.GetPixels(), layer.GetWidth() * bpp, inside.left * bpp, inside.top);
}

// With refresh off the rectangle is still added to m_changed, so the caller can learn what to
// draw. An empty rectangle changes nothing.
void CUndoRedoImageSelection::Redraw(const CRect& rect) {
    if (rect.IsRectEmpty()) return;
    if (m_refresh) Engine().RedrawChangedRect(rect);
    m_changed.UnionRect(m_changed, rect);
}

CRect CUndoRedoImageSelection::EditSelectionRect() const {
    const CImageSelection* selection = Engine().GetEditSelection();
    return selection && selection->HasMask() ? selection->GetRect() : CRect();
}

// ---- New ----

CUndoRedoImageSelectionNew::CUndoRedoImageSelectionNew(Mode mode, std::vector<uint8_t> mask, const CRect& redraw,
                                                       const CRect& maskRect, IUndoRedoView* view)
    : CUndoRedoImageSelection(view), m_mode(mode), m_mask(std::move(mask)), m_redraw(redraw), m_maskRect(maskRect) {
    // The loops index the mask by the rectangle's width and height, so a mask of another size is
    // dropped and counts as none.
    if (m_maskRect.IsRectEmpty() || m_mask.size() != size_t(m_maskRect.Width()) * size_t(m_maskRect.Height()))
        m_mask.clear();
}

std::string CUndoRedoImageSelectionNew::GetName() const {
    switch (m_mode) {
    case kResizeOutline: return "境界線の拡大/縮小";
    case kMoveOutline: return "境界線の移動";
    default: return "範囲を新規選択";
    }
}

// An empty mask is a valid request to deselect as long as the edit layer has a selection; without
// one the command is refused, though m_redraw is still redrawn.
bool CUndoRedoImageSelectionNew::Execute() {
    m_changed.SetRectEmpty();
    if (!GetEditLayer()) return false;
    if (m_mask.empty() && EditSelectionRect().IsRectEmpty()) {
        Redraw(m_redraw);
        return ShowEmptyRangeMessage();
    }
    CImageEditor& engine = Engine();
    CEngineSnapshotView snapshotView(engine);
    const std::vector<CLayer*> layers = TargetLayers();
    // Snapshots of all target layers are complete before the first selection changes.
    for (CLayer* layer : layers) {
        m_snapshots.AddTail(std::make_unique<CImageSelectionCompData>())->Store(*layer, false, &snapshotView);
    }
    const int bpp = GetEditLayer()->GetBytesPerPixel();
    const int w = m_maskRect.Width(), h = m_maskRect.Height();
    for (CLayer* layer : layers) {
        CImageSelection& selection = layer->GetSelection();
        if (m_mask.empty()) {
            selection.Clear();
            continue;
        }
        selection.Create(m_maskRect, m_mask.data(), bpp);
        engine.FillRectWithBackColor(selection.GetFloatingPixels(), w, 0, 0, w, h);
        InitFreshUnder(*layer, selection.GetUnderPixels(), m_maskRect);
    }
    // From here the snapshots hold what undo and redo need, so the input mask's memory is given
    // back; GetSize does not count it.
    m_mask.clear();
    m_mask.shrink_to_fit();
    if (CImageSelection* edit = engine.GetEditSelection(); edit && edit->HasMask()) edit->BuildOutline(true);
    Redraw(m_redraw);
    engine.StartOutlineTimer();
    ShowSelectionStatus();
    return true;
}

// Exchanges live and stored selections, so a second call brings back the state before the first.
// It relies on the target layers being the same, in the same order, as when Execute ran.
void CUndoRedoImageSelectionNew::Swap() {
    m_changed.SetRectEmpty();
    // The area before the swap is taken now and joined with the one after it, so that both the
    // vanishing and the appearing outline are redrawn.
    CRect area = EditSelectionRect();
    const std::vector<CLayer*> layers = TargetLayers();
    CEngineSnapshotView snapshotView(Engine());
    auto it = m_snapshots.begin();
    for (CLayer* layer : layers) {
        if (it == m_snapshots.end()) break;
        // The live selection has to be stored before Restore overwrites it; it then takes the slot
        // of the snapshot just used.
        auto current = std::make_unique<CImageSelectionCompData>();
        current->Store(*layer, false, nullptr);
        (*it)->Restore(*layer);
        *it = std::move(current);
        ++it;
    }
    if (CImageSelection* edit = Engine().GetEditSelection(); edit && edit->HasMask()) edit->BuildOutline(true);
    area.UnionRect(area, EditSelectionRect());
    Redraw(area);
    Engine().StartOutlineTimer();
}

int64_t CUndoRedoImageSelectionNew::GetSize(bool recompute) {
    // Without recompute the last computed size is returned, which is 0 until the first recompute.
    if (recompute) m_size = kObjectSize + int64_t(m_snapshots.GetMemorySize());
    return m_size;
}

// ---- Add and trim ----

CUndoRedoImageSelectionArea::CUndoRedoImageSelectionArea(std::vector<uint8_t> mask, const CRect& redraw,
                                                         const CRect& maskRect, IUndoRedoView* view)
    : CUndoRedoImageSelection(view), m_mask(std::move(mask)), m_redraw(redraw), m_maskRect(maskRect) {
    if (m_maskRect.IsRectEmpty() || m_mask.size() != size_t(m_maskRect.Width()) * size_t(m_maskRect.Height()))
        m_mask.clear();
}

// Checks only; no selection is changed and the snapshots are taken later in the Execute methods.
// Unlike replacing, an empty mask is refused here even when a selection exists, as there is
// nothing to add or trim.
bool CUndoRedoImageSelectionArea::Begin() {
    m_changed.SetRectEmpty();
    if (!GetEditLayer()) return false;
    if (m_mask.empty()) {
        Redraw(m_redraw);
        return ShowEmptyRangeMessage();
    }
    return true;
}

// Must come after the last layer, because Unite and Subtract still read m_mask.
void CUndoRedoImageSelectionArea::Finish() {
    m_mask.clear();
    m_mask.shrink_to_fit();
    if (CImageSelection* edit = Engine().GetEditSelection(); edit && edit->HasMask()) edit->BuildOutline(true);
    Redraw(m_redraw);
    Engine().StartOutlineTimer();
    ShowSelectionStatus();
}

// Same exchange as in CUndoRedoImageSelectionNew, but limited to the mask rectangle's part of each
// selection.
void CUndoRedoImageSelectionArea::SwapAreaSnapshots() {
    m_changed.SetRectEmpty();
    CRect area = EditSelectionRect();
    CEngineSnapshotView snapshotView(Engine());
    auto it = m_snapshots.begin();
    for (CLayer* layer : TargetLayers()) {
        if (it == m_snapshots.end()) break;
        auto current = std::make_unique<CImageSelectionCompData>();
        // part is set from m_maskRect again for each call, so the member stays the fixed reference
        // for later undo and redo.
        CRect part = m_maskRect;
        current->StoreArea(snapshotView, *layer, part, false);
        part = m_maskRect;
        (*it)->RestoreArea(snapshotView, *layer, part);
        *it = std::move(current);
        ++it;
    }
    if (CImageSelection* edit = Engine().GetEditSelection(); edit && edit->HasMask()) edit->BuildOutline(true);
    area.UnionRect(area, EditSelectionRect());
    Redraw(area);
}

int64_t CUndoRedoImageSelectionArea::GetSize(bool recompute) {
    if (recompute) m_size = kObjectSize + int64_t(m_snapshots.GetMemorySize());
    return m_size;
}

bool CUndoRedoImageSelectionAdd::Execute() {
    if (!Begin()) return false;
    CEngineSnapshotView snapshotView(Engine());
    for (CLayer* layer : TargetLayers()) {
        // The part is stored before Unite alters this layer; afterwards the earlier mask could not
        // be recovered.
        CRect part = m_maskRect;
        m_snapshots.AddTail(std::make_unique<CImageSelectionCompData>())->StoreArea(snapshotView, *layer, part, false);
        Unite(*layer);
    }
    Finish();
    return true;
}

// Three cases lead to a rectangle that covers m_maskRect: no selection yet (create one), mask
// inside the current rectangle (keep it), or mask reaching beyond it (resize). With a selection at
// (0, 0, 10, 10), a mask at (2, 2, 5, 5) keeps the rectangle, while one at (8, 8, 12, 12) grows it
// to (0, 0, 12, 12).
void CUndoRedoImageSelectionAdd::Unite(CLayer& layer) {
    CImageSelection& selection = layer.GetSelection();
    const int bpp = GetEditLayer()->GetBytesPerPixel();
    if (!selection.HasMask()) {
        selection.Create(m_maskRect, nullptr, bpp);
        const int w = m_maskRect.Width(), h = m_maskRect.Height();
        Engine().FillRectWithBackColor(selection.GetFloatingPixels(), w, 0, 0, w, h);
        InitFreshUnder(layer, selection.GetUnderPixels(), m_maskRect);
    } else {
        CRect united;
        united.UnionRect(selection.GetRect(), m_maskRect);
        if (united == selection.GetRect()) {
            const CRect& r = selection.GetRect();
            // Newly selected cells need fresh under pixels while those already selected keep
            // theirs. The two are merged in a temporary through the old mask, so this has to
            // happen before the loop below sets new cells.
            std::vector<uint8_t> under(size_t(r.Width()) * size_t(r.Height()) * size_t(selection.GetBytesPerPixel()));
            InitFreshUnder(layer, under.data(), r);
            Engine().CopyRectMasked(under.data(), r.Width(), 0, 0, r.Width(), r.Height(), selection.GetUnderPixels(),
                                    r.Width(), 0, 0, selection.GetMask(), r.Width(), 0, 0, false);
            std::memcpy(selection.GetUnderPixels(), under.data(), under.size());
        } else {
            Engine().ResizeSelection(layer, united, true);
        }
    }
    // Rectangle and mask pointer are fetched only now, since creating or resizing the selection
    // may have changed both.
    const CRect& r = selection.GetRect();
    uint8_t* mask = selection.GetMask();
    // Cells are set and never cleared, which makes this a union. With m_maskRect (8, 8, 12, 12)
    // and r (0, 0, 12, 12), mask cell x 1, y 0 lands at index 8 * 12 + 9 = 105.
    for (int y = 0; y < m_maskRect.Height(); ++y)
        for (int x = 0; x < m_maskRect.Width(); ++x)
            if (m_mask[size_t(y) * size_t(m_maskRect.Width()) + size_t(x)])
                mask[size_t(y + m_maskRect.top - r.top) * size_t(r.Width()) + size_t(x + m_maskRect.left - r.left)] = 1;
}

bool CUndoRedoImageSelectionTrim::Execute() {
    if (!Begin()) return false;
    CEngineSnapshotView snapshotView(Engine());
    for (CLayer* layer : TargetLayers()) {
        CRect part = m_maskRect;
        m_snapshots.AddTail(std::make_unique<CImageSelectionCompData>())->StoreArea(snapshotView, *layer, part, false);
        Subtract(*layer);
    }
    Finish();
    return true;
}

// A layer without a selection is left alone, but its snapshot was stored all the same, which keeps
// the list in step with the layers.
void CUndoRedoImageSelectionTrim::Subtract(CLayer& layer) {
    CImageSelection& selection = layer.GetSelection();
    if (!selection.HasMask()) return;
    // A copy, not a reference: the old rectangle is compared with the shrunken bounds further
    // down.
    const CRect r = selection.GetRect();
    CRect overlap;
    // For r (10, 10, 20, 20) and m_maskRect (15, 12, 25, 14) the overlap is (15, 12, 20, 14); its
    // first cell is index 0 in m_mask and 2 * 10 + 5 = 25 in the selection's mask.
    if (overlap.IntersectRect(r, m_maskRect)) {
        uint8_t* mask = selection.GetMask();
        for (int y = overlap.top; y < overlap.bottom; ++y)
            for (int x = overlap.left; x < overlap.right; ++x)
                if (m_mask[size_t(y - m_maskRect.top) * size_t(m_maskRect.Width()) + size_t(x - m_maskRect.left)])
                    mask[size_t(y - r.top) * size_t(r.Width()) + size_t(x - r.left)] = 0;
    }
    uint8_t* mask = selection.GetMask();
    // Trimming can leave empty borders, so the rectangle is tightened to the cells still set. If
    // none remain the selection is cleared, and if the bounds are unchanged no resize is needed.
    CRect bounds = r;
    ShrinkMaskToBounds(&mask, &bounds, true);
    if (bounds.IsRectEmpty())
        selection.Clear();
    else if (bounds != r)
        Engine().ResizeSelection(layer, bounds, false);
}

// ---- Intersect ----

CUndoRedoImageSelectionIntersect::CUndoRedoImageSelectionIntersect(std::vector<uint8_t> mask, const CRect& redraw,
                                                                   const CRect& maskRect, IUndoRedoView* view)
    : CUndoRedoImageSelection(view), m_mask(std::move(mask)), m_redraw(redraw), m_maskRect(maskRect) {
    if (m_maskRect.IsRectEmpty() || m_mask.size() != size_t(m_maskRect.Width()) * size_t(m_maskRect.Height()))
        m_mask.clear();
}

CUndoRedoImageSelectionIntersect::~CUndoRedoImageSelectionIntersect() = default;

// Turns intersecting into trimming: selection minus (selection minus mask) is the common part. In
// one row, a selection of cells 0 to 9 and a mask of 4 to 12 give outside = 0 to 3, and trimming
// that leaves 4 to 9.
bool CUndoRedoImageSelectionIntersect::Execute() {
    m_changed.SetRectEmpty();
    if (!GetEditLayer() || !CheckSelectionExists()) return false;
    if (m_mask.empty()) {
        Redraw(m_redraw);
        return ShowEmptyRangeMessage();
    }
    const CImageSelection& selection = *Engine().GetEditSelection();
    const CRect r = selection.GetRect();
    // Starts as a copy of the edit selection's mask; cells also set in m_mask are removed below.
    // With no overlap it stays whole, and the trim then removes the entire selection.
    std::vector<uint8_t> outside(selection.GetMask(), selection.GetMask() + selection.GetCellCount());
    CRect overlap;
    if (overlap.IntersectRect(r, m_maskRect))
        for (int y = overlap.top; y < overlap.bottom; ++y)
            for (int x = overlap.left; x < overlap.right; ++x)
                if (m_mask[size_t(y - m_maskRect.top) * size_t(m_maskRect.Width()) + size_t(x - m_maskRect.left)])
                    outside[size_t(y - r.top) * size_t(r.Width()) + size_t(x - r.left)] = 0;
    m_mask.clear();
    m_mask.shrink_to_fit();
    // outside is laid out on the selection's rectangle, so r, not m_maskRect, goes along as its
    // rectangle.
    m_inner = std::make_unique<CUndoRedoImageSelectionTrim>(std::move(outside), m_redraw, r, GetView());
    return m_inner->Execute();
}

void CUndoRedoImageSelectionIntersect::Undo() {
    // m_inner is null until Execute has got past its checks.
    if (m_inner) m_inner->Undo();
}

void CUndoRedoImageSelectionIntersect::Redo() {
    if (m_inner) m_inner->Redo();
}

int64_t CUndoRedoImageSelectionIntersect::GetSize(bool recompute) {
    return kObjectSize + (m_inner ? m_inner->GetSize(recompute) : 0);
}

CommandChanges CUndoRedoImageSelectionIntersect::GetChanges() const {
    // The inner trim did the redrawing of a completed run, so the changed area is noted there and
    // not in this object's m_changed.
    return m_inner ? m_inner->GetChanges() : CommandChanges{};
}
