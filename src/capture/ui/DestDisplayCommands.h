#pragma once
// The display commands both destination windows share: zoom, 1:1, the onion
// switches, the background, centre-line and bound-box colours, the centre
// line and the fixed screen. Each window adds its own tools, nudges and steps.
#include <string>
#include <vector>

#include "controls/CFloatingWnd.h"

class CCaptureFrameDestBaseImageWnd;
class CCmdUI;
class QWidget;

// The command ids both destination windows know.
struct DestCommandIds {
    enum : int {
        ID_SHOW_DEST = 33823,
        ID_TOOL_MOVE = 33824,
        ID_TOOL_ROUPE = 33825,
        ID_TOOL_PALM = 33826,
        ID_EDIT_UNIT1 = 33827,
        ID_EDIT_UNIT2 = 33914,
        ID_NUDGE_UP = 33828,
        ID_NUDGE_DOWN = 33829,
        ID_NUDGE_LEFT = 33830,
        ID_NUDGE_RIGHT = 33831,
        ID_UNDO = 33791,
        ID_REDO = 33792,
        ID_PREV2 = 33833,
        ID_PREV1 = 33834,
        ID_NEXT1 = 33932,
        ID_ONIONSKIN = 33929,
        ID_BOX_WHITE = 33850,
        ID_BOX_OTHER = 33854,
        ID_BG_WHITE = 33835,
        ID_BG_BLACK = 33836,
        ID_BG_OTHER = 33837,
        ID_CENTERLINE = 33838,
        ID_LINE_WHITE = 33839,
        ID_LINE_OTHER = 33843,
        ID_CANVAS_AUTO = 34018,
        ID_CANVAS_FIXED = 34019,
        ID_CANVAS_CONFIGURE = 34020,
        ID_ZOOM_IN = 32771,
        ID_ZOOM_OUT = 32772,
        ID_ACTUAL_SIZE = 33562,
    };
};

// With them the tools and edit units (the window's tool bars show the
// change) and the nudges' states. False when the id is not one of them. iniName is the window's settings file
// (the fixed screen is written there when it changes).
bool RunDestDisplayCommand(CCaptureFrameDestBaseImageWnd& pane, int id, const std::string& iniName, QWidget* parent);
bool UpdateDestDisplayCommand(const CCaptureFrameDestBaseImageWnd& pane, CCmdUI& ui);
// The one-dot nudges; false when the id is none of them.
bool RunDestNudgeCommand(CCaptureFrameDestBaseImageWnd& pane, int id);
// "name [ x2 ]" (or "name [ x1/2 ]" below 1:1) as the window's title.
void SetDestWindowTitle(QWidget& window, const char* name, int zoom);
// The fixed keys of the destination windows: nudges, zoom, 1:1, undo and
// redo, and the window's own steps and delete (0 for none).
std::vector<PanelKey> DestKeyTable(int prevId, int nextId, int deleteId);
