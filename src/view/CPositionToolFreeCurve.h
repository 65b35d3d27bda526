#pragma once
// The navigator's free curve: one-pixel freehand lines in the drawing colour
// on the attached view's edit layer, one undo step in that view per stroke;
// the right button cancels a stroke or picks the colour under it. A stroke
// finishes the view's tool first, so it commits nothing of a preview; a pick
// sets the previews aside around its read. From the press to the step or
// the cancel the document is interim (a backup waits).
#include "undo/CUndoRedoList.h"
#include "view/CPositionTool.h"

class CPositionToolFreeCurve : public CPositionTool {
public:
    explicit CPositionToolFreeCurve(CPositionImageWnd* window);

    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void LetGoOfView() override;

private:
    void DrawLine(CPoint from, CPoint to, bool includeStart);
    void CancelStroke();

    CRect m_changed;
    CPoint m_last;
    CUndoRedoList::HeldInterim m_live;
};
