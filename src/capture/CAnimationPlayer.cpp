/*
 * Plays the frames of the source bound to the image window, driven by a timer. Play and
 * ReversePlay pick the starting frame and a direction flag, then start the timer; each OnTick
 * steps the source, applies the disposal of the frame being left, draws the new one and sets the
 * next delay. The current frame index lives in the source, so code here that moves it for a moment
 * has to put it back. Playing means that one of the two direction flags is set, and Stop clears
 * both. Frames build on one another in the window's canvas, which is why disposal must come before
 * the next drawing.
 */
#include "capture/CAnimationPlayer.h"

#include <algorithm>

#include "capture/CAnimationPlayerImageWnd.h"
#include "capture/PlayerCanvas.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "view/CRuvo2View.h"

CAnimationPlayer::CAnimationPlayer(CAnimationPlayerImageWnd& image, IUiPoster* poster, IAnimationPlayerWindow* window)
    : m_image(image), m_window(window), m_timer(poster) {
    m_range.Set(1, 300);
}

// The timer refers to the image window and the window to a source that may be a member here, so
// both ties are cut before the members go.
CAnimationPlayer::~CAnimationPlayer() {
    m_timer.Stop();
    m_image.ClearSource();
}

void CAnimationPlayer::SetCaptureGroupSources(std::unique_ptr<CFrameSource> group,
                                              std::unique_ptr<CFrameSource> allSequences) {
    m_groupSource = std::move(group);
    m_allSequencesSource = std::move(allSequences);
}

// Gives null for the kinds a view supplies, and for the two group kinds until their sources have
// been handed in.
CFrameSource* CAnimationPlayer::GetOwnSource(int kind) {
    switch (FrameSourceKind(kind)) {
    case FrameSourceKind::capture: return &m_captureSource;
    case FrameSourceKind::captureGroup: return m_groupSource.get();
    case FrameSourceKind::allSequences: return m_allSequencesSource.get();
    default: return nullptr;
    }
}

CFrameSource* CAnimationPlayer::GetSource() const { return m_image.GetSource(); }

int CAnimationPlayer::GetCurrentFrame() const {
    const CFrameSource* source = GetSource();
    return source ? source->GetCurrentFrame() : 0;
}

int CAnimationPlayer::GetFrameCount() const {
    const CFrameSource* source = GetSource();
    return source ? source->GetFrameCount() : 0;
}

bool CAnimationPlayer::HasFrames() const { return GetFrameCount() > 0; }

void CAnimationPlayer::Refresh() {
    if (m_window) m_window->RefreshCommandStates();
}

// Null is allowed: the image window then takes its ClearSource path.
void CAnimationPlayer::BindSource(CFrameSource* source) {
    m_image.SetSource(source);
    if (m_window) m_window->UpdateFrameCounter();
}

// ---- View ----

void CAnimationPlayer::AttachView(CRuvo2View* view) {
    m_view = view;
    if (view && m_kind <= uint8_t(FrameSourceKind::palette)) {
        // The view may answer with a source of another kind, so the kind is read back from the
        // source before the window is told.
        if (CFrameSource* source = view->GetFrameSource(true, m_kind)) {
            m_kind = uint8_t(source->GetKind());
            BindSource(source);
            if (m_window) m_window->UpdateSourceKind();
        }
    } else if (m_kind < kFrameSourceKindCount && !m_image.GetSource()) {
        // Also reached for a view kind when view is null. GetOwnSource then gives null, which
        // leaves the window cleared.
        BindSource(GetOwnSource(m_kind));
    }
    Refresh();
}

void CAnimationPlayer::DetachView() {
    // A playing source of the view must not outlive it in the image window.
    if (m_playStartSource && m_kind <= uint8_t(FrameSourceKind::palette)) m_playStartSource = nullptr;
    m_view = nullptr;
    // The timer is not stopped here. If it runs, the next OnTick finds no source and ends playback
    // through Stop.
    m_image.ClearSource();
    Refresh();
    if (m_window) m_window->UpdateFrameCounter();
}

// ---- Source ----

void CAnimationPlayer::SelectSource(int kind) {
    if (kind < 0 || kind >= kFrameSourceKindCount) return;
    // The player starts on the capture kind with nothing bound until a view comes.
    if (kind == m_kind && (GetSource() || kind < int(FrameSourceKind::capture))) return;
    m_kind = uint8_t(kind);
    if (m_window) m_window->UpdateSourceKind();
    // Kinds from capture upwards belong to the player, lower ones to the view. Without a view the
    // result is null and the old source is unbound.
    CFrameSource* source = kind >= int(FrameSourceKind::capture) ? GetOwnSource(kind)
                           : m_view                              ? m_view->GetFrameSource(false, kind)
                                                                 : nullptr;
    BindSource(source);
    Refresh();
}

