#pragma once
// The colour-stop strip's geometry and its dragging, without a window: the
// strip at (7, 2), CW - 14 by CH - 27 pixels, a marker of 15 x 16 pixels under
// each stop, picking a marker (the selected one first) and moving stops one at
// a time (held at a neighbour until the pointer is a thirtieth of the range
// past it) or all in proportion. Positions go through the sink, which the RGB
// editor implements on 0..100 and the index editor on 0..10000.
#include <vector>

#include "core/CColor.h"
#include "platform/Geometry.h"

class CDibSection;

class CGradationColorPosWndEvent {
public:
    virtual ~CGradationColorPosWndEvent() = default;
    virtual int GetStopPosition(int index) = 0;
    virtual int GetMaxPosition() = 0;
    virtual int GetStopCount() = 0;
    virtual void DrawStrip(CDibSection& strip) = 0;
    virtual CRgb GetStopColor(CRgb& color, int index) = 0;
    virtual void OnStopClicked(int index) = 0;
    virtual void OnDragStart() = 0;
    // Moves the stop past a neighbour; true with its new index when its place
    // in the order changed.
    virtual bool MoveStopTo(int& index, int position) = 0;
    // Without re-sorting; true when the position changed.
    virtual bool SetStopPosition(int index, int position) = 0;
    virtual void OnStopReordered(int index) = 0;
    virtual void OnStopMoved() = 0;
    virtual void OnAllStopsMoved() = 0;
};

class CGradationStopDrag {
public:
    static constexpr int kStripLeft = 7;
    static constexpr int kStripTop = 2;

    explicit CGradationStopDrag(CGradationColorPosWndEvent& sink) : m_sink(sink) {}

    void SetClientSize(CSize client) { m_client = client; }
    CSize GetClientSize() const { return m_client; }
    CSize GetStripSize() const { return CSize(m_client.cx - 14, m_client.cy - 27); }
    // The x of a stop at the position.
    int StopX(int position);
    // Marker of the stop: x - 7 .. x + 7, CH - 16 .. CH - 1.
    CRect MarkerRect(int index);
    // The selected stop first, then every stop in order; -1 for none.
    int HitTest(CPoint point);

    int GetSelection() const { return m_selected; }
    void SetSelection(int index) { m_selected = index; }

    // A press on a marker: clicks a stop that is not selected, then starts
    // dragging the selected one (proportionally with Shift). False on a miss.
    bool Press(CPoint point, bool shift);
    void Move(int x);
    void Release();
    // Puts back what the drag changed, keeping the positions ascending.
    void Cancel();
    bool IsDragging() const { return m_dragging; }

private:
    void MoveSingle(int p);
    void MoveAll(int p);

    CGradationColorPosWndEvent& m_sink;
    CSize m_client;
    int m_selected = -1;
    bool m_dragging = false;
    int m_pressPosition = 0;
    int m_grab = 0;
    std::vector<int> m_saved;  // a proportional drag's positions at the press
};
