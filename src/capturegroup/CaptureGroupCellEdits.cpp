/*
 * Connects the cells of the capture-group lists with parts and frames: some functions give a
 * cell's text or number, the others turn an edit into a command. Apart from the grouping toggle,
 * an edit copies the item, changes the copy and wraps it in a property command with one record,
 * whose kind names the attribute concerned. The item itself stays untouched until the caller
 * executes the command. A null result means there is nothing to execute, for instance because the
 * column is not one the function handles.
 */
#include "capturegroup/CaptureGroupCellEdits.h"

#include <algorithm>

#include "capture/CCapturePart.h"
#include "capture/CaptureLimits.h"
#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupCommandParts.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "core/CPage.h"
#include "core/CRuvo2Palette.h"
#include "core/CanvasLimits.h"
#include "core/DelayUnit.h"
#include "core/TextFunctions.h"

namespace {

using PC = CaptureGroupPartColumn;
using FC = CaptureGroupFrameColumn;

std::unique_ptr<CCaptureCommand> PartCommand(uint8_t kind, int index, std::unique_ptr<CCaptureGroupPart> values) {
    auto command = std::make_unique<CCaptureGroupCommandPartProperty>(kind);
    // The -1 takes the place of the group index, as the callers know only the part's index.
    command->AddRecord(index, -1, std::move(values));
    return command;
}

std::unique_ptr<CCaptureCommand> FrameCommand(uint8_t kind, int index, std::unique_ptr<CCaptureGroupFrame> values) {
    auto command = std::make_unique<CCaptureGroupCommandFrameProperty>(kind);
    command->AddRecord(index, std::move(values));
    return command;
}

// A full copy, so that a later comparison with the original finds nothing but the edit.
std::unique_ptr<CCaptureGroupPart> CopyOf(const CCaptureGroupPart& part) {
    auto copy = std::make_unique<CCaptureGroupPart>(part);
    copy->CopyFrom(part);
    return copy;
}

std::unique_ptr<CCaptureGroupFrame> CopyOf(const CCaptureGroupFrame& frame) {
    auto copy = std::make_unique<CCaptureGroupFrame>(frame);
    copy->CopyFrom(frame);
    return copy;
}

const char* Mark(bool on) { return on ? "○" : "×"; }

}  // namespace

std::string GetCaptureGroupPartCellText(const CCaptureGroupGroupData& data, const CCaptureGroupPart& part, int column) {
    int value = 0;
    // Numeric columns are settled first through the same reader the edits use, so the cell shows
    // the number that an edit starts from. The switch handles the rest.
    if (ReadCaptureGroupPartInt(part, column, value)) return std::to_string(value);
    switch (PC(column)) {
    case PC::use: return Mark(part.m_use);
    // Off is shown as a blank here, not as the cross used for the use column.
    case PC::transparent: return part.m_transparent ? "○" : " ";
    case PC::flip: return GetCapturePartFlipName(part.m_invert);
    case PC::rotate: return GetCapturePartRotateName(part.m_rotate);
    case PC::blend: return GetCapturePartBlendName(part.m_bondMode);
    case PC::sourcePage: {
        const CPage* page = part.GetSourcePage(data);
        // Page index 3 shows as "3: " and the page's name; if the page cannot be found, a cross
        // replaces the number as well.
        return page ? FormatString("%d: %s", part.m_pageIndex, page->GetName().c_str()) : "×";
    }
    case PC::palette: {
        // -1 means that no palette is specified, which is shown differently from an index whose
        // palette cannot be found.
        if (part.m_paletteIndex == -1) return "未指定";
        const CRuvo2Palette* palette = part.GetSourcePalette(data, true);
        return palette ? FormatString("%d: %s", part.m_paletteIndex, palette->GetName().c_str()) : "-";
    }
    default: return {};
    }
}

std::string GetCaptureGroupFrameCellText(const CCaptureGroupGroupData* data, const CCaptureGroupFrame& frame,
                                         int column, int delayUnit) {
    switch (FC(column)) {
    case FC::use: return Mark(frame.m_use);
    case FC::group: {
        // Without group data, or with an index that leads to no group, the bare number is shown.
        const CCaptureGroupGroup* group = data ? frame.GetGroup(*data) : nullptr;
        return group ? FormatString("%d: %s", frame.m_groupIndex, group->m_name.c_str())
                     : std::to_string(frame.m_groupIndex);
    }
    // The text comes from CFrameInt::Format, while edits read the plain number through GetValue.
    case FC::x: return frame.m_x.Format();
    case FC::y: return frame.m_y.Format();
    case FC::delay: return std::to_string(frame.GetDelay(delayUnit));
    case FC::afterMode: {
        const char* name = GetAfterModeName(frame.GetAfterMode());
        // The name can be null, and building a std::string from a null pointer is undefined.
        return name ? name : "";
    }
    default: return {};
    }
}