// ---- Transport ----

void CAnimationPlayer::RefreshEmptySource() {
    CFrameSource* source = GetSource();
    // Binding the same source again frees the canvas and composes a new one, so a picture left
    // from a frame that is gone does not stay. Without a canvas there is nothing to replace.
    if (source && source->GetFrameCount() == 0 && m_image.GetCanvas()) BindSource(source);
}

// Without clear the frame is drawn over what the canvas already holds.
void CAnimationPlayer::ShowFirst(bool clear) {
    if (clear) m_image.ClearCanvas();
    m_image.RenderFrame(true);
    if (m_window) m_window->UpdateFrameCounter();
}

void CAnimationPlayer::Start() {
    CFrameSource* source = GetSource();
    m_timer.Start(&m_image, source ? GetInterval(*source) : 0);
}

void CAnimationPlayer::Play() {
    // This must come before the start frame is forgotten below, since Stop may still have to
    // return to it.
    if (IsPlaying()) Stop(true);
    m_playStartSource = nullptr;
    m_playStartFrame = -1;
    CFrameSource* source = GetSource();
    if (!source || source->GetFrameCount() == 0) {
        RefreshEmptySource();
        Refresh();
        return;
    }
    // Taken before the play order moves the source, so Stop can return to the frame shown when
    // Play was called.
    if (source->IsCurrentFrameValid()) {
        m_playStartSource = source;
        m_playStartFrame = source->GetCurrentFrame();
    }
    m_turned = false;
    const uint8_t order = source->GetPlayOrder();
    // These two orders begin at the first used frame on a cleared canvas. Repeat goes on from the
    // current frame and redraws only when the index had to be clamped.
    if (order == kPlayFirstToLast || order == kPlayFirstToLastToFirst) {
        // With no used frame neither direction flag is set, so the player stays stopped.
        if (!source->GoToFirstUsedFrame()) return;
        ShowFirst(true);
    } else if (order == kPlayRepeat && !source->IsCurrentFrameValid()) {
        source->ClampCurrentFrame();
        ShowFirst(false);
    }
    // Set before Refresh, so command states that ask IsPlaying already see the new direction.
    m_forward = true;
    m_backward = false;
    Refresh();
    Start();
}

void CAnimationPlayer::ReversePlay() {
    if (IsPlaying()) Stop(true);
    CFrameSource* source = GetSource();
    if (!source || source->GetFrameCount() == 0) {
        RefreshEmptySource();
        Refresh();
        return;
    }
    m_turned = false;
    const uint8_t order = source->GetPlayOrder();
    // The mirror of Play: these orders begin at the last used frame and step down from there.
    if (order == kPlayFirstToLast || order == kPlayFirstToLastToFirst) {
        if (!source->GoToLastUsedFrame()) return;
        ShowFirst(true);
    } else if (order == kPlayRepeat && !source->IsCurrentFrameValid()) {
        source->ClampCurrentFrame();
        ShowFirst(false);
    }
    m_backward = true;
    m_forward = false;
    Refresh();
    Start();
}

void CAnimationPlayer::Stop(bool restore) {
    m_timer.Stop();
    m_forward = m_backward = false;
    Refresh();
    if (m_window) m_window->UpdateFrameCounter();
    // The remembered index has a meaning in one source only, so it is used just while that source
    // is still bound. GoToFrame checks it against the frame count again, as frames may have gone
    // during playback.
    if (restore && restoreOnStop && m_playStartSource && m_playStartSource == GetSource()) {
        GoToFrame(m_playStartFrame, true);
        if (m_window) m_window->FollowPlayer();
    }
}

void CAnimationPlayer::Pause() {
    // Passing false keeps the frame now shown, whatever restoreOnStop says.
    if (IsPlaying()) Stop(false);
}

