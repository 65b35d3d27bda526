#pragma once
// The colour and tone effects of the image menu that change cells without
// moving them: automatic contrast, brightness and contrast, colour-number
// shift, mask, delete and fill, and the chip colour correction.
#include <cstdint>
#include <string>

#include "effects/CUndoRedoImageEffect.h"

// The options of the colour-number shift dialog.
struct IndexOffsetParams : CPreviewParams {
    int offset = 0;
    int choice = 0;  // 1 wraps, anything else clamps
};

// Luma stretched to 0..255 over the lowest and highest luma of the masked
// cells (of all buffers of one page together). A flat area keeps its luma.
class CUndoRedoImageEffectAutoContrast : public CUndoRedoImageEffect {
public:
    using CUndoRedoImageEffect::CUndoRedoImageEffect;
    bool Execute() override;
    std::string GetName() const override { return "イメージのコントラスト自動調整"; }
};

// Brightness b shifts the luma; contrast c stretches the luma range by c at
// both ends (pulls it in when negative). A flat area gets Y + b.
class CUndoRedoImageEffectLightness : public CUndoRedoImageEffect {
public:
    CUndoRedoImageEffectLightness(int brightness, int contrast, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view), m_brightness(brightness), m_contrast(contrast) {}
    bool Execute() override;
    bool UpdatePreview() override;
    // CValueSliderParams: brightness, contrast.
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "イメージの明るさ・コントラスト調整"; }

private:
    int m_brightness;
    int m_contrast;
};

// Colour numbers i below the colour count n become i + offset, wrapped into
// 0..n-1 or clamped to it; numbers from n up become 0. Indexed only.
class CUndoRedoImageEffectIndexOffset : public CUndoRedoImageEffect {
public:
    CUndoRedoImageEffectIndexOffset(int offset, bool wrap, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view), m_offset(int16_t(offset)), m_wrap(wrap) {}
    bool Execute() override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "色番号をずらす"; }
    // The 256-entry table for a colour count.
    static void BuildTable(uint8_t* table, int colorCount, int offset, bool wrap);

protected:
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    int16_t m_offset;
    bool m_wrap;
};

// Background cells white, all others black (the palette's nearest colours
// when indexed).
class CUndoRedoImageEffectMask : public CUndoRedoImageEffect {
public:
    using CUndoRedoImageEffect::CUndoRedoImageEffect;
    bool Execute() override { return ExecutePlain(); }
    std::string GetName() const override { return "イメージマスクの作成"; }

protected:
    bool ShowsProgress() const override { return false; }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;
};

// Mode 0 fills with the background colour (in chip mode each chip's first
// colour number, or the background index for a chip without palette);
// mode 1 fills with the drawing colour.
class CUndoRedoImageEffectDelete : public CUndoRedoImageEffect {
public:
    enum Mode : uint8_t { kDelete = 0, kFillDrawColor = 1 };
    explicit CUndoRedoImageEffectDelete(Mode mode = kDelete, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffect(view), m_mode(mode) {}
    bool Execute() override { return ExecutePlain(); }
    std::string GetName() const override {
        return m_mode == kDelete ? "画像の削除" : m_mode == kFillDrawColor ? "画像を描画色で塗りつぶす" : "";
    }

protected:
    bool ShowsProgress() const override { return false; }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    Mode m_mode;
};

// Cells whose colour number lies outside their chip's palette range take
// the nearest colour of that range.
class CUndoRedoImageEffectTipRevision : public CUndoRedoImageEffect {
public:
    using CUndoRedoImageEffect::CUndoRedoImageEffect;
    bool Execute() override { return ExecutePlain(); }
    std::string GetName() const override { return "別パレット混入部分を補正"; }

protected:
    bool NeedsFullMask() const override { return true; }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;
};
