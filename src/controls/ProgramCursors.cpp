#include "controls/ProgramCursors.h"

#include <utility>

namespace {

ProgramCursorLookup& Lookup() {
    static ProgramCursorLookup lookup;
    return lookup;
}

}  // namespace

void SetProgramCursorLookup(ProgramCursorLookup lookup) { Lookup() = std::move(lookup); }

QCursor GetProgramCursor(int index, Qt::CursorShape fallback) {
    if (Lookup())
        if (std::optional<QCursor> cursor = Lookup()(index)) return *cursor;
    return QCursor(fallback);
}
