/*
 * Runs the take-in tool of the capture-group window: it proposes a size from an existing part and
 * executes the take-in command on the current group data. Register hands the factory a creator for
 * the tool and the function that loads or saves its settings.
 */
#include "capturegroup/CImageToolCaptureGroupFrame.h"

#include "capture/CCaptureCommandList.h"
#include "capturegroup/CCaptureGroupCommandTakeIn.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "view/ImageToolFactory.h"
#include "view/ImageToolSettings.h"

namespace {

CCaptureGroupGroupData* CurrentGroupData() { return GetCurrentCaptureGroupData(); }

}  // namespace

CaptureToolSettings& CImageToolCaptureGroupFrame::Settings() {
    // One object for all instances and views, created at the first call.
    static CaptureToolSettings settings{.sizeMode = 1};
    return settings;
}

void CImageToolCaptureGroupFrame::ExchangeSettings(bool save) {
    ExchangeCaptureToolSettings("ImageTool\\CaptureGroupFrame.ini", save, Settings());
}

void CImageToolCaptureGroupFrame::Register() {
    RegisterImageTool(kToolCaptureGroupFrame,
                      [] { return std::unique_ptr<CImageTool>(new CImageToolCaptureGroupFrame); });
    RegisterImageToolSettings(&CImageToolCaptureGroupFrame::ExchangeSettings);
}

std::unique_ptr<CImageTool> CImageToolCaptureGroupFrame::CloneForView(CRuvo2View& view) const {
    // Only the view is passed on; the settings need no copying because they are shared.
    return std::make_unique<CImageToolCaptureGroupFrame>(&view);
}

bool CImageToolCaptureGroupFrame::GetTakeInSize(CSize& size, CPoint& reference) {
    const CCaptureGroupGroupData* data = CurrentGroupData();
    const CCaptureGroupGroup* group = data && data->GetGroupCount() > 0 ? data->GetGroup(0) : nullptr;
    // The counts are tested before index 0 is used; with no group or part, TakeInSizeFrom gets a
    // null rectangle and decides the result.
    const CCaptureGroupPart* part = group && group->GetPartCount() > 0 ? group->GetPart(0) : nullptr;
    return TakeInSizeFrom(part ? &part->m_srcRect : nullptr, size, reference);
}

bool CImageToolCaptureGroupFrame::TakeIn() {
    CCaptureGroupGroupData* data = CurrentGroupData();
    if (!data) return false;
    int changes = 0;
    // changes stays 0 unless the command reports something, so AddChange may follow a failed run
    // too.
    const bool done = data->GetCommandList().Execute(new CCaptureGroupCommandTakeIn, true, &changes);
    data->AddChange(changes);
    // The command refreshed the window before it was in the undo list.
    if (ICaptureGroupHost* host = GetCaptureGroupHost(); done && host) host->UpdateLists();
    return done;
}
