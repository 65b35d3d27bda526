/*
 * Turns menu ids into undoable edits for the group, part and frame lists, and writes their
 * selection to the clipboard. The list kind selects the command classes, the clipboard format, the
 * chunk tag and the serializer, so it has to match the array passed along. Copying makes no
 * command: it goes through CopyCaptureGroupSelection, which a cut also runs before its command is
 * made.
 */
#include "capturegroup/CaptureGroupListCommands.h"

#include <vector>

#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupCommandGroups.h"
#include "capturegroup/CCaptureGroupCommandParts.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CClipboard.h"
#include "core/CFileOperatorChunk.h"
#include "core/ClipboardFormats.h"
#include "platform/CCmdUI.h"

namespace {

// The chunk tags the pastes read back.
constexpr uint32_t kGroupTag = 2002;
// Parts and frames share this tag; only the clipboard format tells the two apart.
constexpr uint32_t kElementTag = 2001;

unsigned FormatOf(CaptureGroupListKind kind) {
    return GetClipboardFormat(kind == CaptureGroupListKind::group  ? kCfCaptureGroupGroup
                              : kind == CaptureGroupListKind::part ? kCfCaptureGroupPart
                                                                   : kCfCaptureGroupFrame);
}

// The copy id falls through to the default and gives null, because a copy changes no data and
// needs no command object.
template <class Cut, class Paste, class Remove, class Replicate>
std::unique_ptr<CCaptureCommand> MakeOf(int id) {
    switch (id) {
    case ID_CAPTURE_GROUP_CUT: return std::make_unique<Cut>();
    case ID_CAPTURE_GROUP_PASTE: return std::make_unique<Paste>();
    case ID_CAPTURE_GROUP_DELETE: return std::make_unique<Remove>();
    case ID_CAPTURE_GROUP_DUPLICATE: return std::make_unique<Replicate>();
    default: return nullptr;
    }
}

// The casts are unchecked: an array holding another element type than the kind names would be
// undefined behaviour.
void WriteElement(CFileOperatorChunk& writer, CaptureGroupListKind kind, const CBaseData& element) {
    switch (kind) {
    case CaptureGroupListKind::group: static_cast<const CCaptureGroupGroup&>(element).WriteChunks(writer); break;
    case CaptureGroupListKind::part: static_cast<const CCaptureGroupPart&>(element).WriteChunks(writer); break;
    case CaptureGroupListKind::frame: static_cast<const CCaptureGroupFrame&>(element).WriteChunks(writer); break;
    }
}

}  // namespace

// The range test relies on the five ids staying consecutive, 33793 to 33797.
bool IsCaptureGroupEditCommand(int id) { return id >= ID_CAPTURE_GROUP_CUT && id <= ID_CAPTURE_GROUP_DUPLICATE; }

std::unique_ptr<CCaptureCommand> MakeCaptureGroupEditCommand(CaptureGroupListKind kind, const CBaseDataPtrArray& items,
                                                             int id) {
    // The copy has to succeed before a cut exists. With no selection or a clipboard that does not
    // open, null is returned, so nothing is removed that was not copied.
    if (id == ID_CAPTURE_GROUP_CUT && !CopyCaptureGroupSelection(kind, items)) return nullptr;
    switch (kind) {
    case CaptureGroupListKind::group:
        return MakeOf<CCaptureGroupCommandGroupCut, CCaptureGroupCommandGroupPaste, CCaptureGroupCommandGroupRemove,
                      CCaptureGroupCommandGroupReplicate>(id);
    case CaptureGroupListKind::part:
        return MakeOf<CCaptureGroupCommandPartCut, CCaptureGroupCommandPartPaste, CCaptureGroupCommandPartRemove,
                      CCaptureGroupCommandPartReplicate>(id);
    case CaptureGroupListKind::frame:
        return MakeOf<CCaptureGroupCommandFrameCut, CCaptureGroupCommandFramePaste, CCaptureGroupCommandFrameRemove,
                      CCaptureGroupCommandFrameReplicate>(id);
    }
    return nullptr;
}

bool CopyCaptureGroupSelection(CaptureGroupListKind kind, const CBaseDataPtrArray& items) {
    std::vector<unsigned> indices;
    items.GetSelectedIndices(indices);
    // Tested before the clipboard is opened and emptied, so copying with no selection keeps what
    // was there.
    if (indices.empty()) return false;
    CClipboard clipboard;
    if (!clipboard.Open()) return false;
    clipboard.Empty();
    const uint32_t tag = kind == CaptureGroupListKind::group ? kGroupTag : kElementTag;
    return WriteChunkStreamToClipboard(clipboard, FormatOf(kind), [&](CFileOperatorChunk& writer) {
        // Each element gets its own chunk, so indices 1 and 3 produce two chunks with the same
        // tag, one after the other. BeginChunk and EndChunk must stay paired around the element's
        // own chunks.
        for (unsigned index : indices) {
            writer.BeginChunk(tag);
            WriteElement(writer, kind, *items.GetAt(int(index)));
            writer.EndChunk();
        }
    });
}

bool UpdateCaptureGroupEditCommand(CaptureGroupListKind kind, const CBaseDataPtrArray* items, CCmdUI& ui) {
    if (!IsCaptureGroupEditCommand(ui.m_nID)) return false;
    // Paste depends on the clipboard's format and needs no selection, only an existing list. The
    // result true means the id was handled, even when the item ends up disabled.
    if (ui.m_nID == ID_CAPTURE_GROUP_PASTE) {
        CClipboard clipboard;
        ui.Enable(items && clipboard.IsFormatAvailable(FormatOf(kind)));
        return true;
    }
    ui.Enable(items && items->GetSelectedCount() > 0);
    return true;
}

// Groups and frames share their sub-menus; only parts have their own, here and for the empty area.
int CaptureGroupItemMenuIndex(CaptureGroupListKind kind) { return kind == CaptureGroupListKind::part ? 26 : 23; }

int CaptureGroupBlankMenuIndex(CaptureGroupListKind kind) { return kind == CaptureGroupListKind::part ? 20 : 24; }
