#pragma once
// The effects of the image menu that move cells: cyclic and plain shifts,
// flips, mirroring into a doubled image, rotations, the continuous rotation
// sheet and scaling. Flips, the cyclic shift and mirroring are exactly
// reversible and keep no copy; the others keep the base's copy. Mirror,
// rotations and scaling are transforms.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CImageTipCompData.h"
#include "effects/CUndoRedoImageEffect.h"

// "InterpScalingUp2" and "InterpScalingDown2" of "Config\Edit.ini".
struct ScalingSettings {
    bool interpolateUp2 = false;
    bool interpolateDown2 = true;
};
ScalingSettings& GetScalingSettings();
void ExchangeScalingSettings(bool save);

// "ConfirmForMemory" of "Dialog\Image\Effect\Rotate.ini", read on first use
// and kept; Reset reads it again at the next use.
bool ConfirmsRotationMemory();
void ResetRotationMemorySetting();

// A cell takes the colour of the cell (X, Y) further on, cyclically within
// the masked cells. Modes 1 to 4 shift by half the buffer up, down, left,
// right.
class CUndoRedoImageEffectDotRotate : public CUndoRedoImageEffect {
public:
    enum Mode : uint8_t { kGiven = 0, kHalfUp, kHalfDown, kHalfLeft, kHalfRight };
    CUndoRedoImageEffectDotRotate(CPoint shift, Mode mode = kGiven, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view), m_shift(shift), m_mode(mode) {}
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize(bool) override { return 64; }
    std::string GetName() const override { return "ドットローテート"; }

protected:
    bool ShowsProgress() const override { return false; }
    bool NeedsFullMask() const override { return true; }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    CPoint m_shift;
    Mode m_mode;
    bool m_forward = true;
};

// Masked cells take the cell (X, Y) further on, or the background colour.
class CUndoRedoImageEffectDotShift : public CUndoRedoImageEffect {
public:
    explicit CUndoRedoImageEffectDotShift(CPoint shift, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view), m_shift(shift) {}
    bool Execute() override;
    std::string GetName() const override { return "ドットシフト"; }

protected:
    bool ShowsProgress() const override { return false; }
    bool NeedsFullMask() const override { return true; }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    CPoint m_shift;
};

class CUndoRedoImageEffectFlip : public CUndoRedoImageEffect {
public:
    CUndoRedoImageEffectFlip(bool horizontal, IUndoRedoView* view)
        : CUndoRedoImageEffect(view), m_horizontal(horizontal) {}
    bool Execute() override;
    void Undo() override { UpdatePreview(); }
    void Redo() override { UpdatePreview(); }
    std::string GetName() const override { return m_horizontal ? "左右反転" : "上下反転"; }

protected:
    bool ShowsProgress() const override { return false; }
    bool NeedsFullMask() const override { return true; }
    bool UsesUnderFloating() const override { return true; }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    bool m_horizontal;
};

class CUndoRedoImageEffectFlipHorizontal : public CUndoRedoImageEffectFlip {
public:
    explicit CUndoRedoImageEffectFlipHorizontal(IUndoRedoView* view = nullptr) : CUndoRedoImageEffectFlip(true, view) {}
};

class CUndoRedoImageEffectFlipVertical : public CUndoRedoImageEffectFlip {
public:
    explicit CUndoRedoImageEffectFlipVertical(IUndoRedoView* view = nullptr) : CUndoRedoImageEffectFlip(false, view) {}
};

// The source with mirrored copies beside it: mode 0 left to right, 1 top to
// bottom, 2 the top-left quarter into the other three. Undo keeps the
// top-left part; a page's chip map is kept for undo.
class CUndoRedoImageEffectMirror : public CUndoRedoImageEffect {
public:
    explicit CUndoRedoImageEffectMirror(int mode, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view), m_mode(uint8_t(mode)) {}
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override;

protected:
    bool ShowsProgress() const override { return false; }
    bool NeedsFullMask() const override { return true; }
    bool UsesUnderFloating() const override { return true; }
    bool IsTransform() const override { return true; }
    void TransformBuffer(const uint8_t* pixels, CSize size, const uint8_t* mask, std::vector<uint8_t>& outPixels,
                         CSize& outSize, std::vector<uint8_t>& outMask, CWaitProgressBar* progress, CPoint origin,
                         const CPage& page) override;

private:
    void KeepChips();
    void RestoreChips();

