/*
 * Swaps a rectangle of pixels on each target layer with a stored copy, so one routine serves both
 * undo and redo. SaveBefore has to run before the stamp is drawn, because it captures whatever the
 * layers hold at that moment. Undo pairs snapshots with the result of TargetLayers by position, so
 * both calls rely on the same layer order.
 */
#include "undo/CUndoRedoImageStamp.h"

#include <memory>
#include <vector>

#include "core/CPage.h"
#include "engine/CImageEditor.h"

namespace {

constexpr int64_t kObjectSize = 64;

}  // namespace

CUndoRedoImageStamp::CUndoRedoImageStamp(const CRect& rect, IUndoRedoView* view) : CUndoRedoImage(view), m_rect(rect) {}

std::vector<CLayer*> CUndoRedoImageStamp::TargetLayers() const {
    std::vector<CLayer*> layers;
    CImageEditor* engine = GetImageEditor();
    const CPage* page = engine ? engine->GetPage() : nullptr;
    if (!page) return layers;
    for (unsigned index : engine->GetTargetLayers())
        if (int(index) < page->GetLayerCount()) layers.push_back(page->GetLayer(int(index)));
    return layers;
}

bool CUndoRedoImageStamp::SaveBefore() {
    CImageEditor* engine = GetImageEditor();
    if (!engine || !engine->ClipRectToDrawArea(m_rect)) return false;
    m_snapshots.DeleteAll();
    for (CLayer* layer : TargetLayers())
        m_snapshots.AddTail(std::make_unique<CImageCompData>())->Capture(*engine, *layer, m_rect);
    GetSize(true);
    return true;
}

void CUndoRedoImageStamp::Undo() {
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    CImageCompDataPtrList shown;
    auto it = m_snapshots.begin();
    for (CLayer* layer : TargetLayers()) {
        // With fewer snapshots than target layers the swap ends early and the remaining layers
        // keep their pixels.
        if (it == m_snapshots.end()) break;
        // Captured before Restore overwrites the layer. The list collected here replaces
        // m_snapshots, so the next call brings these pixels back.
        shown.AddTail(std::make_unique<CImageCompData>())->Capture(*engine, *layer, m_rect);
        (*it++)->Restore(*engine, *layer, m_rect);
    }
    m_snapshots.DeleteAll();
    for (auto& record : shown) m_snapshots.AddTail(std::move(record));
    engine->RedrawImageRect(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), true, true, true, true, false);
    engine->SaveToBackup(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
}

int64_t CUndoRedoImageStamp::GetSize(bool recompute) {
    if (recompute) m_size = kObjectSize + m_snapshots.GetSize();
    return m_size;
}

CommandChanges CUndoRedoImageStamp::GetChanges() const { return {ChangeScope::selected, {}, false, m_rect}; }