// Decides which part columns count as numbers. The text function and MakeCaptureGroupPartIntEdit
// both depend on false for the other columns; value is then left as it was.
bool ReadCaptureGroupPartInt(const CCaptureGroupPart& part, int column, int& value) {
    switch (PC(column)) {
    case PC::destX: value = part.m_dest.x; return true;
    case PC::destY: value = part.m_dest.y; return true;
    case PC::alpha: value = part.m_alpha; return true;
    case PC::sourceX: value = part.m_srcRect.left; return true;
    case PC::sourceY: value = part.m_srcRect.top; return true;
    case PC::width: value = part.m_srcRect.Width(); return true;
    case PC::height: value = part.m_srcRect.Height(); return true;
    default: return false;
    }
}

// Limits the number to the column's range, applies it to a copy and returns null if the part is
// locked, the column is not numeric or the limited number equals the old one.
std::unique_ptr<CCaptureCommand> MakeCaptureGroupPartIntEdit(const CCaptureGroupPart& part, int index, int column,
                                                             int value) {
    int old = 0;
    if (part.m_lock || !ReadCaptureGroupPartInt(part, column, old)) return nullptr;
    const CanvasLimits& limits = GetCanvasLimits();
    auto values = CopyOf(part);
    CRect& source = values->m_srcRect;
    uint8_t kind = 0;
    switch (PC(column)) {
    // A destination may lie up to one full canvas limit on either side of zero: with a limit of
    // 1000, an input of -1500 becomes -1000.
    case PC::destX: value = std::clamp(value, -limits.width, limits.width), values->m_dest.x = value, kind = 3; break;
    case PC::destY: value = std::clamp(value, -limits.height, limits.height), values->m_dest.y = value, kind = 4; break;
    case PC::alpha: value = std::clamp(value, 0, 100), values->SetAlpha(value), kind = 9; break;
    case PC::sourceX:
        value = std::clamp(value, 0, limits.width - 1);
        // Moves the whole rectangle so that the width survives: left 10 and right 26 with a new
        // value of 30 shift by 20 to 30 and 46.
        source.OffsetRect(value - source.left, 0);
        kind = 11;
        break;
    case PC::sourceY:
        value = std::clamp(value, 0, limits.height - 1);
        source.OffsetRect(0, value - source.top);
        kind = 12;
        break;
    // The left edge stays and the right one follows: left 10 with width 20 puts right at 30. The
    // minimum of 1 keeps the rectangle from becoming empty.
    case PC::width: value = std::clamp(value, 1, limits.width), source.right = source.left + value, kind = 13; break;
    // This branch is the height column, since the reader above has already turned away non-numeric
    // ones. A column added to the reader needs its own case here, or it would be edited as a
    // height.
    default: value = std::clamp(value, 1, limits.height), source.bottom = source.top + value, kind = 14; break;
    }
    // Compared after limiting, so 150 entered for an alpha of 100 becomes 100 and gives no
    // command.
    if (value == old) return nullptr;
    return PartCommand(kind, index, std::move(values));
}

std::unique_ptr<CCaptureCommand> MakeCaptureGroupPartToggle(const CCaptureGroupPart& part, int index, int column) {
    // Grouping has its own command, which takes the new flag directly instead of a changed copy.
    if (PC(column) == PC::grouped)
        return part.m_lock ? nullptr
                           : std::make_unique<CCaptureGroupCommandPartGroup>(index, uint8_t(!part.IsGrouped()));
    // The lock column is exempt, as a locked part could otherwise not be unlocked from its cell.
    if (part.m_lock && PC(column) != PC::lock) return nullptr;
    auto values = CopyOf(part);
    switch (PC(column)) {
    case PC::use: values->m_use = !part.m_use; return PartCommand(1, index, std::move(values));
    case PC::lock: values->m_lock = !part.m_lock; return PartCommand(2, index, std::move(values));
    case PC::transparent:
        values->SetTransparent(!part.m_transparent, true);
        return PartCommand(5, index, std::move(values));
    default: return nullptr;
    }
}

std::unique_ptr<CCaptureCommand> MakeCaptureGroupPartChoice(const CCaptureGroupPart& part, int index, int column,
                                                            int value) {
    if (part.m_lock) return nullptr;
    auto values = CopyOf(part);
    uint8_t kind = 0;
    switch (PC(column)) {
    case PC::flip: values->SetInvert(value), kind = 6; break;
    case PC::rotate: values->m_rotate = uint8_t(value), kind = 7; break;
    case PC::blend: values->SetBondMode(value), kind = 8; break;
    // Negative choices end at page 0, whereas a palette may go down to -1, its unspecified state.
    case PC::sourcePage: values->m_pageIndex = std::max(value, 0), kind = 10; break;
    case PC::palette: values->m_paletteIndex = std::max(value, -1), kind = 15; break;
    default: return nullptr;
    }
    // The copy is compared, not the chosen value, so adjustments made on the way count: -5 for a
    // palette already at -1 becomes -1 and gives null.
    if (values->IsSameAttributes(part)) return nullptr;
    return PartCommand(kind, index, std::move(values));
}

