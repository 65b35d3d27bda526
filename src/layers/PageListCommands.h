#pragma once
// The page commands of the main menu "ページ(&P)", as the page panel will
// offer them: each builds one page command and runs it through the view's
// undo manager with its error shown. The layer command hook of the view
// hands these ids on.
#include <cstdint>

class CCmdUI;
class CRuvo2View;

namespace PageCommandId {
enum : int {
    kAdd = 33381,
    kAddFirst = 33357,  // to 33360: places 0 to 3
    kAddLast = 33360,
    kPlaceFirst = 33361,  // to 33364: the place of kAdd
    kPlaceLast = 33364,
    kRemove = 33365,
    kReplicate = 33366,
    kGroup = 33410,
    kPerPagePalette = 33382,
    kToLayers = 33978,
    kToPages = 33977,  // of the layer menu
    kRemoveBlankLayers = 34120,
    kSelectAll = 33368,
    kSelectCancel = 33369,
    kEditFirst = 33372,  // to 33375: kinds 0 to 3
    kEditLast = 33375,
    kEditPrevWrap = 34038,
    kEditNextWrap = 34039,
    kEditPrevUsed = 34097,
    kEditNextUsed = 34098,
    kSortFirst = 33376,  // to 33379: kinds 0 to 3
    kSortLast = 33379,
    kSortInvert = 33371,
    kColorOther = 33974,
    kDestBaseTopLeft = 33747,
    kDestBaseCenter = 33748,
    kDestWindow = 33750,
    kCopyPages = 34060,
    kPastePages = 34061,
};
}

// The row colour of a page colour command, or none for other ids.
bool PageItemColorOfCommand(int id, int32_t& color);

bool IsPageListCommand(int id);
void RunPageListCommand(CRuvo2View& view, int id);
void UpdatePageListCommand(CRuvo2View& view, CCmdUI& ui);
// The add places and the destination window, which need no document; false
// for every other id.
bool RunPageViewlessCommand(int id);
bool UpdatePageViewlessCommand(CCmdUI& ui);
