/*
 * Moves the edit page and brings along what depends on it: the edit palette, the edit layer's
 * index and the image selection. SetEditIndex switches the page, then settles palette and layer,
 * while the selection is only prepared there and put in place by EndCarry around the refresh. Undo
 * takes these parts back in reverse, selection first and palette last. The commands that choose a
 * page by kind or deselect the other pages wrap the single-page command, whereas the hold-select
 * command follows the palette alone. Folding of successive steps is decided in the single-page
 * command, and the by-kind wrapper asks it.
 */
#include "layers/CUndoRedoPageChangeEdit.h"

#include <vector>

#include "core/CBaseDataPtrArray.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "layers/CUndoRedoLayerChangeEdit.h"
#include "layers/CUndoRedoLayerList.h"
#include "layers/ILayerPanelNotify.h"
#include "layers/LayerPanelSettings.h"
#include "palette/CUndoRedoPaletteList.h"
#include "palette/IPaletteListNotify.h"
#include "undo/CUndoRedoImageSelection.h"
#include "undo/IUndoRedoView.h"

namespace {

// The page's rectangle on the animation canvas: its frame's destination point and pixel size,
// passed through the document's frame coordinate system.
CRect FrameRect(const CRuvo2Data& data, const CPage& page) {
    return data.GetFrameCoordinateSystem().GetRect(page.GetFrame().GetDestPoint(),
                                                   CSize(page.GetWidth(), page.GetHeight()));
}

// Both SetEditIndex overrides call this before the base class moves the index, while the old page
// is still the edit page.
void HandOverComposite(const CUndoRedoCommand& command) {
    if (CImageEditor* engine = command.GetImageEditor()) engine->HandOverEditComposite();
}

}  // namespace

// ---- One page ----

CUndoRedoPageChangeEditSingle::CUndoRedoPageChangeEditSingle(int index, IUndoRedoView* view)
    : CUndoRedoPage(view), CSupportCustomListChangeEditSingle(index) {}

CUndoRedoPageChangeEditSingle::~CUndoRedoPageChangeEditSingle() = default;

// The sharing options are read once here and kept in the command, so a later change of the
// settings does not alter what a redo does.
bool CUndoRedoPageChangeEditSingle::Execute() {
    m_shareSelection = GetLayerPanelSettings().pageShareImgSel;
    m_shareEditLayer = GetLayerPanelSettings().pageShareEditLayer;
    return ExecuteOperation("ページ");
}

// The selection and layer commands act on the edit page, so they are undone while the new page
// still is the edit page; UndoOperation moves back afterwards. Both are discarded because the next
// forward run of SetEditIndex builds them again.
void CUndoRedoPageChangeEditSingle::Undo() {
    if (m_carried) {
        m_carried->SetRefresh(false);
        m_carried->Undo();
        m_carried.reset();
    }
    if (m_layer) {
        m_layer->Undo();
        m_layer.reset();
    }
    UndoOperation();
}

int64_t CUndoRedoPageChangeEditSingle::GetSize(bool recompute) {
    int64_t size = int64_t(sizeof(*this)) + int64_t(GetDeselectedCount()) * 4;
    if (m_palette) size += m_palette->GetSize(recompute);
    if (m_carried) size += m_carried->GetSize(recompute);
    if (m_layer) size += m_layer->GetSize(recompute);
    return size;
}

