#pragma once
// The image menu's filters over the effect base: the eight fixed
// convolutions, the user's 7 x 7 convolution, mosaic, button bevel,
// anti-aliasing and an edge around cells of one colour. Each hands its
// buffers to one operation of the view's engine.
#include <array>
#include <cstdint>
#include <string>

#include "effects/CUndoRedoImageEffect.h"

// One of the fixed kernels (0 blur weak ... 7 vertical shake).
class CUndoRedoImageEffectFilter : public CUndoRedoImageEffect {
public:
    struct Kernel {
        std::array<int32_t, 49> weights{};
        CSize size;
        int divisor = 1;
        int addend = 0;
    };

    explicit CUndoRedoImageEffectFilter(int preset, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view), m_preset(uint8_t(preset < 0 || preset > 7 ? 255 : preset)) {}
    bool Execute() override { return ExecutePlain(); }
    // "" for a preset outside 0..7.
    std::string GetName() const override;
    // False for a preset outside 0..7. Presets 0..3 divide by their weights' sum.
    static bool GetKernel(int preset, Kernel& kernel);

protected:
    bool NeedsFullMask() const override { return true; }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    uint8_t m_preset;
};

// The custom filter dialog's values: 7 x 7 weights row by row, addend, divisor.
struct CustomFilterParams : CPreviewParams {
    std::array<int32_t, 49> weights{};
    int32_t addend = 0;
    int32_t divisor = 1;
};

// Refuses a divisor of 0 with "0で割る事は出来ません。" whichever way the
// values came (a stored preset too).
class CUndoRedoImageEffectCustomFilter : public CUndoRedoImageEffect {
public:
    explicit CUndoRedoImageEffectCustomFilter(const CustomFilterParams& params = {}, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view), m_params(params) {}
    bool Execute() override;
    bool UpdatePreview() override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "カスタムフィルタ"; }

protected:
    bool NeedsFullMask() const override { return true; }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    CustomFilterParams m_params;
};

struct MosaicParams : CPreviewParams {
    int width = 1;
    int height = 1;
};

class CUndoRedoImageEffectMosaic : public CUndoRedoImageEffect {
public:
    CUndoRedoImageEffectMosaic(int width, int height, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view), m_width(uint16_t(width)), m_height(uint16_t(height)) {}
    bool Execute() override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "モザイク"; }

protected:
    bool NeedsFullMask() const override { return true; }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    uint16_t m_width;
    uint16_t m_height;
};

// Bevel width and the lightness of the four edges, -100..100 each.
struct RectButtonParams : CPreviewParams {
    int width = 1;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

class CUndoRedoImageEffectRectButton : public CUndoRedoImageEffect {
public:
    explicit CUndoRedoImageEffectRectButton(const RectButtonParams& params = {}, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view) {
        ReadParams(params);
    }
    bool Execute() override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "ボタン化"; }

protected:
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    uint8_t m_width = 1;
    int8_t m_top = 0, m_bottom = 0, m_left = 0, m_right = 0;
};

// Colour values in the engine's form: blue, green, red in bytes 0..2, the
// palette index in byte 3 (the dialogs convert what their choosers give).
struct AntialiasParams : CPreviewParams {
    uint32_t color = 0;
    int opacity = 100;
};

class CUndoRedoImageEffectAntialias : public CUndoRedoImageEffect {
public:
    explicit CUndoRedoImageEffectAntialias(const AntialiasParams& params = {}, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view), m_color(params.color), m_opacity(uint8_t(params.opacity)) {}
    bool Execute() override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "アンチエイリアシング"; }

protected:
    bool NeedsFullMask() const override { return true; }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    uint32_t m_color;
    uint8_t m_opacity;
};

struct DotEdgeParams : CPreviewParams {
    uint32_t target = 0;
    uint32_t edge = 0;
    int shape = 0;
    int opacity = 100;
    int size = 1;
};

class CUndoRedoImageEffectDotEdge : public CUndoRedoImageEffect {
public:
    explicit CUndoRedoImageEffectDotEdge(const DotEdgeParams& params = {}, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view) {
        ReadParams(params);
    }
    bool Execute() override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "指定色に縁を加える"; }

protected:
    bool NeedsFullMask() const override { return true; }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    uint32_t m_target = 0;
    uint32_t m_edge = 0;
    uint8_t m_shape = 0;
    uint8_t m_opacity = 100;
    uint8_t m_size = 1;
};
