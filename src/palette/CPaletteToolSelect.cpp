/*
 * Builds, cancels and moves the colour selection of the palette grid by dragging. GetSelectMode
 * decides at the press, from the zone and from whether the cell is selected, what the drag does,
 * and that mode stays as the drag's sub-mode until the end. Selecting drags fill m_mask and draw a
 * preview outline; moving drags let m_mover shift the live palette by m_offset. The left release
 * turns the outcome into a command on the undo list or a colour pick, while a right press during
 * the drag puts the earlier state back. The shape tools supply the mask for cell drags, starting
 * from m_anchor.
 */
#include "palette/CPaletteToolSelect.h"

#include <algorithm>

#include "core/CColorSelectionMover.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSelectionFrameList.h"
#include "engine/CImageEditor.h"
#include "engine/CImageLine.h"
#include "engine/CPaletteEditor.h"
#include "engine/IPalettePanel.h"
#include "palette/CColorHeaderArea.h"
#include "palette/CPaletteIndexColorWnd.h"
#include "palette/CUndoRedoColorClipboard.h"
#include "palette/CUndoRedoColorMove.h"
#include "palette/CUndoRedoColorSelectionMove.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"

namespace {

bool IsMoveMode(int mode) { return mode >= CPaletteToolSelect::kModeMove && mode <= CPaletteToolSelect::kModeMix; }

CColorSelection* SelectionOf(CRuvo2Palette* palette) { return palette ? palette->GetColorSelection() : nullptr; }

}  // namespace

CPaletteToolSelect::CPaletteToolSelect() = default;
CPaletteToolSelect::~CPaletteToolSelect() = default;

bool CPaletteToolSelect::IsMovingSelection() const { return IsDragging(kDragLeft) && IsMoveMode(GetSubMode()); }

int CPaletteToolSelect::GetSelectMode(CPoint point) const {
    switch (HitTestZone(point)) {
    case kZoneColumnHeader: return kModeColumns;
    case kZoneRowHeader: return kModeRows;
    case kZoneCorner: return kModeAll;
    default: break;
    }
    const int cell = HitTestCell(point, false);
    if (cell < 0) return kModeNone;
    const CColorSelection* selection = SelectionOf(GetEditPalette());
    if (!selection || !selection->HasFlags()) return kModeNew;
    // The drag mode is added to kModeMove, so the move modes must stand in the order of DragMode:
    // none 0, copy 1, swap 2, insert 3, mix 4. Insert, for example, becomes kModeMove + 3.
    return selection->GetFlags()[cell] ? kModeMove + GetDragMode() : kModeReplace;
}

void CPaletteToolSelect::OnSetCursor() {
    // A running drag keeps its own mode wherever the mouse is; otherwise the last point seen
    // decides, which is why the mouse handlers store m_cursor first.
    const int mode = IsDragging(kDragLeft) ? GetSubMode() : GetSelectMode(m_cursor);
    if (IsMoveMode(mode))
        ShowCursor(IPaletteGridWindow::kMoveCursor);
    else if (mode == kModeReplace && !(IsDragging(kDragLeft) && m_moved))
        ShowCursor(kReplaceCursor);
    else
        ShowCursor(GetShapeCursor());
}

// ---- Press ----

void CPaletteToolSelect::OnLButtonDown(uint16_t, CPoint point) {
    m_cursor = point;
    if (IsDragging() || !GetPaletteEditor() || !GetEditPalette()) return;
    StartMode(GetSelectMode(point), point);
}

void CPaletteToolSelect::StartMode(int mode, CPoint point) {
    switch (mode) {
    case kModeNew:
    case kModeReplace:
        m_anchor = HitTestCell(point, false);
        if (m_anchor < 0) return;
        // The old outline disappears at once but the selection itself lasts until the release, so
        // a cancel can show it again.
        if (mode == kModeReplace) StopSelectionAnts();
        m_press = point;
        m_moved = false;
        m_last = -1;
        BeginDrag(kDragLeft, int16_t(mode));
        return;
    case kModeColumns:
    case kModeRows: BeginHeaderSelect(mode, point); return;
    case kModeAll:
        BeginDrag(kDragLeft, kModeAll);
        StopSelectionAnts();
        PreviewSelectAll();
        return;
    case kModeNone: return;
    default: BeginMove(mode, point); return;
    }
}

void CPaletteToolSelect::StopSelectionAnts() {
    CPaletteEditor* editor = GetPaletteEditor();
    const CColorSelection* selection = SelectionOf(GetEditPalette());
    if (!editor || !selection || !selection->HasFlags()) return;
    editor->StopSelectionTimer();
    editor->EraseSelectionFrames();
    editor->DrawColorMarkers();
    GetGrid()->CopyToScreen();
}

