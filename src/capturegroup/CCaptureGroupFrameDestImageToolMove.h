#pragma once
// The move tool of the capture-group destination pane. Sequence mode drags
// the current frame's position; group mode selects the current group's parts
// by click and rubber band and drags the selected ones. Only used, unlocked
// parts move, and nothing moves when the pressed part is locked or unused.
// The data changes live while dragging; the release puts the old values
// back and runs one property command, so each drag is one undo step. The
// right button cancels a drag, or opens the part menu in group mode.
#include "capture/CCaptureFrameDestImageToolMove.h"

class CCaptureGroupFrameDestImageWnd;
class CCaptureGroupGroup;

class CCaptureGroupFrameDestImageToolMove : public CDestImageToolMoveBase {
public:
    explicit CCaptureGroupFrameDestImageToolMove(CCaptureGroupFrameDestImageWnd* pane);
    ~CCaptureGroupFrameDestImageToolMove() override;

    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnRButtonDblClk(uint16_t flags, CPoint point) override { OnRButtonDown(flags, point); }

private:
    // The current group's parts; hit tests pick used ones, drags move used,
    // unlocked ones.
    CBaseDataPtrArray* GetDestParts() const override;
    CRect GetDestPartRect(int index, const CPoint& topLeft) const override;
    CPoint& PartDest(int index) const override;
    bool IsClickable(int index) const override;
    bool IsMovable(int index) const override;
    void DragFrame(CPoint client) override;
    void ShowFrameDragStatus();
    void CommitFrameDrag() override;
    void CancelFrameDrag() override;
    void BeginPartDrag() override;
    void CommitPartDrag() override;
    void CancelPartDrag() override;
    void ApplySelection(const DestSelection& selection) override;

    CCaptureGroupFrameDestImageWnd* m_pane;
};
