// The capture-group window's batch corrections and the active list's
// select children.
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/CaptureGroupBatch.h"
#include "capturegroup/ui/CCaptureGroupBatchDlgs.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "platform/CCmdUI.h"

namespace {

enum : int { ID_SELECT_CHILDREN = 33934, ID_BATCH = 34035 };

// In sequence mode one frame is enough, whichever list is active. In group mode there must be a
// current group, and unless the group list is active that group must also have a current part; a
// part index of -1 refuses the batch.
bool CanRunBatch(CCaptureGroupDocuments& documents, bool groupListActive) {
    if (documents.IsSequenceShown()) {
        const CCaptureGroupSequenceData* data = documents.GetCurrentSequenceData();
        return data && data->GetFrameCount() > 0;
    }
    const CCaptureGroupGroupData* data = documents.GetCurrentGroupData();
    const CCaptureGroupGroup* group = data ? data->GetCurrentGroup() : nullptr;
    if (groupListActive) return group != nullptr;
    return group && group->GetParts().GetCurrentIndex() >= 0;
}

}  // namespace

// False means only that the id is neither of the two handled here. A command that finds nothing to
// work on still returns true.
bool CCaptureGroupFrameDlg::OnBatchCommand(int id) {
    if (id == ID_SELECT_CHILDREN) {
        CCaptureGroupListWnd& list = GetActiveList();
        // The window is told of a change only if SelectGroupChildren reports one.
        if (CBaseDataPtrArray* items = list.GetItems(); items && SelectGroupChildren(*items))
            OnListChanged(list.GetKind());
        return true;
    }
    if (id != ID_BATCH) return false;
    const bool groupListActive = GetActiveList().GetKind() == CaptureGroupListKind::group;
    // Tested again here, so a command that arrives while its menu item is disabled opens no
    // dialog.
    if (!CanRunBatch(m_documents, groupListActive)) return true;
    // The mode alone picks the dialog: in group mode the part dialog also serves the group list.
    if (m_documents.IsSequenceShown()) {
        CCaptureGroupFrameBatchDlg dialog(*this);
        dialog.exec();
    } else {
        CCaptureGroupPartBatchDlg dialog(*this);
        dialog.exec();
    }
    return true;
}

bool CCaptureGroupFrameDlg::UpdateBatchCommand(CCmdUI& ui) {
    if (ui.m_nID == ID_SELECT_CHILDREN) {
        ui.Enable(CanSelectGroupChildren(GetActiveList().GetItemArray()));
        return true;
    }
    if (ui.m_nID != ID_BATCH) return false;
    ui.Enable(CanRunBatch(m_documents, GetActiveList().GetKind() == CaptureGroupListKind::group));
    return true;
}
