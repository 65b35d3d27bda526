/*
 * Draws an edge, shadow or cut-out around the selection on the target layers, and keeps the pixels
 * it covers for cancel and undo. BeginPreview fixes page, layers and area and captures one block
 * per layer; UpdatePreview draws, EndPreview puts the blocks back, and Undo swaps them with the
 * current pixels. Blocks and layers are matched purely by order. The area depends on the
 * parameters, so new ones need the old preview ended and a new one begun.
 */
#include "effects/DecorationEffects.h"

#include <algorithm>

#include "core/BufferFunctions.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "effects/FilterEffectCommands.h"
#include "engine/CImageEditor.h"
#include "engine/IImageEditorHost.h"
#include "platform/CWaitProgressBar.h"

namespace {

constexpr int64_t kObjectSize = 96;

int Byte(int v) { return std::clamp(v, 0, 255); }
int Percent(int v) { return std::clamp(v, 0, 100); }
int SignedByte(int v) { return std::clamp(v, -128, 127); }

CRect Unite(const CRect& a, const CRect& b) {
    if (a.IsRectEmpty()) return b;
    if (b.IsRectEmpty()) return a;
    CRect u;
    u.UnionRect(a, b);
    return u;
}

// The selection mask blurred to coverage, placed on the page; none for a
// blur of 0 or 1.
struct BlurredMask {
    // When there is nothing to blur or the blurring fails, the map stays null and the rectangle
    // empty.
    BlurredMask(const CImageSelection& selection, int blur, CPoint offset) {
        if (blur <= 1 || !selection.HasMask()) return;
        const CRect rect = selection.GetRect();
        SIZE size{};
        POINT shift{};
        uint8_t* out = nullptr;
        if (!BlurMaskToAlpha(&out, &size, &shift, selection.GetMask(), rect.Size(), blur)) return;
        // Takes ownership of the array that BlurMaskToAlpha hands out.
        map.reset(out);
        // The blurred map starts shift cells before the selection and then moves by the offset:
        // left 100, shift 4 and offset 10 put its left side at 106.
        const CPoint topLeft(rect.left - shift.x + offset.x, rect.top - shift.y + offset.y);
        mapRect = CRect(topLeft, CSize(size.cx, size.cy));
    }
    std::unique_ptr<uint8_t[]> map;
    CRect mapRect;
};

}  // namespace

CUndoRedoImageDecoration::~CUndoRedoImageDecoration() = default;

CRect CUndoRedoImageDecoration::SelectionRect() const {
    const CLayer* edit = GetEditLayer();
    return edit && edit->GetSelection().HasMask() ? edit->GetSelection().GetRect() : CRect();
}

CRect CUndoRedoImageDecoration::GetArea() const {
    CRect area = RawArea();
    const CImageEditor* engine = GetImageEditor();
    if (!engine || area.IsRectEmpty() || !engine->ClipRectToImage(area)) return CRect();
    return area;
}

// Looks the layers up afresh from the stored indices, so no layer pointers are held between calls.
// Indices past the page's current layer count are left out.
std::vector<CLayer*> CUndoRedoImageDecoration::Targets() const {
    std::vector<CLayer*> layers;
    CPage* page = GetData().GetPage(m_page);
    if (!page) return layers;
    for (int index : m_layers)
        if (index < page->GetLayerCount()) layers.push_back(page->GetLayer(index));
    return layers;
}

bool CUndoRedoImageDecoration::Execute() {
    if (!GetImageEditor()) return false;
    std::vector<unsigned> pages;
    GetData().GetPages().GetSelectedIndices(pages);
    if (pages.size() > 1) {
        LastError() = "複数ページを選択した状態で実行することは出来ません。";
        return false;
    }
    if (!CheckSelectionExists() || !CheckEditLayerUnlocked()) return false;
    // The dialog receives this command and decides the result. Without it, the capture and the
    // drawing run once with the parameters already set.
    if (IFilterEffectDialogs* dialogs = GetFilterEffectDialogs(); dialogs && m_withDialog)
        return dialogs->Run(m_commandId, *this);
    BeginPreview();
    UpdatePreview();
    return true;
}

bool CUndoRedoImageDecoration::BeginPreview() {
    CImageEditor* engine = GetImageEditor();
    if (!engine) return false;
    m_blocks.DeleteAll();
    // Page and layers must be stored before Targets() is called, and the area before the captures,
    // since each step reads the one before.
    m_page = GetData().GetCurrentPageIndex();
    m_layers.assign(engine->GetTargetLayers().begin(), engine->GetTargetLayers().end());
    m_area = GetArea();
    if (!m_area.IsRectEmpty())
        for (CLayer* layer : Targets())
            m_blocks.AddTail(std::make_unique<CImageCompData>())->Capture(*engine, *layer, m_area);
    // Refreshes the stored size now that the blocks have changed.
    GetSize(true);
    return true;
}

