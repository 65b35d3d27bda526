#pragma once
// Root of the mouse tools of windows other than the editing view (image
// panes, colour grids): every mouse operation does nothing by default; a tool
// keeps which button drags and what that drag does (its sub-mode, which only
// the tool gives meaning), and holds the mouse capture of its window while a
// drag runs. Points are client pixels, key flags MK_ bits.
#include <cstdint>

#include "platform/Geometry.h"

// The window a tool captures the mouse to.
class ICaptureWindow {
public:
    virtual ~ICaptureWindow() = default;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
};

class CTool {
public:
    enum DragKind : uint8_t { kDragNone = 0, kDragLeft = 2, kDragRight = 3, kDragMiddle = 4 };

    virtual ~CTool() = default;

    virtual ICaptureWindow* GetWnd() const { return nullptr; }
    virtual void OnSetCursor() {}
    virtual void OnLButtonDown(uint16_t /*flags*/, CPoint /*point*/) {}
    virtual void OnLButtonUp(uint16_t /*flags*/, CPoint /*point*/) {}
    virtual void OnLButtonDblClk(uint16_t /*flags*/, CPoint /*point*/) {}
    virtual void OnRButtonDown(uint16_t /*flags*/, CPoint /*point*/) {}
    virtual void OnRButtonUp(uint16_t /*flags*/, CPoint /*point*/) {}
    virtual void OnRButtonDblClk(uint16_t /*flags*/, CPoint /*point*/) {}
    virtual void OnMButtonDown(uint16_t /*flags*/, CPoint /*point*/) {}
    virtual void OnMButtonUp(uint16_t /*flags*/, CPoint /*point*/) {}
    virtual void OnMButtonDblClk(uint16_t /*flags*/, CPoint /*point*/) {}
    virtual void OnMouseMove(uint16_t /*flags*/, CPoint /*point*/) {}
    virtual void OnMouseLeave() {}
    // True when the wheel was used; otherwise the window's default handling runs.
    virtual bool OnMouseWheel(uint16_t /*flags*/, int16_t /*delta*/, CPoint /*screenPoint*/) { return false; }

    void BeginDrag(uint8_t kind, int16_t subMode);
    // The sub-mode stays as it was.
    void EndDrag();
    // For kDragLeft, kDragRight and kDragMiddle whether that drag runs; for
    // any other value whether any drag runs.
    bool IsDragging(int kind = kDragNone) const;
    int16_t GetSubMode() const { return m_subMode; }
    uint8_t GetDragKind() const { return m_dragKind; }

private:
    int16_t m_subMode = 0;
    uint8_t m_dragKind = kDragNone;
};
