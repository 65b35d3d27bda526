#pragma once
// The Bezier tool ("ベジェ曲線"): a first drag sets the start and end points,
// each further drag places one control point, until the curve has
// "BezierElement" points; then it is committed. The button that began the
// curve drags the points; a click of the other button between drags takes
// the newest control point back, a press of it during a drag cancels the
// curve.
//
// Sub-modes: 0 left drag placing a point, 1 right drag placing a point, 2 to
// 5 the base's.
#include <vector>

#include "view/CImageToolDraw.h"

class CImageToolDrawBezier : public CImageToolDraw {
public:
    explicit CImageToolDrawBezier(CRuvo2View* view = nullptr) : CImageToolDraw(view) {}

    // "ImageTool\DrawBezier.ini".
    static void ExchangeSettings(bool save);

    int GetToolIndex() const override { return kToolDrawBezier; }
    bool ShowsPenPoint() override { return true; }
    bool DrawWithRightButton(const ToolMouseEvent& event) override;
    PenSettings* GetPenSettings() override;
    void OnSetCursor() override;
    void BuildOptionBar() override;
    void RefreshOptionBar() override;
    bool HasUnfinishedOperation() override;
    void FinishOperation() override;
    void CollectPreview(CToolPreview& preview) override;
    void OnLButtonDblClk(const ToolMouseEvent& event) override;
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnRButtonUp(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    // The option bar changed "BezierElement": a curve of three or more points
    // that already has at least that many is finished with them; a higher
    // value lets more points be placed.
    void OnElementCountChanged();

    // Start, control points in the order placed, end.
    const std::vector<CPoint>& GetPoints() const { return m_points; }

private:
    void PlacePoint(bool left);
    void Release();
    void Commit();
    void DrawBezierPreview();
    void UndoStep();
    void Cancel();
    void ShowNextPointText();
    void ShowCancelledText();

    std::vector<CPoint> m_points;
    CPoint m_lastCursor;
    bool m_startedWithLeft = true;
};