bool CUndoRedoImageDecoration::UpdatePreview() {
    CImageEditor* engine = GetImageEditor();
    if (!engine) return true;
    // An area wholly off the image applies nothing, but the last preview's
    // area was put back quietly and still shows the old picture.
    if (m_blocks.IsEmpty()) {
        ShowWithPrevious(CRect());
        return true;
    }
    const std::vector<CLayer*> layers = Targets();
    const CLayer* edit = GetEditLayer();
    if (!edit) return false;
    std::unique_ptr<BlurredMask> blurred;
    {
        // The inner scope closes this progress bar before the one for drawing opens. Its total is
        // 0 when there is no blur to compute.
        CWaitProgressBar blurring("ぼかし中です。", GetBlur() > 1 ? SelectionRect().Height() : 0);
        // Computed once and shared by all layers. The object must live until the loop below is
        // done, because Apply gets only a raw pointer to its map.
        blurred = std::make_unique<BlurredMask>(edit->GetSelection(), GetBlur(), GetOffset());
    }
    CRect rows = SelectionRect();
    engine->ClipRectToImage(rows);
    // Counts the selection's rows inside the image once per layer: 40 rows on 3 layers make 120
    // steps.
    CWaitProgressBar progress("", rows.Height() * int(layers.size()));
    for (CLayer* layer : layers) Apply(*layer, progress, blurred->map.get(), blurred->mapRect);
    ShowWithPrevious(m_area);
    return true;
}

void CUndoRedoImageDecoration::EndPreview(bool redraw) {
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    if (m_blocks.IsEmpty()) {
        if (redraw) ShowWithPrevious(CRect());
        return;
    }
    const std::vector<CLayer*> layers = Targets();
    for (size_t i = 0; i < layers.size() && !m_blocks.IsEmpty(); ++i) {
        // The head block always belongs to the layer whose turn it is, as BeginPreview captured
        // them in the same order.
        m_blocks.GetHead()->Restore(*engine, *layers[i], m_area);
        m_blocks.RemoveHead();
    }
    m_blocks.DeleteAll();
    if (redraw)
        ShowWithPrevious(m_area);
    else {
        // The pixels are restored and the backup follows, but the screen still shows the
        // decoration. The area is remembered so that the next ShowWithPrevious redraws it too.
        engine->SaveToBackup(m_area.left, m_area.top, m_area.Width(), m_area.Height());
        if (KeepsPreviousRect()) m_previousRect = std::make_unique<CRect>(m_area);
    }
}

void CUndoRedoImageDecoration::Undo() {
    CImageEditor* engine = GetImageEditor();
    if (!engine || m_area.IsRectEmpty()) return;
    const std::vector<CLayer*> layers = Targets();
    // Appends the current pixels behind the kept ones. For layers A and B the list becomes old A,
    // old B, new A, new B; the loop below restores and removes the first two, leaving the new pair
    // ready for the next call, which is how redo works.
    for (CLayer* layer : layers) m_blocks.AddTail(std::make_unique<CImageCompData>())->Capture(*engine, *layer, m_area);
    for (CLayer* layer : layers) {
        if (m_blocks.IsEmpty()) break;
        m_blocks.GetHead()->Restore(*engine, *layer, m_area);
        m_blocks.RemoveHead();
    }
    Show(m_area);
    GetSize(true);
}

void CUndoRedoImageDecoration::ShowWithPrevious(CRect rect) {
    if (m_previousRect) {
        // One redraw covers both areas, so a shadow that has moved leaves no trace at its former
        // place. The remembered area is used once.
        rect = Unite(rect, *m_previousRect);
        m_previousRect.reset();
    }
    if (!rect.IsRectEmpty()) Show(rect);
}

void CUndoRedoImageDecoration::Show(const CRect& rect) {
    CImageEditor& engine = *GetImageEditor();
    CRect area = rect;
    // Nothing is saved or redrawn for a rectangle wholly outside the image.
    if (!engine.ClipRectToImage(area)) return;
    engine.SaveToBackup(area.left, area.top, area.Width(), area.Height());
    engine.RedrawImageRect(area.left, area.top, area.Width(), area.Height(), true, true, false, true, false);
    // A preview and its cancel change the pictures before any history step does.
    if (IImageEditorHost* host = engine.GetView()) host->RefreshLayerThumbnails(int(ChangeScope::selected));
}

