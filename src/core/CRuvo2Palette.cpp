/*
 * Keeps a palette as parallel tables indexed by colour, together with a name, a number, frame
 * attributes and an optional selection. Init sizes the tables together, and copying, resizing and
 * reading go through it before they fill entries. The packed values in m_values are derived from
 * m_colors, so code that writes colour bytes directly must call RebuildColorTable afterwards.
 * Storage uses tagged chunks, without the derived values.
 */
#include "core/CRuvo2Palette.h"

#include <algorithm>
#include <cstring>

#include "core/CColorSelection.h"
#include "core/CFileOperatorChunk.h"

namespace {
enum : uint16_t {
    kTagName = 1000,
    kTagNumber = 1001,
    kTagGrouped = 1002,
    kTagGroupOpen = 1003,
    kTagSelected = 1004,
    kTagColors = 1005,
    kTagMask = 1007,
    kTagAlpha = 1008,
    kTagChannels = 1009,
    kTagModels = 1010,
    kTagSelection = 1011,
    kTagDelay = 2000,
    kTagTransparent = 2001,
    kTagAfterMode = 2002,
    // Base of a range: the entry's index is added, so tags 3000 to 3255 are taken and other tags
    // must stay outside it.
    kTagComment = 3000,
};
// Accounted for the fixed colour value table, whatever the count.
constexpr int kColorTableMemory = 1024;
}  // namespace

CRuvo2Palette::CRuvo2Palette() = default;
CRuvo2Palette::~CRuvo2Palette() = default;

CBaseData* CRuvo2Palette::Clone() const {
    auto* copy = new CRuvo2Palette;
    // The identity flag makes the clone keep the number and the selected and group states. The
    // caller owns the returned object.
    copy->CopyFrom(*this, true);
    return copy;
}

bool CRuvo2Palette::Init(int count, int number, bool withSelection) {
    Free();
    // A negative count becomes 0, which leaves the tables empty and HasTables false.
    count = std::max(count, 0);
    const size_t n = size_t(count);
    m_count = count;
    m_number = number;
    m_colors.assign(3 * n, 0);
    m_mask.assign(n, 0);
    m_alpha.assign(n, 255);
    m_values.assign(n, 0);
    m_channels.assign(3 * n, 0);
    m_models.assign(n, 0);
    m_comments.assign(n, std::string());
    m_name = std::to_string(number);
    if (withSelection) m_selection = std::make_unique<CColorSelection>();
    return true;
}

bool CRuvo2Palette::InitLike(const CRuvo2Palette& other, int count, bool withSelection) {
    return Init(count == -1 ? other.m_count : count, 0, withSelection);
}

// The count is left as it was, so a count above 0 does not prove that tables exist; loops over
// entries test HasTables as well.
void CRuvo2Palette::Free() {
    m_colors.clear();
    m_mask.clear();
    m_alpha.clear();
    m_values.clear();
    m_channels.clear();
    m_models.clear();
    m_comments.clear();
    m_selection.reset();
}

bool CRuvo2Palette::CopyFrom(const CRuvo2Palette& source, bool identity) {
    // Copying onto itself must stop here, since InitLike would clear the source before it is read.
    if (this == &source) return true;
    const int number = m_number;
    if (!InitLike(source, -1, true)) return false;
    // InitLike set the number to 0; the palette's own number is put back and gives way to the
    // source's only with identity.
    m_number = number;
    CopyColors(source);
    if (!m_selection->CopyFrom(source.m_selection.get())) return false;
    m_name = source.m_name;
    m_frame.SetDelayRaw(source.m_frame.GetDelayRaw());
    m_frame.SetTransparent(source.m_frame.GetTransparent());
    m_frame.SetAfterMode(source.m_frame.GetAfterMode());
    if (identity) {
        SetSelected(source.IsSelected());
        SetGrouped(source.IsGrouped());
        SetGroupOpen(source.IsGroupOpen());
        m_number = source.m_number;
    }
    return true;
}

void CRuvo2Palette::CopyColors(const CRuvo2Palette& source) {
    if (!HasTables() || !source.HasTables()) return;
    // The smaller count bounds the copy, so palettes of different sizes may be passed and the
    // remaining entries stay unchanged.
    const size_t n = size_t(std::min(m_count, source.m_count));
    std::copy_n(source.m_colors.begin(), 3 * n, m_colors.begin());
    std::copy_n(source.m_mask.begin(), n, m_mask.begin());
    std::copy_n(source.m_alpha.begin(), n, m_alpha.begin());
    std::copy_n(source.m_values.begin(), n, m_values.begin());
    std::copy_n(source.m_channels.begin(), 3 * n, m_channels.begin());
    std::copy_n(source.m_models.begin(), n, m_models.begin());
    std::copy_n(source.m_comments.begin(), n, m_comments.begin());
}

