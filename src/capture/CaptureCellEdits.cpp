/*
 * Turns one cell edit into a property command for one element. Each maker copies the element,
 * changes the copy and wraps it with a property code and the element's index, leaving the element
 * passed in unchanged. Nothing is executed here: the caller gets the command, or null when the
 * column does not fit the maker or a typed entry changes nothing. The index must be that of the
 * element passed in, because the command carries only the index and the copied values.
 */
#include "capture/CaptureCellEdits.h"

#include "capture/CCaptureCommandFrames.h"
#include "capture/CCaptureCommandParts.h"
#include "capture/CCaptureCommandPatterns.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureLimits.h"
#include "core/CFrame.h"
#include "core/CanvasLimits.h"
#include "core/DelayUnit.h"

namespace {

// These codes tell the command which property the edit concerns and are numbered apart from the
// list columns: X is column 4 but code 2. A column must therefore be mapped, never cast.
enum FrameKind : uint8_t {
    kFrameUse = 1,
    kFrameX = 2,
    kFrameY = 3,
    kFrameDelay = 4,
    kFrameAfterMode = 5,
    kFrameName = 6
};
// Each code is its CapturePartColumn number less one, as destX is column 2 and code 1, but the
// makers map them case by case and do not rely on that.
enum PartKind : uint8_t {
    kPartDestX = 1,
    kPartDestY = 2,
    kPartVisibleLayer = 3,
    kPartTransparent = 4,
    kPartFlip = 5,
    kPartRotate = 6,
    kPartBlend = 7,
    kPartAlpha = 8,
    kPartSourceView = 9,
    kPartSourcePage = 10,
    kPartSourceLayer = 11,
    kPartSourceX = 12,
    kPartSourceY = 13,
    kPartWidth = 14,
    kPartHeight = 15,
    kPartPalette = 16
};

std::unique_ptr<CCaptureFrame> CopyOf(const CCaptureFrame& frame) { return std::make_unique<CCaptureFrame>(frame); }

std::unique_ptr<CCaptureCommand> FrameCommand(uint8_t kind, int index, std::unique_ptr<CCaptureFrame> values) {
    auto command = std::make_unique<CCaptureCommandFrameProperty>(kind);
    command->AddRecord(index, std::move(values));
    return command;
}

std::unique_ptr<CCaptureCommand> PartCommand(uint8_t kind, int index, std::unique_ptr<CCapturePart> values) {
    auto command = std::make_unique<CCaptureCommandPartProperty>(kind);
    command->AddRecord(index, -1, std::move(values));
    return command;
}

// Any column other than X yields Y, so callers must have ruled out the remaining columns first.
CFrameInt& Coordinate(CCaptureFrame& frame, int column) {
    return column == int(CaptureFrameColumn::x) ? frame.m_x : frame.m_y;
}

}  // namespace

// The delay is given in the caller's unit, so the same unit has to be passed to MakeFrameIntEdit
// when the entry comes back. On false, value is left untouched.
bool ReadFrameCellInt(const CCaptureFrame& frame, int column, int delayUnit, int& value) {
    switch (CaptureFrameColumn(column)) {
    case CaptureFrameColumn::x: value = frame.m_x.GetValue(); return true;
    case CaptureFrameColumn::y: value = frame.m_y.GetValue(); return true;
    case CaptureFrameColumn::delay: value = frame.GetDelay(delayUnit); return true;
    default: return false;
    }
}

// Also decides which columns MakePartIntEdit accepts, so the two switches have to be kept in step.
bool ReadPartCellInt(const CCapturePart& part, int column, int& value) {
    const CRect& r = part.m_srcRect;
    switch (CapturePartColumn(column)) {
    case CapturePartColumn::destX: value = part.m_dest.x; return true;
    case CapturePartColumn::destY: value = part.m_dest.y; return true;
    case CapturePartColumn::alpha: value = part.m_alpha; return true;
    case CapturePartColumn::sourceX: value = r.left; return true;
    case CapturePartColumn::sourceY: value = r.top; return true;
    case CapturePartColumn::width: value = r.Width(); return true;
    case CapturePartColumn::height: value = r.Height(); return true;
    default: return false;
    }
}

