#pragma once
// Base of every tool of the editing view. The registry keeps one prototype
// of the current tool (made without a view) and every view works on its own
// clone. The view converts each mouse position through its engine once and
// hands the tool one event (ToolMouseEvent.h) with the image and client
// positions and the key flags; the engine holds the same cursor.
//
// Drag state: 0 none, 2 left, 3 right, 4 middle; while a drag runs the view
// holds the mouse capture. The sub-mode belongs to the class and keeps its
// value after the drag ends.
#include <cstdint>
#include <memory>

#include "engine/IImageEditorHost.h"
#include "platform/Geometry.h"
#include "view/ToolMouseEvent.h"

class CImageEditor;
class CImageSelection;
class CImageSelector;
class CRuvo2Data;
class CRuvo2View;
class CToolPreview;

// Tool indices: what GetToolIndex returns and "ToolID" stores.
enum ImageToolIndex : int {
    kToolRoupe = 0,
    kToolPalm = 1,
    kToolDrawFreeCurve = 2,
    kToolDrawLine = 3,
    kToolDrawRectangle = 4,
    kToolDrawFullRectangle = 5,
    kToolDrawCircle = 6,
    kToolDrawFullCircle = 7,
    kToolDrawPolygon = 8,
    kToolDrawFullPolygon = 9,
    kToolDrawBezier = 10,
    kToolDrawBlur = 11,
    kToolDrawText = 12,
    kToolDrawSpray = 13,
    kToolDrawFill = 14,
    kToolSelectRectangle = 15,
    kToolSelectCircle = 16,
    kToolSelectPolygon = 17,
    kToolSelectFreeCurve = 18,
    kToolSelectAuto = 19,
    kToolSelectColor = 20,
    kToolSelectText = 21,
    kToolStretchRotate = 22,
    kToolStamp = 23,
    kToolCaptureFrame = 24,
    kToolCaptureGroupFrame = 25,
    kToolNone = 26,
    kToolMove = 27,
};

class CImageTool : public IToolOverlay {
public:
    enum : uint8_t { kDragNone = 0, kDragAny = 1, kDragLeft = 2, kDragRight = 3, kDragMiddle = 4 };

    explicit CImageTool(CRuvo2View* view);
    ~CImageTool() override;
    CImageTool(const CImageTool&) = delete;
    CImageTool& operator=(const CImageTool&) = delete;

    // ---- Virtual operations, in table order ----
    virtual bool HasUnfinishedOperation() { return false; }
    bool IsMovingSelection() override { return false; }
    virtual int GetToolIndex() const { return kToolNone; }
    virtual void SetUseEditUnit(bool) {}
    virtual void SetUseEditUnit2(bool) {}
    virtual bool AllowsAutoScroll() { return true; }
    // The mouse operations, each with the event the view built (OnMouse
    // picks the one for the event's action and button).
    virtual void OnLButtonDblClk(const ToolMouseEvent&) {}
    virtual void OnLButtonDown(const ToolMouseEvent&) {}
    virtual void OnLButtonUp(const ToolMouseEvent&) {}
    virtual void OnRButtonDblClk(const ToolMouseEvent&) {}
    virtual void OnRButtonDown(const ToolMouseEvent&) {}
    virtual void OnRButtonUp(const ToolMouseEvent&) {}
    virtual void OnMButtonDblClk(const ToolMouseEvent&) {}
    virtual void OnMButtonDown(const ToolMouseEvent&) {}
    virtual void OnMButtonUp(const ToolMouseEvent&) {}
    virtual void OnMouseMove(const ToolMouseEvent&) {}
    virtual void OnMouseLeave(const ToolMouseEvent&) {}
    // flags: MK_ bits; true when handled (otherwise the default handling runs).
    virtual bool OnMouseWheel(uint16_t flags, int16_t delta, CPoint point);
    virtual void SetPenSize(int) {}
    virtual void SetPenShape(int) {}
    virtual void SetEffect(int) {}
    virtual void SetCornerRadius(int) {}
    virtual void Activate(bool) {}
    virtual void OnViewActivated() {}
    virtual void OnSetCursor() {}
    virtual void OnDitheringToggled() {}
    virtual void OnColorsChanged(int /*flag*/, int /*flags*/) {}
    // The engine renders that image rectangle into the screen bitmap.
    void DrawOverlay(int /*x*/, int /*y*/, int /*w*/, int /*h*/, bool /*mainGridShown*/) override {}
    // Timer 103: the image rectangle to re-render; false when nothing blinks.
    bool OnBlinkTimer(CRect& /*rect*/) override { return false; }
    virtual void RebuildPreview(int, int) {}
    // A key went down or up; true consumes the message.
    virtual bool OnModifierKeyChanged(unsigned /*key*/) { return false; }
    void OnTimer(unsigned /*id*/) override {}
    virtual void FinishOperation() {}
    virtual void RefreshOptionBar() {}
    virtual void BuildOptionBar() {}
    virtual std::unique_ptr<CImageTool> CloneForView(CRuvo2View& /*view*/) const { return nullptr; }
    // Takes out what the tool previews under the cursor (before the view's
    // selection move); readers set previews aside instead (CToolPreview.h).
    virtual void HideCursorPreview() {}
    // What the tool has drawn into the layers and not committed, for a
    // reader to set aside (CRuvo2View::SetPreviewAside); a drag's own
    // pixels are not listed.
    virtual void CollectPreview(CToolPreview&) {}

    // The mouse operation for the event's action and button.
    void OnMouse(const ToolMouseEvent& event);
    // An event at the engine's last converted cursor, with the view's last
    // key flags (for operations that do not come from a mouse message).
    ToolMouseEvent CursorEvent(MouseAction action, MouseButton button) const;

    // ---- Drag state ----
    // Stores the state (2, 3 or 4) and sub-mode and captures the mouse.
    void BeginDrag(uint8_t state, int16_t mode);
    // kind 2, 3 or 4: that drag; any other kind: any drag.
    bool IsDragging(int kind) const;
    // The capture is released when the view holds it.
    void EndDrag();
    uint8_t GetDragState() const { return m_dragState; }
    int16_t GetDragMode() const { return m_dragMode; }

    // ---- Accessors ----
    CRuvo2View* GetView() const { return m_view; }
    CRuvo2Data* GetData() const { return m_data; }
    CImageEditor* GetImageEditor() const;
    CPoint GetCursorImagePos() const;
    CPoint GetCursorClientPos() const;
    CImageSelector& GetSelector() const;
    bool SelectorHasPoints() const;
    CImageSelection* GetEditLayerSelection() const;
    bool HasLockedTargetLayer() const;
    CPoint ClampToImage(CPoint point) const;
    bool IsInActiveView() const;
    // Drops the outline the selector holds and re-renders where it was.
    void ClearOutline();

    // ---- Checks and services ----
    // Before pixels change: locked layer (message box), hidden layer with
    // "NoDrawToHL" (status text), empty tone image (message box, only with
    // editLayerOnly).
    bool CanEditCurrentLayer(bool editLayerOnly);
    // True while the drag auto-scroll runs or has just been started.
    bool AutoScrollIfNeeded();
    void StartPointAutoScroll();
    void StopPointAutoScroll();
    void UpdateEffectField(int effect);
    void ShowDragStatus(const CPoint& start, const CPoint& end);
    void ShowRectStatus(const CRect& rect);

private:
    CRuvo2Data* m_data;
    CRuvo2View* m_view;
    uint8_t m_dragState = kDragNone;
    int16_t m_dragMode = 0;
    bool m_pointAutoScroll = false;
};
