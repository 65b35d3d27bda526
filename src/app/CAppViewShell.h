#pragma once
// What the editing views ask of the main frame, as far as this frame has
// it: the wait cursor, the status bar's cursor position, the client area's
// repaint, the history window, which follows the active view, and palette
// files with the registered palettes. The panels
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
    void RepaintMdiClient() override;

    void AttachPanels(CRuvo2View& view) override;
    void DetachPanels() override;
    void OnViewClosed(CRuvo2View& view) override;
    IUndoHistoryWindow* GetHistoryWindow(CRuvo2View& view) override;
    // Through the frame's palette formats; failures are shown.
    bool LoadPaletteFile(const std::string& path, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes) override;
    std::string GetRegisteredPalettePath(int number) override;

private:
    CMainFrame& m_frame;
};
