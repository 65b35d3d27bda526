#pragma once
// The move tool of the capture destination pane. Frame mode drags the current
// frame's position; part mode selects parts by click and rubber band and
// drags the selected ones. A drag changes the data live so the picture
// follows the pointer; the release puts the old values back and runs one
// property command, so each drag is one undo step. The right button cancels
// a drag, or switches between frame and part mode. Positions snap to the
// edit unit and keep to one axis while the shape-correction key is held.
#include <memory>
#include <vector>

#include "core/CFrameInt.h"
#include "platform/Geometry.h"
#include "view/CGeneralImageTool.h"

class CBaseDataPtrArray;
class CCaptureFrameDestImageWnd;

// The current element and the other selected ones of a list of parts.
struct DestSelection {
    int current = -1;
    std::vector<unsigned> selected;  // ascending, current excluded
    bool operator==(const DestSelection&) const = default;
};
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

class CCaptureFrameDestImageToolMove : public CGeneralImageTool {
public:
    enum SubMode : int16_t { kFrameDrag = 0, kPartDrag = 1, kBand = 2 };

    explicit CCaptureFrameDestImageToolMove(CCaptureFrameDestImageWnd* pane);
    ~CCaptureFrameDestImageToolMove() override;

    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnRButtonDblClk(uint16_t flags, CPoint point) override { OnRButtonDown(flags, point); }
    void OnMouseMove(uint16_t flags, CPoint point) override;

    // The first part of the current frame under a canvas point; -1 for none.
    int HitTestDestPart(CPoint point) const;
    // The same over the selected and current parts.
    int HitTestDestSelectedPart(CPoint point) const;

private:
    using Snapshot = DestSelection;

    CPoint PointerToCanvas(uint16_t flags, CPoint client) const;
    CPoint Snap(CPoint start, CPoint raw) const;
    void DragFrame(uint16_t flags, CPoint client);
    void ShowFrameDragStatus();
    void CommitFrameDrag();
    void CancelFrameDrag();
    void BeginPartDrag();
    void DragParts(uint16_t flags, CPoint client);
    void ShowPartDragStatus();
    void CommitPartDrag();
    void CancelPartDrag();
    void BeginBand(uint16_t flags, CPoint client);
    void UpdateBand(CPoint client);
    void ApplySnapshot(const Snapshot& snapshot);
    void CancelBand();

    CCaptureFrameDestImageWnd* m_pane;
    CPoint m_start;
    std::vector<CPoint> m_savedDest;
    int m_anchor = -1;
    CFrameInt m_savedX;
    CFrameInt m_savedY;
    Snapshot m_bandSnapshot;
    std::vector<unsigned> m_baseList;
    std::unique_ptr<Snapshot> m_bandResult;
};

// Whether the "図形・位置補正" mouse key is held.
bool IsShapeCorrectionKeyHeld();
