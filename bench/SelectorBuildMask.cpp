// Filling a traced outline: a 2000 x 2000 spiral whose wall holds a few
// hundred thousand single-cell enclosed holes.
#include <benchmark/benchmark.h>

#include "../tests/core/SpiralOutline.h"
#include "core/CImageSelector.h"

static void BM_BuildMaskSpiralWithHoles(benchmark::State& state) {
    const SpiralOutline spiral = MakeSpiralOutline(int(state.range(0)));
    SpiralShape shape(spiral);
    CImageSelector selector;
    for (auto _ : state) {
        state.PauseTiming();
        selector.Reset();
        selector.AddShape(shape, {0, 0}, {0, 0}, 1, 1, false, nullptr);
        state.ResumeTiming();
        std::vector<uint8_t> mask = selector.BuildMask(false);
        benchmark::DoNotOptimize(mask.data());
    }
    state.counters["holes"] = double(spiral.holeCount);
}
BENCHMARK(BM_BuildMaskSpiralWithHoles)->Arg(2000)->Unit(benchmark::kMillisecond);
