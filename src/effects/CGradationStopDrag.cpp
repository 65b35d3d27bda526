/*
 * Turns pointer positions into stop positions and reports the changes to the sink, which owns the
 * stops. Press picks a marker and records where it was grabbed, Move shifts one stop or all, and
 * Release or Cancel ends the drag. Saved positions exist only during a proportional drag, so
 * m_saved also tells the two kinds apart.
 */
#include "effects/CGradationStopDrag.h"

#include <algorithm>

int CGradationStopDrag::StopX(int position) {
    const int max = std::max(1, m_sink.GetMaxPosition());
    // With a strip 101 wide and a maximum of 100, position 50 lies at x 7 + 50 = 57.
    return kStripLeft + position * (GetStripSize().cx - 1) / max;
}

CRect CGradationStopDrag::MarkerRect(int index) {
    const int x = StopX(m_sink.GetStopPosition(index));
    return CRect(x - 7, m_client.cy - 16, x + 8, m_client.cy);
}

int CGradationStopDrag::HitTest(CPoint point) {
    const int count = m_sink.GetStopCount();
    // Markers can overlap; the selected one wins so that it stays draggable.
    if (count > 0 && m_selected >= 0 && m_selected < count && MarkerRect(m_selected).PtInRect(point)) return m_selected;
    for (int i = 0; i < count; ++i)
        if (MarkerRect(i).PtInRect(point)) return i;
    return -1;
}

bool CGradationStopDrag::Press(CPoint point, bool shift) {
    const int hit = HitTest(point);
    if (hit < 0) return false;
    if (hit != m_selected) m_sink.OnStopClicked(hit);
    // Read after OnStopClicked, in which the sink can change the selection through SetSelection.
    const int s = m_selected;
    if (s < 0 || s >= m_sink.GetStopCount()) return false;
    const int max = std::max(1, m_sink.GetMaxPosition());
    m_pressPosition = m_sink.GetStopPosition(s);
    // Distance from pointer to stop, kept so the marker does not jump under the pointer.
    m_grab = point.x - m_pressPosition * (GetStripSize().cx - 1) / max;
    m_saved.clear();
    if (shift)
        for (int i = 0; i < m_sink.GetStopCount(); ++i) m_saved.push_back(m_sink.GetStopPosition(i));
    m_dragging = true;
    m_sink.OnDragStart();
    return true;
}

void CGradationStopDrag::Move(int x) {
    if (!m_dragging || m_selected < 0 || m_selected >= m_sink.GetStopCount()) return;
    const int span = std::max(1, GetStripSize().cx - 1);
    const int p = (x - m_grab) * m_sink.GetMaxPosition() / span;
    if (m_saved.empty())
        MoveSingle(p);
    else
        MoveAll(p);
}

void CGradationStopDrag::MoveSingle(int p) {
    const int s = m_selected, count = m_sink.GetStopCount(), max = m_sink.GetMaxPosition();
    const int lower = s > 0 ? m_sink.GetStopPosition(s - 1) : 0;
    const int upper = s < count - 1 ? m_sink.GetStopPosition(s + 1) : max;
    // On 0..100 this is 3: with the left neighbour at 40, 37 is held at 40 and 36 jumps over it.
    const int threshold = max / 30;
    auto jump = [&](int to) {
        int index = s;
        if (!m_sink.MoveStopTo(index, to)) return false;
        m_selected = index;
        m_sink.OnStopReordered(index);
        return true;
    };
    if (p < lower) {
        if (lower - p > threshold && s > 0 && jump(std::max(p, 0))) return;
        p = lower;
    }
    if (p > upper) {
        if (p - upper > threshold && s < count - 1 && jump(std::min(p, max))) return;
        p = upper;
    }
    if (m_sink.SetStopPosition(s, p)) m_sink.OnStopMoved();
}

void CGradationStopDrag::MoveAll(int p) {
    const int s = m_selected, max = m_sink.GetMaxPosition(), p0 = m_pressPosition;
    p = std::clamp(p, 0, max);
    if (p == m_sink.GetStopPosition(s) || int(m_saved.size()) != m_sink.GetStopCount()) return;
    // Computed from the saved positions, so rounding does not build up. Dragging from 50 to 25 on
    // 0..100 takes a stop at 20 to 10 and one at 80 to 100 - 20 * 75 / 50 = 70.
    for (int i = 0; i < s; ++i)
        if (p0 != 0) m_sink.SetStopPosition(i, m_saved[size_t(i)] * p / p0);
    m_sink.SetStopPosition(s, p);
    for (int i = s + 1; i < int(m_saved.size()); ++i)
        if (max - p0 != 0) m_sink.SetStopPosition(i, max - (max - m_saved[size_t(i)]) * (max - p) / (max - p0));
    m_sink.OnAllStopsMoved();
}

void CGradationStopDrag::Release() {
    m_dragging = false;
    m_saved.clear();
}

void CGradationStopDrag::Cancel() {
    if (!m_dragging) return;
    m_dragging = false;
    if (!m_saved.empty()) {
        // Saved positions fit only while the number of stops is unchanged.
        if (int(m_saved.size()) == m_sink.GetStopCount())
            for (int i = 0; i < int(m_saved.size()); ++i) m_sink.SetStopPosition(i, m_saved[size_t(i)]);
        m_saved.clear();
        m_sink.OnAllStopsMoved();
        return;
    }
    if (m_selected < 0 || m_selected >= m_sink.GetStopCount()) return;
    // After a jump over a neighbour the press position lies on the other side
    // of it: moving the stop there re-sorts it.
    int index = m_selected;
    if (m_sink.MoveStopTo(index, m_pressPosition)) {
        m_selected = index;
        m_sink.OnStopReordered(index);
    }
    if (m_sink.SetStopPosition(m_selected, m_pressPosition)) m_sink.OnStopMoved();
}
