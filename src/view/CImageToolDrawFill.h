#pragma once
// The fill tool ("塗りつぶし"): a press fills the area of equal colour around
// the pixel at once, by the engine's fill style, clipping, judge layer and
// texture; the release commits it, a press of the other button before the
// release takes it back.
//
// Sub-modes: 0 left fill, 1 right fill in the background colour, 2 to 5 the
// base's right-button drags.
#include "view/CImageToolDraw.h"

class CImageToolDrawFill : public CImageToolDraw {
public:
    explicit CImageToolDrawFill(CRuvo2View* view = nullptr) : CImageToolDraw(view) {}

    int GetToolIndex() const override { return kToolDrawFill; }
    bool DrawWithRightButton(const ToolMouseEvent& event) override;
    void OnSetCursor() override;
    void BuildOptionBar() override;
    void RefreshOptionBar() override { ShowPenEffect(); }
    void OnLButtonDblClk(const ToolMouseEvent& event) override;
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

private:
    void Fill(bool background);
};