void CRuvo2Palette::CopyColor(int index, const CRuvo2Palette& source, int sourceIndex) {
    // The casts wrap the indices into 0 to 255, so 256 means entry 0 and the checks below need no
    // test for negative values.
    const int i = uint8_t(index), s = uint8_t(sourceIndex);
    if (i >= m_count || s >= source.m_count || !HasTables() || !source.HasTables()) return;
    std::memcpy(GetColor(i), source.GetColor(s), 3);
    m_mask[i] = source.m_mask[s];
    m_alpha[i] = source.m_alpha[s];
    std::copy_n(&source.m_channels[3 * size_t(s)], 3, &m_channels[3 * size_t(i)]);
    m_models[i] = source.m_models[s];
    m_comments[i] = source.m_comments[s];
    const uint8_t* c = GetColor(i);
    // Blue is in the lowest byte: blue 10, green 20, red 30 gives 0x001E140A.
    m_values[i] = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16;
}

// The marks must hold 256 flags. With 2 and 5 marked, entries 2 and 5 of the source go to 0 and 1
// here; ScatterColors is the reverse and brings 0 and 1 back to 2 and 5.
void CRuvo2Palette::GatherColors(const CRuvo2Palette& source, const uint8_t* marks) {
    int to = 0;
    for (int j = 0; j < 256; ++j)
        if (marks[j]) CopyColor(to++, source, j);
}

void CRuvo2Palette::ScatterColors(const CRuvo2Palette& source, const uint8_t* marks) {
    int from = 0;
    for (int j = 0; j < 256; ++j)
        if (marks[j]) CopyColor(j, source, from++);
}

void CRuvo2Palette::SwapColor(int index, CRuvo2Palette& other, int otherIndex) {
    // A palette of one entry serves as the temporary, so the swap carries the same attributes as
    // CopyColor.
    CRuvo2Palette one;
    if (!one.Init(1, 0, false)) return;
    one.CopyColor(0, *this, index);
    CopyColor(index, other, otherIndex);
    other.CopyColor(otherIndex, one, 0);
}

void CRuvo2Palette::SetColorCount(int count, const uint8_t* fillBgr) {
    if (count == m_count) return;
    // Init frees the tables, so the colours wait in a second palette meanwhile. For the same
    // reason fillBgr must not point into this palette's own colours.
    CRuvo2Palette old;
    old.Init(m_count, 0, false);
    old.CopyColors(*this);
    const std::string name = m_name;
    const CPaletteFrame frame = m_frame;
    const int oldCount = m_count;
    // Replaces the selection with a new one and names the palette after its number, which is why
    // the saved name is put back below.
    Init(count, m_number, true);
    CopyColors(old);
    // Growing from 16 to 20 fills entries 16 to 19; when shrinking, the loop does not run.
    for (int i = oldCount; i < m_count; ++i) {
        std::memcpy(GetColor(i), fillBgr, 3);
        m_values[size_t(i)] = uint32_t(fillBgr[0]) | uint32_t(fillBgr[1]) << 8 | uint32_t(fillBgr[2]) << 16;
    }
    m_name = name;
    m_frame = frame;
}

void CRuvo2Palette::RebuildColorTable() {
    for (int i = 0; i < m_count && HasTables(); ++i) {
        const uint8_t* c = GetColor(i);
        m_values[size_t(i)] = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16;
    }
}

uint8_t CRuvo2Palette::FindNearestColor(const uint8_t* bgr) const {
    int best = 0;
    long bestDistance = -1;
    // For 10, 10, 10 the entry 0, 0, 0 scores 300 and 20, 10, 10 scores 100, so the second wins.
    // Without entries the result is 0.
    for (int i = 0; i < m_count && HasTables(); ++i) {
        const uint8_t* c = GetColor(i);
        long d = 0;
        for (int k = 0; k < 3; ++k) d += long(c[k] - bgr[k]) * long(c[k] - bgr[k]);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) break;
        }
    }
    return uint8_t(best);
}

int CRuvo2Palette::GetMemorySize() const {
    size_t size = sizeof(CRuvo2Palette);
    if (!HasTables()) return int(size);
    const size_t n = size_t(m_count);
    // Apart from the fixed value table and the string objects this is 12 bytes per colour: 3
    // colour, 1 mask, 1 alpha, 6 channel and 1 model, so 192 for 16 colours.
    size += 3 * n + n + n + kColorTableMemory + 6 * n + n + n * sizeof(std::string);
    for (const std::string& comment : m_comments) size += comment.size();
    return int(size);
}

