// Aseprite files of 100 frames of four 256 x 256 layers (pixel-art content:
// tiles, a dithered band and moving shapes, every layer reaching its
// corners so each cel is the whole layer). Reading and writing the file in
// memory are measured beside bare zlib inflating and deflating the same
// 400 cel images at the same level, so the format's own cost is the
// difference. Two inflate baselines: into one reused buffer (decompression
// alone, always in cache) and into a new buffer per cel, as any reader must
// deliver 26 MB of pixels (fresh memory costs one page-fault trap per page,
// dear on a virtual machine; the reader faults its cel buffers in with one
// call each). Run with --benchmark_enable_random_interleaving=true and
// repetitions on a busy machine.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "files/CAsepriteReader.h"
#include "files/CAsepriteSprite.h"
#include "files/CSerializerImageAseprite.h"
#include "platform/CFile.h"

namespace {

constexpr int kSize = 256, kFrames = 100, kLayers = 4;
constexpr size_t kPixels = size_t(kSize) * kSize;

uint32_t Next(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
}

void DrawLayer(uint8_t* pixels, int frame, int layer) {
    uint32_t seed = uint32_t(frame * 31 + layer * 7 + 1);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            uint8_t c = layer == 0 ? uint8_t(1 + ((x / 16) + (y / 16)) % 4) : 0;  // tiles at the bottom
            if (layer == 1 && y >= 200 && y < 224) c = uint8_t(8 + ((x + y + frame) % 5) + (Next(seed) & 3));
            pixels[size_t(y) * kSize + size_t(x)] = c;
        }
    for (int s = 0; s < 4; ++s) {  // shapes moving with the frame
        const int sx = (s * 53 + frame * (2 + s) + layer * 40) % (kSize - 32), sy = (s * 37 + frame * 3) % (kSize - 64);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 200)
                    pixels[size_t(sy + y) * kSize + size_t(sx + x)] = uint8_t(16 + layer * 8 + s + (x + y) / 16);
    }
    // Corner marks: every cel is the whole layer.
    pixels[0] = pixels[kPixels - 1] = uint8_t(30 + layer);
}

CRuvo2Data& Document() {
    static std::unique_ptr<CRuvo2Data> data;
    if (!data) {
        data = std::make_unique<CRuvo2Data>();
        data->Create(kSize, kSize, 8, 64, 0, true);
        CRuvo2Palette& palette = *data->GetCurrentPalette();
        for (int i = 0; i < 64; ++i) {
            palette.GetColor(i)[0] = uint8_t(i * 4);
            palette.GetColor(i)[1] = uint8_t(255 - i * 3);
            palette.GetColor(i)[2] = uint8_t(i * 9);
        }
        palette.RebuildColorTable();
        for (int f = 0; f < kFrames; ++f) {
            if (f > 0) data->InsertNewPage(f, kSize, kSize);
            CPage& page = *data->GetPage(f);
            while (page.GetLayerCount() < kLayers) page.AddLayer(0);
            for (int l = 0; l < kLayers; ++l) DrawLayer(page.GetLayer(kLayers - 1 - l)->GetPixels(), f, l);
        }
    }
    return *data;
}

std::vector<const uint8_t*> Cels() {
    std::vector<const uint8_t*> cels;
    CRuvo2Data& data = Document();
    for (int f = 0; f < kFrames; ++f)
        for (int l = 0; l < kLayers; ++l) cels.push_back(data.GetPage(f)->GetLayer(l)->GetPixels());
    return cels;
}

const std::vector<uint8_t>& FileBytes() {
    static std::vector<uint8_t> bytes;
    if (bytes.empty()) {
        CMemFile file;
        CSerializerImageAseprite format;
        format.WriteTo(file, Document());
        bytes = file.Detach();
    }
    return bytes;
}

std::vector<std::vector<uint8_t>> Deflated() {
    std::vector<std::vector<uint8_t>> packed;
    for (const uint8_t* cel : Cels()) {
        uLongf size = compressBound(kPixels);
        std::vector<uint8_t> out(size);
        compress2(out.data(), &size, cel, kPixels, Z_DEFAULT_COMPRESSION);
        out.resize(size);
        packed.push_back(std::move(out));
    }
    return packed;
}

void BM_AsepriteWrite(benchmark::State& state) {
    CRuvo2Data& data = Document();
    CSerializerImageAseprite format;
    for (auto _ : state) {
        CMemFile file;
        if (!format.WriteTo(file, data)) state.SkipWithError("write failed");
        benchmark::DoNotOptimize(file.GetLength());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels * kFrames * kLayers));
}

void BM_ZlibDeflate(benchmark::State& state) {
    const std::vector<const uint8_t*> cels = Cels();
    std::vector<uint8_t> out(compressBound(kPixels));
    for (auto _ : state) {
        for (const uint8_t* cel : cels) {
            uLongf size = uLongf(out.size());
            compress2(out.data(), &size, cel, kPixels, Z_DEFAULT_COMPRESSION);
            benchmark::DoNotOptimize(size);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels * kFrames * kLayers));
}

void BM_AsepriteRead(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = FileBytes();
    CSerializerImageAseprite format;
    for (auto _ : state) {
        CMemFile file(bytes.data(), bytes.size());
        CRuvo2Data data;
        if (!format.ReadFrom(file, data)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(data.GetPageCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels * kFrames * kLayers));
}

// The file level alone: frames, chunks and inflated cels, no pages.
void BM_AsepriteReadSprite(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = FileBytes();
    for (auto _ : state) {
        CMemFile file(bytes.data(), bytes.size());
        CAsepriteSprite sprite;
        CAsepriteReader reader;
        if (!reader.ReadSprite(sprite, file)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(sprite.m_frames.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels * kFrames * kLayers));
}

void BM_ZlibInflate(benchmark::State& state) {
    const std::vector<std::vector<uint8_t>> packed = Deflated();
    std::vector<uint8_t> out(kPixels);
    for (auto _ : state) {
        for (const auto& cel : packed) {
            uLongf size = kPixels;
            uncompress(out.data(), &size, cel.data(), uLong(cel.size()));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels * kFrames * kLayers));
}

void BM_ZlibInflateToBuffers(benchmark::State& state) {
    const std::vector<std::vector<uint8_t>> packed = Deflated();
    for (auto _ : state) {
        std::vector<std::unique_ptr<uint8_t[]>> cels;
        for (const auto& cel : packed) {
            cels.emplace_back(new uint8_t[kPixels]);
            uLongf size = kPixels;
            uncompress(cels.back().get(), &size, cel.data(), uLong(cel.size()));
        }
        benchmark::DoNotOptimize(cels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels * kFrames * kLayers));
}

BENCHMARK(BM_AsepriteWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsepriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsepriteReadSprite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflateToBuffers)->Unit(benchmark::kMillisecond);

}  // namespace
