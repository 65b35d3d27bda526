// The page panel's all-delays command.
#include "controls/CDelayAllDlg.h"
#include "core/CRuvo2Data.h"
#include "core/DelayUnit.h"
#include "layers/CUndoRedoPageProperty.h"
#include "layers/PageDelayAll.h"
#include "layers/ui/CPageDlg.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"

// The dialog opens on the pages' common delay and accepts 0 up to the maximum for the document's
// delay unit. Cancelling returns before a command is built, so the undo list stays untouched.
void RunPageDelayAllDialog(CRuvo2View& view, QWidget* parent) {
    const CRuvo2Data& data = view.GetData();
    CDelayAllDlg dialog(GetPagesCommonDelay(data), 0, GetMaxDelay(data.GetDelayUnit()), "Page", parent);
    if (dialog.exec() != QDialog::Accepted) return;
    view.GetUndoRedoList().Execute(BuildPageDelayAllCommand(view.GetData(), dialog.GetDelay(), &view), true);
}

void CPageDlg::EditAllDelays() {
    // Without a view the command does nothing.
    if (m_view) RunPageDelayAllDialog(*m_view, this);
}
