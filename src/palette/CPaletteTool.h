#pragma once
// The palette tools of the palette grid, and the normal tool: a click picks
// the draw or back colour, a drag copies, exchanges, moves or mixes one entry,
// or a row or column taken at the header, showing the result live and
// recording one colour command at the release. The normal/mask tool's right
// button switches colour masks instead.
#include <cstdint>
#include <memory>
#include <vector>

#include "palette/CIndexColorTool.h"
#include "undo/CUndoRedoList.h"

class CColorHeaderArea;
class CPaletteEditor;
class CPaletteIndexColorWnd;
class CRuvo2Palette;
class IUndoRedoView;

// The system colour dialog behind the normal tool's double click.
class IPaletteColorChooser {
public:
    virtual ~IPaletteColorChooser() = default;
    // Starts at bgr; false when cancelled.
    virtual bool ChooseColor(uint8_t* bgr) = 0;
};
// None installed chooses nothing. Returns the previous one.
IPaletteColorChooser* SetPaletteColorChooser(IPaletteColorChooser* chooser);
IPaletteColorChooser* GetPaletteColorChooser();

// The colour-selection popup of the palette grid's selection tools; the
// application installs it.
class IColorSelectMenu {
public:
    virtual ~IColorSelectMenu() = default;
    // Shows the popup at the mouse cursor; the chosen command goes to the
    // palette panel.
    virtual void TrackPopup() = 0;
};

class CPaletteTool : public CIndexColorTool {
public:
    // Once at start-up (none: no popup). Returns the previous one.
    static IColorSelectMenu* SetupColorSelectMenu(IColorSelectMenu* menu);
    static IColorSelectMenu* GetColorSelectMenu();

    // What dragging colours does, for the whole program: not stored.
    enum DragMode : uint8_t {
        kDragModeNone = 0,
        kDragModeCopy = 1,
        kDragModeSwap = 2,
        kDragModeInsert = 3,
        kDragModeMix = 4
    };
    static int GetDragMode();
    // Choosing the mode already set sets none.
    static void ChooseDragMode(int mode);
    static bool IsSwapOrInsertMode();

    int GetToolKind() const override { return 0; }
    virtual bool UsesDragMode() const { return false; }
    virtual bool IsMovingSelection() const { return false; }

protected:
    CPaletteIndexColorWnd* GetGrid() const;
    CPaletteEditor* GetPaletteEditor() const;
    IUndoRedoView* GetView() const;
    CUndoRedoList* GetUndoList() const;
    CRuvo2Palette* GetEditPalette() const;
    // The cell under the point becomes the draw or the back colour.
    void PickIndex(bool draw, CPoint point);
    void ShowCursor(int number) const;
    // Repaint the entries (count -1: all), the markers and the selection
    // outline, and copy them to the screen.
    void RedrawEntries(int first, int count) const;
    void RedrawAll() const { RedrawEntries(0, -1); }

    // A drag that keeps its write with no step (the colour mask, an index
    // range) ends: when the bytes differ from the saved ones the state is
    // named anew in the history; the hold goes either way.
    void EndSteplessDrag(const uint8_t* saved, const uint8_t* now, size_t count);

    // Held while a drag has written colours no history step names yet.
    CUndoRedoList::HeldInterim m_live;
};

// Installed while no view is attached: does nothing.
class CPaletteToolNone : public CPaletteTool {
public:
    int GetToolKind() const override { return 1; }
};

class CPaletteToolNormal : public CPaletteTool {
public:
    enum Kind : int16_t {
        kPick = 1,
        kCellCopy = 2,
        kCellSwap,
        kCellInsert,
        kCellMix,
        kColumnCopy = 6,
        kColumnSwap,
        kColumnInsert,
        kColumnMix,
        kRowCopy = 10,
        kRowSwap,
        kRowInsert,
        kRowMix
    };
    CPaletteToolNormal();
    ~CPaletteToolNormal() override;

    int GetToolKind() const override { return 2; }
    bool UsesDragMode() const override { return true; }
    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnRButtonDblClk(uint16_t flags, CPoint point) override;
    void OnMouseMove(uint16_t flags, CPoint point) override;

    // 0 for nothing.
    int GetDragKind(CPoint point) const;

protected:
    void CancelLeftDrag();

private:
    static bool IsLineKind(int kind) { return kind >= kColumnCopy; }
    // 0 copy, 1 swap, 2 insert, 3 mix.
    static int Operation(int kind) { return (kind - 2) % 4; }
    void BeginCellDrag(int kind, CPoint point);
    void BeginLineDrag(int kind, CPoint point);
    void Preview(int from, int to);
    void Cancel(int target);
    void Commit();
    void PreviewCell(int operation, int from, int to);
    void PreviewLine(int operation, int from, int to);
    std::vector<int> LineEntries(int line) const;
    bool OpenColorInfo() const;

    bool m_moved = false;
    int m_target = -1;
    int m_source = -1;
    int m_lineLength = 0;
    std::unique_ptr<CRuvo2Palette> m_kept;
    std::unique_ptr<CColorHeaderArea> m_lines;
};

class CPaletteToolNormalMask : public CPaletteToolNormal {
public:
    enum MaskKind : int16_t { kMaskCell = 14, kMaskColumn, kMaskRow, kMaskCorner };

    int GetToolKind() const override { return 4; }
    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnRButtonUp(uint16_t flags, CPoint point) override;
    void OnRButtonDblClk(uint16_t, CPoint) override {}
    void OnMouseMove(uint16_t flags, CPoint point) override;

private:
    void MaskAction(CPoint point);
    void ToggleCell(CPoint point);
    void ToggleLine(CPoint point, bool rows);
    void ClearMask();
    void RestoreMask();

    std::vector<uint8_t> m_savedMask;
    int m_last = -1;
};
