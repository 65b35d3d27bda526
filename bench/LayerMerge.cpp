// Composing 8 layers of 4096 x 4096 at 24 bits as the layer merge does it
// (the lowest copied, each upper one drawn over it with the background
// colour as the key, through the engine's keyed copy), beside a plain
// keyed-copy loop over the same buffers as the yardstick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../tests/engine/EngineTestView.h"
#include "layers/CUndoRedoLayerBond.h"

namespace {

constexpr int kSide = 4096, kLayers = 8;

// Noise with a third of the pixels the key (black), so both paths branch.
class MergeView {
public:
    MergeView() : m_view(kSide, kSide, 24) {
        for (int i = 1; i < kLayers; ++i) m_view.Page().AddLayer(i);
        uint32_t seed = 12345;
        for (int l = 0; l < kLayers; ++l) {
            uint8_t* p = m_view.Layer(l).GetPixels();
            for (size_t i = 0; i < size_t(kSide) * kSide; ++i, p += 3) {
                seed = seed * 1664525u + 1013904223u;
                const bool key = (seed >> 30) == 0;
                p[0] = key ? 0 : uint8_t(seed >> 8) | 1;
                p[1] = key ? 0 : uint8_t(seed >> 16);
                p[2] = key ? 0 : uint8_t(seed >> 24);
            }
        }
        m_view.Start();
        for (int i = 0; i < kLayers; ++i) indices.push_back(unsigned(i));
    }
    CImageEditor& Engine() { return *m_view.engine; }
    CPage& Page() { return m_view.Page(); }
    std::vector<unsigned> indices;

private:
    EngineTestView m_view;
};

MergeView& View() {
    static MergeView view;
    return view;
}

void BM_ComposeLayers(benchmark::State& state) {
    MergeView& view = View();
    for (auto _ : state) {
        CPixelBuffer composed = ComposeLayers(view.Engine(), view.Page(), view.indices, 0);
        benchmark::DoNotOptimize(composed.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kLayers * kSide * kSide * 3);
}

void BM_PlainKeyedLoop(benchmark::State& state) {
    MergeView& view = View();
    const size_t pixels = size_t(kSide) * kSide;
    for (auto _ : state) {
        CPixelBuffer composed = AllocatePixelBuffer(pixels * 3);
        std::memcpy(composed.get(), view.Page().GetLayer(kLayers - 1)->GetPixels(), pixels * 3);
        for (int l = kLayers - 2; l >= 0; --l) {
            const uint8_t* src = view.Page().GetLayer(l)->GetPixels();
            uint8_t* dst = composed.get();
            for (size_t i = 0; i < pixels; ++i, src += 3, dst += 3)
                if (src[0] | src[1] | src[2]) {
                    dst[0] = src[0];
                    dst[1] = src[1];
                    dst[2] = src[2];
                }
        }
        benchmark::DoNotOptimize(composed.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kLayers * kSide * kSide * 3);
}

BENCHMARK(BM_ComposeLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainKeyedLoop)->Unit(benchmark::kMillisecond);

}  // namespace
