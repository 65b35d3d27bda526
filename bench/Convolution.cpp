// A 7 x 7 convolution (the custom filter's largest kernel) over a 4096 x 4096
// true-colour layer: the whole layer with a mask of all ones, and an
// elliptic selection piece of the same size, whose border pixels test every
// sample against the mask. Both include all the effect does to the layer
// (the filter, the colour precision). The indexed layer adds the passage
// through the work image (to 24 bits, the filter, the store into the
// palette, the copy back).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../tests/engine/EngineTestView.h"
#include "engine/EngineSettings.h"

namespace {
constexpr int kSize = 4096;

// A Gaussian-like 7 x 7 kernel: the outer product of 1 6 15 20 15 6 1.
std::vector<int32_t> Kernel() {
    const int32_t row[7] = {1, 6, 15, 20, 15, 6, 1};
    std::vector<int32_t> k;
    for (int32_t a : row)
        for (int32_t b : row) k.push_back(a * b);
    return k;
}

void Convolve(benchmark::State& state, bool ellipse, int depth = 24) {
    EngineTestView view(kSize, kSize, depth);
    CImageEditor& engine = view.Start();
    std::vector<uint8_t> image(size_t(kSize) * kSize * size_t(depth / 8));
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t((i * 2654435761u) >> 13);
    std::vector<uint8_t> mask(size_t(kSize) * kSize, 1);
    if (ellipse)
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const double u = (x + 0.5) / kSize * 2 - 1, v = (y + 0.5) / kSize * 2 - 1;
                mask[size_t(y) * kSize + size_t(x)] = u * u + v * v <= 1.0;
            }
    const std::vector<int32_t> kernel = Kernel();
    std::vector<uint8_t> buffer(image.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(buffer.data(), image.data(), image.size());
        state.ResumeTiming();
        CImageEditor::ApplyConvolutionFilter(engine, buffer.data(), CSize(kSize, kSize), mask.data(), kernel.data(),
                                             CSize(7, 7), 4096, 0, nullptr, CPoint(), nullptr);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSize) * kSize);
}

void BM_Convolution7x7WholeLayer(benchmark::State& state) { Convolve(state, false); }
void BM_Convolution7x7EllipticPiece(benchmark::State& state) { Convolve(state, true); }
void BM_Convolution7x7IndexedLayer(benchmark::State& state) { Convolve(state, false, 8); }
}  // namespace

BENCHMARK(BM_Convolution7x7WholeLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convolution7x7EllipticPiece)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convolution7x7IndexedLayer)->Unit(benchmark::kMillisecond);