// Phase 1 is the undo; other phases go forward. The old page's selection is noted before the
// switch, and the edit layer is changed after it, because that inner command works on the page
// that is the edit page when it runs.
void CUndoRedoPageChangeEditSingle::SetEditIndex(int index, int phase) {
    m_carryPending = false;
    CRuvo2Data& data = GetData();
    const int old = GetOldIndex();
    if (m_shareSelection && phase != 1) MakeCarriedSelection(old, index);
    HandOverComposite(*this);
    CSupportCustomListChangeEditSingle::SetEditIndex(index, phase);
    if (phase == 1) {
        // The refresh after the undo tells the palette panel it moved back.
        m_paletteChanged = m_palette != nullptr;
        // The index is already back on the old page here. The palette command is then dropped, as
        // a forward run gets a new one from SyncEditPaletteToPage.
        if (m_palette) m_palette->Undo();
        m_palette.reset();
        return;
    }
    m_paletteChanged = SyncEditPaletteToPage(m_palette);
    if (!m_shareEditLayer || old < 0 || old >= data.GetPageCount()) return;
    const int layer = data.GetPage(old)->GetEditLayerIndex();
    const CPage* page = data.GetPage(index);
    // The new page keeps its own edit layer when the old index does not fit: index 2 is taken over
    // by a page of three layers but not by one of two.
    if (!page || page->GetEditLayerIndex() == layer || layer < 0 || layer >= page->GetLayerCount()) return;
    m_layer = std::make_unique<CUndoRedoLayerChangeEditSingle>(layer, GetView());
    m_layer->SetRefresh(false);
    // A failed layer change is dropped, so neither Undo nor CarriesMore counts it.
    if (!m_layer->Execute()) m_layer.reset();
}

CarriedSelection NoteCarriedSelection(const CRuvo2Data& data, const CPage& from) {
    CarriedSelection noted;
    const CLayer* layer = from.GetEditLayer();
    if (!layer || !layer->GetSelection().HasMask()) return noted;
    noted.hasMask = true;
    noted.rect = layer->GetSelection().GetRect();
    noted.frame = FrameRect(data, from);
    const uint8_t* mask = layer->GetSelection().GetMask();
    // The mask holds one byte per pixel of the selection's rectangle, so a 10 by 5 selection
    // copies 50 bytes. The copy keeps the note independent of later changes to the layer's
    // selection.
    noted.mask.assign(mask, mask + size_t(noted.rect.Width()) * size_t(noted.rect.Height()));
    return noted;
}

// A selection only the new page has goes.
std::unique_ptr<CUndoRedoImageSelectionNew> MakeCarriedSelectionCommand(const CRuvo2Data& data, CarriedSelection noted,
                                                                        const CPage& to, IUndoRedoView* view) {
    const CLayer* toLayer = to.GetEditLayer();
    const bool toMask = toLayer && toLayer->GetSelection().HasMask();
    if (!noted.hasMask && !toMask) return nullptr;
    const CRect page(0, 0, to.GetWidth(), to.GetHeight());
    const auto mode = CUndoRedoImageSelectionNew::kSelect;
    // An empty mask with an empty rectangle stands for no selection, which is how the new page's
    // own one is removed.
    if (!noted.hasMask)
        return std::make_unique<CUndoRedoImageSelectionNew>(mode, std::vector<uint8_t>(), page, CRect(), view);
    const CRect newFrame = FrameRect(data, to);
    CRect rect = noted.rect;
    // Shifting by the difference of the frames keeps the canvas position. With the old frame at 50
    // and the new one at 20, a left edge of 10 becomes 40, and both lie at 60 on the canvas.
    rect.OffsetRect(noted.frame.left - newFrame.left, noted.frame.top - newFrame.top);
    return std::make_unique<CUndoRedoImageSelectionNew>(mode, std::move(noted.mask), page, rect, view);
}

// The selection of the old page's edit layer lands at the same place of the
// animation canvas.
void CUndoRedoPageChangeEditSingle::MakeCarriedSelection(int oldIndex, int newIndex) {
    CRuvo2Data& data = GetData();
    if (oldIndex < 0 || oldIndex >= data.GetPageCount() || newIndex < 0 || newIndex >= data.GetPageCount()) return;
    m_carried = MakeCarriedSelectionCommand(data, NoteCarriedSelection(data, *data.GetPage(oldIndex)),
                                            *data.GetPage(newIndex), GetView());
    // Pending means built but not yet executed; EndCarry is where the command runs.
    m_carryPending = m_carried != nullptr;
}

