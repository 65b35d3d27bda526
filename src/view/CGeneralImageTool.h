#pragma once
// The default tool of every secondary image pane and the base of the panes'
// own tools: it binds a CTool to one CGeneralImageWnd, turns the wheel into
// zoom or scroll ("WheelMode", "CtrlWheelMode" of the tool settings) and
// offers auto-scroll and coordinate conversion to its subclasses.
#include "core/CTool.h"

class CGeneralImageWnd;

class CGeneralImageTool : public CTool {
public:
    explicit CGeneralImageTool(CGeneralImageWnd* window, int toolId = 0) : m_window(window), m_toolId(toolId) {}

    ICaptureWindow* GetWnd() const override;
    bool OnMouseWheel(uint16_t flags, int16_t delta, CPoint screenPoint) override;
    virtual int GetToolId() const { return m_toolId; }

    CGeneralImageWnd* GetImageWnd() const { return m_window; }
    // The window's ClientToImage with scroll.
    CPoint ClientToImage(CPoint client) const;
    // True while the window's auto-scroll runs or when it starts it now; a
    // dragging tool then skips its own move step.
    bool StartAutoScroll();

private:
    CGeneralImageWnd* m_window;
    int m_toolId;
};
