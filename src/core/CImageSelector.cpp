/*
 * Collects outline points in image coordinates and turns them into a filled selection mask. Points
 * come from drawn shapes or from the edge cells of an existing mask, while m_bounds tracks the
 * rectangle they belong to. BuildMask stamps the points into a grid over the bounds, floods the
 * outside from the border and selects whatever the flood did not reach. It uses up the points, and
 * its filter step may shrink the bounds, so the bounds that fit the mask are those read after the
 * call.
 */
#include "core/CImageSelector.h"

#include <algorithm>

namespace {
constexpr uint8_t kOutside = 0;
constexpr uint8_t kSelected = 1;
// Exists only while a mask is being built; BuildMask turns what is left of it into kSelected.
constexpr uint8_t kUndecided = 2;

// Marks every undecided cell connected to the border as outside; what stays
// undecided is enclosed by the outline. Cells are marked when pushed, so each
// enters the stack once and the whole fill is linear in the area.
void MarkOutside(std::vector<uint8_t>& mask, size_t width, size_t height) {
    std::vector<size_t> stack;
    auto push = [&](size_t i) {
        if (mask[i] == kUndecided) {
            mask[i] = kOutside;
            stack.push_back(i);
        }
    };
    // The flood starts from all four edges, as an outline touching the border can split the
    // outside into separate pieces. Width and height must be at least 1, which BuildMask ensures.
    for (size_t x = 0; x < width; ++x) {
        push(x);
        push((height - 1) * width + x);
    }
    for (size_t y = 0; y < height; ++y) {
        push(y * width);
        push(y * width + width - 1);
    }
    while (!stack.empty()) {
        const size_t i = stack.back();
        stack.pop_back();
        const size_t x = i % width;
        if (i >= width) push(i - width);
        if (i + width < mask.size()) push(i + width);
        // The column tests keep the flood from wrapping into a neighbouring row: at width 5, cell
        // 9 is in the last column and must not reach cell 10. Only side neighbours are visited, so
        // an outline joined just by its corners still holds.
        if (x > 0) push(i - 1);
        if (x + 1 < width) push(i + 1);
    }
}

// Cuts the mask to the bounding box of its cells equal to 1; false when none.
bool ShrinkToSelected(std::vector<uint8_t>& mask, CRect& rect) {
    const int width = rect.Width();
    const int height = rect.Height();
    // Starting values lie beyond the opposite edges, so the first selected cell sets all four;
    // right stays -1 if there is none.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask[size_t(y) * width + x] == kSelected) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return false;
    const int newWidth = right - left + 1;
    std::vector<uint8_t> cut(size_t(newWidth) * (bottom - top + 1));
    for (int y = top; y <= bottom; ++y)
        std::copy_n(mask.begin() + (size_t(y) * width + left), newWidth, cut.begin() + size_t(y - top) * newWidth);
    mask = std::move(cut);
    // The right and bottom edges are exclusive, hence the + 1. With rect.left 10 and selected
    // columns 2 to 4, the new rectangle runs from 12 to 15.
    rect.SetRect(rect.left + left, rect.top + top, rect.left + right + 1, rect.top + bottom + 1);
    return true;
}
}  // namespace

void CImageSelector::Reset() {
    m_bounds.SetRectEmpty();
    m_points.clear();
}

void CImageSelector::RemoveLastPoints(size_t count, const CRect& previousBounds) {
    // A count above the number of points removes them all instead of wrapping around.
    m_points.resize(m_points.size() - std::min(count, m_points.size()));
    // The bounds are not worked out from the remaining points, so the caller must have kept the
    // rectangle from before the removed ones were added.
    m_bounds = previousBounds;
}

void CImageSelector::CopyFrom(const CImageSelector& other) {
    // Without this test, Reset would empty the very points that are to be copied.
    if (&other == this) return;
    Reset();
    m_bounds = other.m_bounds;
    m_points = other.m_points;
}

void CImageSelector::MoveTo(CPoint topLeft) {
    const int dx = topLeft.x - m_bounds.left;
    const int dy = topLeft.y - m_bounds.top;
    if (dx == 0 && dy == 0) return;
    for (CPoint& p : m_points) p.Offset(dx, dy);
    m_bounds.OffsetRect(dx, dy);
}

void CImageSelector::SetFromMask(const uint8_t* mask, const CRect& rect) {
    m_points.clear();
    m_bounds = rect;
    // The bounds are already set at this point, so a null mask leaves the rectangle without
    // points, and BuildMask then selects nothing in it.
    if (!mask || rect.IsRectEmpty()) return;
    const int width = rect.Width();
    const int height = rect.Height();
    auto selected = [&](int x, int y) { return mask[size_t(y) * width + x] != 0; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!selected(x, y)) continue;
            // Tested first in the condition below, so that the neighbour lookups never leave the
            // mask. A full 3 by 3 block yields its 8 edge cells; BuildMask fills the centre again.
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            if (border || !selected(x - 1, y) || !selected(x + 1, y) || !selected(x, y - 1) || !selected(x, y + 1))
                AddPoint(rect.left + x, rect.top + y);
        }
}

void CImageSelector::AddShape(CShape& shape, CPoint start, CPoint end, [[maybe_unused]] int penWidth,
                              [[maybe_unused]] int penHeight, bool redraw, CRect* changed) {
    CShapePenSelectNormal pen(this);
    CRect touched;
    shape.Draw(pen, start.x, start.y, end.x, end.y, &touched);
    // The rectangle is added to what changed already holds, so one variable can gather several
    // shapes.
    if (changed) changed->UnionRect(*changed, touched);
    m_bounds.UnionRect(m_bounds, touched);
    if (redraw && m_view && !touched.IsRectEmpty()) m_view->RedrawImageRect(touched);
}

std::vector<uint8_t> CImageSelector::BuildMask(bool applyFilter) {
    if (m_bounds.IsRectEmpty()) return {};
    const size_t width = size_t(int64_t(m_bounds.right) - m_bounds.left);
    const size_t height = size_t(int64_t(m_bounds.bottom) - m_bounds.top);
    std::vector<uint8_t> mask(width * height, kUndecided);
    for (const CPoint& p : m_points)
        if (m_bounds.PtInRect(p)) mask[size_t(p.y - m_bounds.top) * width + size_t(p.x - m_bounds.left)] = kSelected;
    // A second call without new points finds no outline and returns a mask of zeros if the bounds
    // are not empty.
    m_points.clear();
    m_points.shrink_to_fit();

    MarkOutside(mask, width, height);
    // For a ring of 8 points centred in 5 by 5 bounds, the flood clears the 16 border cells and
    // the centre becomes selected, giving 9 cells.
    std::replace(mask.begin(), mask.end(), kUndecided, kSelected);

    if (applyFilter) ApplyFilter(mask);
    return mask;
}

void CImageSelector::ApplyFilter(std::vector<uint8_t>& mask) {
    if (!m_view || m_view->GetSelectFilter() == 0) return;
    m_view->FilterSelection(mask.data(), m_bounds.Width(), m_bounds.Height(), *this);
    // Mask and bounds are cut together, so the mask keeps one byte for each cell of m_bounds; when
    // nothing is left, both become empty.
    if (!ShrinkToSelected(mask, m_bounds)) {
        mask.clear();
        m_bounds.SetRectEmpty();
    }
}
