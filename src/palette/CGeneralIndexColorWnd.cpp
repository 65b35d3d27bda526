#include "palette/CGeneralIndexColorWnd.h"

#include <algorithm>
#include <memory>

#include "core/CRuvo2Palette.h"

namespace {
RGBTRIPLE Triple(const uint8_t* bgr) { return RGBTRIPLE{bgr[0], bgr[1], bgr[2]}; }
}  // namespace

CGeneralIndexColorWnd::CGeneralIndexColorWnd() { SetTool(std::make_unique<CGeneralIndexColorTool>()); }

int CGeneralIndexColorWnd::GetColorCount() const {
    return m_palette && m_palette->HasTables() ? m_palette->GetColorCount() : 0;
}

void CGeneralIndexColorWnd::SetPalette(const CRuvo2Palette* palette) {
    m_palette = palette;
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
        const int index = ((first + i) % colors + colors) % colors;
        const CRect cell = GetCellRect(index);
        const int x0 = cell.left, y0 = cell.top;
        buffer.FillRect(x0 + 1, y0 + 1, m.cellWidth - 1, m.cellHeight - 1, Triple(m_palette->GetColor(index)));
        if (m_marks[size_t(index)]) {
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

void CGeneralIndexColorToolMark::Press(uint8_t button, CPoint point) {
    CGeneralIndexColorWnd* grid = GetGrid();
    if (!grid) return;
    if (IsDragging()) {
        // The other button cancels; the same one again changes nothing.
        if (IsDragging(button)) return;
        EndDrag();
        grid->GetMarks() = m_saved;
        Repaint();
        return;
    }
    const int cell = HitTestCell(point, false);
    if (cell < 0) return;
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
    marks = m_saved;
    const uint8_t value = IsDragging(kDragLeft) ? 1 : 0;
    const int left = std::min(m_anchor % 16, cell % 16), right = std::max(m_anchor % 16, cell % 16);
    const int top = std::min(m_anchor / 16, cell / 16), bottom = std::max(m_anchor / 16, cell / 16);
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) marks[size_t(column + 16 * row)] = value;
}

void CGeneralIndexColorToolMark::OnLButtonUp(uint16_t, CPoint) {
    if (IsDragging(kDragLeft)) EndDrag();
}

void CGeneralIndexColorToolMark::OnRButtonUp(uint16_t, CPoint) {
    if (IsDragging(kDragRight)) EndDrag();
}

void CGeneralIndexColorToolMark::Repaint() {
    GetGrid()->DrawCells(0, -1);
    GetGrid()->CopyToScreen();
}
