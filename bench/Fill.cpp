// The flood fill on an 8000 x 8000 indexed image that is one region: time
// and the peak memory allocated during the call beyond what was held before
// it, for the engine's fill (scan, mask, edge styles, transfer), its scan alone, and a
// plain scanline fill with a stack of seed points written here for
// comparison. A comb (one region of 4000 teeth) shows the stacks under a
// ragged edge.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "../tests/engine/EngineTestView.h"
#include "engine/EngineSettings.h"

namespace {
std::atomic<size_t> g_current{0};
std::atomic<size_t> g_peak{0};
constexpr size_t kHeader = 16;

void* Allocate(size_t size) {
    void* block = std::malloc(size + kHeader);
    if (!block) throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    const size_t now = g_current += size;
    size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
    return static_cast<char*>(block) + kHeader;
}

void Release(void* p) {
    if (!p) return;
    char* block = static_cast<char*>(p) - kHeader;
    g_current -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}
}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {
constexpr int kSize = 8000;
constexpr double kMiB = 1024.0 * 1024.0;

// Peak bytes allocated while f runs, beyond those held when it starts.
template <class F>
size_t PeakExtra(F f) {
    const size_t base = g_current.load();
    g_peak = base;
    f();
    return g_peak.load() - base;
}

// Arg 0: the whole image one colour; arg 1: a comb, teeth of one column
// between walls, joined along the top row.
void MakeImage(EngineTestView& view, int shape) {
    uint8_t* p = view.Layer(0).GetPixels();
    std::memset(p, 0, size_t(kSize) * kSize);
    if (shape == 1)
        for (int y = 1; y < kSize; ++y)
            for (int x = 1; x < kSize; x += 2) p[size_t(y) * kSize + size_t(x)] = 1;
}

// Args: the image (0 solid, 1 comb) and "FillStyle" (0 plain, 1 inner edge,
// 2 outer edge, 3 row, 4 column).
void BM_EngineFloodFill(benchmark::State& state) {
    GetEngineSettings() = EngineSettings();
    GetEngineSettings().fillStyle = uint8_t(state.range(1));
    EngineTestView view(kSize, kSize, 8);
    MakeImage(view, int(state.range(0)));
    CImageEditor& engine = view.Start();
    size_t peak = 0;
    uint8_t color = 0;
    for (auto _ : state) {
        // Each round refills the region its previous colour left.
        view.data.GetDrawColor().m_index = color = uint8_t(color == 2 ? 3 : 2);
        CRect changed;
        peak = std::max(peak, PeakExtra([&] { engine.FloodFill(CPoint(0, 0), 0, changed, false); }));
        benchmark::DoNotOptimize(changed);
    }
    state.counters["peak_extra_MiB"] = double(peak) / kMiB;
}
BENCHMARK(BM_EngineFloodFill)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({0, 3})
    ->Args({0, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

void BM_EngineScanOnly(benchmark::State& state) {
    GetEngineSettings() = EngineSettings();
    EngineTestView view(kSize, kSize, 8);
    MakeImage(view, int(state.range(0)));
    CImageEditor& engine = view.Start();
    const CRect clip(0, 0, kSize, kSize);
    std::vector<uint8_t> mask(size_t(kSize) * kSize);
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(mask.begin(), mask.end(), uint8_t(0));
        state.ResumeTiming();
        CRect bounds;
        peak = std::max(peak, PeakExtra([&] {
                            engine.ScanFillRegion(CPoint(0, 0), mask.data(), clip, view.Layer(0).GetPixels(), bounds,
                                                  true);
                        }));
        benchmark::DoNotOptimize(bounds);
    }
    state.counters["peak_extra_MiB"] = double(peak) / kMiB;
}
BENCHMARK(BM_EngineScanOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);

// The textbook scanline fill: pop a seed, extend its run left and right,
// mark it, and push one seed for every run of fillable cells above and below.
void PlainScanlineFill(const uint8_t* image, int w, int h, CPoint seed, uint8_t* mask) {
    const uint8_t value = image[size_t(seed.y) * w + seed.x];
    auto fillable = [&](int x, int y) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        return !mask[i] && image[i] == value;
    };
    std::vector<CPoint> stack{seed};
    while (!stack.empty()) {
        const CPoint p = stack.back();
        stack.pop_back();
        if (!fillable(p.x, p.y)) continue;
        int left = p.x, right = p.x;
        while (left > 0 && fillable(left - 1, p.y)) --left;
        while (right < w - 1 && fillable(right + 1, p.y)) ++right;
        std::memset(mask + size_t(p.y) * w + left, 1, size_t(right - left + 1));
        for (int y : {p.y - 1, p.y + 1}) {
            if (y < 0 || y >= h) continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool f = fillable(x, y);
                if (f && !inRun) stack.push_back(CPoint(x, y));
                inRun = f;
            }
        }
    }
}

void BM_PlainScanlineFill(benchmark::State& state) {
    EngineTestView view(kSize, kSize, 8);
    MakeImage(view, int(state.range(0)));
    std::vector<uint8_t> mask(size_t(kSize) * kSize);
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(mask.begin(), mask.end(), uint8_t(0));
        state.ResumeTiming();
        peak = std::max(peak, PeakExtra([&] {
                            PlainScanlineFill(view.Layer(0).GetPixels(), kSize, kSize, CPoint(0, 0), mask.data());
                        }));
        benchmark::DoNotOptimize(mask.data());
    }
    state.counters["peak_extra_MiB"] = double(peak) / kMiB;
}
BENCHMARK(BM_PlainScanlineFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);
}  // namespace