void CPaletteToolSelect::BeginHeaderSelect(int mode, CPoint point) {
    m_lines = CreateLineGeometry(mode == kModeRows ? 1 : 0, *GetPaletteEditor(), GetWindow());
    // In header drags m_anchor and m_last are line numbers, not cell indexes.
    m_anchor = m_lines->LineFromPoint(point, false);
    if (m_anchor < 0) return;
    BeginDrag(kDragLeft, int16_t(mode));
    StopSelectionAnts();
    m_last = -1;
    UpdateHeaderSelect(point);
}

void CPaletteToolSelect::PreviewSelectAll() {
    CColorSelection::Flags& mask = ClearMask();
    const int count = std::min(GetEditPalette()->GetColorCount(), CColorSelection::kFlagCount);
    std::fill_n(mask.begin(), count, uint8_t(1));
    ShowPreview();
}

void CPaletteToolSelect::BeginMove(int mode, CPoint point) {
    CRuvo2Palette& palette = *GetEditPalette();
    CColorSelection* selection = palette.GetColorSelection();
    m_mover = std::make_unique<CColorSelectionMover>(palette);
    if (!selection || !m_mover->Begin()) {
        m_mover.reset();
        return;
    }
    // Copy and mix need the colours beneath as they were at the press, for their commands and for
    // a cancel; mix also needs the whole palette. These and the flags are saved before
    // PickUpSelectedColors and any move.
    if (mode == kModeCopy || mode == kModeMix) {
        m_keptBeneath = CopyPaletteColors(*selection->GetBeneathPalette());
        m_pressPalette = mode == kModeMix ? CopyPaletteColors(palette) : nullptr;
        if (!m_keptBeneath || (mode == kModeMix && !m_pressPalette)) {
            // The mover has already begun here, so EndMove must end it; the failure above only
            // drops it.
            EndMove();
            return;
        }
        std::copy_n(selection->GetFlags(), CColorSelection::kFlagCount, m_pressFlags.begin());
        PickUpSelectedColors(palette);
    }
    BeginDrag(kDragLeft, int16_t(mode));
    m_live.Hold(GetUndoList());
    CPaletteEditor& editor = *GetPaletteEditor();
    if (mode == kModeMix) {
        RedrawPaletteSelection(editor, true);
    } else if (IPalettePanel* panel = editor.GetPanel()) {
        editor.DrawFrames(selection->GetOutline(), &panel->GetSelectionFrameStyle(true), true);
    }
    m_last = GetCellIndexUnclamped(point);
    m_offset = 0;
}

// ---- Drag ----

void CPaletteToolSelect::OnMouseMove(uint16_t, CPoint point) {
    m_cursor = point;
    if (!IsDragging(kDragLeft)) {
        if (!IsDragging()) OnSetCursor();
        return;
    }
    const int mode = GetSubMode();
    if (mode == kModeNew || mode == kModeReplace) {
        // Once the mouse has left the anchor cell m_moved stays set, so returning to it selects
        // that single cell instead of counting as a click.
        if (!m_moved) {
            if (HitTestCell(point, false) == m_anchor) return;
            m_moved = true;
            if (mode == kModeReplace) ShowCursor(GetShapeCursor());
        }
        UpdateShape(point);
    } else if (mode == kModeColumns || mode == kModeRows) {
        UpdateHeaderSelect(point);
    } else if (IsMoveMode(mode)) {
        MoveCommon(point);
    }
}

CColorSelection::Flags& CPaletteToolSelect::ClearMask() {
    if (!m_mask) m_mask = std::make_unique<CColorSelection::Flags>();
    m_mask->fill(0);
    return *m_mask;
}

void CPaletteToolSelect::ErasePreview() {
    if (m_preview && GetPaletteEditor()) GetPaletteEditor()->DrawFrames(*m_preview, nullptr, false);
}

void CPaletteToolSelect::ShowPreview() {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor || !m_mask) return;
    // The old outline is erased from the frame list that drew it, so this has to come before Build
    // replaces the list.
    ErasePreview();
    if (!m_preview) m_preview = std::make_unique<CSelectionFrameList>();
    m_preview->Build(m_mask->data(), 16, 16, true);
    editor->DrawColorMarkers();
    editor->DrawFrames(*m_preview, &CIndexColorWnd::GetLineStyle(CIndexColorWnd::LineStyle::preview), false);
    GetGrid()->CopyToScreen();
}

