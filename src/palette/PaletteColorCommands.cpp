/*
 * Maps a menu id to one new undo command and answers, from the same ids, whether the command
 * belongs here and whether it is offered. The clipboard commands are delegated to their own
 * functions, the sort items go through a small table and the rest through switches. Nothing is
 * executed here: the factory only builds the command for the view and hands ownership to the
 * caller. The queries keep no state and read the document afresh each time.
 */
#include "palette/PaletteColorCommands.h"

#include "core/CColorSelection.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "palette/CUndoRedoColorClipboard.h"
#include "palette/CUndoRedoColorEffect.h"
#include "palette/CUndoRedoColorRemoveSameColor.h"
#include "palette/CUndoRedoColorRemoveUnusedColor.h"
#include "palette/CUndoRedoColorSelection.h"
#include "palette/CUndoRedoColorSelectionRemove.h"
#include "palette/CUndoRedoColorSelectionSelectUsedColor.h"
#include "palette/CUndoRedoColorSort.h"

namespace {

enum : int {
    kDelete = 32849,
    kGradation = 33290,
    kSquareGradation = 33291,
    kNega = 33292,
    kSimple = 33337,
    kHLSOffset = 33339,
    kRGBOffset = 33340,
    // The three swap ids must stay consecutive and in this order, because the factory derives the
    // effect's argument by subtracting the first one.
    kSwapRedBlue = 33341,
    kSwapRedGreen = 33342,
    kSwapBlueGreen = 33343,
    kLightness = 33346,
    kGrayScale = 33349,
    kAutoContrast = 33390,
    kSelectAll = 32845,
    kSelectOverlap = 33294,
    kSelectSameAsDraw = 34032,
    kSelectCancel = 32850,
    kSelectInvert = 33193,
    kReplicate = 33333,
    kRemoveUnused = 33298,
    kSelectUsed = 33295,
    kSelectUnused = 33296,
    kSelectRemove = 32851,
    kRemoveSame = 33297,
    kRemoveUnusedReduce = 34033,
};

// The sort items, by kind.
constexpr int kSortCommands[] = {33621, 33620, 33303, 33619, 33338};

// The position in the table is the kind given to the sort command, so reordering the table changes
// what each menu item does. For example 33303 gives 2, and an id not in the table gives -1.
int SortKind(int id) {
    for (int kind = 0; kind < 5; ++kind)
        if (kSortCommands[kind] == id) return kind;
    return -1;
}

}  // namespace

