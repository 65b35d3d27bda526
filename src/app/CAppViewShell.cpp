#include "app/CAppViewShell.h"

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "undo/ui/CHistoryDlg.h"

CAppViewShell::CAppViewShell(CMainFrame& frame) : m_frame(frame) {
    editor.waitCursor = this;
    editor.statusBar = this;
    services.historyWindows = this;
}

void CAppViewShell::BeginWaitCursor() { m_frame.BeginWaitCursor(); }

void CAppViewShell::EndWaitCursor() { m_frame.EndWaitCursor(); }

void CAppViewShell::SetCursorPositionText(const std::string& text) { SetStatusText(text, 1); }

void CAppViewShell::RepaintMdiClient() {
    if (CMDIClientWnd* client = m_frame.GetClient()) client->viewport()->repaint();
}

IUndoHistoryWindow* CAppViewShell::GetHistoryWindow(CRuvo2View& view) {
    CHistoryDlg* history = m_frame.GetHistoryDlg();
    return history ? history->GetHistoryWindowFor(view) : nullptr;
}

void CAppViewShell::OnChange(const ChangeEvent& event) {
    if (event.kind == ChangeKind::viewActivated) RepaintMdiClient();
}
