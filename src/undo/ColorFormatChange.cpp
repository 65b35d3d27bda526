#include "undo/ColorFormatChange.h"

namespace {

IColorFormatListener*& Installed() {
    static IColorFormatListener* listener = nullptr;
    return listener;
}

}  // namespace

IColorFormatListener* SetColorFormatListener(IColorFormatListener* listener) {
    IColorFormatListener* previous = Installed();
    Installed() = listener;
    return previous;
}

void NotifyColorFormatChanged(IUndoRedoView& view) {
    if (IColorFormatListener* listener = Installed()) listener->OnColorFormatChanged(view);
}
