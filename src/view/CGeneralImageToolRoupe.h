#pragma once
// The loupe of secondary image panes: a left click zooms in one step, a right
// click out, each centred on the clicked image point.
#include "view/CGeneralImageTool.h"

class CGeneralImageToolRoupe : public CGeneralImageTool {
public:
    explicit CGeneralImageToolRoupe(CGeneralImageWnd* window, int toolId = 0) : CGeneralImageTool(window, toolId) {}

    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnRButtonDblClk(uint16_t flags, CPoint point) override { OnRButtonDown(flags, point); }
};
