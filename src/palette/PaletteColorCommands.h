#pragma once
// The palette panel's commands on many colours of the edit palette at once:
// the colour effects and gradations (more join as they are built). Each menu
// id makes one undo command.
#include <memory>

class CUndoRedoCommand;
class IUndoRedoView;

// None for an id that is not one of these commands.
std::unique_ptr<CUndoRedoCommand> CreatePaletteColorCommand(int id, IUndoRedoView* view);
bool IsPaletteColorCommand(int id);
