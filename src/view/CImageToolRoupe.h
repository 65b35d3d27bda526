#pragma once
// The loupe: a left click zooms in one step, a right click zooms out, at the
// clicked image point (brought to the centre with "ClickToCenter"). With
// "ZoomByRect" the left button drags a rectangle the view is zoomed to.
#include "view/CImageToolSelect.h"

class CImageToolRoupe : public CImageToolSelect {
public:
    enum : int16_t { kModeRect = 2 };

    explicit CImageToolRoupe(CRuvo2View* view = nullptr) : CImageToolSelect(view) {}

    int GetToolIndex() const override { return kToolRoupe; }
    bool HasUnfinishedOperation() override { return false; }
    void FinishOperation() override {}
    bool IsMovingSelection() override { return false; }
    bool OnModifierKeyChanged(unsigned) override { return false; }
    void OnSetCursor() override;
    void OnLButtonDblClk(const ToolMouseEvent& event) override { OnLButtonDown(event); }
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    void OnRButtonDblClk(const ToolMouseEvent& event) override { OnRButtonDown(event); }
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnRButtonUp(const ToolMouseEvent&) override {}
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    // "ImageTool\Roupe.ini": "ClickToCenter", "ZoomByRect".
    static void ExchangeSettings(bool save);
    static bool& ClickToCenter();
    static bool& ZoomByRect();

protected:
    void BeginShape(int) override {}
    void ContinueShape() override {}
    void StartShapeFromPress() override {}

private:
    void StepZoomAtCursor(int steps, CPoint anchor);
    void DrawRubberRect(CPoint end);

    CPoint m_startClient;
    CPoint m_startImage;
    CPoint m_lastEnd;
    bool m_started = false;
};
