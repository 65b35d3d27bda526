#pragma once
// Effects on many entries of the edit palette at once. Each is a palette
// colour command and a preview command: its option dialog, when it has one,
// shows the result live on the palette, and the values in force at OK become
// the command. The image effects that change colours pixel by pixel build one
// without running it and call TransformColor on every pixel.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/CColorCompData.h"
#include "palette/CUndoRedoColor.h"
#include "undo/CPreviewCommand.h"

// The option dialogs of the colour effects, of the palette and (image) of the
// image menu; each runs modally, drives the command's preview and answers
// true on OK with the last preview left applied.
class IColorEffectDialogs {
public:
    enum Kind { kHLSOffset, kRGBOffset, kSimple, kLightness };
    virtual ~IColorEffectDialogs() = default;
    virtual bool Run(Kind kind, CPreviewCommand& command, bool image) = 0;
};
// Returns the previous one; without dialogs an effect runs once with its own parameters.
IColorEffectDialogs* SetColorEffectDialogs(IColorEffectDialogs* dialogs);
IColorEffectDialogs* GetColorEffectDialogs();

class CUndoRedoColorEffect : public CUndoRedoColor, public CPreviewCommand {
public:
    using CUndoRedoColor::CUndoRedoColor;

    bool Execute() override;
    void Undo() override { Exchange(); }
    void Redo() override { Exchange(); }
    int64_t GetSize(bool) override {
        return int64_t(m_kept ? m_kept->GetMemorySize(false) : 0) + (HasParams() ? 56 : 48);
    }

    // 256 flags: the colour selection's below the colour count, or every
    // such entry without a selection.
    std::array<uint8_t, 256> GetTargetColors() const;
    // One colour, blue, green, red, changed in place.
    virtual void TransformColor(uint8_t* /*bgr*/) const {}

    bool IsPreviewing() const override { return m_kept && m_kept->IsHolding(); }
    bool BeginPreview() override;
    void EndPreview(bool redraw) override;
    bool UpdatePreview() override;
    void ReadParams(const CPreviewParams&) override {}

protected:
    virtual bool HasParams() const { return false; }
    // Runs the option dialog; without one installed the effect applies its parameters.
    bool RunDialog(IColorEffectDialogs::Kind kind);
    // The target entries' colours, read, changed and written back quantised.
    void TransformTargets(bool emptyComments);
    // Writes target colours through the palette editor and refreshes the grid.
    void WriteEntry(int index, const uint8_t* bgr);
    // The kept copy restores onto the selection's flags or the whole palette.
    void StoreKept(CColorCompData& data);
    bool RestoreKept(CColorCompData& data);

private:
    void Exchange();
    std::unique_ptr<CColorCompData> m_kept;
    bool m_marked = false;
    std::array<uint8_t, 256> m_marks{};
};

class CUndoRedoColorEffectGrayScale : public CUndoRedoColorEffect {
public:
    using CUndoRedoColorEffect::CUndoRedoColorEffect;
    void TransformColor(uint8_t* bgr) const override;
    std::string GetName() const override { return "パレットカラーのグレースケール化"; }
};

class CUndoRedoColorEffectNega : public CUndoRedoColorEffect {
public:
    using CUndoRedoColorEffect::CUndoRedoColorEffect;
    void TransformColor(uint8_t* bgr) const override;
    std::string GetName() const override { return "パレットカラーのネガ化"; }
};

// kind 0 red and blue, 1 red and green, 2 blue and green.
class CUndoRedoColorEffectSwapColorElement : public CUndoRedoColorEffect {
public:
    explicit CUndoRedoColorEffectSwapColorElement(uint8_t kind, IUndoRedoView* view = nullptr)
        : CUndoRedoColorEffect(view), m_kind(kind) {}
    void TransformColor(uint8_t* bgr) const override;
    std::string GetName() const override;

protected:
    bool HasParams() const override { return true; }

private:
    uint8_t m_kind;
};

// The erase colour, read at each call; the comments are emptied too.
class CUndoRedoColorEffectDelete : public CUndoRedoColorEffect {
public:
    using CUndoRedoColorEffect::CUndoRedoColorEffect;
    void TransformColor(uint8_t* bgr) const override;
    bool UpdatePreview() override;
    std::string GetName() const override { return "パレットカラーの削除"; }
};

