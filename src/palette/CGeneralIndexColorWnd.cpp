/*
 * Paints a palette as cells into a back buffer and hands mouse and timer events to the current
 * tool. Drawing works in layers: DrawCells fills the colours, DrawCellGrid the lines around them,
 * and frames go on top, so a tool that removes a cell frame repaints the layers below it. Outlines
 * are drawn with a line style and taken away by drawing the same list with a null style, which is
 * why a list has to live until it has been erased or the cells repainted. The tools here build
 * such outlines while dragging, choose rows or edit the marks.
 */
#include "palette/CGeneralIndexColorWnd.h"

#include <algorithm>
#include <memory>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSelectionFrameList.h"

namespace {
RGBTRIPLE Triple(const uint8_t* bgr) { return RGBTRIPLE{bgr[0], bgr[1], bgr[2]}; }
RGBTRIPLE GridColor() { return Triple(GetIndexColorCellMetrics().gridColor); }

// A rectangle's border, clipped to the buffer.
void DrawOutline(CDibSection& buffer, const CRect& r, const RGBTRIPLE& color) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    auto put = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < buffer.GetWidth() && y < buffer.GetHeight()) buffer.SetPixel(x, y, color);
    };
    for (int x = r.left; x < r.right; ++x) put(x, r.top), put(x, r.bottom - 1);
    for (int y = r.top; y < r.bottom; ++y) put(r.left, y), put(r.right - 1, y);
}
}  // namespace

CGeneralIndexColorWnd::CGeneralIndexColorWnd() { SetTool(std::make_unique<CGeneralIndexColorTool>()); }
CGeneralIndexColorWnd::~CGeneralIndexColorWnd() {
    // The timer runs only for a marching outline, so without one there is nothing to stop.
    if (m_frame && GetScreen()) GetScreen()->StopTimer(kFrameTimer);
}

void CGeneralIndexColorWnd::SetPaletteOfData(const CRuvo2Data& data, int index) {
    SetPalette(index >= 0 && index < data.GetPaletteCount() ? data.GetPalette(index) : nullptr);
}

int CGeneralIndexColorWnd::GetColorCount() const {
    // A palette without tables counts as empty, which makes the drawing methods return before they
    // take an index modulo the count.
    return m_palette && m_palette->HasTables() ? m_palette->GetColorCount() : 0;
}

void CGeneralIndexColorWnd::SetPalette(const CRuvo2Palette* palette) {
    // The buffer is remade; the timer stops at its next tick.
    m_frame.reset();
    // The address is kept, not a copy: later colour changes show after the next DrawCells, and the
    // palette has to outlive its use here.
    m_palette = palette;
    // An empty palette still gets a buffer of one cell, filled with the grid colour.
    const CRect area = GetRangeRect(0, std::max(GetColorCount(), 1));
    CDibSection& buffer = GetBackBuffer();
    buffer.Create(area.Width(), area.Height());
    buffer.FillRect(0, 0, area.Width(), area.Height(), Triple(GetIndexColorCellMetrics().gridColor));
    DrawCells(0, -1);
}

void CGeneralIndexColorWnd::DrawCells(int first, int count) {
    const int colors = GetColorCount();
    if (colors == 0) return;
    if (count == -1) first = 0, count = colors;
    const IndexColorCellMetrics& m = GetIndexColorCellMetrics();
    CDibSection& buffer = GetBackBuffer();
    for (int i = 0; i < count; ++i) {
        // Wraps negative indices too: for -1 in 16 colours, -1 % 16 is -1, and adding 16 before
        // the second modulo gives 15.
        const int index = ((first + i) % colors + colors) % colors;
        const CRect cell = GetCellRect(index);
        const int x0 = cell.left, y0 = cell.top;
        buffer.FillRect(x0 + 1, y0 + 1, m.cellWidth - 1, m.cellHeight - 1, Triple(m_palette->GetColor(index)));
        if (m_marks[size_t(index)]) {
            // The mark is a white diagonal falling to the left with a black one beside it, centred
            // and kept inside the cell. In a cell of 20 by 12, length is 11 and o is 3, so the
            // white pixels run from x0 + 14 down to x0 + 4.
            const int length = std::min(m.cellWidth - 2, m.cellHeight - 1);
            const int o = (m.cellWidth - length - 2) / 2;
            for (int k = 0; k < length; ++k) {
                buffer.SetPixel(x0 + o + length - k, y0 + 1 + k, RGBTRIPLE{255, 255, 255});
                buffer.SetPixel(x0 + o + length - k + 1, y0 + 1 + k, RGBTRIPLE{0, 0, 0});
            }
        }
        if (HasAlphaStrip()) {
            const uint8_t a = m_palette->GetAlpha()[index];
            buffer.FillRect(x0 + 1, y0 + m.cellHeight + 1, m.cellWidth - 1, 2, RGBTRIPLE{a, a, a});
        }
    }
}

