#pragma once
// Copying colours from another palette: the dialog's palettes and run
// (CColorCopyFromOtherPaletteRun), the mouse tools of its source and
// destination grids, and the command that takes the dialog's result into the
// edit palette. The dialog window itself lives in palette/ui and is reached
// through IColorCopyFromOtherPaletteDialog.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CColorCompData.h"
#include "core/CRuvo2Palette.h"
#include "palette/CColorHeaderArea.h"
#include "palette/CGeneralIndexColorWnd.h"
#include "palette/CUndoRedoColor.h"

class CColorPrecision;

// The three palettes of the copy (kinds 0 source, 1 preview, 2 result) and
// the selected run of the source, from the anchor (where the drag started)
// to the end, in either direction.
class CColorCopyFromOtherPaletteRun {
public:
    enum Kind { kSource = 0, kPreview = 1, kResult = 2 };

    // Preview and result become copies of the edit palette.
    void Init(const CRuvo2Palette& editPalette);
    // The source becomes a copy of the palette with its colours quantised to
    // the precision; the run becomes 0 .. 0.
    void SetSource(const CRuvo2Palette& palette, const CColorPrecision& precision);
    bool HasSource() const { return m_source.GetColorCount() > 0; }

    CRuvo2Palette& GetPalette(int kind);
    const CRuvo2Palette& GetPalette(int kind) const;
    int GetRunAnchor() const { return m_anchor; }
    int GetRunEnd() const { return m_end; }
    int GetRunLength() const { return (m_end >= m_anchor ? m_end - m_anchor : m_anchor - m_end) + 1; }
    void SetRun(int anchor, int end);

    // The run of the source kind's palette, from its start, written to
    // consecutive entries of the destination kind's palette from its start,
    // both wrapping at their colour counts; only colours and comments travel.
    // The destination indices are marked when marks are given.
    void CopyRun(int destKind, int destStart, int sourceKind, int sourceStart, uint8_t* marks = nullptr);

private:
    CRuvo2Palette m_source;
    CRuvo2Palette m_preview;
    CRuvo2Palette m_result;
    int m_anchor = 0;
    int m_end = 0;
};

// The red frame the grids put on the run's single cell.
constexpr RGBTRIPLE kCopyRunMarkerColor{0, 0, 255};

// Left grid: a press selects a cell (red frame), a drag a run of cells (dashed
// outline, marching once released); a press on the row header selects whole
// rows. The right button cancels a drag.
class CColorCopyFromOtherPaletteSrcWndTool : public CGeneralIndexColorTool {
public:
    // changed is told after the run changed.
    CColorCopyFromOtherPaletteSrcWndTool(CColorCopyFromOtherPaletteRun& run, std::function<void()> changed);

    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;

private:
    // Takes away the marker of the run's anchor and the grid's outline.
    void ClearShown();
    void ShowRows(int line);
    void StoreRun(int anchor, int end);

    CColorCopyFromOtherPaletteRun& m_run;
    std::function<void()> m_changed;
    int m_start = -1;
    int m_end = -1;
    bool m_moved = false;
    std::unique_ptr<CSelectionFrameList> m_frame;
    std::unique_ptr<CColorHeaderArea> m_rows;
    int m_startLine = -1;
    int m_lastLine = -1;
};

// Right grid: the run shows copied at the entry under the pointer (a red frame
// for one entry, a dashed outline for more); a left click keeps it. Leaving
// the grid takes the preview back.
class CColorCopyFromOtherPaletteDestWndTool : public CGeneralIndexColorTool {
public:
    CColorCopyFromOtherPaletteDestWndTool(CColorCopyFromOtherPaletteRun& run, std::function<void()> changed);

    bool NeedsMouseLeave() const override { return true; }
    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnMouseLeave() override { ClearHover(); }
    // The preview at the hovered entry is restored from the result.
    void ClearHover();
    int GetHovered() const { return m_hovered; }

private:
    void Hover(int index);
    void ShowMarker(bool on);

    CColorCopyFromOtherPaletteRun& m_run;
    std::function<void()> m_changed;
    int m_hovered = -1;
    bool m_pressed = false;
    CGeneralIndexColorWnd::Marks m_marks{};
    std::unique_ptr<CSelectionFrameList> m_frame;
};

// The dialog as the command sees it: true after OK, with the result palette.
class IColorCopyFromOtherPaletteDialog {
public:
    virtual ~IColorCopyFromOtherPaletteDialog() = default;
    virtual bool Run(IUndoRedoView& view, CRuvo2Palette& result) = 0;
};
// Returns the previous one; none makes the command refuse silently.
IColorCopyFromOtherPaletteDialog* SetColorCopyFromOtherPaletteDialog(IColorCopyFromOtherPaletteDialog* dialog);

class CUndoRedoColorCopyFromOtherPalette : public CUndoRedoColor {
public:
    explicit CUndoRedoColorCopyFromOtherPalette(IUndoRedoView* view = nullptr) : CUndoRedoColor(view) {}
    bool Execute() override;
    void Undo() override { Exchange(); }
    void Redo() override { Exchange(); }
    std::string GetName() const override { return "他のパレットから色のコピー"; }
    int64_t GetSize(bool) override { return 40 + int64_t(m_kept ? m_kept->GetMemorySize(false) : 0); }

    // The colours and comments of result's first entries written to the edit
    // palette; false when none differs.
    bool Apply(const CRuvo2Palette& result);

private:
    void Exchange();

    std::unique_ptr<CColorCompData> m_kept;
};
