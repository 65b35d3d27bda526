#pragma once
// The polygon tools: each press places a vertex, a rubber-band edge follows
// the mouse from the last vertex between presses, a double click finishes
// the polygon and the other button takes vertices back one at a time. A
// polygon begun with the right button ("RBtnDrawByBackCol") draws in the
// background colour and the left button takes its vertices back. While a
// polygon is being built the view scrolls by itself when the cursor leaves
// it ("ScrollWOCap", timer 108).
//
// Sub-modes: 0 left press, 1 right press, 2 to 5 the base's; a drag lasts
// from press to release, the polygon persists between drags.
#include <list>
#include <memory>

#include "view/CImageToolDraw.h"

// The control flow both polygon tools share; a tool supplies its vertices.
class CImageToolDrawPolygonBase : public CImageToolDraw {
public:
    using CImageToolDraw::CImageToolDraw;

    bool DrawWithRightButton(const ToolMouseEvent& event) override;
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnLButtonDblClk(const ToolMouseEvent& event) override;
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnRButtonUp(const ToolMouseEvent& event) override;
    void OnRButtonDblClk(const ToolMouseEvent& event) override;

    bool IsBuilding() const { return m_leftCount > 0 || m_rightCount > 0; }
    int GetVertexCount() const { return m_leftCount + m_rightCount; }

protected:
    // A new vertex of the polygon the button builds; false when it was
    // refused (nothing changed then).
    virtual bool AddVertex(bool right) = 0;
    virtual void RemoveLastVertex() = 0;
    virtual void Finish() = 0;
    bool IsRightPolygon() const { return m_rightCount > 0; }
    int& BuildingCount() { return m_rightCount > 0 ? m_rightCount : m_leftCount; }
    void ClearCounts() { m_leftCount = m_rightCount = 0; }

    int m_leftCount = 0;
    int m_rightCount = 0;
};

// "多角形": the edges are drawn with the pen straight into the layer. A
// snapshot of the layer holds every fixed edge without the rubber edge; each
// fixed edge keeps the snapshot's pixels it covered, so taking it back
// restores what an earlier edge drew there.
class CImageToolDrawPolygon : public CImageToolDrawPolygonBase {
public:
    struct CUndoImage {
        std::unique_ptr<uint8_t[]> pixels;  // the snapshot's pixels of area
        CRect area;
        CRect changedRect;
        CPoint vertex;
    };

    explicit CImageToolDrawPolygon(CRuvo2View* view = nullptr) : CImageToolDrawPolygonBase(view) {}

    // "ImageTool\DrawPolygon.ini".
    static void ExchangeSettings(bool save);
    // "ClosePolygon".
    static bool IsClosePolygon();
    static void SetClosePolygon(bool on);

    int GetToolIndex() const override { return kToolDrawPolygon; }
    bool ShowsPenPoint() override { return true; }
    PenSettings* GetPenSettings() override;
    void OnSetCursor() override;
    void BuildOptionBar() override;
    void RefreshOptionBar() override;
    bool HasUnfinishedOperation() override;
    void FinishOperation() override;
    // The placed edges and the rubber edge, until the polygon is finished.
    void CollectPreview(CToolPreview& preview) override;
    bool OnModifierKeyChanged(unsigned key) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    size_t GetUndoRecordCount() const { return m_undo.size(); }

protected:
    bool AddVertex(bool right) override;
    void RemoveLastVertex() override;
    void Finish() override;

private:
    void UpdateRubber(CPoint from, CPoint to, const CRect* extra = nullptr);
    void Abort();
    void FreeSnapshot();
    // Copies rect between the snapshot and the layer.
    void SnapshotToLayer(const CRect& rect);
    void LayerToSnapshot(const CRect& rect);

    std::unique_ptr<uint8_t[]> m_snapshot;
    CPoint m_firstVertex;
    CPoint m_lastVertex;
    bool m_rubberDrawn = false;
    CPoint m_rubberStart;
    CPoint m_rubberEnd;
    CRect m_rubberRect;
    bool m_lastCorrect = false;
    std::list<CUndoImage> m_undo;
};