void CGeneralIndexColorWnd::DrawCellFrame(int index, const RGBTRIPLE& color, bool copyToScreen) {
    if (!IsValidIndex(index)) return;
    const CRect cell = GetCellRect(index);
    DrawOutline(GetBackBuffer(), cell, color);
    DrawOutline(GetBackBuffer(), CRect(cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1), color);
    if (copyToScreen) CopyCellToScreen(index);
}

void CGeneralIndexColorWnd::DrawCellGrid(int first, int count, bool copyToScreen) {
    const int colors = GetColorCount();
    if (colors == 0) return;
    if (count == -1) first = 0, count = colors;
    const IndexColorCellMetrics& m = GetIndexColorCellMetrics();
    CDibSection& buffer = GetBackBuffer();
    for (int i = 0; i < count; ++i) {
        const int index = ((first + i) % colors + colors) % colors;
        const CRect cell = GetCellRect(index);
        DrawOutline(buffer, cell, GridColor());
        if (!HasAlphaStrip()) continue;
        // Where a cell frame's inner ring crossed the strip's top line.
        const int y = cell.top + m.cellHeight;
        buffer.SetPixel(cell.left + 1, y, GridColor());
        buffer.SetPixel(cell.left + m.cellWidth - 1, y, GridColor());
    }
    if (copyToScreen) CopyRangeToScreen(first, count);
}

void CGeneralIndexColorWnd::ShowAnimatedFrame(std::unique_ptr<CSelectionFrameList> frame) {
    if (!frame) {
        HideAnimatedFrame(true);
        return;
    }
    // The old outline is removed without a screen copy; the draw of the new one below does copy.
    if (m_frame) DrawSelectionFrame(*m_frame, nullptr, false, 0);
    m_frame = std::move(frame);
    DrawSelectionFrame(*m_frame, &GetLineStyle(LineStyle::selection), true, m_phase);
    if (GetScreen()) GetScreen()->StartTimer(kFrameTimer, 500);
}

void CGeneralIndexColorWnd::HideAnimatedFrame(bool copyToScreen) {
    if (!m_frame) return;
    if (GetScreen()) GetScreen()->StopTimer(kFrameTimer);
    // Erasing needs the list itself, so it comes before the reset.
    DrawSelectionFrame(*m_frame, nullptr, copyToScreen, 0);
    m_frame.reset();
}

void CGeneralIndexColorWnd::OnTimer(unsigned id) {
    if (id == kFrameTimer) {
        if (!m_frame) {
            if (GetScreen()) GetScreen()->StopTimer(kFrameTimer);
            return;
        }
        // Each tick shifts the phase by one, which makes the dashes march.
        --m_phase;
        DrawSelectionFrame(*m_frame, &GetLineStyle(LineStyle::selection), true, m_phase);
        return;
    }
    if (auto* tool = dynamic_cast<CGeneralIndexColorTool*>(GetTool())) tool->OnTimer(id);
}

void CGeneralIndexColorWnd::OnMouseMove(uint16_t flags, CPoint point) {
    auto* tool = dynamic_cast<CGeneralIndexColorTool*>(GetTool());
    if (tool && !m_trackingLeave && tool->NeedsMouseLeave()) m_trackingLeave = true;
    CIndexColorWnd::OnMouseMove(flags, point);
}

void CGeneralIndexColorWnd::OnMouseLeave() {
    if (!m_trackingLeave) return;
    // Clearing the flag first means the tool hears of one leave per visit; the next mouse move
    // sets it again if the tool still wants it.
    m_trackingLeave = false;
    if (CIndexColorTool* tool = GetTool()) tool->OnMouseLeave();
}

// ---- Tools ----

int CGeneralIndexColorTool::LimitRangeEnd(int anchor, int end, int fixedCount) {
    // A count of zero or less means no limit. Otherwise the run has at most that many cells either
    // way: anchor 10 and count 4 keep the end within 7 to 13. The result lies between anchor and
    // end, so it stays a valid index.
    if (fixedCount <= 0) return end;
    return std::clamp(end, anchor - (fixedCount - 1), anchor + (fixedCount - 1));
}

