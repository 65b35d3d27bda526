#pragma once
// The settings of one gradation fill: the shape ("Kind"), an angle per shape,
// the centre in percent of the rectangle, the colour source, the relative
// and dither flags, and the custom RGB and index gradations.
#include <cstdint>
#include <memory>
#include <string_view>

#include "effects/CIndexGradationData.h"
#include "effects/CRgbGradationData.h"

class CIniFile;

class CImageGradationData {
public:
    enum Kind : uint8_t { kNone = 0, kLinear, kRectangle, kSquare, kCircle, kRadial };
    enum ColorMode : uint8_t { kDrawToBack = 0, kCustomRgb, kDrawBackIndices, kIndexRange, kCustomIndices };

    CImageGradationData();
    virtual ~CImageGradationData() = default;
    CImageGradationData(const CImageGradationData& other) : CImageGradationData() { CopyFrom(other); }
    CImageGradationData& operator=(const CImageGradationData& other) {
        CopyFrom(other);
        return *this;
    }

    // The angle of the current kind; 0 for none and the circle.
    uint16_t GetAngle() const;
    void SetAngle(uint16_t angle);
    // 8 for the index sources, else 24.
    int GetBitsPerPixel() const { return UseColorMode >= kDrawBackIndices && UseColorMode <= kCustomIndices ? 8 : 24; }
    void CopyFrom(const CImageGradationData& other);
    // Missing numbers keep their values; an RGB gradation left without stops
    // becomes black at 0 and white at 100. UseTone is not stored.
    void ExchangeIni(bool save, std::string_view section, const CIniFile& ini);

    CRgbGradationData& GetRgbGradation() { return m_rgb; }
    const CRgbGradationData& GetRgbGradation() const { return m_rgb; }
    CIndexGradationData& GetIndexGradation() { return *m_index; }
    const CIndexGradationData& GetIndexGradation() const { return *m_index; }

    uint16_t AngleLineShape = 270;
    uint16_t AngleRectangle = 0;
    uint16_t AngleSquare = 0;
    uint16_t AngleRadiance = 270;
    uint8_t UseColorMode = kDrawToBack;
    bool RelativeGradation = true;
    uint8_t Kind = kNone;
    bool UseTone = true;
    float XCenter = 50.0f;
    float YCenter = 50.0f;

private:
    CRgbGradationData m_rgb;
    std::unique_ptr<CIndexGradationData> m_index;
};
