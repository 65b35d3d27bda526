#pragma once
// The take-in size commands both capture windows offer: size modes 33802
// (first part's size), 33803 (every time) and 33804 (fixed), and the fixed
// size dialog 33818, on the settings of the window's take-in tool.
class CCmdUI;
class QWidget;
struct CaptureToolSettings;

enum : int {
    ID_TAKE_IN_SIZE_FIRST_PART = 33802,
    ID_TAKE_IN_SIZE_EVERY_TIME = 33803,
    ID_TAKE_IN_SIZE_FIXED = 33804,
    ID_TAKE_IN_FIXED_SIZE = 33818
};

enum class TakeInSizeResult { notMine, unchanged, modeChanged };
TakeInSizeResult RunTakeInSizeCommand(int id, CaptureToolSettings& settings, QWidget* parent);
// False for another command.
bool UpdateTakeInSizeCommand(const CaptureToolSettings& settings, CCmdUI& ui);
