#pragma once
// The tools of the page destination window: the placeholder while no view is
// attached, and the move tool, which drags the edit page's frame destination
// (whole edit units when one is in use, one axis with the shape-correction
// key) and records the drag as one page property step.
#include "core/CFrameInt.h"
#include "undo/CUndoRedoList.h"
#include "view/CGeneralImageTool.h"

class CPageDestImageWnd;
class CRuvo2View;

class CPageDestImageTool : public CGeneralImageTool {
public:
    explicit CPageDestImageTool(CPageDestImageWnd* window, int toolId = 0);
    CPageDestImageWnd* GetDestWnd() const;
};

class CPageDestImageToolMove : public CPageDestImageTool {
public:
    explicit CPageDestImageToolMove(CPageDestImageWnd* window);

    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;

private:
    void RestoreSaved();

    CPoint m_start;
    CFrameInt m_savedX;
    CFrameInt m_savedY;
    CPoint m_last;
    // From the first moved write to the step or the cancel.
    CUndoRedoList::HeldInterim m_live;
};

// The unit moves of the window snap to: its own switches, else the held
// edit-unit mouse keys, else 1 x 1.
CSize GetDestEditUnit(const CPageDestImageWnd& window);
// The edit page's frame one dot up, down, left or right, as one step.
bool NudgeEditPageDest(CRuvo2View& view, int dx, int dy);
