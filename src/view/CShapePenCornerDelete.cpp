/*
 * Watches a stroke through its last two points and sorts its dots into kept and removed. Reset
 * must come before the first dot, since Plot compares against the stored points.
 */
#include "view/CShapePenCornerDelete.h"

#include <cstdlib>

namespace {

bool IsFourNeighbour(const CPoint& a, const CPoint& b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }

}  // namespace

void CShapePenCornerDelete::Reset(const CPoint& first) {
    m_last = first;
    m_before = first;
    ClearLists();
}

void CShapePenCornerDelete::ClearLists() {
    m_kept.clear();
    m_keptCount.clear();
    m_removed.clear();
}

void CShapePenCornerDelete::Keep(const CPoint& p) {
    m_kept.push_back(p);
    ++m_keptCount[Key(p)];
}

void CShapePenCornerDelete::DropLastKept() {
    if (m_kept.empty()) return;
    const auto it = m_keptCount.find(Key(m_kept.back()));
    if (it != m_keptCount.end() && --it->second == 0) m_keptCount.erase(it);
    m_kept.pop_back();
}

void CShapePenCornerDelete::Plot(int x, int y) {
    const CPoint p(x, y);
    if (p == m_last) return;
    // After (0,0) and (1,0), the dot (1,1) differs from the first in both coordinates, so (1,0) is
    // the corner.
    const bool turn =
        IsFourNeighbour(p, m_last) && IsFourNeighbour(m_last, m_before) && p.x != m_before.x && p.y != m_before.y;
    if (turn) {
        // Passed before: the last point occurs in the kept list other than as
        // its final entry.
        const auto it = m_keptCount.find(Key(m_last));
        const int count = it == m_keptCount.end() ? 0 : it->second;
        // The final entry is the current visit itself, so it is subtracted before looking for
        // earlier ones.
        const bool finalIsLast = !m_kept.empty() && m_kept.back() == m_last;
        const bool passedBefore = count - (finalIsLast ? 1 : 0) > 0;
        if (!passedBefore) {
            m_removed.push_back(m_last);
            DropLastKept();
            Keep(p);
            m_last = p;
            // Setting both points to p means the next dot cannot form a corner, so two successive
            // dots are not both removed.
            m_before = p;
            return;
        }
    }
    Keep(p);
    m_before = m_last;
    m_last = p;
}
