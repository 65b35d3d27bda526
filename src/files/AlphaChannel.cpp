/*
 * Decides how an image's alpha is removed and carries it out on rows of pixels. A mode comes from
 * the stored settings or from the user, and that one number then selects the blend colour and the
 * arithmetic in FlattenAlphaPixels. CAlphaKeyCheck watches the same pixels before and after
 * flattening, and KeepClearPixels uses its verdict once the pixels have been fed in.
 */
#include "files/AlphaChannel.h"

#include <filesystem>

#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"

namespace {
const char kSettingsFile[] = "Dialog\\AlphaChannel.ini";
}  // namespace

CAlphaChannelSettings GetDefaultAlphaChannelSettings() { return CAlphaChannelSettings{}; }

void LoadSaveAlphaChannelSettings(bool save, CAlphaChannelSettings& settings) {
    const CIniFile ini(kSettingsFile);
    if (save) {
        // With an error code the call does not throw, so a folder that cannot be made does not
        // stop the import.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(ini.GetPath()).parent_path(), ec);
    }
    ini.ExchangeInt(save, "General", "Mode", settings.mode);
    ini.ExchangeBool(save, "General", "Confirm", settings.confirm);
    // This comes after the exchange, so it repairs what was read but not what was just written; a
    // caller that saves must check the mode first, as AskAlphaChannelMode does.
    if (settings.mode < 0 || settings.mode >= kAlphaModeCount) settings.mode = kAlphaBlendWhite;
}

int AskAlphaChannelMode(const std::string& message, IAlphaChannelQuestion* question) {
    CAlphaChannelSettings settings = GetDefaultAlphaChannelSettings();
    LoadSaveAlphaChannelSettings(false, settings);
    if (!settings.confirm || !question) return settings.mode;
    if (!question->Ask(message, settings)) return -1;
    if (settings.mode < 0 || settings.mode >= kAlphaModeCount) settings.mode = kAlphaBlendWhite;
    LoadSaveAlphaChannelSettings(true, settings);
    return settings.mode;
}

RGBTRIPLE GetAlphaBlendColor(int mode) {
    switch (mode) {
    case kAlphaBlendBlack: return RGBTRIPLE{0, 0, 0};
    // The members of RGBTRIPLE run blue, green, red, so the last value is the red one.
    case kAlphaBlendRed: return RGBTRIPLE{0, 0, 255};
    case kAlphaBlendGreen: return RGBTRIPLE{0, 255, 0};
    case kAlphaBlendBlue: return RGBTRIPLE{255, 0, 0};
    case kAlphaBlendPurple: return RGBTRIPLE{255, 0, 255};
    default: return RGBTRIPLE{255, 255, 255};
    }
}

void FlattenAlphaPixels(const uint8_t* rgba, uint8_t* bgr, size_t count, int mode) {
    const RGBTRIPLE blend = GetAlphaBlendColor(mode);
    // Reordered to red first, so that index k means the same channel in c and back.
    const unsigned back[3] = {blend.rgbtRed, blend.rgbtGreen, blend.rgbtBlue};
    for (size_t i = 0; i < count; ++i, rgba += 4, bgr += 3) {
        const unsigned a = rgba[3];
        unsigned c[3] = {rgba[0], rgba[1], rgba[2]};
        if (mode == kAlphaOpaqueOrWhite) {
            if (a != 255) c[0] = c[1] = c[2] = 255;
        } else if (mode != kAlphaDrop) {
            // For 200 at alpha 128 over white this gives (200 * 128 + 255 * 127) / 255 = 227.
            // Alpha 0 gives exactly the blend colour, which the comparison in CAlphaKeyCheck
            // relies on, and alpha 255 gives the pixel unchanged.
            for (int k = 0; k < 3; ++k) c[k] = (c[k] * a + back[k] * (255 - a)) / 255;
        }
        bgr[0] = uint8_t(c[2]);
        bgr[1] = uint8_t(c[1]);
        bgr[2] = uint8_t(c[0]);
    }
}

// Both flags only ever go from false to true, so an image can be fed in several pieces. A faint
// pixel whose blend rounds to the key colour counts as a clash just like an opaque one.
void CAlphaKeyCheck::Add(const uint8_t* rgba, const uint8_t* bgr, size_t count) {
    for (size_t i = 0; i < count; ++i, rgba += 4, bgr += 3) {
        const bool key = bgr[0] == m_key.rgbtBlue && bgr[1] == m_key.rgbtGreen && bgr[2] == m_key.rgbtRed;
        if (rgba[3] == 0)
            m_anyClear = true;
        else if (key)
            m_clash = true;
    }
}

void KeepClearPixels(const CAlphaKeyCheck& check, CRuvo2Data& data) {
    if (!check.IsUsable()) return;
    data.GetBackColor().m_color = check.GetKeyColor();
    data.GetSaveOption().m_transparent = 1;
}
