// Native document save and load of 24 pages x 4 layers x 1024 x 1024 at 24
// bits (300 MB of pixels; a quarter of a long animation, so that one run stays
// within two minutes) against bare single-thread zlib deflate and inflate of
// the same pixel bytes at the same level. Saves run on 1, 2 and every thread;
// each reports its time and file size as a ratio to the bare deflate's
// ("x_deflate", "x_size"), the load its time to the bare inflate into new
// buffers ("x_inflate"), all from the same run. Each benchmark builds what it
// needs and frees it before the next one runs.
#include <benchmark/benchmark.h>
#include <time.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CPage.h"
#include "core/CParallelDeflate.h"
#include "core/CRuvo2Data.h"
#include "core/NativeFile.h"
#include "platform/CFile.h"

namespace {

constexpr int kPages = 24, kLayers = 4, kSize = 1024, kDepth = 24;
constexpr size_t kStep = 1 << 20;

// Pixel-art-like content: 8 x 8 cells of one of 32 colours, one pixel in
// sixteen noise, different on every layer.
void FillLayer(CLayer& layer, uint32_t seed) {
    uint8_t* p = layer.GetPixels();
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    uint32_t cellColor[kSize / 8];
    for (int y = 0; y < kSize; ++y) {
        if (y % 8 == 0)
            for (uint32_t& c : cellColor) c = (next() % 32) * 0x070503u;
        for (int x = 0; x < kSize; ++x, p += 3) {
            const uint32_t c = (x & 15) == int(next() & 15) ? next() : cellColor[x / 8];
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c >> 16);
        }
    }
}

std::unique_ptr<CRuvo2Data> BuildDocument() {
    auto data = std::make_unique<CRuvo2Data>();
    data->Create(kSize, kSize, kDepth, 256, 0, true);
    for (int p = 1; p < kPages; ++p) data->InsertNewPage(p, kSize, kSize);
    uint32_t seed = 1;
    for (int p = 0; p < kPages; ++p) {
        CPage& page = *data->GetPage(p);
        while (page.GetLayerCount() < kLayers) page.AddLayer(0);
        for (int l = 0; l < kLayers; ++l) FillLayer(*page.GetLayer(l), seed++);
    }
    return data;
}

std::string FilePath() { return (std::filesystem::temp_directory_path() / "ruvo2-bench-native.ruv").string(); }

template <class Fn>
void ForEachLayer(CRuvo2Data& data, Fn&& fn) {
    for (int p = 0; p < data.GetPageCount(); ++p)
        for (int l = 0; l < data.GetPage(p)->GetLayerCount(); ++l) fn(*data.GetPage(p)->GetLayer(l));
}

// The bare references, measured before the benchmarks that compare with them.
double g_deflateSeconds = 0, g_deflateCpu = 0, g_deflateBytes = 0, g_inflateSeconds = 0;

// CPU time of the whole process (every thread) in seconds.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void SetCounters(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * kPages * kLayers * kSize * kSize * 3);
}

// state.range(0): threads, 0 for every core.
void BM_NativeSave(benchmark::State& state) {
    auto data = BuildDocument();
    CParallelDeflate::SetDefaultThreadCount(int(state.range(0)));
    double seconds = 0, cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        CFile file(FilePath(), CFile::modeCreate | CFile::modeWrite);
        if (!data->WriteNativeStream(file)) state.SkipWithError(data->GetErrorText().c_str());
        file.Close();
        seconds = Seconds(start);
        cpu = ProcessCpuSeconds() - cpuStart;
    }
    // The cores the save had on average: far below its threads on a busy
    // machine, where the time is no measure of the parallel save. The CPU time
    // of all threads against the bare deflate's shows the work added.
    state.counters["cores_used"] = cpu / seconds;
    if (g_deflateCpu > 0) state.counters["x_deflate_cpu"] = cpu / g_deflateCpu;
    CParallelDeflate::SetDefaultThreadCount(0);
    const double size = double(std::filesystem::file_size(FilePath()));
    state.counters["threads"] = CParallelDeflate::GetDefaultThreadCount();
    if (state.range(0) > 0) state.counters["threads"] = double(state.range(0));
    state.counters["file_MB"] = size / 1e6;
    if (g_deflateSeconds > 0) state.counters["x_deflate"] = seconds / g_deflateSeconds;
    if (g_deflateBytes > 0) state.counters["x_size"] = size / g_deflateBytes;
    SetCounters(state);
}

