#pragma once
// The documents have no alpha channel, so an image with one is flattened on
// reading: each pixel is blended with a colour, or its alpha dropped. How is
// asked of the user once per file or taken from the remembered answer
// ("Dialog\AlphaChannel.ini").
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Bitmap.h"

class CRuvo2Data;

enum : int {
    kAlphaBlendWhite = 0,
    kAlphaBlendBlack = 1,
    kAlphaBlendRed = 2,
    kAlphaBlendGreen = 3,
    kAlphaBlendBlue = 4,
    kAlphaOpaqueOrWhite = 5,  // the colour when alpha is 255, else white
    kAlphaBlendPurple = 6,
    kAlphaDrop = 7,
    kAlphaModeCount = 8,
};

struct CAlphaChannelSettings {
    int mode = kAlphaBlendWhite;
    bool confirm = true;  // ask each time
};

// The question itself: the Qt dialog on the user-interface side, a scripted
// answer in tests. Shows the message with the settings as the initial choice;
// OK returns true with the chosen mode and ask-again flag in settings.
class IAlphaChannelQuestion {
public:
    virtual ~IAlphaChannelQuestion() = default;
    virtual bool Ask(const std::string& message, CAlphaChannelSettings& settings) = 0;
};

CAlphaChannelSettings GetDefaultAlphaChannelSettings();
// Reads (save false) or writes the settings; a stored mode out of range
// reads as the default.
void LoadSaveAlphaChannelSettings(bool save, CAlphaChannelSettings& settings);
// The stored mode when asking is off (or no question is given); otherwise
// asks: Cancel gives -1 and stores nothing, OK stores the answer and gives
// the chosen mode.
int AskAlphaChannelMode(const std::string& message, IAlphaChannelQuestion* question);
// The blend colour of a mode (white for the modes that blend with none).
RGBTRIPLE GetAlphaBlendColor(int mode);
// count RGBA pixels (red first) to blue-green-red pixels by the mode.
void FlattenAlphaPixels(const uint8_t* rgba, uint8_t* bgr, size_t count, int mode);

// Whether the clear pixels (alpha 0) of an image flattened by the mode can
// stand as the document's transparent colour: the mode turns each of them
// into its blend colour, and no other pixel came out in that colour. Fed
// with the same pixels as FlattenAlphaPixels, before and after.
class CAlphaKeyCheck {
public:
    explicit CAlphaKeyCheck(int mode) : m_mode(mode), m_key(GetAlphaBlendColor(mode)) {}
    void Add(const uint8_t* rgba, const uint8_t* bgr, size_t count);
    bool IsUsable() const { return m_mode != kAlphaDrop && m_anyClear && !m_clash; }
    RGBTRIPLE GetKeyColor() const { return m_key; }

private:
    int m_mode;
    RGBTRIPLE m_key;
    bool m_anyClear = false;
    bool m_clash = false;
};

// When the check allows it, the blend colour becomes the data's background
// (transparent) colour and its transparent-background save option is set,
// so the clear pixels stay clear when the document is saved again.
void KeepClearPixels(const CAlphaKeyCheck& check, CRuvo2Data& data);
