#pragma once
// The navigator's normal tool: a left drag moves the view's frame (a press
// elsewhere in the image centres it there first) and scrolls the view at
// once or, without "UpdateOnDragging", on release; a right drag spans a
// rectangle the view is zoomed to.
#include "view/CPositionTool.h"

class CPositionToolNormal : public CPositionTool {
public:
    explicit CPositionToolNormal(CPositionImageWnd* window);

    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnRButtonDblClk(uint16_t flags, CPoint point) override { OnRButtonDown(flags, point); }
    void OnRButtonUp(uint16_t flags, CPoint point) override;

private:
    enum : int16_t { kModeFrame = 0, kModeRect = 1 };
    // point - grab offset, clamped into the view's scroll ranges.
    CPoint ClampedTopLeft(CPoint imagePoint) const;
    void MoveFrameTo(CPoint topLeft);

    CPoint m_grab;
    CPoint m_start;
    CPoint m_topLeft;
    CPoint m_rectStart;
};
