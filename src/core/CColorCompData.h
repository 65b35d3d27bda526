#pragma once
// A compressed copy of a palette's per-colour tables (alpha, colour model,
// channels, mask, blue-green-red and comments), or of a marked subset of its
// entries. It restores once, and only when its block inflates to exactly the
// tables the palette's colour count needs; otherwise the palette stays as it
// is.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CCompData.h"

class CColorSelection;
class CRuvo2Palette;

// The per-colour tables of a palette appended to a block, and read back from
// an offset: false, writing nothing, unless the rest of the block is exactly
// the tables of the palette's colour count.
void PackColorTables(const CRuvo2Palette& palette, std::vector<uint8_t>& block);
bool UnpackColorTables(const std::vector<uint8_t>& block, size_t offset, CRuvo2Palette& palette);

// The non-zero bytes among 256 marks.
int CountMarkedEntries(const uint8_t* marks);

class CColorCompData {
public:
    CColorCompData() = default;
    virtual ~CColorCompData() = default;

    void Store(const CRuvo2Palette& palette);
    bool Restore(CRuvo2Palette& palette);
    // The marked entries, in ascending order; restored onto the same marks.
    void StoreMarked(const CRuvo2Palette& palette, const uint8_t* marks);
    bool RestoreMarked(CRuvo2Palette& palette, const uint8_t* marks);

    // 16 for the object when asked, plus 24 and the compressed length while
    // a block is held.
    size_t GetMemorySize(bool withObject) const;
    bool IsHolding() const { return m_block != nullptr; }
    // The uncompressed length of the held block.
    int32_t GetBlockSize() const { return m_block ? m_block->GetUncompressedSize() : 0; }

private:
    std::unique_ptr<CCompData> m_block;
};

// A compressed copy of a palette's colour selection: its 256 flags and the
// colours beneath it. Restore clears the selection first; a block that does
// not match leaves it empty.
class CColorSelectionCompData {
public:
    CColorSelectionCompData() = default;
    virtual ~CColorSelectionCompData() = default;

    // Nothing is kept for a selection without flags.
    void Store(const CColorSelection& selection);
    bool Restore(CColorSelection& selection);
    size_t GetMemorySize(bool withObject) const;
    bool IsHolding() const { return m_block != nullptr; }

private:
    std::unique_ptr<CCompData> m_block;
};
