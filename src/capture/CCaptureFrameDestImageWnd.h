#pragma once
// The capture destination pane: the current frame of the current pattern of
// the bound capture document composed at its destination, with onion frames
// and bound boxes (around the selected parts in part mode, around the frame
// otherwise). The part list being the active capture list makes part mode.
// Each document keeps its own zoom and scroll. Moves of the frame or its
// parts (nudges here, drags in the move tool) run as one property command.
#include <functional>
#include <memory>

#include "capture/CCaptureFrameDestBaseImageWnd.h"
#include "capture/ICaptureHost.h"

class CCaptureCommand;
class CCaptureData;
class CCaptureFrame;
class CCapturePart;
class CCapturePattern;

class CCaptureFrameDestImageWnd : public CCaptureFrameDestBaseImageWnd {
public:
    enum ToolKind : int { kToolMove = 1, kToolRoupe = 2, kToolPalm = 3 };

    // What the pane asks of the windows around it; unset ones do nothing.
    struct Hooks {
        // Makes a capture list the active one (the window redraws its lists
        // and the pane).
        std::function<void(CaptureListKind)> activateList;
        // Whether the capture frame window shows its part list.
        std::function<bool()> partPaneVisible;
        // The lists show the live positions of a drag.
        std::function<void()> listsChanged;
        // The title follows the zoom and the mode.
        std::function<void()> titleChanged;
        // Status bar text of a drag (unset: the status bar's message pane).
        std::function<void(const std::string&)> status;
    };

    CCaptureFrameDestImageWnd();
    ~CCaptureFrameDestImageWnd() override;

    Hooks& GetHooks() { return m_hooks; }
    // The one pane the main frame made (the move tool and the commands reach it).
    static CCaptureFrameDestImageWnd* GetInstance();

    void SetCaptureData(CCaptureData* data);
    CCaptureData* GetCaptureData() const { return m_data; }
    CCapturePattern* GetCurrentPattern() const;
    CCaptureFrame* GetCurrentFrame() const;
    bool IsPartMode() const;
    void ActivateCaptureList(CaptureListKind kind);
    bool IsPartPaneVisible() const { return !m_hooks.partPaneVisible || m_hooks.partPaneVisible(); }
    // Whether the window is shown; the pane renders only then.
    void SetReady(bool ready);

    // Kinds 1 move, 2 loupe, 3 hand; nothing for the kind in use or any other.
    void SetToolKind(int kind);
    int GetToolKind() const;
    // "EnableEditUnit", "EnableEditUnit2": snapping of the move tool.
    bool& EnableEditUnit() { return m_editUnit1; }
    bool& EnableEditUnit2() { return m_editUnit2; }
    CSize GetDestEditUnit() const;

    // One dot in part mode (selected parts, within the coordinate limits)
    // or frame mode (the current frame, relative coordinates staying
    // relative); one undo step each.
    void Nudge(int dx, int dy);

    // A part's rectangle in canvas coordinates (quarter turns exchange width
    // and height); with no canvas origin given, the pane's canvas.
    CRect GetPartRect(const CCapturePart& part, const CCaptureFrame& frame,
                      const CPoint* canvasTopLeft = nullptr) const;
    // The frame's parts rectangle in canvas coordinates.
    CRect GetFrameRect(const CCaptureFrame& frame) const;
    void ShowStatus(const std::string& text) const;
    void NotifyListsChanged() const;

    // ---- CCaptureFrameDestBaseImageWnd ----
    CCaptureFrameDestWndInfo& GetWndInfo() override;
    const CCaptureFrameDestWndInfo& GetWndInfo() const override;
    CRect GetCanvasRect() const override;
    void RenderFrames(bool paint) override;
    void BlitCanvas() override;
    void SetZoomFactor(int level) override;
    bool IsReady() const override { return m_ready; }

private:
    void DrawFrame(int index, bool onion);
    void DrawBoundBoxes(int frameIndex);

    CCaptureData* m_data = nullptr;
    CCaptureFrameDestWndInfo m_unboundInfo;
    bool m_ready = false;
    bool m_editUnit1 = false;
    bool m_editUnit2 = false;
    Hooks m_hooks;
};

// Runs a command on the document and counts the change (the command
// refreshes the windows); false when it refused.
bool ExecuteCaptureCommand(CCaptureData& data, std::unique_ptr<CCaptureCommand> command, bool showError);
