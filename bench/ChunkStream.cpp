// Chunk stream and compression throughput on 100 MB of document-like data.
// Baselines: memcpy of the same bytes (stream), bare zlib (CCompData).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "core/CCompData.h"
#include "core/CFileOperatorChunk.h"
#include "core/CFrameInt.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 100 MiB, or 104,857,600 bytes.
constexpr size_t kTarget = 100u << 20;

// Pixel-art-like bytes: runs of one index with some noise.
Bytes Pixels(size_t n) {
    // Of every 115 bytes the first 23 are noise and the other 92 follow i / 61, which changes
    // every 61 bytes: bytes 23 to 60 are 0 and 61 to 114 are 1. The generator steps on every byte,
    // used or not, so the content depends only on the position.
    Bytes v(n);
    uint32_t seed = 12345;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        v[i] = (i / 23) % 5 == 0 ? uint8_t(seed >> 24) : uint8_t(i / 61);
    }
    return v;
}

// payloads: cycle of pixel payload sizes per record; empty = small fields only.
struct Mix {
    const char* name;
    std::vector<uint32_t> payloads;
};

// The largest payload, 16384, is also the size of PixelSource and of Record::pixels. A larger
// entry here would make WriteRecord read past the source and ReadLayer pass over the payload, so
// the three must grow together.
const Mix kMixed{"mixed", {64, 256, 1024, 4096, 16384}};
const Mix kSmall{"small fields only", {}};

const Bytes& PixelSource() {
    static const Bytes pixels = Pixels(16384);
    return pixels;
}

// Writes one record as a 2003 chunk of tagged fields. Each BeginChunk needs its EndChunk, the
// inner one first. Tags count only within their parent: 1000 is the name here but the delay inside
// chunk 1008, which is why reading uses one callback per level.
void WriteRecord(CFileOperatorChunk& w, const Mix& mix, uint32_t i) {
    // Static, so the strings are built once and not for each record.
    static const std::string names[] = {"レイヤ 1", "背景", "Layer", "線画 (コピー)"};
    w.BeginChunk(2003);
    w.WriteChunkString(1000, names[i % 4]);
    w.WriteChunkDword(1001, i);
    w.WriteChunkByte(1002, 1);
    w.WriteChunkByte(1003, 0);
    w.WriteChunkWord(1004, uint16_t(i));
    w.WriteChunkRect(1005, CRect(0, 0, 64, 48));
    const CFrameInt dest{int32_t(i)};
    w.WriteChunkFrameInt(1006, dest);
    const uint8_t bgr[3] = {1, 2, 3};
    w.WriteChunkRgb(1007, bgr);
    w.BeginChunk(1008);
    w.WriteChunkDword(1000, 500);
    w.WriteChunkByte(1001, 1);
    w.WriteChunkByte(1002, 2);
    w.EndChunk();
    if (!mix.payloads.empty()) {
        // The payload size cycles with the record number: record 7 takes entry 7 % 5 = 2, which is
        // 1024 bytes.
        const uint32_t n = mix.payloads[i % mix.payloads.size()];
        w.WriteChunk(1009, n, PixelSource().data());
    }
    w.EndChunk();
}

// Writes records until about kTarget bytes are out; returns the record count.
uint32_t WriteAll(CFile& file, const Mix& mix) {
    // The size is tested before each record, so the stream ends with a whole record and runs past
    // kTarget by less than one record. The position is the file's own, so the file should start
    // out empty.
    CFileOperatorChunk w(&file);
    uint32_t i = 0;
    while (file.GetPosition() < kTarget) WriteRecord(w, mix, i++);
    return i;
}

// Target of the read callbacks, which all receive it as the untyped context. Each record in the
// stream overwrites the fields of the one before; only checksum adds up over the whole pass.
struct Record {
    std::string name;
    uint32_t number = 0, delay = 0, checksum = 0;
    uint8_t flags[4] = {};
    RECT rect;
    int32_t dest = 0;
    uint32_t colour = 0;
    // Allocated once per Record, so one reading pass pays for a single buffer however many
    // payloads it holds.
    Bytes pixels = Bytes(16384);
};

