#pragma once
// The image menu "イメージ(&I)" of the editing view: canvas size, trimming,
// chip mode, the colour count and the effect commands. Each command runs one
// undo command through the view's undo manager with its error shown.
//
// Effect commands come from a table of command id -> factory that the
// effects fill; an item without a factory stays disabled. The colour count
// asks through the dialogs the application installs.
#include <functional>
#include <memory>
#include <optional>

#include "platform/Geometry.h"

class CCmdUI;
class CRuvo2View;
class CUndoRedoCommand;
class IUndoRedoView;

namespace ImageCommandId {
enum : int {
    kCanvasSize = 33005,
    kTrimming = 33547,
    kReplicate = 33226,  // the edit menu's "複製(&I)"
    kStamp = 33231,
    kColors2 = 33006,
    kColors16 = 33176,
    kColors256 = 33177,
    kColorsAsk = 33178,
    kBits15 = 33179,
    kBits16 = 33180,
    kBits24 = 33181,
    kMaximizeColors = 34026,
    kChipMode = 33667,
    kChipPalette = 33669,
    kChipRevision = 33677,
    kChipSelect = 33678,
};
}

// Builds an effect command for the view; none refuses.
using ImageEffectFactory = std::function<std::unique_ptr<CUndoRedoCommand>(IUndoRedoView& view)>;
// An empty factory removes the entry. Ids outside the image menu's effect
// items are ignored.
void RegisterImageEffectCommand(int id, ImageEffectFactory factory);
bool HasImageEffectCommand(int id);

// The dialogs of the image commands, installed by the application.
class IImageCommandDialogs {
public:
    virtual ~IImageCommandDialogs() = default;
    // "色数入力": a colour count of 1 to 256, starting at initial; none:
    // cancelled.
    virtual std::optional<int> AskColorCount(int initial) = 0;
};
// Returns the previous one; none makes the asking item do nothing.
IImageCommandDialogs* SetImageCommandDialogs(IImageCommandDialogs* dialogs);
bool IsImageCommand(int id);
// True when the id is an image command (run or not).
bool RunImageCommand(CRuvo2View& view, int id);
// True when the id is an image command; sets enable and check.
bool UpdateImageCommand(CRuvo2View& view, CCmdUI& ui);
// The stamp tool is chosen by the frame but enabled by the image's rule.
bool IsStampCommandAllowed(CRuvo2View& view);

// What a colour count item does, from the document's depth and count and
// the item's target depth and count.
enum class DepthStep { none, increaseIndex, decreaseIndex, indexToRgb, rgbToIndex, increaseRgb, decreaseRgb };
DepthStep ChooseDepthStep(int depth, int count, int targetDepth, int targetCount);
// The colour count maximised by bits: the smallest power of two from 2 to
// 256 not below the count (the count itself above 256).
int MaximizedColorCount(int count);
// The depth and count of the asking item for a value of the dialog.
void ColorCountFromValue(int value, int& depth, int& count);
