#pragma once
// The display commands both destination windows share: zoom, 1:1, the onion
// switches, the background, centre-line and bound-box colours, the centre
// line and the fixed screen. Each window adds its own tools, nudges and steps.
#include <string>

class CCaptureFrameDestBaseImageWnd;
class CCmdUI;
class QWidget;

// False when the id is not one of them. iniName is the window's settings file
// (the fixed screen is written there when it changes).
bool RunDestDisplayCommand(CCaptureFrameDestBaseImageWnd& pane, int id, const std::string& iniName, QWidget* parent);
bool UpdateDestDisplayCommand(const CCaptureFrameDestBaseImageWnd& pane, CCmdUI& ui);
