#pragma once
// The palette panel's commands on many colours of the edit palette at once:
// the colour effects and gradations, sorting and the colour selection
// commands. Each menu id makes one undo command.
#include <memory>

class CUndoRedoCommand;
class IUndoRedoView;

// None for an id that is not one of these commands.
std::unique_ptr<CUndoRedoCommand> CreatePaletteColorCommand(int id, IUndoRedoView* view);
bool IsPaletteColorCommand(int id);
// Offered only while the edit palette has a colour selection.
bool PaletteColorCommandNeedsSelection(int id);
// A paste command while the clipboard holds no palette colours.
bool PaletteColorCommandLacksClipboard(int id);
