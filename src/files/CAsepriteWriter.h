#pragma once
// Writes a CAsepriteSprite as an Aseprite file: frame 0 carries the colour
// profile, the palette (old form) and the layers; every frame carries its
// image layers' cels, deflated. Chunk and frame sizes are patched once their
// contents are written.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CFileOperator.h"

class CAsepriteSprite;
class CAsepriteCel;
class CFile;

class CAsepriteWriter {
public:
    // Creates the file (the format writes through a temporary file instead).
    bool WriteSprite(const CAsepriteSprite& sprite, const std::string& path);
    // The same at the stream's current position.
    bool WriteSprite(const CAsepriteSprite& sprite, CFile& file);

    const std::string& GetErrorText() const { return m_errorText; }

private:
    void WriteHeader(const CAsepriteSprite& sprite);
    bool WriteFrame(const CAsepriteSprite& sprite, size_t frame);
    void WriteFirstFrameChunks(const CAsepriteSprite& sprite);
    bool WriteCel(const CAsepriteCel& cel, size_t layerIndex);
    void BeginChunk(uint16_t type);
    void EndChunk();
    void PatchDword(uint64_t position, uint32_t value);
    void PatchWord(uint64_t position, uint16_t value);

    std::string m_errorText;
    CFile* m_file = nullptr;
    CFileOperator m_op;
    uint64_t m_start = 0;
    std::vector<uint64_t> m_openChunks;
    uint32_t m_chunkCount = 0;
};
