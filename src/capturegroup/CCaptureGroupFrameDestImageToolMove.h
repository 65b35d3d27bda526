#pragma once
// The move tool of the capture-group destination pane. Sequence mode drags
// the current frame's position; group mode selects the current group's parts
// by click and rubber band and drags the selected ones. Only used, unlocked
// parts move, and nothing moves when the pressed part is locked or unused.
// The data changes live while dragging; the release puts the old values
// back and runs one property command, so each drag is one undo step. The
// right button cancels a drag, or opens the part menu in group mode.
#include <memory>
#include <vector>

#include "capture/CCaptureFrameDestImageToolMove.h"
#include "core/CFrameInt.h"
#include "view/CGeneralImageTool.h"

class CCaptureGroupFrameDestImageWnd;
class CCaptureGroupGroup;

class CCaptureGroupFrameDestImageToolMove : public CGeneralImageTool {
public:
    enum SubMode : int16_t { kFrameDrag = 0, kPartDrag = 1, kBand = 2 };

    explicit CCaptureGroupFrameDestImageToolMove(CCaptureGroupFrameDestImageWnd* pane);
    ~CCaptureGroupFrameDestImageToolMove() override;

    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnRButtonDblClk(uint16_t flags, CPoint point) override { OnRButtonDown(flags, point); }
    void OnMouseMove(uint16_t flags, CPoint point) override;

    // The first used part of the current group under a canvas point; -1 for none.
    int HitTestDestPart(CPoint point) const;
    // The same over the selected and current parts, used or not.
    int HitTestDestSelectedPart(CPoint point) const;

private:
    CPoint PointerToCanvas(CPoint client) const;
    void DragFrame(CPoint client);
    void ShowFrameDragStatus();
    void CommitFrameDrag();
    void CancelFrameDrag();
    void BeginPartDrag();
    void DragParts(CPoint client);
    void ShowPartDragStatus();
    void CommitPartDrag();
    void CancelPartDrag();
    void BeginBand(uint16_t flags, CPoint client);
    void UpdateBand(CPoint client);
    void ApplySelection(const DestSelection& selection);
    void CancelBand();

    CCaptureGroupFrameDestImageWnd* m_pane;
    CPoint m_start;
    std::vector<CPoint> m_savedDest;
    int m_anchor = -1;
    CFrameInt m_savedX;
    CFrameInt m_savedY;
    DestSelection m_bandSnapshot;
    std::vector<unsigned> m_baseList;
    std::unique_ptr<DestSelection> m_bandResult;
};
