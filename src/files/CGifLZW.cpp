/*
 * Codes pixels as GIF LZW streams and decodes them. The encoder must be called as Begin, any
 * number of Append calls, then Finish; the unfinished string is carried between appends in
 * m_prefix. The decoder is a single function that keeps its table on the stack and copies strings
 * from its own output. Both must widen their codes at the same point of the stream, although the
 * decoder's table is one entry behind.
 */
#include "files/CGifLZW.h"

#include <algorithm>
#include <cstring>

#include "files/CGifVLC.h"

namespace {

constexpr int kTableBits = 13;  // twice the codes: short probe chains
// Wraps a probe from the last slot, 8191, back to 0.
constexpr size_t kTableMask = (size_t(1) << kTableBits) - 1;

// The product wraps at 32 bits and its top 13 bits become the slot, so the result always lies
// inside the table.
inline size_t HashSlot(uint32_t key) { return size_t((key * 0x9E3779B1u) >> (32 - kTableBits)); }

// Copies a string of the output to its end. Short strings (the most common)
// are copied as 16 bytes when the buffer has room: the bytes past the string
// are written over by the strings that follow. A string that overlaps its
// destination (one that ends with its own first byte) goes byte by byte.
inline void CopyString(uint8_t* dst, const uint8_t* src, size_t length, const uint8_t* end) {
    if (src + length > dst) {
        for (size_t i = 0; i < length; ++i) dst[i] = src[i];
        return;
    }
    // Both copies read needed bytes only from before dst, as the overlap case has already
    // returned, so the first write can't spoil the second read.
    if (length <= 16 && dst + 16 <= end) {
        uint64_t a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(&b, src + 8, 8);
        std::memcpy(dst + 8, &b, 8);
        return;
    }
    std::memcpy(dst, src, length);
}

}  // namespace

CGifLZW::CGifLZW() : m_table(size_t(1) << kTableBits) {}

void CGifLZW::ResetTable() { std::fill(m_table.begin(), m_table.end(), CGifLZWNode()); }

void CGifLZW::Begin(int minCodeSize) {
    m_minCodeSize = minCodeSize;
    m_clear = 1u << minCodeSize;
    // The two codes from m_clear on are the clear and end codes. With a minimum size of 2 they are
    // 4 and 5, and strings start at 6.
    m_next = m_clear + 2;
    m_width = minCodeSize + 1;
    m_hasPrefix = false;
    m_bits = CGifVLC();
    ResetTable();
    m_bits.Write(m_clear, m_width);
}

void CGifLZW::Append(const uint8_t* pixels, size_t count) {
    if (count == 0) return;
    size_t i = 0;
    // The very first pixel only opens a string; nothing is written until a string can't be
    // extended.
    if (!m_hasPrefix) {
        m_prefix = pixels[i++];
        m_hasPrefix = true;
    }
    // Locals, so the loop keeps them in registers.
    uint32_t prefix = m_prefix, next = m_next;
    int width = m_width;
    CGifLZWNode* const table = m_table.data();
    for (; i < count; ++i) {
        const uint8_t value = pixels[i];
        const uint32_t key = CGifLZWNode::Key(prefix, value);
        size_t slot = HashSlot(key);
        // Probing ends at the key or at a free slot. A free one always exists, since fewer than
        // 4096 of the 8192 slots are ever filled.
        uint32_t entry;
        while ((entry = table[slot].entry) != 0 && (entry >> 12) != key) slot = (slot + 1) & kTableMask;
        if (entry != 0) {
            prefix = entry & 0xFFF;
            continue;
        }
        // Prefix 1 with value 2 has the key 258; stored with code 6, the entry is 258 * 4096 + 6.
        table[slot].entry = key << 12 | next++;
        m_bits.Write(prefix, width);
        // All 12-bit codes are used up, so both sides start afresh. The clear code still goes out
        // at the old width, which the decoder is using at that moment.
        if (next >= uint32_t(kMaxCodes)) {
            m_bits.Write(m_clear, width);
            ResetTable();
            next = m_clear + 2;
            width = m_minCodeSize + 1;
        } else if (next > (1u << width)) {
            // At width 3 this happens once code 8 has been assigned and next is 9; the decoder has
            // then just reached 8.
            ++width;
        }
        prefix = value;
    }
    m_prefix = prefix;
    m_next = next;
    m_width = width;
}

