/*
 * Lets the user drag over palette cells, row or column headers or the corner to write colour masks
 * or range marks, erase colours, or make one colour blink in the image. A press saves the state,
 * holds m_live and starts a drag whose sub-mode is the zone that was hit; moves then write
 * straight into the live palette or range and repaint. The release compares the result with the
 * saved copy, records an erase command, or writes the saved colours back. Pressing the other
 * button during a mask, range or erase drag restores the saved state instead.
 */
#include "palette/CPaletteToolMarks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/CColorIndexRange.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "palette/CColorCheckPosition.h"
#include "palette/CColorHeaderArea.h"
#include "palette/CPaletteIndexColorWnd.h"
#include "palette/CUndoRedoColorEdit.h"
#include "platform/Host.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"

namespace {
constexpr int kMaskCursor = 16;
constexpr int kRangeLineCursor = 19;
constexpr int kEraserCursor = 58;

std::unique_ptr<CColorHeaderArea> Lines(CPaletteEditor& editor, const CIndexColorWnd* grid, bool rows) {
    return CreateLineGeometry(rows ? 1 : 0, editor, grid);
}
}  // namespace

// ---- CPaletteToolMask ----

void CPaletteToolMask::OnSetCursor() { ShowCursor(kMaskCursor); }

// Null without an edit palette. SetCellMask and SetLineMask index the result directly, so their
// callers test GetEditPalette first.
uint8_t* CPaletteToolMask::GetEditMask() const {
    CRuvo2Palette* palette = GetEditPalette();
    return palette ? palette->GetMask() : nullptr;
}

void CPaletteToolMask::SaveMask() {
    const CRuvo2Palette* palette = GetEditPalette();
    m_saved.assign(palette->GetMask(), palette->GetMask() + palette->GetColorCount());
    m_last = -1;
}

void CPaletteToolMask::RestoreMask() {
    CRuvo2Palette* palette = GetEditPalette();
    // The copy goes back only while the palette still has as many entries as at the press;
    // otherwise it would overrun or leave entries half restored.
    if (palette && m_saved.size() == size_t(palette->GetColorCount()))
        std::copy(m_saved.begin(), m_saved.end(), palette->GetMask());
    m_saved.clear();
    m_live.Release();
    RedrawAll();
}

void CPaletteToolMask::Press(uint8_t value, CPoint point) {
    // value is 1 for the left button and 0 for the right, so this asks whether the opposite button
    // is dragging; pressing against a drag cancels it. The later release of the first button then
    // finds no drag and does nothing.
    if (IsDragging(value ? kDragRight : kDragLeft)) {
        EndDrag();
        RestoreMask();
        return;
    }
    if (IsDragging() || !GetEditPalette()) return;
    SaveMask();
    m_live.Hold(GetUndoList());
    const int zone = HitTestZone(point);
    if (zone == kZoneCells)
        SetCellMask(point, value);
    else if (zone == kZoneCorner)
        SetAllMask(value);
    else
        SetLineMask(point, value, zone == kZoneRowHeader);
    BeginDrag(value ? kDragLeft : kDragRight, int16_t(zone));
}

void CPaletteToolMask::OnMouseMove(uint16_t flags, CPoint point) {
    if (!IsDragging() || !GetEditPalette()) return;
    const uint8_t value = (flags & 0x0001) ? 1 : 0;  // MK_LBUTTON
    // The corner has no branch here, because the press already set every entry.
    if (GetSubMode() == kZoneCells) SetCellMask(point, value);
    if (GetSubMode() == kZoneColumnHeader || GetSubMode() == kZoneRowHeader)
        SetLineMask(point, value, GetSubMode() == kZoneRowHeader);
}

void CPaletteToolMask::Release(uint8_t drag) {
    if (!IsDragging(drag)) return;
    EndDrag();
    const CRuvo2Palette* palette = GetEditPalette();
    // A palette of another size cannot be compared byte by byte, so then only the hold is given
    // up.
    if (palette && m_saved.size() == size_t(palette->GetColorCount()))
        EndSteplessDrag(m_saved.data(), palette->GetMask(), m_saved.size());
    else
        m_live.Release();
    m_saved.clear();
}

void CPaletteToolMask::SetCellMask(CPoint point, uint8_t value) {
    const int cell = HitTestCell(point, false);
    // Mouse moves inside one cell repeat the same index, so m_last saves a write and a repaint for
    // each. Coming back to an earlier cell writes the same value again.
    if (cell < 0 || cell == m_last) return;
    m_last = cell;
    GetEditMask()[cell] = value;
    RedrawEntries(cell, 1);
}

