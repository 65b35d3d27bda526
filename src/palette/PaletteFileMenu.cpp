/*
 * Holds one menu pointer, null at the start, which the setter swaps without deleting the old
 * object.
 */
#include "palette/PaletteFileMenu.h"

namespace {
IPaletteFileMenu* g_fileMenu = nullptr;
}

IPaletteFileMenu* SetPaletteFileMenu(IPaletteFileMenu* menu) {
    IPaletteFileMenu* previous = g_fileMenu;
    g_fileMenu = menu;
    return previous;
}

IPaletteFileMenu* GetPaletteFileMenu() { return g_fileMenu; }
