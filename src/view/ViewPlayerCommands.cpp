/*
 * Holds the installed player command handler in one global pointer, swapped without deleting the
 * old one.
 */
#include "view/ViewPlayerCommands.h"

#include <utility>

namespace {
IViewPlayerCommands* g_playerCommands = nullptr;
}  // namespace

IViewPlayerCommands* SetViewPlayerCommands(IViewPlayerCommands* commands) {
    return std::exchange(g_playerCommands, commands);
}

IViewPlayerCommands* GetViewPlayerCommands() { return g_playerCommands; }
