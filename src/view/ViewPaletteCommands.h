#pragma once
// The palette panel's commands of the main menu, the keys and the mouse keys
// reach the editing view, which hands them on to the palette panel the
// application installed (the panel lives above the view). Without one they
// are not the view's.
class CCmdUI;

class IViewPaletteCommands {
public:
    virtual ~IViewPaletteCommands() = default;
    virtual bool IsPaletteCommand(int id) const = 0;
    virtual void RunPaletteCommand(int id) = 0;
    virtual void UpdatePaletteCommand(CCmdUI& ui) = 0;
};

// Returns the previous one; null removes it.
IViewPaletteCommands* SetViewPaletteCommands(IViewPaletteCommands* commands);
IViewPaletteCommands* GetViewPaletteCommands();
