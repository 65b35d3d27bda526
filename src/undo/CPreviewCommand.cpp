/*
 * Steers a preview command through its end, read, begin and update calls, and does no preview work
 * when the command is null.
 */
#include "undo/CPreviewCommand.h"

bool RefreshPreview(CPreviewCommand* command, const CPreviewParams& params) {
    if (!command) return false;
    if (command->IsPreviewing()) command->EndPreview(false);
    command->ReadParams(params);
    command->BeginPreview();
    return command->UpdatePreview();
}

void StopPreview(CPreviewCommand* command) {
    if (command && command->IsPreviewing()) command->EndPreview(true);
}

void RunInPlaceOfPreview(CPreviewCommand* command, const std::function<void()>& run) {
    const bool previewing = command && command->IsPreviewing();
    if (previewing) command->EndPreview(false);
    run();
    // Uses the state read before the first EndPreview, since the preview may already count as
    // ended here.
    if (previewing) command->EndPreview(true);
}
