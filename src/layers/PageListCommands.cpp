/*
 * Turns page menu ids into undoable commands and sets the state of their menu items. Running and
 * updating follow the same path: ids that need no document are handled first, then an image editor
 * and a current page are required, and only then is the id looked at in detail. Small helpers
 * translate ids to places, kinds and colours, and are shared by the run, update and recognition
 * code so that these agree. Copying pages and storing the add place bypass the undo list; the
 * commands made by Build go through it.
 */
#include "layers/PageListCommands.h"

#include <map>
#include <memory>

#include "core/CBaseDataPtrArray.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/ClipboardFormats.h"
#include "layers/CPageDestImageWnd.h"
#include "layers/CUndoRedoChangeDestPositionBase.h"
#include "layers/CUndoRedoLayerList.h"
#include "layers/CUndoRedoLayerPageConvert.h"
#include "layers/CUndoRedoLayerPaste.h"
#include "layers/CUndoRedoPageChangeEdit.h"
#include "layers/CUndoRedoPageEdit.h"
#include "layers/CUndoRedoPageFixedPalette.h"
#include "layers/ItemColorChooser.h"
#include "layers/LayerPageClipboard.h"
#include "layers/LayerPanelSettings.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"

using namespace PageCommandId;

namespace {

// Kept as a table because the colour ids are not contiguous. The colour -1 is a valid entry, so
// lookups report a missing id by their return value and not by a special colour.
const std::map<int, int32_t>& ItemColors() {
    static const std::map<int, int32_t> colors = {
        {33969, -1},       {33970, 0xA8A8FF}, {33971, 0xC4FFC4}, {33972, 0xFFDFBF},
        {33973, 0xA8FFFF}, {34007, 0x93C7FF}, {34008, 0xFFBFDF}, {34010, 0xC0C0C0},
        {34009, 0xFFFFFF}, {kColorOther, 0},  // chosen in the chooser; a black row shows it checked
    };
    return colors;
}

// The place for an add command, or -1 for other ids. kAdd takes the stored place; the fixed range
// counts from its first id, so 33358 gives 1.
int AddPlace(int id) {
    if (id == kAdd) return GetLayerPanelSettings().pageAddPlace;
    return id >= kAddFirst && id <= kAddLast ? id - kAddFirst : -1;
}

// The edit kind for an id, or -1. The contiguous range gives 0 to 3, so 33374 gives 2; the four
// ids outside it have kinds 4, 5, 8 and 9.
int EditKind(int id) {
    if (id >= kEditFirst && id <= kEditLast) return id - kEditFirst;
    switch (id) {
    case kEditPrevWrap: return 4;
    case kEditNextWrap: return 5;
    case kEditPrevUsed: return 8;
    case kEditNextUsed: return 9;
    default: return -1;
    }
}

// Targets are the selected page indices, and grouped counts only among those targets.
struct PageCounts {
    int pages = 0;
    int targets = 0;
    int grouped = 0;
};

PageCounts Count(const CRuvo2Data& data) {
    PageCounts counts;
    counts.pages = data.GetPageCount();
    std::vector<unsigned> targets;
    data.GetPages().GetSelectedIndices(targets);
    counts.targets = int(targets.size());
    for (unsigned t : targets) counts.grouped += data.GetPage(int(t))->IsGrouped();
    return counts;
}

// Returns null when the user leaves the colour chooser without a choice or the id has no command
// here. The caller must have checked that there is a current page, because the colour branch
// dereferences it.
std::unique_ptr<CUndoRedoCommand> Build(CRuvo2View& view, int id) {
    IUndoRedoView* v = &view;
    const PageCounts c = Count(view.GetData());
    int32_t color = 0;
    if (const int place = AddPlace(id); place >= 0) return std::make_unique<CUndoRedoPageAdd>(place, v);
    if (const int kind = EditKind(id); kind >= 0)
        return std::make_unique<CUndoRedoPageChangeEditSingleConstant>(kind, v);
    if (id >= kSortFirst && id <= kSortLast) return std::make_unique<CUndoRedoPageSort>(id - kSortFirst, v);
    // Must stand before the general colour test: kColorOther is in the table too, with colour 0,
    // and would otherwise be applied without asking.
    if (id == kColorOther) {
        if (!AskItemColor(view.GetData().GetCurrentPage()->GetListColor(), color)) return nullptr;
        return std::make_unique<CUndoRedoPageItemBGColor>(color, v);
    }
    if (PageItemColorOfCommand(id, color)) return std::make_unique<CUndoRedoPageItemBGColor>(color, v);
    switch (id) {
    case kRemove: return std::make_unique<CUndoRedoPageRemove>(std::nullopt, v);
    case kReplicate: return std::make_unique<CUndoRedoPageReplicate>(v);
    // Groups unless every target is grouped already. With three targets, two grouped gives true
    // and three grouped gives false, which ungroups them.
    case kGroup: return std::make_unique<CUndoRedoPageGroup>(-1, c.grouped == 0 || c.grouped != c.targets, v);
    case kPerPagePalette: return std::make_unique<CUndoRedoPageFixedPalette>(v);
    case kRemoveBlankLayers: return std::make_unique<CUndoRedoPageRemoveEmptyLayer>(v);
    case kToLayers: return std::make_unique<CUndoRedoPageConvertToLayer>(v);
    case kToPages: return std::make_unique<CUndoRedoLayerConvertToPage>(v);
    case kSelectAll:
        // With all pages selected the same command works as a toggle and cancels the selection.
        if (c.targets == c.pages) return std::make_unique<CUndoRedoPageSelectCancel>(v);
        return std::make_unique<CUndoRedoPageSelectAll>(v);
    case kSelectCancel: return std::make_unique<CUndoRedoPageSelectCancel>(v);
    case kSortInvert: return std::make_unique<CUndoRedoPageSortInvert>(v);
    case kPastePages: return std::make_unique<CUndoRedoPagePaste>(v);
    default: return nullptr;
    }
}

}  // namespace

