/*
 * Converts a point in window pixels to a header zone or a cell index, using the header offset,
 * cell width and row pitch of the grid the tool is set on. The lookups subtract the header offset
 * first, so cell 0 begins at the origin of the back buffer. They differ in how they treat points
 * outside the cells: reject them, limit them or go on counting.
 */
#include "palette/CIndexColorTool.h"

#include <algorithm>

#include "palette/CIndexColorWnd.h"

namespace {
// Rounds down where plain division rounds towards zero: -1 by 14 gives -1, not 0.
int FloorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }
}  // namespace

ICaptureWindow* CIndexColorTool::GetWnd() const { return m_window ? m_window->GetScreen() : nullptr; }

int CIndexColorTool::GetColorCount() const { return m_window ? m_window->GetColorCount() : 0; }

int CIndexColorTool::HitTestZone(CPoint point) const {
    if (!m_window || !m_window->HasHeaders()) return kZoneCells;
    const CPoint offset = m_window->GetHeaderOffset();
    if (point.x < offset.x && point.y < offset.y) return kZoneCorner;
    if (point.y < offset.y) return kZoneColumnHeader;
    if (point.x < offset.x) return kZoneRowHeader;
    return kZoneCells;
}

int CIndexColorTool::HitTestCell(CPoint point, bool clamp) const {
    const int count = GetColorCount();
    if (!m_window || count <= 0) return -1;
    const CPoint offset = m_window->GetHeaderOffset();
    const int dx = point.x - offset.x, dy = point.y - offset.y;
    // Negative offsets are caught before dividing, because -5 / 14 would be 0 and pass for the
    // first column.
    int column = dx < 0 ? -1 : dx / GetIndexColorCellMetrics().cellWidth;
    int row = dy < 0 ? -1 : dy / m_window->GetRowPitch();
    if (!clamp) {
        if (column < 0 || column > 15 || row < 0 || row > 15) return -1;
        const int index = column + 16 * row;
        return index < count ? index : -1;
    }
    if (row < 0) return 0;
    if (row > 15) return count - 1 < 255 ? count - 1 : 255;
    column = std::clamp(column, 0, 15);
    return std::min(column + 16 * row, count - 1);
}

int CIndexColorTool::GetCellPos(CPoint point) const {
    const int count = std::max(GetColorCount(), 1);
    if (!m_window) return 0;
    const CPoint offset = m_window->GetHeaderOffset();
    const int column = std::clamp(FloorDiv(point.x - offset.x, GetIndexColorCellMetrics().cellWidth), 0, 15);
    // The last row is the one that holds the last colour: 20 colours allow rows 0 and 1.
    const int row = std::clamp(FloorDiv(point.y - offset.y, m_window->GetRowPitch()), 0, (count - 1) / 16);
    return column + 16 * row;
}

int CIndexColorTool::GetCellIndexUnclamped(CPoint point) const {
    if (!m_window) return 0;
    const CPoint offset = m_window->GetHeaderOffset();
    // One column left of cell 0 gives -1, and one row above it gives -16.
    return FloorDiv(point.x - offset.x, GetIndexColorCellMetrics().cellWidth) +
           16 * FloorDiv(point.y - offset.y, m_window->GetRowPitch());
}
