/*
 * Carries one left drag from lifting the pixels to a recorded or cancelled move. When the edited
 * layer has no selection mask, the press runs a select-all outside the undo list and keeps it in
 * m_selectAll. Whether that pointer is set then decides how the release records the move and how a
 * cancel takes it back. A pending select-all therefore has to end up either inside the recorded
 * command or undone.
 */
#include "view/CImageToolMove.h"

#include "core/CImageSelection.h"
#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "undo/CUndoRedoImageSelectionMove.h"
#include "undo/CUndoRedoImageSelectionRule.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/OptionBarIds.h"

namespace {

struct MoveSettings {
    bool enableEditUnit = false;
    bool enableEditUnit2 = false;
};

MoveSettings& Settings() {
    static MoveSettings settings;
    return settings;
}

}  // namespace

// A tool destroyed in mid-drag puts the pixels back first; otherwise the lifted pixels and the
// unrecorded select-all would remain with no undo step for them.
CImageToolMove::~CImageToolMove() {
    if (IsMoveDrag()) {
        EndDrag();
        CancelMove();
    }
}

void CImageToolMove::ExchangeSettings(bool save) {
    const CIniFile ini("ImageTool\\Move.ini");
    ini.ExchangeBool(save, {}, "EnableEditUnit", Settings().enableEditUnit);
    ini.ExchangeBool(save, {}, "EnableEditUnit2", Settings().enableEditUnit2);
}

std::unique_ptr<CImageTool> CImageToolMove::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolMove>(&view);
}

void CImageToolMove::SetUseEditUnit(bool use) { Settings().enableEditUnit = use; }
void CImageToolMove::SetUseEditUnit2(bool use) { Settings().enableEditUnit2 = use; }

// A drag lifts the pixels (and may hold a temporary select-all): an undo,
// redo or tool change must first put everything back.
bool CImageToolMove::HasUnfinishedOperation() { return IsMoveDrag(); }

// Does nothing outside a move drag, so it may be called without asking HasUnfinishedOperation
// first.
void CImageToolMove::FinishOperation() {
    if (!IsMoveDrag()) return;
    EndDrag();
    CancelMove();
}

void CImageToolMove::OnLButtonDown(const ToolMouseEvent&) {
    if (IsDragging(kDragAny) || !CanEditCurrentLayer(false)) return;
    const CImageSelection* selection = GetEditLayerSelection();
    if (!selection || !selection->HasMask()) {
        auto selectAll =
            std::make_unique<CUndoRedoImageSelectionSelectAll>(CUndoRedoImageSelectionSelectAll::kAll, GetView());
        if (!selectAll->Execute()) return;
        selection = GetEditLayerSelection();
        // A successful Execute is not enough: the edited layer itself must now have a mask. If
        // not, the command is undone at once, and m_selectAll stays null because it is filled
        // after this check.
        if (!selection || !selection->HasMask()) {
            selectAll->Undo();
            return;
        }
        m_selectAll = std::move(selectAll);
    }
    m_pressImage = GetCursorImagePos();
    m_pressClient = GetCursorClientPos();
    BeginMoveContents();
}

void CImageToolMove::OnMouseMove(const ToolMouseEvent&) {
    if (!IsMoveDrag() || AutoScrollIfNeeded()) return;
    MoveContentsDragMove();
}

void CImageToolMove::OnLButtonUp(const ToolMouseEvent&) {
    if (!IsDragging(kDragLeft)) return;
    // Read before EndDrag, so the test below does not depend on what EndDrag leaves in the mode.
    const int mode = GetDragMode();
    EndDrag();
    if (mode != kZoneInside) return;
    const CImageSelection* selection = GetEditLayerSelection();
    // A selection back at its start position means nothing moved: one dragged from (20,30) to
    // (25,30) and back compares equal. Cancelling keeps an empty step out of the history and also
    // undoes a pending select-all, so a plain click does not leave the whole image selected.
    if (selection && selection->GetRect().TopLeft() == MoveStart()) {
        CancelMove();
        return;
    }
    if (!m_selectAll) {
        EndMoveContents();
        return;
    }
    // The command takes over the select-all together with the start position, so one undo step
    // covers both. The move leaves m_selectAll null for the next drag.
    GetView()->GetUndoRedoList().Execute(
        std::make_unique<CUndoRedoImageSelectionMovedAll>(std::move(m_selectAll), MoveStart(), GetView()), false);
}

void CImageToolMove::OnRButtonDown(const ToolMouseEvent& event) {
    // During a move the right button means cancel; otherwise the press goes to the selection base.
    if (!IsMoveDrag()) {
        CImageToolSelect::OnRButtonDown(event);
        return;
    }
    EndDrag();
    CancelMove();
}

void CImageToolMove::CancelMove() {
    if (!m_selectAll) {
        CancelMoveContents(true);
        return;
    }
    // The pixels go back while the temporary selection still exists, and then the select-all is
    // undone. Moving it to a local empties the member first and deletes the command on return.
    CancelMoveContents(false);
    const std::unique_ptr<CUndoRedoCommand> selectAll = std::move(m_selectAll);
    selectAll->Undo();
}

void CImageToolMove::OnSetCursor() { ShowSystemCursor(SystemCursor::sizeAll, *GetView()); }

void CImageToolMove::RefreshOptionBar() {
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    UpdateEffectField(engine->m_rangeEffect);
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().SelectOptionBarComboData(OptionBarIds::kEffectCombo, engine->m_rangeEffect);
    RestoreToolEditUnits(Settings().enableEditUnit, Settings().enableEditUnit2);
}

void CImageToolMove::BuildOptionBar() {
    using namespace OptionBarIds;
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kZoomLabel, kZoomCombo, kEffectDegreeLabel, kEffectDegreeEdit,
                                           kEffectDegreeSpin, kRangeEffectLabel, kEffectCombo, kEditUnitCheck,
                                           kEditUnit2Check});
}
