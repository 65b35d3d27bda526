#include "palette/PaletteColorCommands.h"

#include "palette/CUndoRedoColorEffect.h"

namespace {

enum : int {
    kDelete = 32849,
    kGradation = 33290,
    kSquareGradation = 33291,
    kNega = 33292,
    kSimple = 33337,
    kHLSOffset = 33339,
    kRGBOffset = 33340,
    kSwapRedBlue = 33341,
    kSwapRedGreen = 33342,
    kSwapBlueGreen = 33343,
    kLightness = 33346,
    kGrayScale = 33349,
    kAutoContrast = 33390,
};

}  // namespace

std::unique_ptr<CUndoRedoCommand> CreatePaletteColorCommand(int id, IUndoRedoView* view) {
    switch (id) {
    case kDelete: return std::make_unique<CUndoRedoColorEffectDelete>(view);
    case kGradation: return std::make_unique<CUndoRedoColorEffectGradation>(view);
    case kSquareGradation: return std::make_unique<CUndoRedoColorEffectSquareGradation>(view);
    case kNega: return std::make_unique<CUndoRedoColorEffectNega>(view);
    case kSimple: return std::make_unique<CUndoRedoColorEffectSimple>(0, view);
    case kHLSOffset: return std::make_unique<CUndoRedoColorEffectHLSOffset>(0, 0, 0, view);
    case kRGBOffset: return std::make_unique<CUndoRedoColorEffectRGBOffset>(0, 0, 0, view);
    case kSwapRedBlue:
    case kSwapRedGreen:
    case kSwapBlueGreen: return std::make_unique<CUndoRedoColorEffectSwapColorElement>(uint8_t(id - kSwapRedBlue), view);
    case kLightness: return std::make_unique<CUndoRedoColorEffectLightness>(0, 0, view);
    case kGrayScale: return std::make_unique<CUndoRedoColorEffectGrayScale>(view);
    case kAutoContrast: return std::make_unique<CUndoRedoColorEffectAutoContrast>(view);
    default: return nullptr;
    }
}

bool IsPaletteColorCommand(int id) {
    switch (id) {
    case kDelete:
    case kGradation:
    case kSquareGradation:
    case kNega:
    case kSimple:
    case kHLSOffset:
    case kRGBOffset:
    case kSwapRedBlue:
    case kSwapRedGreen:
    case kSwapBlueGreen:
    case kLightness:
    case kGrayScale:
    case kAutoContrast: return true;
    default: return false;
    }
}