// Handles the fields inside chunk 1008. It fills flags 2 and 3, while ReadLayer fills 0 and 1.
void ReadFrame(CFileOperator& op, uint16_t tag, uint32_t, void* context) {
    auto* r = static_cast<Record*>(context);
    if (tag == 1000)
        r->delay = op.ReadDword();
    else if (tag == 1001)
        r->flags[2] = op.ReadByte();
    else if (tag == 1002)
        r->flags[3] = op.ReadByte();
}

void ReadLayer(CFileOperator& op, uint16_t tag, uint32_t size, void* context) {
    auto* r = static_cast<Record*>(context);
    switch (tag) {
    case 1000: op.ReadString(r->name, size); break;
    case 1001: r->number = op.ReadDword(); break;
    case 1002: r->flags[0] = op.ReadByte(); break;
    case 1003: r->flags[1] = op.ReadByte(); break;
    // Adds to the value tag 1001 has just set, so it relies on the order in WriteRecord. For i =
    // 70000 the word is 4464 and the sum 74464.
    case 1004: r->number += op.ReadWord(); break;
    case 1005: r->rect = op.ReadRect(); break;
    case 1006: r->dest = op.ReadFrameInt().GetValue(); break;
    case 1007: r->colour = op.ReadRgb(); break;
    // Descends into the nested chunk with its size as the limit and the same Record as context.
    case 1008: op.ReadChunks(size, ReadFrame, r); break;
    case 1009:
        // Into the layer's existing buffer, as a reader of known sizes does.
        if (size <= r->pixels.size()) {
            op.Read(r->pixels.data(), size);
            // Takes the middle byte of the payload, for example index 32 of 64, so that the result
            // depends on the bytes read. The size check above keeps the index in range.
            r->checksum += r->pixels[size / 2];
        }
        break;
    default: break;
    }
}

// Entry callback for a whole stream. The context passes through unchanged and is cast in
// ReadLayer, so callers must hand in a Record pointer.
void ReadTop(CFileOperator& op, uint16_t tag, uint32_t size, void* context) {
    if (tag == 2003) op.ReadChunks(size, ReadLayer, context);
}

Bytes Stream(const Mix& mix) {
    CMemFile file;
    WriteAll(file, mix);
    return file.Detach();
}

const Bytes& CachedStream(const Mix& mix) {
    // Both streams are built on the first call, whichever is asked for. Callers fetch theirs
    // before the timed loop, so the building is not measured.
    static const Bytes mixed = Stream(kMixed), small = Stream(kSmall);
    // The mix is recognised by address, not by content: a copy of kMixed would get the small
    // stream.
    return &mix == &kMixed ? mixed : small;
}

std::string TempPath(const char* name) {
    // The process id keeps two runs at the same time from writing to each other's file.
    return (std::filesystem::temp_directory_path() /
            (std::string("ruvo2-bench-") + name + "-" + std::to_string(getpid())))
        .string();
}

void BM_Memcpy(benchmark::State& state, const Mix* mix) {
    const Bytes& src = CachedStream(*mix);
    Bytes dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        // Makes the compiler treat the copied bytes as read, so the memcpy cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * src.size()));
}

void BM_WriteMemFile(benchmark::State& state, const Mix* mix) {
    // The target memory is allocated and touched once, as memcpy's is.
    Bytes buffer(kTarget + (1 << 20));
    size_t written = 0;
    for (auto _ : state) {
        // clear() sets the size to zero but keeps the capacity. The storage then moves into the
        // file and comes back through Detach, ready for the next pass. The extra 1 MiB leaves room
        // for the last record, which crosses kTarget.
        buffer.clear();
        CMemFile file(std::move(buffer));
        WriteAll(file, *mix);
        // Read before Detach takes the contents out of the file.
        written = file.GetLength();
        buffer = file.Detach();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * written));
}

void BM_ReadMemFile(benchmark::State& state, const Mix* mix) {
    const Bytes& src = CachedStream(*mix);
    CMemFile file(src);
    CFileOperator op(&file);
    for (auto _ : state) {
        // One file and one operator serve all passes, and each pass leaves the position at the
        // end, so it has to go back first.
        file.SeekToBegin();
        Record r;
        op.ReadChunks(uint32_t(src.size()), ReadTop, &r);
        benchmark::DoNotOptimize(r.checksum);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * src.size()));
}

