#pragma once
// The draw and background colour box of the palette panel: two overlapping
// squares (draw upper left, background lower right), the swap area and the
// status area, drawn into a 10-entry 8-bit bitmap. A click picks the colour
// the editors edit, swaps, or toggles the colour-information band; in a
// true-colour document a square dragged onto a grid cell stores its colour
// there with a live preview and one colour command at the release.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/CDibSection8Bit.h"
#include "platform/Geometry.h"
#include "undo/CUndoRedoList.h"

class CPalettePanel;
class CRuvo2Palette;
class IUndoRedoView;

// What the box asks of its window.
class IColorBoxWindow {
public:
    virtual ~IColorBoxWindow() = default;
    virtual void SetCapture(bool capture) = 0;
    // 0: the default arrow; 17, 18: cursors of the program's cursor set.
    virtual void SetDragCursor(int cursor) = 0;
    // The grid cell under a point of the box (not clamped); -1 for none.
    virtual int HitTestGridCell(CPoint boxPoint) = 0;
    // Command 32825 (the colour-information band) to the panel.
    virtual void ToggleColorInfo() = 0;
    virtual void Repaint() = 0;
};

class CPaletteDBColorWnd {
public:
    enum Area { kNone = 0, kDraw = 1, kBack = 2, kSwap = 3, kStatus = 4 };
    static constexpr int kDragDistance = 13;
    static constexpr int kCursorNoCell = 18;
    static constexpr int kCursorOnCell = 17;

    CPaletteDBColorWnd(CPalettePanel& panel, IColorBoxWindow& window);
    ~CPaletteDBColorWnd();

    // Areas and bitmap for a client of w x h.
    void Create(int width, int height);
    int HitTest(CPoint point) const;
    const CDibSection8Bit& GetBitmap() const { return m_bitmap; }
    const CRect& GetDrawRect() const { return m_draw; }
    const CRect& GetBackRect() const { return m_back; }
    const CRect& GetSwapRect() const { return m_swap; }
    const CRect& GetStatusRect() const { return m_status; }

    // Colours blue, green, red.
    void SetColors(const RGBTRIPLE& draw, const RGBTRIPLE& back);
    void SetActive(bool drawActive, bool force);
    bool IsDrawActive() const { return m_drawActive; }
    void SetAttached(bool attached);
    void SetNumberMode(int mode);
    int GetNumberMode() const { return m_numberMode; }
    void SetFrameColors(const RGBTRIPLE& draw, const RGBTRIPLE& back);
    // Entries 0 (the background) and 1: the interface colours of the design.
    void SetInterfaceColors(const RGBTRIPLE& face, const RGBTRIPLE& second);
    // The text colour of a square's number: the colour less 128 a channel (bytes wrap).
    static RGBTRIPLE ContrastColor(const RGBTRIPLE& color);
    // The numbers shown in the squares; empty when none are shown.
    std::string GetNumberText(bool draw) const;

    // ---- Mouse ----
    bool WantsHandCursor(CPoint point) const;
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnRButtonDown();
    // A drag held now ends as its release would, on the palette it began on.
    void EndCapture();
    bool IsDragging() const { return m_backup != nullptr; }
    bool HasCapture() const { return m_captured; }
    int GetTarget() const { return m_target; }

private:
    void RebuildBitmap();
    void LoadTable();
    void DrawBoxes();
    void DrawSwapGlyph();
    void DrawStatusGlyph();
    void RestoreTarget();
    void RedrawCells(int a, int b);
    // Whether the panel still shows the palette the drag began on.
    bool ShowsDragPalette() const;
    void EndDrag();

    CPalettePanel& m_panel;
    IColorBoxWindow& m_window;
    CDibSection8Bit m_bitmap;
    RGBQUAD m_table[10]{};
    CRect m_draw, m_back, m_swap, m_status;
    int m_width = 0, m_height = 0;
    int m_numberMode = 1;
    bool m_drawActive = true;
    bool m_attached = true;
    bool m_captured = false;
    bool m_dragDraw = true;
    CPoint m_press;
    int m_target = -1;
    // The document and palette the drag began on; it writes nowhere else.
    IUndoRedoView* m_dragView = nullptr;
    CRuvo2Palette* m_dragPalette = nullptr;
    std::unique_ptr<CRuvo2Palette> m_backup;
    // From the first live write to the end of the drag.
    CUndoRedoList::HeldInterim m_live;
};
