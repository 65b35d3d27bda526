/*
 * Declares a small value type of a path and one byte that is copied and compared whole and can be
 * written to and read from tagged chunks.
 */
#pragma once
// The last palette file saved from the document and its transparency choice.
#include <cstdint>
#include <string>

class CFileOperator;
class CFileOperatorChunk;

class CRuvo2DataPaletteSaveOption {
public:
    CRuvo2DataPaletteSaveOption() = default;
    CRuvo2DataPaletteSaveOption(const CRuvo2DataPaletteSaveOption&) = default;
    CRuvo2DataPaletteSaveOption& operator=(const CRuvo2DataPaletteSaveOption&) = default;
    virtual ~CRuvo2DataPaletteSaveOption() = default;

    void CopyFrom(const CRuvo2DataPaletteSaveOption& other) { *this = other; }

    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    // The defaulted comparison takes in new members by itself; the chunk functions do not.
    bool operator==(const CRuvo2DataPaletteSaveOption& other) const = default;

    std::string m_path;
    uint8_t m_transparent = 0;  // "背景色を透過(&T)"
};
