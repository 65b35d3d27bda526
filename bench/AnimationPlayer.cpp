// One player frame: 64 parts of 64 x 64 composed onto a 1024 x 1024 canvas
// through the engine, then shown at zoom 2 in a 2048 x 2048 back buffer;
// beside it the yardstick: a plain copy loop of the same part pixels plus a
// memcpy of the back buffer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../tests/engine/EngineTestView.h"
#include "capture/PlayerCanvas.h"
#include "engine/CImageEditor.h"

namespace {
// The side lengths depend on each other: kParts must stay 64, since SourceOf lays the parts out in
// 8 columns and 8 rows of a 512-pixel source. A part number of 64 or above would address rows
// below it.
constexpr int kPart = 64;
constexpr int kParts = 64;
constexpr int kCanvas = 1024;
constexpr int kZoom = 2;
constexpr int kBuffer = kCanvas * kZoom;
constexpr int kSourceSide = kPart * 8;

struct Scene {
    Scene()
        : view(kSourceSide, kSourceSide, 24),
          canvas(size_t(kCanvas) * kCanvas * 3),
          buffer(size_t(kBuffer) * kBuffer * 4) {
        CLayer& layer = view.Layer(0);
        // The fixed seed gives the same pixels in each run. The top byte of the state is stored
        // because the low bits of such a generator repeat after short periods.
        uint32_t seed = 777;
        for (size_t i = 0; i < layer.GetPixelBytes(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            layer.GetPixels()[i] = uint8_t(seed >> 24);
        }
        view.Start();
    }
    // Part k: source cell k of the 8 x 8 grid, placed on a 16-pixel stagger.
    CPoint SourceOf(int k) const { return CPoint((k % 8) * kPart, (k / 8) * kPart); }
    // Columns are 120 pixels apart and each row moves 2 pixels further right. Part 63 lands at
    // (854, 840) and ends at (918, 904), inside the canvas; CopyYardstick's unchecked loop relies
    // on that.
    CPoint DestOf(int k) const { return CPoint((k % 8) * 120 + (k / 8) * 2, (k / 8) * 120); }

    EngineTestView view;
    std::vector<uint8_t> canvas;
    std::vector<uint8_t> buffer;
};

void BM_PlayerFrame(benchmark::State& state) {
    Scene scene;
    CImageEditor& engine = *scene.view.engine;
    const uint8_t* pixels = scene.view.Layer(0).GetPixels();
    for (auto _ : state) {
        FillCanvasColor(scene.canvas.data(), CSize(kCanvas, kCanvas), 0xFFFFFF);
        // With 120 pixels between 64-pixel parts none overlap, so the last-to-first order does not
        // change the picture.
        for (int k = kParts - 1; k >= 0; --k) {
            const CPoint src = scene.SourceOf(k);
            CPoint position = scene.DestOf(k);
            engine.CompositePart(scene.canvas.data(), CSize(kCanvas, kCanvas), nullptr, position,
                                 pixels + (size_t(src.y) * kSourceSide + size_t(src.x)) * 3, kSourceSide, kPart, kPart,
                                 0, 0, 0, 100, false, nullptr, scene.view.data.GetFrameCoordinateSystem());
        }
        // The row stride is given in bytes: 2048 pixels of 4 bytes, or 8192.
        RenderTiles(scene.buffer.data(), CSize(kBuffer, kBuffer), ptrdiff_t(kBuffer) * 4, 4, scene.canvas.data(),
                    CSize(kCanvas, kCanvas), CPoint(0, 0), kZoom);
        benchmark::DoNotOptimize(scene.buffer.data());
    }
}

// The two halves of a player frame apart.
void BM_PlayerBlitOnly(benchmark::State& state) {
    // Nothing is composed here, so the canvas keeps the zeros its vector was created with.
    Scene scene;
    for (auto _ : state) {
        RenderTiles(scene.buffer.data(), CSize(kBuffer, kBuffer), ptrdiff_t(kBuffer) * 4, 4, scene.canvas.data(),
                    CSize(kCanvas, kCanvas), CPoint(0, 0), kZoom);
        benchmark::DoNotOptimize(scene.buffer.data());
    }
}

void BM_CopyYardstick(benchmark::State& state) {
    Scene scene;
    const uint8_t* pixels = scene.view.Layer(0).GetPixels();
    // Allocated and zeroed before the loop, so page faults on first touch are not timed.
    std::vector<uint8_t> target(scene.buffer.size());
    for (auto _ : state) {
        for (int k = kParts - 1; k >= 0; --k) {
            const CPoint src = scene.SourceOf(k), dst = scene.DestOf(k);
            for (int y = 0; y < kPart; ++y) {
                // Offsets count 3 bytes per pixel. For part 9, row 0, the source cell (64, 64)
                // gives (64 * 512 + 64) * 3 = 98496, and the destination (122, 120) gives (120 *
                // 1024 + 122) * 3 = 369006.
                const uint8_t* from = pixels + (size_t(src.y + y) * kSourceSide + size_t(src.x)) * 3;
                uint8_t* to = scene.canvas.data() + (size_t(dst.y + y) * kCanvas + size_t(dst.x)) * 3;
                for (int x = 0; x < kPart * 3; ++x) to[x] = from[x];
            }
        }
        std::memcpy(target.data(), scene.buffer.data(), scene.buffer.size());
        benchmark::DoNotOptimize(scene.canvas.data());
        benchmark::DoNotOptimize(target.data());
    }
}

BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerBlitOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyYardstick)->Unit(benchmark::kMillisecond);
}  // namespace