void BM_NativeLoad(benchmark::State& state) {
    {
        auto data = BuildDocument();
        CFile file(FilePath(), CFile::modeCreate | CFile::modeWrite);
        data->WriteNativeStream(file);
        file.Close();
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto loaded = std::make_unique<CRuvo2Data>();
        if (!LoadNativeFile(*loaded, FilePath(), false)) state.SkipWithError(loaded->GetErrorText().c_str());
        benchmark::DoNotOptimize(loaded->GetPage(kPages - 1)->GetLayer(0)->GetPixels()[0]);
        seconds = Seconds(start);
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(FilePath());
    if (g_inflateSeconds > 0) state.counters["x_inflate"] = seconds / g_inflateSeconds;
    SetCounters(state);
}

// One zlib stream over every layer's pixels, at the default level.
std::vector<uint8_t> Deflate(CRuvo2Data& data) {
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    std::vector<uint8_t> out;
    std::vector<uint8_t> step(kStep);
    std::vector<CLayer*> layers;
    ForEachLayer(data, [&](CLayer& layer) { layers.push_back(&layer); });
    for (size_t i = 0; i < layers.size(); ++i) {
        z.next_in = layers[i]->GetPixels();
        z.avail_in = uInt(layers[i]->GetPixelBytes());
        const int flush = i + 1 == layers.size() ? Z_FINISH : Z_NO_FLUSH;
        int ret;
        do {
            z.next_out = step.data();
            z.avail_out = uInt(step.size());
            ret = deflate(&z, flush);
            out.insert(out.end(), step.data(), step.data() + (step.size() - z.avail_out));
        } while (z.avail_in > 0 || (flush == Z_FINISH && ret != Z_STREAM_END));
    }
    deflateEnd(&z);
    return out;
}

void BM_ZlibDeflate(benchmark::State& state) {
    auto data = BuildDocument();
    size_t size = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        size = Deflate(*data).size();
        g_deflateSeconds = Seconds(start);
        g_deflateCpu = ProcessCpuSeconds() - cpuStart;
    }
    g_deflateBytes = double(size);
    state.counters["file_MB"] = double(size) / 1e6;
    SetCounters(state);
}

void BM_ZlibInflate(benchmark::State& state) {
    auto data = BuildDocument();
    const std::vector<uint8_t> stream = Deflate(*data);
    for (auto _ : state) {
        z_stream z{};
        inflateInit(&z);
        z.next_in = const_cast<Bytef*>(stream.data());
        z.avail_in = uInt(stream.size());
        ForEachLayer(*data, [&](CLayer& layer) {
            z.next_out = layer.GetPixels();
            z.avail_out = uInt(layer.GetPixelBytes());
            while (z.avail_out > 0 && inflate(&z, Z_NO_FLUSH) == Z_OK) {}
        });
        inflateEnd(&z);
    }
    SetCounters(state);
}

// The same into new buffers, as a load must make them.
void BM_ZlibInflateNewBuffers(benchmark::State& state) {
    std::vector<uint8_t> stream;
    {
        auto data = BuildDocument();
        stream = Deflate(*data);
    }
    const size_t layerBytes = size_t(kSize) * kSize * 3;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<uint8_t, decltype(&std::free)>> layers;
        z_stream z{};
        inflateInit(&z);
        z.next_in = const_cast<Bytef*>(stream.data());
        z.avail_in = uInt(stream.size());
        for (int i = 0; i < kPages * kLayers; ++i) {
            layers.emplace_back(static_cast<uint8_t*>(std::calloc(layerBytes, 1)), &std::free);
            z.next_out = layers.back().get();
            z.avail_out = uInt(layerBytes);
            while (z.avail_out > 0 && inflate(&z, Z_NO_FLUSH) == Z_OK) {}
        }
        inflateEnd(&z);
        g_inflateSeconds = Seconds(start);
        state.PauseTiming();
        layers.clear();
        state.ResumeTiming();
    }
    SetCounters(state);
}

BENCHMARK(BM_ZlibDeflate)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_NativeSave)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ZlibInflateNewBuffers)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_NativeLoad)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
