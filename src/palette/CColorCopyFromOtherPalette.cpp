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

CColorCopyFromOtherPaletteSrcWndTool::CColorCopyFromOtherPaletteSrcWndTool(CColorCopyFromOtherPaletteRun& run,
                                                                           std::function<void()> changed)
    : m_run(run), m_changed(std::move(changed)) {}

void CColorCopyFromOtherPaletteSrcWndTool::ShowRun(int anchor, int end) {
    CGeneralIndexColorWnd* grid = GetGrid();
    if (!grid) return;
    CGeneralIndexColorWnd::Marks& marks = grid->GetMarks();
    marks.fill(0);
    for (int i = std::min(anchor, end); i <= std::max(anchor, end); ++i) marks[size_t(i & 255)] = 1;
    grid->DrawCells(0, -1);
    grid->CopyToScreen();
}

void CColorCopyFromOtherPaletteSrcWndTool::OnLButtonDown(uint16_t, CPoint point) {
    if (IsDragging() || GetColorCount() <= 0) return;
    if (HitTestZone(point) == kZoneRowHeader) {
        const int line = GetCellPos(point) / 16;
        m_lineDrag = true;
        m_startLine = line;
        m_start = line * 16;
        m_end = std::min(line * 16 + 15, GetColorCount() - 1);
        m_moved = true;
        BeginDrag(kDragLeft, 0);
        ShowRun(m_start, m_end);
        return;
    }
    const int cell = HitTestCell(point, false);
    if (cell < 0) return;
    m_lineDrag = false;
    m_start = m_end = cell;
    m_moved = false;
    BeginDrag(kDragLeft, 0);
    ShowRun(cell, cell);
}

void CColorCopyFromOtherPaletteSrcWndTool::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging(kDragLeft)) return;
    const int count = GetColorCount();
    if (m_lineDrag) {
        const int line = GetCellPos(point) / 16;
        const int first = std::min(line, m_startLine), last = std::max(line, m_startLine);
        m_start = first * 16;
        m_end = std::min(last * 16 + 15, count - 1);
        if (line < m_startLine) std::swap(m_start, m_end);
        ShowRun(m_start, m_end);
        return;
    }
    const int cell = HitTestCell(point, true);
    if (cell < 0 || (!m_moved && cell == m_start)) return;
    m_moved = true;
    m_end = std::min(cell, count - 1);
    ShowRun(m_start, m_end);
}

void CColorCopyFromOtherPaletteSrcWndTool::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    // A drag that came back to its cell keeps the cell alone.
    if (!m_lineDrag && m_end == m_start) m_moved = false;
    m_run.SetRun(m_start, m_moved ? m_end : m_start);
    if (m_changed) m_changed();
}

void CColorCopyFromOtherPaletteSrcWndTool::OnRButtonDown(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    m_run.SetRun(m_start, m_start);
    ShowRun(m_start, m_start);
    if (m_changed) m_changed();
}

// ---- Destination tool ----

CColorCopyFromOtherPaletteDestWndTool::CColorCopyFromOtherPaletteDestWndTool(CColorCopyFromOtherPaletteRun& run,
                                                                             std::function<void()> changed)
    : m_run(run), m_changed(std::move(changed)) {}

void CColorCopyFromOtherPaletteDestWndTool::Hover(int index) {
    CGeneralIndexColorWnd* grid = GetGrid();
    if (index == m_hovered || !grid) return;
    using Run = CColorCopyFromOtherPaletteRun;
    if (m_hovered >= 0) m_run.CopyRun(Run::kPreview, m_hovered, Run::kResult, m_hovered);
    m_hovered = index;
    grid->GetMarks().fill(0);
    if (index >= 0 && m_run.HasSource())
        m_run.CopyRun(Run::kPreview, index, Run::kSource, m_run.GetRunAnchor(), grid->GetMarks().data());
    m_run.GetPalette(Run::kPreview).RebuildColorTable();
    grid->DrawCells(0, -1);
    grid->CopyToScreen();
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
    m_pressed = true;
}

void CColorCopyFromOtherPaletteDestWndTool::OnRButtonDown(uint16_t, CPoint) { m_pressed = false; }

void CColorCopyFromOtherPaletteDestWndTool::OnLButtonUp(uint16_t, CPoint) {
    if (!m_pressed) return;
    m_pressed = false;
    using Run = CColorCopyFromOtherPaletteRun;
    if (m_hovered >= 0 && m_run.HasSource()) m_run.CopyRun(Run::kResult, m_hovered, Run::kPreview, m_hovered);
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
    const int count = std::min(result.GetColorCount(), palette->GetColorCount());
    bool changed = false;
    for (int i = 0; i < count && !changed; ++i)
        changed = std::memcmp(result.GetColor(i), palette->GetColor(i), 3) != 0 ||
                  result.GetComment(i) != palette->GetComment(i);
    if (!changed) return false;
    m_kept = std::make_unique<CColorCompData>();
    m_kept->Store(*palette);
    if (editor) {
        editor->SetEntries(0, count, result.GetColors());
    } else {
        std::memcpy(palette->GetColors(), result.GetColors(), size_t(count) * 3);
        palette->RebuildColorTable();
    }
    for (int i = 0; i < count; ++i) palette->SetComment(i, result.GetComment(i));
    RefreshPaletteGrid(true);
    RefreshPaletteList(false);
    return true;
}

void CUndoRedoColorCopyFromOtherPalette::Exchange() {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette || !m_kept) return;
    auto current = std::make_unique<CColorCompData>();
    current->Store(*palette);
    m_kept->Restore(*palette);
    m_kept = std::move(current);
    palette->RebuildColorTable();
    RefreshPaletteGrid(true);
    RefreshPaletteList(false);
}
