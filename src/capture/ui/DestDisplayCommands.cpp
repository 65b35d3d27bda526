/*
 * Carries out the display commands of a destination pane and reports their state to the user
 * interface. RunDestDisplayCommand sorts an id through zoom, then colours, then a switch; a branch
 * changes the pane or its settings in place and has it drawn again where needed.
 * UpdateDestDisplayCommand answers for the same ids and the nudges without changing the pane, so
 * an id added to one belongs in the other too. A true result means that the id was recognised, not
 * that something changed.
 */
#include "capture/ui/DestDisplayCommands.h"

#include <QString>
#include <QWidget>

#include "capture/CCaptureFrameDestBaseImageWnd.h"
#include "capture/ui/CCaptureDestScreenFixedConfigDlg.h"
#include "controls/CChooseColorByScrollBarDlg.h"
#include "controls/CFloatingWnd.h"
#include "core/CColor.h"
#include "core/CIniFile.h"
#include "platform/CCmdUI.h"
#include "view/ZoomFunctions.h"

namespace {

using Ids = DestCommandIds;

// White, black, red, yellow: the fixed colours of the colour commands.
constexpr uint32_t kFixedColors[] = {0xFFFFFF, 0x000000, 0x0000FF, 0x00FFFF};

// The two steps plus ids 32774 to 32794, which ZoomFromCommand turns into a zoom factor; 32773 is
// not a zoom command here.
bool IsZoomCommand(int id) { return id == Ids::ID_ZOOM_IN || id == Ids::ID_ZOOM_OUT || (id >= 32774 && id <= 32794); }

// Leaves color untouched and returns false when the dialog is cancelled, so callers can pass a
// live setting.
bool PickColor(uint32_t& color, QWidget* parent) {
    CChooseColorByScrollBarDlg dialog(true, nullptr, false, parent);
    dialog.SetColor(CRgb{uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)});
    if (dialog.DoModal() != QDialog::Accepted) return false;
    const CRgb chosen = dialog.GetColor();
    // Red goes into the lowest byte and blue into the third, as in kFixedColors: red 255, green
    // 255, blue 0 packs to 0x00FFFF, its yellow.
    color = uint32_t(chosen.red) | uint32_t(chosen.green) << 8 | uint32_t(chosen.blue) << 16;
    return true;
}

// A cancelled colour dialog still returns true: the command was handled, and only the drawing is
// skipped.
bool RunColorCommand(CCaptureFrameDestBaseImageWnd& pane, int id, QWidget* parent) {
    CCaptureFrameDestBaseImageWnd::Settings& s = pane.GetSettings();
    if (id == Ids::ID_BG_WHITE || id == Ids::ID_BG_BLACK || id == Ids::ID_BG_OTHER) {
        if (id == Ids::ID_BG_OTHER ? !PickColor(s.bgColor, parent) : false) return true;
        if (id != Ids::ID_BG_OTHER) s.bgColor = kFixedColors[id - Ids::ID_BG_WHITE];
        // The background is the one colour here that has the frames rendered again first; the line
        // and box colours only call Redraw.
        pane.RenderFrames(false);
        pane.Redraw(true, true);
        return true;
    }
    // Ids 33839 to 33842 map to the four fixed colours in order; 33843 would index past the array
    // and therefore goes to the dialog.
    if (id >= Ids::ID_LINE_WHITE && id <= Ids::ID_LINE_OTHER) {
        if (id == Ids::ID_LINE_OTHER ? !PickColor(s.centerline, parent) : false) return true;
        if (id != Ids::ID_LINE_OTHER) s.centerline = kFixedColors[id - Ids::ID_LINE_WHITE];
        // A hidden centre line keeps its new colour for later, with nothing to draw now.
        if (s.visibleCenterline) pane.Redraw(true, true);
        return true;
    }
    if (id >= Ids::ID_BOX_WHITE && id <= Ids::ID_BOX_OTHER) {
        if (id == Ids::ID_BOX_OTHER ? !PickColor(s.boundBoxColor, parent) : false) return true;
        if (id != Ids::ID_BOX_OTHER) s.boundBoxColor = kFixedColors[id - Ids::ID_BOX_WHITE];
        pane.Redraw(true, false);
        return true;
    }
    return false;
}