// Replaces all four edges through one command, where the integer edits change one column at a
// time. The rectangle is used as given, without limiting.
std::unique_ptr<CCaptureCommand> MakeCaptureGroupPartSourceRectEdit(const CCaptureGroupPart& part, int index,
                                                                    const CRect& rect) {
    if (rect == part.m_srcRect) return nullptr;
    auto values = CopyOf(part);
    values->m_srcRect = rect;
    return PartCommand(17, index, std::move(values));
}

bool ReadCaptureGroupFrameInt(const CCaptureGroupFrame& frame, int column, int delayUnit, int& value) {
    switch (FC(column)) {
    case FC::group: value = frame.m_groupIndex; return true;
    case FC::x: value = frame.m_x.GetValue(); return true;
    case FC::y: value = frame.m_y.GetValue(); return true;
    // The number depends on delayUnit, so an edit based on it must be given the same unit.
    case FC::delay: value = frame.GetDelay(delayUnit); return true;
    default: return false;
    }
}

std::unique_ptr<CCaptureCommand> MakeCaptureGroupFrameIntEdit(const CCaptureGroupFrame& frame, int index, int column,
                                                              int value, int delayUnit) {
    auto values = CopyOf(frame);
    switch (FC(column)) {
    case FC::group:
        // The same range as in the batch correction of frames.
        value = std::clamp(value, 0, 65535);
        if (value == frame.m_groupIndex) return nullptr;
        values->m_groupIndex = value;
        return FrameCommand(2, index, std::move(values));
    case FC::x:
    // Both coordinates share this path; the column selects the field to change and the command
    // kind, 3 for x and 4 for y.
    case FC::y: {
        value = std::clamp(value, -kCaptureFramePositionLimit, kCaptureFramePositionLimit);
        CFrameInt& coordinate = FC(column) == FC::x ? values->m_x : values->m_y;
        if (coordinate.GetValue() == value) return nullptr;
        coordinate.SetValue(value);
        return FrameCommand(FC(column) == FC::x ? 3 : 4, index, std::move(values));
    }
    case FC::delay: {
        value = ClampDelayInUnit(value, delayUnit);
        // The comparison is made in the displayed unit, so entering the shown number again gives
        // no command and leaves the stored delay exactly as it was, even if the unit is coarser.
        if (frame.GetDelay(delayUnit) == value) return nullptr;
        values->SetDelay(value, delayUnit, true);
        return FrameCommand(5, index, std::move(values));
    }
    default: return nullptr;
    }
}

// Gives a command at every call, since flipping the flag is always a change.
std::unique_ptr<CCaptureCommand> MakeCaptureGroupFrameUseToggle(const CCaptureGroupFrame& frame, int index) {
    auto values = CopyOf(frame);
    values->m_use = !frame.m_use;
    return FrameCommand(1, index, std::move(values));
}

std::unique_ptr<CCaptureCommand> MakeCaptureGroupFrameRelativeToggle(const CCaptureGroupFrame& frame, int index,
                                                                     int column) {
    if (FC(column) != FC::x && FC(column) != FC::y) return nullptr;
    auto values = CopyOf(frame);
    CFrameInt& coordinate = FC(column) == FC::x ? values->m_x : values->m_y;
    // Only the relative setting is flipped here. The command uses the same kinds, 3 and 4, as the
    // number edits of these columns.
    coordinate.SetRelative(!coordinate.IsRelative());
    return FrameCommand(FC(column) == FC::x ? 3 : 4, index, std::move(values));
}

std::unique_ptr<CCaptureCommand> MakeCaptureGroupFrameChoice(const CCaptureGroupFrame& frame, int index, int column,
                                                             int value) {
    auto values = CopyOf(frame);
    if (FC(column) == FC::group) {
        // A negative value counts as no choice, both here and for the after mode below.
        if (value < 0 || value == frame.m_groupIndex) return nullptr;
        values->m_groupIndex = value;
        return FrameCommand(2, index, std::move(values));
    }
    // Past the group case only the after mode is left; any other column ends here with null.
    if (FC(column) != FC::afterMode || value < 0 || value == frame.GetAfterMode()) return nullptr;
    values->SetAfterMode(value, true);
    return FrameCommand(6, index, std::move(values));
}