void CPaletteToolSelect::UpdateHeaderSelect(CPoint point) {
    const int line = m_lines ? m_lines->LineFromPoint(point, true) : -1;
    if (line < 0 || line == m_last) return;
    m_last = line;
    CColorSelection::Flags& mask = ClearMask();
    // The range is rebuilt from the anchor each time, so it can shrink: with anchor row 2, going
    // to row 4 and back to row 3 leaves rows 2 and 3.
    for (int l = std::min(m_anchor, line); l <= std::max(m_anchor, line); ++l)
        for (int i = 0; i < m_lines->GetLineLength(l); ++i) mask[size_t(m_lines->GetIndex(l, i))] = 1;
    ShowPreview();
}

void CPaletteToolSelect::MoveCommon(CPoint point) {
    const int p = GetCellIndexUnclamped(point);
    if (p == m_last || !m_mover) return;
    GetPaletteEditor()->EraseSelectionFrames();
    // The steps add up to the distance from the pressed cell, and the mover is given that total,
    // not the last step. Pressed at 20, then over 21 and 37, the offset becomes 1 and then 17.
    m_offset += p - m_last;
    m_last = p;
    ApplyOffset(GetSubMode());
    RedrawPaletteSelection(*GetPaletteEditor(), true);
}

void CPaletteToolSelect::ApplyOffset(int mode) {
    switch (mode) {
    case kModeSwap: m_mover->Swap(m_offset); break;
    case kModeInsert: m_mover->Insert(m_offset); break;
    default: m_mover->Move(m_offset); break;
    }
    if (mode == kModeMix) MixSelectedWithBeneath(*GetEditPalette(), GetPaletteEditor()->GetColorPrecision());
}

// ---- Release ----

void CPaletteToolSelect::OnLButtonUp(uint16_t, CPoint point) {
    m_cursor = point;
    if (!IsDragging(kDragLeft)) return;
    const int mode = GetSubMode();
    EndDrag();
    Commit(mode);
    OnSetCursor();
}

void CPaletteToolSelect::Commit(int mode) {
    // m_moved separates clicks from drags: a click with no selection picks the draw colour, and a
    // click outside the selection cancels it. Header and corner drags do not look at it and select
    // even without movement.
    if (mode == kModeNew && !m_moved) {
        PickIndex(true, m_press);
    } else if (mode == kModeReplace && !m_moved) {
        CancelSelection();
        ShowSelection();
    } else if (IsMoveMode(mode)) {
        CommitMove(mode);
    } else {
        CommitNewSelection();
    }
}

void CPaletteToolSelect::CommitNewSelection() {
    ErasePreview();
    m_preview.reset();
    CUndoRedoList* list = GetUndoList();
    // The command takes the mask over. If there is no mask or list, or Execute fails, the old
    // selection is still in force and its outline is drawn again.
    if (!m_mask || !list ||
        !list->Execute(std::make_unique<CUndoRedoColorSelectionNew>(std::move(m_mask), GetView()), true))
        ShowSelection();
    m_mask.reset();
}

void CPaletteToolSelect::CancelSelection() {
    if (CUndoRedoList* list = GetUndoList())
        list->Execute(std::make_unique<CUndoRedoColorSelectionCancel>(GetView()), true);
}

void CPaletteToolSelect::CommitMove(int mode) {
    CUndoRedoList* list = GetUndoList();
    IUndoRedoView* view = GetView();
    if (!list || !m_mover) {
        EndMove();
        return;
    }
    const bool keep = GetKeepImageAppearance();
    switch (mode) {
    case kModeMove: list->Execute(std::make_unique<CUndoRedoColorSelectionMoved>(m_offset, view), false); break;
    case kModeCopy:
        list->Execute(std::make_unique<CUndoRedoColorSelectionCopyAndMoved>(m_offset, *m_keptBeneath, view), true);
        break;
    case kModeMix:
        list->Execute(std::make_unique<CUndoRedoColorSelectionMix>(m_offset, *m_keptBeneath, *m_pressPalette,
                                                                   m_pressFlags.data(), view),
                      true);
        break;
    default: {
        const bool insert = mode == kModeInsert;
        std::unique_ptr<CUndoRedoCommand> command;
        if (insert)
            command = std::make_unique<CUndoRedoColorSelectionInsert>(m_offset, view);
        else
            command = std::make_unique<CUndoRedoColorSelectionSwap>(m_offset, keep, view);
        // With keep the command remaps the pixels itself.
        list->Execute(std::move(command), true);
        break;
    }
    }
    // Only now may the saved palettes go, as the commands above were built from them; the hold
    // also has to last until the history has a step for the moved colours.
    EndMove();
    ShowSelection();
    if (CPaletteEditor* editor = GetPaletteEditor()) {
        editor->UpdateColorControls();
        if (IPalettePanel* panel = editor->GetPanel()) panel->NotifyPaletteChanged();
    }
}

void CPaletteToolSelect::EndMove() {
    if (m_mover) m_mover->End();
    m_mover.reset();
    m_keptBeneath.reset();
    m_pressPalette.reset();
    m_live.Release();
}