    uint8_t m_mode;
    bool m_reverse = false;
    std::vector<std::pair<int, std::unique_ptr<CImageTipCompData>>> m_chips;
};

// The options of the rotate dialog.
struct RotateParams : CPreviewParams {
    double angle = 0;
    int interpolation = 0;  // 1 interpolates
    CPoint offset;
};

// Kind 0 by the given angle, 1 left and 2 right by 90 degrees.
class CUndoRedoImageEffectRotate : public CUndoRedoImageEffect {
public:
    enum Kind : uint8_t { kByAngle = 0, kLeft90, kRight90 };
    explicit CUndoRedoImageEffectRotate(Kind kind, double angle = 0, bool interpolate = false, CPoint offset = {},
                                        IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view), m_kind(kind), m_angle(angle), m_interpolate(interpolate), m_offset(offset) {}
    bool Execute() override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override;

protected:
    bool NeedsFullMask() const override { return true; }
    bool UsesUnderFloating() const override { return true; }
    bool IsTransform() const override { return true; }
    int GetProgressTotal(const std::vector<int>& pages) override;
    void TransformBuffer(const uint8_t* pixels, CSize size, const uint8_t* mask, std::vector<uint8_t>& outPixels,
                         CSize& outSize, std::vector<uint8_t>& outMask, CWaitProgressBar* progress, CPoint origin,
                         const CPage& page) override;
    CPoint GetTransformOffset() const override { return m_offset; }

private:
    Kind m_kind;
    double m_angle;
    bool m_interpolate;
    CPoint m_offset;
};

// The options of the continuous rotation dialog.
struct RotateContParams : CPreviewParams {
    double start = 0;
    double step = 0;
    int count = 1;
    bool fold = false;
    int interpolation = 0;  // 1 interpolates
};

// Rotated copies laid out as a sheet from the selection's (or page's)
// top-left, within the room to the page's edges (or the canvas maximum).
class CUndoRedoImageEffectRotateCont : public CUndoRedoImageEffect {
public:
    explicit CUndoRedoImageEffectRotateCont(const RotateContParams& params, IUndoRedoView* view = nullptr);
    bool Execute() override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "イメージの連続回転"; }
    // Top-left corners of the placed cells for a cell size and the room.
    static std::vector<CPoint> Layout(CSize cell, CSize space, int count, bool wrap);

protected:
    bool NeedsFullMask() const override { return true; }
    bool UsesUnderFloating() const override { return true; }
    bool IsTransform() const override { return true; }
    int GetProgressTotal(const std::vector<int>& pages) override;
    void TransformBuffer(const uint8_t* pixels, CSize size, const uint8_t* mask, std::vector<uint8_t>& outPixels,
                         CSize& outSize, std::vector<uint8_t>& outMask, CWaitProgressBar* progress, CPoint origin,
                         const CPage& page) override;

private:
    CSize Space() const;
    RotateContParams m_params;
};

// The options of the scaling dialog.
struct ScalingParams : CPreviewParams {
    CSize size;
    int interpolation = 0;  // 1 interpolates
};

// Kind 0 to the given size, 1 twice, 2 half the size.
class CUndoRedoImageEffectScaling : public CUndoRedoImageEffect {
public:
    enum Kind : uint8_t { kToSize = 0, kDouble, kHalve };
    explicit CUndoRedoImageEffectScaling(Kind kind, CSize size = {}, bool interpolate = false,
                                         IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view), m_kind(kind), m_size(size), m_interpolate(interpolate) {}
    bool Execute() override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override;

protected:
    bool NeedsFullMask() const override { return true; }
    bool UsesUnderFloating() const override { return true; }
    bool IsTransform() const override { return true; }
    int GetProgressTotal(const std::vector<int>& pages) override;
    void TransformBuffer(const uint8_t* pixels, CSize size, const uint8_t* mask, std::vector<uint8_t>& outPixels,
                         CSize& outSize, std::vector<uint8_t>& outMask, CWaitProgressBar* progress, CPoint origin,
                         const CPage& page) override;

private:
    Kind m_kind;
    CSize m_size;
    bool m_interpolate;
};
