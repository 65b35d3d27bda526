#pragma once
// The colour grid of dialogs: one palette (not owned), 256 mark flags drawn
// as a diagonal in their cells, and the mouse tools the dialogs install.
#include <array>
#include <cstdint>
#include <memory>

#include "core/CSelectionFrameList.h"
#include "palette/CIndexColorTool.h"
#include "palette/CIndexColorWnd.h"

class CRuvo2Data;
class CRuvo2Palette;

class CGeneralIndexColorWnd : public CIndexColorWnd {
public:
    using Marks = std::array<uint8_t, 256>;
    enum : unsigned { kFrameTimer = 99 };

    // Installs a tool that does nothing.
    CGeneralIndexColorWnd();
    ~CGeneralIndexColorWnd() override;

    // Remakes the back buffer for the palette's cells and paints them. An
    // animated frame is dropped without being erased.
    void SetPalette(const CRuvo2Palette* palette);
    // That palette of the document; none for an index outside its palettes.
    void SetPaletteOfData(const CRuvo2Data& data, int index);
    const CRuvo2Palette* GetPalette() const { return m_palette; }
    int GetColorCount() const override;
    // count -1: every cell from 0; indices wrap at the colour count.
    void DrawCells(int first, int count);
    // A frame two pixels thick on the cell's grid line and inside it.
    void DrawCellFrame(int index, const RGBTRIPLE& color, bool copyToScreen);
    // Puts the grid lines of the cells back (count -1: every cell).
    void DrawCellGrid(int first, int count, bool copyToScreen);
    bool IsValidIndex(int index) const { return index >= 0 && index < GetColorCount(); }

    // Shows the outline in the selection style, marching every 500 ms (timer
    // 99); none hides the current one.
    void ShowAnimatedFrame(std::unique_ptr<CSelectionFrameList> frame);
    // Erases and drops the shown outline.
    void HideAnimatedFrame(bool copyToScreen);
    bool HasAnimatedFrame() const { return m_frame != nullptr; }
    uint8_t GetFramePhase() const { return m_phase; }

    Marks& GetMarks() { return m_marks; }
    const Marks& GetMarks() const { return m_marks; }

    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnTimer(unsigned id) override;

private:
    const CRuvo2Palette* m_palette = nullptr;
    Marks m_marks{};
    bool m_trackingLeave = false;
    uint8_t m_phase = 0;
    std::unique_ptr<CSelectionFrameList> m_frame;
};

class CGeneralIndexColorTool : public CIndexColorTool {
public:
    virtual bool NeedsMouseLeave() const { return false; }
    virtual bool OnTimer(unsigned /*id*/) { return false; }

    // Previews the run from anchor to the (clamped) cell under the point in
    // the preview style, erasing the previous outline; at most fixedCount
    // cells from the anchor unless it is -1. lastEnd keeps the run's end.
    void UpdateRangeFrame(CPoint point, int anchor, int& lastEnd, std::unique_ptr<CSelectionFrameList>& frame,
                          int fixedCount);
    // Redraws the outline as the run from anchor to end in the preview style.
    void DrawRangeFrame(int anchor, int end, std::unique_ptr<CSelectionFrameList>& frame);
    // Erases the outline and drops it.
    void EraseRangeFrame(std::unique_ptr<CSelectionFrameList>& frame, bool copyToScreen);
    static int LimitRangeEnd(int anchor, int end, int fixedCount);

protected:
    CGeneralIndexColorWnd* GetGrid() const { return static_cast<CGeneralIndexColorWnd*>(GetWindow()); }
};

// Marks (left button) or clears (right button) the block of cells between the
// pressed cell and the pointer. The other button cancels a drag, putting the
// marks back. A press on no cell starts nothing.
class CGeneralIndexColorToolMark : public CGeneralIndexColorTool {
public:
    void OnLButtonDown(uint16_t, CPoint point) override { Press(kDragLeft, point); }
    void OnLButtonDblClk(uint16_t, CPoint point) override { Press(kDragLeft, point); }
    void OnRButtonDown(uint16_t, CPoint point) override { Press(kDragRight, point); }
    void OnRButtonDblClk(uint16_t, CPoint point) override { Press(kDragRight, point); }
    void OnLButtonUp(uint16_t, CPoint) override;
    void OnRButtonUp(uint16_t, CPoint) override;
    void OnMouseMove(uint16_t, CPoint point) override;

private:
    void Press(uint8_t button, CPoint point);
    void MarkBlock(int cell);
    void Repaint();

    CGeneralIndexColorWnd::Marks m_saved{};
    int m_anchor = 0;
    int m_current = 0;
};

// The dialog that keeps a chosen row of 16 palette entries (the chip palette
// dialog's palette row).
class IPaletteRowChooser {
public:
    virtual ~IPaletteRowChooser() = default;
    virtual int GetChosenRow() const = 0;
    virtual void ChooseRow(int row) = 0;
};

// A press or double click on a cell chooses its row, unless it is chosen.
class CGeneralIndexColorToolTip : public CGeneralIndexColorTool {
public:
    explicit CGeneralIndexColorToolTip(IPaletteRowChooser& dialog) : m_dialog(dialog) {}
    void OnLButtonDown(uint16_t, CPoint point) override { Choose(point); }
    void OnLButtonDblClk(uint16_t, CPoint point) override { Choose(point); }

private:
    void Choose(CPoint point);
    IPaletteRowChooser& m_dialog;
};
