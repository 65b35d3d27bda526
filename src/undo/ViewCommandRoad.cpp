#include "undo/ViewCommandRoad.h"

#include "core/CommandRoad.h"
#include "platform/CommandTarget.h"
#include "undo/IUndoRedoView.h"

bool RunViewCommand(IUndoRedoView& view, int id) {
    auto* target = dynamic_cast<ICommandTarget*>(&view);
    if (!target) return false;
    // The main frame's road runs the active view's commands only.
    if (&view == GetActiveUndoRedoView()) return RunOnCommandRoad(*target, id);
    return RunByRule(*target, id);
}
