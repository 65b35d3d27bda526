#include "capture/ui/DestDisplayCommands.h"

#include <QString>

#include "capture/CCaptureFrameDestBaseImageWnd.h"
#include "capture/ui/CCaptureDestScreenFixedConfigDlg.h"
#include "controls/CChooseColorByScrollBarDlg.h"
#include "core/CColor.h"
#include "core/CIniFile.h"
#include "platform/CCmdUI.h"
#include "view/ZoomFunctions.h"

namespace {

enum : int {
    ID_PREV2 = 33833,
    ID_PREV1 = 33834,
    ID_NEXT1 = 33932,
    ID_ONIONSKIN = 33929,
    ID_BOX_WHITE = 33850,
    ID_BOX_OTHER = 33854,
    ID_BG_WHITE = 33835,
    ID_BG_BLACK = 33836,
    ID_BG_OTHER = 33837,
    ID_CENTERLINE = 33838,
    ID_LINE_WHITE = 33839,
    ID_LINE_OTHER = 33843,
    ID_CANVAS_AUTO = 34018,
    ID_CANVAS_FIXED = 34019,
    ID_CANVAS_CONFIGURE = 34020,
    ID_ZOOM_IN = 32771,
    ID_ZOOM_OUT = 32772,
    ID_ACTUAL_SIZE = 33562,
};

// White, black, red, yellow: the fixed colours of the colour commands.
constexpr uint32_t kFixedColors[] = {0xFFFFFF, 0x000000, 0x0000FF, 0x00FFFF};

bool IsZoomCommand(int id) { return id == ID_ZOOM_IN || id == ID_ZOOM_OUT || (id >= 32774 && id <= 32794); }

bool PickColor(uint32_t& color, QWidget* parent) {
    CChooseColorByScrollBarDlg dialog(true, nullptr, true, parent);
    dialog.SetColor(CRgb{uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)});
    if (dialog.DoModal() != QDialog::Accepted) return false;
    const CRgb chosen = dialog.GetColor();
    color = uint32_t(chosen.red) | uint32_t(chosen.green) << 8 | uint32_t(chosen.blue) << 16;
    return true;
}

bool RunColorCommand(CCaptureFrameDestBaseImageWnd& pane, int id, QWidget* parent) {
    CCaptureFrameDestBaseImageWnd::Settings& s = pane.GetSettings();
    if (id == ID_BG_WHITE || id == ID_BG_BLACK || id == ID_BG_OTHER) {
        if (id == ID_BG_OTHER ? !PickColor(s.bgColor, parent) : false) return true;
        if (id != ID_BG_OTHER) s.bgColor = kFixedColors[id - ID_BG_WHITE];
        pane.RenderFrames(false);
        pane.Redraw(true, true);
        return true;
    }
    if (id >= ID_LINE_WHITE && id <= ID_LINE_OTHER) {
        if (id == ID_LINE_OTHER ? !PickColor(s.centerline, parent) : false) return true;
        if (id != ID_LINE_OTHER) s.centerline = kFixedColors[id - ID_LINE_WHITE];
        if (s.visibleCenterline) pane.Redraw(true, true);
        return true;
    }
    if (id >= ID_BOX_WHITE && id <= ID_BOX_OTHER) {
        if (id == ID_BOX_OTHER ? !PickColor(s.boundBoxColor, parent) : false) return true;
        if (id != ID_BOX_OTHER) s.boundBoxColor = kFixedColors[id - ID_BOX_WHITE];
        pane.Redraw(true, false);
        return true;
    }
    return false;
}

void ConfigureFixedCanvas(CCaptureFrameDestBaseImageWnd& pane, const std::string& iniName, QWidget* parent) {
    const bool centred = CIniFile(iniName).GetBool("General", "FixedCanvasRect00Center", false);
    CCaptureDestScreenFixedConfigDlg dialog(pane.GetSettings().fixedCanvasRect, centred, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    pane.SetFixedCanvasRect(iniName, dialog.GetRect(), dialog.IsCentred());
    pane.Refresh();
}

}  // namespace

