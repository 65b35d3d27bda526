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
static_assert(std::size(kCommands) == kToolMove + 1);

ImageToolMaker g_registered[kToolMove + 1] = {};

}  // namespace

int ToolIndexFromCommand(int command) {
    if (command == 0) return kToolNone;
    for (int i = 0; i < int(std::size(kCommands)); ++i)
        if (kCommands[i] == command) return i;
    return kToolNone;
}

int CommandFromToolIndex(int index) {
    if (index < 0 || index >= int(std::size(kCommands))) return 0;
    return kCommands[index];
}

std::unique_ptr<CImageTool> CreateImageTool(int index, bool& temporary) {
    if (index >= kToolStretchRotate && index <= kToolCaptureGroupFrame) temporary = true;
    switch (index) {
    case kToolRoupe: return std::make_unique<CImageToolRoupe>();
    case kToolPalm: return std::make_unique<CImageToolPalm>(nullptr);
    case kToolDrawFreeCurve: return std::make_unique<CImageToolDrawFreeCurve>();
    case kToolDrawLine: return std::make_unique<CImageToolDrawLine>();
    case kToolDrawRectangle: return std::make_unique<CImageToolDrawRectangle>();
    case kToolDrawFullRectangle: return std::make_unique<CImageToolDrawFullRectangle>();
    case kToolDrawCircle: return std::make_unique<CImageToolDrawCircle>();
    case kToolDrawFullCircle: return std::make_unique<CImageToolDrawFullCircle>();
    case kToolDrawPolygon: return std::make_unique<CImageToolDrawPolygon>();
    case kToolDrawFullPolygon: return std::make_unique<CImageToolDrawFullPolygon>();
    case kToolDrawBezier: return std::make_unique<CImageToolDrawBezier>();
    case kToolDrawBlur: return std::make_unique<CImageToolDrawBlur>();
    case kToolDrawSpray: return std::make_unique<CImageToolDrawSpray>();
    case kToolDrawFill: return std::make_unique<CImageToolDrawFill>();
    case kToolSelectRectangle: return std::make_unique<CImageToolSelectRectangle>();
    case kToolSelectCircle: return std::make_unique<CImageToolSelectCircle>();
    case kToolSelectPolygon: return std::make_unique<CImageToolSelectPolygon>();
    case kToolSelectFreeCurve: return std::make_unique<CImageToolSelectFreeCurve>();
    case kToolSelectAuto: return std::make_unique<CImageToolSelectAuto>();
    case kToolSelectColor: return std::make_unique<CImageToolSelectColor>();
    case kToolSelectText: return std::make_unique<CImageToolSelectText>();
    case kToolStretchRotate: return std::make_unique<CImageToolStretchRotate>();
    case kToolStamp: return std::make_unique<CImageToolStamp>();
    case kToolMove: return std::make_unique<CImageToolMove>();
    default: break;
    }
    if (index >= 0 && index <= kToolMove && g_registered[index]) return g_registered[index]();
    return nullptr;
}

void RegisterImageTool(int index, ImageToolMaker maker) {
    if (index >= 0 && index <= kToolMove) g_registered[index] = maker;
}
