// Colour reduction of a generated 1920 x 1080 picture (gradients and noise)
// to 256 colours by median cut with Floyd-Steinberg diffusion (level 100).
// BM_PillowQuantize times Pillow's quantize(256, MEDIANCUT, FLOYDSTEINBERG)
// on the same picture in the same run (through /usr/bin/python3); the reduction
// should stay within twice its time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "effects/CReduceColor.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

const std::vector<uint8_t>& Picture() {
    static const std::vector<uint8_t> bgr = [] {
        std::vector<uint8_t> p(size_t(kWidth) * kHeight * 3);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> noise(-12, 12);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* c = &p[(size_t(y) * kWidth + size_t(x)) * 3];
                const int v[3] = {x * 255 / kWidth, y * 255 / kHeight, (x + y) * 255 / (kWidth + kHeight)};
                for (int ch = 0; ch < 3; ++ch) c[ch] = uint8_t(std::clamp(v[ch] + noise(random), 0, 255));
            }
        return p;
    }();
    return bgr;
}

void BM_ReduceMedianCutFloydSteinberg(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CRuvo2Data data;
        data.Create(kWidth, kHeight, 24, 256, 0, true);
        std::memcpy(data.GetPage(0)->GetLayer(0)->GetPixels(), Picture().data(), Picture().size());
        CReduceColor::Params params;
        params.ditherKind = 2;
        params.level = 100;
        state.ResumeTiming();
        benchmark::DoNotOptimize(CReduceColor(params).Execute(data));
    }
}
BENCHMARK(BM_ReduceMedianCutFloydSteinberg)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same picture written raw for python3; only the quantize call is timed.
void BM_PillowQuantize(benchmark::State& state) {
    const std::string raw = "/tmp/ruvo2-bench-reduce.raw";
    if (FILE* f = std::fopen(raw.c_str(), "wb")) {
        std::fwrite(Picture().data(), 1, Picture().size(), f);
        std::fclose(f);
    }
    const std::string script =
        "/usr/bin/python3 -c \"import time;from PIL import Image;"
        "im=Image.frombytes('RGB',(1920,1080),open('" +
        raw +
        "','rb').read(),'raw','BGR');t=time.perf_counter();"
        "im.quantize(256,Image.Quantize.MEDIANCUT,dither=Image.Dither.FLOYDSTEINBERG);"
        "print(time.perf_counter()-t)\"";
    for (auto _ : state) {
        FILE* pipe = popen(script.c_str(), "r");
        double seconds = 0.0;
        if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) {
            if (pipe) pclose(pipe);
            state.SkipWithError("python3 with Pillow is not available");
            break;
        }
        pclose(pipe);
        state.SetIterationTime(seconds);
    }
    std::remove(raw.c_str());
}
BENCHMARK(BM_PillowQuantize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
