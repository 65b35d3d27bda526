#pragma once
// Capture parts link to pages, layers and palettes by number; after a
// command added, removed or reordered any of them, the parts look their
// links up again. Published as a change of the view (ChangeKind::partLinks).
class IUndoRedoView;

void PublishPartLinksChange(IUndoRedoView& view);
