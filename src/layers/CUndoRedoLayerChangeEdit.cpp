/*
 * Moves the edit layer of the edit page and undoes the move. The single-layer command leaves the
 * list work to its base class and adds the carrying of the image selection, with m_snapshot
 * keeping what the newly edited layer had before. The command by kind and the one that deselects
 * the others both hand their work to an inner single-layer command. The hold-select command moves
 * the edit layer itself and swaps the selected flags around it.
 */
#include "layers/CUndoRedoLayerChangeEdit.h"

#include "core/CBaseDataPtrArray.h"
#include "core/CPage.h"
#include "layers/CUndoRedoLayerList.h"
#include "layers/ILayerPanelNotify.h"
#include "layers/LayerPanelSettings.h"
#include "undo/IUndoRedoView.h"

// ---- One layer ----

CUndoRedoLayerChangeEditSingle::CUndoRedoLayerChangeEditSingle(int index, IUndoRedoView* view)
    : CUndoRedoLayer(view), CSupportCustomListChangeEditSingle(index) {}

// The sharing setting and the colour are fixed here before the move, because SetEditIndex reads
// them. Undo and Redo thus follow the setting as it was at execution, even if it has changed
// since.
bool CUndoRedoLayerChangeEditSingle::Execute() {
    if (!GetLayerArray()) return false;
    m_backColor = GetBackColor();
    m_share = GetLayerPanelSettings().layerShareImgSel;
    return ExecuteOperation("レイヤ");
}

int64_t CUndoRedoLayerChangeEditSingle::GetSize(bool) {
    return int64_t(sizeof(*this)) + int64_t(GetDeselectedCount()) * 4 +
           (m_snapshot ? int64_t(m_snapshot->GetMemorySize(true)) : 0);
}

int CUndoRedoLayerChangeEditSingle::GetCurrentLayerIndex() const {
    const CPage* page = GetEditPage();
    return page ? page->GetEditLayerIndex() : -1;
}

// Phase 1 is the way back: the new layer gets its own selection again and the snapshot is used up.
// Otherwise the new layer's selection is stored before the old layer's is copied over it. Going
// from 2 to 5 saves the selection of 5 and then gives it that of 2; phase 1 returns 5 to what it
// had.
void CUndoRedoLayerChangeEditSingle::SetEditIndex(int index, int phase) {
    CSupportCustomListChangeEditSingle::SetEditIndex(index, phase);
    if (!m_share) return;
    CPage* page = GetEditPage();
    if (!page) return;
    if (phase == 1) {
        if (m_snapshot && GetNewIndex() < page->GetLayerCount()) m_snapshot->Restore(*page->GetLayer(GetNewIndex()));
        m_snapshot.reset();
        return;
    }
    const int old = GetOldIndex();
    // With the edit layer unchanged there is nothing to carry, and no snapshot is made.
    if (index == old || old < 0 || old >= page->GetLayerCount()) return;
    m_snapshot = std::make_unique<CImageSelectionCompData>();
    StoreSelection(*m_snapshot, index);
    CopySelection(index, old, m_backColor);
}

void CUndoRedoLayerChangeEditSingle::RefreshItem(int index, int flag) {
    if (GetView()) Panel().UpdateAfterEditLayerChange(*GetView(), index, flag != 0);
}

void CUndoRedoLayerChangeEditSingle::RefreshAll(int flag) { RefreshAfterLayerChange(flag != 0); }

// Handles a move and its return, such as 2 to 5 followed by 5 to 2. The tests come first, so false
// leaves both commands untouched. If either one deselected other layers, dropping the pair would
// lose the means to select them again. The edit index needs no change here, since next has already
// brought it back.
bool CUndoRedoLayerChangeEditSingle::CancelPair(CUndoRedoLayerChangeEditSingle& prev,
                                                CUndoRedoLayerChangeEditSingle& next) {
    if (prev.m_share != next.m_share || next.GetNewIndex() != prev.GetOldIndex()) return false;
    if (prev.DeselectedOthers() || next.DeselectedOthers()) return false;
    CPage* page = next.GetEditPage();
    if (!page) return false;
    auto restore = [page](CUndoRedoLayerChangeEditSingle& command) {
        if (command.m_snapshot && command.GetNewIndex() < page->GetLayerCount())
            command.m_snapshot->Restore(*page->GetLayer(command.GetNewIndex()));
        command.m_snapshot.reset();
    };
    restore(prev);
    restore(next);
    next.RefreshAfterLayerChange(false);
    return true;
}

