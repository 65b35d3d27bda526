// Filters and substitutions through the engine as the effect commands call
// them: blur strong (5 x 5, divisor 28) over a 4096 x 4096 true-colour
// image (compare with Pillow's ImageFilter.Kernel((5, 5), weights, 28) on
// the same image, run outside), and a 16-entry true-colour substitution
// against a plain first-match loop in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/undo/UndoTestView.h"
#include "effects/FilterEffects.h"
#include "effects/SubstitutionEffects.h"

namespace {

constexpr int kSide = 4096;

void Noise(CLayer& layer) {
    uint32_t seed = 12345;
    uint8_t* p = layer.GetPixels();
    for (size_t i = 0; i < layer.GetPixelBytes(); ++i) {
        seed = seed * 1103515245u + 12345u;
        p[i] = uint8_t((seed >> 24) & 0xF0);
    }
}

void BM_BlurStrong(benchmark::State& state) {
    UndoTestView view(kSide, kSide, 24);
    Noise(view.Layer(0));
    CUndoRedoImageEffectFilter::Kernel kernel;
    CUndoRedoImageEffectFilter::GetKernel(1, kernel);
    std::vector<uint8_t> mask(size_t(kSide) * kSide, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(CImageEditor::ApplyConvolutionFilter(
            *view.engine, view.Layer(0).GetPixels(), CSize(kSide, kSide), mask.data(), kernel.weights.data(),
            kernel.size, kernel.divisor, kernel.addend, nullptr, CPoint(), &view.Page()));
}
BENCHMARK(BM_BlurStrong)->Unit(benchmark::kMillisecond);

// Sixteen greys of the noise (0x00, 0x10, ... 0xF0 on every channel) -> others.
std::vector<uint32_t> Colors(int shift) {
    std::vector<uint32_t> colors;
    for (int k = 0; k < 16; ++k)
        colors.push_back(CRgbi::FromRgb(uint8_t(k * 16 + shift), uint8_t(k * 16), 0).ToValue());
    return colors;
}

void BM_Substitute16(benchmark::State& state) {
    UndoTestView view(kSide, kSide, 24);
    Noise(view.Layer(0));
    std::vector<uint8_t> mask(size_t(kSide) * kSide, 1);
    const std::vector<uint32_t> before = Colors(0), after = Colors(1);
    for (auto _ : state)
        view.engine->SubstituteColors(view.Layer(0).GetPixels(), CSize(kSide, kSide), mask.data(), before.data(),
                                      after.data(), 16, nullptr);
}
BENCHMARK(BM_Substitute16)->Unit(benchmark::kMillisecond);

void BM_PlainFirstMatch16(benchmark::State& state) {
    UndoTestView view(kSide, kSide, 24);
    Noise(view.Layer(0));
    std::vector<uint8_t> mask(size_t(kSide) * kSide, 1);
    const std::vector<uint32_t> before = Colors(0), after = Colors(1);
    for (auto _ : state) {
        uint8_t* p = view.Layer(0).GetPixels();
        for (size_t i = 0; i < mask.size(); ++i, p += 3) {
            if (!mask[i]) continue;
            const uint32_t c = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            for (int k = 0; k < 16; ++k)
                if ((before[size_t(k)] & 0xFFFFFF) == c) {
                    p[0] = uint8_t(after[size_t(k)]);
                    p[1] = uint8_t(after[size_t(k)] >> 8);
                    p[2] = uint8_t(after[size_t(k)] >> 16);
                    break;
                }
        }
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_PlainFirstMatch16)->Unit(benchmark::kMillisecond);

}  // namespace
