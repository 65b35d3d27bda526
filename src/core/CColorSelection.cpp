/*
 * Keeps a selection's flags, beneath palette, count and outline in step. SetFlags is the one place
 * that installs flags, and CopyFrom and ReadChunks go through it, so flags and beneath palette
 * exist together or not at all. Each SetFlags call makes a new beneath palette, so its colours
 * have to be filled in afterwards; for the same reason the flags chunk comes first when writing
 * and must be read before the tables.
 */
#include "core/CColorSelection.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/CFileOperatorChunk.h"
#include "core/CRuvo2Palette.h"

namespace {
enum : uint16_t {
    kTagFlags = 1000,
    kTagColors = 1001,
    kTagMask = 1003,
    kTagAlpha = 1004,
    kTagChannels = 1005,
    kTagModels = 1006,
    kTagComments = 1007,
};
constexpr int kGridColumns = 16;

// Per entry a 32-bit little-endian length and the bytes; written only when a
// comment exists, so selections without comments keep their former bytes.
void WriteComments(CFileOperatorChunk& writer, const CRuvo2Palette& beneath) {
    std::vector<uint8_t> block;
    bool any = false;
    for (int i = 0; i < beneath.GetColorCount(); ++i) {
        const std::string& text = beneath.GetComment(i);
        any = any || !text.empty();
        const uint32_t length = uint32_t(text.size());
        // Lowest byte first: a length of 300 is stored as 2C 01 00 00. Empty comments still store
        // a zero length, since the position in the block is what ties a comment to its entry.
        for (int shift = 0; shift < 32; shift += 8) block.push_back(uint8_t(length >> shift));
        block.insert(block.end(), text.begin(), text.end());
    }
    if (any) writer.WriteChunk(kTagComments, uint32_t(block.size()), block.data());
}

// A length past the chunk's end stops the reading; the comments read stay.
void ReadComments(CFileOperator& op, uint32_t size, CRuvo2Palette& beneath) {
    // Done before the allocation, because the size comes from the input.
    op.CheckAvailable(size);
    std::vector<uint8_t> block(size);
    op.Read(block.data(), size);
    size_t at = 0;
    for (int i = 0; i < beneath.GetColorCount() && block.size() - at >= 4; ++i) {
        const uint32_t length = uint32_t(block[at]) | uint32_t(block[at + 1]) << 8 | uint32_t(block[at + 2]) << 16 |
                                uint32_t(block[at + 3]) << 24;
        at += 4;
        // Compared with the bytes left rather than by adding to the position, so a huge length
        // cannot wrap round and pass.
        if (length > block.size() - at) return;
        beneath.SetComment(i, std::string(block.begin() + long(at), block.begin() + long(at + length)));
        at += length;
    }
}
}  // namespace

CColorSelection::CColorSelection() = default;
CColorSelection::~CColorSelection() = default;

void CColorSelection::Clear() {
    m_beneath.reset();
    m_flags.reset();
    m_outline.RemoveAll();
    m_count = 0;
}

// The old state is dropped first, so a failed Init returns false with the selection empty.
// Pointers got earlier from GetFlags or GetBeneathPalette are invalid after this call.
bool CColorSelection::SetFlags(std::unique_ptr<Flags> flags) {
    Clear();
    if (!flags) return true;
    const auto count = std::count_if(flags->begin(), flags->end(), [](uint8_t f) { return f != 0; });
    if (count == 0) return true;
    auto beneath = std::make_unique<CRuvo2Palette>();
    if (!beneath->Init(int(count), 0, true)) return false;
    m_beneath = std::move(beneath);
    m_flags = std::move(flags);
    m_count = uint16_t(count);
    BuildOutline();
    return true;
}

bool CColorSelection::CopyFrom(const CColorSelection* other) {
    Clear();
    if (!other || !other->m_flags) return true;
    if (!SetFlags(std::make_unique<Flags>(*other->m_flags))) return false;
    // Has to follow SetFlags, which makes the palette these colours go into.
    m_beneath->CopyColors(*other->m_beneath);
    return true;
}

void CColorSelection::BuildOutline() {
    m_outline.RemoveAll();
    if (m_flags) m_outline.Build(m_flags->data(), kGridColumns, kFlagCount / kGridColumns, true);
}

// The palette's colours are gathered into a temporary before the beneath ones are scattered over
// them; the other order would lose them. If the temporary cannot be made, neither side has been
// touched.
void CColorSelection::SwapBeneathColors(CRuvo2Palette& palette) {
    if (!m_flags) return;
    CRuvo2Palette covered;
    if (!covered.Init(m_count, 0, false)) return;
    covered.GatherColors(palette, m_flags->data());
    palette.ScatterColors(*m_beneath, m_flags->data());
    m_beneath->CopyColors(covered);
}

void CColorSelection::WriteChunks(CFileOperatorChunk& writer) const {
    if (!m_flags) return;
    const CRuvo2Palette& b = *m_beneath;
    const uint32_t n = uint32_t(b.GetColorCount());
    writer.WriteChunk(kTagFlags, kFlagCount, m_flags->data());
    // The tables hold one item per selected entry, not per palette entry: with 5 selected, colours
    // take 15 bytes and channels 30.
    if (b.HasTables()) {
        writer.WriteChunk(kTagColors, 3 * n, b.GetColors());
        writer.WriteChunk(kTagMask, n, b.GetMask());
        writer.WriteChunk(kTagAlpha, n, b.GetAlpha());
        writer.WriteChunk(kTagChannels, 6 * n, b.GetChannels());
        writer.WriteChunk(kTagModels, n, b.GetModels());
        WriteComments(writer, b);
    }
}

// Table chunks are ignored until a flags chunk has produced a beneath palette, and also when
// SetFlags failed or no flag survived. With a colorCount of 200, a stored flag at 210 is dropped.
void CColorSelection::ReadChunks(CFileOperator& reader, uint32_t blockSize, int colorCount) {
    reader.ReadChunks(blockSize, [this, colorCount](CFileOperator& op, uint16_t tag, uint32_t size) {
        if (tag == kTagFlags) {
            auto flags = std::make_unique<Flags>();
            // A flags chunk shorter than 256 bytes leaves the remaining entries unselected.
            flags->fill(0);
            op.Read(flags->data(), std::min<uint32_t>(size, kFlagCount));
            // Outside input: only the palette's entries can be selected, and
            // a selected flag is always 1.
            for (int i = 0; i < kFlagCount; ++i) (*flags)[i] = i < colorCount && (*flags)[i] != 0 ? 1 : 0;
            SetFlags(std::move(flags));
            return;
        }
        if (!m_beneath || !m_beneath->HasTables()) return;
        CRuvo2Palette& b = *m_beneath;
        const uint32_t n = uint32_t(b.GetColorCount());
        // The smaller size wins: a long chunk cannot run past the table, and a short one leaves
        // the table's tail as it was.
        auto fill = [&](void* table, uint32_t tableSize) { op.Read(table, std::min(size, tableSize)); };
        switch (tag) {
        case kTagColors: fill(b.GetColors(), 3 * n); break;
        case kTagMask: fill(b.GetMask(), n); break;
        case kTagAlpha: fill(b.GetAlpha(), n); break;
        case kTagChannels: fill(b.GetChannels(), 6 * n); break;
        case kTagModels: fill(b.GetModels(), n); break;
        case kTagComments: ReadComments(op, size, b); return;
        default: return;
        }
        if (tag == kTagColors) b.RebuildColorTable();
    });
}
