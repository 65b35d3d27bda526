#pragma once
// The cells of the capture-group lists: the text a cell shows and the
// command one cell edit, toggle, "*" or combo choice makes (clamped; none
// when nothing changes or the part is locked).
#include <memory>
#include <string>

#include "platform/Geometry.h"

class CCaptureCommand;
class CCaptureGroupFrame;
class CCaptureGroupGroupData;
class CCaptureGroupPart;

enum class CaptureGroupPartColumn : int {
    number,
    image,
    use,
    lock,
    grouped,
    destX,
    destY,
    transparent,
    flip,
    rotate,
    blend,
    alpha,
    sourcePage,
    sourceX,
    sourceY,
    width,
    height,
    palette
};
enum class CaptureGroupFrameColumn : int { number, image, use, group, x, y, delay, afterMode };

std::string GetCaptureGroupPartCellText(const CCaptureGroupGroupData& data, const CCaptureGroupPart& part, int column);
std::string GetCaptureGroupFrameCellText(const CCaptureGroupGroupData* data, const CCaptureGroupFrame& frame,
                                         int column, int delayUnit);

bool ReadCaptureGroupPartInt(const CCaptureGroupPart& part, int column, int& value);
std::unique_ptr<CCaptureCommand> MakeCaptureGroupPartIntEdit(const CCaptureGroupPart& part, int index, int column,
                                                             int value);
std::unique_ptr<CCaptureCommand> MakeCaptureGroupPartToggle(const CCaptureGroupPart& part, int index, int column);
// Flip, rotate (value: the code), blend, source page and palette (value: the index, -1 "未指定").
std::unique_ptr<CCaptureCommand> MakeCaptureGroupPartChoice(const CCaptureGroupPart& part, int index, int column,
                                                            int value);
// The source rectangle chosen in the part-source editor; none when unchanged.
std::unique_ptr<CCaptureCommand> MakeCaptureGroupPartSourceRectEdit(const CCaptureGroupPart& part, int index,
                                                                    const CRect& rect);

bool ReadCaptureGroupFrameInt(const CCaptureGroupFrame& frame, int column, int delayUnit, int& value);
std::unique_ptr<CCaptureCommand> MakeCaptureGroupFrameIntEdit(const CCaptureGroupFrame& frame, int index, int column,
                                                              int value, int delayUnit);
std::unique_ptr<CCaptureCommand> MakeCaptureGroupFrameUseToggle(const CCaptureGroupFrame& frame, int index);
// "*" on X or Y: the coordinate turns relative, or absolute again.
std::unique_ptr<CCaptureCommand> MakeCaptureGroupFrameRelativeToggle(const CCaptureGroupFrame& frame, int index,
                                                                     int column);
// Group index (column 3) or after-display mode (column 7).
std::unique_ptr<CCaptureCommand> MakeCaptureGroupFrameChoice(const CCaptureGroupFrame& frame, int index, int column,
                                                             int value);