// The rectangle comes from the pane's settings but the centred flag from the ini file. Cancelling
// changes neither.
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
        if (id == Ids::ID_ZOOM_IN || id == Ids::ID_ZOOM_OUT)
            pane.StepZoom(id == Ids::ID_ZOOM_IN ? 1 : -1, nullptr, false, false);
        else
            pane.SetZoom(ZoomFromCommand(id), nullptr, false, true, true, false);
        return true;
    }
    if (RunColorCommand(pane, id, parent)) return true;
    switch (id) {
    case Ids::ID_TOOL_MOVE:
    case Ids::ID_TOOL_ROUPE:
    case Ids::ID_TOOL_PALM:
        // Relies on the tool ids and the pane's tool kinds both running consecutively from the
        // move tool: 33826 - 33824 = 2 gives kToolMove + 2.
        pane.SetToolKind(id - Ids::ID_TOOL_MOVE + CCaptureFrameDestBaseImageWnd::kToolMove);
        return true;
    case Ids::ID_EDIT_UNIT1:
        pane.EnableEditUnit() = !pane.EnableEditUnit();
        // Switching either edit unit clears the other, so these commands can leave both off but
        // never both on.
        pane.EnableEditUnit2() = false;
        return true;
    case Ids::ID_EDIT_UNIT2:
        pane.EnableEditUnit2() = !pane.EnableEditUnit2();
        pane.EnableEditUnit() = false;
        return true;
    case Ids::ID_PREV2:
    case Ids::ID_PREV1:
    case Ids::ID_NEXT1: {
        // A reference into the pane's settings, so the flip below is stored there directly.
        bool& on = id == Ids::ID_PREV2   ? s.visiblePrev2Frame
                   : id == Ids::ID_PREV1 ? s.visiblePrev1Frame
                                         : s.visibleNext1Frame;
        on = !on;
        pane.Refresh();
        return true;
    }
    case Ids::ID_ONIONSKIN:
        s.onionskin = !s.onionskin;
        pane.RenderFrames(true);
        return true;
    case Ids::ID_CENTERLINE:
        s.visibleCenterline = !s.visibleCenterline;
        pane.Redraw(true, true);
        return true;
    case Ids::ID_CANVAS_AUTO:
    case Ids::ID_CANVAS_FIXED:
        pane.SetFixedCanvas(iniName, id == Ids::ID_CANVAS_FIXED);
        pane.Refresh();
        return true;
    case Ids::ID_CANVAS_CONFIGURE: ConfigureFixedCanvas(pane, iniName, parent); return true;
    case Ids::ID_ACTUAL_SIZE: pane.ToggleActualSize(); return true;
    // The nudge, undo and redo ids end here; the nudges are run by RunDestNudgeCommand, which a
    // caller has to try separately.
    default: return false;
    }
}

