/*
 * Checks that data deflated in blocks by several threads forms one ordinary zlib stream, from the
 * deflater itself up to saving a whole document. Streams are inflated by zlib or by Python as an
 * independent judge, and compared with other thread counts and with a plain single stream. The
 * chunk file tests write the same chunks twice: a first pass lays out the stream and its sizes, a
 * second one deflates it. Failing sinks, passes that differ and a full disk must end in an error.
 * The default thread count is shared by the whole process, so tests that change it set it back to
 * 0.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

#include "SampleDocument.h"
#include "TestFiles.h"
#include "core/CCompressStream.h"
#include "core/CDeflatingChunkFile.h"
#include "core/CFileOperatorChunk.h"
#include "core/CParallelDeflate.h"
#include "core/NativeFile.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kBlock = CParallelDeflate::kBlockSize;

// Runs and repeats that reach back across block boundaries, and noise.
Bytes PixelLike(size_t size, uint32_t seed) {
    Bytes out(size);
    // A xorshift state of zero would stay zero for ever; the added 1 prevents that for seed 0,
    // which the empty input uses.
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // About one byte in 16 is noise. The others depend only on the position: runs of 24 equal
        // bytes in 7 values, repeating every 168 bytes, so matches reach from one block into the
        // previous one.
        out[i] = (state & 15) == 0 ? uint8_t(state >> 8) : uint8_t((i / 24) % 7 * 31);
    }
    return out;
}

// The sink appends without a lock, so it relies on blocks arriving one at a time and in input
// order, whichever thread finishes first. The output is complete only after Finish.
Bytes Deflate(const Bytes& input, int threads) {
    Bytes out;
    CParallelDeflate deflater([&](const uint8_t* data, size_t size) { out.insert(out.end(), data, data + size); },
                              threads);
    EXPECT_TRUE(deflater.Write(input.data(), input.size()));
    EXPECT_TRUE(deflater.Finish());
    return out;
}

Bytes PlainDeflate(const Bytes& input) {
    // compressBound gives the worst case as buffer size; compress then stores the real length in
    // size, to which the buffer is cut.
    uLongf size = compressBound(uLong(input.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, input.data(), uLong(input.size())), Z_OK);
    out.resize(size);
    return out;
}

// The zlib stream from byte skip of the bytes, inflated by Python's zlib
// (which checks the stream's checksum).
Bytes PythonInflate(const TempDir& dir, const Bytes& bytes, size_t skip = 0) {
    const std::string in = dir.File("stream.z"), out = dir.File("stream.raw");
    WriteAllBytes(in, bytes);
    // Removes the output of an earlier call in the same directory, so a failed run gives empty
    // bytes and not the previous result.
    std::filesystem::remove(out);
    // With -c, Python's sys.argv[0] is the option itself, so the input path is argument 1 and the
    // output path argument 2.
    const std::string command =
        "/usr/bin/python3 -c 'import sys, zlib; "
        "open(sys.argv[2], \"wb\").write(zlib.decompress(open(sys.argv[1], \"rb\").read()[" +
        std::to_string(skip) + ":]))' " + in + " " + out;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return std::filesystem::exists(out) ? ReadAllBytes(out) : Bytes{};
}

TEST(ParallelDeflate, EveryBlockBoundaryMakesOneStandardStream) {
    TempDir dir;
    // The sizes stand on both sides of a block boundary, with the empty input at one end and three
    // full blocks plus a partial one at the other.
    for (size_t size : {size_t(0), size_t(1), kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 12345}) {
        SCOPED_TRACE(size);
        const Bytes input = PixelLike(size, uint32_t(size));
        const Bytes stream = Deflate(input, 3);
        EXPECT_EQ(PythonInflate(dir, stream), input);
        // One block or less is the plain single stream.
        if (size <= kBlock) {
            EXPECT_EQ(stream, PlainDeflate(input));
        }
    }
}

TEST(ParallelDeflate, ThreadCountAndWritePiecesDoNotChangeTheStream) {
    // Five full blocks and a short last one. Blocks are cut by input position alone, so neither
    // the number of threads nor the size of the writes may show in the stream.
    const Bytes input = PixelLike(5 * kBlock + 777, 9);
    const Bytes one = Deflate(input, 1);
    EXPECT_EQ(Deflate(input, 2), one);
    EXPECT_EQ(Deflate(input, 7), one);

    Bytes pieces;
    CParallelDeflate deflater([&](const uint8_t* data, size_t size) { pieces.insert(pieces.end(), data, data + size); },
                              4);
    // The pieces grow as 1, 4, 13, 40 and so on, from far below a block to several blocks in one
    // call. The position moves on by the old step before the step grows, and std::min cuts the
    // last piece to what is left.
    for (size_t at = 0, step = 1; at < input.size(); at += step, step = step * 3 + 1)
        ASSERT_TRUE(deflater.Write(input.data() + at, std::min(step, input.size() - at)));
    ASSERT_TRUE(deflater.Finish());
    EXPECT_EQ(pieces, one);

    // Within one per cent of one plain stream.
    EXPECT_LT(double(one.size()), 1.01 * double(PlainDeflate(input).size()));
    Bytes back(input.size());
    uLongf backSize = uLongf(back.size());
    ASSERT_EQ(uncompress(back.data(), &backSize, one.data(), uLong(one.size())), Z_OK);
    EXPECT_EQ(back, input);
}

TEST(ParallelDeflate, AFailingSinkStopsTheThreads) {
    const Bytes input = PixelLike(40 * kBlock, 3);
    int calls = 0;
    // The deflater lives inside the lambda, so it is destroyed while the exception passes through,
    // with blocks still waiting for the threads. The sink's exception has to reach the caller, and
    // the count of 5 shows that the sink is not called again after it has thrown.
    auto run = [&] {
        CParallelDeflate deflater(
            [&](const uint8_t*, size_t) {
                if (++calls == 5) throw std::runtime_error("disk full");
            },
            4);
        deflater.Write(input.data(), input.size());
        deflater.Finish();
    };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_EQ(calls, 5);
}

TEST(ParallelDeflate, LargeMemoryBlocksOfTheStreamWritersTakeIt) {
    // The writers of image and capture files deflate whole blocks through
    // the stream class; one over a block goes the parallel way and reads back.
    const Bytes input = PixelLike(2 * kBlock + 5, 4);
    CParallelDeflate::SetDefaultThreadCount(3);
    CMemFile file;
    file.Write("head", 4);
    CCompressStream deflater;
    ASSERT_TRUE(deflater.Deflate(&file, input.data(), input.size()));
    // Back to the default before the comparison, so that a failing check further down does not
    // leave the setting to other tests.
    CParallelDeflate::SetDefaultThreadCount(0);
    // The stream starts at the file's current position, after the 4 bytes of head.
    EXPECT_EQ(Bytes(file.Data().begin() + 4, file.Data().end()), Deflate(input, 3));
    file.Write("tail", 4);
    file.Seek(4, CFile::begin);
    Bytes back(input.size());
    CCompressStream inflater;
    ASSERT_TRUE(inflater.Inflate(back.data(), back.size(), &file));
    EXPECT_EQ(back, input);
    // The inflater must leave the file right behind the stream, at the start of the tail, even
    // where it has read ahead.
    EXPECT_EQ(file.GetPosition(), file.GetLength() - 4);
}

// A chunk stream with blocks that enclose more than a deflate block, so the
// size patches fall into blocks already handed on.
void WriteNestedChunks(CFileOperatorChunk& writer, uint8_t fill) {
    // One and a half blocks, so a block has already filled up between BeginChunk and EndChunk. The
    // size of a chunk is known only at its end and is written by seeking back.
    const Bytes payload(kBlock + kBlock / 2, fill);
    writer.WriteChunkDword(1, 7);
    for (int page = 0; page < 3; ++page) {
        writer.BeginChunk(2);
        writer.WriteChunkString(3, "ページ");
        writer.BeginChunk(4);
        writer.WriteChunk(5, uint32_t(payload.size()), payload.data());
        writer.EndChunk();
        writer.EndChunk();
    }
}

TEST(DeflatingChunkFile, SecondPassDeflatesTheStreamWithItsSizes) {
    CMemFile plain;
    CFileOperatorChunk plainWriter(&plain);
    WriteNestedChunks(plainWriter, 'a');

    // The first pass only has to learn the length and the final sizes. The second needs them in
    // advance, because a size inside a block that has been deflated can no longer be patched.
    CChunkLayoutFile layout;
    CFileOperatorChunk layoutWriter(&layout);
    WriteNestedChunks(layoutWriter, 'a');
    EXPECT_EQ(layout.GetLength(), plain.GetLength());
    CMemFile out;
    CDeflatingChunkFile body(out, layout);
    CFileOperatorChunk bodyWriter(&body);
    WriteNestedChunks(bodyWriter, 'a');
    ASSERT_TRUE(body.Finish());
    TempDir dir;
    EXPECT_EQ(PythonInflate(dir, out.Data()), plain.Data());
}

TEST(DeflatingChunkFile, ASecondPassThatDiffersFails) {
    CChunkLayoutFile layout;
    CFileOperatorChunk layoutWriter(&layout);
    WriteNestedChunks(layoutWriter, 'a');
    // One chunk more than the second pass in the last case below will write.
    layoutWriter.WriteChunkByte(9, 1);
    CMemFile out;
    {
        // Longer: refused as it goes beyond the first pass's length.
        CChunkLayoutFile again;
        CFileOperatorChunk againWriter(&again);
        WriteNestedChunks(againWriter, 'a');
        againWriter.WriteChunkByte(9, 1);
        CDeflatingChunkFile body(out, again);
        CFileOperatorChunk writer(&body);
        WriteNestedChunks(writer, 'a');
        writer.WriteChunkByte(9, 1);
        // The first chunk 9 matches the layout and is accepted; this second one goes past the end.
        EXPECT_THROW(writer.WriteChunkByte(9, 1), std::logic_error);
    }
    {
        // Shorter: refused at the end.
        CDeflatingChunkFile body(out, layout);
        CFileOperatorChunk writer(&body);
        WriteNestedChunks(writer, 'a');
        EXPECT_THROW(body.Finish(), std::logic_error);
    }
}

TEST(DeflatingChunkFile, SeeksOutsideTheStreamAreRefusedWhereTheyStand) {
    const uint8_t bytes[4] = {1, 2, 3, 4};
    const uint8_t size[2] = {9, 9};
    CChunkLayoutFile layout;
    layout.Write(bytes, 4);
    // Position 5 would lie past the 4 bytes written, and the next seek would land at 4 - 5 = -1. A
    // refused seek must not move the position.
    EXPECT_THROW(layout.Seek(1, CFile::end), CFileException);
    EXPECT_THROW(layout.Seek(-5, CFile::current), CFileException);
    EXPECT_EQ(layout.GetPosition(), 4u);
    EXPECT_EQ(layout.Seek(-2, CFile::end), 2u);
    layout.Write(size, 2);

    CMemFile out;
    CDeflatingChunkFile body(out, layout);
    // The second pass repeats the writes of the first, including the patch at position 2, so the
    // stream reads 1, 2, 9, 9.
    body.Write(bytes, 4);
    EXPECT_THROW(body.Seek(5, CFile::begin), CFileException);
    EXPECT_EQ(body.GetPosition(), 4u);
    EXPECT_EQ(body.Seek(2, CFile::begin), 2u);
    body.Write(size, 2);
    ASSERT_TRUE(body.Finish());
    TempDir dir;
    EXPECT_EQ(PythonInflate(dir, out.Data()), (std::vector<uint8_t>{1, 2, 9, 9}));
}

class ParallelNativeSave : public ::testing::Test {
protected:
    // Two pages of two true-colour layers: some 12 MiB of body.
    void SetUp() override {
        ASSERT_TRUE(m_doc.Create(1024, 1024, 24, 256, 0, true));
        ASSERT_TRUE(m_doc.InsertNewPage(1, 1024, 1024));
        // Layers get seeds 1 to 4, so a layer saved in the place of another would be noticed.
        uint32_t seed = 1;
        for (int p = 0; p < 2; ++p) {
            CPage& page = *m_doc.GetPage(p);
            while (page.GetLayerCount() < 2) page.AddLayer(0);
            for (int l = 0; l < 2; ++l) {
                CLayer& layer = *page.GetLayer(l);
                const Bytes pixels = PixelLike(layer.GetPixelBytes(), seed++);
                std::memcpy(layer.GetPixels(), pixels.data(), pixels.size());
            }
        }
    }

    // Runs even if a test stops at a fatal failure, so the thread count set by Save does not reach
    // later tests.
    void TearDown() override { CParallelDeflate::SetDefaultThreadCount(0); }

    Bytes Save(int threads, const std::string& name) {
        CParallelDeflate::SetDefaultThreadCount(threads);
        const std::string path = m_dir.File(name);
        EXPECT_TRUE(SaveNativeFile(m_doc, path)) << m_doc.GetErrorText();
        return ReadAllBytes(path);
    }

    TempDir m_dir;
    CRuvo2Data m_doc;
};

TEST_F(ParallelNativeSave, ReadsLikeTheSingleThreadSave) {
    const Bytes single = Save(1, "single.ruv");
    const Bytes parallel = Save(8, "parallel.ruv");
    ASSERT_GT(parallel.size(), 12u);
    // The first 12 bytes of the file come before the deflated body and must not depend on the
    // thread count. The bodies are compared after inflating, from byte 12 on.
    EXPECT_TRUE(std::equal(parallel.begin(), parallel.begin() + 12, single.begin()));
    const Bytes body = PythonInflate(m_dir, parallel, 12);
    EXPECT_GT(body.size(), 4 * kBlock);
    EXPECT_EQ(body, PythonInflate(m_dir, single, 12));
    EXPECT_LT(double(parallel.size()), 1.01 * double(PlainDeflate(body).size() + 12));

    CRuvo2Data loaded;
    ASSERT_TRUE(LoadNativeFile(loaded, m_dir.File("parallel.ruv"), false)) << loaded.GetErrorText();
    sample::ExpectSameDocument(m_doc, loaded);
}

TEST_F(ParallelNativeSave, AWriteFailureMidwayLeavesTheOldFile) {
    const std::string path = m_dir.File("doc.ruv");
    WriteAllBytes(path, {1, 2, 3});
    // Files may grow to 1 MiB only: the write fails with blocks in flight.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a file grows past the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary process can raise the
    // soft one again.
    small.rlim_cur = kBlock;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CParallelDeflate::SetDefaultThreadCount(4);
    const bool saved = SaveNativeFile(m_doc, path);
    // Limit and signal handler are restored before the first expectation, so that the checks and
    // later tests can write files again.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(m_doc.GetErrorText().empty());
    EXPECT_EQ(ReadAllBytes(path), (Bytes{1, 2, 3}));
    // Only the old document may remain; a half-written temporary file would make the count 2.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1);
}

}  // namespace
