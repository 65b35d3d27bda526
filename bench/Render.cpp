// A full redraw of a 1920 x 1080 view over a 4096 x 4096 page into a 32-bit
// screen bitmap (8 MB), for an indexed and a true-colour page at zoom 1,
// zoom 4 with the main and spacing grids, and reduced to 1/4; beside it a
// memcpy of a buffer of the same size as the yardstick. Each row's label
// names the vector path it ran; RUVO2_SIMD=avx2 (or ssse3, scalar) forces a
// narrower path than the processor's widest.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../tests/engine/EngineTestView.h"
#include "engine/EngineSettings.h"
#include "engine/VectorLevel.h"

namespace {
constexpr int kPage = 4096;
const CSize kClient{1920, 1080};

class RenderView {
public:
    RenderView(int depth, int zoom, bool screen32) : m_view(kPage, kPage, depth) {
        EngineSettings& s = GetEngineSettings();
        s = EngineSettings();
        s.view32Bit = screen32;
        s.grids[EngineSettings::kGridSmall].Limit = 4;
        s.grids[EngineSettings::kGridMedium].Limit = 4;
        s.zoom.autoWindowSize = false;
        m_view.clientSize = kClient;
        // Noise, so that no colour is special.
        CLayer& layer = m_view.Layer(0);
        uint32_t seed = 12345;
        for (size_t i = 0; i < layer.GetPixelBytes(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            layer.GetPixels()[i] = uint8_t(seed >> 24);
        }
        CImageEditor& engine = m_view.Start();
        engine.SetZoom(zoom, nullptr, false, false, false, false);
        for (int i = 0; i < 3; ++i) engine.UpdateScrollBars();
        engine.ScrollTo(1000, 1000, false, false);
    }
    CImageEditor& Engine() { return *m_view.engine; }
    void ForgetBlits() { m_view.blits.clear(); }

private:
    EngineTestView m_view;
};

void BM_FullRedraw(benchmark::State& state) {
    RenderView view(int(state.range(0)), int(state.range(1)), state.range(2) != 0);
    CImageEditor& engine = view.Engine();
    for (auto _ : state) {
        engine.RedrawImage();
        benchmark::DoNotOptimize(engine.GetScreenDib().GetPixels());
        view.ForgetBlits();
    }
    const CDibSection& dib = engine.GetScreenDib();
    state.SetBytesProcessed(int64_t(state.iterations()) * kClient.cx * kClient.cy * dib.GetBytesPerPixel());
    state.counters["main grid"] = engine.IsMainGridShown() ? 1 : 0;
    state.SetLabel(VectorLevel::Name(VectorLevel::Current()));
    GetEngineSettings() = EngineSettings();
}

void BM_MemcpyScreen(benchmark::State& state) {
    const size_t bytes = size_t(kClient.cx) * size_t(kClient.cy) * size_t(state.range(0));
    std::vector<uint8_t> from(bytes, 1), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
}  // namespace

// Arguments: page bits, zoom, 32-bit screen.
BENCHMARK(BM_MemcpyScreen)->Arg(4)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedraw)
    ->Args({8, 1, 1})
    ->Args({24, 1, 1})
    ->Args({8, 4, 1})
    ->Args({24, 4, 1})
    ->Args({8, -4, 1})
    ->Args({24, -4, 1})
    ->Args({8, 1, 0})
    ->Args({24, 1, 0})
    ->ArgNames({"bits", "zoom", "screen32"})
    ->Unit(benchmark::kMillisecond);

namespace {
void BM_RenderRectOnly(benchmark::State& state) {
    RenderView view(int(state.range(0)), int(state.range(1)), true);
    CImageEditor& engine = view.Engine();
    CRect rect(0, 0, kPage, kPage);
    engine.ClipRectToVisibleArea(rect);
    for (auto _ : state) {
        engine.RenderRect(rect.left, rect.top, rect.Width(), rect.Height(), engine.IsMainGridShown());
        benchmark::DoNotOptimize(engine.GetScreenDib().GetPixels());
    }
    state.SetLabel(VectorLevel::Name(VectorLevel::Current()));
    GetEngineSettings() = EngineSettings();
}
}  // namespace
BENCHMARK(BM_RenderRectOnly)
    ->Args({8, 1})
    ->Args({24, 1})
    ->Args({8, 4})
    ->Args({24, -4})
    ->Unit(benchmark::kMillisecond);
