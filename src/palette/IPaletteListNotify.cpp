/*
 * Keeps one program-wide pointer to the installed listener and hands out a static default object
 * while that pointer is null. The base class's three change handlers rebind the view's engine and
 * ignore the scroll flag, while its two redraw handlers do nothing. An override that skips the
 * base handler therefore also skips the rebind.
 */
#include "palette/IPaletteListNotify.h"

#include "undo/IUndoRedoView.h"

namespace {

IPaletteListNotify*& Installed() {
    static IPaletteListNotify* notify = nullptr;
    return notify;
}

// The engine keeps the colour table of the palette it was bound to.
void Rebind(IUndoRedoView& view) { view.RebindEngine(); }

}  // namespace

void IPaletteListNotify::OnPaletteListChanged(IUndoRedoView& view, bool) { Rebind(view); }
void IPaletteListNotify::OnEditPaletteSelected(IUndoRedoView& view, bool) { Rebind(view); }
void IPaletteListNotify::OnEditPaletteChanged(IUndoRedoView& view, bool) { Rebind(view); }
void IPaletteListNotify::RedrawPaletteListRow(IUndoRedoView&, int) {}
void IPaletteListNotify::RedrawEditPagePalette(IUndoRedoView&) {}

IPaletteListNotify& GetPaletteListNotify() {
    static IPaletteListNotify fallback;
    return Installed() ? *Installed() : fallback;
}

IPaletteListNotify* SetPaletteListNotify(IPaletteListNotify* notify) {
    IPaletteListNotify* previous = Installed();
    Installed() = notify;
    // The undo commands' refresh gets the same pointer, null included, so both sides switch
    // together.
    SetPaletteListRefresh(notify);
    return previous;
}