// Turns 2 to 5 and 5 to 7 into one step from 2 to 7. Layer 5 was only a stop on the way and gets
// its own selection back, while the snapshot of 7 passes to prev, whose undo then restores 7.
bool CUndoRedoLayerChangeEditSingle::AbsorbInto(CUndoRedoLayerChangeEditSingle& prev,
                                                CUndoRedoLayerChangeEditSingle& next) {
    // Layers the newer change deselected would stay deselected by the
    // merged step's undo, so it keeps its own row; so does a return to
    // where prev started that could not cancel it.
    if (prev.m_share != next.m_share || next.DeselectedOthers() || next.GetNewIndex() == prev.GetOldIndex())
        return false;
    CPage* page = next.GetEditPage();
    if (!page) return false;
    // Must run before prev takes over the newer snapshot and index, as both old values are needed
    // here.
    if (prev.m_snapshot && prev.GetNewIndex() < page->GetLayerCount())
        prev.m_snapshot->Restore(*page->GetLayer(prev.GetNewIndex()));
    prev.m_snapshot = std::move(next.m_snapshot);
    prev.SetNewIndex(next.GetNewIndex());
    next.RefreshAfterLayerChange(false);
    return true;
}

bool CUndoRedoLayerChangeEditSingle::CancelsOut(const CUndoRedoCommand& last) const {
    auto* prev = dynamic_cast<CUndoRedoLayerChangeEditSingle*>(const_cast<CUndoRedoCommand*>(&last));
    // Cancelling puts both selections back before the manager drops the two.
    return prev && CancelPair(*prev, const_cast<CUndoRedoLayerChangeEditSingle&>(*this));
}

bool CUndoRedoLayerChangeEditSingle::MergeWith(CUndoRedoCommand& last) {
    auto* prev = dynamic_cast<CUndoRedoLayerChangeEditSingle*>(&last);
    return prev && AbsorbInto(*prev, *this);
}

// ---- A place by kind ----

std::string CUndoRedoLayerChangeEditSingleConstant::GetName() const {
    switch (GetKind()) {
    case 0: return "最上レイヤを編集レイヤにする";
    case 1:
    case 4: return "一つ上のレイヤを編集レイヤにする";
    case 2:
    case 5: return "一つ下のレイヤを編集レイヤにする";
    case 3: return "最下レイヤを編集レイヤにする";
    case 6: return "一つ上のグループの親レイヤを編集レイヤにする";
    case 7: return "一つ下のグループの親レイヤを編集レイヤにする";
    default: return "";
    }
}

std::unique_ptr<CUndoRedoCommand> CUndoRedoLayerChangeEditSingleConstant::CreateChangeEditCommand(int index, int) {
    return std::make_unique<CUndoRedoLayerChangeEditSingle>(index, GetView());
}

// Null when there is no inner command or it has another type, so the callers test it before use.
CUndoRedoLayerChangeEditSingle* CUndoRedoLayerChangeEditSingleConstant::Inner() const {
    return dynamic_cast<CUndoRedoLayerChangeEditSingle*>(GetInnerCommand());
}

bool CUndoRedoLayerChangeEditSingleConstant::CancelsOut(const CUndoRedoCommand& last) const {
    auto* prev = dynamic_cast<const CUndoRedoLayerChangeEditSingleConstant*>(&last);
    return prev && prev->Inner() && Inner() && CUndoRedoLayerChangeEditSingle::CancelPair(*prev->Inner(), *Inner());
}

bool CUndoRedoLayerChangeEditSingleConstant::MergeWith(CUndoRedoCommand& last) {
    auto* prev = dynamic_cast<CUndoRedoLayerChangeEditSingleConstant*>(&last);
    if (!prev || !prev->Inner() || !Inner() || !CUndoRedoLayerChangeEditSingle::AbsorbInto(*prev->Inner(), *Inner()))
        return false;
    // The joined step takes the newer kind, so its name describes the latest move.
    prev->SetKind(GetKind());
    return true;
}

