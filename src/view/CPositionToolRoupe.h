#pragma once
// The navigator's loupe: it zooms the navigator, not the view. A click zooms
// in one step (a right click out), centred with "ClickToCenter"; with
// "ZoomByRect" a left drag of at least 10 pixels spans a rectangle the pane
// is zoomed to.
#include "view/CPositionTool.h"

class CPositionToolRoupe : public CPositionTool {
public:
    explicit CPositionToolRoupe(CPositionImageWnd* window);

    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnRButtonDblClk(uint16_t flags, CPoint point) override { OnRButtonDown(flags, point); }

    static constexpr int kStartDistance = 10;

private:
    void Step(int steps, CPoint imagePoint);

    CPoint m_startClient;
    CPoint m_startImage;
    bool m_started = false;
};