bool RunDestDisplayCommand(CCaptureFrameDestBaseImageWnd& pane, int id, const std::string& iniName, QWidget* parent) {
    CCaptureFrameDestBaseImageWnd::Settings& s = pane.GetSettings();
    if (IsZoomCommand(id)) {
        if (id == ID_ZOOM_IN || id == ID_ZOOM_OUT)
            pane.StepZoom(id == ID_ZOOM_IN ? 1 : -1, nullptr, false, false);
        else
            pane.SetZoom(ZoomFromCommand(id), nullptr, false, true, true, false);
        return true;
    }
    if (RunColorCommand(pane, id, parent)) return true;
    switch (id) {
    case ID_PREV2:
    case ID_PREV1:
    case ID_NEXT1: {
        bool& on = id == ID_PREV2 ? s.visiblePrev2Frame : id == ID_PREV1 ? s.visiblePrev1Frame : s.visibleNext1Frame;
        on = !on;
        pane.Refresh();
        return true;
    }
    case ID_ONIONSKIN:
        s.onionskin = !s.onionskin;
        pane.RenderFrames(true);
        return true;
    case ID_CENTERLINE:
        s.visibleCenterline = !s.visibleCenterline;
        pane.Redraw(true, true);
        return true;
    case ID_CANVAS_AUTO:
    case ID_CANVAS_FIXED:
        pane.SetFixedCanvas(iniName, id == ID_CANVAS_FIXED);
        pane.Refresh();
        return true;
    case ID_CANVAS_CONFIGURE: ConfigureFixedCanvas(pane, iniName, parent); return true;
    case ID_ACTUAL_SIZE: pane.ToggleActualSize(); return true;
    default: return false;
    }
}

bool UpdateDestDisplayCommand(const CCaptureFrameDestBaseImageWnd& pane, CCmdUI& ui) {
    const int id = int(ui.m_nID);
    const CCaptureFrameDestBaseImageWnd::Settings& s = pane.GetSettings();
    if (IsZoomCommand(id)) {
        const int zoom = pane.GetZoomFactor();
        if (id == ID_ZOOM_IN)
            ui.Enable(zoom < GetMaxZoomLevel());
        else if (id == ID_ZOOM_OUT)
            ui.Enable(zoom > GetMinZoomLevel());
        else
            ui.Enable(true), ui.SetCheck(ZoomFromCommand(id) == zoom ? 1 : 0);
        return true;
    }
    auto check = [&ui](bool on) {
        ui.Enable(true);
        ui.SetCheck(on ? 1 : 0);
        return true;
    };
    if (id == ID_BG_WHITE || id == ID_BG_BLACK) return check(s.bgColor == kFixedColors[id - ID_BG_WHITE]);
    if (id >= ID_LINE_WHITE && id < ID_LINE_OTHER) return check(s.centerline == kFixedColors[id - ID_LINE_WHITE]);
    if (id >= ID_BOX_WHITE && id < ID_BOX_OTHER) return check(s.boundBoxColor == kFixedColors[id - ID_BOX_WHITE]);
    switch (id) {
    case ID_PREV2: return check(s.visiblePrev2Frame);
    case ID_PREV1: return check(s.visiblePrev1Frame);
    case ID_NEXT1: return check(s.visibleNext1Frame);
    case ID_ONIONSKIN: return check(s.onionskin);
    case ID_CENTERLINE: return check(s.visibleCenterline);
    case ID_CANVAS_AUTO: return check(!s.fixedCanvas);
    case ID_CANVAS_FIXED: {
        check(s.fixedCanvas);
        const CRect& r = s.fixedCanvasRect;
        ui.SetText(
            QString("固定 - (%1,%2) [%3x%4] (&F)").arg(r.left).arg(r.top).arg(r.Width()).arg(r.Height()).toStdString());
        return true;
    }
    case ID_CANVAS_CONFIGURE: ui.Enable(s.fixedCanvas); return true;
    case ID_BG_OTHER:
    case ID_LINE_OTHER:
    case ID_BOX_OTHER:
    case ID_ACTUAL_SIZE: ui.Enable(true); return true;
    default: return false;
    }
}
