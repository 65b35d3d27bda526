#pragma once
// The image effects that change every masked cell's colour on its own: grey
// scale, hue/lightness/saturation and RGB offsets, negative, single hue and
// the component swaps. They work on a 24-bit copy of each buffer and pass
// every masked cell through the matching palette colour effect's
// TransformColor.
#include <cstdint>
#include <memory>
#include <string>

#include "effects/CUndoRedoImageEffect.h"
#include "palette/CUndoRedoColorEffect.h"

class CUndoRedoImageEffectColor : public CUndoRedoImageEffect {
public:
    using CUndoRedoImageEffect::CUndoRedoImageEffect;
    bool Execute() override { return ExecutePlain(); }
    // A palette colour effect carrying this command's parameters; only its transform is used.
    virtual std::unique_ptr<CUndoRedoColorEffect> CreateColorEffect() const = 0;

protected:
    bool NeedsFullMask() const override { return true; }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;
    // The option dialog when one is installed, else one run with the parameters given.
    bool ExecuteWithDialog(IColorEffectDialogs::Kind kind);
};

class CUndoRedoImageEffectColorGrayScale : public CUndoRedoImageEffectColor {
public:
    using CUndoRedoImageEffectColor::CUndoRedoImageEffectColor;
    std::unique_ptr<CUndoRedoColorEffect> CreateColorEffect() const override;
    std::string GetName() const override { return "イメージのグレースケール化"; }
};

class CUndoRedoImageEffectColorNega : public CUndoRedoImageEffectColor {
public:
    using CUndoRedoImageEffectColor::CUndoRedoImageEffectColor;
    std::unique_ptr<CUndoRedoColorEffect> CreateColorEffect() const override;
    std::string GetName() const override { return "イメージのネガ化"; }
};

class CUndoRedoImageEffectColorSwapElement : public CUndoRedoImageEffectColor {
public:
    explicit CUndoRedoImageEffectColorSwapElement(uint8_t mode, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffectColor(view), m_mode(mode) {}
    std::unique_ptr<CUndoRedoColorEffect> CreateColorEffect() const override;
    std::string GetName() const override;

private:
    uint8_t m_mode;
};

// CValueSliderParams: hue, lightness, saturation.
class CUndoRedoImageEffectColorHLSOffset : public CUndoRedoImageEffectColor {
public:
    CUndoRedoImageEffectColorHLSOffset(int hue, int lightness, int saturation, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffectColor(view), m_values{hue, lightness, saturation} {}
    bool Execute() override { return ExecuteWithDialog(IColorEffectDialogs::kHLSOffset); }
    void ReadParams(const CPreviewParams& params) override;
    std::unique_ptr<CUndoRedoColorEffect> CreateColorEffect() const override;
    std::string GetName() const override { return "イメージのHSL調整"; }

private:
    int m_values[3];
};

// CValueSliderParams: red, green, blue.
class CUndoRedoImageEffectColorRGBOffset : public CUndoRedoImageEffectColor {
public:
    CUndoRedoImageEffectColorRGBOffset(int red, int green, int blue, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffectColor(view), m_values{red, green, blue} {}
    bool Execute() override { return ExecuteWithDialog(IColorEffectDialogs::kRGBOffset); }
    void ReadParams(const CPreviewParams& params) override;
    std::unique_ptr<CUndoRedoColorEffect> CreateColorEffect() const override;
    std::string GetName() const override { return "イメージのRGB調整"; }

private:
    int m_values[3];
};

// CValueSliderParams: hue.
class CUndoRedoImageEffectColorSimple : public CUndoRedoImageEffectColor {
public:
    explicit CUndoRedoImageEffectColorSimple(int hue, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffectColor(view), m_hue(hue) {}
    bool Execute() override { return ExecuteWithDialog(IColorEffectDialogs::kSimple); }
    void ReadParams(const CPreviewParams& params) override;
    std::unique_ptr<CUndoRedoColorEffect> CreateColorEffect() const override;
    std::string GetName() const override { return "イメージの単色効果"; }

private:
    int m_hue;
};

// Registers the nine menu items (33404, 33405, 33406, 33407, 33400, 33464-33466).
void RegisterPerColorEffectCommands();
