#pragma once
// A command for one editing view given beside the main frame's menus, bars
// and keys (a history click, a repeat of the last export): it takes the road
// every command takes (core/CommandRoad.h), the main frame's when the view is
// the active one, else the view's own rule.
class IUndoRedoView;

// True when it ran; false when the rule disabled it or the view takes no commands.
bool RunViewCommand(IUndoRedoView& view, int id);
