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
    // What the pane asks of the windows around it; unset ones do nothing.
    struct Hooks : PaneHooks {
        // Makes a capture list the active one (the window redraws its lists
        // and the pane).
        std::function<void(CaptureListKind)> activateList;
        // Whether the capture frame window shows its part list.
        std::function<bool()> partPaneVisible;
        // The capture frame window's command road (its undo and redo
        // buttons follow); unset, the command runs on the bound document.
        std::function<bool(std::unique_ptr<CCaptureCommand>, bool)> executeCommand;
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
    // Records a move (a nudge or a drag) as one undo step; false when refused.
    bool RunCommand(std::unique_ptr<CCaptureCommand> command, bool showError);

    // One dot in part mode (selected parts, within the coordinate limits)
    // or frame mode (the current frame, relative coordinates staying
    // relative); one undo step each.
    void Nudge(int dx, int dy) override;

    // A part's rectangle in canvas coordinates (quarter turns exchange width
    // and height); with no canvas origin given, the pane's canvas.
    CRect GetPartRect(const CCapturePart& part, const CCaptureFrame& frame,
                      const CPoint* canvasTopLeft = nullptr) const;
    // The frame's parts rectangle in canvas coordinates.
    CRect GetFrameRect(const CCaptureFrame& frame) const;

    // ---- CCaptureFrameDestBaseImageWnd ----
    CCaptureFrameDestWndInfo& GetWndInfo() override;
    const CCaptureFrameDestWndInfo& GetWndInfo() const override;
    CRect GetCanvasRect() const override;
    const PaneHooks& GetPaneHooks() const override { return m_hooks; }
    std::unique_ptr<CGeneralImageTool> MakeMoveTool() override;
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
    Hooks m_hooks;
};

// Runs a command on the document and counts the change (the command
// refreshes the windows); false when it refused.
bool ExecuteCaptureCommand(CCaptureData& data, std::unique_ptr<CCaptureCommand> command, bool showError);
