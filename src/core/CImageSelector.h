#pragma once
// The builder the selection tools trace a shape into: a list of outline cells
// and the bounds of the shapes added. BuildMask fills the closed outline.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/CShape.h"
#include "platform/Geometry.h"

class CImageSelector;

// What a selector asks of the view it serves; the editing view implements it.
class ISelectorView {
public:
    virtual ~ISelectorView() = default;
    // Redraws an image rectangle of the view and invalidates it.
    virtual void RedrawImageRect(const CRect& rect) = 0;
    // The "SelectFilter" setting; 0 = no filter.
    virtual int GetSelectFilter() const = 0;
    // Clears the mask cells that the selection filter rejects; the mask covers
    // the selector's bounds.
    virtual void FilterSelection(uint8_t* mask, int width, int height, CImageSelector& selector) = 0;
};

class CImageSelector {
public:
    explicit CImageSelector(ISelectorView* view = nullptr) : m_view(view) {}
    CImageSelector(const CImageSelector&) = delete;
    CImageSelector& operator=(const CImageSelector&) = delete;
    virtual ~CImageSelector() = default;

    ISelectorView* GetView() const { return m_view; }
    void SetView(ISelectorView* view) { m_view = view; }

    // Appends a cell; the bounds are left alone.
    void AddPoint(int x, int y) { m_points.push_back({x, y}); }
    void RemoveAllPoints() { m_points.clear(); }
    void Reset();
    // Takes back the newest cells (the last polygon side drawn).
    void RemoveLastPoints(size_t count, const CRect& previousBounds);
    // Bounds and cells of the other; the view stays.
    void CopyFrom(const CImageSelector& other);
    void MoveTo(CPoint topLeft);
    // The edge cells of a mask over rect: the selected cells on the rectangle's
    // border or with an unselected 4-neighbour. mask may be null.
    void SetFromMask(const uint8_t* mask, const CRect& rect);
    // Traces the shape with a selecting pen; the rectangle touched joins the
    // bounds and, when given, changed. With redraw the view redraws it.
    void AddShape(CShape& shape, CPoint start, CPoint end, int penWidth, int penHeight, bool redraw, CRect* changed);

    // A mask over the bounds, 1 = selected: the cells and every 4-connected
    // area of other cells that does not reach the bounds' border. Empty when
    // the bounds are. The cells are removed. With applyFilter and a view whose
    // "SelectFilter" is set, the mask is filtered and cut to its selected
    // cells, the bounds following (empty mask and bounds when none is left).
    std::vector<uint8_t> BuildMask(bool applyFilter);

    size_t GetPointCount() const { return m_points.size(); }
    const std::vector<CPoint>& GetPoints() const { return m_points; }
    const CRect& GetBounds() const { return m_bounds; }

private:
    void ApplyFilter(std::vector<uint8_t>& mask);

    ISelectorView* m_view;
    std::vector<CPoint> m_points;
    CRect m_bounds;
};

// The pen of selection shapes: every dot becomes a cell of the selector.
class CShapePenSelectNormal : public CShapePen {
public:
    explicit CShapePenSelectNormal(CImageSelector* selector) : m_selector(selector) {}
    void Plot(int x, int y) override { m_selector->AddPoint(x, y); }

private:
    CImageSelector* m_selector;
};
