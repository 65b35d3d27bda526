// The window rules of the selection shape commands on a 2000 x 2000
// selection at size 100, beside a plain loop that counts the selected cells
// (the floor any rule over the mask pays).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "undo/SelectionShapes.h"

namespace {

constexpr int kSide = 2000;
constexpr int kSize = 100;

// A disc-shaped selection with a rectangular hole.
const std::vector<uint8_t>& Mask() {
    static const std::vector<uint8_t> mask = [] {
        std::vector<uint8_t> m(size_t(kSide) * kSide);
        const int c = kSide / 2;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool disc = (x - c) * (x - c) + (y - c) * (y - c) < c * c;
                const bool hole = x > 800 && x < 1100 && y > 700 && y < 1300;
                m[size_t(y) * kSide + size_t(x)] = disc && !hole;
            }
        return m;
    }();
    return mask;
}

void CountSelected(benchmark::State& state) {
    const std::vector<uint8_t>& mask = Mask();
    for (auto _ : state) {
        size_t count = 0;
        for (uint8_t cell : mask) count += cell == 1;
        benchmark::DoNotOptimize(count);
    }
}

void Shrink(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MarkErodedCells(Mask().data(), kSide, kSide, kSize));
}

void Border(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<uint8_t> eroded = MarkErodedCells(Mask().data(), kSide, kSide, kSize);
        for (uint8_t& cell : eroded) cell = cell ? 0 : 1;
        CRect rect(0, 0, kSide, kSide);
        TrimMaskToBounds(eroded, rect);
        benchmark::DoNotOptimize(eroded);
    }
}

void Blur(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BlurMask(Mask().data(), kSide, kSide, kSize));
}

}  // namespace

BENCHMARK(CountSelected)->Unit(benchmark::kMillisecond);
BENCHMARK(Shrink)->Unit(benchmark::kMillisecond);
BENCHMARK(Border)->Unit(benchmark::kMillisecond);
BENCHMARK(Blur)->Unit(benchmark::kMillisecond);