// The refresh between the two draws nothing; the image is drawn once, with
// the carried selection in place.
void CUndoRedoPageChangeEditSingle::BeginCarry() {
    CImageEditor* engine = GetImageEditor();
    // m_holding pairs one PushRedraw with one PopRedraw, so a repeated call does not push twice.
    if (!m_carryPending || !m_carried || !engine || m_holding) return;
    engine->PushRedraw(false);
    m_holding = true;
}

void CUndoRedoPageChangeEditSingle::EndCarry() {
    CImageEditor* engine = GetImageEditor();
    if (m_holding && engine) engine->PopRedraw();
    m_holding = false;
    // The selection goes on after the redraw hold is released, with its own refresh off, so the
    // image is redrawn explicitly. That redraw also happens when the command fails, since the
    // refresh in between was kept from drawing.
    if (m_carryPending && m_carried) {
        m_carried->SetRefresh(false);
        if (!m_carried->Execute()) m_carried.reset();
        if (engine) engine->RedrawImage();
    }
    m_carryPending = false;
}

void CUndoRedoPageChangeEditSingle::AfterRefresh() {
    if (m_paletteChanged && GetView()) GetPaletteListNotify().OnEditPaletteChanged(*GetView(), true);
}

void CUndoRedoPageChangeEditSingle::RefreshItem(int, int flag) {
    AfterRefresh();
    // After an undo nothing is pending, so the pair around the refresh has no effect and the
    // refresh draws as usual.
    BeginCarry();
    RefreshAfterPageChange(true, flag != 0);
    EndCarry();
}

void CUndoRedoPageChangeEditSingle::RefreshAll(int flag) {
    AfterRefresh();
    BeginCarry();
    RefreshAfterPageChange(true, flag != 0);
    EndCarry();
}

// The selection option counts by itself, even if no selection was carried, so page changes made
// with it on stay separate steps.
bool CUndoRedoPageChangeEditSingle::CarriesMore() const {
    return m_shareSelection || m_paletteChanged || m_layer != nullptr;
}

// A move from page 2 to 5 followed by one from 5 to 2 cancels out. If either step deselected other
// pages, dropping the pair would lose the means to select them again.
bool CUndoRedoPageChangeEditSingle::CancelsOut(const CUndoRedoCommand& last) const {
    auto* prev = dynamic_cast<const CUndoRedoPageChangeEditSingle*>(&last);
    if (!prev || prev->CarriesMore() || CarriesMore()) return false;
    return GetNewIndex() == prev->GetOldIndex() && !prev->DeselectedOthers() && !DeselectedOthers();
}

bool CUndoRedoPageChangeEditSingle::MergeWith(CUndoRedoCommand& last) {
    auto* prev = dynamic_cast<CUndoRedoPageChangeEditSingle*>(&last);
    if (!prev || prev->CarriesMore() || CarriesMore()) return false;
    // Pages the newer change deselected would stay deselected by the merged
    // step's undo, so it keeps its own row.
    if (DeselectedOthers() || GetNewIndex() == prev->GetOldIndex()) return false;
    // The earlier command takes over the newer target: 2 to 5 and then 5 to 7 becomes 2 to 7. Its
    // old index and the pages it deselected stay with it, so one undo returns to the start. A
    // return to the start is refused above and left to CancelsOut.
    prev->SetNewIndex(GetNewIndex());
    return true;
}

// ---- A place by kind ----

std::string CUndoRedoPageChangeEditSingleConstant::GetName() const {
    switch (GetKind()) {
    case 0: return "最初のページを編集ページにする";
    case 1:
    case 4:
    case 8: return "一つ上のページを編集ページにする";
    case 2:
    case 5:
    case 9: return "一つ下のページを編集ページにする";
    case 3: return "最後のページを編集ページにする";
    default: return "";
    }
}

