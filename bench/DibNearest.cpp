// Nearest-colour mapping of a true-colour section onto a 256-colour table:
// few colours (pixel art) and many (a photograph-like gradient).
#include <benchmark/benchmark.h>

#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection8Bit.h"

namespace {

// Times MapNearestColors from a synthetic 512 x 512 true-colour section into an indexed one. Both
// sections and the colour table are prepared before the timed loop, so only the mapping is
// measured; the two wrappers choose the source pattern through manyColors.
void Map(benchmark::State& state, bool manyColors) {
    const int size = 512;
    CDibSection24Bit source;
    source.Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // In the tiled case x = 20, y = 9 gives (2 + 1) * 16 = 48.
            const int v = manyColors ? x ^ y : ((x / 8 + y / 8) % 16) * 16;
            source.SetPixel(x, y, {uint8_t(v), uint8_t(v * 3), uint8_t(x + y)});
        }
    CDibSection8Bit target;
    target.CreateEx(size, size, 8, 256);
    RGBQUAD table[256];
    // The products wrap at 256: entry 40 becomes 24, 8, 136.
    for (int j = 0; j < 256; ++j) table[j] = {uint8_t(j * 7), uint8_t(j * 13), uint8_t(j * 29), 0};
    target.SetColorTable(0, 256, table);
    for (auto _ : state) {
        target.MapNearestColors(source);
        benchmark::DoNotOptimize(target.GetPixels());
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}

void BM_MapNearestFewColors(benchmark::State& state) { Map(state, false); }
void BM_MapNearestManyColors(benchmark::State& state) { Map(state, true); }

}  // namespace

BENCHMARK(BM_MapNearestFewColors);
BENCHMARK(BM_MapNearestManyColors);
