#pragma once
// What the move tools of the destination panes share: the drag state, the
// dispatch of a left drag to its frame, part or band step, hit tests, the
// click and band selection of parts and the live part drag. The derived
// tools say which parts they work on and how a drag is committed.
#include <memory>
#include <vector>

#include "core/CFrameInt.h"
#include "platform/Geometry.h"
#include "view/CGeneralImageTool.h"

class CBaseDataPtrArray;
class CCaptureFrameDestBaseImageWnd;

// The current element and the other selected ones of a list of parts.
struct DestSelection {
    int current = -1;
    std::vector<unsigned> selected;  // ascending, current excluded
    bool operator==(const DestSelection&) const = default;
};

class CDestImageToolMoveBase : public CGeneralImageTool {
public:
    enum SubMode : int16_t { kFrameDrag = 0, kPartDrag = 1, kBand = 2 };

    ~CDestImageToolMoveBase() override;

    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnMouseMove(uint16_t flags, CPoint point) override;

    // The first clickable part under a canvas point; -1 for none.
    int HitTestDestPart(CPoint point) const;
    // The same over the selected and current parts, clickable or not.
    int HitTestDestSelectedPart(CPoint point) const;

protected:
    CDestImageToolMoveBase(CCaptureFrameDestBaseImageWnd* pane, int toolId);

    // ---- What the derived tools provide ----
    // The parts the tool works on; none when there are none to show.
    virtual CBaseDataPtrArray* GetDestParts() const = 0;
    // A part's rectangle in canvas coordinates with the canvas at topLeft.
    virtual CRect GetDestPartRect(int index, const CPoint& topLeft) const = 0;
    virtual CPoint& PartDest(int index) const = 0;
    virtual bool IsClickable(int /*index*/) const { return true; }
    virtual bool IsMovable(int /*index*/) const { return true; }
    virtual void DragFrame(CPoint client) = 0;
    virtual void CommitFrameDrag() = 0;
    virtual void CancelFrameDrag() = 0;
    virtual void BeginPartDrag();
    virtual void CommitPartDrag() = 0;
    virtual void CancelPartDrag() = 0;
    virtual void ApplySelection(const DestSelection& selection);

    // ---- Shared steps ----
    CPoint PointerToCanvas(CPoint client) const;
    // Moves the frame position the drag has reached into x and y (from the
    // saved values); false when it stays at current.
    bool DragFramePos(CFrameInt& x, CFrameInt& y, CPoint current, CPoint client) const;
    // A left press on the parts: drags the selection, picks a part or starts a band.
    void PressParts(uint16_t flags, CPoint client);
    // Ends a left drag without keeping it; false when there was none.
    bool CancelDrag();
    // The live destinations back to the saved ones.
    void RestorePartDests();
    void ShowPartDragStatus();

    CPoint m_start;
    std::vector<CPoint> m_savedDest;
    int m_anchor = -1;
    CFrameInt m_savedX;
    CFrameInt m_savedY;

private:
    void DragParts(CPoint client);
    void BeginBand(uint16_t flags, CPoint client);
    void UpdateBand(CPoint client);
    void CancelBand();

    CCaptureFrameDestBaseImageWnd* m_destPane;
    DestSelection m_bandSnapshot;
    std::vector<unsigned> m_baseList;
    std::unique_ptr<DestSelection> m_bandResult;
};
