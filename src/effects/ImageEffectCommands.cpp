/*
 * Ties menu command ids to the image effects that carry them out. Each id is registered with a
 * factory, and running the factory on a view builds a fresh undoable command bound to that view.
 * Effects with fixed parameters are registered once, while those that ask for options follow the
 * installed dialogs: SetEffectDialogs registers them again on each change, with empty factories
 * when there are none. Deleting and filling go through the view commands object at the end instead
 * of an id.
 */
#include "effects/ImageEffectCommands.h"

#include "effects/ColorEffects.h"
#include "effects/FilterEffectCommands.h"
#include "effects/GeometricEffects.h"
#include "effects/IEffectDialogs.h"
#include "effects/PerColorEffects.h"
#include "view/CRuvo2View.h"
#include "view/ViewImageCommands.h"

namespace {

// The arguments are copied into the closure, so one factory can build any number of commands. The
// view is appended as the last constructor argument, so defaulted parameters before it must be
// spelled out at the call, as with kGiven below.
template <class Command, class... Args>
ImageEffectFactory Make(Args... args) {
    return [=](IUndoRedoView& view) -> std::unique_ptr<CUndoRedoCommand> {
        return std::make_unique<Command>(args..., &view);
    };
}

using Rotate = CUndoRedoImageEffectDotRotate;
using Scaling = CUndoRedoImageEffectScaling;

void RegisterPlainEffects() {
    RegisterImageEffectCommand(33399, Make<CUndoRedoImageEffectAutoContrast>());
    RegisterImageEffectCommand(33230, Make<CUndoRedoImageEffectMask>());
    RegisterImageEffectCommand(33677, Make<CUndoRedoImageEffectTipRevision>());
    // The picture moves against the sign of the shift, because a cell takes the colour found that
    // far on: with CPoint(0, 1), row 4 receives row 5.
    RegisterImageEffectCommand(33453, Make<Rotate>(CPoint(0, 1), Rotate::kGiven));
    RegisterImageEffectCommand(33454, Make<Rotate>(CPoint(0, -1), Rotate::kGiven));
    RegisterImageEffectCommand(33455, Make<Rotate>(CPoint(1, 0), Rotate::kGiven));
    RegisterImageEffectCommand(33456, Make<Rotate>(CPoint(-1, 0), Rotate::kGiven));
    // The point stays zero here, as the half modes take their distance from the buffer's size.
    RegisterImageEffectCommand(33814, Make<Rotate>(CPoint(), Rotate::kHalfUp));
    RegisterImageEffectCommand(33815, Make<Rotate>(CPoint(), Rotate::kHalfDown));
    RegisterImageEffectCommand(33816, Make<Rotate>(CPoint(), Rotate::kHalfLeft));
    RegisterImageEffectCommand(33817, Make<Rotate>(CPoint(), Rotate::kHalfRight));
    RegisterImageEffectCommand(33458, Make<CUndoRedoImageEffectDotShift>(CPoint(0, 1)));
    RegisterImageEffectCommand(33459, Make<CUndoRedoImageEffectDotShift>(CPoint(0, -1)));
    RegisterImageEffectCommand(33460, Make<CUndoRedoImageEffectDotShift>(CPoint(1, 0)));
    RegisterImageEffectCommand(33461, Make<CUndoRedoImageEffectDotShift>(CPoint(-1, 0)));
    RegisterImageEffectCommand(33227, Make<CUndoRedoImageEffectFlipHorizontal>());
    RegisterImageEffectCommand(33228, Make<CUndoRedoImageEffectFlipVertical>());
    RegisterImageEffectCommand(33880, Make<CUndoRedoImageEffectMirror>(0));
    RegisterImageEffectCommand(33881, Make<CUndoRedoImageEffectMirror>(1));
    RegisterImageEffectCommand(33882, Make<CUndoRedoImageEffectMirror>(2));
    RegisterImageEffectCommand(
        33223, Make<CUndoRedoImageEffectRotate>(CUndoRedoImageEffectRotate::kLeft90, 0.0, false, CPoint()));
    RegisterImageEffectCommand(
        33222, Make<CUndoRedoImageEffectRotate>(CUndoRedoImageEffectRotate::kRight90, 0.0, false, CPoint()));
    RegisterImageEffectCommand(33259, Make<Scaling>(Scaling::kDouble, CSize(), false));
    RegisterImageEffectCommand(33260, Make<Scaling>(Scaling::kHalve, CSize(), false));
}

// The items whose effect asks for its options first.
void RegisterDialogEffects(bool on) {
    auto add = [on](int id, ImageEffectFactory factory) { RegisterImageEffectCommand(id, on ? factory : nullptr); };
    // The values given here are only starting parameters; the user's choice comes from the dialog.
    add(33402, Make<CUndoRedoImageEffectLightness>(0, 0));
    add(33744, Make<CUndoRedoImageEffectIndexOffset>(0, false));
    add(33391, Make<Rotate>(CPoint(), Rotate::kGiven));
    add(33462, Make<CUndoRedoImageEffectDotShift>(CPoint()));
    add(32980, Make<CUndoRedoImageEffectRotate>(CUndoRedoImageEffectRotate::kByAngle, 0.0, false, CPoint()));
    add(33224, Make<CUndoRedoImageEffectRotateCont>(RotateContParams()));
    add(33225, Make<Scaling>(Scaling::kToSize, CSize(), false));
}

// Returns a reference so that SetEffectDialogs can assign through it. The local static is null
// until then.
IEffectDialogs*& Dialogs() {
    static IEffectDialogs* dialogs = nullptr;
    return dialogs;
}

}  // namespace

// Ownership stays with the caller, who can pass the returned pointer back later to restore the
// earlier dialogs.
IEffectDialogs* SetEffectDialogs(IEffectDialogs* dialogs) {
    IEffectDialogs* previous = Dialogs();
    Dialogs() = dialogs;
    RegisterDialogEffects(dialogs != nullptr);
    return previous;
}

IEffectDialogs* GetEffectDialogs() { return Dialogs(); }

// Works before or after SetEffectDialogs, since both register the dialog effects according to the
// current pointer.
void RegisterImageEffectCommands() {
    RegisterPlainEffects();
    RegisterDialogEffects(Dialogs() != nullptr);
    RegisterFilterEffectCommands();
    RegisterPerColorEffectCommands();
}

std::unique_ptr<CUndoRedoCommand> CImageEffectViewCommands::CreateImageDeleteCommand(CRuvo2View& view) {
    return std::make_unique<CUndoRedoImageEffectDelete>(CUndoRedoImageEffectDelete::kDelete, &view);
}

std::unique_ptr<CUndoRedoCommand> CImageEffectViewCommands::CreateImageFillCommand(CRuvo2View& view) {
    return std::make_unique<CUndoRedoImageEffectDelete>(CUndoRedoImageEffectDelete::kFillDrawColor, &view);
}

CImageEffectViewCommands& GetImageEffectViewCommands() {
    static CImageEffectViewCommands commands;
    return commands;
}
