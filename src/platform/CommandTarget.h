#pragma once
// Something that handles commands (menu items, tool-bar buttons, shortcut
// keys): a view, a document, a frame, a panel. Commands travel along a chain
// of these; the first that handles a command runs it.
class CCmdUI;

class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // Runs the command; false when this target has no handler for it.
    virtual bool OnCommand(int id) = 0;
    // Lets the target's update rule set the item's state; false when the
    // target has no rule for the command.
    virtual bool OnUpdateCommand(CCmdUI& ui) {
        (void)ui;
        return false;
    }
    // Whether OnCommand would handle the id.
    virtual bool HasCommand(int id) const = 0;
};
