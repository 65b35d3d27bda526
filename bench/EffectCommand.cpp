// An effect command's Execute against the bare work it stands on: the mask
// effect over a 4096 x 4096 true-colour layer (a compressed copy kept, one
// pass over the cells) against compress2 plus a plain per-cell loop, and
// interpolated doubling of a 2048 x 2048 layer (compare with Pillow's
// BILINEAR resize of the same size, run outside).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <vector>

#include "../tests/undo/UndoTestView.h"
#include "effects/ColorEffects.h"
#include "effects/GeometricEffects.h"
#include "engine/BufferTransforms.h"

namespace {

void Noise(CLayer& layer) {
    uint32_t seed = 12345;
    uint8_t* p = layer.GetPixels();
    for (size_t i = 0; i < layer.GetPixelBytes(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // Runs of equal bytes, as drawn pictures have.
        p[i] = uint8_t((seed >> 24) & 0xF0);
    }
}

void BM_MaskEffectExecute(benchmark::State& state) {
    UndoTestView view(4096, 4096, 24);
    Noise(view.Layer(0));
    for (auto _ : state) {
        CUndoRedoImageEffectMask command(&view);
        benchmark::DoNotOptimize(command.Execute());
    }
}
BENCHMARK(BM_MaskEffectExecute)->Unit(benchmark::kMillisecond);

void BM_Compress2AndLoop(benchmark::State& state) {
    UndoTestView view(4096, 4096, 24);
    Noise(view.Layer(0));
    CLayer& layer = view.Layer(0);
    std::vector<uint8_t> out(compressBound(uLong(layer.GetPixelBytes())));
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        compress2(out.data(), &size, layer.GetPixels(), uLong(layer.GetPixelBytes()), Z_DEFAULT_COMPRESSION);
        uint8_t* p = layer.GetPixels();
        for (size_t i = 0; i < layer.GetPixelBytes(); i += 3) {
            const bool back = p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 0;
            p[i] = p[i + 1] = p[i + 2] = back ? 255 : 0;
        }
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_Compress2AndLoop)->Unit(benchmark::kMillisecond);

void BM_InterpolatedDoubling(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<UndoTestView>(2048, 2048, 24);
        Noise(view->Layer(0));
        CUndoRedoImageEffectScaling command(CUndoRedoImageEffectScaling::kToSize, CSize(4096, 4096), true, view.get());
        state.ResumeTiming();
        benchmark::DoNotOptimize(command.Execute());
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InterpolatedDoubling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// The engine's interpolated resize alone, for the framework's share above.
void BM_ScaleImageBufferAlone(benchmark::State& state) {
    UndoTestView view(2048, 2048, 24);
    Noise(view.Layer(0));
    std::vector<uint8_t> mask(size_t(2048) * 2048, 1), out, outMask;
    for (auto _ : state) {
        ScaleImageBuffer(*view.engine, view.Layer(0).GetPixels(), CSize(2048, 2048), mask.data(), out,
                         CSize(4096, 4096), outMask, nullptr, CPoint(), nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ScaleImageBufferAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
