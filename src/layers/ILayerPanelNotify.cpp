/*
 * Holds the installed layer panel and page list listeners and supplies the default reactions.
 * Layer changes bring the engine up to date, page changes are also handed to the page list, and
 * mere redraws of layer rows do nothing without a panel.
 */
#include "layers/ILayerPanelNotify.h"

#include "engine/CImageEditor.h"
#include "layers/CPageDestImageWnd.h"
#include "undo/IUndoRedoView.h"

namespace {

// Returned by reference so that the setter can assign through it; created on first use, so it also
// works during static initialisation.
ILayerPanelNotify*& Installed() {
    static ILayerPanelNotify* notify = nullptr;
    return notify;
}

IPageListNotify*& PageList() {
    static IPageListNotify* notify = nullptr;
    return notify;
}

// The engine keeps pointers to the edit layer and counts of the target and
// locked layers, so every change rebinds.
void Rebind(IUndoRedoView& view) { view.RebindEngine(); }

}  // namespace

void ILayerPanelNotify::RefreshAfterLayerChange(IUndoRedoView& view, bool) { Rebind(view); }
void ILayerPanelNotify::RefreshLayerList(IUndoRedoView&, bool) {}
void ILayerPanelNotify::UpdateAfterEditLayerChange(IUndoRedoView& view, int, bool) { Rebind(view); }
void ILayerPanelNotify::UpdateAfterSelectionChange(IUndoRedoView& view, int) { Rebind(view); }
// A lock changes only which layers are collected as targets, so the full rebind is not needed.
void ILayerPanelNotify::UpdateAfterLockChange(IUndoRedoView& view, int) {
    if (CImageEditor* engine = view.GetImageEditor()) engine->CollectTargetLayers();
}
void ILayerPanelNotify::RedrawLayerRows(IUndoRedoView&) {}
void ILayerPanelNotify::RedrawLayerColumn(IUndoRedoView&, int, int) {}
// The engine is rebound first, so the page list and the destination window read the new state.
void ILayerPanelNotify::RefreshAfterPageChange(IUndoRedoView& view, bool layersChanged, bool scroll) {
    view.RebindAfterPagesChanged();
    if (PageList()) PageList()->OnPagesChanged(view, layersChanged, scroll);
    RefreshPageDestWindow(&view);
}
void ILayerPanelNotify::UpdateAfterPageSelectionChange(IUndoRedoView& view, int index) {
    if (PageList()) PageList()->OnPageSelectionChanged(view, index);
}
void ILayerPanelNotify::RedrawPageColumn(IUndoRedoView& view, int column, int index) {
    if (PageList()) PageList()->OnPageColumnChanged(view, column, index);
}

// Only the pointer is kept: the listener has to be removed before it is destroyed.
IPageListNotify* SetPageListNotify(IPageListNotify* notify) {
    IPageListNotify* previous = PageList();
    PageList() = notify;
    return previous;
}

IPageListNotify* GetPageListNotify() { return PageList(); }

// Ask again for each notification, since the installed panel can change.
ILayerPanelNotify& GetLayerPanelNotify() {
    static ILayerPanelNotify fallback;
    return Installed() ? *Installed() : fallback;
}

ILayerPanelNotify* SetLayerPanelNotify(ILayerPanelNotify* notify) {
    ILayerPanelNotify* previous = Installed();
    Installed() = notify;
    return previous;
}