void CAnimationPlayer::OnTick() {
    CFrameSource* source = GetSource();
    if (!source || source->GetFrameCount() == 0) {
        Stop(true);
        RefreshEmptySource();
        return;
    }
    const int previous = source->GetCurrentFrame();
    const bool forward = m_forward;
    bool stepped = false;
    switch (source->GetPlayOrder()) {
    case kPlayFirstToLast: stepped = source->Step(forward, false); break;
    case kPlayFirstToLastToFirst:
        // With used frames 0, 1, 2 played forwards this shows 0 1 2 1 0. The step past 2 fails,
        // the index is put back to 2, and the turned step goes to 1, so the end frame is not shown
        // twice. The next failure, at 0, ends playback. In reverse the same code gives 2 1 0 1 2.
        if (!m_turned) {
            const int remembered = source->GetCurrentFrame();
            stepped = source->Step(forward, false);
            if (stepped) break;
            source->SetCurrentFrame(remembered);
            m_turned = true;
        }
        stepped = source->Step(!forward, false);
        break;
    case kPlayRepeat: stepped = source->Step(forward, true); break;
    default: Stop(true); return;
    }
    if (!stepped) {
        Stop(true);
        return;
    }
    const int next = source->GetCurrentFrame();
    // ApplyDisposal reads the current frame, but the mode wanted is that of the frame being left.
    // Going from 3 to 4, the index is 3 during the call and 4 for the drawing.
    source->SetCurrentFrame(previous);
    ApplyDisposal();
    source->SetCurrentFrame(next);
    m_image.RenderFrame(true);
    if (m_window) {
        m_window->UpdateFrameCounter();
        m_window->FollowPlayer();
    }
    // Delays differ from frame to frame, so the timer gets a new interval after each drawn step.
    m_timer.Update(GetInterval(*source));
}

void CAnimationPlayer::ApplyDisposal() {
    const CFrameSource* source = GetSource();
    if (!source || !source->IsCurrentFrameValid()) return;
    // Other modes leave the canvas as it is, and the next frame is drawn over it.
    switch (source->GetFrameDisposal()) {
    case kDisposalBackground: m_image.ClearCanvas(); break;
    case kDisposalPrevious: m_image.RestoreSavedCanvas(); break;
    default: break;
    }
}

void CAnimationPlayer::StepFrame(bool next) {
    CFrameSource* source = GetSource();
    if (!source || source->GetFrameCount() == 0) {
        RefreshEmptySource();
        return;
    }
    const int previous = source->GetCurrentFrame();
    // Must run before Step, while the current frame is still the one being left.
    ApplyDisposal();
    if (!source->Step(next, true)) return;
    m_image.RenderFrame(true);
    if (m_window) {
        m_window->UpdateFrameCounter();
        m_window->FollowPlayer();
    }
    // The source gets the index it came from as well, since its current frame has already moved.
    if (reflectToEditor) source->ReflectToEditor(previous);
}

void CAnimationPlayer::Rewind() {
    CFrameSource* source = GetSource();
    // Timer and direction flags are left alone, so a running playback goes on from the first used
    // frame.
    if (!source || source->GetFrameCount() == 0 || !source->GoToFirstUsedFrame()) return;
    ShowFirst(true);
}

void CAnimationPlayer::GoToFrame(int index, bool skipIfCurrent) {
    CFrameSource* source = GetSource();
    if (!source || (skipIfCurrent && index == source->GetCurrentFrame())) return;
    if (index < 0 || index >= source->GetFrameCount()) {
        RefreshEmptySource();
        return;
    }
    source->SetCurrentFrame(index);
    ShowFirst(true);
    // Going to a frame directly drops the one to return to. When Stop made the call, its index has
    // been used by now.
    m_playStartSource = nullptr;
    m_playStartFrame = -1;
}

// ---- Timing ----

unsigned CAnimationPlayer::GetInterval(const CFrameSource& source) const {
    // The delay is divided by the speed percentage, so 100 ms at 200 percent lasts 50 ms. A
    // negative delay counts as 0.
    const int delay = std::max(0, source.GetFrameDelayMs());
    if (m_ieGif) {
        // The speed plays no part here. The delay is cut to whole tens and anything under 60 ms
        // becomes 100: 67 gives 60, 59 gives 100.
        const int tens = delay / 10;
        return tens < 6 ? 100u : unsigned(tens * 10);
    }
    // The speed is kept within 1..1000, so it never divides by zero; a delay
    // stored unclamped in a file does not wrap round.
    const uint64_t interval = uint64_t(delay) * 100u / uint64_t(std::max(1, m_speed));
    // A huge delay at low speed exceeds 32 bits, as 2147483647 ms at 1 percent does, and is held
    // at the largest value.
    return unsigned(std::min<uint64_t>(interval, UINT32_MAX));
}

