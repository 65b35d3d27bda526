#pragma once
// The window of one editing view, as the Qt-free view reaches it: client
// area, scroll bars, painting, timers, the mouse capture and cursor, and the
// document window (frame) around it. The Qt widget implements it; tests
// pass a recording one. Frame rectangles are in MDI-client coordinates.
#include <string>

#include "engine/IImageEditorHost.h"
#include "platform/Geometry.h"

class CDibSection;
class IScrollBarWindow;

class IRuvo2ViewWindow : public IFrameWindow {
public:
    virtual ~IRuvo2ViewWindow() = default;

    virtual CSize GetClientSize() = 0;
    virtual IScrollBarWindow& GetScrollBars() = 0;
    // That client rectangle of the screen bitmap is shown (at once or on the
    // next paint); with validate nothing else of the window awaits painting.
    virtual void PresentScreen(const CDibSection& screen, const CRect& clientRect, bool validate) = 0;
    virtual void SetTimer(unsigned id, unsigned milliseconds) = 0;
    virtual void KillTimer(unsigned id) = 0;

    // The view receives every mouse message until it releases the capture.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual MouseCapture GetMouseCapture() = 0;
    // One leave notification is delivered when the mouse leaves the window.
    virtual void TrackMouseLeave() = 0;
    virtual bool IsCursorInView() = 0;
    virtual CPoint GetCursorClientPos() = 0;
    virtual void SetCursorClientPos(CPoint point) = 0;
    virtual void NudgeCursor() = 0;

    // The document window around the view (IFrameWindow), and:
    virtual void ShowFrameMaximized() = 0;
    virtual void SetTitle(const std::string& title) = 0;
};
