#pragma once
// The hand tool: the left or middle button drags the image (the point under
// the cursor stays under it), a left double click can centre the image, and
// the right button moves the selection. A temporary hand tool wraps the
// view's previous tool for one gesture and gives it back when the gesture
// ends, is cancelled or is refused.
#include "view/CImageToolSelect.h"

class CImageToolPalm : public CImageToolSelect {
public:
    enum : int16_t { kModeScroll = 1, kModeMoveSelection = 8 };

    // With a wrapped tool the hand tool is temporary.
    CImageToolPalm(CRuvo2View* view, std::unique_ptr<CImageTool> wrapped = nullptr);
    ~CImageToolPalm() override;

    int GetToolIndex() const override { return kToolPalm; }
    void SetUseEditUnit(bool use) override;
    void SetUseEditUnit2(bool use) override;
    void OnLButtonDblClk(const ToolMouseEvent& event) override;
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnRButtonDblClk(const ToolMouseEvent& event) override { OnRButtonDown(event); }
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnRButtonUp(const ToolMouseEvent& event) override;
    void OnMButtonDblClk(const ToolMouseEvent& event) override { OnMButtonDown(event); }
    void OnMButtonDown(const ToolMouseEvent& event) override;
    void OnMButtonUp(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    void OnSetCursor() override;
    bool HasUnfinishedOperation() override { return IsMovingSelection(); }
    void FinishOperation() override;
    bool IsMovingSelection() override { return IsDragging(kDragRight) && GetDragMode() == kModeMoveSelection; }
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    bool IsTemporary() const { return m_wrapped != nullptr; }
    CImageTool* GetWrappedTool() const { return m_wrapped.get(); }
    // A temporary hand tool puts the wrapped tool back as the view's tool
    // and is deleted; nothing for the ordinary one.
    void RestoreWrappedTool();
    // Scrolls to ((image - visible) / 2) on both axes.
    void CenterImage();

    // "ImageTool\Palm.ini": "EnableEditUnit", "EnableEditUnit2", "CenterOnDblClick".
    static void ExchangeSettings(bool save);
    static bool& CenterOnDblClick();

protected:
    // The hand traces no shape.
    void BeginShape(int) override {}
    void ContinueShape() override {}
    void StartShapeFromPress() override {}

private:
    void BeginScroll(uint8_t state, CPoint grab);
    void Cancel();

    std::unique_ptr<CImageTool> m_wrapped;
    CPoint m_grab;
    CPoint m_startScroll;
};
