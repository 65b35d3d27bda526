#pragma once
// Reads an Aseprite file (indexed sprites only) into a CAsepriteSprite.
// Every chunk is read from its own bytes: a chunk or frame whose size is
// impossible, or that runs past its frame or the file, makes the file
// corrupt, and cel pixels are inflated to exactly the cel's size. Errors
// leave one sentence in the error text.
#include <cstdint>
#include <string>

#include "files/SerializerFunctions.h"

class CAsepriteSprite;
class CFile;

class CAsepriteReader {
public:
    bool ReadSprite(CAsepriteSprite& sprite, const std::string& path);
    // The same from the stream's current position.
    bool ReadSprite(CAsepriteSprite& sprite, CFile& file);

    // The cel pixels one file may bring in all (kMaxFilePixels unless set).
    void SetPixelBudget(uint64_t pixels) { m_pixelBudget = pixels; }
    const std::string& GetErrorText() const { return m_errorText; }

private:
    std::string m_errorText;
    uint64_t m_pixelBudget = kMaxFilePixels;
};
