/*
 * Lets a run of source colours be tried out on a preview and kept in a result before the edit
 * palette is touched. The source tool stores the run in the shared CColorCopyFromOtherPaletteRun;
 * the destination tool copies that run into the preview at the hovered cell, copies it back from
 * the result when the pointer moves on, and turns preview into result on a click. The command
 * fetches the finished result through the installed dialog, writes it into the edit palette and
 * keeps the former state for undo. Init and SetSource have to come before the tools have anything
 * to copy.
 */
#include "palette/CColorCopyFromOtherPalette.h"

#include <algorithm>
#include <cstring>

#include "core/CColorPrecision.h"
#include "core/NumericFunctions.h"
#include "engine/CPaletteEditor.h"

// ---- The run ----

void CColorCopyFromOtherPaletteRun::Init(const CRuvo2Palette& editPalette) {
    m_preview.CopyFrom(editPalette, true);
    m_result.CopyFrom(editPalette, true);
}

void CColorCopyFromOtherPaletteRun::SetSource(const CRuvo2Palette& palette, const CColorPrecision& precision) {
    m_source.CopyFrom(palette, true);
    // Quantising happens once, here, so the preview already shows the rounded colours that a click
    // would keep.
    precision.QuantizeRgbArray(m_source.GetColors(), m_source.GetColorCount());
    m_source.RebuildColorTable();
    m_anchor = m_end = 0;
}

CRuvo2Palette& CColorCopyFromOtherPaletteRun::GetPalette(int kind) {
    return kind == kSource ? m_source : kind == kPreview ? m_preview : m_result;
}

const CRuvo2Palette& CColorCopyFromOtherPaletteRun::GetPalette(int kind) const {
    return kind == kSource ? m_source : kind == kPreview ? m_preview : m_result;
}

void CColorCopyFromOtherPaletteRun::SetRun(int anchor, int end) {
    m_anchor = anchor;
    m_end = end;
}

void CColorCopyFromOtherPaletteRun::CopyRun(int destKind, int destStart, int sourceKind, int sourceStart,
                                            uint8_t* marks) {
    CRuvo2Palette& dest = GetPalette(destKind);
    const CRuvo2Palette& source = GetPalette(sourceKind);
    const int ns = source.GetColorCount(), nd = dest.GetColorCount();
    if (ns <= 0 || nd <= 0) return;
    // The loop walks from anchor to end and tests for the end after copying, so a one-cell run
    // copies once and a backward run works too. With anchor 5, end 3 and destination start 10,
    // entries 10, 9 and 8 are written; with destination start 0 in 256 colours they are 0, 255 and
    // 254.
    const int step = m_end >= m_anchor ? 1 : -1;
    for (int i = m_anchor;; i += step) {
        const int from = WrapIndex(sourceStart + i - m_anchor, ns);
        const int to = WrapIndex(destStart + i - m_anchor, nd);
        std::memcpy(dest.GetColor(to), source.GetColor(from), 3);
        dest.SetComment(to, source.GetComment(from));
        if (marks) marks[to] = 1;
        if (i == m_end) break;
    }
    if (destKind == kPreview) dest.RebuildColorTable();
}

// ---- Source tool ----

namespace {
// The cell as the palette paints it, without a frame.
void EraseCellFrame(CGeneralIndexColorWnd& grid, int index) {
    // DrawCellFrame paints one ring on the grid lines and one inside the cell, so both the colour
    // and the lines are repainted. This touches the buffer only; callers copy to the screen.
    if (!grid.IsValidIndex(index)) return;
    grid.DrawCells(index, 1);
    grid.DrawCellGrid(index, 1, false);
}
}  // namespace

CColorCopyFromOtherPaletteSrcWndTool::CColorCopyFromOtherPaletteSrcWndTool(CColorCopyFromOtherPaletteRun& run,
                                                                           std::function<void()> changed)
    : m_run(run), m_changed(std::move(changed)) {}

void CColorCopyFromOtherPaletteSrcWndTool::ClearShown() {
    CGeneralIndexColorWnd* grid = GetGrid();
    grid->HideAnimatedFrame(false);
    // Uses the anchor of the run still stored, so ClearShown has to run before StoreRun replaces
    // it.
    EraseCellFrame(*grid, m_run.GetRunAnchor());
}

void CColorCopyFromOtherPaletteSrcWndTool::StoreRun(int anchor, int end) {
    m_run.SetRun(anchor, end);
    if (m_changed) m_changed();
}

