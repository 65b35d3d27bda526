#pragma once
// Runs of image pixels converted to 0x00RRGGBB screen pixels with the widest
// vector instructions VectorLevel allows: palette indices looked up,
// three-byte pixels spread, and the samples of a reduced row picked out.
#include <cstdint>

#include "engine/VectorLevel.h"

namespace PixelRuns {

// Spreads the first pixels of a run of three-byte pixels to 0x00RRGGBB and
// answers how many it did; the caller does the rest one by one.
int SpreadBgrTo32(const uint8_t* s, uint8_t* d, int count);

// Three-byte pixels step bytes apart spread to 0x00RRGGBB; reads stay inside
// the run's three bytes a sample, stores inside its count pixels. Answers
// how many samples it did from the start: none without byte permutes, where
// the caller's four-byte reads are as quick.
int GatherPixels(const uint8_t* s, int step, int count, uint8_t* d);

// Indices through a palette of 0x00RRGGBB values to 32-bit pixels, with the
// level in use when it was made.
class PaletteLookup {
public:
    explicit PaletteLookup(const uint32_t* values);
    void operator()(const uint8_t* s, uint8_t* d, int count) const;
    // The indices s[0], s[step], ... count of them.
    void Samples(const uint8_t* s, int step, uint8_t* d, int count) const;

private:
    const uint32_t* m_values;
    VectorLevel::Level m_level;
    // The blue, green and red bytes of the 256 colours one plane after the
    // other, for byte permutes.
    alignas(64) uint8_t m_planes[3 * 256] = {};
};

}  // namespace PixelRuns
