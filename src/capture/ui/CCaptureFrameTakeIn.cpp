// The take-in commands of the capture frame window besides starting and
// ending take-in: the size mode of the take-in tool, its fixed size, the
// repeated take-in to the right and the take-in of all pages.
#include "capture/CCaptureCommandTakeIn.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CImageToolCaptureFrame.h"
#include "capture/CaptureLimits.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "controls/CAnyValueDlg.h"
#include "core/TextFunctions.h"
#include "platform/CCmdUI.h"
#include "view/CRuvo2ViewManager.h"

namespace {

enum : int {
    ID_SIZE_FIRST_PART = 33802,
    ID_SIZE_EVERY_TIME = 33803,
    ID_SIZE_FIXED = 33804,
    ID_FIXED_SIZE = 33818,
    ID_TAKE_IN_RIGHT = 33855,
    ID_TAKE_IN_PAGES = 34113
};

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

bool CCaptureFrameDlg::OnTakeInCommand(int id) {
    CaptureToolSettings& settings = CImageToolCaptureFrame::Settings();
    switch (id) {
    case ID_SIZE_FIRST_PART:
    case ID_SIZE_EVERY_TIME:
    case ID_SIZE_FIXED:
        if (settings.sizeMode != id - ID_SIZE_FIRST_PART) {
            settings.sizeMode = uint8_t(id - ID_SIZE_FIRST_PART);
            UpdateToolBars(-1, true);
        }
        return true;
    case ID_FIXED_SIZE: {
        const CaptureCoordinateLimits& limits = GetCaptureCoordinateLimits();
        CAnyValueDlg dialog(QString::fromUtf8("固定サイズ設定"), {}, nullptr, QString(), this);
        dialog.AddValue(QString::fromUtf8("横幅(&W) :"), QString::fromUtf8("ドット"), 1, limits.width,
                        settings.fixedSize.cx);
        dialog.AddValue(QString::fromUtf8("縦幅(&H) :"), QString::fromUtf8("ドット"), 1, limits.height,
                        settings.fixedSize.cy);
        if (dialog.exec() == QDialog::Accepted) settings.fixedSize = CSize(dialog.GetValue(0), dialog.GetValue(1));
        return true;
    }
    case ID_TAKE_IN_RIGHT: ExecuteCommand(std::make_unique<CCaptureCommandTakeInRight>(), true); return true;
    case ID_TAKE_IN_PAGES: ExecuteCommand(std::make_unique<CCaptureCommandTakeInPagesToParts>(), true); return true;
    default: return false;
    }
}

bool CCaptureFrameDlg::UpdateTakeInCommand(CCmdUI& ui) {
    const CaptureToolSettings& settings = CImageToolCaptureFrame::Settings();
    switch (ui.m_nID) {
    case ID_SIZE_FIRST_PART:
    case ID_SIZE_EVERY_TIME:
    case ID_SIZE_FIXED:
        ui.Enable(true);
        ui.SetCheck(settings.sizeMode == ui.m_nID - ID_SIZE_FIRST_PART ? 1 : 0);
        if (ui.m_nID == ID_SIZE_FIXED)
            ui.SetText(FormatString("固定サイズを使用 - %dx%d(&I)", settings.fixedSize.cx, settings.fixedSize.cy));
        return true;
    case ID_FIXED_SIZE: ui.Enable(true); return true;
    case ID_TAKE_IN_RIGHT: ui.Enable(HasRepeatablePart(GetCurrentData().GetCurrentPattern())); return true;
    case ID_TAKE_IN_PAGES: ui.Enable(HasOpenView() && GetCurrentData().GetCurrentPattern()); return true;
    default: return false;
    }
}