void CPaletteToolMask::SetLineMask(CPoint point, uint8_t value, bool rows) {
    const std::unique_ptr<CColorHeaderArea> lines = Lines(*GetPaletteEditor(), GetWindow(), rows);
    const int line = lines->LineFromPoint(point, false);
    if (line < 0 || line == m_last) return;
    m_last = line;
    for (int i = 0; i < lines->GetLineLength(line); ++i) GetEditMask()[lines->GetIndex(line, i)] = value;
    RedrawAll();
}

void CPaletteToolMask::SetAllMask(uint8_t value) {
    uint8_t* mask = GetEditMask();
    const int count = GetEditPalette()->GetColorCount();
    if (std::all_of(mask, mask + count, [value](uint8_t m) { return m == value; })) return;
    std::fill_n(mask, count, value);
    GetPaletteEditor()->RedrawEntries(0, -1);
}

// ---- CPaletteToolIndexRange ----

CColorIndexRange* CPaletteToolIndexRange::GetCurrentRange() const {
    IUndoRedoView* view = GetView();
    return view ? view->GetData().GetCurrentColorIndexRange() : nullptr;
}

// False without a current range, and Press then starts no drag. All 256 marks are copied whatever
// the number of colours in the palette.
bool CPaletteToolIndexRange::SaveFlags() {
    const CColorIndexRange* range = GetCurrentRange();
    if (!range) return false;
    m_saved = std::make_unique<std::array<uint8_t, 256>>();
    std::copy_n(range->GetMarks(), 256, m_saved->begin());
    return true;
}

void CPaletteToolIndexRange::RestoreFlags() {
    CColorIndexRange* range = GetCurrentRange();
    if (range && m_saved) std::copy(m_saved->begin(), m_saved->end(), range->GetMarks());
    m_saved.reset();
    m_live.Release();
    RepaintAll();
}

void CPaletteToolIndexRange::RepaintAll() const {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor) return;
    editor->DrawEntries(0, -1);
    editor->DrawColorMarkers();
    GetGrid()->CopyToScreen();
}

bool CPaletteToolIndexRange::SetLineFlags(CPoint point, bool rows) {
    const std::unique_ptr<CColorHeaderArea> lines = Lines(*GetPaletteEditor(), GetWindow(), rows);
    const int line = lines->LineFromPoint(point, false);
    if (line < 0 || line == m_last) return false;
    m_last = line;
    uint8_t* marks = GetCurrentRange()->GetMarks();
    for (int i = 0; i < lines->GetLineLength(line); ++i) marks[lines->GetIndex(line, i)] = GetDragValue();
    RepaintAll();
    return true;
}

void CPaletteToolIndexRange::Press(uint8_t drag, CPoint point) {
    if (IsDragging(drag == kDragLeft ? kDragRight : kDragLeft)) {
        EndDrag();
        RestoreFlags();
        return;
    }
    if (IsDragging() || !GetPaletteEditor()) return;
    // Begin runs first so that a tool can refuse the spot, as the line tool does off the cells;
    // neither refusal leaves a hold or a drag behind.
    if (!Begin(point) || !SaveFlags()) return;
    m_live.Hold(GetUndoList());
    // The drag must have started before Step, which reads both the zone and the value to write
    // from it; m_last is cleared so that the first cell counts as new.
    BeginDrag(drag, int16_t(HitTestZone(point)));
    m_last = -1;
    Step(point);
}

void CPaletteToolIndexRange::OnMouseMove(uint16_t, CPoint point) {
    if (IsDragging() && m_saved && GetCurrentRange()) Step(point);
}

void CPaletteToolIndexRange::Release(uint8_t drag) {
    if (!IsDragging(drag)) return;
    EndDrag();
    const CColorIndexRange* range = GetCurrentRange();
    EndSteplessDrag(m_saved ? m_saved->data() : nullptr, range ? range->GetMarks() : nullptr, 256);
    m_saved.reset();
    IUndoRedoView* view = GetView();
    // The table is marked stale only here, not at each step, so a cancelled drag leaves it alone.
    // The line tool keeps the base Changed, which is true even when the marks end up as they were.
    if (Changed() && view && view->GetImageEditor()) view->GetImageEditor()->m_effectTableDirty = true;
}

void CPaletteToolIndexRangeNormal::OnSetCursor() { ShowCursor(IPaletteGridWindow::kArrowCursor); }

