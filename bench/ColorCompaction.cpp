// Removing the unused colours of a palette over 50 pages of 2048 x 2048
// 8-bit pixels (scan every pixel for the used indices, pack the palette,
// renumber every pixel) against a plain loop that marks the used indices and
// remaps the same bytes through a table.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "../tests/undo/UndoTestView.h"
#include "palette/CUndoRedoColorRemoveUnusedColor.h"

namespace {

constexpr int kSize = 2048;
constexpr int kPages = 50;

// Every other index is used, so the pack moves all but entry 0.
std::unique_ptr<UndoTestView> MakeDocument() {
    auto view = std::make_unique<UndoTestView>(kSize, kSize, 8);
    for (int p = 1; p < kPages; ++p) view->data.InsertNewPage(p, kSize, kSize);
    uint32_t seed = 12345;
    for (int p = 0; p < kPages; ++p) {
        CLayer& layer = *view->data.GetPage(p)->GetLayer(0);
        uint8_t* pixels = layer.GetPixels();
        for (size_t i = 0; i < layer.GetPixelBytes(); ++i) {
            seed = seed * 1103515245u + 12345u;
            pixels[i] = uint8_t((seed >> 24) & 0xFE);
        }
    }
    view->engine->ResetAll(false);
    return view;
}

void BM_RemoveUnusedColorExecute(benchmark::State& state) {
    std::unique_ptr<UndoTestView> view = MakeDocument();
    for (auto _ : state) {
        auto command = std::make_unique<CUndoRedoColorRemoveUnusedColor>(false, view.get());
        benchmark::DoNotOptimize(command->Execute());
        state.PauseTiming();
        command->Undo();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPages * kSize * kSize);
}
BENCHMARK(BM_RemoveUnusedColorExecute)->Unit(benchmark::kMillisecond);

void BM_PlainMarkAndRemap(benchmark::State& state) {
    std::unique_ptr<UndoTestView> view = MakeDocument();
    std::vector<uint8_t*> pages;
    for (int p = 0; p < kPages; ++p) pages.push_back(view->data.GetPage(p)->GetLayer(0)->GetPixels());
    const size_t bytes = size_t(kSize) * kSize;
    for (auto _ : state) {
        std::array<uint8_t, 256> used{};
        for (uint8_t* pixels : pages)
            for (size_t i = 0; i < bytes; ++i) used[pixels[i]] = 1;
        std::array<uint8_t, 256> table{}, back{};
        int next = 0;
        for (int i = 0; i < 256; ++i)
            if (used[size_t(i)]) {
                back[size_t(next)] = uint8_t(i);
                table[size_t(i)] = uint8_t(next++);
            }
        for (uint8_t* pixels : pages)
            for (size_t i = 0; i < bytes; ++i) pixels[i] = table[pixels[i]];
        state.PauseTiming();
        for (uint8_t* pixels : pages)
            for (size_t i = 0; i < bytes; ++i) pixels[i] = back[pixels[i]];
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPages * kSize * kSize);
}
BENCHMARK(BM_PlainMarkAndRemap)->Unit(benchmark::kMillisecond);

}  // namespace
