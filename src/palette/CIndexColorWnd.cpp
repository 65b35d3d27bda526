#include "palette/CIndexColorWnd.h"

#include <algorithm>

#include "core/CIniFile.h"
#include "core/DpiInfo.h"
#include "palette/CIndexColorTool.h"
#include "palette/FormatColorIndex.h"

namespace {
constexpr const char* kIniFile = "FloatWnd\\Palette\\Palette.ini";
constexpr const char* kSection = "General";
}  // namespace

IndexColorCellMetrics& GetIndexColorCellMetrics() {
    static IndexColorCellMetrics metrics;
    return metrics;
}

std::string FormatHeaderNumber(int number, bool hex) { return FormatColorIndex("%i", number, hex); }

CIndexColorWnd::CIndexColorWnd() = default;
CIndexColorWnd::~CIndexColorWnd() = default;

void CIndexColorWnd::ExchangeCellSettings(bool save) {
    IndexColorCellMetrics& m = GetIndexColorCellMetrics();
    const CIniFile ini(kIniFile);
    const int width = ScaleByDpi(14), height = ScaleByDpi(11);
    if (!save) {
        m.cellWidth = width;
        m.cellHeight = height;
        m.columnHeaderHeight = ScaleByDpi(13);
        m.rowHeaderWidth = ScaleByDpi(18);
    }
    ini.ExchangeInt(save, kSection, "CellWidth", m.cellWidth);
    ini.ExchangeInt(save, kSection, "CellHeight", m.cellHeight);
    ini.ExchangeColor(save, kSection, "GridColor", m.gridColor);
    if (save) return;
    m.cellWidth = std::clamp(m.cellWidth, width, 3 * width);
    m.cellHeight = std::clamp(m.cellHeight, height, 3 * height);
}

void CIndexColorWnd::SetTool(std::unique_ptr<CIndexColorTool> tool) {
    m_tool = std::move(tool);
    if (m_tool) m_tool->SetWindow(this);
}

std::unique_ptr<CIndexColorTool> CIndexColorWnd::TakeTool() { return std::move(m_tool); }

int CIndexColorWnd::GetRowPitch() const { return GetIndexColorCellMetrics().cellHeight + (m_alphaStrip ? 3 : 0); }

CPoint CIndexColorWnd::GetHeaderOffset() const {
    const IndexColorCellMetrics& m = GetIndexColorCellMetrics();
    return m_headers ? CPoint(m.rowHeaderWidth, m.columnHeaderHeight) : CPoint(0, 0);
}

CRect CIndexColorWnd::GetCellRect(int index) const {
    index &= 255;
    const int width = GetIndexColorCellMetrics().cellWidth, pitch = GetRowPitch();
    const int x = width * (index % 16), y = pitch * (index / 16);
    return CRect(x, y, x + width + 1, y + pitch + 1);
}

CRect CIndexColorWnd::GetRangeRect(int first, int count) const {
    first &= 255;
    const int last = (first + count - 1) & 255;
    if (count <= 1) return GetCellRect(first);
    CRect a = GetCellRect(first), b = GetCellRect(last);
    if (first / 16 == last / 16 && last >= first) return CRect(a.left, a.top, b.right, b.bottom);
    const CRect rowStart = GetCellRect(first & ~15), rowEnd = GetCellRect(last | 15);
    return CRect(rowStart.left, std::min(a.top, b.top), rowEnd.right, std::max(a.bottom, b.bottom));
}

CRect CIndexColorWnd::GetCellBlockRect(const CRect& cells) const {
    const CRect a = GetCellRect(cells.left + 16 * cells.top);
    const CRect b = GetCellRect(cells.right - 1 + 16 * (cells.bottom - 1));
    return CRect(a.left, a.top, b.right, b.bottom);
}

CSize CIndexColorWnd::GetRequiredClientSize(bool allCells, bool atLeast16) const {
    int count = allCells ? 256 : GetColorCount();
    if (atLeast16) count = std::max(count, 16);
    const CRect run = GetRangeRect(0, std::max(count, 1));
    const CPoint offset = GetHeaderOffset();
    return CSize(run.right + offset.x, run.bottom + offset.y);
}

void CIndexColorWnd::CopyToScreen() {
    if (m_screen) m_screen->CopyToScreen(CRect(0, 0, m_buffer.GetWidth(), m_buffer.GetHeight()));
}

void CIndexColorWnd::CopyCellToScreen(int index) {
    if (m_screen) m_screen->CopyToScreen(GetCellRect(index));
}

void CIndexColorWnd::CopyRangeToScreen(int first, int count) {
    if (m_screen) m_screen->CopyToScreen(GetRangeRect(first, count));
}
