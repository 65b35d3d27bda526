#pragma once
// The background a new image starts with: filled with a colour or with a
// palette index. The new-image dialog offers it as three choices.
#include <cstdint>

#include "platform/Bitmap.h"

class CInitBGColorInfo {
public:
    enum : uint8_t { kFillColor = 0, kFillIndex = 1 };
    // The dialog's choices: "0 番", "白", "黒".
    enum Choice : int { kChoiceIndexZero = 0, kChoiceWhite = 1, kChoiceBlack = 2 };

    CInitBGColorInfo() = default;
    CInitBGColorInfo(const CInitBGColorInfo&) = default;
    CInitBGColorInfo& operator=(const CInitBGColorInfo&) = default;
    virtual ~CInitBGColorInfo() = default;

    // Any other choice counts as "0 番".
    void SetChoice(int choice);
    // "白" for colour white, "黒" for colour black, "0 番" for everything else.
    Choice GetChoice() const;

    bool operator==(const CInitBGColorInfo&) const = default;

    uint8_t m_kind = kFillColor;
    RGBTRIPLE m_color{255, 255, 255};
    uint8_t m_index = 0;
};