// Without any pixels the stream is just the clear and end codes. The bit writer is replaced
// afterwards, so Begin must come before the next Append.
void CGifLZW::Finish(std::vector<uint8_t>& out) {
    if (m_hasPrefix) {
        m_bits.Write(m_prefix, m_width);
        // The decoder adds an entry for that last code too and reads the end
        // code at the width that entry gives.
        if (m_next >= (1u << m_width) && m_width < kMaxCodeBits) ++m_width;
    }
    m_bits.Write(m_clear + 1, m_width);
    m_bits.Flush();
    out = std::move(m_bits.Output());
    m_bits = CGifVLC();
    m_hasPrefix = false;
}

int BitsForColorCount(int count) {
    if (count > 256) return 0;
    int bits = 1;
    while ((1 << bits) < count) ++bits;
    return bits;
}

int MinCodeSizeForPixels(const uint8_t* pixels, size_t count) {
    const uint8_t largest = count ? *std::max_element(pixels, pixels + count) : 0;
    // The largest pixel 16 means 17 colours and so 5 bits.
    return largest == 255 ? 8 : std::max(2, BitsForColorCount(largest + 1));
}

bool EncodeLzw(CGifLZW& encoder, std::vector<uint8_t>& out, const uint8_t* pixels, size_t count, int& minCodeSize) {
    const int needed = MinCodeSizeForPixels(pixels, count);
    if (minCodeSize < needed || minCodeSize > 8) minCodeSize = needed;
    encoder.Begin(minCodeSize);
    encoder.Append(pixels, count);
    encoder.Finish(out);
    return true;
}

bool DecodeLzw(uint8_t* output, size_t outputLength, const uint8_t* input, size_t inputLength, int minCodeSize,
               size_t* decoded) {
    if (decoded) *decoded = 0;
    // Positions are kept in 32 bits, so longer outputs are refused.
    if (minCodeSize < 1 || minCodeSize > 8 || outputLength > UINT32_MAX) return false;
    const uint32_t clear = 1u << minCodeSize, end = clear + 1;
    uint32_t positions[CGifLZW::kMaxCodes];
    uint16_t lengths[CGifLZW::kMaxCodes];
    uint32_t next = clear + 2;
    int width = minCodeSize + 1;
    bool hasPrevious = false;
    size_t previousPos = 0, previousLength = 0;
    size_t o = 0;
    CGifVLC bits(input, inputLength);
    uint32_t code = 0;
    while (o < outputLength && bits.Read(width, code)) {
        if (code == clear) {
            next = clear + 2;
            width = minCodeSize + 1;
            hasPrevious = false;
            continue;
        }
        if (code == end) break;
        const size_t start = o;
        size_t length;
        if (code < clear) {
            output[o] = uint8_t(code);
            length = 1;
        } else {
            size_t from;
            if (code > end && code < next) {
                from = positions[code];
                length = lengths[code];
            } else if (code == next && hasPrevious) {
                // The code being defined right now: the previous string plus its own first byte.
                // After pixel 7 at position 0, this code copies 2 bytes from position 0 to 1, and
                // the second byte read is the one just written.
                from = previousPos;
                length = previousLength + 1;
            } else {
                break;  // a code the table cannot hold yet: damaged data
            }
            // The last string is cut at the end of the output.
            length = std::min(length, outputLength - o);
            CopyString(output + o, output + from, length, output + outputLength);
        }
        o += length;
        // The new entry is the previous string plus the first byte of this one, which already
        // follows it in the output. The first code after a clear has no previous string and adds
        // nothing; a full table stays as it is until a clear code.
        if (hasPrevious && next < uint32_t(CGifLZW::kMaxCodes)) {
            positions[next] = uint32_t(previousPos);
            lengths[next] = uint16_t(previousLength + 1);
            ++next;
            if (next == (1u << width) && width < CGifLZW::kMaxCodeBits) ++width;
        }
        hasPrevious = true;
        previousPos = start;
        previousLength = length;
    }
    if (decoded) *decoded = o;
    return true;
}
