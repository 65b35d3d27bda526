/*
 * Copies, resets, limits and stores the settings that CTextRenderer reads. Exchange uses one list
 * of keys for loading and saving, and finishes a load with Clamp, so stored values are brought
 * into range. The gradation is the one member held by pointer: it may be null, and each style has
 * its own.
 */
#include "effects/CTextRendererStyle.h"

#include <algorithm>

#include "core/CIniFile.h"

// Written out because the owned gradation has to be cloned, not shared. A new field must be added
// here by hand, or assignment silently leaves it behind.
CTextRendererStyle& CTextRendererStyle::operator=(const CTextRendererStyle& other) {
    if (&other == this) return *this;
    height = other.height;
    width = other.width;
    fontName = other.fontName;
    bold = other.bold, italic = other.italic, underline = other.underline;
    strikeOut = other.strikeOut, vertical = other.vertical;
    antialias = other.antialias;
    align = other.align;
    lineSpace = other.lineSpace;
    charSpace = other.charSpace;
    alpha = other.alpha;
    colorMode = other.colorMode;
    simpleColor = other.simpleColor;
    gradation = other.gradation ? std::make_unique<CImageGradationData>(*other.gradation) : nullptr;
    borderEnable = other.borderEnable;
    borderSize = other.borderSize;
    borderColor = other.borderColor;
    borderAlpha = other.borderAlpha;
    shadowEnable = other.shadowEnable;
    shadowColor = other.shadowColor;
    shadowOffset = other.shadowOffset;
    shadowBlur = other.shadowBlur;
    shadowAlpha = other.shadowAlpha;
    noUseAlpha = other.noUseAlpha;
    return *this;
}

// Colours list blue first, so the default border is pure blue. Dropping the gradation fits the
// draw colour mode, which doesn't use one. A blur of 5 pads the shadow by 2, which the offset of 2
// cancels, so by default text and shadow both sit at (0, 0).
void CTextRendererStyle::Reset() {
    height = 16;
    width = 0;
    fontName = "ＭＳ Ｐゴシック";
    bold = italic = underline = strikeOut = vertical = false;
    antialias = 1;
    align = 0;
    lineSpace = 0;
    charSpace = 0;
    alpha = 100;
    colorMode = kDrawColor;
    simpleColor = CRgb{};
    gradation.reset();
    borderEnable = false;
    borderSize = 3;
    borderColor = CRgb{255, 0, 0};
    borderAlpha = 100;
    shadowEnable = false;
    shadowColor = CRgb{};
    shadowOffset = CPoint(2, 2);
    shadowBlur = 5;
    shadowAlpha = 100;
    noUseAlpha = false;
}

// The border minimum of 1 gives RenderBorder a kernel of at least 3 x 3, and the antialias maximum
// of 8 means at most 64 drawn pixels for each final one.
void CTextRendererStyle::Clamp() {
    height = std::clamp(height, 1, 256);
    width = std::clamp(width, 0, 256);
    antialias = std::clamp(antialias, 0, 8);
    align = std::clamp(align, 0, 2);
    borderSize = std::clamp(borderSize, 1, 32);
    shadowBlur = std::clamp(shadowBlur, 0, 20);
    // Unsigned bytes cannot fall below 0, so only the upper end needs a limit.
    alpha = std::min<uint8_t>(alpha, 100);
    borderAlpha = std::min<uint8_t>(borderAlpha, 100);
    shadowAlpha = std::min<uint8_t>(shadowAlpha, 100);
    // Spacings beyond any surface the canvas allows only overflow the layout.
    lineSpace = std::clamp(lineSpace, -100000, 100000);
    charSpace = std::clamp(charSpace, -100000, 100000);
    shadowOffset.x = std::clamp(shadowOffset.x, -100000, 100000);
    shadowOffset.y = std::clamp(shadowOffset.y, -100000, 100000);
}

// A base section "Tool" spreads over "Tool\Text", "Tool\Border", "Tool\Shadow" and "Tool\Other".
void CTextRendererStyle::Exchange(bool save, std::string_view baseSection, const CIniFile& ini) {
    const std::string text = std::string(baseSection) + "\\Text";
    const std::string border = std::string(baseSection) + "\\Border";
    const std::string shadow = std::string(baseSection) + "\\Shadow";
    const std::string other = std::string(baseSection) + "\\Other";
    ini.ExchangeInt(save, text, "Height", height);
    ini.ExchangeInt(save, text, "Width", width);
    ini.ExchangeString(save, text, "FontName", fontName);
    ini.ExchangeBool(save, text, "Bold", bold);
    ini.ExchangeBool(save, text, "Italic", italic);
    ini.ExchangeBool(save, text, "Vertical", vertical);
    ini.ExchangeBool(save, text, "Underline", underline);
    ini.ExchangeBool(save, text, "StrikeOut", strikeOut);
    ini.ExchangeInt(save, text, "Antialias", antialias);
    ini.ExchangeInt(save, text, "Align", align);
    ini.ExchangeInt(save, text, "LineSpace", lineSpace);
    // Keeps the spacing this object held before from being carried into a load.
    if (!save) charSpace = 0;
    ini.ExchangeInt(save, text, "CharSpace", charSpace);
    ini.ExchangeByte(save, text, "Alpha", alpha);
    ini.ExchangeByte(save, text, "ColorMode", colorMode);
    // ColorMode has to be exchanged first, since it decides which colour keys are touched. In draw
    // colour mode neither branch runs.
    if (colorMode == kSingleColor) {
        ini.ExchangeColor(save, text, "SimpleColor", simpleColor);
    } else if (colorMode == kGradation) {
        // A load needs an object to read into, so one is created; a save without a gradation
        // writes none.
        if (!save && !gradation) gradation = std::make_unique<CImageGradationData>();
        if (gradation) gradation->ExchangeIni(save, text + "\\Grad", ini);
    }
    ini.ExchangeBool(save, border, "Enable", borderEnable);
    ini.ExchangeInt(save, border, "Size", borderSize);
    ini.ExchangeColor(save, border, "Color", borderColor);
    ini.ExchangeByte(save, border, "Alpha", borderAlpha);
    ini.ExchangeBool(save, shadow, "Enable", shadowEnable);
    ini.ExchangeColor(save, shadow, "Color", shadowColor);
    ini.ExchangeOffset(save, shadow, shadowOffset);
    ini.ExchangeInt(save, shadow, "Blur", shadowBlur);
    ini.ExchangeByte(save, shadow, "Alpha", shadowAlpha);
    ini.ExchangeBool(save, other, "NoUseAlpha", noUseAlpha);
    // Only after a load; saving writes the values as they stand.
    if (!save) Clamp();
}
