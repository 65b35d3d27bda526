/*
 * Turns a list kind and a command id into the matching command object, and sets the enabled state
 * of the menu entries for them. Copying is done at once through CaptureClipboard, while the other
 * edits are returned as commands for the caller to run. State updates run through the edit
 * commands first and pass unknown ids on to the selection commands, whose false tells the caller
 * that the id belongs to neither.
 */
#include "capture/CaptureListCommands.h"

#include "capture/CCaptureCommandFrames.h"
#include "capture/CCaptureCommandParts.h"
#include "capture/CCaptureCommandPatterns.h"
#include "capture/CaptureClipboard.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CClipboard.h"
#include "core/ClipboardFormats.h"
#include "platform/CCmdUI.h"

namespace {

CaptureElementKind ElementKind(CaptureListKind kind) {
    return kind == CaptureListKind::pattern ? CaptureElementKind::pattern
           : kind == CaptureListKind::part  ? CaptureElementKind::part
                                            : CaptureElementKind::frame;
}

unsigned FormatOf(CaptureListKind kind) {
    return GetClipboardFormat(kind == CaptureListKind::pattern ? kCfCapturePattern
                              : kind == CaptureListKind::part  ? kCfCapturePart
                                                               : kCfCaptureFrame);
}

// The order of the template arguments matters: all four types convert to the same base, so a
// swapped pair would compile and build the wrong command.
template <class Cut, class Paste, class Remove, class Replicate>
std::unique_ptr<CCaptureCommand> MakeOf(int id) {
    switch (id) {
    case ID_CAPTURE_CUT: return std::make_unique<Cut>();
    case ID_CAPTURE_PASTE: return std::make_unique<Paste>();
    case ID_CAPTURE_DELETE: return std::make_unique<Remove>();
    case ID_CAPTURE_DUPLICATE: return std::make_unique<Replicate>();
    default: return nullptr;
    }
}

}  // namespace

std::unique_ptr<CCaptureCommand> MakeCaptureEditCommand(CaptureListKind kind, const CBaseDataPtrArray& items, int id) {
    // The copy is made here, while the elements to be cut are still in the list.
    if (id == ID_CAPTURE_CUT) CopyCaptureSelection(kind, items);
    switch (kind) {
    case CaptureListKind::pattern:
        return MakeOf<CCaptureCommandPatternCut, CCaptureCommandPatternPaste, CCaptureCommandPatternRemove,
                      CCaptureCommandPatternReplicate>(id);
    case CaptureListKind::frame:
        return MakeOf<CCaptureCommandFrameCut, CCaptureCommandFramePaste, CCaptureCommandFrameRemove,
                      CCaptureCommandFrameReplicate>(id);
    case CaptureListKind::part:
        return MakeOf<CCaptureCommandPartCut, CCaptureCommandPartPaste, CCaptureCommandPartRemove,
                      CCaptureCommandPartReplicate>(id);
    default: return nullptr;
    }
}

bool CopyCaptureSelection(CaptureListKind kind, const CBaseDataPtrArray& items) {
    CClipboard clipboard;
    if (!clipboard.Open()) return false;
    // The old contents go before the new block is written, so a false from the copy below does not
    // mean the clipboard is unchanged.
    clipboard.Empty();
    return CopyCaptureElements(clipboard, ElementKind(kind), items);
}

bool UpdateCaptureEditCommand(CaptureListKind kind, const CBaseDataPtrArray* items, CCmdUI& ui) {
    // A missing list counts as one with nothing selected.
    const int selected = items ? items->GetSelectedCount() : 0;
    switch (ui.m_nID) {
    case ID_CAPTURE_CUT:
    case ID_CAPTURE_COPY:
    case ID_CAPTURE_DELETE:
    case ID_CAPTURE_DUPLICATE:
    case ID_CAPTURE_PROPERTIES: ui.Enable(items && selected > 0); return true;
    case ID_CAPTURE_PASTE: {
        CClipboard clipboard;
        // The kind is tested first because FormatOf returns the frame format for none too, which
        // would enable pasting without an active list.
        ui.Enable(kind != CaptureListKind::none && clipboard.IsFormatAvailable(FormatOf(kind)));
        return true;
    }
    default: return UpdateCaptureSelectionCommand(items, ui);
    }
}

bool UpdateCaptureSelectionCommand(const CBaseDataPtrArray* items, CCmdUI& ui) {
    const int count = items ? items->GetSize() : 0;
    const int selected = items ? items->GetSelectedCount() : 0;
    switch (ui.m_nID) {
    case ID_CAPTURE_SELECT_ALL:
        ui.Enable(count >= 2);
        // The count test keeps an empty list, where 0 equals 0, and a list with one selected
        // element from being ticked.
        ui.SetCheck(count >= 2 && selected == count ? 1 : 0);
        return true;
    // A single selected element is not enough to enable this.
    case ID_CAPTURE_DESELECT_ALL: ui.Enable(selected >= 2); return true;
    default: return false;
    }
}

std::unique_ptr<CCaptureCommand> MakeCaptureDragCommand(CaptureListKind kind, int offset, int grabbedItem) {
    switch (kind) {
    case CaptureListKind::pattern: return std::make_unique<CCaptureCommandPatternDrag>(offset, grabbedItem);
    case CaptureListKind::frame: return std::make_unique<CCaptureCommandFrameDrag>(offset, grabbedItem);
    case CaptureListKind::part: return std::make_unique<CCaptureCommandPartDrag>(offset, grabbedItem);
    default: return nullptr;
    }
}

int CaptureItemMenuIndex(CaptureListKind kind, bool ctrlAndShift) {
    // Only patterns have a second menu for the key combination; frames and parts share one and
    // ignore the flag.
    if (kind == CaptureListKind::pattern) return ctrlAndShift ? 21 : 17;
    return kind == CaptureListKind::none ? -1 : 19;
}

int CaptureBlankMenuIndex(CaptureListKind kind) {
    if (kind == CaptureListKind::pattern) return 18;
    return kind == CaptureListKind::none ? -1 : 20;
}
