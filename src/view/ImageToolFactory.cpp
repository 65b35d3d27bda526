/*
 * Maps command ids to tool indices and back, and makes tools by index, from tables with one slot
 * for each index from 0 to kToolMove. ToolIndexFromCommand yields the index that CreateImageTool
 * takes. Creation looks at the built-in makers first, then at those registered at run time, so a
 * maker from elsewhere must be registered before its tool is asked for.
 */
#include "view/ImageToolFactory.h"

#include <iterator>

#include "view/CImageTool.h"
#include "view/CImageToolDrawBezier.h"
#include "view/CImageToolDrawBlur.h"
#include "view/CImageToolDrawFill.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CImageToolDrawFullPolygon.h"
#include "view/CImageToolDrawLine.h"
#include "view/CImageToolDrawRectangle.h"
#include "view/CImageToolDrawSpray.h"
#include "view/CImageToolMove.h"
#include "view/CImageToolPalm.h"
#include "view/CImageToolRoupe.h"
#include "view/CImageToolSelectColor.h"
#include "view/CImageToolSelectFreeCurve.h"
#include "view/CImageToolSelectPolygon.h"
#include "view/CImageToolSelectRectangle.h"
#include "view/CImageToolSelectText.h"
#include "view/CImageToolStamp.h"
#include "view/CImageToolStretchRotate.h"

namespace {

// Command of each tool index; 0 for kToolNone.
constexpr int kCommands[] = {
    32883, 32884, 32889, 32886, 32890, 32891, 32892, 32893, 32887, 32888, 32894, 32895, 32896, 32897,
    32898, 32899, 32900, 32901, 32902, 32903, 32904, 32905, 32949, 33231, 33800, 33925, 0,     34116,
};
// An entry's position is its tool index: 32889 at position 2 gives index 2. The check catches a
// missing or extra entry, but not two that are swapped.
static_assert(std::size(kCommands) == kToolMove + 1);

ImageToolMaker g_registered[kToolMove + 1] = {};

template <class Tool>
std::unique_ptr<CImageTool> Make() {
    return std::make_unique<Tool>();
}
// CImageToolPalm is built with a null argument, which Make cannot pass.
std::unique_ptr<CImageTool> MakePalm() { return std::make_unique<CImageToolPalm>(nullptr); }

// The tools of this folder by index; null where a folder above supplies the
// tool (text drawing, the take-in tools) or for kToolNone.
constexpr ImageToolMaker kBuiltIn[] = {
    Make<CImageToolRoupe>,           MakePalm,
    Make<CImageToolDrawFreeCurve>,   Make<CImageToolDrawLine>,
    Make<CImageToolDrawRectangle>,   Make<CImageToolDrawFullRectangle>,
    Make<CImageToolDrawCircle>,      Make<CImageToolDrawFullCircle>,
    Make<CImageToolDrawPolygon>,     Make<CImageToolDrawFullPolygon>,
    Make<CImageToolDrawBezier>,      Make<CImageToolDrawBlur>,
    nullptr,                         Make<CImageToolDrawSpray>,
    Make<CImageToolDrawFill>,        Make<CImageToolSelectRectangle>,
    Make<CImageToolSelectCircle>,    Make<CImageToolSelectPolygon>,
    Make<CImageToolSelectFreeCurve>, Make<CImageToolSelectAuto>,
    Make<CImageToolSelectColor>,     Make<CImageToolSelectText>,
    Make<CImageToolStretchRotate>,   Make<CImageToolStamp>,
    nullptr,                         nullptr,
    nullptr,                         Make<CImageToolMove>,
};
static_assert(std::size(kBuiltIn) == kToolMove + 1);

}  // namespace

int ToolIndexFromCommand(int command) {
    if (command == 0) return kToolNone;
    for (int i = 0; i < int(std::size(kCommands)); ++i)
        if (kCommands[i] == command) return i;
    return kToolNone;
}

int CommandFromToolIndex(int index) {
    // The result 0 stands for kToolNone as well as for an index outside the table.
    if (index < 0 || index >= int(std::size(kCommands))) return 0;
    return kCommands[index];
}

std::unique_ptr<CImageTool> CreateImageTool(int index, bool& temporary) {
    // Set before the lookup, so 24 and 25 report temporary even when no maker is registered and
    // null comes back.
    if (index >= kToolStretchRotate && index <= kToolCaptureGroupFrame) temporary = true;
    if (index < 0 || index > kToolMove) return nullptr;
    // A built-in maker wins, so a registration counts only where the built-in entry is null, as at
    // 12 or 24.
    if (const ImageToolMaker make = kBuiltIn[index] ? kBuiltIn[index] : g_registered[index]) return make();
    return nullptr;
}

bool HasImageTool(int index) { return index >= 0 && index <= kToolMove && (kBuiltIn[index] || g_registered[index]); }

void RegisterImageTool(int index, ImageToolMaker maker) {
    // A null maker empties the slot again.
    if (index >= 0 && index <= kToolMove) g_registered[index] = maker;
}