class CUndoRedoColorEffectHLSOffset : public CUndoRedoColorEffect {
public:
    CUndoRedoColorEffectHLSOffset(int16_t hue = 0, int16_t lightness = 0, int16_t saturation = 0,
                                  IUndoRedoView* view = nullptr)
        : CUndoRedoColorEffect(view), m_hue(hue), m_lightness(lightness), m_saturation(saturation) {}
    bool Execute() override { return RunDialog(IColorEffectDialogs::kHLSOffset); }
    void TransformColor(uint8_t* bgr) const override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "パレットカラーのHLS調整"; }

protected:
    bool HasParams() const override { return true; }

private:
    int16_t m_hue, m_lightness, m_saturation;
};

class CUndoRedoColorEffectRGBOffset : public CUndoRedoColorEffect {
public:
    CUndoRedoColorEffectRGBOffset(int16_t red = 0, int16_t green = 0, int16_t blue = 0, IUndoRedoView* view = nullptr)
        : CUndoRedoColorEffect(view), m_red(red), m_green(green), m_blue(blue) {}
    bool Execute() override { return RunDialog(IColorEffectDialogs::kRGBOffset); }
    void TransformColor(uint8_t* bgr) const override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "パレットカラーのRGB調整"; }

protected:
    bool HasParams() const override { return true; }

private:
    int16_t m_red, m_green, m_blue;
};

// One hue for every colour; lightness and saturation stay.
class CUndoRedoColorEffectSimple : public CUndoRedoColorEffect {
public:
    explicit CUndoRedoColorEffectSimple(uint16_t hue = 0, IUndoRedoView* view = nullptr)
        : CUndoRedoColorEffect(view), m_hue(hue) {}
    bool Execute() override { return RunDialog(IColorEffectDialogs::kSimple); }
    void TransformColor(uint8_t* bgr) const override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "パレットカラーの単色効果"; }

protected:
    bool HasParams() const override { return true; }

private:
    uint16_t m_hue;
};

class CUndoRedoColorEffectLightness : public CUndoRedoColorEffect {
public:
    CUndoRedoColorEffectLightness(int32_t brightness = 0, int32_t contrast = 0, IUndoRedoView* view = nullptr)
        : CUndoRedoColorEffect(view), m_brightness(brightness), m_contrast(contrast) {}
    bool Execute() override { return RunDialog(IColorEffectDialogs::kLightness); }
    bool UpdatePreview() override;
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "パレットカラーの明るさ・コントラスト調整"; }

protected:
    bool HasParams() const override { return true; }

private:
    int32_t m_brightness, m_contrast;
};

class CUndoRedoColorEffectAutoContrast : public CUndoRedoColorEffect {
public:
    using CUndoRedoColorEffect::CUndoRedoColorEffect;
    bool Execute() override;
    bool UpdatePreview() override;
    std::string GetName() const override { return "パレットカラーコントラストを自動調節"; }
};

class CUndoRedoColorEffectGradation : public CUndoRedoColorEffect {
public:
    using CUndoRedoColorEffect::CUndoRedoColorEffect;
    bool Execute() override;
    std::string GetName() const override { return "パレットカラーのグラデーション"; }
};

class CUndoRedoColorEffectSquareGradation : public CUndoRedoColorEffect {
public:
    using CUndoRedoColorEffect::CUndoRedoColorEffect;
    bool Execute() override;
    std::string GetName() const override { return "二次元グラデーション"; }

    // Grid cells (16 columns), right and bottom exclusive; false when the
    // selection is not exactly one rectangle.
    static bool FindRectangle(const uint8_t* flags, int colorCount, int& left, int& top, int& right, int& bottom);
};

// Brightness and contrast of a set of luminances (the shared formula of the
// palette and image effects): e = Y + brightness, stretched to [lo - d, hi + d].
// A flat set (hi == lo) takes clamp(e), or the common end when the range collapses.
void StretchLuminance(const int* e, int count, int contrast, int* y);
