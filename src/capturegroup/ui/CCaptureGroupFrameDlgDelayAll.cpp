// The capture-group window's all-delays command.
#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/SequenceDelayAll.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CDelayAllDlg.h"
#include "core/DelayUnit.h"

bool CCaptureGroupFrameDlg::CanEditAllDelays() {
    const CCaptureGroupSequenceData* data = m_documents.GetCurrentSequenceData();
    return m_documents.IsSequenceShown() && data && data->GetFrameCount() > 0;
}

void CCaptureGroupFrameDlg::EditAllDelays() {
    if (!CanEditAllDelays()) return;
    const CCaptureGroupSequenceData& data = *m_documents.GetCurrentSequenceData();
    // The upper limit follows the sequence's own delay unit.
    CDelayAllDlg dialog(GetSequenceCommonDelay(data), 0, GetMaxDelay(data.GetDelayUnit()), "CaptureGroupFrame", this);
    // exec() runs an event loop of its own, so the sequence can be switched or emptied while the
    // dialog is open. The condition is therefore tested again, and the command is built from
    // freshly fetched data instead of the reference taken above.
    if (dialog.exec() != QDialog::Accepted || !CanEditAllDelays()) return;
    ExecuteCommand(BuildSequenceDelayAllCommand(*m_documents.GetCurrentSequenceData(), dialog.GetDelay()), true);
}
