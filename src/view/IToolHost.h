#pragma once
// What the drawing tools ask of the main frame beyond the view shell:
// enabling and disabling option-bar controls, sending a command to the main
// window, and the layer panel's pick of the layer under the cursor. The
// application shell installs one; without one nothing happens (and the
// engine's own pick serves the layer pick).
class CRuvo2View;

class IToolHost {
public:
    virtual ~IToolHost() = default;
    virtual void EnableOptionBarControl(int control, bool enabled) = 0;
    // WM_COMMAND to the main window.
    virtual void SendMainWindowCommand(int id) = 0;
    // The layer whose colour is under the cursor becomes the edit layer
    // (the layer panel's pick); false when the panel cannot do it.
    virtual bool SelectLayerAtCursor(CRuvo2View& view) = 0;
};

IToolHost* GetToolHost();
// Installs a host (none removes it); returns the previous one.
IToolHost* SetToolHost(IToolHost* host);