// The clipboard factory is asked first, so an id it claims never reaches the switch. The result is
// null when neither the switch nor the sort table knows the id, and callers have to test for that.
std::unique_ptr<CUndoRedoCommand> CreatePaletteColorCommand(int id, IUndoRedoView* view) {
    if (auto command = CreatePaletteClipboardCommand(id, view)) return command;
    switch (id) {
    case kDelete: return std::make_unique<CUndoRedoColorEffectDelete>(view);
    case kGradation: return std::make_unique<CUndoRedoColorEffectGradation>(view);
    case kSquareGradation: return std::make_unique<CUndoRedoColorEffectSquareGradation>(view);
    case kNega: return std::make_unique<CUndoRedoColorEffectNega>(view);
    // Only the id is known at this point, so the effects that take amounts are built with zeros.
    case kSimple: return std::make_unique<CUndoRedoColorEffectSimple>(0, view);
    case kHLSOffset: return std::make_unique<CUndoRedoColorEffectHLSOffset>(0, 0, 0, view);
    case kRGBOffset: return std::make_unique<CUndoRedoColorEffectRGBOffset>(0, 0, 0, view);
    case kSwapRedBlue:
    case kSwapRedGreen:
    case kSwapBlueGreen:
        // The offset from the first swap id selects the variant: 33342 - 33341 gives 1.
        return std::make_unique<CUndoRedoColorEffectSwapColorElement>(uint8_t(id - kSwapRedBlue), view);
    case kLightness: return std::make_unique<CUndoRedoColorEffectLightness>(0, 0, view);
    case kGrayScale: return std::make_unique<CUndoRedoColorEffectGrayScale>(view);
    case kAutoContrast: return std::make_unique<CUndoRedoColorEffectAutoContrast>(view);
    case kSelectAll: return std::make_unique<CUndoRedoColorSelectionSelectAll>(view);
    case kSelectOverlap: return std::make_unique<CUndoRedoColorSelectionSelectOverlapColor>(view);
    case kSelectSameAsDraw: return std::make_unique<CUndoRedoColorSelectionSelectSameAsDraw>(view);
    case kSelectCancel: return std::make_unique<CUndoRedoColorSelectionCancel>(view);
    case kSelectInvert: return std::make_unique<CUndoRedoColorSelectionInvert>(view);
    case kReplicate: return std::make_unique<CUndoRedoColorReplicate>(view);
    case kRemoveUnused: return std::make_unique<CUndoRedoColorRemoveUnusedColor>(false, view);
    case kSelectUsed:
    // One class serves both ids; the flag is true for the unused colours and false for the used
    // ones.
    case kSelectUnused: return std::make_unique<CUndoRedoColorSelectionSelectUsedColor>(id == kSelectUnused, view);
    case kSelectRemove: return std::make_unique<CUndoRedoColorSelectionRemove>(view);
    case kRemoveSame: return std::make_unique<CUndoRedoColorRemoveSameColor>(view);
    case kRemoveUnusedReduce: return std::make_unique<CUndoRedoColorRemoveUnusedColor>(true, view);
    default: break;
    }
    // Kind 0 is a valid sort, so the test is for 0 or more and not for a nonzero value.
    if (const int kind = SortKind(id); kind >= 0) return std::make_unique<CUndoRedoColorSort>(uint8_t(kind), view);
    return nullptr;
}

// This list repeats the cases of the factory's switch. An id added to only one of the two would be
// created but not recognised, or recognised but yield no command.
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
    case kAutoContrast:
    case kSelectAll:
    case kSelectOverlap:
    case kSelectSameAsDraw:
    case kSelectCancel:
    case kSelectInvert:
    case kReplicate:
    case kRemoveUnused:
    case kSelectUsed:
    case kSelectUnused:
    case kSelectRemove:
    case kRemoveSame:
    case kRemoveUnusedReduce: return true;
    default: return SortKind(id) >= 0 || IsPaletteClipboardCommand(id);
    }
}

bool PaletteColorCommandNeedsSelection(int id) {
    return id == kSelectCancel || id == kSelectInvert || id == kReplicate || id == kSelectRemove;
}

bool IsPaletteColorCommandEnabled(int id, const CRuvo2Data& data) {
    const CRuvo2Palette* palette = data.GetCurrentPalette();
    // A missing palette or a missing selection object counts as nothing selected.
    const bool selected = palette && palette->GetColorSelection() && palette->GetColorSelection()->HasFlags();
    // These commands are decided by the selection alone; bit depth and palette count play no part.
    if (PaletteColorCommandNeedsSelection(id)) return selected;
    // Up to 8 bits per pixel the pixels are palette indices, which the removal commands below
    // depend on.
    const bool indexed = data.GetBitDepth() <= 8;
    const bool onePalette = data.GetPaletteCount() == 1;
    switch (id) {
    case kRemoveUnused: return indexed;
    // With several palettes this one needs per-page palettes on, while the reducing removal needs
    // them off. With 3 palettes and per-page palettes on, this is offered and the other is not;
    // with a single palette both are.
    case kRemoveSame: return indexed && (onePalette || data.GetPerPagePalettes());
    case kRemoveUnusedReduce: return indexed && (onePalette || !data.GetPerPagePalettes());
    // Ids that are not palette commands also end up here, so a true result does not show that the
    // id belongs to this group.
    default: return true;
    }
}

// Kept apart from the enabled test, which does not look at the clipboard.
bool PaletteColorCommandLacksClipboard(int id) { return IsPalettePasteCommand(id) && !IsPaletteColorOnClipboard(); }
