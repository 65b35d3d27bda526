/*
 * Turns a palette's per-colour tables into one byte block, compresses it and later writes it back
 * into a palette of the same colour count. Packing and unpacking share one table order. Restoring
 * drops the held block before it is known whether the data fits, so each Store serves one Restore.
 * A marked subset goes through a temporary palette of just those entries, and a colour selection
 * puts its flags in front of the tables of the colours beneath.
 */
#include "core/CColorCompData.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/CColorSelection.h"
#include "core/CRuvo2Palette.h"

namespace {

// The tables of n entries in stored order, as (pointer, bytes) pairs.
template <class Palette, class Byte>
std::vector<std::pair<Byte*, size_t>> Tables(Palette& palette) {
    // The sizes add up to 1 + 1 + 6 + 1 + 3 = 12 bytes per entry, the figure UnpackColorTables
    // counts on; a new table must change both.
    const size_t n = size_t(palette.GetColorCount());
    return {{reinterpret_cast<Byte*>(palette.GetAlpha()), n},
            {reinterpret_cast<Byte*>(palette.GetModels()), n},
            {reinterpret_cast<Byte*>(palette.GetChannels()), 6 * n},
            {reinterpret_cast<Byte*>(palette.GetMask()), n},
            {reinterpret_cast<Byte*>(palette.GetColors()), 3 * n}};
}

}  // namespace

void PackColorTables(const CRuvo2Palette& palette, std::vector<uint8_t>& block) {
    if (!palette.HasTables()) return;
    for (auto [data, size] : Tables<const CRuvo2Palette, const uint8_t>(palette))
        block.insert(block.end(), data, data + size);
    for (int i = 0; i < palette.GetColorCount(); ++i) {
        const std::string& comment = palette.GetComment(i);
        const uint32_t length = uint32_t(comment.size());
        // The length goes lowest byte first: 300 becomes 44, 1, 0, 0.
        for (int b = 0; b < 4; ++b) block.push_back(uint8_t(length >> (8 * b)));
        block.insert(block.end(), comment.begin(), comment.end());
    }
}

bool UnpackColorTables(const std::vector<uint8_t>& block, size_t offset, CRuvo2Palette& palette) {
    if (!palette.HasTables() || offset > block.size()) return false;
    const size_t n = size_t(palette.GetColorCount());
    if (block.size() - offset < 12 * n) return false;
    // The comments are read and checked while the palette is still untouched. Two entries with
    // comments of 2 and 0 characters need 24 + 6 + 4 = 34 bytes from the offset.
    size_t at = offset + 12 * n;
    std::vector<std::string> comments;
    for (size_t i = 0; i < n; ++i) {
        if (block.size() - at < 4) return false;
        uint32_t length = 0;
        for (int b = 0; b < 4; ++b) length |= uint32_t(block[at + size_t(b)]) << (8 * b);
        at += 4;
        // Comparing with what remains, instead of adding length to the position, avoids an
        // overflow with a huge length.
        if (block.size() - at < length) return false;
        comments.emplace_back(reinterpret_cast<const char*>(&block[at]), length);
        at += length;
    }
    if (at != block.size()) return false;
    at = offset;
    for (auto [data, size] : Tables<CRuvo2Palette, uint8_t>(palette)) {
        std::memcpy(data, &block[at], size);
        at += size;
    }
    for (size_t i = 0; i < n; ++i) palette.SetComment(int(i), comments[i]);
    // The loop above copied straight into the tables, so the rebuild waits until all of them are
    // in place.
    palette.RebuildColorTable();
    return true;
}

int CountMarkedEntries(const uint8_t* marks) {
    int count = 0;
    for (int i = 0; i < 256; ++i) count += marks[i] != 0;
    return count;
}

void CColorCompData::Store(const CRuvo2Palette& palette) {
    std::vector<uint8_t> block;
    PackColorTables(palette, block);
    m_block = std::make_unique<CCompData>();
    if (!m_block->Compress(block.data(), block.size())) m_block.reset();
}

bool CColorCompData::Restore(CRuvo2Palette& palette) {
    if (!m_block) return false;
    std::vector<uint8_t> block;
    const bool inflated = m_block->Decompress(block, true);
    // Dropped whatever the outcome, so a second call returns false.
    m_block.reset();
    return inflated && UnpackColorTables(block, 0, palette);
}

void CColorCompData::StoreMarked(const CRuvo2Palette& palette, const uint8_t* marks) {
    CRuvo2Palette marked;
    marked.InitLike(palette, CountMarkedEntries(marks), false);
    marked.GatherColors(palette, marks);
    Store(marked);
}

// The marks are not stored with the entries. Entries 3, 7 and 200 restored with marks 3, 7 and 9
// would still match in count, and the third would land on 9, so the caller must keep the same
// marks.
bool CColorCompData::RestoreMarked(CRuvo2Palette& palette, const uint8_t* marks) {
    CRuvo2Palette marked;
    marked.InitLike(palette, CountMarkedEntries(marks), false);
    if (!Restore(marked)) return false;
    palette.ScatterColors(marked, marks);
    palette.RebuildColorTable();
    return true;
}

size_t CColorCompData::GetMemorySize(bool withObject) const {
    return (withObject ? 16 : 0) + (m_block ? 24 + size_t(m_block->GetCompressedSize()) : 0);
}

void CColorSelectionCompData::Store(const CColorSelection& selection) {
    m_block.reset();
    if (!selection.HasFlags()) return;
    std::vector<uint8_t> block(selection.GetFlags(), selection.GetFlags() + CColorSelection::kFlagCount);
    if (const CRuvo2Palette* beneath = selection.GetBeneathPalette()) PackColorTables(*beneath, block);
    m_block = std::make_unique<CCompData>();
    if (!m_block->Compress(block.data(), block.size())) m_block.reset();
}

bool CColorSelectionCompData::Restore(CColorSelection& selection) {
    selection.Clear();
    if (!m_block) return false;
    std::vector<uint8_t> block;
    const bool inflated = m_block->Decompress(block, true);
    m_block.reset();
    if (!inflated || block.size() < size_t(CColorSelection::kFlagCount)) return false;
    auto flags = std::make_unique<CColorSelection::Flags>();
    std::copy(block.begin(), block.begin() + CColorSelection::kFlagCount, flags->begin());
    if (!selection.SetFlags(std::move(flags))) return false;
    // The flags are in place before this palette is fetched, and its colour count decides whether
    // the rest of the block fits. A mismatch clears the flags again, so no half-restored selection
    // remains.
    CRuvo2Palette* beneath = selection.GetBeneathPalette();
    if (beneath && !UnpackColorTables(block, CColorSelection::kFlagCount, *beneath)) {
        selection.Clear();
        return false;
    }
    return true;
}

size_t CColorSelectionCompData::GetMemorySize(bool withObject) const {
    return (withObject ? 16 : 0) + (m_block ? 24 + size_t(m_block->GetCompressedSize()) : 0);
}
