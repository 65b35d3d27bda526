#pragma once
// The palette list commands of the main menu's "カラーパレット(&E)" sub-menu,
// as the palette panel will offer them: each builds one palette command and
// runs it through the view's undo manager with its error shown. The layer
// command hook of the view hands these ids on.
class CCmdUI;
class CRuvo2View;

namespace PaletteCommandId {
enum : int {
    kNew = 33073,
    kAdd = 33289,
    kAddFirst = 33267,
    kAddBefore = 33433,
    kAddAfter = 33269,
    kAddLast = 33270,
    kPlaceFirst = 33435,  // to 33438: the place of kAdd
    kPlaceLast = 33438,
    kRemove = 32829,
    kReplicate = 32830,
    kEditFirst = 33439,  // to 33442: kinds 0 to 3
    kEditLast = 33442,
    kSortFirst = 33443,  // to 33446: kinds 0 to 3
    kSortLast = 33446,
    kSelectAll = 33447,
    kSelectCancel = 33448,
    kGroup = 33449,
    kSortInvert = 33749,
};
}

bool IsPaletteListCommand(int id);
void RunPaletteListCommand(CRuvo2View& view, int id);
void UpdatePaletteListCommand(CRuvo2View& view, CCmdUI& ui);
