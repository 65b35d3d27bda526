#pragma once
// Mix-in of the commands that change the edit layer, page or palette: with
// "Opt_ChangeEditObj" on, a new one may fold into the last command of the
// undo list, or cancel it out when it returns to where that command started.
class CUndoRedoList;

class CUndoRedoCommandOptimize {
public:
    virtual ~CUndoRedoCommandOptimize() = default;
    // Asked after a successful first run, before the command is appended.
    // True when this command has been dealt with completely (folded into
    // the last command, through CUndoRedoList::OnLastUndoCommandChanged, or
    // cancelled against it, through CUndoRedoList::CancelLastUndoCommand);
    // the manager then deletes it.
    virtual bool TryMerge(CUndoRedoList& /*list*/) { return false; }
};
