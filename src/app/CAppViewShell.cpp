#include "app/CAppViewShell.h"

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CRuvo2Palette.h"
#include "palette/LoadPaletteFile.h"
#include "undo/ui/CHistoryDlg.h"

void CAppViewShell::BeginWaitCursor() { m_frame.BeginWaitCursor(); }

void CAppViewShell::EndWaitCursor() { m_frame.EndWaitCursor(); }

void CAppViewShell::SetCursorPositionText(const std::string& text) { SetStatusText(text, 1); }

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

bool CAppViewShell::LoadPaletteFile(const std::string& path, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes) {
    CBaseDataPtrArray read;
    if (!::LoadPaletteFile(path, read, m_frame.GetPaletteSerializers())) return false;
    while (read.GetSize() > 0) {
        std::unique_ptr<CBaseData> element(read.RemoveElement(0, false));
        if (auto* palette = dynamic_cast<CRuvo2Palette*>(element.get())) {
            element.release();
            palettes.emplace_back(palette);
        }
    }
    return !palettes.empty();
}

std::string CAppViewShell::GetRegisteredPalettePath(int number) { return m_frame.GetPaletteEntries().GetPath(number); }
