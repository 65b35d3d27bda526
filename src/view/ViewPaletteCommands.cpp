/*
 * Holds one program-wide pointer to the installed palette command handler, null at first; the
 * caller gets the replaced pointer back undeleted.
 */
#include "view/ViewPaletteCommands.h"

namespace {

IViewPaletteCommands*& Installed() {
    static IViewPaletteCommands* commands = nullptr;
    return commands;
}

}  // namespace

IViewPaletteCommands* SetViewPaletteCommands(IViewPaletteCommands* commands) {
    IViewPaletteCommands* previous = Installed();
    Installed() = commands;
    return previous;
}

IViewPaletteCommands* GetViewPaletteCommands() { return Installed(); }
