// GIF coding of a 100-frame 640 x 480 animation (full frames, 64 colours:
// a tiled background, moving sprites and a dithered band), beside gifsicle
// on the same file. gifsicle runs as a subprocess, so its figures include
// its start-up (about a millisecond):
//   Gifsicle/Decode   "--crop 0,0+1x1": every frame is uncompressed, almost
//                     nothing is written;
//   Gifsicle/Recode   "--flip-horizontal": every frame is uncompressed,
//                     flipped and compressed again.
// Our decode compares with Gifsicle/Decode; our encode with the difference
// Recode - Decode.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/CGifFile.h"
#include "files/CGifInfo.h"
#include "platform/CFile.h"

namespace {

// Draws one deterministic animation and measures its encoding and decoding beside gifsicle runs on
// the same data. The frames, the encoded bytes and the temporary file are each made on first use
// and kept in function statics, the file from the bytes and the bytes from the frames. Every
// benchmark fetches what it needs before its loop, so this preparation stays out of the timings.
constexpr int kWidth = 640, kHeight = 480, kFrames = 100, kColors = 64;
const char* kGifsicle = "/usr/bin/gifsicle";

// Advances the caller's seed and returns its upper 16 bits, since the low bits of such a generator
// repeat with short periods.
uint32_t Next(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
}

// Seeding from the frame number makes a frame's pixels depend on nothing else, so each run codes
// the same data.
void DrawFrame(uint8_t* pixels, int frame) {
    uint32_t seed = 17u + uint32_t(frame);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t c = uint8_t(((x / 16) + (y / 16)) % 4);                                      // tiles
            // The band's indices run from 8 to 17: at x = 3, y = 400, frame 0 the sum 403 % 7 is
            // 4, giving 12 plus a noise value of 0 to 3.
            if (y >= 400 && y < 440) c = uint8_t(8 + ((x + y + frame) % 7) + (Next(seed) & 3));  // dither
            pixels[size_t(y) * kWidth + size_t(x)] = c;
        }
    for (int s = 0; s < 12; ++s) {  // sprites
        // The moduli keep sprites inside the frame: sx is at most 607 and sy at most 359, so the
        // lowest sprite row is 390, above the dithered band. Sprite 2 in frame 10 lands at (156,
        // 94).
        const int sx = (s * 53 + frame * (3 + s)) % (kWidth - 32), sy = (s * 37 + frame * 2) % (kHeight - 120);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 200)
                    pixels[size_t(sy + y) * kWidth + size_t(sx + x)] = uint8_t(16 + s * 3 + (x + y) / 16);
    }
}

const CGifInfo& Animation() {
    static CGifInfo set;
    // The image count marks whether the set has been built; later calls return the same object.
    if (set.GetImageCount() == 0) {
        std::vector<RGBQUAD> table(kColors);
        for (int i = 0; i < kColors; ++i)
            table[size_t(i)] = RGBQUAD{uint8_t(i * 4), uint8_t(255 - i * 3), uint8_t(i * 9), 0};
        set.SetGlobalPalette(table, 0);
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight);
        for (int f = 0; f < kFrames; ++f) {
            DrawFrame(pixels.data(), f);
            CGifImageInfo& image = set.AddImage();
            image.m_rect = CRect(0, 0, kWidth, kHeight);
            image.m_delay = 4;
            image.m_disposal = 1;
            image.SetPixels(pixels.data());
        }
    }
    return set;
}

const std::vector<uint8_t>& EncodedAnimation() {
    static std::vector<uint8_t> bytes;
    if (bytes.empty()) {
        CGifFile gif;
        gif.Encode(Animation(), 1, bytes);
    }
    return bytes;
}

const std::string& AnimationFile() {
    static std::string path;
    if (path.empty()) {
        // The process id keeps benchmark processes running at the same time from sharing a file.
        path = (std::filesystem::temp_directory_path() / ("ruvo2_bench_gif_" + std::to_string(getpid()) + ".gif"))
                   .string();
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(EncodedAnimation().data(), 1, EncodedAnimation().size(), f);
            std::fclose(f);
        }
        // The handler is registered after path is constructed, so at exit it runs before path is
        // destroyed.
        std::atexit([] { std::filesystem::remove(path); });
    }
    return path;
}

void Encode(benchmark::State& state) {
    const CGifInfo& set = Animation();
    CGifFile gif;
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        gif.Encode(set, 1, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(bytes.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

void Decode(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = EncodedAnimation();
    CGifFile gif;
    for (auto _ : state) {
        CMemFile file(bytes.data(), bytes.size());
        CGifInfo set;
        if (!gif.Read(set, file, false)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(set.GetImage(kFrames - 1).GetPixels());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

void RunGifsicle(benchmark::State& state, const std::string& arguments) {
    if (access(kGifsicle, X_OK) != 0) {
        state.SkipWithError("gifsicle is not installed");
        return;
    }
    // Building the command also creates the input file, before timing starts.
    const std::string command = std::string(kGifsicle) + " " + arguments + " " + AnimationFile() + " -o /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("gifsicle failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

void GifsicleDecode(benchmark::State& state) { RunGifsicle(state, "--crop 0,0+1x1"); }
void GifsicleRecode(benchmark::State& state) { RunGifsicle(state, "--flip-horizontal"); }

}  // namespace

BENCHMARK(Encode)->Name("Gif/Encode")->Unit(benchmark::kMillisecond);
BENCHMARK(Decode)->Name("Gif/Decode")->Unit(benchmark::kMillisecond);
// Real time is used because gifsicle's work happens in a child process, outside this process's own
// CPU time.
BENCHMARK(GifsicleDecode)->Name("Gifsicle/Decode")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GifsicleRecode)->Name("Gifsicle/Recode")->Unit(benchmark::kMillisecond)->UseRealTime();