void CColorCopyFromOtherPaletteSrcWndTool::OnLButtonDown(uint16_t, CPoint point) {
    CGeneralIndexColorWnd* grid = GetGrid();
    if (IsDragging() || !grid || GetColorCount() <= 0) return;
    if (HitTestZone(point) == kZoneRowHeader) {
        auto rows = CreateRowGeometry(GetColorCount(), grid);
        const int line = rows->LineFromPoint(point, false);
        if (line < 0) return;
        ClearShown();
        m_rows = std::move(rows);
        m_startLine = line;
        // A click on a row header already selects a row, so it counts as moved; otherwise the
        // release would return before storing the run.
        m_moved = true;
        BeginDrag(kDragLeft, 0);
        ShowRows(line);
        return;
    }
    const int cell = HitTestCell(point, false);
    if (cell < 0) return;
    ClearShown();
    m_rows.reset();
    m_start = m_end = cell;
    m_moved = false;
    grid->DrawCellFrame(cell, kCopyRunMarkerColor, false);
    grid->CopyToScreen();
    BeginDrag(kDragLeft, 0);
    StoreRun(cell, cell);
}

void CColorCopyFromOtherPaletteSrcWndTool::ShowRows(int line) {
    m_lastLine = line;
    const int first = std::min(line, m_startLine), last = std::max(line, m_startLine);
    m_start = m_rows->GetIndex(first, 0);
    m_end = m_rows->GetIndex(last, m_rows->GetLineLength(last) - 1);
    DrawRangeFrame(m_start, m_end, m_frame);
}

void CColorCopyFromOtherPaletteSrcWndTool::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging(kDragLeft)) return;
    if (m_rows) {
        const int line = m_rows->LineFromPoint(point, true);
        if (line != m_lastLine) ShowRows(line);
        return;
    }
    if (!m_moved) {
        // Until the pointer leaves the first cell the press remains a click. After that the red
        // frame gives way to the dashed outline, for good in this drag.
        if (HitTestCell(point, false) == m_start) return;
        m_moved = true;
        EraseCellFrame(*GetGrid(), m_start);
    }
    UpdateRangeFrame(point, m_start, m_end, m_frame, -1);
}

void CColorCopyFromOtherPaletteSrcWndTool::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    if (!m_moved) return;
    CGeneralIndexColorWnd* grid = GetGrid();
    if (!m_rows && m_end == m_start) {
        // Back on its cell: the cell alone stays chosen.
        EraseRangeFrame(m_frame, false);
        grid->DrawCellFrame(m_start, kCopyRunMarkerColor, false);
        grid->CopyToScreen();
        return;
    }
    m_rows.reset();
    // The grid takes over the outline and m_frame is left empty, so the next drag builds a new
    // one.
    grid->ShowAnimatedFrame(std::move(m_frame));
    StoreRun(m_start, m_end);
}

void CColorCopyFromOtherPaletteSrcWndTool::OnRButtonDown(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    m_rows.reset();
    CGeneralIndexColorWnd* grid = GetGrid();
    EraseRangeFrame(m_frame, false);
    grid->DrawCellFrame(m_start, kCopyRunMarkerColor, false);
    grid->CopyToScreen();
    // Cancelling does not bring the former run back; it leaves the first cell of the drag as a run
    // of one.
    StoreRun(m_start, m_start);
}

// ---- Destination tool ----

CColorCopyFromOtherPaletteDestWndTool::CColorCopyFromOtherPaletteDestWndTool(CColorCopyFromOtherPaletteRun& run,
                                                                             std::function<void()> changed)
    : m_run(run), m_changed(std::move(changed)) {}

void CColorCopyFromOtherPaletteDestWndTool::ShowMarker(bool on) {
    CGeneralIndexColorWnd* grid = GetGrid();
    if (m_hovered < 0 || !m_run.HasSource()) return;
    if (m_run.GetRunLength() == 1) {
        if (on)
            grid->DrawCellFrame(m_hovered, kCopyRunMarkerColor, true);
        else
            EraseCellFrame(*grid, m_hovered), grid->CopyCellToScreen(m_hovered);
        return;
    }
    if (!on) {
        EraseRangeFrame(m_frame, true);
        return;
    }
    m_frame = std::make_unique<CSelectionFrameList>();
    // The outline follows the marked destination cells, not a start and end, so a run that wraps
    // past the last colour is outlined at both ends of the grid.
    m_frame->Build(m_marks.data(), 16, 16, true);
    grid->DrawSelectionFrame(*m_frame, &CIndexColorWnd::GetLineStyle(CIndexColorWnd::LineStyle::preview), true, 0);
}

void CColorCopyFromOtherPaletteDestWndTool::Hover(int index) {
    CGeneralIndexColorWnd* grid = GetGrid();
    if (index == m_hovered || !grid) return;
    using Run = CColorCopyFromOtherPaletteRun;
    // With the same start on both sides, the run's offsets reach exactly the entries the last
    // hover overwrote, and they get their kept colours and comments back. This relies on the run
    // being the same as when it was previewed.
    if (m_hovered >= 0) m_run.CopyRun(Run::kPreview, m_hovered, Run::kResult, m_hovered);
    m_frame.reset();
    m_marks.fill(0);
    m_hovered = index;
    if (index >= 0 && m_run.HasSource())
        m_run.CopyRun(Run::kPreview, index, Run::kSource, m_run.GetRunAnchor(), m_marks.data());
    // The old marker needs no erasing of its own, since all cells and grid lines are painted
    // again.
    grid->DrawCells(0, -1);
    grid->DrawCellGrid(0, -1, false);
    grid->CopyToScreen();
    ShowMarker(true);
    if (m_changed) m_changed();
}

