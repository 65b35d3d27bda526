#pragma once
// The palette grid's drag-mode commands (copy, exchange, insert, mix: each a
// toggle of the program-wide drag mode) and "画像の見た目を維持", offered
// while the grid's tool takes drag modes.
class CCmdUI;

// Whether id was one of them.
bool RunPaletteDragModeCommand(int id);
// toolKind: the grid tool's kind; attached, indexed: the panel's view state.
bool UpdatePaletteDragModeCommand(CCmdUI& ui, bool attached, bool indexed, int toolKind);
