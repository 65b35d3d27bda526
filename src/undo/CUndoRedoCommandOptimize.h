#pragma once
// Mix-in of the commands that change the edit layer, page or palette: with
// "Opt_ChangeEditObj" on, a new one may fold into the last command of the
// undo list, or cancel it out when it returns to where that command started.
//
// The command only decides; the undo manager acts on the answer (drops the
// last command, or counts it again and redraws its history row) and then
// deletes this command. A command never edits the list itself.
class CUndoRedoCommand;

class CUndoRedoCommandOptimize {
public:
    virtual ~CUndoRedoCommandOptimize() = default;
    // Asked first, after a successful first run, with the newest command of
    // the undo list: true when the two together change nothing, so that
    // both go.
    virtual bool CancelsOut(const CUndoRedoCommand& /*last*/) const { return false; }
    // Asked next: true when last now leads to where this command leads
    // (this command's change folded into it), so that this one goes.
    virtual bool MergeWith(CUndoRedoCommand& /*last*/) { return false; }
};
