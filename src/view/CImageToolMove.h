#pragma once
// Moves the selected pixels with a left drag wherever the press lands; on a
// layer without a selection the whole image of the target layers moves,
// through a select-all that stays out of the history until the release
// records the whole move as one step.
#include <memory>

#include "undo/CUndoRedoCommand.h"
#include "view/CImageToolSelect.h"

class CImageToolMove : public CImageToolSelect {
public:
    explicit CImageToolMove(CRuvo2View* view = nullptr) : CImageToolSelect(view) {}
    ~CImageToolMove() override;

    // "ImageTool\Move.ini".
    static void ExchangeSettings(bool save);

    int GetToolIndex() const override { return kToolMove; }
    void SetUseEditUnit(bool use) override;
    void SetUseEditUnit2(bool use) override;
    bool HasUnfinishedOperation() override;
    void FinishOperation() override;
    void OnLButtonDblClk(const ToolMouseEvent& event) override { OnLButtonDown(event); }
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnRButtonDblClk(const ToolMouseEvent& event) override { OnRButtonDown(event); }
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    void OnSetCursor() override;
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

protected:
    void BeginShape(int) override {}
    void ContinueShape() override {}
    void StartShapeFromPress() override {}

private:
    bool IsMoveDrag() const { return IsDragging(kDragLeft) && GetDragMode() == kZoneInside; }
    // Puts the pixels back; a pending select-all is undone and dropped.
    void CancelMove();

    std::unique_ptr<CUndoRedoCommand> m_selectAll;
};
