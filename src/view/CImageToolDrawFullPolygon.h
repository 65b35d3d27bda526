#pragma once
// "多角形塗りつぶし": the edges are traced in the view's outline builder,
// which the view shows as a moving outline; finishing closes the outline and
// fills every area it encloses.
#include <list>

#include "view/CImageToolDrawPolygon.h"

class CImageToolDrawFullPolygon : public CImageToolDrawPolygonBase {
public:
    struct CUndoInfo {
        size_t edgeStart = 0;
        CRect rubberRect;
        CPoint lastVertex;
        CRect boundsBefore;
    };

    explicit CImageToolDrawFullPolygon(CRuvo2View* view = nullptr) : CImageToolDrawPolygonBase(view) {}

    int GetToolIndex() const override { return kToolDrawFullPolygon; }
    void OnSetCursor() override;
    void BuildOptionBar() override;
    void RefreshOptionBar() override { ShowPenEffect(); }
    bool HasUnfinishedOperation() override { return IsBuilding(); }
    void FinishOperation() override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

protected:
    bool AddVertex(bool right) override;
    void RemoveLastVertex() override;
    void Finish() override;

private:
    void UpdateRubber(CPoint from, CPoint to);

    size_t m_edgeStart = 0;
    CPoint m_firstVertex;
    CPoint m_lastVertex;
    CPoint m_rubberStart;
    CPoint m_rubberEnd;
    CRect m_rubberRect;
    CRect m_boundsBefore;
    std::list<CUndoInfo> m_undo;
};
