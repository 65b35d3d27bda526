#include "engine/PixelRuns.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__) && defined(__GNUC__)
#define PIXEL_RUNS_X86 1
#include <immintrin.h>
#endif

namespace PixelRuns {
namespace {

#ifdef PIXEL_RUNS_X86
// ---- Sixteen-byte registers ----

// Four pixels a sixteen-byte read, spread to four 32-bit values by masks.
int SpreadBgrTo32Sse2(const uint8_t* s, uint8_t* d, int count) {
    const __m128i low24 = _mm_set1_epi32(0xFFFFFF);
    int i = 0;
    for (; i + 6 <= count; i += 4, d += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * i));
        const __m128i a = _mm_unpacklo_epi32(v, _mm_srli_si128(v, 3));
        const __m128i b = _mm_unpacklo_epi32(_mm_srli_si128(v, 6), _mm_srli_si128(v, 9));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_and_si128(_mm_unpacklo_epi64(a, b), low24));
    }
    return i;
}

// One shuffle spreads four stored pixels to four 32-bit values.
__attribute__((target("ssse3"))) int SpreadBgrTo32Ssse3(const uint8_t* s, uint8_t* d, int count) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int i = 0;
    // A sixteen-byte read stays inside the run while two more pixels follow.
    for (; i + 6 <= count; i += 4, d += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(v, spread));
    }
    return i;
}

// ---- 32-byte registers ----

// Eight pixels a step: two sixteen-byte reads twelve bytes apart, each
// spread in its half of the register.
__attribute__((target("avx2"))) int SpreadBgrTo32Avx2(const uint8_t* s, uint8_t* d, int count) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5,
                                            -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int i = 0;
    // The second read ends four bytes past the eighth pixel.
    for (; i + 10 <= count; i += 8, d += 32) {
        const uint8_t* p = s + 3 * i;
        const __m256i v =
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_shuffle_epi8(v, spread));
    }
    return i;
}

// Eight colours a store, each read on its own: a gather of eight is slower
// than eight reads on the processors measured. The indices are step bytes
// apart, so that a reduced row's samples are looked up where they lie.
template <int Step>
__attribute__((target("avx2"))) int LookupTo32Avx2(const uint32_t* values, const uint8_t* s, int step, uint8_t* d,
                                                   int count) {
    const size_t n = Step ? size_t(Step) : size_t(step);
    int i = 0;
    for (const uint8_t* p = s; i + 8 <= count; i += 8, p += 8 * n, d += 32) {
        const __m256i v = _mm256_setr_epi32(int(values[p[0]]), int(values[p[n]]), int(values[p[2 * n]]),
                                            int(values[p[3 * n]]), int(values[p[4 * n]]), int(values[p[5 * n]]),
                                            int(values[p[6 * n]]), int(values[p[7 * n]]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), v);
    }
    return i;
}

// ---- Byte permutes over 64-byte registers ----

// Sixteen stored pixels spread in one step.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int SpreadBgrTo32Vbmi(const uint8_t* s, uint8_t* d, int count) {
    alignas(64) uint8_t order[64];
    for (int k = 0; k < 64; ++k) order[k] = uint8_t(k % 4 == 3 ? 0 : 3 * (k / 4) + k % 4);
    const __m512i spread = _mm512_load_si512(order);
    const __mmask64 colors = 0x7777777777777777ull, stored = (1ull << 48) - 1;
    int i = 0;
    for (; i + 16 <= count; i += 16, d += 64) {
        const __m512i v = _mm512_maskz_loadu_epi8(stored, s + 3 * i);
        _mm512_storeu_si512(d, _mm512_maskz_permutexvar_epi8(colors, spread, v));
    }
    return i;
}

