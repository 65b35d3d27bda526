/*
 * Holds one program-wide pointer to the installed layer command handler; it starts null, and
 * replacing it deletes nothing.
 */
#include "view/ViewLayerCommands.h"

namespace {

IViewLayerCommands*& Installed() {
    static IViewLayerCommands* commands = nullptr;
    return commands;
}

}  // namespace

IViewLayerCommands* SetViewLayerCommands(IViewLayerCommands* commands) {
    IViewLayerCommands* previous = Installed();
    Installed() = commands;
    return previous;
}

IViewLayerCommands* GetViewLayerCommands() { return Installed(); }
