/*
 * Runs and enables two dialog commands for a view. Both functions answer true for their two ids
 * even when nothing can be done, so true means the id is known here, not that a dialog ran.
 */
#include "palette/ui/ColorUsageCommands.h"

#include "core/CRuvo2Data.h"
#include "palette/ui/CColorCheckPositionDlg.h"
#include "palette/ui/CColorSearchUseColorTargetDlg.h"
#include "platform/CCmdUI.h"
#include "undo/IUndoRedoView.h"

namespace {

enum : int { kCheckPosition = 33335, kSearchTarget = 33549 };

}  // namespace

bool RunColorUsageCommand(int id, IUndoRedoView* view, QWidget* parent) {
    if (id != kCheckPosition && id != kSearchTarget) return false;
    if (!view) return true;
    CRuvo2Data& data = view->GetData();
    if (id == kCheckPosition) {
        // The same limit as in the update rule, so running the command directly above 8 bits opens
        // nothing.
        if (data.GetBitDepth() > 8) return true;
        CColorCheckPositionDlg dialog(*view, parent);
        dialog.exec();
        return true;
    }
    CColorSearchUseColorTargetDlg dialog(data.GetUsedColorSearchSettings(), data, true, parent);
    // Cancelling leaves the document's settings as they were.
    if (dialog.DoModal() == QDialog::Accepted) data.GetUsedColorSearchSettings() = dialog.GetResult();
    return true;
}

bool UpdateColorUsageCommand(CCmdUI& ui, IUndoRedoView* view) {
    const int id = int(ui.m_nID);
    if (id != kCheckPosition && id != kSearchTarget) return false;
    ui.Enable(view && (id == kSearchTarget || view->GetData().GetBitDepth() <= 8));
    return true;
}
