// The take-in commands of the capture frame window: starting and ending
// take-in, the size mode of the take-in tool, its fixed size, the repeated
// take-in to the right and the take-in of all pages.
#include "capture/CCaptureCommandTakeIn.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CImageToolCaptureFrame.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CaptureTakeInSize.h"
#include "platform/CCmdUI.h"
#include "view/CImageTool.h"
#include "view/CRuvo2ViewManager.h"

namespace {

enum : int { ID_TAKE_IN_RIGHT = 33855, ID_TAKE_IN_PAGES = 34113 };

bool HasOpenView() {
    const CRuvo2ViewManager* views = GetViewManager();
    return views && views->GetViewCount() > 0;
}

// The part a repeated take-in repeats: the last one whose pixels are there.
bool HasRepeatablePart(const CCapturePattern* pattern) {
    for (int f = pattern ? pattern->GetFrameCount() - 1 : -1; f >= 0; --f) {
        const CCaptureFrame& frame = *pattern->GetFrame(f);
        for (int p = frame.GetPartCount() - 1; p >= 0; --p)
            if (frame.GetPart(p)->GetSourcePixels(nullptr)) return true;
    }
    return false;
}

}  // namespace

bool CCaptureFrameDlg::IsTakingIn() {
    const CRuvo2ViewManager* views = GetViewManager();
    return views && views->GetActiveToolIndex() == kToolCaptureFrame;
}

void CCaptureFrameDlg::OnTakeInStart() {
    if (IsTakingIn())
        OnTakeInEnd();
    else if (m_forward && IsOwnCommandEnabled(ID_TAKE_IN))
        m_forward(ID_TAKE_IN);
}

void CCaptureFrameDlg::OnTakeInEnd() {
    // The take-in tools are temporary: the tool they replaced waits parked.
    if (CRuvo2ViewManager* views = GetViewManager()) views->RestoreParkedTool();
    UpdateToolBars(-1, true);
}

bool CCaptureFrameDlg::OnTakeInCommand(int id) {
    CaptureToolSettings& settings = CImageToolCaptureFrame::Settings();
    if (const TakeInSizeResult result = RunTakeInSizeCommand(id, settings, this); result != TakeInSizeResult::notMine) {
        if (result == TakeInSizeResult::modeChanged) UpdateToolBars(-1, true);
        return true;
    }
    switch (id) {
    case ID_TAKE_IN_RIGHT: ExecuteCommand(std::make_unique<CCaptureCommandTakeInRight>(), true); return true;
    case ID_TAKE_IN_PAGES: ExecuteCommand(std::make_unique<CCaptureCommandTakeInPagesToParts>(), true); return true;
    default: return false;
    }
}

bool CCaptureFrameDlg::UpdateTakeInCommand(CCmdUI& ui) {
    const CaptureToolSettings& settings = CImageToolCaptureFrame::Settings();
    if (UpdateTakeInSizeCommand(settings, ui)) return true;
    switch (ui.m_nID) {
    case ID_TAKE_IN:
        ui.Enable(GetViewManager() && GetViewManager()->GetActiveView());
        ui.SetCheck(IsTakingIn() ? 1 : 0);
        return true;
    case ID_TAKE_IN_END: ui.Enable(IsTakingIn()); return true;
    case ID_TAKE_IN_RIGHT: ui.Enable(HasRepeatablePart(GetCurrentData().GetCurrentPattern())); return true;
    case ID_TAKE_IN_PAGES: ui.Enable(HasOpenView() && GetCurrentData().GetCurrentPattern()); return true;
    default: return false;
    }
}
