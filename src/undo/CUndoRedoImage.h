#pragma once
// Base of the commands that change the pixels or the selection of the view's
// document (draw, copy, cut, paste, stamp, effects, selection commands).
#include "undo/CUndoRedoCommand.h"

class CUndoRedoImage : public CUndoRedoCommand {
public:
    using CUndoRedoCommand::CUndoRedoCommand;
};
