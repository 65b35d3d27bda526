/*
 * Announces a colour format change of the whole document as a single change event.
 */
#include "undo/ColorFormatChange.h"

#include "core/CRuvo2Data.h"
#include "core/ChangeNotifications.h"
#include "undo/IUndoRedoView.h"

void PublishColorFormatChange(IUndoRedoView& view) {
    ChangeEvent event;
    event.kind = ChangeKind::colorFormat;
    event.data = &view.GetData();
    // Casting to void gives the complete object's address, whichever base the reference names.
    event.view = dynamic_cast<const void*>(&view);
    event.scope = ChangeScope::all;
    PublishChange(event);
}