int64_t CUndoRedoImageDecoration::GetSize(bool recompute) {
    // Later calls without recompute return this stored value, so it has to be refreshed whenever
    // the blocks change.
    if (recompute) m_size = kObjectSize + m_blocks.GetSize();
    return m_size;
}

CommandChanges CUndoRedoImageDecoration::GetChanges() const {
    CommandChanges changes;
    changes.layers = ChangeScope::selected;
    changes.pixels = m_area;
    return changes;
}

// ---- Edge ----

void CUndoRedoImageEffectEdge::ReadParams(const CPreviewParams& params) {
    // Parameters of another type change nothing. The rest are copied whole and then limited field
    // by field: a size of 300 becomes 255, an opacity of 120 becomes 100.
    const auto* p = dynamic_cast<const EdgeParams*>(&params);
    if (!p) return;
    m_params = *p;
    m_params.side = p->side == 1 ? 1 : 0;
    m_params.shape = Byte(p->shape);
    m_params.opacity = Percent(p->opacity);
    m_params.size = Byte(p->size);
}

CRect CUndoRedoImageEffectEdge::RawArea() const {
    CRect rect = SelectionRect();
    // An outside edge of size 3 widens a selection from 10 to 20 into 7 to 23. An inside edge
    // stays within the selection and needs no margin.
    if (!rect.IsRectEmpty() && m_params.side == 0) rect.InflateRect(m_params.size, m_params.size);
    return rect;
}

// The blurred map is ignored, as this effect keeps the base class's blur of 0.
void CUndoRedoImageEffectEdge::Apply(CLayer& layer, CWaitProgressBar& progress, const uint8_t*, const CRect&) {
    if (m_params.side == 0)
        GetImageEditor()->EdgeOutside(layer, m_params.color, m_params.size, m_params.shape, m_params.opacity,
                                      &progress);
    else
        GetImageEditor()->EdgeInside(layer, m_params.color, m_params.size, m_params.shape, m_params.opacity, &progress);
}

// ---- Shadow ----

void CUndoRedoImageEffectShadow::ReadParams(const CPreviewParams& params) {
    const auto* p = dynamic_cast<const ShadowParams*>(&params);
    if (!p) return;
    m_params = *p;
    m_params.blur = Byte(p->blur);
    m_params.opacity = Percent(p->opacity);
    m_params.x = SignedByte(p->x);
    m_params.y = SignedByte(p->y);
}

CRect CUndoRedoImageEffectShadow::RawArea() const {
    CRect rect = SelectionRect();
    // Tested before inflating, which would otherwise turn an empty rectangle into one with an
    // area.
    if (rect.IsRectEmpty()) return rect;
    rect.OffsetRect(m_params.x, m_params.y);
    // A selection from 10 to 20 with x = 5 and blur 4 moves to 15 to 25 and grows to 12 to 28. A
    // blur of 0 or 1 adds nothing, matching the limit in BlurredMask.
    if (m_params.blur > 1) rect.InflateRect(m_params.blur - 1, m_params.blur - 1);
    return rect;
}

void CUndoRedoImageEffectShadow::Apply(CLayer& layer, CWaitProgressBar& progress, const uint8_t* map,
                                       const CRect& mapRect) {
    // The map is null without a blur. With one, mapRect already includes the offset that is also
    // passed as x and y.
    GetImageEditor()->Shadow(layer, m_params.color, m_params.blur, m_params.opacity, m_params.x, m_params.y, map,
                             mapRect, &progress);
}

// ---- Cut-out ----

void CUndoRedoImageEffectCutout::ReadParams(const CPreviewParams& params) {
    const auto* p = dynamic_cast<const CutoutParams*>(&params);
    if (!p) return;
    m_params = *p;
    // Only 1 turns the filling on; any other value counts as off.
    m_params.fillInside = p->fillInside == 1 ? 1 : 0;
    m_params.blur = Byte(p->blur);
    m_params.opacity = Percent(p->opacity);
    m_params.x = SignedByte(p->x);
    m_params.y = SignedByte(p->y);
}

void CUndoRedoImageEffectCutout::Apply(CLayer& layer, CWaitProgressBar& progress, const uint8_t* map,
                                       const CRect& mapRect) {
    // The kept area is just the selection, whatever the offset and blur, so only changes inside it
    // can be undone.
    GetImageEditor()->Cutout(layer, m_params.shadowColor, m_params.insideColor, m_params.fillInside == 1, m_params.blur,
                             m_params.opacity, m_params.x, m_params.y, map, mapRect, &progress);
}