void CColorCopyFromOtherPaletteDestWndTool::ClearHover() {
    m_pressed = false;
    Hover(-1);
}

void CColorCopyFromOtherPaletteDestWndTool::OnMouseMove(uint16_t, CPoint point) {
    if (m_pressed) return;
    Hover(HitTestCell(point, false));
}

void CColorCopyFromOtherPaletteDestWndTool::OnLButtonDown(uint16_t, CPoint point) {
    if (m_pressed) return;
    Hover(HitTestCell(point, false));
    if (m_hovered < 0) return;
    // While pressed, mouse moves are ignored, so the release acts on the cell that was pressed.
    // The marker is hidden meanwhile to show the colours bare.
    m_pressed = true;
    ShowMarker(false);
}

void CColorCopyFromOtherPaletteDestWndTool::OnRButtonDown(uint16_t, CPoint) {
    if (!m_pressed) return;
    // Cancels the click: the result is untouched and the preview stays until the pointer moves on.
    m_pressed = false;
    ShowMarker(true);
}

void CColorCopyFromOtherPaletteDestWndTool::OnLButtonUp(uint16_t, CPoint) {
    if (!m_pressed) return;
    m_pressed = false;
    using Run = CColorCopyFromOtherPaletteRun;
    // From here the result matches the preview over the run, so the restore in the next Hover
    // leaves the copied colours standing.
    if (m_hovered >= 0 && m_run.HasSource()) m_run.CopyRun(Run::kResult, m_hovered, Run::kPreview, m_hovered);
    ShowMarker(true);
    if (m_changed) m_changed();
}

// ---- Command ----

namespace {
IColorCopyFromOtherPaletteDialog*& InstalledDialog() {
    static IColorCopyFromOtherPaletteDialog* dialog = nullptr;
    return dialog;
}
}  // namespace

IColorCopyFromOtherPaletteDialog* SetColorCopyFromOtherPaletteDialog(IColorCopyFromOtherPaletteDialog* dialog) {
    IColorCopyFromOtherPaletteDialog* previous = InstalledDialog();
    // The pointer is stored without ownership; the caller can put the returned one back later.
    InstalledDialog() = dialog;
    return previous;
}

bool CUndoRedoColorCopyFromOtherPalette::Execute() {
    LastError().clear();
    IColorCopyFromOtherPaletteDialog* dialog = InstalledDialog();
    CRuvo2Palette result;
    if (!dialog || !GetView() || !GetEditPalette() || !dialog->Run(*GetView(), result)) return false;
    return Apply(result);
}

bool CUndoRedoColorCopyFromOtherPalette::Apply(const CRuvo2Palette& result) {
    CRuvo2Palette* palette = GetEditPalette();
    CPaletteEditor* editor = GetPaletteEditor();
    if (!palette) return false;
    // Palettes of different size are compared and written over the shorter length: a result of 16
    // colours leaves entries from 16 on alone in an edit palette of 256.
    const int count = std::min(result.GetColorCount(), palette->GetColorCount());
    bool changed = false;
    for (int i = 0; i < count && !changed; ++i)
        changed = std::memcmp(result.GetColor(i), palette->GetColor(i), 3) != 0 ||
                  result.GetComment(i) != palette->GetComment(i);
    if (!changed) return false;
    // The snapshot has to be taken before the first write, as Exchange later restores from it.
    m_kept = std::make_unique<CColorCompData>();
    m_kept->Store(*palette);
    if (editor) {
        editor->SetEntries(0, count, result.GetColors());
    } else {
        std::memcpy(palette->GetColors(), result.GetColors(), size_t(count) * 3);
        palette->RebuildColorTable();
    }
    // Comments are written separately because both branches above carry colours only.
    for (int i = 0; i < count; ++i) palette->SetComment(i, result.GetComment(i));
    RefreshPaletteGrid(true);
    RefreshPaletteList(false);
    return true;
}

void CUndoRedoColorCopyFromOtherPalette::Exchange() {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette || !m_kept) return;
    // The current state is stored before the kept one overwrites it, and then takes its place.
    // That makes one swap serve both Undo and Redo.
    auto current = std::make_unique<CColorCompData>();
    current->Store(*palette);
    m_kept->Restore(*palette);
    m_kept = std::move(current);
    palette->RebuildColorTable();
    RefreshPaletteGrid(true);
    RefreshPaletteList(false);
}
