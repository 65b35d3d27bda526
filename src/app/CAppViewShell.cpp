#include "app/CAppViewShell.h"

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"

void CAppViewShell::BeginWaitCursor() { m_frame.BeginWaitCursor(); }

void CAppViewShell::EndWaitCursor() { m_frame.EndWaitCursor(); }

void CAppViewShell::SetCursorPositionText(const std::string& text) { SetStatusText(text, 1); }

void CAppViewShell::RepaintMdiClient() {
    if (CMDIClientWnd* client = m_frame.GetClient()) client->viewport()->repaint();
}