bool CPaletteToolIndexRangeNormal::Begin(CPoint) {
    m_changed = false;
    return true;
}

void CPaletteToolIndexRangeNormal::Step(CPoint point) {
    switch (GetSubMode()) {
    case kZoneCells: {
        const int cell = HitTestCell(point, false);
        if (cell < 0 || cell == m_last) return;
        m_last = cell;
        GetCurrentRange()->GetMarks()[cell] = GetDragValue();
        CPaletteEditor& editor = *GetPaletteEditor();
        editor.DrawEntries(cell, 1);
        editor.DrawColorMarkers();
        GetGrid()->CopyCellToScreen(cell);
        m_changed = true;
        break;
    }
    case kZoneColumnHeader:
    case kZoneRowHeader:
        if (SetLineFlags(point, GetSubMode() == kZoneRowHeader)) m_changed = true;
        break;
    default:
        // The corner fills all 256 marks once; later moves of the same drag stop here.
        if (m_changed) return;
        std::fill_n(GetCurrentRange()->GetMarks(), 256, GetDragValue());
        RepaintAll();
        m_changed = true;
        break;
    }
}

void CPaletteToolIndexRangeLine::OnSetCursor() { ShowCursor(kRangeLineCursor); }

bool CPaletteToolIndexRangeLine::Begin(CPoint point) {
    m_anchor = HitTestCell(point, false);
    return m_anchor >= 0;
}

void CPaletteToolIndexRangeLine::Step(CPoint point) {
    const int cell = HitTestCell(point, true);
    if (cell < 0) return;
    uint8_t* marks = GetCurrentRange()->GetMarks();
    // Each step starts again from the saved marks, so a run that shrinks gives entries back. With
    // the anchor at 20, a drag to 25 sets 20 to 25; returning to 22 leaves 20 to 22 set and 23 to
    // 25 as they were at the press.
    std::copy(m_saved->begin(), m_saved->end(), marks);
    for (int i = std::min(m_anchor, cell); i <= std::max(m_anchor, cell); ++i) marks[i] = GetDragValue();
    RepaintAll();
}

// ---- CPaletteToolEraser ----

void CPaletteToolEraser::OnSetCursor() { ShowCursor(kEraserCursor); }

void CPaletteToolEraser::OnLButtonDown(uint16_t, CPoint point) {
    if (IsDragging() || !GetEditPalette()) return;
    const int zone = HitTestZone(point);
    if (!BeginErase(zone)) return;
    if (zone == kZoneCells)
        EraseCell(point);
    else if (zone == kZoneCorner)
        EraseAll();
    else
        EraseLine(point, zone == kZoneRowHeader);
}

// Copies the colours before anything is erased, for the command at the release and for the cancel.
// When the copy cannot be set up no drag starts. The erase colour is read once, so one drag uses
// the same colour throughout.
bool CPaletteToolEraser::BeginErase(int subMode) {
    const CRuvo2Palette* palette = GetEditPalette();
    m_kept = std::make_unique<CRuvo2Palette>();
    if (!m_kept->Init(palette->GetColorCount(), palette->GetNumber(), false)) {
        m_kept.reset();
        return false;
    }
    m_kept->CopyColors(*palette);
    m_erased.fill(0);
    GetPaletteEditor()->GetEraseColor(m_eraseColor);
    BeginDrag(kDragLeft, int16_t(subMode));
    m_live.Hold(GetUndoList());
    return true;
}

// m_erased marks each entry the drag has already cleared, so passing over it again asks for no
// repaint; Commit hands the same flags to the command. A negative index from a missed hit test is
// refused here, which is why EraseCell passes its result on untested.
bool CPaletteToolEraser::EraseEntry(int index) {
    CRuvo2Palette* palette = GetEditPalette();
    if (index < 0 || index >= palette->GetColorCount() || m_erased[size_t(index)]) return false;
    m_erased[size_t(index)] = 1;
    GetPaletteEditor()->SetEntries(index, 1, m_eraseColor, palette);
    palette->SetComment(index, "");
    return true;
}

void CPaletteToolEraser::EraseCell(CPoint point) {
    const int cell = HitTestCell(point, false);
    if (EraseEntry(cell)) GetPaletteEditor()->RedrawEntries(cell, 1);
}

