/*
 * Converts between header points, palette lines and entry indices for a grid 16 cells wide. The
 * factories choose rows or columns; callers then ask for the line under a point and walk it by
 * position, staying below GetLineLength because GetIndex just wraps at 256.
 */
#include "palette/CColorHeaderArea.h"

#include <algorithm>

#include "core/CRuvo2Data.h"
#include "engine/CPaletteEditor.h"
#include "palette/CIndexColorWnd.h"

int CColorHeaderArea::ClampLine(int line, bool clamp) const {
    const int count = GetLineCount();
    if (line < 0) return clamp ? 0 : -1;
    if (line >= count) return clamp ? count - 1 : -1;
    return line;
}

namespace {
// -1 for a point before the first line.
int Floor(int value, int step) { return value < 0 ? -1 : value / step; }
}  // namespace

int CColorHeaderAreaHorz::LineFromPoint(CPoint point, bool clamp) const {
    const int top = m_grid && m_grid->HasHeaders() ? GetIndexColorCellMetrics().columnHeaderHeight : 0;
    const int pitch = m_grid ? m_grid->GetRowPitch() : GetIndexColorCellMetrics().cellHeight;
    return ClampLine(Floor(point.y - top, pitch), clamp);
}

int CColorHeaderAreaHorz::GetLineLength(int line) const {
    if (line < 0) return 0;
    return std::clamp(m_count - 16 * line, 0, 16);
}

int CColorHeaderAreaVert::LineFromPoint(CPoint point, bool clamp) const {
    const int left = m_grid && m_grid->HasHeaders() ? GetIndexColorCellMetrics().rowHeaderWidth : 0;
    return ClampLine(Floor(point.x - left, GetIndexColorCellMetrics().cellWidth), clamp);
}

int CColorHeaderAreaVert::GetLineLength(int line) const {
    if (line < 0 || line > 15) return 0;
    // The remainder fills the leftmost columns: with 40 colours, columns 0 to 7 hold 3 entries and
    // 8 to 15 hold 2.
    return m_count / 16 + (line < m_count % 16 ? 1 : 0);
}

std::unique_ptr<CColorHeaderArea> CreateLineGeometry(int kind, CPaletteEditor& editor, const CIndexColorWnd* grid) {
    const int count = editor.GetData().GetColorCount();
    if (kind == 1) return std::make_unique<CColorHeaderAreaHorz>(count, grid);
    if (kind == 0) return std::make_unique<CColorHeaderAreaVert>(count, grid);
    return nullptr;
}

std::unique_ptr<CColorHeaderArea> CreateRowGeometry(int colorCount, const CIndexColorWnd* grid) {
    return std::make_unique<CColorHeaderAreaHorz>(colorCount, grid);
}
