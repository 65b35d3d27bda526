#pragma once
// What an edit in a cell of the pattern, frame and part lists means: the
// numbers a cell shows for editing and the property command of one element
// that a typed value, a toggle or the "*" key makes. An entry that equals the
// current value after clamping makes no command; a toggle always makes one.
#include <memory>
#include <string>

class CCaptureCommand;
class CCaptureFrame;
class CCapturePart;
class CCapturePattern;
class CRuvo2View;

enum class CaptureFrameColumn : int { number = 0, image, name, use, x, y, delay, afterMode };
enum class CapturePartColumn : int {
    number = 0,
    image,
    destX,
    destY,
    visibleLayer,
    transparent,
    flip,
    rotate,
    blend,
    alpha,
    sourceView,
    sourcePage,
    sourceLayer,
    sourceX,
    sourceY,
    width,
    height,
    palette
};

// The number an integer cell edits; false for a column without one.
bool ReadFrameCellInt(const CCaptureFrame& frame, int column, int delayUnit, int& value);
bool ReadPartCellInt(const CCapturePart& part, int column, int& value);

std::unique_ptr<CCaptureCommand> MakeFrameIntEdit(const CCaptureFrame& frame, int index, int column, int value,
                                                  int delayUnit);
std::unique_ptr<CCaptureCommand> MakeFrameNameEdit(const CCaptureFrame& frame, int index, const std::string& name);
std::unique_ptr<CCaptureCommand> MakeFrameUseToggle(const CCaptureFrame& frame, int index);
// "*" on the X or Y cell: the coordinate turns relative or absolute, its number kept.
std::unique_ptr<CCaptureCommand> MakeFrameRelativeToggle(const CCaptureFrame& frame, int index, int column);
std::unique_ptr<CCaptureCommand> MakePartIntEdit(const CCapturePart& part, int index, int column, int value);
// 使用レイヤ and 透過; the value chosen also becomes the default of new parts.
std::unique_ptr<CCaptureCommand> MakePartToggle(const CCapturePart& part, int index, int column);
// A choice in a combo cell, always a command: the frame's after-display mode
// (it becomes the default of new frames), the part's flip, rotate code or
// blend mode. None for another column.
std::unique_ptr<CCaptureCommand> MakeFrameAfterModeEdit(const CCaptureFrame& frame, int index, int mode);
std::unique_ptr<CCaptureCommand> MakePartOptionEdit(const CCapturePart& part, int index, int column, int value);
// The source pickers: the part's image (its page, layer and palette links
// resolved again), or the number of its page, layer or palette (-1: none).
std::unique_ptr<CCaptureCommand> MakePartSourceViewEdit(const CCapturePart& part, int index, CRuvo2View* view);
std::unique_ptr<CCaptureCommand> MakePartLinkEdit(const CCapturePart& part, int index, int column, int number);
std::unique_ptr<CCaptureCommand> MakePatternNameEdit(const CCapturePattern& pattern, int index,
                                                     const std::string& name);