std::unique_ptr<CCaptureCommand> MakeFrameIntEdit(const CCaptureFrame& frame, int index, int column, int value,
                                                  int delayUnit) {
    auto values = CopyOf(frame);
    switch (CaptureFrameColumn(column)) {
    case CaptureFrameColumn::x:
    case CaptureFrameColumn::y: {
        // The range is symmetric because a frame may be placed left of or above the origin.
        const int clamped = ClampRange(value, -kCaptureFramePositionLimit, kCaptureFramePositionLimit);
        CFrameInt& coordinate = Coordinate(*values, column);
        if (coordinate.GetValue() == clamped) return nullptr;
        coordinate.SetValue(clamped);
        return FrameCommand(column == int(CaptureFrameColumn::x) ? kFrameX : kFrameY, index, std::move(values));
    }
    case CaptureFrameColumn::delay: {
        const int clamped = ClampDelayInUnit(value, delayUnit);
        // Compared in the displayed unit, not in the stored one. If the unit shows a finer delay
        // rounded, confirming the number shown leaves the stored delay as it was.
        if (frame.GetDelay(delayUnit) == clamped) return nullptr;
        values->SetDelay(clamped, delayUnit, true);
        return FrameCommand(kFrameDelay, index, std::move(values));
    }
    default: return nullptr;
    }
}

std::unique_ptr<CCaptureCommand> MakeFrameNameEdit(const CCaptureFrame& frame, int index, const std::string& name) {
    // An exact comparison, so a change of case alone is an edit, and an empty name is accepted
    // like any other.
    if (frame.m_name == name) return nullptr;
    auto values = CopyOf(frame);
    values->m_name = name;
    return FrameCommand(kFrameName, index, std::move(values));
}

std::unique_ptr<CCaptureCommand> MakeFrameUseToggle(const CCaptureFrame& frame, int index) {
    auto values = CopyOf(frame);
    // Any nonzero flag counts as used and turns to 0; 0 turns to 1.
    values->m_use = frame.m_use ? 0 : 1;
    return FrameCommand(kFrameUse, index, std::move(values));
}

std::unique_ptr<CCaptureCommand> MakeFrameRelativeToggle(const CCaptureFrame& frame, int index, int column) {
    // Needed before Coordinate, which would take any other column for Y and flip the wrong value.
    if (column != int(CaptureFrameColumn::x) && column != int(CaptureFrameColumn::y)) return nullptr;
    auto values = CopyOf(frame);
    CFrameInt& coordinate = Coordinate(*values, column);
    coordinate.SetRelative(!coordinate.IsRelative());
    return FrameCommand(column == int(CaptureFrameColumn::x) ? kFrameX : kFrameY, index, std::move(values));
}

std::unique_ptr<CCaptureCommand> MakePartIntEdit(const CCapturePart& part, int index, int column, int value) {
    const CanvasLimits& limits = GetCanvasLimits();
    int current = 0;
    // Rejects columns without a number, which is what lets the default case below stand for height
    // alone. A column added to ReadPartCellInt needs its own case here, or its entries would
    // change the height.
    if (!ReadPartCellInt(part, column, current)) return nullptr;
    int clamped = value;
    uint8_t kind = 0;
    auto values = std::make_unique<CCapturePart>(part);
    CRect& r = values->m_srcRect;
    switch (CapturePartColumn(column)) {
    case CapturePartColumn::destX:
        // Negative positions down to a full canvas width are allowed, so a part can start left of
        // the frame.
        clamped = ClampRange(value, -limits.width, limits.width);
        values->m_dest.x = clamped, kind = kPartDestX;
        break;
    case CapturePartColumn::destY:
        clamped = ClampRange(value, -limits.height, limits.height);
        values->m_dest.y = clamped, kind = kPartDestY;
        break;
    case CapturePartColumn::alpha:
        // Clamping has to come before the narrowing cast: 300 becomes 100 here, whereas the cast
        // alone would wrap it to 44.
        clamped = ClampRange(value, 0, 100);
        values->m_alpha = uint8_t(clamped), kind = kPartAlpha;
        break;
    case CapturePartColumn::sourceX:
        clamped = ClampRange(value, 0, limits.width - 1);
        // Shifts the whole rectangle so that the width survives: 10..26 with an entry of 20
        // becomes 20..36. Only the left edge is clamped, so the right one may pass the canvas
        // limit.
        r.OffsetRect(clamped - r.left, 0), kind = kPartSourceX;
        break;
    case CapturePartColumn::sourceY:
        clamped = ClampRange(value, 0, limits.height - 1);
        r.OffsetRect(0, clamped - r.top), kind = kPartSourceY;
        break;
    case CapturePartColumn::width:
        clamped = ClampRange(value, 1, limits.width);
        // Here the left edge stays and the right one moves: 20..36 with a width of 8 becomes
        // 20..28.
        r.right = r.left + clamped, kind = kPartWidth;
        break;
    default:
        clamped = ClampRange(value, 1, limits.height);
        r.bottom = r.top + clamped, kind = kPartHeight;
        break;
    }
    // Compares the clamped number: with alpha at 100, typing 250 gives 100 again and no command. A
    // stored value that lies out of range still differs from its clamped form, so retyping it
    // makes a command that brings it into range.
    if (clamped == current) return nullptr;
    return PartCommand(kind, index, std::move(values));
}

