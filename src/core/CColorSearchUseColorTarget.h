/*
 * Holds four one-byte settings that start at the widest choice: all pages, all layers, the whole
 * image. They are public and unchecked on assignment; ReadChunks is where the range is enforced.
 */
#pragma once
// Where the used/unused colour search looks, remembered with the document.
#include <cstdint>

class CFileOperator;
class CFileOperatorChunk;

class CColorSearchUseColorTarget {
public:
    // The numbers are written to the document, and reading clamps to the last name of each list,
    // so a new choice belongs at the end and the clamp must follow it.
    enum : uint8_t { kPagesEdit = 0, kPagesUsingPalette = 1, kPagesSelected = 2, kPagesAll = 3 };
    enum : uint8_t { kLayersEdit = 0, kLayersSelected = 1, kLayersAll = 2 };
    enum : uint8_t { kAreaSelection = 0, kAreaWholeImage = 1 };

    CColorSearchUseColorTarget() = default;
    CColorSearchUseColorTarget(const CColorSearchUseColorTarget&) = default;
    CColorSearchUseColorTarget& operator=(const CColorSearchUseColorTarget&) = default;
    virtual ~CColorSearchUseColorTarget() = default;

    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    bool operator==(const CColorSearchUseColorTarget& other) const = default;

    uint8_t m_targetPages = kPagesAll;
    uint8_t m_targetLayers = kLayersAll;
    uint8_t m_imageArea = kAreaWholeImage;
    uint8_t m_useEveryTime = 0;  // apply without asking
};
