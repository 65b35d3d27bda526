#pragma once
// Frames and parts taken in from the image of the active editing view: the
// rectangle the take-in tool marks, every page into one frame, or the last
// part's rectangle repeated to its right.
#include <memory>

#include "capture/CCaptureCommandBases.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"

class CCaptureCommandFrameRemove;
class CCaptureCommandPatternAdd;

// One part for the selection shape's bounds of the active view: into the
// current frame in front of its current part when the part list is active,
// else into a new frame after the current one (a pattern is added first
// when there is none).
class CCaptureCommandTakeIn : public CCaptureCommand {
public:
    CCaptureCommandTakeIn();
    ~CCaptureCommandTakeIn() override;
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override;
    std::string GetName() const override { return "取り込み"; }
    void UpdateViews(uint8_t kind) override;

private:
    std::unique_ptr<CCaptureCommandPatternAdd> m_add;
    int m_patternIndex = -1;
    int m_frameIndex = -1;
    int m_partIndex = -1;
    bool m_frameCreated = false;
    std::unique_ptr<CBaseData> m_heldFrame;  // while undone, with its part
    std::unique_ptr<CBaseData> m_heldPart;   // while undone, when no frame was made
};

// The new frames of the two frame take-ins leave by a frame remove made at
// the first undo; the pattern's frame-name counter goes back with them.
class CCaptureCommandTakeInFrames : public CCaptureCommandFrame {
public:
    CCaptureCommandTakeInFrames();
    ~CCaptureCommandTakeInFrames() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override;

protected:
    uint32_t m_savedFrameNameCounter = 0;

private:
    void SwapFrameNameCounter();

    std::unique_ptr<CCaptureCommandFrameRemove> m_remove;
};

// One new frame holding one whole-page part per page, on each page's edit
// layer.
class CCaptureCommandTakeInPagesToParts : public CCaptureCommandTakeInFrames {
public:
    bool Execute() override;
    std::string GetName() const override { return "編集画像の全ページを一つのフレームへ取り込み"; }
};

// Repeats the last available part's rectangle to its right, one new frame
// per step, wrapping to the next row at the page's right end and stopping
// at its bottom; the host asks for the number of steps.
class CCaptureCommandTakeInRight : public CCaptureCommandTakeInFrames {
public:
    static constexpr int kMaxCount = 65535;
    bool Execute() override;
    std::string GetName() const override { return "右側を連続取り込み"; }

private:
    const CCapturePart* FindSourcePart(const CCapturePattern& pattern) const;
};
