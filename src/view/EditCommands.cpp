/*
 * Runs the view's edit menu and decides which of its items are enabled. A command id either falls
 * in the undo or redo step range, where its position gives the number of steps, or becomes an undo
 * command object that the view's undo list executes. Most conditions, such as unlocked layers or a
 * bitmap on the clipboard, are asked here only when the menu is updated; running an id repeats
 * just the test for the command factory.
 */
#include "view/EditCommands.h"

#include <memory>

#include "core/CClipboard.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "undo/CUndoRedoImageCopy.h"
#include "undo/CUndoRedoImageCut.h"
#include "undo/CUndoRedoImagePaste.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/CViewShell.h"
#include "view/IRuvo2ViewWindow.h"
#include "view/ImageToolSettings.h"
#include "view/ViewAvailability.h"

using namespace EditCommandId;

namespace {

bool InUndoList(int id) { return id >= kUndoListFirst && id <= kUndoListLast; }
bool InRedoList(int id) { return id >= kRedoListFirst && id <= kRedoListLast; }

// Cut, delete and fill depend on this, both when their items are updated and when they run.
bool HasDeleteFactory(CRuvo2View& view) { return view.GetShell().services.commands != nullptr; }

int PasteMode(int id) {
    return id == kPasteColorNumbers ? CUndoRedoImagePaste::kColorNumbers
           : id == kPasteAtCursor   ? CUndoRedoImagePaste::kAtCursor
                                    : CUndoRedoImagePaste::kNormal;
}

// Fills one slot of a step list. Slots past the end are removed, except the first, which stays as
// a disabled item so that an empty list still shows an entry.
void UpdateStepList(CRuvo2View& view, CCmdUI& ui, bool undo) {
    CUndoRedoList& list = view.GetUndoRedoList();
    const int i = ui.m_nID - (undo ? kUndoListFirst : kRedoListFirst);
    const int count = undo ? list.GetUndoCount() : list.GetRedoCount();
    if (i >= count) {
        if (i == 0)
            ui.Enable(false);
        else
            ui.RemoveItem();
        return;
    }
    const CUndoRedoCommand* step = undo ? list.GetUndoCommand(i) : list.GetRedoCommand(i);
    // The ampersand makes the digit the item's access key, and the tenth slot gets 0. Each id
    // range holds ten ids, which keeps i inside the digit string. Id 33120 is undo slot 2 and its
    // text starts with "&3 ".
    std::string text = "&";
    text += "1234567890"[i];
    text += ' ';
    text += step ? step->GetName() : std::string();
    ui.SetText(text);
    ui.Enable(true);
}

// A null command is dropped silently, so callers can pass on a factory's result unchecked.
void Run(CRuvo2View& view, std::unique_ptr<CUndoRedoCommand> command) {
    if (command) view.GetUndoRedoList().Execute(std::move(command), true);
}

void ClearClipboard() {
    CClipboard clipboard;
    // If the clipboard cannot be opened, its contents stay and nothing is reported.
    if (!clipboard.Open()) return;
    clipboard.Empty();
    clipboard.Close();
}

}  // namespace

// Needs a view with an image editor, which is dereferenced at once.
PastePlacement MakePastePlacement(CRuvo2View& view, int command) {
    const CImageEditor& engine = *view.GetImageEditor();
    PastePlacement placement;
    placement.visibleOrigin = engine.ClientToImage(CPoint(0, 0), engine.GetZoom(), true);
    placement.cursor = engine.GetCursorImagePos();
    // The key test tells a paste started by its shortcut from one picked in the menu, where the
    // mouse position means nothing. The paste-at-cursor command is left out because its paste mode
    // already says so.
    placement.atCursor = GetPasteSettings().posNearMouse && command != kPasteAtCursor &&
                         view.GetShell().IsCommandKeyDown(command) && view.GetWindow().IsCursorInView();
    const ImageToolSettings& tools = GetImageToolSettings();
    // Only the switch of edit unit 1 counts here; unit 2 and the mouse keys are not asked, and
    // otherwise the placement keeps its default unit.
    if (tools.useEditUnit) placement.editUnit = tools.editUnit;
    placement.refuseHidden = tools.noDrawToHiddenLayer;
    return placement;
}