// 256-entry tables looked up 64 indices at a time; the fourth byte of each
// colour is zero.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int LookupTo32Vbmi(const uint8_t* planes, const uint8_t* s,
                                                                          uint8_t* d, int count) {
    __m512i t[3][4];
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 4; ++q) t[p][q] = _mm512_loadu_si512(planes + 256 * p + 64 * q);
    // Unpacking interleaves within 16-byte lanes; the indices are put in the
    // order that makes the four unpacked registers consecutive pixels.
    alignas(64) uint8_t order[64];
    for (int k = 0; k < 64; ++k) order[k] = uint8_t(16 * (k % 16 / 4) + 4 * (k / 16) + k % 4);
    const __m512i reorder = _mm512_load_si512(order);
    const __m512i zero = _mm512_setzero_si512();
    int i = 0;
    for (; i + 64 <= count; i += 64, d += 256) {
        const __m512i index = _mm512_maskz_permutexvar_epi8(~__mmask64(0), reorder, _mm512_loadu_si512(s + i));
        const __mmask64 high = _mm512_movepi8_mask(index);
        __m512i c[3];
        for (int p = 0; p < 3; ++p)
            c[p] = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(t[p][0], index, t[p][1]),
                                          _mm512_permutex2var_epi8(t[p][2], index, t[p][3]));
        const __m512i bgLow = _mm512_unpacklo_epi8(c[0], c[1]), bgHigh = _mm512_unpackhi_epi8(c[0], c[1]);
        const __m512i rLow = _mm512_unpacklo_epi8(c[2], zero), rHigh = _mm512_unpackhi_epi8(c[2], zero);
        _mm512_storeu_si512(d, _mm512_unpacklo_epi16(bgLow, rLow));
        _mm512_storeu_si512(d + 64, _mm512_unpackhi_epi16(bgLow, rLow));
        _mm512_storeu_si512(d + 128, _mm512_unpacklo_epi16(bgHigh, rHigh));
        _mm512_storeu_si512(d + 192, _mm512_unpackhi_epi16(bgHigh, rHigh));
    }
    return i;
}

// Every step-th byte of a run picked out of 64-byte loads, 64 bytes a store.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int GatherBytesVbmi(const uint8_t* s, int step, int count,
                                                                           uint8_t* d) {
    const int per = 63 / step + 1;
    if (per < 2 || count < 1) return 0;
    alignas(64) uint8_t order[64] = {};
    for (int k = 0; k < per; ++k) order[k] = uint8_t(k * step);
    const __m512i pick = _mm512_load_si512(order);
    const size_t span = size_t(count - 1) * size_t(step) + 1;
    int k = 0;
    for (; k + per <= count && size_t(k) * size_t(step) + 64 <= span; k += per) {
        const __m512i v = _mm512_loadu_si512(s + size_t(k) * size_t(step));
        _mm512_storeu_si512(d + k, _mm512_maskz_permutexvar_epi8(~__mmask64(0), pick, v));
    }
    return k;
}

// The same for three-byte pixels step bytes apart, spread to 0x00RRGGBB.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int GatherPixelsVbmi(const uint8_t* s, int step, int count,
                                                                            uint8_t* d) {
    const int per = std::min(61 / step + 1, 16);
    if (per < 2 || count < 1) return 0;
    alignas(64) uint8_t order[64] = {};
    for (int k = 0; k < per; ++k)
        for (int c = 0; c < 3; ++c) order[4 * k + c] = uint8_t(k * step + c);
    const __m512i pick = _mm512_load_si512(order);
    const __mmask64 colors = 0x7777777777777777ull;
    const size_t span = size_t(count - 1) * size_t(step) + 3;
    int k = 0;
    for (; k + 16 <= count && size_t(k) * size_t(step) + 64 <= span; k += per) {
        const __m512i v = _mm512_loadu_si512(s + size_t(k) * size_t(step));
        _mm512_storeu_si512(d + 4 * size_t(k), _mm512_maskz_permutexvar_epi8(colors, pick, v));
    }
    return k;
}
#endif

using VectorLevel::Current;

}  // namespace