void CPaletteToolEraser::EraseLine(CPoint point, bool rows) {
    const std::unique_ptr<CColorHeaderArea> lines = Lines(*GetPaletteEditor(), GetWindow(), rows);
    const int line = lines->LineFromPoint(point, false);
    if (line < 0) return;
    bool any = false;
    // The |= evaluates EraseEntry for every entry of the line; a short-circuit || would stop
    // erasing after the first success.
    for (int i = 0; i < lines->GetLineLength(line); ++i) any |= EraseEntry(lines->GetIndex(line, i));
    if (any) RedrawAll();
}

void CPaletteToolEraser::EraseAll() {
    const int count = GetEditPalette()->GetColorCount();
    m_erased.fill(0);
    for (int i = 0; i < count; ++i) EraseEntry(i);
    GetPaletteEditor()->NotifyEntriesChanged(0, -1);
}

void CPaletteToolEraser::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging(kDragLeft) || !m_kept || !GetEditPalette()) return;
    if (GetSubMode() == kZoneCells) EraseCell(point);
    if (GetSubMode() == kZoneColumnHeader || GetSubMode() == kZoneRowHeader)
        EraseLine(point, GetSubMode() == kZoneRowHeader);
}

void CPaletteToolEraser::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    Commit();
}

// The command is built from the flags and m_kept, so both must last until here; the hold goes
// after the step has been recorded.
void CPaletteToolEraser::Commit() {
    CUndoRedoList* list = GetUndoList();
    if (list && m_kept)
        m_live.Record(*list, std::make_unique<CUndoRedoColorErase>(m_erased.data(), *m_kept, GetView()), true);
    m_kept.reset();
    m_live.Release();
}

void CPaletteToolEraser::OnRButtonDown(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    CRuvo2Palette* palette = GetEditPalette();
    if (palette && m_kept) palette->CopyColors(*m_kept);
    m_kept.reset();
    m_live.Release();
    RedrawAll();
}

// ---- CPaletteToolCheckUsedPlace ----

void CPaletteToolCheckUsedPlace::OnSetCursor() { ShowCursor(IPaletteGridWindow::kArrowCursor); }

void CPaletteToolCheckUsedPlace::OnLButtonDown(uint16_t, CPoint point) {
    IUndoRedoView* view = GetView();
    if (IsDragging() || !view || !GetEditPalette()) return;
    // Tested before the zone, so a press on a header or the corner brings up the message too.
    if (view->GetData().GetBitDepth() > 8) {
        AfxMessageBox("使用場所の確認は256色以下の場合のみ使用できます。");
        return;
    }
    if (HitTestZone(point) != kZoneCells) return;
    const int cell = HitTestCell(point, false);
    if (cell < 0) return;
    CPaletteEditor& editor = *GetPaletteEditor();
    editor.SetColorIndex(true, cell);
    const int count = GetEditPalette()->GetColorCount();
    // Three bytes per entry. m_saved stays as read for the release, while m_working takes the
    // random colours.
    m_saved.assign(size_t(count) * 3, 0);
    editor.GetEntries(0, count, m_saved.data());
    m_working = m_saved;
    m_index = cell;
    m_live.Hold(&view->GetUndoRedoList());
    if (IPaletteGridWindow* window = GetGrid()->GetWindow()) window->SetTimer(CPaletteIndexColorWnd::kFlashTimer, 160);
    BeginDrag(kDragLeft, kZoneCells);
}

void CPaletteToolCheckUsedPlace::OnFlashTimer() {
    // Needs a running drag, so a timer tick that arrives after the release changes nothing. Entry
    // 5 fills bytes 15 to 17, and the bound covers the last of the three.
    if (!IsDragging(kDragLeft) || m_index < 0 || size_t(m_index) * 3 + 2 >= m_working.size()) return;
    for (int k = 0; k < 3; ++k) m_working[size_t(m_index) * 3 + size_t(k)] = uint8_t(std::rand() & 0xFF);
    WriteColors(m_working, true);
}

void CPaletteToolCheckUsedPlace::WriteColors(const std::vector<uint8_t>& colors, bool quantize) {
    if (IUndoRedoView* view = GetView(); view && GetEditPalette()) WriteBlinkColors(*view, colors, quantize);
}

void CPaletteToolCheckUsedPlace::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    // The drag and the timer end before the saved colours are written back, so no tick can blink
    // over them. The colours are then as at the press, so the hold is released with no step.
    EndDrag();
    if (IPaletteGridWindow* window = GetGrid()->GetWindow()) window->KillTimer(CPaletteIndexColorWnd::kFlashTimer);
    WriteColors(m_saved, false);
    m_live.Release();
    m_index = -1;
    m_saved.clear();
    m_working.clear();
}