std::unique_ptr<CUndoRedoCommand> CUndoRedoPageChangeEditSingleConstant::CreateChangeEditCommand(int index, int) {
    return std::make_unique<CUndoRedoPageChangeEditSingle>(index, GetView());
}

// Pages whose frame is not in use, and indices without a page, are turned down as targets.
bool CUndoRedoPageChangeEditSingleConstant::CanBecomeEdit(int index) {
    const CPage* page = GetData().GetPage(index);
    return page && page->GetFrame().GetUse();
}

// Null when there is no inner command or it is of another type, so callers test the result first.
CUndoRedoPageChangeEditSingle* CUndoRedoPageChangeEditSingleConstant::Inner() const {
    return dynamic_cast<CUndoRedoPageChangeEditSingle*>(GetInnerCommand());
}

bool CUndoRedoPageChangeEditSingleConstant::CancelsOut(const CUndoRedoCommand& last) const {
    auto* prev = dynamic_cast<const CUndoRedoPageChangeEditSingleConstant*>(&last);
    return prev && prev->Inner() && Inner() && Inner()->CancelsOut(*prev->Inner());
}

bool CUndoRedoPageChangeEditSingleConstant::MergeWith(CUndoRedoCommand& last) {
    auto* prev = dynamic_cast<CUndoRedoPageChangeEditSingleConstant*>(&last);
    if (!prev || !prev->Inner() || !Inner() || !Inner()->MergeWith(*prev->Inner())) return false;
    // The merged step takes the newer kind, so its name tells the latest move: kind 2 followed by
    // kind 3 reads as the move to the last page.
    prev->SetKind(GetKind());
    return true;
}

// ---- Hold the old edit page selected ----

CUndoRedoPageChangeEditHoldSelect::CUndoRedoPageChangeEditHoldSelect(int index, IUndoRedoView* view)
    : CUndoRedoPage(view), CSupportCustomListChangeEditHoldSelect(index) {}

CUndoRedoPageChangeEditHoldSelect::~CUndoRedoPageChangeEditHoldSelect() = default;

int64_t CUndoRedoPageChangeEditHoldSelect::GetSize(bool recompute) {
    return int64_t(sizeof(*this)) + GetOperationSize(recompute) + (m_palette ? m_palette->GetSize(recompute) : 0);
}

// Only the palette follows here; the sharing options for selection and edit layer are not
// consulted.
void CUndoRedoPageChangeEditHoldSelect::SetEditIndex(int index, int phase) {
    HandOverComposite(*this);
    CSupportCustomListChangeEditHoldSelect::SetEditIndex(index, phase);
    if (phase == 1) {
        // The refresh after the undo tells the palette panel it moved back.
        m_paletteChanged = m_palette != nullptr;
        if (m_palette) m_palette->Undo();
        m_palette.reset();
        return;
    }
    m_paletteChanged = SyncEditPaletteToPage(m_palette);
}

void CUndoRedoPageChangeEditHoldSelect::RefreshItem(int, int flag) {
    if (m_paletteChanged && GetView()) GetPaletteListNotify().OnEditPaletteChanged(*GetView(), true);
    RefreshAfterPageChange(true, flag != 0);
}

// The select command's own refresh is off because RefreshItem refreshes once for the whole change.
std::unique_ptr<CUndoRedoCommand> CUndoRedoPageChangeEditHoldSelect::CreateSelectCommand(int index, bool select) {
    auto command = std::make_unique<CUndoRedoPageSelect>(index, select, GetView());
    command->SetRefresh(false);
    return command;
}

// ---- Deselect the other pages ----

bool CUndoRedoPageSelectCancel::Execute() {
    // Changing to the page that already is the edit page leaves it as the only selected one. On
    // failure the inner command is dropped, so Undo and Redo then do nothing.
    m_inner = std::make_unique<CUndoRedoPageChangeEditSingle>(GetPageArray().GetCurrentIndex(), GetView());
    if (m_inner->Execute()) return true;
    m_inner.reset();
    return false;
}
