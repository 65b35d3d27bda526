#pragma once
// Every setting of one text rendering, loaded and saved under a base section
// ("\Text", "\Border", "\Shadow", "\Other", and "\Text\Grad" for a gradation).
// Values read from a file are clamped to the ranges the text dialog offers.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/CColor.h"
#include "effects/CImageGradationData.h"
#include "platform/Geometry.h"

class CIniFile;

class CTextRendererStyle {
public:
    enum ColorMode : uint8_t { kSingleColor = 0, kGradation = 1, kDrawColor = 2 };

    CTextRendererStyle() { Reset(); }
    CTextRendererStyle(const CTextRendererStyle& other) { *this = other; }
    CTextRendererStyle& operator=(const CTextRendererStyle& other);
    virtual ~CTextRendererStyle() = default;

    void Reset();
    void Exchange(bool save, std::string_view baseSection, const CIniFile& ini);
    // Every value into the dialog's range.
    void Clamp();
    bool IsAntialiased() const { return antialias > 1; }
    // 0 left, 1 centre, 2 right.
    int GetAlignFlags() const { return align == 1 ? 1 : align == 2 ? 2 : 0; }

    int height;
    int width;
    std::string fontName;
    bool bold, italic, underline, strikeOut, vertical;
    int antialias;
    int align;
    int lineSpace;
    int charSpace;
    uint8_t alpha;
    uint8_t colorMode;
    CRgb simpleColor;
    std::unique_ptr<CImageGradationData> gradation;
    bool borderEnable;
    int borderSize;
    CRgb borderColor;
    uint8_t borderAlpha;
    bool shadowEnable;
    CRgb shadowColor;
    CPoint shadowOffset;
    int shadowBlur;
    uint8_t shadowAlpha;
    bool noUseAlpha;
};