bool PageItemColorOfCommand(int id, int32_t& color) {
    const auto found = ItemColors().find(id);
    if (found == ItemColors().end()) return false;
    color = found->second;
    return true;
}

// Must be kept in step with Build and the run functions: a new id has to be added here as well as
// where it is carried out.
bool IsPageListCommand(int id) {
    int32_t color = 0;
    return AddPlace(id) >= 0 || EditKind(id) >= 0 || (id >= kPlaceFirst && id <= kPlaceLast) ||
           (id >= kSortFirst && id <= kSortLast) || PageItemColorOfCommand(id, color) || id == kRemove ||
           id == kReplicate || id == kGroup || id == kPerPagePalette || id == kRemoveBlankLayers || id == kToLayers ||
           id == kToPages || id == kSelectAll || id == kSelectCancel || id == kSortInvert || id == kDestBaseTopLeft ||
           id == kDestBaseCenter || id == kDestWindow || id == kCopyPages || id == kPastePages;
}

bool RunPageViewlessCommand(int id) {
    if (id >= kPlaceFirst && id <= kPlaceLast) {
        // The id's distance from the first place id is the stored value, so 33363 stores 2. The
        // range is four ids wide, which keeps the value within 0 to 3.
        GetLayerPanelSettings().pageAddPlace = uint8_t(id - kPlaceFirst);
        // Saved at once, so the choice does not depend on a later save.
        ExchangeLayerPanelSettings(true);
        return true;
    }
    if (id != kDestWindow) return false;
    CPageDestImageWnd* window = BuildPageDestImageWnd();
    if (IPageDestPanel* panel = window ? window->GetPanel() : nullptr) panel->TogglePanel();
    // True even without a window or panel: the id belongs here and must not be passed on to the
    // document commands.
    return true;
}

bool UpdatePageViewlessCommand(CCmdUI& ui) {
    const int id = int(ui.m_nID);
    if (id >= kPlaceFirst && id <= kPlaceLast) {
        ui.Enable(true);
        ui.SetCheck(GetLayerPanelSettings().pageAddPlace == id - kPlaceFirst ? 1 : 0);
        return true;
    }
    if (id != kDestWindow) return false;
    CPageDestImageWnd* window = GetPageDestImageWnd();
    // Without a panel to ask, the menu item gets its state from a separate function.
    if (IPageDestPanel* panel = window ? window->GetPanel() : nullptr)
        panel->UpdatePanelCommand(ui);
    else
        UpdateUnbuiltPageDestCommand(ui);
    return true;
}

