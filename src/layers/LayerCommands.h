#pragma once
// The layer commands of the main menu "レイヤ(&L)" and the layer tool bar, as
// the layer panel will offer them: each builds one layer command and runs
// it through the view's undo manager with its error shown. The application
// installs one CViewLayerCommands (SetViewLayerCommands) and one
// CLayerPicker (EditorServices::layerPicker).
#include <functional>
#include <memory>

#include "engine/EditorServices.h"
#include "view/ViewLayerCommands.h"

class CUndoRedoCommand;

namespace LayerCommandId {
enum : int {
    kAdd = 33064,
    kAddTop = 33021,
    kAddBottom = 33022,
    kAddAbove = 33023,
    kAddBelow = 33024,
    kPlaceTop = 33314,  // to 33317: the place of kAdd
    kPlaceBottom = 33317,
    kRemove = 33026,
    kReplicate = 33029,
    kLock = 33311,
    kGroup = 33312,
    kSelectAll = 33062,
    kSelectCancel = 33063,
    kEditTop = 33056,  // to 33059: kinds 0 to 3
    kEditBottom = 33059,
    kEditUpWrap = 34040,
    kEditDownWrap = 34041,
    kEditGroupUp = 34069,
    kEditGroupDown = 34070,
    kSortTop = 33031,
    kSortUp = 33032,
    kSortDown = 33060,
    kSortBottom = 33034,
    kSortInvert = 33370,
    kColorDefault = 33963,
    kColorOther = 33968,
    kMergeDown = 33035,  // kinds 0 to 2 of the merge; kMergeSelected is kind 3
    kMergeShown = 33036,
    kMergeAll = 33037,
    kMergeSelected = 33061,
    kPasteToNewLayer = 33219,
    kCopyLayers = 34058,
    kPasteLayers = 34059,
    kLayerProperties = 33030,
    kPageProperties = 33367,
    kPagesDelayAll = 33896,
};
}

// The dialogs of the layer and page property commands and of all delays live
// with the panels' windows; the application installs how they open. Without
// one those commands are disabled.
using LayerDialogRunner = std::function<void(CRuvo2View& view, int id)>;
void SetLayerDialogRunner(LayerDialogRunner run);

// The row colour of a colour command, or none for other ids.
bool LayerItemColorOfCommand(int id, int32_t& color);

class CViewLayerCommands : public IViewLayerCommands {
public:
    bool IsLayerCommand(int id) const override;
    void RunLayerCommand(CRuvo2View& view, int id) override;
    void UpdateLayerCommand(CRuvo2View& view, CCmdUI& ui) override;
    bool RunViewlessCommand(int id) override;
    bool UpdateViewlessCommand(CCmdUI& ui) override;
};

class CLayerPicker : public ILayerPicker {
public:
    void EnsureLayerVisible(int layerIndex) override;
    void ChangeEditLayer(int layerIndex) override;
};
