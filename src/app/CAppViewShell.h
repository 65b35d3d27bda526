#pragma once
// What the editing views ask of the main frame, as far as this frame has
// it: the wait cursor, the status bar's panes, the window bar's tabs, the
// window combo boxes, the client area's repaint and the history window,
// which follows the active view. The panels
// and bars the other requests name are not part of the frame yet; the base
// ignores them.
#include "view/CViewShell.h"

class CMainFrame;

class CAppViewShell : public CViewShell {
public:
    explicit CAppViewShell(CMainFrame& frame) : m_frame(frame) {}

    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void SetCursorPositionText(const std::string& text) override;
    void UpdateStatusPanes() override;
    void AddViewTab(CRuvo2View& view) override;
    void SelectViewTab(CRuvo2View& view) override;
    void RemoveViewTab(CRuvo2View& view) override;
    void RebuildWindowCombos() override;
    void SelectWindowComboItem(int index) override;
    void RepaintMdiClient() override;

    void AttachPanels(CRuvo2View& view) override;
    void DetachPanels() override;
    void OnViewClosed(CRuvo2View& view) override;
    IUndoHistoryWindow* GetHistoryWindow(CRuvo2View& view) override;

private:
    CMainFrame& m_frame;
};
