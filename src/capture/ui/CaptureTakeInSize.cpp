/*
 * Handles the menu commands that choose how the take-in size is decided and that edit the fixed
 * size. One function carries out a command on the settings, the other refreshes its menu item from
 * them. Both decline ids they don't know, so a caller can pass them on.
 */
#include "capture/ui/CaptureTakeInSize.h"

#include "capture/CImageToolCaptureFrame.h"
#include "capture/CaptureLimits.h"
#include "controls/CAnyValueDlg.h"
#include "core/CanvasLimits.h"
#include "core/TextFunctions.h"
#include "platform/CCmdUI.h"

TakeInSizeResult RunTakeInSizeCommand(int id, CaptureToolSettings& settings, QWidget* parent) {
    switch (id) {
    case ID_TAKE_IN_SIZE_FIRST_PART:
    case ID_TAKE_IN_SIZE_EVERY_TIME:
    case ID_TAKE_IN_SIZE_FIXED:
        // The mode is the id's distance from the first of the three, so the ids must stay in step
        // with the stored values: the first id gives 0.
        if (settings.sizeMode == id - ID_TAKE_IN_SIZE_FIRST_PART) return TakeInSizeResult::unchanged;
        settings.sizeMode = uint8_t(id - ID_TAKE_IN_SIZE_FIRST_PART);
        return TakeInSizeResult::modeChanged;
    case ID_TAKE_IN_FIXED_SIZE: {
        const CanvasLimits& limits = GetCanvasLimits();
        CAnyValueDlg dialog(QString::fromUtf8("固定サイズ設定"), {}, nullptr, QString(), parent);
        dialog.AddValue(QString::fromUtf8("横幅(&W) :"), QString::fromUtf8("ドット"), 1, limits.width,
                        settings.fixedSize.cx);
        dialog.AddValue(QString::fromUtf8("縦幅(&H) :"), QString::fromUtf8("ドット"), 1, limits.height,
                        settings.fixedSize.cy);
        // Values come back in the order they were added, width then height; cancelling keeps the
        // old size.
        if (dialog.exec() == QDialog::Accepted) settings.fixedSize = CSize(dialog.GetValue(0), dialog.GetValue(1));
        // The result speaks of the mode alone, so it is the same after OK.
        return TakeInSizeResult::unchanged;
    }
    default: return TakeInSizeResult::notMine;
    }
}

bool UpdateTakeInSizeCommand(const CaptureToolSettings& settings, CCmdUI& ui) {
    switch (ui.m_nID) {
    case ID_TAKE_IN_SIZE_FIRST_PART:
    case ID_TAKE_IN_SIZE_EVERY_TIME:
    case ID_TAKE_IN_SIZE_FIXED:
        ui.Enable(true);
        ui.SetCheck(settings.sizeMode == ui.m_nID - ID_TAKE_IN_SIZE_FIRST_PART ? 1 : 0);
        if (ui.m_nID == ID_TAKE_IN_SIZE_FIXED)
            ui.SetText(FormatString("固定サイズを使用 - %dx%d(&I)", settings.fixedSize.cx, settings.fixedSize.cy));
        return true;
    case ID_TAKE_IN_FIXED_SIZE: ui.Enable(true); return true;
    default: return false;
    }
}
