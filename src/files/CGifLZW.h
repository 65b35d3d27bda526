#pragma once
// The LZW coder of GIF image data. The encoder's string table maps (string
// code, next byte) to the code of the longer string; it lives in an
// open-addressed hash table that is cleared at every clear code, so coding
// allocates nothing per entry. Pixels may be handed to the encoder in pieces
// (a row at a time), so a magnified or interlaced image never has to exist
// whole in memory. The decoder works in place on its output: every table
// entry is a position in the pixels already decoded and a length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/CGifVLC.h"

// One entry of the encoder's table: the string of code `prefix` followed by
// `value` has code `code`, packed into 32 bits so the whole table stays in
// the first-level cache: (prefix << 8 | value) << 12 | code. Codes of
// strings are never 0, so a slot of 0 is free.
struct CGifLZWNode {
    static uint32_t Key(uint32_t prefix, uint8_t value) { return (prefix << 8) | value; }
    uint32_t entry = 0;
};

class CGifLZW {
public:
    static constexpr int kMaxCodes = 4096;
    static constexpr int kMaxCodeBits = 12;

    CGifLZW();
    virtual ~CGifLZW() = default;

    // Starts a code stream with the minimum code size (2 to 8; the pixels
    // must be below 2^size) and writes the clear code.
    void Begin(int minCodeSize);
    void Append(const uint8_t* pixels, size_t count);
    // Writes the last string and the end code and hands the bytes over.
    void Finish(std::vector<uint8_t>& out);

private:
    void ResetTable();

    std::vector<CGifLZWNode> m_table;
    CGifVLC m_bits;
    int m_minCodeSize = 2;
    uint32_t m_clear = 4;
    uint32_t m_next = 6;
    int m_width = 3;
    uint32_t m_prefix = 0;
    bool m_hasPrefix = false;
};

// The smallest n from 1 to 8 with 2^n >= count (1 for counts up to 2); 0
// above 256.
int BitsForColorCount(int count);
// The minimum code size the pixels need: 8 when any pixel is 255, else the
// bits for the largest pixel + 1, at least 2.
int MinCodeSizeForPixels(const uint8_t* pixels, size_t count);

// minCodeSize 0 lets the pixels decide (MinCodeSizeForPixels); a given size
// below what the pixels need is raised to it. The size used is handed back.
bool EncodeLzw(CGifLZW& encoder, std::vector<uint8_t>& out, const uint8_t* pixels, size_t count, int& minCodeSize);

// Decodes into output, writing at most outputLength bytes and never reading
// a table entry that does not exist; stops at the end code, at the end of the
// input or at the first code that cannot be valid. Pixels that are not
// reached keep what output held. minCodeSize must be 1 to 8 (false else).
// The number of pixels decoded goes to *decoded when given.
bool DecodeLzw(uint8_t* output, size_t outputLength, const uint8_t* input, size_t inputLength, int minCodeSize,
               size_t* decoded = nullptr);
