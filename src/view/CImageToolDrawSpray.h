#pragma once
// The spray tool ("スプレー"): single pixels of the colour scattered inside
// the pen along the mouse path, each pen pixel with the chance
// "SprayProbability" in ten-thousandths. Only moves spray: holding the
// mouse still adds nothing after the press's dot.
//
// Sub-modes: 0 left stroke, 1 right stroke in the background colour, 2 to 5
// the base's right-button drags.
#include "view/CImageToolDraw.h"

class CImageToolDrawSpray : public CImageToolDraw {
public:
    // The first spray tool of the run builds the engine's table of chances.
    explicit CImageToolDrawSpray(CRuvo2View* view = nullptr);

    // "ImageTool\DrawSpray.ini".
    static void ExchangeSettings(bool save);

    int GetToolIndex() const override { return kToolDrawSpray; }
    bool DrawWithRightButton(const ToolMouseEvent& event) override;
    PenSettings* GetPenSettings() override;
    void OnSetCursor() override;
    void BuildOptionBar() override;
    void RefreshOptionBar() override;
    void OnLButtonDblClk(const ToolMouseEvent& event) override;
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

private:
    void SprayLine(CPoint from, CPoint to, bool includeStart, bool background);
    void Begin(bool background);

    CPoint m_last;
};
