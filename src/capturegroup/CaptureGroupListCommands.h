#pragma once
// The edit commands of the capture-group window's lists (cut, copy, paste,
// delete, duplicate), their enabled state and the lists' context menus.
#include <memory>

class CBaseDataPtrArray;
class CCaptureCommand;
class CCmdUI;

enum class CaptureGroupListKind { group, part, frame };

enum : int {
    ID_CAPTURE_GROUP_CUT = 33793,
    ID_CAPTURE_GROUP_COPY = 33794,
    ID_CAPTURE_GROUP_PASTE = 33795,
    ID_CAPTURE_GROUP_DELETE = 33796,
    ID_CAPTURE_GROUP_DUPLICATE = 33797
};

bool IsCaptureGroupEditCommand(int id);
// The command of 33793, 33795, 33796 or 33797 for the list; a cut copies the
// selection first. None for another id.
std::unique_ptr<CCaptureCommand> MakeCaptureGroupEditCommand(CaptureGroupListKind kind, const CBaseDataPtrArray& items,
                                                             int id);
// The selected elements in array order on the clipboard under the list's
// format; false when nothing went there.
bool CopyCaptureGroupSelection(CaptureGroupListKind kind, const CBaseDataPtrArray& items);
// The state of 33793-33797; false for another command.
bool UpdateCaptureGroupEditCommand(CaptureGroupListKind kind, const CBaseDataPtrArray* items, CCmdUI& ui);
// Sub-menus of the context menu resource for an item and for the empty area.
int CaptureGroupItemMenuIndex(CaptureGroupListKind kind);
int CaptureGroupBlankMenuIndex(CaptureGroupListKind kind);
