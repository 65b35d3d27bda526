/*
 * Ties menu item ids to factories that build the matching effect command for a view. The fixed
 * filters are registered unconditionally, while the items with options get a real factory only
 * while a dialog provider is installed, so SetFilterEffectDialogs registers them again on each
 * call. The provider is held as a plain pointer that is not owned here.
 */
#include "effects/FilterEffectCommands.h"

#include "effects/DecorationEffects.h"
#include "effects/FilterEffects.h"
#include "effects/SubstitutionEffects.h"
#include "view/ViewImageCommands.h"

namespace {

// The arguments are captured by value, so each command starts from the same defaults. The view is
// passed last, as the command constructors expect.
template <class Command, class... Args>
ImageEffectFactory Make(Args... args) {
    return [=](IUndoRedoView& view) -> std::unique_ptr<CUndoRedoCommand> {
        return std::make_unique<Command>(args..., &view);
    };
}

// The position is the preset number handed to the command: 33255 stands at position 4 and so runs
// preset 4, the emboss kernel. Reordering the ids changes what the items do.
constexpr int kFixedFilters[8] = {33239, 33240, 33394, 33395, 33255, 33257, 33396, 33397};

void RegisterOptionCommands(bool on) {
    // With on false the same ids are registered with a null factory.
    auto add = [on](int id, ImageEffectFactory factory) { RegisterImageEffectCommand(id, on ? factory : nullptr); };
    add(33258, Make<CUndoRedoImageEffectCustomFilter>(CustomFilterParams()));
    add(33242, Make<CUndoRedoImageEffectMosaic>(1, 1));
    add(33664, Make<CUndoRedoImageEffectRectButton>(RectButtonParams()));
    add(33662, Make<CUndoRedoImageEffectAntialias>(AntialiasParams()));
    add(33742, Make<CUndoRedoImageEffectDotEdge>(DotEdgeParams()));
    add(33660, Make<CUndoRedoImageEffectEdge>(EdgeParams()));
    add(33661, Make<CUndoRedoImageEffectShadow>(ShadowParams(), true));
    add(33663, Make<CUndoRedoImageEffectCutout>(CutoutParams()));
    add(33243, Make<CUndoRedoImageEffectSubstituteOneToOne>());
    add(33393, Make<CUndoRedoImageEffectSubstituteManyToMany>(SubstituteManyToManyParams()));
    add(33244, Make<CUndoRedoImageEffectSubstituteManyToOne>(SubstituteManyToOneParams()));
    add(33468, Make<CUndoRedoImageEffectSubstitutePaletteToOne>(SubstitutePaletteToOneParams()));
    add(33773, Make<CUndoRedoImageEffectSubstituteManyToManyImage>(static_cast<const IColorTileList*>(nullptr)));
    add(33786, Make<CUndoRedoImageEffectSubstituteTwoToTwoMulti>(static_cast<const IColorPairLists*>(nullptr)));
}

IFilterEffectDialogs*& Dialogs() {
    static IFilterEffectDialogs* dialogs = nullptr;
    return dialogs;
}

}  // namespace

IFilterEffectDialogs* SetFilterEffectDialogs(IFilterEffectDialogs* dialogs) {
    IFilterEffectDialogs* previous = Dialogs();
    Dialogs() = dialogs;
    RegisterOptionCommands(dialogs != nullptr);
    return previous;
}

IFilterEffectDialogs* GetFilterEffectDialogs() { return Dialogs(); }

void RegisterFilterEffectCommands() {
    for (int preset = 0; preset < 8; ++preset)
        RegisterImageEffectCommand(kFixedFilters[preset], Make<CUndoRedoImageEffectFilter>(preset));
    // Uses the provider installed so far, so dialogs may be set before or after this call.
    RegisterOptionCommands(Dialogs() != nullptr);
}
