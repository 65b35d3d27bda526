#pragma once
// A colour model shows a colour as three channels a user sets one by one.
// The models convert between colours and full-range channels only; a caller
// with a colour precision reduces RGB and YMC channels to levels itself
// (ColorToLevels, LevelsToColor, BuildChannelGradient do it the one way all
// panels share).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CColor.h"

class CColorPrecision;

using ColorChannels = std::array<uint16_t, 3>;

class CColorMode {
public:
    CColorMode() = default;
    CColorMode(const CColorMode&) = delete;
    CColorMode& operator=(const CColorMode&) = delete;
    virtual ~CColorMode() = default;

    virtual bool UsesPrecision() const { return false; }
    virtual int GetModeId() const { return -1; }
    // Three letters: each one a channel caption, together the tab caption.
    virtual const char* GetChannelNames() const { return "NON"; }
    // Packed 0x00RRGGBB, the layout of a colour-table entry.
    virtual void ChannelsToRgbArray(uint32_t* packed, const ColorChannels* channels, int count) const;
    virtual ColorChannels RgbToChannels(const CRgb& /*color*/) const { return {0, 0, 0}; }
    virtual CRgb ChannelsToRgb(const ColorChannels& /*channels*/) const { return {}; }
    virtual ColorChannels GetChannelMax() const { return {0, 0, 0}; }

    void SetPrecision(const CColorPrecision* precision) { m_precision = precision; }
    const CColorPrecision* GetPrecision() const { return m_precision; }

    // Models 0..5 (RGB, HSV, HLS, YMC, YUV, YCC); null for any other id.
    static std::unique_ptr<CColorMode> Create(int id);

protected:
    ColorChannels PrecisionMax() const;

private:
    const CColorPrecision* m_precision = nullptr;
};

class CColorModeRGB : public CColorMode {
public:
    bool UsesPrecision() const override { return true; }
    int GetModeId() const override { return 0; }
    const char* GetChannelNames() const override { return "RGB"; }
    ColorChannels RgbToChannels(const CRgb& color) const override;
    CRgb ChannelsToRgb(const ColorChannels& channels) const override;
    ColorChannels GetChannelMax() const override { return PrecisionMax(); }
};

class CColorModeHSV : public CColorMode {
public:
    int GetModeId() const override { return 1; }
    const char* GetChannelNames() const override { return "HSV"; }
    ColorChannels RgbToChannels(const CRgb& color) const override;
    CRgb ChannelsToRgb(const ColorChannels& channels) const override;
    ColorChannels GetChannelMax() const override { return {359, 255, 255}; }
};

class CColorModeHLS : public CColorMode {
public:
    int GetModeId() const override { return 2; }
    const char* GetChannelNames() const override { return "HLS"; }
    ColorChannels RgbToChannels(const CRgb& color) const override;
    CRgb ChannelsToRgb(const ColorChannels& channels) const override;
    ColorChannels GetChannelMax() const override { return {359, 255, 255}; }
};

class CColorModeYMC : public CColorMode {
public:
    bool UsesPrecision() const override { return true; }
    int GetModeId() const override { return 3; }
    const char* GetChannelNames() const override { return "YMC"; }
    ColorChannels RgbToChannels(const CRgb& color) const override;
    CRgb ChannelsToRgb(const ColorChannels& channels) const override;
    ColorChannels GetChannelMax() const override { return PrecisionMax(); }
};

class CColorModeYUV : public CColorMode {
public:
    int GetModeId() const override { return 4; }
    const char* GetChannelNames() const override { return "YUV"; }
    ColorChannels RgbToChannels(const CRgb& color) const override;
    CRgb ChannelsToRgb(const ColorChannels& channels) const override;
    ColorChannels GetChannelMax() const override { return {255, 255, 255}; }
};

class CColorModeYCC : public CColorMode {
public:
    int GetModeId() const override { return 5; }
    const char* GetChannelNames() const override { return "YCC"; }
    ColorChannels RgbToChannels(const CRgb& color) const override;
    CRgb ChannelsToRgb(const ColorChannels& channels) const override;
    ColorChannels GetChannelMax() const override { return {255, 255, 255}; }
};

// The channel values a panel shows for a colour: the colour is quantised in
// place, converted, and reduced to levels when the model works in levels.
ColorChannels ColorToLevels(const CColorMode& mode, CRgb& color);
// Back from shown channel values to a colour of the precision.
CRgb LevelsToColor(const CColorMode& mode, const ColorChannels& shown);
// The value of sample k of n running from 0 to maximum; a single sample is
// the maximum itself.
int GradientSample(int k, int n, int maximum);
// n packed colours along channel `channel` from 0 to its maximum, the other
// two channels kept from `shown` (levels where the model uses them).
std::vector<uint32_t> BuildChannelGradient(const CColorMode& mode, const ColorChannels& shown, int channel, int n);
