#pragma once
// The cursors of the program's cursor set (the built-in image or the user's
// "CursorImg") for the controls, which sit below the cursor manager. The main
// frame installs the lookup once it has made the set; Qt's shapes stand in
// for a cell the set lacks and before the lookup is installed.
#include <QCursor>
#include <functional>
#include <optional>

// Cells of the set: an item or tab being dragged; a dragged item that a
// release would remove.
constexpr int kDragCursor = 17;
constexpr int kRemoveCursor = 52;
// A drag the place under the pointer refuses.
constexpr int kRefusedCursor = 18;
// Picking a colour off the screen.
constexpr int kMagnifierCursor = 51;
// Picking colours from a palette one after another.
constexpr int kPalettePickCursor = 53;

using ProgramCursorLookup = std::function<std::optional<QCursor>(int)>;

void SetProgramCursorLookup(ProgramCursorLookup lookup);
// Entry index of the set; nothing where the set lacks it or no lookup is installed.
std::optional<QCursor> FindProgramCursor(int index);
// Entry index of the set, else the fallback shape.
QCursor GetProgramCursor(int index, Qt::CursorShape fallback);
