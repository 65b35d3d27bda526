#pragma once
// One sequence of frames the animation player plays: the layers, pages or
// palettes of an editing view, a capture pattern or capture-group sequences.
// The player only asks through this interface: how many frames, which is
// current, how long it stays, what happens to the picture after it, whether
// it takes part, the canvas it is drawn on and the frame origin there.
//
// The per-frame reads (delay, disposal, use, DrawFrame) are only called while
// the current frame is valid. Canvases are 24-bit, blue, green, red, rows
// top-down, each row exactly width x 3 bytes; a mask has one byte a pixel.
#include <cstdint>
#include <memory>
#include <string>

#include "core/FrameSourceViewState.h"
#include "platform/Geometry.h"

class CRuvo2View;

enum class FrameSourceKind : uint8_t { layer = 0, page, palette, capture, captureGroup, allSequences };
constexpr int kFrameSourceKindCount = 6;

// Play orders, a byte in settings and sequence files.
enum : uint8_t { kPlayFirstToLast = 0, kPlayFirstToLastToFirst = 1, kPlayRepeat = 2 };
// After-display modes of a frame.
enum : uint8_t { kDisposalUndefined = 0, kDisposalLeave = 1, kDisposalBackground = 2, kDisposalPrevious = 3 };

class CFrameSource {
public:
    CFrameSource() = default;
    CFrameSource(const CFrameSource&) = delete;
    CFrameSource& operator=(const CFrameSource&) = delete;
    virtual ~CFrameSource() = default;

    virtual FrameSourceKind GetKind() const = 0;
    virtual std::string GetText() const { return {}; }
    virtual int GetTag() const { return 0; }
    virtual int GetFrameCount() const = 0;
    virtual CSize GetCanvasSize() const = 0;
    // Not checked against the frame count.
    virtual void SetCurrentFrame(int index) { m_currentFrame = index; }
    virtual int GetCurrentFrame() const { return m_currentFrame; }
    // The stored delay (1/6000 s) divided by 6, rounded down.
    virtual int GetFrameDelayMs() const = 0;
    virtual int GetFrameDelay() const = 0;
    virtual uint8_t GetFrameDisposal() const = 0;
    // Where frame coordinate (0, 0) lies on the canvas.
    virtual CPoint GetCanvasOrigin() const { return CPoint(0, 0); }
    virtual bool IsFrameUsed() const = 0;
    virtual uint8_t GetPlayOrder() const;
    virtual void SetPlayOrder(uint8_t order);
    virtual FrameSourceViewState& GetViewState() { return m_viewState; }
    // Composites the current frame over the canvas; the mask, when given,
    // is marked where a rectangle with the transparent flag put a pixel.
    virtual void DrawFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask) = 0;
    // Shows the current frame in the editor after a single step.
    virtual void ReflectToEditor(int previousFrame) = 0;

    bool IsCurrentFrameValid() const;
    // Into 0 .. count - 1 (0 without frames).
    void ClampCurrentFrame();
    // To the next (forward) or previous used frame. A failed step leaves the
    // current frame on the last index examined.
    bool Step(bool forward, bool wrap);
    bool GoToFirstUsedFrame();
    // Without a used frame the current frame becomes 0.
    bool GoToLastUsedFrame();

private:
    int m_currentFrame = 0;
    FrameSourceViewState m_viewState;
};

// The play order of every kind but the capture-group one ("PlayOrder" in
// section "General" of "FloatWnd\AnimationPlayer.ini", default repeat).
uint8_t& GlobalPlayOrder();
void LoadSavePlayOrder(bool save);

// What makes the view-bound sources (kinds 0-2), installed from above.
using FrameSourceFactory = std::unique_ptr<CFrameSource> (*)(CRuvo2View& view, FrameSourceKind kind);
void SetFrameSourceFactory(FrameSourceFactory factory);
FrameSourceFactory GetFrameSourceFactory();
// The kind a view plays when nothing was picked: page with several pages,
// else palette with several palettes, else layer with several layers on the
// edit page, else page.
FrameSourceKind ChooseAutomaticFrameSourceKind(const CRuvo2View& view);
