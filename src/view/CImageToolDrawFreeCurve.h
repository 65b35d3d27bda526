#pragma once
// The free-curve tool ("自由曲線"): draws what the mouse traces, one line
// segment of the pen per mouse move, and commits the stroke on release.
// Ctrl with a press fills instead ("EnableFillMode"); a release with Shift
// held leaves the stroke open, so that a straight segment follows the
// cursor from its end until the next press continues the stroke (a chain);
// with corner deletion a one-dot stroke keeps no L-shaped corner dots.
//
// Sub-modes besides the base's: 0 left stroke, 1 right stroke in the
// background colour, 6 left fill press, 7 right fill press.
#include "view/CImageToolDraw.h"
#include "view/CShapePenCornerDelete.h"

class CImageToolDrawFreeCurve : public CImageToolDraw {
public:
    enum : int16_t { kModeLeftFill = 6, kModeRightFill = 7 };
    // Option-bar controls.
    enum : int { kCornerDeleteCheck = OptionBarIds::kCornerDeleteCheck };

    explicit CImageToolDrawFreeCurve(CRuvo2View* view = nullptr) : CImageToolDraw(view) {}

    // "ImageTool\DrawFreeCurve.ini".
    static void ExchangeSettings(bool save);
    // "EnableFillMode": Ctrl and a left click fill an area.
    static bool& EnableFillMode();

    int GetToolIndex() const override { return kToolDrawFreeCurve; }
    bool ShowsPenPoint() override { return true; }
    bool DrawWithRightButton(const ToolMouseEvent& event) override;
    PenSettings* GetPenSettings() override;
    void OnSetCursor() override;
    void BuildOptionBar() override;
    void RefreshOptionBar() override;
    bool HasUnfinishedOperation() override;
    void FinishOperation() override;
    void CollectPreview(CToolPreview& preview) override;
    void Activate(bool active) override;
    void OnLButtonDblClk(const ToolMouseEvent& event) override;
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnRButtonUp(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    bool OnModifierKeyChanged(unsigned key) override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    // Option-bar check 228 "角の削除".
    void SetCornerDelete(bool on);
    // "EnableDelCorner".
    static bool IsCornerDelete();
    bool IsChainPending() const { return m_leftChain || m_rightChain; }

private:
    // One pen line from -> to in the drawing (or background) colour; the
    // changed rectangle grows by what was plotted.
    void DrawStrokeSegment(const CPoint& from, const CPoint& to, bool includeStart, bool redraw, bool background);
    // Takes back the L-shaped corner dots of the segment from -> to.
    void DeleteCorners(const CPoint& from, const CPoint& to);
    void UpdateChainPreview();
    void ApplyCornerDeleteState(bool on);
    // A fill press: Ctrl held, fills on, no chain waiting.
    bool IsFillPress() const;
    void BeginFill(bool background, CPoint seed);
    // The first dot of a stroke (or the continuation of a chain).
    void BeginStroke(bool background, bool chainPending, CPoint start);
    // The release of a stroke: commit, and with Shift held a chain waits.
    void FinishStroke(bool& chainFlag);
    void CancelChain();

    CPoint m_lastPoint;
    bool m_leftChain = false;
    bool m_rightChain = false;
    CPoint m_chainAnchor;
    CShapePenCornerDelete m_cornerPen;
};
