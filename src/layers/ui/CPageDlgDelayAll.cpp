// The page panel's all-delays command.
#include "controls/CDelayAllDlg.h"
#include "core/CRuvo2Data.h"
#include "core/DelayUnit.h"
#include "layers/CUndoRedoPageProperty.h"
#include "layers/PageDelayAll.h"
#include "layers/ui/CPageDlg.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"

void CPageDlg::EditAllDelays() {
    if (!m_view) return;
    const CRuvo2Data& data = m_view->GetData();
    CDelayAllDlg dialog(GetPagesCommonDelay(data), 0, GetMaxDelay(data.GetDelayUnit()), "Page", this);
    if (dialog.exec() != QDialog::Accepted || !m_view) return;
    m_view->GetUndoRedoList().Execute(BuildPageDelayAllCommand(m_view->GetData(), dialog.GetDelay(), m_view), true);
}
