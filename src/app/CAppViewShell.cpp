#include "app/CAppViewShell.h"

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CWindowBar.h"
#include "undo/ui/CHistoryDlg.h"

void CAppViewShell::BeginWaitCursor() { m_frame.BeginWaitCursor(); }

void CAppViewShell::EndWaitCursor() { m_frame.EndWaitCursor(); }

void CAppViewShell::SetCursorPositionText(const std::string& text) { SetStatusText(text, 1); }

void CAppViewShell::UpdateStatusPanes() { m_frame.UpdateStatusText(); }

void CAppViewShell::AddViewTab(CRuvo2View& view) {
    if (CWindowBar* bar = m_frame.GetWindowBar()) bar->AddView(view);
}

void CAppViewShell::SelectViewTab(CRuvo2View& view) {
    if (CWindowBar* bar = m_frame.GetWindowBar()) bar->SelectViewTab(view);
}

void CAppViewShell::RemoveViewTab(CRuvo2View& view) {
    if (CWindowBar* bar = m_frame.GetWindowBar()) bar->RemoveView(view);
}

void CAppViewShell::RebuildWindowCombos() { m_frame.RebuildWindowCombos(); }

// The registry's active index is the item's index by then.
void CAppViewShell::SelectWindowComboItem(int) { m_frame.RebuildWindowCombos(); }

void CAppViewShell::RepaintMdiClient() {
    if (CMDIClientWnd* client = m_frame.GetClient()) client->viewport()->repaint();
}

void CAppViewShell::AttachPanels(CRuvo2View& view) {
    if (CHistoryDlg* history = m_frame.GetHistoryDlg()) history->AttachView(&view);
}

void CAppViewShell::DetachPanels() {
    if (CHistoryDlg* history = m_frame.GetHistoryDlg()) history->DetachView();
}

// The active view can go before the next one is activated: the window must
// not keep showing (and clicking into) a view that is gone.
void CAppViewShell::OnViewClosed(CRuvo2View& view) {
    CHistoryDlg* history = m_frame.GetHistoryDlg();
    if (history && history->GetView() == &view) history->DetachView();
}

IUndoHistoryWindow* CAppViewShell::GetHistoryWindow(CRuvo2View& view) {
    CHistoryDlg* history = m_frame.GetHistoryDlg();
    return history ? history->GetHistoryWindowFor(view) : nullptr;
}
