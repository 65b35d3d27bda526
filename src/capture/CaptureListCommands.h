#pragma once
// The edit commands of the capture lists (cut, copy, paste, delete,
// duplicate, the selection commands), their enabled state, row drags and the
// context menus, for the list kind that is active.
#include <memory>

#include "capture/ICaptureHost.h"

class CBaseDataPtrArray;
class CCaptureCommand;
class CCmdUI;

enum : int {
    ID_CAPTURE_CUT = 33793,
    ID_CAPTURE_COPY = 33794,
    ID_CAPTURE_PASTE = 33795,
    ID_CAPTURE_DELETE = 33796,
    ID_CAPTURE_DUPLICATE = 33797,
    ID_CAPTURE_PROPERTIES = 33798,
    ID_CAPTURE_SELECT_ALL = 33810,
    ID_CAPTURE_DESELECT_ALL = 33819
};

// The command of 33793, 33795, 33796 or 33797 for the list; a cut copies the
// selection first. None for another id.
std::unique_ptr<CCaptureCommand> MakeCaptureEditCommand(CaptureListKind kind, const CBaseDataPtrArray& items, int id);
// The selected elements and the current one, in array order, on the
// clipboard under the list's format; false when nothing went there.
bool CopyCaptureSelection(CaptureListKind kind, const CBaseDataPtrArray& items);
// The state of the edit and selection commands; others keep theirs. False
// for a command that is not one of them.
bool UpdateCaptureEditCommand(CaptureListKind kind, const CBaseDataPtrArray* items, CCmdUI& ui);
// 33810 (at least two elements; ticked when all are selected) and 33819 (at
// least two selected), for the capture-group lists too. False for another id.
bool UpdateCaptureSelectionCommand(const CBaseDataPtrArray* items, CCmdUI& ui);
// A drag of the rows by offset places, the grabbed row given.
std::unique_ptr<CCaptureCommand> MakeCaptureDragCommand(CaptureListKind kind, int offset, int grabbedItem);
// Sub-menus of the context menu resource; -1 for none.
int CaptureItemMenuIndex(CaptureListKind kind, bool ctrlAndShift);
int CaptureBlankMenuIndex(CaptureListKind kind);
