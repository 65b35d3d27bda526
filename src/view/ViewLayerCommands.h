#pragma once
// The layer commands of the main menu, the layer tool bar and the keys reach
// the editing view, which hands them on to whoever the application installed
// (the layer commands live above the view). Without one they are not the
// view's.
class CCmdUI;
class CRuvo2View;

class IViewLayerCommands {
public:
    virtual ~IViewLayerCommands() = default;
    virtual bool IsLayerCommand(int id) const = 0;
    virtual void RunLayerCommand(CRuvo2View& view, int id) = 0;
    virtual void UpdateLayerCommand(CRuvo2View& view, CCmdUI& ui) = 0;
    // The few that need no document (the add places, the destination
    // window) while no view is there; false for every other id.
    virtual bool RunViewlessCommand(int id) = 0;
    virtual bool UpdateViewlessCommand(CCmdUI& ui) = 0;
};

// Returns the previous one; null removes it.
IViewLayerCommands* SetViewLayerCommands(IViewLayerCommands* commands);
IViewLayerCommands* GetViewLayerCommands();
