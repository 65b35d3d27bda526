#pragma once
// The palette panel's colour grid: the edit palette of the attached view drawn
// by that view's palette editor into this grid's back buffer, and the palette
// tool that gets the mouse. While no view is attached the grid is empty and
// holds CPaletteToolNone, keeping the chosen tool aside. The first grid made
// is the program's palette grid, which the palette tools work on.
#include <memory>
#include <string>

#include "engine/CImageLine.h"
#include "engine/IPalettePanel.h"
#include "palette/CIndexColorWnd.h"

class CPaletteEditor;
class CPaletteTool;
class CUndoRedoList;
class IUndoRedoView;

// What the window showing the palette grid offers besides the screen copies.
class IPaletteGridWindow {
public:
    virtual ~IPaletteGridWindow() = default;
    virtual void SetTimer(unsigned id, unsigned milliseconds) = 0;
    virtual void KillTimer(unsigned id) = 0;
    // A cursor of the program's cursor set; kArrowCursor the system arrow.
    virtual void SetCursorNumber(int number) = 0;
    static constexpr int kArrowCursor = -1;
    // The system four-headed move arrow.
    static constexpr int kMoveCursor = -3;
    // When the panel's colour-information band is hidden: shows it (panel
    // command 32825) and returns true.
    virtual bool RevealColorInfo() { return false; }
};

class CPaletteIndexColorWnd : public CIndexColorWnd {
public:
    enum : unsigned { kSelectionTimer = 103, kFlashTimer = 104 };

    CPaletteIndexColorWnd();
    ~CPaletteIndexColorWnd() override;

    // The first grid constructed and not yet destroyed; none before.
    static CPaletteIndexColorWnd* GetPaletteGrid();

    void SetWindow(IPaletteGridWindow* window) { m_window = window; }
    IPaletteGridWindow* GetWindow() const { return m_window; }

    void AttachEditor(IUndoRedoView& view);
    void DetachEditor();
    void RefreshAfterPaletteChange();
    // Kinds 2 to 10; the current tool stays when it is of that kind already.
    void CreateTool(int kind);
    int GetToolKind() const;
    CPaletteTool* GetPaletteTool() const;

    // The attached document's colour count; 256 while detached.
    int GetColorCount() const override;
    // "VisibleHeader" of "FloatWnd\Palette\Palette.ini".
    void ExchangeHeaderSetting(bool save);
    // 104 goes to the used-place tool, everything else to the palette editor.
    void OnTimer(unsigned id) override;
    // "#%d %s" (or "#%d" without a comment) for the cell under a client
    // point, at most 79 bytes; empty off the cells or while detached.
    std::string GetToolTipText(CPoint point) const;
    // The empty grid: black with grid lines for 16 x 16 cells.
    void RebuildBackBuffer();

    IUndoRedoView* GetView() const { return m_view; }
    CPaletteEditor* GetPaletteEditor() const { return m_editor; }
    CUndoRedoList* GetUndoList() const;

    // ---- The grid's half of IPalettePanel, for the panel to forward ----
    CDibSection& GetGridDib() { return GetBackBuffer(); }
    CSize GetCellSize() const;
    RGBTRIPLE GetGridColor() const;
    bool ReservesAlphaStrips() const { return HasAlphaStrip(); }
    CRect GetCellArea(int count) const;
    void CopyCellsToScreen(int first, int count) { CopyRangeToScreen(first, count); }
    void CopyCellBlockToScreen(const CRect& cells);
    static const CImageLine& GetSelectionFrameStyle(bool moving) {
        return GetLineStyle(moving ? LineStyle::moving : LineStyle::selection);
    }
    void SetGridTimer(bool on);

private:
    void StartSelectionFrames();

    IPaletteGridWindow* m_window = nullptr;
    IUndoRedoView* m_view = nullptr;
    CPaletteEditor* m_editor = nullptr;
    std::unique_ptr<CIndexColorTool> m_parkedTool;
};

// The palette panel as far as the grid makes it: the grid's half of
// IPalettePanel answered by the grid, the colour controls absent. The
// palette panel derives from it and answers the rest; tests use it as is.
class CPaletteGridPanel : public IPalettePanel {
public:
    explicit CPaletteGridPanel(CPaletteIndexColorWnd& grid) : m_grid(grid) {}

    CPaletteIndexColorWnd& GetGrid() const { return m_grid; }

    CPaletteEditor* GetPaletteEditor() override { return m_grid.GetPaletteEditor(); }
    CDibSection& GetGridDib() override { return m_grid.GetGridDib(); }
    CSize GetCellSize() override { return m_grid.GetCellSize(); }
    RGBTRIPLE GetGridColor() override { return m_grid.GetGridColor(); }
    bool ReservesAlphaStrips() override { return m_grid.ReservesAlphaStrips(); }
    // While the grid's tool drags the selection.
    bool IsAlternateSelectionState() override;
    CRect GetCellArea(int count) override { return m_grid.GetCellArea(count); }
    void CopyToScreen() override { m_grid.CopyToScreen(); }
    void CopyCellToScreen(int index) override { m_grid.CopyCellToScreen(index); }
    void CopyCellsToScreen(int first, int count) override { m_grid.CopyCellsToScreen(first, count); }
    void CopyCellBlockToScreen(const CRect& cells) override { m_grid.CopyCellBlockToScreen(cells); }
    void DrawSelectionFrame(const CSelectionFrameList& frames, const CImageLine* style, bool copyToScreen,
                            uint8_t phase) override {
        m_grid.DrawSelectionFrame(frames, style, copyToScreen, phase);
    }
    const CImageLine& GetSelectionFrameStyle(bool moving) override {
        return CPaletteIndexColorWnd::GetSelectionFrameStyle(moving);
    }
    void SetGridTimer(bool on) override { m_grid.SetGridTimer(on); }

    RGBTRIPLE GetDrawMarkerColor() override { return RGBTRIPLE{0, 0, 255}; }
    RGBTRIPLE GetBackMarkerColor() override { return RGBTRIPLE{255, 0, 0}; }
    const IColorModel& GetColorModel() override;
    bool ShowsColorControls() override { return false; }
    bool ShowsCommentField() override { return false; }
    bool IsHexadecimal() override;
    void SetChannelControls(const uint16_t*) override {}
    void ReadColorBarChannels(uint16_t* channels) override { channels[0] = channels[1] = channels[2] = 0; }
    void SetAlphaControl(uint8_t) override {}
    void SetCommentField(const std::string&) override {}
    int GetColorBarSteps(int) override { return 0; }
    void SetColorBarGradient(int, const std::vector<RGBTRIPLE>&) override {}
    void SetColorControlRanges(const uint16_t*, bool) override {}
    void SetSwatchEditedIsDraw(bool) override {}
    void SetSwatchColors(const RGBTRIPLE&, const RGBTRIPLE&) override {}
    void NotifyDrawColorChanged() override {}
    // The image of an indexed document is drawn again with the new colours.
    void NotifyPaletteChanged() override;
    void UpdateToolBars() override {}

private:
    CPaletteIndexColorWnd& m_grid;
};
