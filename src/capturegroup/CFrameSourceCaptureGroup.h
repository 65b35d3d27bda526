#pragma once
// The animation player's capture-group sources, read through the
// capture-group host at every call: the current sequence document (its own
// play order), and every open sequence document one after another (frames
// numbered consecutively, the canvas of the document holding the current
// frame). Groups are resolved in the current group document.
#include <functional>
#include <vector>

#include "view/CFrameSource.h"

class CCaptureGroupFrame;
class CCaptureGroupSequenceData;

// Draws every used part of the frame's group, last to first, at the frame's
// position relative to the sequence's bounds; nothing without a bound source
// view or with a group number outside the group document.
void DrawCaptureGroupFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask, CCaptureGroupSequenceData& sequence,
                           const CCaptureGroupFrame& frame);

// Shared by both kinds: what one (sequence, frame) pair reports.
class CFrameSourceCaptureGroupBase : public CFrameSource {
public:
    CSize GetCanvasSize() const override;
    CPoint GetCanvasOrigin() const override;
    int GetFrameDelayMs() const override;
    int GetFrameDelay() const override;
    uint8_t GetFrameDisposal() const override;
    bool IsFrameUsed() const override;
    void DrawFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask) override;
    void ReflectToEditor(int) override {}

protected:
    struct Found {
        CCaptureGroupSequenceData* sequence = nullptr;
        CCaptureGroupFrame* frame = nullptr;
    };
    virtual Found FindFrame() const = 0;
};

class CFrameSourceCaptureGroup : public CFrameSourceCaptureGroupBase {
public:
    FrameSourceKind GetKind() const override { return FrameSourceKind::captureGroup; }
    int GetFrameCount() const override;
    uint8_t GetPlayOrder() const override;
    void SetPlayOrder(uint8_t order) override;

protected:
    Found FindFrame() const override;
};

class CFrameSourceCaptureGroupAllSequenceData : public CFrameSourceCaptureGroupBase {
public:
    // The open sequence documents in the window's order; without a provider
    // the current one alone.
    using SequenceList = std::function<std::vector<CCaptureGroupSequenceData*>()>;
    void SetSequenceList(SequenceList list) { m_list = std::move(list); }

    FrameSourceKind GetKind() const override { return FrameSourceKind::allSequences; }
    int GetFrameCount() const override;

protected:
    Found FindFrame() const override;

private:
    std::vector<CCaptureGroupSequenceData*> Sequences() const;
    SequenceList m_list;
};
