#pragma once
// The animation player's playback, without its window: which frame source it
// plays, play, reverse play, stop, single steps and rewind, how long each
// frame stays (the interval rule with the speed or the GIF timing of old
// browsers), the three play orders, the after-display modes applied between
// frames, and turning the frames into the pages of a new document. Ticks
// come from core's CTimerThread through the UI poster as WM_APP+1 and are
// handed to OnTick; tests call OnTick themselves.
//
// The source played is the one bound to the image window. The capture
// source is a member; the capture-group sources are handed in from above.
#include <cstdint>
#include <memory>
#include <string>

#include "capture/CFrameSourceCapture.h"
#include "core/CRange.h"
#include "core/CTimerThread.h"

class CAnimationPlayerImageWnd;
class CRuvo2Data;
class CRuvo2View;

// What playback asks of its window.
class IAnimationPlayerWindow {
public:
    virtual ~IAnimationPlayerWindow() = default;
    // Command states, the frame counter, the speed text, the kind's tab and status.
    virtual void RefreshCommandStates() = 0;
    virtual void UpdateFrameCounter() = 0;
    virtual void UpdateSpeedText() = 0;
    virtual void UpdateSourceKind() = 0;
    // The capture frame window follows the player's frame (its sync option).
    virtual void FollowPlayer() = 0;
};

class CAnimationPlayer {
public:
    static constexpr int kSpeedLimitMin = 1;
    static constexpr int kSpeedLimitMax = 1000;

    CAnimationPlayer(CAnimationPlayerImageWnd& image, IUiPoster* poster, IAnimationPlayerWindow* window);
    ~CAnimationPlayer();
    CAnimationPlayer(const CAnimationPlayer&) = delete;
    CAnimationPlayer& operator=(const CAnimationPlayer&) = delete;

    // Kinds 4 and 5, made by the capture-group subsystem.
    void SetCaptureGroupSources(std::unique_ptr<CFrameSource> group, std::unique_ptr<CFrameSource> allSequences);
    CFrameSource* GetOwnSource(int kind);

    // ---- The view ----
    void AttachView(CRuvo2View* view);
    void DetachView();
    CRuvo2View* GetView() const { return m_view; }

    // ---- Source ----
    void SelectSource(int kind);
    int GetSourceKind() const { return m_kind; }
    CFrameSource* GetSource() const;
    int GetCurrentFrame() const;
    int GetFrameCount() const;

    // ---- Transport ----
    void Play();
    void ReversePlay();
    void Stop(bool restore);
    void Pause();
    void OnTick();
    void NextFrame() { StepFrame(true); }
    void PreviousFrame() { StepFrame(false); }
    void Rewind();
    void GoToFrame(int index, bool skipIfCurrent);
    bool IsPlaying() const { return m_forward || m_backward; }
    bool IsPlayingForward() const { return m_forward; }
    bool IsPlayingBackward() const { return m_backward; }

    // ---- Timing ----
    unsigned GetInterval(const CFrameSource& source) const;
    void SetSpeed(int percent);
    int GetSpeed() const { return m_speed; }
    // False (nothing changes) unless 1 <= minimum < maximum <= 1000.
    bool SetSpeedRange(int minimum, int maximum);
    const CRange& GetSpeedRange() const { return m_range; }
    void SetIeGifEmulation(bool on);
    bool GetIeGifEmulation() const { return m_ieGif; }
    void SetPlayOrder(uint8_t order);
    uint8_t GetPlayOrder() const;

    bool reflectToEditor = false;
    bool restoreOnStop = false;

    // ---- Frames to pages ----
    // A 24-bit document holding one page per used frame, each frame drawn
    // alone on the background colour with its delay and after-display mode;
    // none when the canvas is empty or no frame is used. Errors (canvas too
    // large, no memory) go to error.
    std::unique_ptr<CRuvo2Data> MakePagesFromFrames(uint32_t backColor, std::string* error);

    // ---- Settings loaded from "FloatWnd\AnimationPlayer.ini" ----
    // The speed range is clamped into 1..1000 with min <= max and the speed
    // into it; a kind above 5 leaves the player without a source.
    void ApplyLoadedSettings(int kind, int speed, int minimum, int maximum);
    CTimerThread& GetTimer() { return m_timer; }

private:
    void BindSource(CFrameSource* source);
    void RefreshEmptySource();
    bool HasFrames() const;
    void ShowFirst(bool clear);
    void Start();
    void StepFrame(bool next);
    void ApplyDisposal();
    void Refresh();

    CAnimationPlayerImageWnd& m_image;
    IAnimationPlayerWindow* m_window;
    CRuvo2View* m_view = nullptr;
    uint8_t m_kind = uint8_t(FrameSourceKind::capture);
    int m_speed = 100;
    CRange m_range;
    CFrameSource* m_playStartSource = nullptr;
    int m_playStartFrame = -1;
    bool m_forward = false;
    bool m_backward = false;
    bool m_turned = false;
    bool m_ieGif = false;
    CFrameSourceCapture m_captureSource;
    std::unique_ptr<CFrameSource> m_groupSource;
    std::unique_ptr<CFrameSource> m_allSequencesSource;
    CTimerThread m_timer;
};