void CPaletteToolSelect::ShowSelection() {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor || !GetGrid()) return;
    editor->DrawColorMarkers();
    const CColorSelection* selection = SelectionOf(GetEditPalette());
    if (selection && selection->HasFlags()) {
        editor->DrawSelectionFrames();
        editor->StartSelectionTimer();
    }
    GetGrid()->CopyToScreen();
}

// ---- Right button ----

void CPaletteToolSelect::OnRButtonDown(uint16_t, CPoint point) {
    m_cursor = point;
    if (!GetPaletteEditor() || !GetEditPalette()) return;
    RightPress(point);
}

void CPaletteToolSelect::RightPress(CPoint point) {
    if (IsDragging(kDragLeft)) {
        const int mode = GetSubMode();
        EndDrag();
        CancelDrag(mode);
        OnSetCursor();
        return;
    }
    if (IsDragging()) return;
    // On cells, the menu opens for a selected cell or while nothing is selected; an unselected
    // cell beside a selection cancels that selection, as the headers and the corner do.
    switch (GetSelectMode(point)) {
    case kModeColumns:
    case kModeRows:
    case kModeAll:
    case kModeReplace: CancelSelection(); return;
    case kModeNone: return;
    default: ShowContextMenu(point); return;
    }
}

void CPaletteToolSelect::CancelDrag(int mode) {
    // A press that has not left its cell drew no preview, so there is nothing to take back; in
    // replace mode the outline hidden at the press has to return.
    if (mode == kModeNew && !m_moved) return;
    if (mode == kModeReplace && !m_moved) {
        ShowSelection();
        return;
    }
    if (!IsMoveMode(mode)) {
        EndPreview();
        return;
    }
    CRuvo2Palette* palette = GetEditPalette();
    CPaletteEditor* editor = GetPaletteEditor();
    if (m_mover && palette && editor) {
        editor->EraseSelectionFrames();
        // An offset of 0 takes the mover back to the start, through the same operation that
        // ApplyOffset used during the drag.
        if (mode == kModeSwap)
            m_mover->Swap(0);
        else if (mode == kModeInsert)
            m_mover->Insert(0);
        else
            m_mover->Move(0);
        CColorSelection* selection = palette->GetColorSelection();
        // Just copy and mix fill m_keptBeneath, so the other moves skip this.
        if (m_keptBeneath && selection && selection->GetBeneathPalette())
            selection->GetBeneathPalette()->CopyColors(*m_keptBeneath);
        RedrawPaletteSelection(*editor, false);
    }
    EndMove();
    ShowSelection();
}

void CPaletteToolSelect::EndPreview() {
    ErasePreview();
    m_preview.reset();
    m_mask.reset();
    ShowSelection();
}

void CPaletteToolSelect::ShowContextMenu(CPoint point) {
    // Stored before the popup opens, so that the cell is known while it is up; it is stored even
    // when no menu is installed.
    SetPalettePopupCellIndex(HitTestCell(point, false));
    if (IColorSelectMenu* menu = GetColorSelectMenu()) menu->TrackPopup();
}

// ---- Shapes ----

void CPaletteToolSelectLine::UpdateLineSelect(CPoint point) {
    const int end = HitTestCell(point, true);
    if (end < 0 || (HasPreview() && end == m_last)) return;
    m_last = end;
    CColorSelection::Flags& mask = ClearMask();
    // The run follows index order across row ends: anchor 14 and end 18 select 14 to 18, two cells
    // of the first row and three of the next.
    for (int i = std::min(m_anchor, end); i <= std::max(m_anchor, end); ++i) mask[size_t(i)] = 1;
    ShowPreview();
}

void CPaletteToolSelectSquare::UpdateSquareSelect(CPoint point) {
    const int end = GetCellPos(point);
    if (HasPreview() && end == m_last) return;
    m_last = end;
    CColorSelection::Flags& mask = ClearMask();
    // A box reaching below the last colour is cut: with 40 colours, cell 39 can be selected and
    // cell 40 cannot.
    const int count = std::min(GetColorCount(), CColorSelection::kFlagCount);
    // Rows and columns are ordered separately, so any corner may be the anchor. Anchor 20 (row 1,
    // column 4) and end 50 (row 3, column 2) give rows 1 to 3 and columns 2 to 4: 18 to 20, 34 to
    // 36 and 50 to 52.
    for (int row = std::min(m_anchor, end) / 16; row <= std::max(m_anchor, end) / 16; ++row)
        for (int column = std::min(m_anchor % 16, end % 16); column <= std::max(m_anchor % 16, end % 16); ++column)
            if (const int index = 16 * row + column; index < count) mask[size_t(index)] = 1;
    ShowPreview();
}
