#pragma once
// After a command changed the document's colour count, colour precision or
// bit depth, the floating panels attach to the view again, so the palette
// grid is laid out for the new count and the colour editors take the new
// ranges. Published as a change of the view (ChangeKind::colorFormat).
class IUndoRedoView;

void PublishColorFormatChange(IUndoRedoView& view);
