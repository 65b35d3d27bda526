#pragma once
// The animation player's source over the current pattern of the capture
// frame window's current document, read anew at every call: no pattern
// means no frames and an empty canvas. The canvas is the pattern's bounding
// rectangle, so frame coordinate (0, 0) lies at (-left, -top) of it.
#include <functional>

#include "view/CFrameSource.h"

class CCaptureData;
class CRuvo2View;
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
    // Brings the editor of the frame's first part to it: when the previous
    // frame's first part came from the same view's edit page and the pattern
    // mapped through it is in sight, the new part takes its place on screen;
    // otherwise the part's source rectangle comes to the middle.
    void ReflectToEditor(int previousFrame) override;

    // What makes a page the view's edit page (an undoable step) and activates
    // the view; the application installs it. Without it only a part on the
    // edit page is followed.
    using ShowEditPage = std::function<void(CRuvo2View& view, int pageIndex)>;
    static void SetShowEditPage(ShowEditPage show);

private:
    CCaptureData* Data() const;
    // Its bounds brought up to date.
    CCapturePattern* Pattern() const;
    CCaptureFrame* CurrentFrame() const;
};
