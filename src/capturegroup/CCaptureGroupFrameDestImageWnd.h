#pragma once
// The capture-group destination pane. Sequence mode shows the current frame
// of the current sequence (its group at the frame's position) with onion
// frames and one bound box; group mode shows the current group with boxes
// around its selected parts. It holds no document: it asks the capture-group
// host for the current documents whenever it draws, and keeps one zoom for
// all of them. While parts are dragged the canvas stays frozen, so it does
// not shift under the pointer. Unused parts are never drawn.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/CCaptureFrameDestBaseImageWnd.h"
#include "capture/CCaptureFrameDestImageToolMove.h"

class CCaptureCommand;
class CCaptureGroupFrame;
class CCaptureGroupGroup;
class CCaptureGroupGroupData;
class CCaptureGroupPart;
class CCaptureGroupSequenceData;

class CCaptureGroupFrameDestImageWnd : public CCaptureFrameDestBaseImageWnd {
public:
    // What the pane asks of the windows around it; unset ones do nothing
    // (without isSequenceMode the pane is in group mode).
    struct Hooks : PaneHooks {
        std::function<bool()> isSequenceMode;
        // Runs a command through the capture-group window; false when refused.
        std::function<bool(std::unique_ptr<CCaptureCommand>, bool showError)> execute;
        // The part-source editing of a part of the current group.
        std::function<void(int)> editSourceRect;
        // The right-click menu of group mode.
        std::function<void()> contextMenu;
    };

    CCaptureGroupFrameDestImageWnd();
    ~CCaptureGroupFrameDestImageWnd() override;

    Hooks& GetHooks() { return m_hooks; }
    static CCaptureGroupFrameDestImageWnd* GetInstance();

    bool IsSequenceMode() const { return m_hooks.isSequenceMode && m_hooks.isSequenceMode(); }
    CCaptureGroupGroupData* GetGroupData() const;
    CCaptureGroupSequenceData* GetSequenceData() const;
    CCaptureGroupGroup* GetCurrentGroup() const;
    CCaptureGroupFrame* GetCurrentFrame() const;
    // The group a frame shows; none when its index names no group.
    CCaptureGroupGroup* GetFrameGroup(const CCaptureGroupFrame& frame) const;
    bool Execute(std::unique_ptr<CCaptureCommand> command, bool showError);
    void SetReady(bool ready);
    bool IsReady() const override { return m_ready; }
    // The scroll records take the window's scroll bars first.
    void Refresh() override;

    // One dot: the current frame (sequence mode, within the frame position
    // limits) or the used, unlocked selected parts (group mode, silently
    // nothing when there are none).
    void Nudge(int dx, int dy) override;
    bool CanRemoveParts() const;
    void RemoveParts();

    // A part of the current group in canvas coordinates (placed from
    // destination (0, 0)); with no canvas origin given, the pane's canvas.
    CRect GetGroupPartRect(const CCaptureGroupPart& part, const CPoint* canvasTopLeft = nullptr) const;
    // The frame's group bounds at the frame's position, in canvas coordinates;
    // empty when the frame shows no group.
    CRect GetFrameRect(const CCaptureGroupFrame& frame) const;

    // The canvas stays where it is until thawed.
    void FreezeCanvas();
    void ThawCanvas() { m_frozen = false; }
    bool IsCanvasFrozen() const { return m_frozen; }

    // ---- CCaptureFrameDestBaseImageWnd ----
    CCaptureFrameDestWndInfo& GetWndInfo() override { return m_info; }
    const CCaptureFrameDestWndInfo& GetWndInfo() const override { return m_info; }
    CRect GetCanvasRect() const override;
    const PaneHooks& GetPaneHooks() const override { return m_hooks; }
    std::unique_ptr<CGeneralImageTool> MakeMoveTool() override;
    void RenderFrames(bool paint) override;
    void BlitCanvas() override;
    void SetZoomFactor(int level) override;

private:
    void DrawSequenceFrame(int index, bool onion);
    void DrawGroup(const CCaptureGroupGroup& group, CPoint framePos, bool onion);
    void DrawBoundBoxes();

    CCaptureFrameDestWndInfo m_info;
    bool m_frozen = false;
    CRect m_frozenRect;
    bool m_ready = false;
    Hooks m_hooks;
};

// A move of the current group's selected parts (in the order of the selected
// indices) to new destinations, as one command; parts whose Use flag is off,
// locked parts and parts that stay are left out; none when nothing moves.
std::unique_ptr<CCaptureCommand> MakeCaptureGroupPartMove(CCaptureGroupGroup& group,
                                                          const std::vector<CPoint>& newDest);
