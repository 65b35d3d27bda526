// A radial gradation of 4096 x 4096 pixels rendered into a 24-bit section,
// beside a plain loop over the same pixels with the same arc tangent and
// colour lookup writing straight into the section, to show what the painter
// adds per pixel.
#include <benchmark/benchmark.h>

#include <cmath>

#include "effects/CImageGradationData.h"
#include "effects/RenderGradation.h"
#include "engine/CDibSection.h"

namespace {

constexpr int kSide = 4096;

CImageGradationData Fire() {
    CImageGradationData g;
    g.GetRgbGradation().FromText("fire,4,0,ffffff,30,edffa9,68,ff6b00,100,890000");
    g.Kind = CImageGradationData::kRadial;
    g.UseColorMode = CImageGradationData::kCustomRgb;
    return g;
}

void BM_RenderRadial(benchmark::State& state) {
    const CImageGradationData g = Fire();
    CDibSection dib;
    dib.CreateEx(kSide, kSide, 24);
    for (auto _ : state) {
        RenderGradation(nullptr, dib, CSize(), g, nullptr, false, CPoint());
        benchmark::DoNotOptimize(dib.GetPixels());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_RenderRadial)->Unit(benchmark::kMillisecond);

void BM_PlainRadialLoop(benchmark::State& state) {
    const CImageGradationData g = Fire();
    const CRgbGradationData& stops = g.GetRgbGradation();
    CDibSection dib;
    dib.CreateEx(kSide, kSide, 24);
    const float pi = 4.0f * std::atan(1.0f), angle = g.AngleRadiance, cx = kSide / 2.0f, cy = kSide / 2.0f;
    for (auto _ : state) {
        for (int i = 0; i < kSide; ++i) {
            uint8_t* row = dib.GetRow(i);
            for (int j = 0; j < kSide; ++j) {
                float a = std::atan2(cy - float(i), float(j) - cx) * (180.0f / pi) - angle;
                while (a < 0) a += 360;
                if (a >= 180) a = 360 - a;
                const CRgb c = stops.GetColorAt(100.0f - 100.0f * a / 180.0f);
                row[j * 3] = c.blue, row[j * 3 + 1] = c.green, row[j * 3 + 2] = c.red;
            }
        }
        benchmark::DoNotOptimize(dib.GetPixels());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PlainRadialLoop)->Unit(benchmark::kMillisecond);

}  // namespace