int SpreadBgrTo32(const uint8_t* s, uint8_t* d, int count) {
    int i = 0;
#ifdef PIXEL_RUNS_X86
    switch (Current()) {
    case VectorLevel::kBytePermutes:
        i = SpreadBgrTo32Vbmi(s, d, count);
        return i + SpreadBgrTo32Avx2(s + 3 * i, d + 4 * i, count - i);
    case VectorLevel::kAvx2: return SpreadBgrTo32Avx2(s, d, count);
    case VectorLevel::kSsse3: return SpreadBgrTo32Ssse3(s, d, count);
    case VectorLevel::kScalar: i = SpreadBgrTo32Sse2(s, d, count); d += 4 * i;
    }
#endif
    // Two pixels an eight-byte read, which stays inside the run while a
    // third pixel follows them.
    for (; i + 3 <= count; i += 2, d += 8) {
        uint64_t v;
        std::memcpy(&v, s + 3 * i, 8);
        const uint64_t pair = (v & 0xFFFFFF) | ((v >> 24) & 0xFFFFFF) << 32;
        std::memcpy(d, &pair, 8);
    }
    return i;
}

int GatherPixels(const uint8_t* s, int step, int count, uint8_t* d) {
#ifdef PIXEL_RUNS_X86
    if (Current() == VectorLevel::kBytePermutes) return GatherPixelsVbmi(s, step, count, d);
#endif
    (void)s, (void)step, (void)count, (void)d;
    return 0;
}

PaletteLookup::PaletteLookup(const uint32_t* values) : m_values(values), m_level(Current()) {
    if (m_level == VectorLevel::kBytePermutes)
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < 256; ++i) m_planes[p * 256 + i] = uint8_t(values[i] >> (8 * p));
}

void PaletteLookup::operator()(const uint8_t* s, uint8_t* d, int count) const {
    int i = 0;
#ifdef PIXEL_RUNS_X86
    if (m_level == VectorLevel::kBytePermutes)
        i = LookupTo32Vbmi(m_planes, s, d, count);
    else if (m_level == VectorLevel::kAvx2)
        i = LookupTo32Avx2<1>(m_values, s, 1, d, count);
    d += 4 * i;
#endif
    // One table read a pixel, four indices a load and four colours a store.
    for (; i + 4 <= count; i += 4, d += 16) {
        uint32_t four;
        std::memcpy(&four, s + i, 4);
        const uint32_t v[4] = {m_values[four & 0xFF], m_values[(four >> 8) & 0xFF], m_values[(four >> 16) & 0xFF],
                               m_values[four >> 24]};
        std::memcpy(d, v, 16);
    }
    for (; i < count; ++i, d += 4) std::memcpy(d, &m_values[s[i]], 4);
}

void PaletteLookup::Samples(const uint8_t* s, int step, uint8_t* d, int count) const {
    int k = 0;
#ifdef PIXEL_RUNS_X86
    if (m_level == VectorLevel::kBytePermutes) {
        // Picked a chunk at a time into a buffer, then looked up as a run.
        constexpr int kChunk = 512;
        uint8_t samples[kChunk + 64];
        for (int k0 = 0; k0 < count; k0 += kChunk) {
            const uint8_t* from = s + size_t(k0) * size_t(step);
            const int m = std::min(kChunk, count - k0);
            int j = GatherBytesVbmi(from, step, m, samples);
            for (; j < m; ++j) samples[j] = from[size_t(j) * size_t(step)];
            (*this)(samples, d + size_t(k0) * 4, m);
        }
        return;
    }
    if (m_level == VectorLevel::kAvx2) {
        k = step == 4 ? LookupTo32Avx2<4>(m_values, s, step, d, count) : LookupTo32Avx2<0>(m_values, s, step, d, count);
        d += 4 * k;
    }
#endif
    for (; k < count; ++k, d += 4) std::memcpy(d, &m_values[s[size_t(k) * size_t(step)]], 4);
}

}  // namespace PixelRuns