void BM_WriteDiskFile(benchmark::State& state, const Mix* mix) {
    const std::string path = TempPath("write");
    uint64_t written = 0;
    for (auto _ : state) {
        // Creating and closing the file are timed with the writing. No sync is asked for, so the
        // figure may reflect the system's file cache more than the disk.
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        WriteAll(file, *mix);
        written = file.GetLength();
        file.Close();
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations() * written));
}

// Reference for the disk: the same bytes in one write() call.
void BM_RawDiskWrite(benchmark::State& state, const Mix* mix) {
    const Bytes& src = CachedStream(*mix);
    const std::string path = TempPath("raw");
    for (auto _ : state) {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write(src.data(), uint32_t(src.size()));
        file.Close();
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations() * src.size()));
}

void BM_ReadDiskFile(benchmark::State& state, const Mix* mix) {
    const Bytes& src = CachedStream(*mix);
    const std::string path = TempPath("read");
    {
        // Written once before timing and closed at the end of this block, so the reading passes
        // find a complete file, possibly still in the system's cache.
        CFile out(path, CFile::modeCreate | CFile::modeWrite);
        out.Write(src.data(), uint32_t(src.size()));
        out.Close();
    }
    for (auto _ : state) {
        // Opening is inside the loop, so unlike BM_ReadMemFile each pass also pays for it.
        CFile file(path, CFile::modeRead);
        CFileOperator op(&file);
        Record r;
        op.ReadChunks(uint32_t(src.size()), ReadTop, &r);
        benchmark::DoNotOptimize(r.checksum);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations() * src.size()));
}

void BM_CompDataCompress(benchmark::State& state) {
    const Bytes& src = CachedStream(kMixed);
    for (auto _ : state) {
        // A new object for each pass, so whatever memory it allocates is timed. BM_ZlibCompress2
        // allocates its output inside the loop as well.
        CCompData comp;
        comp.Compress(src.data(), src.size());
        benchmark::DoNotOptimize(comp.GetData());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * src.size()));
}

void BM_ZlibCompress2(benchmark::State& state) {
    const Bytes& src = CachedStream(kMixed);
    for (auto _ : state) {
        // compress2 takes the capacity in len and returns the packed size in it, so it must be set
        // again on every pass.
        uLongf len = compressBound(uLong(src.size()));
        // new without an initialiser leaves the bytes unset, so no clearing is timed, as a vector
        // would add.
        std::unique_ptr<uint8_t[]> out(new uint8_t[len]);
        compress2(out.get(), &len, src.data(), uLong(src.size()), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * src.size()));
}

void BM_CompDataDecompress(benchmark::State& state) {
    const Bytes& src = CachedStream(kMixed);
    CCompData comp;
    // Packing happens once before the loop; only unpacking into the same buffer is measured.
    comp.Compress(src.data(), src.size());
    Bytes out(src.size());
    for (auto _ : state) {
        comp.Decompress(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * src.size()));
}

void BM_ZlibUncompress(benchmark::State& state) {
    const Bytes& src = CachedStream(kMixed);
    uLongf len = compressBound(uLong(src.size()));
    Bytes packed(len);
    compress2(packed.data(), &len, src.data(), uLong(src.size()), Z_DEFAULT_COMPRESSION);
    // Cuts the buffer from the worst-case bound to the real packed size, which is passed to
    // uncompress below as the input length.
    packed.resize(len);
    Bytes out(src.size());
    for (auto _ : state) {
        uLongf outLen = uLongf(out.size());
        uncompress(out.data(), &outLen, packed.data(), uLong(packed.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * src.size()));
}

}  // namespace

// The word after the function only names the case; the pointer selects the data and must be the
// address of the global, as CachedStream compares addresses.
BENCHMARK_CAPTURE(BM_Memcpy, mixed, &kMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteMemFile, mixed, &kMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMemFile, mixed, &kMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteDiskFile, mixed, &kMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawDiskWrite, mixed, &kMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDiskFile, mixed, &kMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memcpy, small, &kSmall)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteMemFile, small, &kSmall)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMemFile, small, &kSmall)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteDiskFile, small, &kSmall)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDiskFile, small, &kSmall)->Unit(benchmark::kMillisecond);
// A fixed count keeps the library from searching for one itself, which would repeat these passes
// over 100 MB.
BENCHMARK(BM_CompDataCompress)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZlibCompress2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompDataDecompress)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond)->Iterations(5);
