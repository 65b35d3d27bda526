#pragma once
// The outline of a byte mask: every unit edge between a selected cell and an
// unselected cell or the border, in walking order round each contour with
// the selected side on the right, so that a dash pattern runs on along it.
#include <cstddef>
#include <cstdint>
#include <vector>

struct CSelectionFrame {
    enum : uint8_t { kLeft = 1, kRight = 2, kBottom = 4, kTop = 8 };

    int32_t x;
    int32_t y;
    uint8_t direction;  // which edge of cell (x, y)

    bool operator==(const CSelectionFrame&) const = default;
};

class CSelectionFrameList {
public:
    CSelectionFrameList() = default;
    virtual ~CSelectionFrameList() = default;

    // mask: width x height bytes, rows from the top, non-zero = selected.
    // Without force an existing outline is kept even if the mask changed.
    void Build(const uint8_t* mask, int width, int height, bool force);
    void RemoveAll() { m_segments.clear(); }
    void AddSegment(int32_t x, int32_t y, uint8_t direction) { m_segments.push_back({x, y, direction}); }

    bool IsEmpty() const { return m_segments.empty(); }
    size_t GetCount() const { return m_segments.size(); }
    const std::vector<CSelectionFrame>& GetSegments() const { return m_segments; }
    std::vector<CSelectionFrame>::const_iterator begin() const { return m_segments.begin(); }
    std::vector<CSelectionFrame>::const_iterator end() const { return m_segments.end(); }

private:
    std::vector<CSelectionFrame> m_segments;
};