// ---- Hold the old edit layer selected ----

CUndoRedoLayerChangeEditHoldSelect::CUndoRedoLayerChangeEditHoldSelect(int index, IUndoRedoView* view)
    : CUndoRedoLayer(view), m_index(index) {}

CUndoRedoLayerChangeEditHoldSelect::~CUndoRedoLayerChangeEditHoldSelect() = default;

// An index out of range fails with a message; the layer that is already the edit layer fails with
// the error text cleared.
bool CUndoRedoLayerChangeEditHoldSelect::Execute() {
    CPage* page = GetEditPage();
    if (!page) return false;
    if (m_index < 0 || m_index >= page->GetLayerCount()) {
        LastError() = "指定レイヤが範囲外です。";
        return false;
    }
    if (m_index == page->GetEditLayerIndex()) {
        LastError().clear();
        return false;
    }
    // m_select is filled just when the target was not selected beforehand. Undo reads that as the
    // sign of which state to return to. Its own refresh is off because MoveEdit updates the panel.
    if (!page->GetLayer(m_index)->IsSelected()) {
        auto select = std::make_unique<CUndoRedoLayerSelect>(m_index, true, GetView());
        select->SetRefresh(false);
        if (!select->Execute()) return false;
        m_select = std::move(select);
    }
    MoveEdit();
    return true;
}

// Shared by Execute and Redo. The old index is read before ClearCurrent, and the target's selected
// flag goes off before it becomes current; the old layer then takes the flag. A negative old index
// means there is no layer to keep selected.
void CUndoRedoLayerChangeEditHoldSelect::MoveEdit() {
    CBaseDataPtrArray& layers = *GetLayerArray();
    m_old = layers.GetCurrentIndex();
    layers.ClearCurrent();
    layers.GetAt(m_index)->SetSelected(false);
    layers.SetCurrentIndex(m_index);
    if (m_old >= 0) layers.GetAt(m_old)->SetSelected(true);
    if (GetView()) Panel().UpdateAfterEditLayerChange(*GetView(), m_old, false);
}

void CUndoRedoLayerChangeEditHoldSelect::Undo() {
    CBaseDataPtrArray* layers = GetLayerArray();
    if (!layers || m_old < 0 || m_old >= layers->GetSize() || m_index >= layers->GetSize()) return;
    layers->ClearCurrent();
    layers->GetAt(m_old)->SetSelected(false);
    layers->SetCurrentIndex(m_old);
    // The target is an ordinary layer again at this point. If this command had selected it, the
    // inner undo deselects it; otherwise it gets back the flag MoveEdit cleared.
    if (m_select)
        m_select->Undo();
    else
        layers->GetAt(m_index)->SetSelected(true);
    if (GetView()) Panel().UpdateAfterEditLayerChange(*GetView(), m_index, false);
}

void CUndoRedoLayerChangeEditHoldSelect::Redo() {
    CBaseDataPtrArray* layers = GetLayerArray();
    if (!layers || m_index >= layers->GetSize()) return;
    // Same order as in Execute: the target is selected first, then MoveEdit clears that flag as it
    // makes the layer current.
    if (m_select) m_select->Redo();
    MoveEdit();
}

int64_t CUndoRedoLayerChangeEditHoldSelect::GetSize(bool recompute) {
    return int64_t(sizeof(*this)) + (m_select ? m_select->GetSize(recompute) : 0);
}

// ---- Deselect the others ----

bool CUndoRedoLayerSelectCancel::Execute() {
    const CPage* page = GetEditPage();
    if (!page) return false;
    // Aims the single-layer command at the layer already being edited: the edit layer stays, the
    // others lose their selected flag, and no image selection is copied because old and new index
    // are equal.
    m_inner = std::make_unique<CUndoRedoLayerChangeEditSingle>(page->GetEditLayerIndex(), GetView());
    if (m_inner->Execute()) return true;
    // Without an inner command, Undo and Redo do nothing.
    m_inner.reset();
    return false;
}
