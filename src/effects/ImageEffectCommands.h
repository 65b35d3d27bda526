#pragma once
// The image menu's effect items and the view's delete and fill commands,
// made by the effects for the editing view.
#include <memory>

#include "view/CViewShell.h"

// Fills the view's image-command table: every effect without options, and
// the ones with options while effect dialogs are installed.
void RegisterImageEffectCommands();

// The delete (33220, "画像の削除") and fill-with-the-drawing-colour (33221)
// commands; the cut runs the delete.
class CImageEffectViewCommands : public IViewCommands {
public:
    std::unique_ptr<CUndoRedoCommand> CreateImageDeleteCommand(CRuvo2View& view) override;
    std::unique_ptr<CUndoRedoCommand> CreateImageFillCommand(CRuvo2View& view) override;
};
CImageEffectViewCommands& GetImageEffectViewCommands();
