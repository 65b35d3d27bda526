#include "layers/ILayerPanelNotify.h"

#include "engine/CImageEditor.h"
#include "undo/IUndoRedoView.h"

namespace {

ILayerPanelNotify*& Installed() {
    static ILayerPanelNotify* notify = nullptr;
    return notify;
}

// The engine keeps pointers to the edit layer and counts of the target and
// locked layers, so every change rebinds.
void Rebind(IUndoRedoView& view) { view.UpdateAfterPageChange(); }

}  // namespace

void ILayerPanelNotify::RefreshAfterLayerChange(IUndoRedoView& view, bool) { Rebind(view); }
void ILayerPanelNotify::UpdateAfterEditLayerChange(IUndoRedoView& view, int, bool) { Rebind(view); }
void ILayerPanelNotify::UpdateAfterSelectionChange(IUndoRedoView& view, int) { Rebind(view); }
void ILayerPanelNotify::UpdateAfterLockChange(IUndoRedoView& view, int) {
    if (CImageEditor* engine = view.GetImageEditor()) engine->CollectTargetLayers();
}
void ILayerPanelNotify::RedrawLayerRows(IUndoRedoView&) {}
void ILayerPanelNotify::RedrawLayerColumn(IUndoRedoView&, int, int) {}
void ILayerPanelNotify::RefreshAfterPageChange(IUndoRedoView& view, bool, bool) { Rebind(view); }
void ILayerPanelNotify::UpdateAfterPageSelectionChange(IUndoRedoView&, int) {}
void ILayerPanelNotify::RedrawPageColumn(IUndoRedoView&, int, int) {}

ILayerPanelNotify& GetLayerPanelNotify() {
    static ILayerPanelNotify fallback;
    return Installed() ? *Installed() : fallback;
}

ILayerPanelNotify* SetLayerPanelNotify(ILayerPanelNotify* notify) {
    ILayerPanelNotify* previous = Installed();
    Installed() = notify;
    return previous;
}
