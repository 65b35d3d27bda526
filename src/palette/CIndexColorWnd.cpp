/*
 * Computes where cells lie in the back buffer, draws outlines along their grid lines and passes
 * mouse moves to the installed tool. All rectangles come from the shared cell metrics and the row
 * pitch, so a change of either moves the cells of a grid without any stored geometry to update.
 * They are in back-buffer coordinates, without the header offset, which is added only for the
 * required window size. Copying to the screen does nothing until a screen is set.
 */
#include "palette/CIndexColorWnd.h"

#include <algorithm>

#include "core/CIniFile.h"
#include "core/CSelectionFrameList.h"
#include "core/DpiInfo.h"
#include "engine/CImageLine.h"
#include "palette/CIndexColorTool.h"
#include "palette/FormatColorIndex.h"

namespace {
constexpr const char* kIniFile = "FloatWnd\\Palette\\Palette.ini";
constexpr const char* kSection = "General";
}  // namespace

// One instance for the program, made on the first call; callers get a reference, so loaded
// settings reach every grid.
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
    // The header sizes are set here alone and are not exchanged with the file, so they follow the
    // DPI and not a stored value.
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
    // With a default width of 14, a stored 60 becomes 42 and a stored 5 becomes 14.
    m.cellWidth = std::clamp(m.cellWidth, width, 3 * width);
    m.cellHeight = std::clamp(m.cellHeight, height, 3 * height);
}

void CIndexColorWnd::SetTool(std::unique_ptr<CIndexColorTool> tool) {
    // The assignment destroys the previous tool, so a tool must not go on using its members after
    // replacing itself this way.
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
    // The extra pixel takes in the closing grid line. With width 14 and pitch 11, cell 17 gives
    // left 14, top 11, right 29, bottom 23.
    return CRect(x, y, x + width + 1, y + pitch + 1);
}

CRect CIndexColorWnd::GetRangeRect(int first, int count) const {
    first &= 255;
    const int last = (first + count - 1) & 255;
    if (count <= 1) return GetCellRect(first);
    CRect a = GetCellRect(first), b = GetCellRect(last);
    if (first / 16 == last / 16 && last >= first) return CRect(a.left, a.top, b.right, b.bottom);
    // A run over several rows takes their full width: cells 14 to 17 give rows 0 and 1 from column
    // 0 to 15. A run that wraps past 255 has its end above its start, hence the minimum and
    // maximum: 10 cells from 250 end at 3 and cover the whole grid.
    const CRect rowStart = GetCellRect(first & ~15), rowEnd = GetCellRect(last | 15);
    return CRect(rowStart.left, std::min(a.top, b.top), rowEnd.right, std::max(a.bottom, b.bottom));
}

CRect CIndexColorWnd::GetCellBlockRect(const CRect& cells) const {
    const CRect a = GetCellRect(cells.left + 16 * cells.top);
    // The exclusive edges are stepped back to the last cell inside: columns 2 to 4 and rows 1 to 3
    // run from cell 18 to cell 35.
    const CRect b = GetCellRect(cells.right - 1 + 16 * (cells.bottom - 1));
    return CRect(a.left, a.top, b.right, b.bottom);
}

CSize CIndexColorWnd::GetRequiredClientSize(bool allCells, bool atLeast16) const {
    int count = allCells ? 256 : GetColorCount();
    if (atLeast16) count = std::max(count, 16);
    // At least one cell is measured, so a grid without colours still gets a size.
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

void CIndexColorWnd::DrawSelectionFrame(const CSelectionFrameList& frames, const CImageLine* style, bool copyToScreen,
                                        uint8_t phase) {
    CDibSection& dib = GetBackBuffer();
    const IndexColorCellMetrics& m = GetIndexColorCellMetrics();
    const RGBTRIPLE grid{m.gridColor[0], m.gridColor[1], m.gridColor[2]};
    const int width = m.cellWidth, pitch = GetRowPitch();
    unsigned k = 0;
    auto put = [&](int x, int y) {
        const RGBTRIPLE color = style ? style->GetPattern()[(phase + k) & 7] : grid;
        // The counter also advances for pixels outside the buffer, so clipping doesn't shift the
        // pattern on the visible rest. The pattern repeats every 8 pixels, and it runs on from one
        // side to the next in list order.
        ++k;
        if (x >= 0 && y >= 0 && x < dib.GetWidth() && y < dib.GetHeight()) dib.SetPixel(x, y, color);
    };
    for (const CSelectionFrame& side : frames) {
        const int left = side.x * width, top = side.y * pitch;
        const int right = left + width, bottom = top + pitch;
        switch (side.direction) {
        case CSelectionFrame::kTop:
            // Each side leaves out its end corner, which the next side clockwise starts with, so
            // no corner is drawn twice or uses up two pattern steps.
            for (int x = left; x < right; ++x) put(x, top);
            break;
        case CSelectionFrame::kRight:
            for (int y = top; y < bottom; ++y) put(right, y);
            break;
        case CSelectionFrame::kBottom:
            for (int x = right; x > left; --x) put(x, bottom);
            break;
        case CSelectionFrame::kLeft:
            for (int y = bottom; y > top; --y) put(left, y);
            break;
        default: break;
        }
    }
    if (copyToScreen) CopyToScreen();
}

const CImageLine& CIndexColorWnd::GetLineStyle(LineStyle style) {
    // The styles are built once and live until the program ends, so callers may keep the
    // reference.
    static const CImageLine selection(RGBTRIPLE{0, 0, 0}, RGBTRIPLE{255, 255, 255}, 3);
    static const CImageLine moving(RGBTRIPLE{255, 255, 255}, RGBTRIPLE{0, 0, 255}, 2);
    static const CImageLine preview(RGBTRIPLE{0, 0, 255}, RGBTRIPLE{255, 255, 255}, 2);
    switch (style) {
    case LineStyle::moving: return moving;
    case LineStyle::preview: return preview;
    default: return selection;
    }
}

void CIndexColorWnd::OnMouseMove(uint16_t flags, CPoint point) {
    if (m_tool) m_tool->OnMouseMove(flags, point);
}
