#pragma once
// The zoom levels as commands and settings use them (the table itself and
// its arithmetic live with the engine, engine/ZoomScrollBars.h).
#include <string>
#include <vector>

#include "engine/ZoomScrollBars.h"

int GetZoomLevelCount();
bool IsZoomLevel(int level);
int GetMinZoomLevel();
int GetMaxZoomLevel();
// The level of a fixed-zoom command (32774 ... 32794); 1 for any other id.
int ZoomFromCommand(int command);
// A fixed-zoom command (32774 to 32794).
inline bool IsZoomLevelCommand(int command) { return command >= 32774 && command <= 32794; }
// A zoom list's text of a level: " 等倍" for 1, " 1/n 倍" for -n, " n 倍".
std::string ZoomLevelText(int level);
// The levels a zoom list offers: every level from lowest up, in table order.
std::vector<int> ZoomComboLevels(int lowest);
// "Config\Zoom.ini": "AutoWindowSize", "ClipFloatWndOnAutoWndSize" and
// "MoveCursor" both ways, the modes and "InitZoomFixed" on load only, then
// "InitZoomLast" both ways.
void ExchangeZoomSettings(bool save);