// Handles just the two flag columns. The setters run on the copy while the command is being built,
// and any nonzero flag turns to 0.
std::unique_ptr<CCaptureCommand> MakePartToggle(const CCapturePart& part, int index, int column) {
    auto values = std::make_unique<CCapturePart>(part);
    if (column == int(CapturePartColumn::visibleLayer)) {
        values->SetVisibleLayer(part.m_visibleLayer ? 0 : 1, true);
        return PartCommand(kPartVisibleLayer, index, std::move(values));
    }
    if (column == int(CapturePartColumn::transparent)) {
        values->SetTransparent(part.m_transparent ? 0 : 1, true);
        return PartCommand(kPartTransparent, index, std::move(values));
    }
    return nullptr;
}

std::unique_ptr<CCaptureCommand> MakeFrameAfterModeEdit(const CCaptureFrame& frame, int index, int mode) {
    auto values = CopyOf(frame);
    // Clamped to the known modes, so -1 becomes 0. There is no comparison with the current mode:
    // choosing it again still makes a command.
    values->SetAfterMode(ClampRange(mode, 0, kAfterModeCount - 1), true);
    return FrameCommand(kFrameAfterMode, index, std::move(values));
}

std::unique_ptr<CCaptureCommand> MakePartOptionEdit(const CCapturePart& part, int index, int column, int value) {
    auto values = std::make_unique<CCapturePart>(part);
    switch (CapturePartColumn(column)) {
    case CapturePartColumn::flip:
        // Out-of-range choices go to the nearest end, so 5 becomes 3 here, and the clamp keeps the
        // cast from wrapping. The rotate code has its own clamp function instead of a plain range.
        values->m_invert = uint8_t(ClampRange(value, 0, 3));
        return PartCommand(kPartFlip, index, std::move(values));
    case CapturePartColumn::rotate:
        values->m_rotate = ClampCapturePartRotate(value);
        return PartCommand(kPartRotate, index, std::move(values));
    case CapturePartColumn::blend:
        values->m_bondMode = uint8_t(ClampRange(value, 0, 2));
        return PartCommand(kPartBlend, index, std::move(values));
    default: return nullptr;
    }
}

std::unique_ptr<CCaptureCommand> MakePartSourceViewEdit(const CCapturePart& part, int index, CRuvo2View* view) {
    // Without a view there is no document to take a path from, so no command is made.
    if (!view) return nullptr;
    auto values = std::make_unique<CCapturePart>(part);
    values->m_view = view;
    // View and path are set together so that both name the same image; changing one alone would
    // leave the part with two different sources.
    values->m_path = GetViewDocumentPath(*view);
    return PartCommand(kPartSourceView, index, std::move(values));
}

// The number goes into the link unclamped, which lets -1 through as "none"; the caller must pass a
// number that fits the chosen source.
std::unique_ptr<CCaptureCommand> MakePartLinkEdit(const CCapturePart& part, int index, int column, int number) {
    auto values = std::make_unique<CCapturePart>(part);
    switch (CapturePartColumn(column)) {
    case CapturePartColumn::sourcePage:
        values->m_pageLink.SetNumber(number);
        return PartCommand(kPartSourcePage, index, std::move(values));
    case CapturePartColumn::sourceLayer:
        values->m_layerLink.SetNumber(number);
        return PartCommand(kPartSourceLayer, index, std::move(values));
    case CapturePartColumn::palette:
        values->m_paletteLink.SetNumber(number);
        return PartCommand(kPartPalette, index, std::move(values));
    default: return nullptr;
    }
}

std::unique_ptr<CCaptureCommand> MakePatternNameEdit(const CCapturePattern& pattern, int index,
                                                     const std::string& name) {
    if (pattern.m_name == name) return nullptr;
    auto values = std::make_unique<CCapturePattern>(pattern);
    values->m_name = name;
    // The 1 is the property code for the name, the only pattern property edited here, which is why
    // patterns have no enum like those above.
    auto command = std::make_unique<CCaptureCommandPatternProperty>(1);
    command->AddRecord(index, std::move(values));
    return command;
}
