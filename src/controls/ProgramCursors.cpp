/*
 * Holds the installed lookup in a function-local static made on first use. An empty lookup gives
 * nothing, which GetProgramCursor turns into the fallback shape.
 */
#include "controls/ProgramCursors.h"

#include <utility>

namespace {

ProgramCursorLookup& Lookup() {
    static ProgramCursorLookup lookup;
    return lookup;
}

}  // namespace

void SetProgramCursorLookup(ProgramCursorLookup lookup) { Lookup() = std::move(lookup); }

std::optional<QCursor> FindProgramCursor(int index) { return Lookup() ? Lookup()(index) : std::nullopt; }

QCursor GetProgramCursor(int index, Qt::CursorShape fallback) {
    return FindProgramCursor(index).value_or(QCursor(fallback));
}
