#pragma once
// What the editing views ask of the main frame, as far as this frame has
// it: the wait cursor, the status bar's cursor position and the client
// area's repaint. The panels and bars the other requests name are not part
// of the frame yet; the base ignores them.
#include "view/CViewShell.h"

class CMainFrame;

class CAppViewShell : public CViewShell {
public:
    explicit CAppViewShell(CMainFrame& frame) : m_frame(frame) {}

    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void SetCursorPositionText(const std::string& text) override;
    void RepaintMdiClient() override;

private:
    CMainFrame& m_frame;
};
