#pragma once
// The polygon selection tool ("多角形領域の選択"): each left click fixes a
// vertex, a rubber band runs from the last vertex to the cursor, a right
// click takes the last vertex back (or drops a polygon of one vertex), and
// a double click closes the polygon through the double-clicked point and
// commits it. While vertices are placed the tool reports an unfinished
// operation, so an undo, redo or tool change drops the polygon first.
#include <vector>

#include "view/CImageToolSelect.h"

class CImageToolSelectPolygon : public CImageToolSelect {
public:
    // What a fixed vertex replaced, for taking it back.
    struct CUndoInfo {
        int pointCount = 0;
        CRect bandRect;
        CPoint lastVertex;
        CRect boundsAtStart;
    };

    explicit CImageToolSelectPolygon(CRuvo2View* view = nullptr) : CImageToolSelect(view) {}

    // "ImageTool\SelectPolygon.ini".
    static void ExchangeSettings(bool save);

    int GetToolIndex() const override { return kToolSelectPolygon; }
    int GetZoneCursorIndex(int zone) override { return zone + 28; }
    int HitTest() override;
    bool HasUnfinishedOperation() override;
    void FinishOperation() override;
    void SetUseEditUnit(bool use) override;
    void SetUseEditUnit2(bool use) override;
    void OnLButtonDblClk(const ToolMouseEvent& event) override;
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    void OnRButtonDblClk(const ToolMouseEvent& event) override { OnRButtonDown(event); }
    void OnRButtonDown(const ToolMouseEvent& event) override;
    bool OnModifierKeyChanged(unsigned key) override;
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    int GetVertexCount() const { return m_vertexCount; }

protected:
    void BeginShape(int) override {}
    void ContinueShape() override {}
    void StartShapeFromPress() override {}

private:
    void AddVertex();
    void UpdateRubberBand(CPoint from, CPoint to);
    void DropPolygon();
    void HideSelectionOutline();
    void ShowSelectionOutline();

    std::vector<CUndoInfo> m_undo;
    int m_vertexCount = 0;
    int m_bandStartCount = 0;
    CPoint m_lastVertex;
    CPoint m_firstVertex;
    CRect m_boundsAtStart;
    CPoint m_bandFrom;
    CPoint m_bandTo;
    CRect m_bandRect;
    int m_zone = kZoneNew;
    bool m_bandCorrected = false;
    bool m_outlineHidden = false;
};
