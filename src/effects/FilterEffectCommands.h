#pragma once
// The image menu's filter, decoration and colour substitution items, and the
// option dialogs of those with options as their commands reach them.
class CPreviewCommand;

class IFilterEffectDialogs {
public:
    virtual ~IFilterEffectDialogs() = default;
    // Runs the option dialog of the image menu item id modally on the
    // command's preview interface (RefreshPreview with the item's options
    // record, StopPreview on cancel); true on OK with the last preview left
    // applied.
    virtual bool Run(int id, CPreviewCommand& command) = 0;
};

// Returns the previous one; the items with options are registered while
// dialogs are installed.
IFilterEffectDialogs* SetFilterEffectDialogs(IFilterEffectDialogs* dialogs);
IFilterEffectDialogs* GetFilterEffectDialogs();

// Adds the items to the view's image-command table.
void RegisterFilterEffectCommands();
