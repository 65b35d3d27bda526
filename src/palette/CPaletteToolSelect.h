#pragma once
// The palette grid's selection tools: a drag over cells selects a run of
// indices (line tool) or a block of cells (square tool), a drag over a header
// selects whole columns or rows and the header corner everything. Dragging a
// selected colour moves, copies, exchanges, inserts or mixes the selection by
// the drag mode, live, and the release records one selection command. The
// right button cancels a drag, clears the selection or opens the
// colour-selection popup.
#include <array>
#include <cstdint>
#include <memory>

#include "core/CColorSelection.h"
#include "palette/CPaletteTool.h"

class CColorHeaderArea;
class CColorSelectionMover;
class CSelectionFrameList;

class CPaletteToolSelect : public CPaletteTool {
public:
    enum SelectMode : int16_t {
        kModeNone = 0,
        kModeNew = 1,
        kModeColumns = 2,
        kModeRows = 3,
        kModeAll = 4,
        kModeMove = 5,
        kModeCopy = 6,
        kModeSwap = 7,
        kModeInsert = 8,
        kModeMix = 9,
        kModeReplace = 10
    };
    static constexpr int kReplaceCursor = 21;

    CPaletteToolSelect();
    ~CPaletteToolSelect() override;

    bool UsesDragMode() const override { return true; }
    bool IsMovingSelection() const override;
    // What a press at the point would do.
    int GetSelectMode(CPoint point) const;

    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnRButtonDblClk(uint16_t flags, CPoint point) override { OnRButtonDown(flags, point); }
    void OnMouseMove(uint16_t flags, CPoint point) override;

protected:
    // The tool's cursor over cells: 19 line, 20 square.
    virtual int GetShapeCursor() const = 0;
    // Marks the run or block from the anchor to the point in the preview
    // mask and shows it.
    virtual void UpdateShape(CPoint point) = 0;

    // A fresh all-zero preview mask.
    CColorSelection::Flags& ClearMask();
    // The mask's outline in the preview style, with the markers.
    void ShowPreview();

    int m_anchor = -1;
    int m_last = -1;
    bool HasPreview() const { return m_preview != nullptr; }

private:
    void StartMode(int mode, CPoint point);
    void BeginHeaderSelect(int mode, CPoint point);
    void PreviewSelectAll();
    void BeginMove(int mode, CPoint point);
    void UpdateHeaderSelect(CPoint point);
    void MoveCommon(CPoint point);
    void ApplyOffset(int mode);
    void Commit(int mode);
    void CommitNewSelection();
    void CommitMove(int mode);
    void CancelSelection();
    void RightPress(CPoint point);
    void CancelDrag(int mode);
    void ShowContextMenu(CPoint point);
    void StopSelectionAnts();
    void ErasePreview();
    void EndPreview();
    // The selection's outline in the selection style, animated, copied.
    void ShowSelection();
    void EndMove();

    CPoint m_press;
    CPoint m_cursor;
    bool m_moved = false;
    int m_offset = 0;
    std::unique_ptr<CSelectionFrameList> m_preview;
    std::unique_ptr<CColorSelection::Flags> m_mask;
    std::unique_ptr<CColorSelectionMover> m_mover;
    std::unique_ptr<CRuvo2Palette> m_keptBeneath;
    std::unique_ptr<CRuvo2Palette> m_pressPalette;
    CColorSelection::Flags m_pressFlags{};
    std::unique_ptr<CColorHeaderArea> m_lines;
};

// Kind 5: the run of consecutive indices between two cells.
class CPaletteToolSelectLine : public CPaletteToolSelect {
public:
    int GetToolKind() const override { return 5; }

protected:
    int GetShapeCursor() const override { return 19; }
    void UpdateShape(CPoint point) override { UpdateLineSelect(point); }

private:
    void UpdateLineSelect(CPoint point);
};

// Kind 6: the block of cells between two cells.
class CPaletteToolSelectSquare : public CPaletteToolSelect {
public:
    int GetToolKind() const override { return 6; }

protected:
    int GetShapeCursor() const override { return 20; }
    void UpdateShape(CPoint point) override { UpdateSquareSelect(point); }

private:
    void UpdateSquareSelect(CPoint point);
};
