#pragma once
// The animation player's source over the current pattern of the capture
// frame window's current document, read anew at every call: no pattern
// means no frames and an empty canvas. The canvas is the pattern's bounding
// rectangle, so frame coordinate (0, 0) lies at (-left, -top) of it.
#include "view/CFrameSource.h"

class CCaptureData;
class CCaptureFrame;
class CCapturePattern;

class CFrameSourceCapture : public CFrameSource {
public:
    FrameSourceKind GetKind() const override { return FrameSourceKind::capture; }
    int GetFrameCount() const override;
    CSize GetCanvasSize() const override;
    int GetFrameDelayMs() const override;
    int GetFrameDelay() const override;
    uint8_t GetFrameDisposal() const override;
    CPoint GetCanvasOrigin() const override;
    bool IsFrameUsed() const override;
    void DrawFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask) override;
    // Scrolls the editor so that the source rectangle of the frame's first
    // part comes to its middle, when that part is bound, unturned and on its
    // view's edit page.
    void ReflectToEditor(int previousFrame) override;

private:
    CCaptureData* Data() const;
    // Its bounds brought up to date.
    CCapturePattern* Pattern() const;
    CCaptureFrame* CurrentFrame() const;
};
