/*
 * Keeps the application's colour chooser and runs it from a row's current colour.
 */
#include "layers/ItemColorChooser.h"

namespace {
IItemColorChooser* g_chooser = nullptr;
}

IItemColorChooser* SetItemColorChooser(IItemColorChooser* chooser) {
    IItemColorChooser* previous = g_chooser;
    g_chooser = chooser;
    return previous;
}

IItemColorChooser* GetItemColorChooser() { return g_chooser; }

// chosen receives the starting colour before the dialog, so use it only on true.
bool AskItemColor(int32_t current, int32_t& chosen) {
    if (!g_chooser) return false;
    // The default row colour shows as white.
    chosen = current < 0 ? 0xFFFFFF : current;
    return g_chooser->ChooseItemColor(chosen);
}
