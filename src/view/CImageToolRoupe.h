#pragma once
// The loupe: a left click zooms in one step, a right click zooms out, at the
// clicked image point (brought to the centre with "ClickToCenter").
#include "view/CImageTool.h"

class CImageToolRoupe : public CImageTool {
public:
    explicit CImageToolRoupe(CRuvo2View* view = nullptr) : CImageTool(view) {}

    int GetToolIndex() const override { return kToolRoupe; }
    void OnLButtonDblClk(const ToolMouseEvent& event) override { OnLButtonDown(event); }
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnRButtonDblClk(const ToolMouseEvent& event) override { OnRButtonDown(event); }
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    // "ImageTool\Roupe.ini": "ClickToCenter", "ZoomByRect".
    static void ExchangeSettings(bool save);
    static bool& ClickToCenter();
    static bool& ZoomByRect();

private:
    void StepZoomAtCursor(int steps, CPoint anchor);
};
