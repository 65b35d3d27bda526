/*
 * Shared helpers for commands on layers and on pages: they gather the target indices, check them,
 * copy or store selections and announce changes. A derived command typically collects targets,
 * changes the document and ends with the matching refresh call, which tells the panels first and
 * then publishes the change of part links. The layer half works on the edit page and mostly
 * tolerates its absence, while the page half goes directly to the document's page array.
 */
#include "layers/CUndoRedoLayer.h"

#include "core/CImageSelectionCompData.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "layers/ILayerPanelNotify.h"
#include "palette/CUndoRedoPaletteList.h"
#include "undo/CEngineSnapshotView.h"
#include "undo/IUndoRedoView.h"
#include "undo/PartLinksChange.h"

CommandChanges CUndoRedoLayer::GetChanges() const {
    CommandChanges changes;
    changes.layers = ChangeScope::all;
    return changes;
}

// The selection is gathered in a list of its own and appended, so entries the caller already has
// stay in front. Without an edit page nothing is added.
void CUndoRedoLayer::GetTargetLayerIndices(std::vector<unsigned>& indices) const {
    std::vector<unsigned> found;
    if (CBaseDataPtrArray* layers = GetLayerArray()) layers->GetSelectedIndices(found);
    indices.insert(indices.end(), found.begin(), found.end());
}

void CUndoRedoLayer::GetShownLayerIndices(std::vector<unsigned>& indices) const {
    const CPage* page = GetEditPage();
    if (!page) return;
    // The composited mark decides here, not the layer's own visible flag.
    for (int i = 0; i < page->GetLayerCount(); ++i)
        if (page->GetLayer(i)->GetCompositedMark()) indices.push_back(unsigned(i));
}

// Indices out of range on either side are ignored without an error, and the target keeps its
// selection.
void CUndoRedoLayer::CopySelection(int target, int source, uint32_t backColor) {
    CPage* page = GetEditPage();
    if (!page || target == source) return;
    if (target < 0 || source < 0 || target >= page->GetLayerCount() || source >= page->GetLayerCount()) return;
    CopySelection(*page->GetLayer(target), *page->GetLayer(source), backColor);
}

void CUndoRedoLayer::CopySelection(CLayer& to, const CLayer& from, uint32_t backColor) {
    // Must come before the Clear below, which would otherwise wipe the source's mask as well.
    if (&to == &from) return;
    CImageSelection& selection = to.GetSelection();
    // The target loses its old selection even when the source has none to copy.
    selection.Clear();
    if (!from.GetSelection().HasMask()) return;
    const CRect rect = from.GetSelection().GetRect();
    // The buffers are sized with the target's bytes per pixel, since they hold pixels of that
    // layer.
    selection.Create(rect, from.GetSelection().GetMask(), to.GetBytesPerPixel());
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    const int w = rect.Width(), h = rect.Height();
    // Both buffers cover just the selection rectangle, so the row width is w and the fill starts
    // at (0, 0), wherever the rectangle lies on the page. A rectangle from (10, 20) to (42, 36) is
    // filled as 32 x 16. Without an engine the buffers stay as Create left them.
    engine->FillRectMasked(selection.GetFloatingPixels(), w, 0, 0, w, h, backColor, nullptr, false);
    engine->FillRectMasked(selection.GetUnderPixels(), w, 0, 0, w, h, backColor, nullptr, false);
}

// Stops at the first bad index and leaves its reason in LastError. An empty list passes, even
// without an edit page, so a command that needs a target must test for that itself.
bool CUndoRedoLayer::CheckTargetLayers(const std::vector<unsigned>& indices) const {
    const CPage* page = GetEditPage();
    for (unsigned index : indices) {
        if (!page || int(index) >= page->GetLayerCount()) {
            LastError() = "処理対象レイヤが存在しません。";
            return false;
        }
        if (page->GetLayer(int(index))->IsLocked()) {
            LastError() = "処理対象レイヤがロックされています。";
            return false;
        }
    }
    return true;
}

// Falls back to pixel value 0 when there is no view or no palette editor.
uint32_t CUndoRedoLayer::GetBackColor() const {
    const CPaletteEditor* palette = GetView() ? GetView()->GetPaletteEditor() : nullptr;
    return palette ? palette->GetBackPixel() : 0;
}

CBaseDataPtrArray* CUndoRedoLayer::GetLayerArray() const {
    CPage* page = GetEditPage();
    return page ? &page->GetLayers() : nullptr;
}

ILayerPanelNotify& CUndoRedoLayer::Panel() const { return GetLayerPanelNotify(); }

// Does nothing without a view, so commands can call it unconditionally at their end.
void CUndoRedoLayer::RefreshAfterLayerChange(bool scroll) const {
    if (!GetView()) return;
    Panel().RefreshAfterLayerChange(*GetView(), scroll);
    PublishPartLinksChange(*GetView());
}

// The caller must make sure of an edit page and a valid index, as neither is checked here. The
// engine's wrapper lives only for the Store call.
void CUndoRedoLayer::StoreSelection(CImageSelectionCompData& snapshot, int index) const {
    CLayer& layer = *GetEditPage()->GetLayer(index);
    if (CImageEditor* engine = GetImageEditor()) {
        CEngineSnapshotView view(*engine);
        snapshot.Store(layer, false, &view);
    } else {
        snapshot.Store(layer, false, nullptr);
    }
}

CommandChanges CUndoRedoPage::GetChanges() const {
    CommandChanges changes;
    changes.pages = ChangeScope::all;
    return changes;
}

// Appends like the layer version, leaving the caller's earlier entries in front.
void CUndoRedoPage::GetTargetPageIndices(std::vector<unsigned>& indices) const {
    std::vector<unsigned> found;
    GetPageArray().GetSelectedIndices(found);
    indices.insert(indices.end(), found.begin(), found.end());
}

CBaseDataPtrArray& CUndoRedoPage::GetPageArray() const { return GetData().GetPages(); }

ILayerPanelNotify& CUndoRedoPage::Panel() const { return GetLayerPanelNotify(); }

void CUndoRedoPage::RefreshAfterPageChange(bool layersChanged, bool scroll) const {
    if (!GetView()) return;
    Panel().RefreshAfterPageChange(*GetView(), layersChanged, scroll);
    PublishPartLinksChange(*GetView());
}

// Returns false when there is nothing to do as well as when the palette command fails, and slot is
// then left untouched. If the edit page is linked to palette 2 while palette 0 is current, the
// command switches to 2; if 2 is already current, no command is made.
bool CUndoRedoPage::SyncEditPaletteToPage(std::unique_ptr<CUndoRedoPaletteChangeEditSingle>& slot) const {
    CRuvo2Data& data = GetData();
    const int page = data.GetPages().GetCurrentIndex();
    if (!data.GetPerPagePalettes() || page < 0) return false;
    const int index = data.GetPagePaletteIndex(page);
    if (index < 0 || index == data.GetCurrentPaletteIndex()) return false;
    auto command = std::make_unique<CUndoRedoPaletteChangeEditSingle>(index, GetView());
    // The calling page command does the refresh, so the palette command must not do its own.
    command->SetRefresh(false);
    if (!command->Execute()) return false;
    // Stored only after success, so a command found in slot has run and can be undone.
    slot = std::move(command);
    return true;
}
