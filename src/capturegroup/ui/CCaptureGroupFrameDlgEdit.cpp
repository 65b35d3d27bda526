// The capture-group window's list edit commands, the take-in size of its
// take-in tool and the middle group.
#include <QToolBar>
#include <vector>

#include "capture/CCaptureCommand.h"
#include "capture/ui/CaptureTakeInSize.h"
#include "capturegroup/CCaptureGroupCommandGroups.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CImageToolCaptureGroupFrame.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "core/CBaseDataPtrArray.h"
#include "platform/CCmdUI.h"

// Returns nullptr without a host or when AddToolBar refuses the buttons. The refused bar is
// deleted here, so the caller has nothing to clean up.
QToolBar* CCaptureGroupFrameDlg::MakeToolBar(std::initializer_list<int> buttons) {
    IFloatingWndHost* host = GetHost();
    QToolBar* bar = host ? host->CreateToolBar(*this) : nullptr;
    if (bar && !AddToolBar(bar, std::vector<int>(buttons))) {
        delete bar;
        bar = nullptr;
    }
    return bar;
}

// List edits come first, then the middle group. The result of the take-in size command decides the
// return value for the remaining ids, and only a changed mode refreshes the tool bars.
bool CCaptureGroupFrameDlg::OnEditCommand(int id) {
    CCaptureGroupListWnd& list = GetActiveList();
    const CBaseDataPtrArray* items = list.GetItemArray();
    if (IsCaptureGroupEditCommand(id)) {
        // Without an item array the command still counts as handled.
        if (!items) return true;
        // Copying runs directly, while the other edits become commands that go through
        // ExecuteCommand.
        if (id == ID_CAPTURE_GROUP_COPY)
            CopyCaptureGroupSelection(list.GetKind(), *items);
        else
            ExecuteCommand(MakeCaptureGroupEditCommand(list.GetKind(), *items, id), true);
        return true;
    }
    if (id == ID_MIDDLE_GROUP) {
        ExecuteCommand(std::make_unique<CCaptureGroupCommandGroupMiddle>(), true);
        return true;
    }
    const TakeInSizeResult result = RunTakeInSizeCommand(id, CImageToolCaptureGroupFrame::Settings(), this);
    if (result == TakeInSizeResult::modeChanged) UpdateToolBars(-1, true);
    return result != TakeInSizeResult::notMine;
}

bool CCaptureGroupFrameDlg::UpdateEditCommand(CCmdUI& ui) {
    if (ui.m_nID == ID_MIDDLE_GROUP) {
        const CCaptureGroupGroupData* data = m_documents.GetCurrentGroupData();
        std::vector<unsigned> selected;
        if (data) data->GetGroups().GetSelectedIndices(selected);
        // Two selected groups are the minimum. Without group data the vector stays empty, so its
        // size of 0 disables the item.
        ui.Enable(!m_documents.IsSequenceShown() && selected.size() >= 2);
        return true;
    }
    const CCaptureGroupListWnd& list = GetActiveList();
    // The take-in size is asked only if the list edit did not recognise the id.
    return UpdateCaptureGroupEditCommand(list.GetKind(), list.GetItemArray(), ui) ||
           UpdateTakeInSizeCommand(CImageToolCaptureGroupFrame::Settings(), ui);
}