void CAnimationPlayer::SetSpeed(int percent) {
    percent = m_range.Clamp(percent);
    if (percent == m_speed) return;
    m_speed = percent;
    if (m_window) m_window->UpdateSpeedText();
    // Restarting makes the new speed count at once instead of after the frame's old delay has run
    // out.
    if (IsPlaying() && HasFrames()) {
        m_timer.Stop();
        Start();
    }
    Refresh();
}

bool CAnimationPlayer::SetSpeedRange(int minimum, int maximum) {
    if (minimum < kSpeedLimitMin || maximum > kSpeedLimitMax || minimum >= maximum) return false;
    m_range.Set(minimum, maximum);
    const int speed = m_speed;
    // No valid speed is 0, so SetSpeed does not return early and clamps the old speed into the new
    // range: 300 becomes 200 in 1..200.
    m_speed = 0;
    SetSpeed(speed);
    return true;
}

void CAnimationPlayer::SetIeGifEmulation(bool on) {
    // A running timer keeps its interval until the next tick asks GetInterval again.
    m_ieGif = on;
    if (m_window) m_window->UpdateSpeedText();
}

void CAnimationPlayer::SetPlayOrder(uint8_t order) {
    if (order > kPlayRepeat) return;
    // The order is stored in the source; with none bound the call has no effect and GetPlayOrder
    // answers with the global order.
    if (CFrameSource* source = GetSource()) source->SetPlayOrder(order);
}

uint8_t CAnimationPlayer::GetPlayOrder() const {
    const CFrameSource* source = GetSource();
    return source ? source->GetPlayOrder() : GlobalPlayOrder();
}

void CAnimationPlayer::ApplyLoadedSettings(int kind, int speed, int minimum, int maximum) {
    // The minimum is settled first because it bounds the maximum: a loaded 500 and 200 become 500
    // and 500.
    minimum = std::clamp(minimum, kSpeedLimitMin, kSpeedLimitMax);
    m_range.Set(minimum, std::clamp(maximum, minimum, kSpeedLimitMax));
    m_speed = m_range.Clamp(speed);
    // A kind the player does not know leaves it without a source until one is picked.
    m_kind = uint8_t(std::clamp(kind, 0, 255));
}

// ---- Frames to pages ----

std::unique_ptr<CRuvo2Data> CAnimationPlayer::MakePagesFromFrames(uint32_t backColor, std::string* error) {
    CFrameSource* source = GetSource();
    if (!source) return nullptr;
    // Drawing goes through the source's own current frame, so the loop moves it and the index is
    // put back before the results are judged.
    const int remembered = source->GetCurrentFrame();
    const CSize size = source->GetCanvasSize();
    if (size.cx <= 0 || size.cy <= 0) return nullptr;
    // The sides are known to be positive here, so 0 bytes means the size is too large.
    if (PlayerCanvasBytes(size) == 0) {
        if (error) *error = "画像サイズが大きすぎます。";
        return nullptr;
    }
    auto data = std::make_unique<CRuvo2Data>();
    if (!data->Create(size.cx, size.cy, 24, 256, 0, false, error)) return nullptr;
    // Swaps red and blue: the argument has red in its low byte, so 0x0000FF becomes 0xFF0000.
    data->GetBackColor().SetColor(24, (backColor & 0xFF) << 16 | (backColor & 0xFF00) | (backColor >> 16 & 0xFF));
    if (!data->InsertNewPalette(0)) return nullptr;
    data->SetLoadDefaultPalette(true);
    int pages = 0;
    bool failed = false;
    for (int k = 0; k < source->GetFrameCount() && !failed; ++k) {
        source->SetCurrentFrame(k);
        // Unused frames take no page number: used frames 0 and 2 become pages 0 and 1.
        if (!source->IsFrameUsed()) continue;
        if (!data->InsertNewPage(pages, size.cx, size.cy)) {
            failed = true;
            break;
        }
        CPage* page = data->GetPage(pages++);
        CLayer* layer = page ? page->GetEditLayer() : nullptr;
        if (!layer || !layer->GetPixels()) continue;
        uint8_t* pixels = layer->GetPixels();
        // The page is filled first because a frame need not cover the whole canvas.
        FillCanvasColor(pixels, size, backColor);
        source->DrawFrame(pixels, size, nullptr);
        page->GetFrame().SetDelayRaw(source->GetFrameDelay());
        page->GetFrame().SetAfterMode(source->GetFrameDisposal());
        page->GetFrame().SetTransparent(0);
    }
    source->SetCurrentFrame(remembered);
    if (failed) {
        if (error && error->empty()) *error = "メモリが不足しています。";
        return nullptr;
    }
    if (pages == 0) return nullptr;
    return data;
}