void CRuvo2Palette::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkString(kTagName, m_name);
    writer.WriteChunkDword(kTagNumber, uint32_t(m_number));
    writer.WriteChunkByte(kTagGrouped, IsGrouped());
    writer.WriteChunkByte(kTagGroupOpen, IsGroupOpen());
    writer.WriteChunkByte(kTagSelected, IsSelected());
    const uint32_t n = uint32_t(m_count);
    if (HasTables()) {
        writer.WriteChunk(kTagColors, 3 * n, m_colors.data());
        writer.WriteChunk(kTagMask, n, m_mask.data());
        writer.WriteChunk(kTagAlpha, n, m_alpha.data());
        // The size is in bytes: three channels of two bytes each per colour.
        writer.WriteChunk(kTagChannels, 6 * n, m_channels.data());
        writer.WriteChunk(kTagModels, n, m_models.data());
    }
    if (m_selection) {
        writer.BeginChunk(kTagSelection);
        m_selection->WriteChunks(writer);
        writer.EndChunk();
    }
    writer.WriteChunkDword(kTagDelay, uint32_t(m_frame.GetDelayRaw()));
    writer.WriteChunkByte(kTagTransparent, m_frame.GetTransparent());
    writer.WriteChunkByte(kTagAfterMode, m_frame.GetAfterMode());
    // Only comments with text are stored, each under its own tag; the comment of entry 5 gets
    // 3005.
    for (int i = 0; i < m_count && HasTables(); ++i)
        if (!m_comments[size_t(i)].empty()) writer.WriteChunkString(uint16_t(kTagComment + i), m_comments[size_t(i)]);
}

void CRuvo2Palette::ReadChunks(CFileOperator& reader, uint32_t blockSize, int count) {
    if (count < 1 || count > kMaxColorCount) CFileException::ThrowCorrupt();
    // The tables must have their final size before the first chunk arrives, because ReadChunk
    // limits its reads by them.
    Init(count, 0, true);
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) { ReadChunk(op, tag, size); });
    RebuildColorTable();
}

void CRuvo2Palette::ReadChunk(CFileOperator& op, uint16_t tag, uint32_t size) {
    const size_t n = size_t(m_count);
    // A short chunk fills only the start of a table and the rest keeps its initial values; a long
    // one is cut at the table's end. With 16 colours the colour table takes 48 bytes, so a chunk
    // of 40 fills 13 entries and one byte of the next.
    auto fill = [&](void* table, size_t tableSize) { op.Read(table, std::min<size_t>(size, tableSize)); };
    switch (tag) {
    case kTagName: op.ReadString(m_name, size); return;
    case kTagColors: fill(m_colors.data(), 3 * n); return;
    case kTagMask: fill(m_mask.data(), n); return;
    case kTagAlpha: fill(m_alpha.data(), n); return;
    case kTagChannels: fill(m_channels.data(), 6 * n); return;
    case kTagModels: fill(m_models.data(), n); return;
    // The selection exists here because ReadChunks called Init with one.
    case kTagSelection: m_selection->ReadChunks(op, size, m_count); return;
    default: break;
    }
    if (tag >= kTagComment && tag < kTagComment + kMaxColorCount) {
        // A comment for an entry beyond the count is ignored: with 16 colours, tag 3020 means
        // entry 20 and is not read.
        if (tag - kTagComment < m_count) op.ReadString(m_comments[size_t(tag - kTagComment)], size);
        return;
    }
    // The tags below need at least one byte, and the two 32-bit values test for four themselves; a
    // shorter chunk leaves the present value.
    if (size < 1) return;
    switch (tag) {
    case kTagNumber:
        if (size >= 4) m_number = int32_t(op.ReadDword());
        break;
    case kTagGrouped: SetGrouped(op.ReadByte() != 0); break;
    case kTagGroupOpen: SetGroupOpen(op.ReadByte() != 0); break;
    case kTagSelected: SetSelected(op.ReadByte() != 0); break;
    case kTagDelay:
        if (size >= 4) m_frame.SetDelayRaw(int32_t(op.ReadDword()));
        break;
    case kTagTransparent: m_frame.SetTransparent(op.ReadByte(), true); break;
    case kTagAfterMode: m_frame.SetAfterMode(op.ReadByte(), true); break;
    default: break;
    }
}
