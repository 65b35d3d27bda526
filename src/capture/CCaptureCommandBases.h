#pragma once
// The bases of the capture commands: which array a command works on and
// which pattern or frame it makes current again before its undo and redo.
// The document is always the one the capture host edits now
// (GetCurrentCaptureData); no command keeps a pointer to it.
#include <cstdint>

#include "capture/CCaptureCommand.h"

class CCaptureData;
class CCaptureFrame;
class CCapturePattern;

class CCaptureCommandPattern : public CCaptureCommand {
public:
    CBaseDataPtrArray* GetTargetArray() override;
};

class CCaptureCommandFrame : public CCaptureCommand {
public:
    // Remembers the current pattern (-1 without one).
    CCaptureCommandFrame();
    // The frames of the current pattern.
    CBaseDataPtrArray* GetTargetArray() override;
    // Updates the remembered pattern's bounds, then the base refresh.
    void UpdateViews(uint8_t kind) override;

protected:
    void SelectTargetPattern();
    // The remembered pattern, or none.
    CCapturePattern* TargetPattern() const;
    void UpdateTargetBounds() const;

    int m_patternIndex = -1;
};

// Shares the remembered pattern and its refresh with the frame commands.
class CCaptureCommandPart : public CCaptureCommandFrame {
public:
    // Remembers the current pattern and its current frame (-1 for none).
    CCaptureCommandPart();
    // The parts of the current frame of the current pattern.
    CBaseDataPtrArray* GetTargetArray() override;

protected:
    void SelectTargetFrame();
    // The frame at the index of the remembered pattern (-1: the remembered
    // frame), or none.
    CCaptureFrame* TargetFrame(int frameIndex = -1) const;

    int m_frameIndex = -1;
};

// Switches the destination coordinate reference: 0 top-left, 1 centre.
class CCaptureCommandChangeDestPositionBase : public CCaptureCommand {
public:
    explicit CCaptureCommandChangeDestPositionBase(int mode) : m_mode(mode) {}
    bool Execute() override;
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    int64_t GetSize() const override { return sizeof(*this); }
    std::string GetName() const override { return "表示先座標の基準変更"; }

private:
    void Swap();

    int m_mode;
};
