#include "view/CViewShell.h"

#include "undo/CUndoRedoCommand.h"

// Until the grid line styles are configured: black and white dashes for a
// selection, black and blue while it moves.
CViewShell::CViewShell()
    : m_normalLine(RGBTRIPLE{0, 0, 0}, RGBTRIPLE{255, 255, 255}, 3),
      m_movingLine(RGBTRIPLE{0, 0, 0}, RGBTRIPLE{255, 0, 0}, 1) {}

std::unique_ptr<CUndoRedoCommand> CViewShell::CreateImageDeleteCommand(CRuvo2View&) { return nullptr; }
