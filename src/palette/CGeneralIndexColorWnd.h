#pragma once
// The colour grid of dialogs: one palette (not owned), 256 mark flags drawn
// as a diagonal in their cells, and the mouse tools the dialogs install.
#include <array>
#include <cstdint>

#include "palette/CIndexColorTool.h"
#include "palette/CIndexColorWnd.h"

class CRuvo2Palette;

class CGeneralIndexColorWnd : public CIndexColorWnd {
public:
    using Marks = std::array<uint8_t, 256>;

    // Installs a tool that does nothing.
    CGeneralIndexColorWnd();

    // Remakes the back buffer for the palette's cells and paints them.
    void SetPalette(const CRuvo2Palette* palette);
    const CRuvo2Palette* GetPalette() const { return m_palette; }
    int GetColorCount() const override;
    // count -1: every cell from 0; indices wrap at the colour count.
    void DrawCells(int first, int count);
    bool IsValidIndex(int index) const { return index >= 0 && index < GetColorCount(); }

    Marks& GetMarks() { return m_marks; }

private:
    const CRuvo2Palette* m_palette = nullptr;
    Marks m_marks{};
};

class CGeneralIndexColorTool : public CIndexColorTool {
public:
    virtual bool NeedsMouseLeave() const { return false; }
    virtual bool OnTimer(unsigned /*id*/) { return false; }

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