void RunPageListCommand(CRuvo2View& view, int id) {
    if (RunPageViewlessCommand(id)) return;
    // Build and the copy below rely on a current page, so nothing is run without one.
    if (!view.GetImageEditor() || !view.GetData().GetCurrentPage()) return;
    if (id == kDestBaseTopLeft || id == kDestBaseCenter) {
        const int mode = id == kDestBaseTopLeft ? 0 : 1;
        view.GetUndoRedoList().Execute(std::make_unique<CUndoRedoChangeDestPositionBase>(mode, &view), false);
        return;
    }
    if (id == kCopyPages) {
        // The local lives until the return, so it covers the whole copy.
        const CRuvo2Doc::PreviewsAside aside(view.GetDocument());
        CopyPagesToClipboard(view.GetData());
        return;
    }
    // A null command is a normal outcome, such as a cancelled colour choice, and leaves the undo
    // list alone.
    if (std::unique_ptr<CUndoRedoCommand> command = Build(view, id))
        view.GetUndoRedoList().Execute(std::move(command), true);
}

void UpdatePageListCommand(CRuvo2View& view, CCmdUI& ui) {
    const int id = ui.m_nID;
    if (UpdatePageViewlessCommand(ui)) return;
    // Marks the fixed add item that kAdd would carry out. kAdd itself is left out, as its place is
    // the stored one and would always match. This stands before the page check, so the mark is
    // right even when the item is then disabled.
    if (id != kAdd && AddPlace(id) >= 0) ui.SetDefaultItem(AddPlace(id) == GetLayerPanelSettings().pageAddPlace);
    const CRuvo2Data& data = view.GetData();
    if (!view.GetImageEditor() || !data.GetCurrentPage()) {
        ui.Enable(false);
        return;
    }
    const PageCounts c = Count(data);
    const CBaseDataPtrArray& pages = data.GetPages();
    int32_t color = 0;
    if (PageItemColorOfCommand(id, color)) {
        // The free colour choice also needs a chooser to be present; the fixed colours do not.
        ui.Enable(id != kColorOther || GetItemColorChooser());
        // Checked only for a single target, since the current page's colour says nothing about the
        // others of a larger selection.
        ui.SetCheck(c.targets == 1 && data.GetCurrentPage()->GetListColor() == color ? 1 : 0);
    } else if (const int kind = EditKind(id); kind >= 0) {
        CSupportCustomListChangeEditSingleConstant::UpdateCmdUI(kind, pages, ui);
    } else if (id >= kSortFirst && id <= kSortLast) {
        CSupportCustomListSort::UpdateCmdUI(id - kSortFirst, pages, ui);
    } else if (id == kSortInvert) {
        CSupportCustomListSortInvert::UpdateCmdUI(pages, ui);
    } else if (id == kGroup) {
        CSupportCustomListGroup::UpdateCmdUI(pages, ui);
    } else if (id == kPerPagePalette) {
        ui.Enable(true);
        ui.SetCheck(data.GetPerPagePalettes() ? 1 : 0);
    } else if (id == kRemove) {
        // Disabled when all pages are targets, so a removal leaves at least one page.
        ui.Enable(c.targets < c.pages);
    } else if (id == kToLayers) {
        ui.Enable(c.pages > 1);
    } else if (id == kToPages) {
        // Needs exactly one page with at least two layers to spread over new pages.
        ui.Enable(c.pages == 1 && data.GetCurrentPage()->GetLayerCount() > 1);
    } else if (id == kSelectAll) {
        ui.Enable(c.pages > 1);
        // The check goes with the toggle in Build: a checked item cancels the selection.
        ui.SetCheck(c.targets == c.pages ? 1 : 0);
    } else if (id == kSelectCancel) {
        ui.Enable(c.targets > 1);
    } else if (id == kDestBaseTopLeft || id == kDestBaseCenter) {
        ui.Enable(true);
        ui.SetCheck(data.GetFrameCoordinateSystem().GetMode() == (id == kDestBaseTopLeft ? 0 : 1) ? 1 : 0);
    } else if (id == kPastePages) {
        // Depends on the clipboard and not on the document, so it is asked on each update.
        ui.Enable(IsLayerPagePayloadAvailable(kCfPage));
    } else {
        ui.Enable(true);
    }
}
