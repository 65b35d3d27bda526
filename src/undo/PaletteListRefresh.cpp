#include "undo/PaletteListRefresh.h"

#include "undo/IUndoRedoView.h"
#include "undo/PartLinksChange.h"

namespace {

IPaletteListRefresh*& Installed() {
    static IPaletteListRefresh* refresh = nullptr;
    return refresh;
}

}  // namespace

IPaletteListRefresh* SetPaletteListRefresh(IPaletteListRefresh* refresh) {
    IPaletteListRefresh* previous = Installed();
    Installed() = refresh;
    return previous;
}

void RefreshPalettePanel(IUndoRedoView& view, bool scroll) {
    if (IPaletteListRefresh* refresh = Installed()) {
        refresh->OnPaletteListChanged(view, scroll);
    } else {
        // The engine keeps the colour table of the palette it was bound to.
        view.RebindEngine();
    }
    PublishPartLinksChange(view);
}
