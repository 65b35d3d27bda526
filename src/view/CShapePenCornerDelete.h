#pragma once
// The corner filter of one-dot strokes: it draws nothing, but follows the
// dots of a stroke and reports every dot that forms an L-shaped corner (the
// middle of three successive 4-neighbours that turn by 90 degrees), unless
// the stroke passed that dot before; the free-curve tool then takes those
// dots back.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/CShape.h"

class CShapePenCornerDelete : public CShapePen {
public:
    void Plot(int x, int y) override;

    // A stroke begins at the point: both lists are emptied.
    void Reset(const CPoint& first);
    // The corners found so far, in the order found.
    const std::vector<CPoint>& GetRemovedCorners() const { return m_removed; }
    void ClearRemovedCorners() { m_removed.clear(); }
    // Both lists are emptied (the points stay).
    void ClearLists();
    const std::vector<CPoint>& GetKeptPoints() const { return m_kept; }

private:
    static uint64_t Key(const CPoint& p) { return (uint64_t(uint32_t(p.x)) << 32) | uint32_t(p.y); }
    void Keep(const CPoint& p);
    void DropLastKept();

    CPoint m_last;
    CPoint m_before;
    std::vector<CPoint> m_kept;
    // How often each point occurs in the kept list, so that a long stroke
    // does not search its whole list at every dot.
    std::unordered_map<uint64_t, int> m_keptCount;
    std::vector<CPoint> m_removed;
};