bool UpdateDestDisplayCommand(const CCaptureFrameDestBaseImageWnd& pane, CCmdUI& ui) {
    const int id = int(ui.m_nID);
    const CCaptureFrameDestBaseImageWnd::Settings& s = pane.GetSettings();
    if (IsZoomCommand(id)) {
        const int zoom = pane.GetZoomFactor();
        // Each step command is disabled once the zoom reaches its limit; the fixed levels stay
        // enabled and check the one in force.
        if (id == Ids::ID_ZOOM_IN)
            ui.Enable(zoom < GetMaxZoomLevel());
        else if (id == Ids::ID_ZOOM_OUT)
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
    // The check compares colours, not the last command: a colour picked in the dialog that equals
    // a fixed one checks that fixed command, and otherwise none is checked.
    if (id == Ids::ID_BG_WHITE || id == Ids::ID_BG_BLACK)
        return check(s.bgColor == kFixedColors[id - Ids::ID_BG_WHITE]);
    if (id >= Ids::ID_LINE_WHITE && id < Ids::ID_LINE_OTHER)
        return check(s.centerline == kFixedColors[id - Ids::ID_LINE_WHITE]);
    if (id >= Ids::ID_BOX_WHITE && id < Ids::ID_BOX_OTHER)
        return check(s.boundBoxColor == kFixedColors[id - Ids::ID_BOX_WHITE]);
    switch (id) {
    case Ids::ID_TOOL_MOVE:
    case Ids::ID_TOOL_ROUPE:
    case Ids::ID_TOOL_PALM:
        return check(pane.GetToolKind() == id - Ids::ID_TOOL_MOVE + CCaptureFrameDestBaseImageWnd::kToolMove);
    case Ids::ID_EDIT_UNIT1: return check(pane.EnableEditUnit());
    case Ids::ID_EDIT_UNIT2: return check(pane.EnableEditUnit2());
    case Ids::ID_NUDGE_UP:
    case Ids::ID_NUDGE_DOWN:
    case Ids::ID_NUDGE_LEFT:
    case Ids::ID_NUDGE_RIGHT: ui.Enable(true); return true;
    case Ids::ID_PREV2: return check(s.visiblePrev2Frame);
    case Ids::ID_PREV1: return check(s.visiblePrev1Frame);
    case Ids::ID_NEXT1: return check(s.visibleNext1Frame);
    case Ids::ID_ONIONSKIN: return check(s.onionskin);
    case Ids::ID_CENTERLINE: return check(s.visibleCenterline);
    case Ids::ID_CANVAS_AUTO: return check(!s.fixedCanvas);
    case Ids::ID_CANVAS_FIXED: {
        // The result is dropped because the text still has to be set; a rectangle at 10,20 of 320
        // by 240 reads "(10,20) [320x240]".
        check(s.fixedCanvas);
        const CRect& r = s.fixedCanvasRect;
        ui.SetText(
            QString("固定 - (%1,%2) [%3x%4] (&F)").arg(r.left).arg(r.top).arg(r.Width()).arg(r.Height()).toStdString());
        return true;
    }
    case Ids::ID_CANVAS_CONFIGURE: ui.Enable(s.fixedCanvas); return true;
    case Ids::ID_BG_OTHER:
    case Ids::ID_LINE_OTHER:
    case Ids::ID_BOX_OTHER:
    case Ids::ID_ACTUAL_SIZE: ui.Enable(true); return true;
    default: return false;
    }
}

bool RunDestNudgeCommand(CCaptureFrameDestBaseImageWnd& pane, int id) {
    switch (id) {
    case Ids::ID_NUDGE_UP: pane.Nudge(0, -1); return true;
    case Ids::ID_NUDGE_DOWN: pane.Nudge(0, 1); return true;
    case Ids::ID_NUDGE_LEFT: pane.Nudge(-1, 0); return true;
    case Ids::ID_NUDGE_RIGHT: pane.Nudge(1, 0); return true;
    default: return false;
    }
}

// The sign of zoom carries the direction: 3 gives "x3", while -2 is negated and gives "x1/2".
void SetDestWindowTitle(QWidget& window, const char* name, int zoom) {
    const QString text = QString::fromUtf8(name);
    window.setWindowTitle(zoom > 0 ? QString("%1 [ x%2 ]").arg(text).arg(zoom)
                                   : QString("%1 [ x1/%2 ]").arg(text).arg(-zoom));
}

// Plain Z zooms while Ctrl+Z undoes, so a lookup in this table has to compare the modifiers as
// well as the key. 32784 is one of the fixed zoom ids.
std::vector<PanelKey> DestKeyTable(int prevId, int nextId, int deleteId) {
    std::vector<PanelKey> keys = {
        {Qt::Key_Up, Qt::NoModifier, Ids::ID_NUDGE_UP},
        {Qt::Key_Down, Qt::NoModifier, Ids::ID_NUDGE_DOWN},
        {Qt::Key_Left, Qt::NoModifier, Ids::ID_NUDGE_LEFT},
        {Qt::Key_Right, Qt::NoModifier, Ids::ID_NUDGE_RIGHT},
        {Qt::Key_C, Qt::NoModifier, 32784},
        {Qt::Key_Z, Qt::NoModifier, Ids::ID_ZOOM_IN},
        {Qt::Key_X, Qt::NoModifier, Ids::ID_ZOOM_OUT},
        {Qt::Key_Return, Qt::NoModifier, Ids::ID_ACTUAL_SIZE},
        {Qt::Key_Z, Qt::ControlModifier, Ids::ID_UNDO},
        {Qt::Key_Y, Qt::ControlModifier, Ids::ID_REDO},
    };
    // A command id of 0 leaves its key out: with prevId and nextId 0 and a real deleteId, one
    // entry joins the ten above.
    for (const PanelKey key :
         {PanelKey{Qt::Key_PageUp, Qt::NoModifier, prevId}, PanelKey{Qt::Key_PageDown, Qt::NoModifier, nextId},
          PanelKey{Qt::Key_Delete, Qt::NoModifier, deleteId}})
        if (key.command != 0) keys.push_back(key);
    return keys;
}
