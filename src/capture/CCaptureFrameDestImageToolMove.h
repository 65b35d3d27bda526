#pragma once
// The move tool of the capture destination pane. Frame mode drags the current
// frame's position; part mode selects parts by click and rubber band and
// drags the selected ones. A drag changes the data live so the picture
// follows the pointer; the release puts the old values back and runs one
// property command, so each drag is one undo step. The right button cancels
// a drag, or switches between frame and part mode. Positions snap to the
// edit unit and keep to one axis while the shape-correction key is held.
#include <vector>

#include "capture/CDestImageToolMoveBase.h"
#include "core/CFrameInt.h"
#include "platform/Geometry.h"

class CBaseDataPtrArray;
class CCaptureFrameDestImageWnd;

DestSelection TakeDestSelection(const CBaseDataPtrArray& parts);
// The selection a rubber band makes: hits are the parts it overlaps
// (ascending); the base list (kept with Ctrl or Shift) loses the parts the
// band has covered; the snapshot's current part stays current when hit.
DestSelection BandDestSelection(std::vector<unsigned> hits, std::vector<unsigned>& baseList, int snapshotCurrent);
void ApplyDestSelection(CBaseDataPtrArray& parts, const DestSelection& selection);
// A dragged position snapped to the edit unit: the element moves in whole
// units and keeps its offset inside a unit cell.
CPoint SnapDestMove(CPoint start, CPoint raw, CSize unit);
// The smallest rectangle holding both pixels.
CRect DestBandRect(CPoint start, CPoint pointer);
// The move tool's snapping: edit unit 1 or 2 when its switch is on or its
// mouse key is held, else none (1 x 1).
CSize DestEditUnit(bool editUnit1, bool editUnit2);
// A frame coordinate nudged by a step, its resolved value kept within the
// frame position limits; a relative coordinate stays relative.
CFrameInt NudgedFrameInt(const CFrameInt& value, int step);

class CCaptureFrameDestImageToolMove : public CDestImageToolMoveBase {
public:
    explicit CCaptureFrameDestImageToolMove(CCaptureFrameDestImageWnd* pane);
    ~CCaptureFrameDestImageToolMove() override;

    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnRButtonDblClk(uint16_t flags, CPoint point) override { OnRButtonDown(flags, point); }

private:
    CBaseDataPtrArray* GetDestParts() const override;
    CRect GetDestPartRect(int index, const CPoint& topLeft) const override;
    CPoint& PartDest(int index) const override;
    void DragFrame(CPoint client) override;
    void ShowFrameDragStatus();
    void CommitFrameDrag() override;
    void CancelFrameDrag() override;
    void CommitPartDrag() override;
    void CancelPartDrag() override;

    CCaptureFrameDestImageWnd* m_pane;
};

// Whether the "図形・位置補正" mouse key is held.
bool IsShapeCorrectionKeyHeld();
