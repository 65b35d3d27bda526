/*
 * Connects the shared list operations to the palette panel, to the palette links of pages and to
 * the command names. SetEditIndex adds the page link to the base's change of the edit palette, and
 * the refresh hooks do nothing without a view. Larger commands build smaller ones from here, so
 * the link handling stays in the single-change command.
 */
#include "palette/CUndoRedoPaletteList.h"

#include "core/CBaseDataPtrArray.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "palette/IPaletteListNotify.h"

// Phase 0 is the first run, 1 is undo and any other value a redo. The first run stores the edit
// page's number and old link before it links the page to the new palette. A redo links again but
// leaves the stored link alone, so the next undo still has the right one. An index outside the
// palette list changes no link.
void CUndoRedoPaletteChangeEditSingle::SetEditIndex(int index, int phase) {
    CSupportCustomListChangeEditSingle::SetEditIndex(index, phase);
    CRuvo2Data& data = GetData();
    if (!data.GetPerPagePalettes()) return;
    if (phase == 1) {
        // The page linked is found by its number: pages may have moved since.
        const int page = data.GetPages().FindIndexByNumber(m_linkedPage);
        if (m_linkedPage >= 0 && page >= 0) data.GetPage(page)->GetPaletteLink() = m_oldLink;
        return;
    }
    CPage* page = GetEditPage();
    if (!page) return;
    if (phase == 0) {
        m_linkedPage = page->GetNumber();
        m_oldLink = page->GetPaletteLink();
    }
    if (index >= 0 && index < data.GetPaletteCount())
        page->GetPaletteLink().Set(data.GetPalette(index)->GetNumber(), index);
}

void CUndoRedoPaletteChangeEditSingle::RefreshItem(int, int flag) {
    if (!GetView()) return;
    Panel().OnEditPaletteSelected(*GetView(), flag == 1);
    if (GetData().GetPerPagePalettes()) Panel().RedrawEditPagePalette(*GetView());
}

void CUndoRedoPaletteChangeEditSingle::RefreshAll(int flag) {
    if (!GetView()) return;
    Panel().OnEditPaletteChanged(*GetView(), flag == 1);
    if (GetData().GetPerPagePalettes()) Panel().RedrawEditPagePalette(*GetView());
}

void CUndoRedoPaletteChangeEditHoldSelect::RefreshItem(int, int) {
    if (GetView()) Panel().OnEditPaletteSelected(*GetView(), false);
}

std::unique_ptr<CUndoRedoCommand> CUndoRedoPaletteChangeEditHoldSelect::CreateSelectCommand(int index, bool select) {
    auto command = std::make_unique<CUndoRedoPaletteSelect>(index, select, GetView());
    // The select is one part of a larger command, so its own refresh is switched off.
    command->SetRefresh(false);
    return command;
}

std::string CUndoRedoPaletteChangeEditSingleConstant::GetName() const {
    switch (GetKind()) {
    case 0: return "最初のパレットを編集パレットにする";
    case 1: return "一つ上のパレットを編集パレットにする";
    case 2: return "一つ下のパレットを編集パレットにする";
    case 3: return "最後のパレットを編集パレットにする";
    default: return "";
    }
}

std::unique_ptr<CUndoRedoCommand> CUndoRedoPaletteChangeEditSingleConstant::CreateChangeEditCommand(int index, int) {
    return std::make_unique<CUndoRedoPaletteChangeEditSingle>(index, GetView());
}

void CUndoRedoPaletteSelect::RefreshItem(int index) {
    if (GetView()) Panel().RedrawPaletteListRow(*GetView(), index);
}

template <class ListBase>
void CUndoRedoPaletteSelectGroup<ListBase>::RefreshAll() {
    if (GetView()) Panel().RedrawPaletteListRow(*GetView(), -1);
}

// RefreshAll is defined in this source and not in the header, so both list bases have to be
// instantiated here; a further base without its own line would fail to link.
template class CUndoRedoPaletteSelectGroup<CSupportCustomListSelectAll>;
template class CUndoRedoPaletteSelectGroup<CSupportCustomListSelectBetween>;

bool CUndoRedoPaletteSelectCancel::Execute() {
    // The edit palette is set to the one that is already current, which drops the other selections
    // and keeps the index. If that run fails the inner command is discarded, and Undo and Redo
    // then have nothing to forward to.
    m_inner = std::make_unique<CUndoRedoPaletteChangeEditSingle>(GetData().GetCurrentPaletteIndex(), GetView());
    if (m_inner->Execute()) return true;
    m_inner.reset();
    return false;
}

std::string CUndoRedoPaletteSort::GetName() const {
    switch (m_kind) {
    case 0: return "パレットを最初へ移動";
    case 1: return "パレットを前へ移動";
    case 2: return "パレットを次へ移動";
    case 3: return "パレットを最後へ移動";
    default: return "";
    }
}

std::string CUndoRedoPaletteGroup::GetName() const {
    if (m_group) return m_index >= 0 ? "パレットをグループ化" : "選択パレットをグループ化";
    return m_index >= 0 ? "パレットのグループ化を解除" : "選択パレットをグループ化を解除";
}
