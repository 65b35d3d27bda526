#pragma once
// Base of the tools that work on the edit layer's selection. A left press
// asks HitTest for the zone under the cursor; the zone becomes the drag's
// sub-mode:
//   3 new, 4 add, 5 remove, 6 intersect (the tool traces its shape),
//   7 move the outline only, 8 move the selected pixels,
//   9 outside the selection (a click removes it, a drag starts a new one),
//   10 to 17 the handles: top, top-left, left, bottom-left, bottom,
//   bottom-right, right, top-right; 18 a right press whose popup waits.
// Every end of a zone drag is one selection command; a right press, an undo,
// a redo or a tool change during the drag cancels it and leaves the layers
// and the selection as they were.
#include <cstdint>
#include <vector>

#include "view/CImageTool.h"
#include "view/ICursorPlatform.h"

// "ImageTool\Select.ini", section "General" (only read; the configuration
// dialog writes it), and the option bar's combine mode and its shapes.
struct SelectToolSettings {
    bool selectClip = true;         // "SelectClip"
    bool outsideLeftCancel = true;  // "SelOutsideLCancel"
    uint8_t insideRightClick = 1;   // "SelInsideRClick": 1 popup, 2 release with effect
    uint8_t outsideRightClick = 2;  // "SelOutsideRClick"
    bool hitTestByPixel = false;    // "SelHitTestByPixel"
    bool popupOnUp = false;         // "ShowPopupMenuOnUp"
    // Option-bar combo 154 "処理": 0 新規, 1 加える, 2 削る, 3 交差, 4 枠移動.
    uint8_t operation = 0;
};

SelectToolSettings& GetSelectToolSettings();

// Shows the image's right-click menu ("3:画像右クリック" of menu 149) at the
// cursor; the application installs it in the view shell.
class CImageToolSelect : public CImageTool {
public:
    enum : int16_t {
        kZoneNew = 3,
        kZoneAdd = 4,
        kZoneTrim = 5,
        kZoneIntersect = 6,
        kZoneOutline = 7,
        kZoneInside = 8,
        kZoneOutside = 9,
        kZoneTop = 10,
        kZoneTopLeft = 11,
        kZoneLeft = 12,
        kZoneBottomLeft = 13,
        kZoneBottom = 14,
        kZoneBottomRight = 15,
        kZoneRight = 16,
        kZoneTopRight = 17,
        kModePopup = 18,
    };

    explicit CImageToolSelect(CRuvo2View* view) : CImageTool(view) {}
    ~CImageToolSelect() override;

    // Reads "ImageTool\Select.ini" (never writes it).
    static void ExchangeSelectSettings(bool save);

    // ---- Operations added ----
    virtual int GetZoneCursorIndex(int /*zone*/) { return 0; }
    virtual int HitTest();

    // ---- CImageTool ----
    bool HasUnfinishedOperation() override;
    void FinishOperation() override;
    bool IsMovingSelection() override { return IsDragging(kDragLeft) && GetDragMode() == kZoneInside; }
    void SetEffect(int effect) override;
    void OnSetCursor() override;
    // The system cursor of zones 7, 8 and the handles 10 to 17.
    static SystemCursor ZoneSystemCursor(int zone);
    bool OnModifierKeyChanged(unsigned key) override;
    void OnLButtonDblClk(const ToolMouseEvent& event) override { OnLButtonDown(event); }
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnRButtonUp(const ToolMouseEvent& event) override;
    void RefreshOptionBar() override;

    // ---- For the derived tools ----
    // False (and the waiting popup ends) when a right press waits for its
    // release; the left press is then ignored.
    bool ConsumePendingPopup();
    void BeginByZone(int zone);
    void DragMoveByZone();
    void EndByZone(int mode);
    // Builds the mask from the traced outline (or takes the given one) and
    // records new / add / trim / intersect by operation (3 to 6, 9 = new).
    void CommitSelection(int operation, bool merge, std::vector<uint8_t> mask = {}, const CRect& rect = {});
    void CancelSelection(bool effect);
    void ShowSelectionPopup(bool defer);
    bool IsCursorOnSelection() const;
    bool IsSelectionOutsideImage() const;
    // A drag of zones 3 to 17 is running.
    bool IsZoneDrag() const;

protected:
    // ---- The traced shape of the concrete tool ----
    // Zones 3 to 6: the shape starts at the press.
    virtual void BeginShape(int zone) = 0;
    // A move while the shape is traced (zones 3 to 6, and 9 once started).
    virtual void ContinueShape() = 0;
    // Zone 9 crossed "DragLenForSel" (or starts at once): the shape starts
    // from the press point.
    virtual void StartShapeFromPress() = 0;
    // The release, before the commit: a curve closes itself.
    virtual void FinishShape() {}
    // The shape's own cancel (a right press during zones 3 to 6).
    virtual void CancelShape() { ClearOutline(); }
    // Whether a key change alters the traced shape (square, edit unit).
    virtual bool ShapeKeyStateChanged() { return false; }
    // The release commits the shape; tools with a mask of their own pass it.
    virtual void CommitShape(int zone, bool merge) { CommitSelection(zone, merge); }
    // Whether a drag past "DragLenForSel" outside the selection starts a new
    // shape (the colour-area tool has no drag).
    virtual bool StartsShapeByDrag() const { return true; }

    // Moving the selected pixels; the hand tool drags them with the right button.
    void BeginMoveContents(uint8_t button = kDragLeft);
    void MoveContentsDragMove();
    void EndMoveContents();
    void CancelMoveContents(bool redraw);
    // The selection's top-left when the move began.
    CPoint MoveStart() const { return m_positionAtStart; }

    // The selection's outline goes while a press or drag lasts (its blink
    // stopped), and comes back with ShowOutlineAgain.
    void HideOutlineForDrag();
    void ShowOutlineAgain();
    // Redraws the edit layer's selection, when it has one.
    void RedrawEditSelection();

    CPoint m_pressImage;
    CPoint m_pressClient;
    bool m_newSelectionStarted = false;

private:
    void CancelByMode(int mode);
    void RunRightClickAction(int action);
    void RedrawSelection(const CRect& rect);
    // The lifted pixels changed place on every target layer.
    void RedrawMovedContents(const CRect& rect);
    // The top-left a move of the pixels or the outline goes to.
    CPoint MoveTarget();

    void MoveFloatingTo(CPoint topLeft);

    void BeginOutlineMove();
    void OutlineMoveDragMove();
    void EndOutlineMove();
    void CancelOutlineMove();

    void BeginResize(int zone);
    void ResizeDragMove();
    void EndResize();
    void CancelResize();

    void BeginOutsidePress();
    void OutsideDragMove();
    void CancelOutsideClick();

    CPoint m_positionAtStart;
    CPoint m_cursorAtStart;
    std::vector<uint8_t> m_resizedMask;
    CRect m_resizedRect;
    bool m_moveOnAxis = false;
    CSize m_moveUnit{1, 1};
};

// Resamples a w x h mask to the size of to by nearest neighbour, mirrored
// horizontally and/or vertically (a handle dragged past the opposite edge).
std::vector<uint8_t> ResampleMask(const uint8_t* mask, int w, int h, int newW, int newH, bool mirrorX, bool mirrorY);
