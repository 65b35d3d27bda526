#pragma once
// The palette panel's commands on many colours of the edit palette at once:
// the colour effects and gradations, sorting and the colour selection
// commands. Each menu id makes one undo command.
#include <memory>

class CRuvo2Data;
class CUndoRedoCommand;
class IUndoRedoView;

// None for an id that is not one of these commands.
std::unique_ptr<CUndoRedoCommand> CreatePaletteColorCommand(int id, IUndoRedoView* view);
bool IsPaletteColorCommand(int id);
// Offered only while the edit palette has a colour selection.
bool PaletteColorCommandNeedsSelection(int id);
// Whether the command is offered for the document (with a view attached).
bool IsPaletteColorCommandEnabled(int id, const CRuvo2Data& data);
// A paste command while the clipboard holds no palette colours.
bool PaletteColorCommandLacksClipboard(int id);
