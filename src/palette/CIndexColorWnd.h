#pragma once
// A table of colour cells, 16 a row, with optional row and column number
// headers and an alpha strip under each cell. This is the Qt-free part of the
// grid: the program-wide cell metrics, the cell geometry of the back buffer and
// the mouse tool, which gets every mouse message. A widget of the ui folder
// shows the back buffer and forwards the mouse.
#include <memory>
#include <string>

#include "core/CTool.h"
#include "engine/CDibSection24Bit.h"
#include "platform/Geometry.h"

class CImageLine;
class CIndexColorTool;
class CSelectionFrameList;

// The window that shows a grid: it takes the mouse capture for the tool's
// drags and copies parts of the back buffer to the screen.
class IIndexColorScreen : public ICaptureWindow {
public:
    // A rectangle of the back buffer.
    virtual void CopyToScreen(const CRect& bufferRect) = 0;
    // A timer of the grid; its ticks come back to CIndexColorWnd::OnTimer.
    virtual void StartTimer(unsigned /*id*/, unsigned /*milliseconds*/) {}
    virtual void StopTimer(unsigned /*id*/) {}
};

// Pixel sizes at the screen's DPI; "FloatWnd\Palette\Palette.ini".
struct IndexColorCellMetrics {
    int cellWidth = 14;
    int cellHeight = 11;
    int columnHeaderHeight = 13;
    int rowHeaderWidth = 18;
    uint8_t gridColor[3] = {0xF0, 0xF0, 0xF0};  // blue, green, red
};
IndexColorCellMetrics& GetIndexColorCellMetrics();

// The number a header shows: "%d", or "%x" with the palette panel's "RgbiHex".
std::string FormatHeaderNumber(int number, bool hex);

class CIndexColorWnd {
public:
    CIndexColorWnd();
    virtual ~CIndexColorWnd();
    CIndexColorWnd(const CIndexColorWnd&) = delete;
    CIndexColorWnd& operator=(const CIndexColorWnd&) = delete;

    // The number of cells shown.
    virtual int GetColorCount() const { return 0; }

    // Load: DPI defaults first, stored values clamped to default ... 3 x default.
    static void ExchangeCellSettings(bool save);

    void SetTool(std::unique_ptr<CIndexColorTool> tool);
    // The tool leaves the window; none is left in its place.
    std::unique_ptr<CIndexColorTool> TakeTool();
    CIndexColorTool* GetTool() const { return m_tool.get(); }

    void SetHeaders(bool on) { m_headers = on; }
    bool HasHeaders() const { return m_headers; }
    void SetAlphaStrip(bool on) { m_alphaStrip = on; }
    bool HasAlphaStrip() const { return m_alphaStrip; }

    // Cell height, plus the alpha strip.
    int GetRowPitch() const;
    // Where the back buffer sits in the window.
    CPoint GetHeaderOffset() const;
    // Back-buffer rectangles; neighbouring cells share their grid line.
    CRect GetCellRect(int index) const;
    CRect GetRangeRect(int first, int count) const;
    // Right and bottom exclusive.
    CRect GetCellBlockRect(const CRect& cells) const;
    CSize GetRequiredClientSize(bool allCells, bool atLeast16) const;

    void SetScreen(IIndexColorScreen* screen) { m_screen = screen; }
    IIndexColorScreen* GetScreen() const { return m_screen; }
    CDibSection& GetBackBuffer() { return m_buffer; }
    const CDibSection& GetBackBuffer() const { return m_buffer; }
    void CopyToScreen();
    void CopyCellToScreen(int index);
    void CopyRangeToScreen(int first, int count);

    // The outline of cells (a frame list of cell sides) walked clockwise along
    // the grid lines, the style's pattern starting at phase; no style paints
    // the grid colour, which erases it.
    void DrawSelectionFrame(const CSelectionFrameList& frames, const CImageLine* style, bool copyToScreen,
                            uint8_t phase);
    enum class LineStyle { selection, moving, preview };
    static const CImageLine& GetLineStyle(LineStyle style);

    // What the window hands on; by default to the tool.
    virtual void OnMouseMove(uint16_t flags, CPoint point);
    virtual void OnMouseLeave() {}
    virtual void OnTimer(unsigned /*id*/) {}

private:
    CDibSection24Bit m_buffer;
    IIndexColorScreen* m_screen = nullptr;
    std::unique_ptr<CIndexColorTool> m_tool;
    bool m_alphaStrip = false;
    bool m_headers = false;
};