bool IsEditCommand(int id) {
    switch (id) {
    case kCut:
    case kCopy:
    case kCopyVisible:
    case kCopyAll:
    case kPaste:
    case kPasteColorNumbers:
    case kPasteAtCursor:
    case kPasteToSelection:
    case kPasteToNewLayer:
    case kDelete:
    case kFill:
    case kClearClipboard: return true;
    default: return InUndoList(id) || InRedoList(id);
    }
}

void RunEditCommand(CRuvo2View& view, int id) {
    if (InUndoList(id) || InRedoList(id)) {
        const bool undo = InUndoList(id);
        // The slot position plus one: id 33120 undoes three steps, and id 33128 redoes one.
        const int times = id - (undo ? kUndoListFirst : kRedoListFirst) + 1;
        // Each step goes through the view's own undo or redo handler, not straight to the list.
        for (int i = 0; i < times; ++i) undo ? view.OnEditUndo() : view.OnEditRedo();
        return;
    }
    switch (id) {
    case kCopy: Run(view, std::make_unique<CUndoRedoImageCopy>(CUndoRedoImageCopy::kTargetLayers, &view)); break;
    case kCopyVisible:
        Run(view, std::make_unique<CUndoRedoImageCopy>(CUndoRedoImageCopy::kVisibleMerged, &view));
        break;
    case kCopyAll: Run(view, std::make_unique<CUndoRedoImageCopy>(CUndoRedoImageCopy::kAllMerged, &view)); break;
    case kCut:
        if (HasDeleteFactory(view)) Run(view, std::make_unique<CUndoRedoImageCut>(&view));
        break;
    case kPaste:
    case kPasteColorNumbers:
    case kPasteAtCursor:
        Run(view, std::make_unique<CUndoRedoImagePaste>(PasteMode(id), MakePastePlacement(view, id), &view));
        break;
    case kPasteToSelection: Run(view, std::make_unique<CUndoRedoImagePasteToSelection>(&view)); break;
    case kDelete:
        if (HasDeleteFactory(view)) Run(view, view.CreateImageDeleteCommand());
        break;
    case kFill:
        if (HasDeleteFactory(view)) Run(view, view.GetShell().CreateImageFillCommand(view));
        break;
    case kClearClipboard: ClearClipboard(); break;
    default: break;
    }
}

void UpdateEditCommand(CRuvo2View& view, CCmdUI& ui) {
    const int id = ui.m_nID;
    // This comes before the step lists, so without an editor their slots are disabled, not
    // removed.
    if (!view.GetImageEditor()) {
        ui.Enable(false);
        return;
    }
    if (InUndoList(id) || InRedoList(id)) {
        UpdateStepList(view, ui, InUndoList(id));
        return;
    }
    const CRuvo2Data& data = view.GetData();
    switch (id) {
    case kCopy:
    case kCopyVisible:
    case kCopyAll: ui.Enable(true); break;
    // Cut is refused while several pages are selected, unlike copy, which is enabled whenever
    // there is an editor.
    case kCut: ui.Enable(HasDeleteFactory(view) && !SeveralPagesSelected(data) && TargetLayersUnlocked(view)); break;
    case kPaste:
    case kPasteAtCursor: ui.Enable(ClipboardBitmap() && TargetLayersUnlocked(view)); break;
    // Pasting colour numbers also needs an indexed image as its target.
    case kPasteColorNumbers: ui.Enable(ClipboardBitmap() && TargetLayersUnlocked(view) && IndexedImage(data)); break;
    case kPasteToSelection: ui.Enable(ClipboardBitmap() && TargetLayersUnlocked(view) && SelectionPresent(view)); break;
    case kDelete:
    case kFill: ui.Enable(HasDeleteFactory(view) && ImageRule(view)); break;
    // Any clipboard format will do, since clearing is not limited to bitmaps.
    case kClearClipboard: ui.Enable(Clipboard().CountFormats() > 0); break;
    default: ui.Enable(false); break;
    }
}