void CGeneralIndexColorTool::UpdateRangeFrame(CPoint point, int anchor, int& lastEnd,
                                              std::unique_ptr<CSelectionFrameList>& frame, int fixedCount) {
    CGeneralIndexColorWnd* grid = GetGrid();
    int end = HitTestCell(point, true);
    if (!grid || end < 0 || anchor < 0 || anchor > 255) return;
    end = LimitRangeEnd(anchor, end, fixedCount);
    // An unchanged end is skipped only once an outline exists, so the first call of a drag draws
    // even when the end equals the anchor.
    if (frame && end == lastEnd) return;
    lastEnd = end;
    DrawRangeFrame(anchor, end, frame);
}

void CGeneralIndexColorTool::DrawRangeFrame(int anchor, int end, std::unique_ptr<CSelectionFrameList>& frame) {
    CGeneralIndexColorWnd* grid = GetGrid();
    if (!grid) return;
    if (frame)
        grid->DrawSelectionFrame(*frame, nullptr, false, 0);
    else
        frame = std::make_unique<CSelectionFrameList>();
    // The run is marked in reading order, not as a block: 14 to 18 marks the last two cells of row
    // 0 and the first three of row 1. Either end may be the larger.
    uint8_t mask[256] = {};
    for (int i = std::min(anchor, end); i <= std::max(anchor, end); ++i) mask[i & 255] = 1;
    frame->Build(mask, 16, 16, true);
    grid->DrawSelectionFrame(*frame, &CIndexColorWnd::GetLineStyle(CIndexColorWnd::LineStyle::preview), true, 0);
}

void CGeneralIndexColorTool::EraseRangeFrame(std::unique_ptr<CSelectionFrameList>& frame, bool copyToScreen) {
    if (!frame) return;
    if (CGeneralIndexColorWnd* grid = GetGrid()) grid->DrawSelectionFrame(*frame, nullptr, copyToScreen, 0);
    // Dropping the list makes the next DrawRangeFrame start afresh instead of erasing an outline
    // that is already gone.
    frame.reset();
}

void CGeneralIndexColorToolTip::Choose(CPoint point) {
    const int cell = HitTestCell(point, false);
    // Moving within the chosen row does nothing, so the dialog is told only when the row changes;
    // cell 40 belongs to row 2.
    if (cell < 0 || cell / 16 == m_dialog.GetChosenRow()) return;
    m_dialog.ChooseRow(cell / 16);
}

void CGeneralIndexColorToolMark::Press(uint8_t button, CPoint point) {
    CGeneralIndexColorWnd* grid = GetGrid();
    if (!grid) return;
    if (IsDragging()) {
        // The other button cancels; the same one again changes nothing.
        if (IsDragging(button)) return;
        EndDrag();
        // Puts back the marks from before the press, and the cancelling press starts no drag of
        // its own.
        grid->GetMarks() = m_saved;
        Repaint();
        return;
    }
    const int cell = HitTestCell(point, false);
    if (cell < 0) return;
    // The snapshot precedes the first change, since both cancelling and MarkBlock go back to it.
    m_saved = grid->GetMarks();
    m_anchor = m_current = cell;
    grid->GetMarks()[size_t(cell)] = button == kDragLeft ? 1 : 0;
    BeginDrag(button, 0);
    Repaint();
}

void CGeneralIndexColorToolMark::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging() || !GetGrid()) return;
    const int cell = GetCellPos(point);
    if (cell == m_current) return;
    m_current = cell;
    MarkBlock(cell);
    Repaint();
}

void CGeneralIndexColorToolMark::MarkBlock(int cell) {
    CGeneralIndexColorWnd::Marks& marks = GetGrid()->GetMarks();
    // Starting from the snapshot gives cells their former marks back when the block shrinks.
    marks = m_saved;
    const uint8_t value = IsDragging(kDragLeft) ? 1 : 0;
    // The block is a rectangle between the two corners, whatever their order: anchor 18 and cell
    // 35 cover columns 2 to 3 of rows 1 to 2, that is 18, 19, 34 and 35.
    const int left = std::min(m_anchor % 16, cell % 16), right = std::max(m_anchor % 16, cell % 16);
    const int top = std::min(m_anchor / 16, cell / 16), bottom = std::max(m_anchor / 16, cell / 16);
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) marks[size_t(column + 16 * row)] = value;
}

void CGeneralIndexColorToolMark::OnLButtonUp(uint16_t, CPoint) {
    // The marks stay as last painted; releasing a button that did not start the drag is ignored.
    if (IsDragging(kDragLeft)) EndDrag();
}

void CGeneralIndexColorToolMark::OnRButtonUp(uint16_t, CPoint) {
    if (IsDragging(kDragRight)) EndDrag();
}

void CGeneralIndexColorToolMark::Repaint() {
    // The whole grid is drawn because a shrinking block or a cancel can change cells far from the
    // pointer.
    GetGrid()->DrawCells(0, -1);
    GetGrid()->CopyToScreen();
}
