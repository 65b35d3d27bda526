/*
 * Tests three ways of packing data: CCompData keeps one zlib stream in memory with its sizes,
 * CCompressStream moves zlib streams between buffers and files, and CRuvoCompData packs runs of
 * equal bytes. Packed output is compared with zlib's own result or with bytes laid out by hand,
 * then unpacked and compared with the input. Damaged input must be refused, and each class reports
 * that in its own way: through a message box that RecordingHost collects, an error text, or a
 * CFileException. Where boxes are counted, the host is created before the call that may show one.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CCompData.h"
#include "core/CCompressStream.h"
#include "core/CFileOperator.h"
#include "core/CRuvoCompData.h"

namespace {

using Bytes = std::vector<uint8_t>;

const char kDataError[] = "データ解析中にエラーが発生しました。\n今後の動作が不安定になる可能性があります。";
const char kOverflowError[] = "データ解析中にエラーが発生しました(2)。\n今後の動作が不安定になる可能性があります。";
const char kInflateError[] = "圧縮データ展開中にエラーが発生しました。";

// Compressible but not trivial: short repeats over noise.
Bytes Sample(size_t n, unsigned seed = 1) {
    std::mt19937 rng(seed);
    Bytes v(n);
    // Of each 97 bytes the first 40 come in groups of up to 13 equal bytes and the other 57 are
    // noise. The fixed seed makes the same bytes on every run.
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i % 97 < 40 ? i / 13 : rng() & 0xFF);
    return v;
}

Bytes ZlibInflate(const uint8_t* data, size_t size, size_t expected) {
    // The 16 spare bytes let a stream that is slightly too long show up in the returned length,
    // and keep the buffer from being empty when nothing is expected.
    Bytes out(expected + 16);
    uLongf outLen = uLongf(out.size());
    EXPECT_EQ(uncompress(out.data(), &outLen, data, uLong(size)), Z_OK);
    out.resize(outLen);
    return out;
}

Bytes ZlibDeflate(const Bytes& in) {
    // The length goes in as the worst-case room and comes back as the bytes really used, hence the
    // resize below.
    uLongf len = compressBound(uLong(in.size()));
    Bytes out(len);
    EXPECT_EQ(compress2(out.data(), &len, in.data(), uLong(in.size()), Z_DEFAULT_COMPRESSION), Z_OK);
    out.resize(len);
    return out;
}

// Passes only for a CFileException with the corrupt-file code; returning normally is a failure,
// and another exception type is not caught here.
template <class Fn>
void ExpectCorrupt(Fn&& fn) {
    try {
        fn();
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, ERROR_FILE_CORRUPT);
    }
}

// Low byte first: 3000 is 0x0BB8 and becomes B8 0B 00 00.
Bytes Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

// ---- CCompData

TEST(CompData, CompressesIntoOneStandardStreamAndRestores) {
    RecordingHost host;
    const Bytes data = Sample(50000);
    CCompData comp;
    ASSERT_TRUE(comp.Compress(data.data(), data.size()));
    EXPECT_GT(comp.GetCompressedSize(), 1024);
    EXPECT_EQ(comp.GetUncompressedSize(), 50000);
    // Equality with compress2 at the default level ties the block to a single plain zlib stream
    // with nothing added around it.
    EXPECT_EQ(Bytes(comp.GetData(), comp.GetData() + comp.GetCompressedSize()), ZlibDeflate(data));
    EXPECT_EQ(comp.GetMemorySize(false), size_t(comp.GetCompressedSize()));
    EXPECT_EQ(comp.GetMemorySize(true), size_t(comp.GetCompressedSize()) + 24);

    Bytes into(data.size());
    ASSERT_TRUE(comp.Decompress(into.data(), into.size()));
    EXPECT_EQ(into, data);
    Bytes allocated;
    // Taken before the next call, whose second argument frees the compressed bytes.
    const int32_t compressedSize = comp.GetCompressedSize();
    ASSERT_TRUE(comp.Decompress(allocated, true));
    EXPECT_EQ(allocated, data);
    EXPECT_TRUE(comp.IsEmpty());
    // Releasing keeps the recorded sizes (the undo budget reads them).
    EXPECT_EQ(comp.GetCompressedSize(), compressedSize);
    EXPECT_EQ(comp.GetUncompressedSize(), 50000);
    // With the bytes released, only the two 4-byte size fields are left to count.
    EXPECT_EQ(comp.GetStreamSize(), 8u);
    EXPECT_TRUE(host.boxes.empty());
}

TEST(CompData, EmptyBlockRoundTrips) {
    RecordingHost host;
    CCompData comp;
    // Even no input yields a stream, so the block is not empty, and unpacking it must clear the
    // two bytes already in the output.
    ASSERT_TRUE(comp.Compress(nullptr, 0));
    EXPECT_FALSE(comp.IsEmpty());
    Bytes out{1, 2};
    EXPECT_TRUE(comp.Decompress(out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(host.boxes.empty());
}

TEST(CompData, StoredFormIsSizesThenStream) {
    const Bytes data = Sample(3000);
    CCompData comp;
    ASSERT_TRUE(comp.Compress(data.data(), data.size()));
    CMemFile file;
    CFileOperator op(&file);
    comp.Write(op);
    const Bytes& d = file.Data();
    const uint32_t n = uint32_t(comp.GetCompressedSize());
    ASSERT_EQ(d.size(), n + 8u);
    EXPECT_EQ(comp.GetStreamSize(), d.size());
    EXPECT_EQ(Bytes(d.begin(), d.begin() + 8), Cat({Le32(n), Le32(3000)}));
    EXPECT_EQ(ZlibInflate(d.data() + 8, n, 3000), data);

    // Writing left the position at the end; without going back, Read would find no size fields.
    file.SeekToBegin();
    CCompData back;
    back.Read(op);
    EXPECT_EQ(back.GetCompressedSize(), int32_t(n));
    EXPECT_EQ(back.GetUncompressedSize(), 3000);
    Bytes out;
    ASSERT_TRUE(back.Decompress(out));
    EXPECT_EQ(out, data);
}

TEST(CompData, WrongSizedBufferOrDamagedStreamFailsWithItsText) {
    const Bytes data = Sample(4000);
    struct Case {
        const char* name;
        size_t room;
        size_t damageAt;  // 0 = none
        const char* text;
    };
    // The buffer must match the unpacked size exactly. At 3999 the output runs over, which has its
    // own text; at 4001 the stream ends one byte early, which counts as bad data like the damaged
    // block.
    const Case cases[] = {
        {"one byte smaller", 3999, 0, kOverflowError},
        {"one byte larger", 4001, 0, kDataError},
        {"damaged", 4000, 3, kDataError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        CCompData comp;
        ASSERT_TRUE(comp.Compress(data.data(), data.size()));
        // Offset 3 lies behind the two-byte zlib header, so the damage hits the deflated data
        // itself.
        if (c.damageAt) const_cast<uint8_t*>(comp.GetData())[c.damageAt] ^= 0x5A;
        Bytes out(c.room);
        EXPECT_FALSE(comp.Decompress(out.data(), out.size(), true));
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, c.text);
        EXPECT_TRUE(comp.IsEmpty());  // freed as asked, also after a failure
    }
    RecordingHost host;
    CCompData never;
    Bytes out;
    EXPECT_FALSE(never.Decompress(out));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, kDataError);
}

TEST(CompData, ReadRefusesSizesThatCannotBeTrue) {
    // The sizes are checked against each other as well as against the file. Deflate can expand at
    // most 1032 to 1, so 10 compressed bytes can never give 10 * 1032 + 1 = 10321, even though
    // that many compressed bytes are present. The fields are signed, which makes 0x80000000
    // negative.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"compressed size beyond the file", Cat({Le32(1u << 30), Le32(10), Bytes(20, 0)})},
        {"negative compressed size", Cat({Le32(0x80000000u), Le32(10)})},
        {"negative uncompressed size", Cat({Le32(8), Le32(0xFFFFFFFFu), Bytes(8, 0)})},
        {"more than zlib can inflate to", Cat({Le32(10), Le32(10 * 1032 + 1), Bytes(10, 0)})},
        {"cut inside the bytes", Cat({Le32(10), Le32(10), Bytes(9, 0)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMemFile file(c.bytes);
        CFileOperator op(&file);
        CCompData comp;
        ExpectCorrupt([&] { comp.Read(op); });
        // A refused read leaves the block empty with its size at 0, so no half-read values remain.
        EXPECT_TRUE(comp.IsEmpty());
        EXPECT_EQ(comp.GetUncompressedSize(), 0);
    }
}

// ---- CCompressStream

TEST(CompressStream, InflateNeedsTheExactSizeAndStopsBehindTheStream) {
    const Bytes data = Sample(30000);
    CMemFile file;
    CCompressStream deflater;
    ASSERT_TRUE(deflater.Deflate(&file, data.data(), data.size()));
    deflater.End();
    EXPECT_EQ(file.Data(), ZlibDeflate(data));
    // Bytes behind the stream show whether Inflate leaves the file position right after its own
    // data: the read of 4 bytes below must give exactly these.
    file.Write("tail", 4);

    for (size_t room : {data.size() - 1, data.size() + 1}) {
        SCOPED_TRACE(room);
        file.SeekToBegin();
        CCompressStream s;
        Bytes out(room);
        EXPECT_FALSE(s.Inflate(out.data(), out.size(), &file));
        EXPECT_EQ(s.GetErrorText(), kInflateError);
    }
    file.SeekToBegin();
    CCompressStream s;
    Bytes out(data.size());
    ASSERT_TRUE(s.Inflate(out.data(), out.size(), &file));
    EXPECT_EQ(out, data);
    char tail[4];
    ASSERT_EQ(file.Read(tail, 4), 4u);
    EXPECT_EQ(std::string(tail, 4), "tail");
}

TEST(CompressStream, InflateOfCutOrDamagedStreamFails) {
    const Bytes data = Sample(30000);
    const Bytes z = ZlibDeflate(data);
    Bytes damaged = z;
    damaged[damaged.size() / 2] ^= 0xFF;
    // Cutting 5 bytes removes the 4-byte checksum and the last byte of deflated data. The empty
    // input has no stream at all and must fail too, not count as zero bytes.
    for (const Bytes& input : {Bytes(z.begin(), z.end() - 5), damaged, Bytes{}}) {
        CMemFile file(input);
        CCompressStream s;
        Bytes out(data.size());
        EXPECT_FALSE(s.Inflate(out.data(), out.size(), &file));
        EXPECT_EQ(s.GetErrorText(), kInflateError);
        CMemFile in2(input), out2;
        EXPECT_FALSE(s.InflateFile(&out2, &in2, UINT64_MAX));
        EXPECT_EQ(s.GetErrorText(), kInflateError);
    }
}

TEST(CompressStream, FileToFileRoundTripOnDisk) {
    TempDir dir;
    // At 102400 bytes a step, this length takes three full steps and a shorter fourth one.
    const Bytes data = Sample(350000, 7);  // several 102400-byte steps
    WriteAllBytes(dir.File("plain"), data);
    {
        CFile in(dir.File("plain"), CFile::modeRead);
        in.Seek(1000, CFile::begin);  // DeflateFile starts from the beginning anyway
        CFile out(dir.File("packed"), CFile::modeCreate | CFile::modeWrite);
        // DeflateFile rewinds its input but writes at the output's current position, so this
        // header stays in front of the stream.
        out.Write("HDR", 3);
        CCompressStream s;
        ASSERT_TRUE(s.DeflateFile(&out, &in));
        out.Close();
    }
    const Bytes packed = ReadAllBytes(dir.File("packed"));
    EXPECT_EQ(ZlibInflate(packed.data() + 3, packed.size() - 3, data.size()), data);
    {
        CFile in(dir.File("packed"), CFile::modeRead);
        // InflateFile, unlike DeflateFile, reads from the current position, so the 3 header bytes
        // have to be skipped first.
        in.Seek(3, CFile::begin);
        CFile out(dir.File("unpacked"), CFile::modeCreate | CFile::modeWrite);
        CCompressStream s;
        ASSERT_TRUE(s.InflateFile(&out, &in, UINT64_MAX));
        EXPECT_EQ(in.GetPosition(), packed.size());
        out.Close();
    }
    EXPECT_EQ(ReadAllBytes(dir.File("unpacked")), data);
}

TEST(CompressStream, EmptyFileMakesAValidEmptyStream) {
    CMemFile empty, packed, unpacked;
    CCompressStream s;
    ASSERT_TRUE(s.DeflateFile(&packed, &empty));
    EXPECT_EQ(ZlibInflate(packed.Data().data(), packed.Data().size(), 0), Bytes{});
    packed.SeekToBegin();
    ASSERT_TRUE(s.InflateFile(&unpacked, &packed, UINT64_MAX));
    EXPECT_EQ(unpacked.GetLength(), 0u);
}

TEST(CompressStream, InflateFileStopsAtTheDeclaredLength) {
    // 64 MB of zeros deflate to about 64 KB; only the declared 1000 bytes come out.
    const Bytes zeros(64 << 20, 0);
    CMemFile packed, out;
    CCompressStream s;
    ASSERT_TRUE(s.Deflate(&packed, zeros.data(), zeros.size()));
    EXPECT_LT(packed.GetLength(), 100000u);
    packed.SeekToBegin();
    // Reaching the declared length counts as success although most of the stream is still unread,
    // so a small file cannot grow beyond what its caller expects.
    ASSERT_TRUE(s.InflateFile(&out, &packed, 1000));
    EXPECT_EQ(out.GetLength(), 1000u);
}

TEST(CompressStream, EachTransferIsOneWholeStream) {
    const Bytes a = Sample(5000, 1), b = Sample(7000, 2);
    CMemFile file;
    CCompressStream s;
    // One BeginDeflate serves both calls, yet each Deflate must finish its own stream: the bytes
    // from the old end of the file on equal a separate compression of b.
    ASSERT_TRUE(s.BeginDeflate());
    ASSERT_TRUE(s.Deflate(&file, a.data(), a.size()));
    const uint64_t first = file.GetLength();
    ASSERT_TRUE(s.Deflate(&file, b.data(), b.size()));
    EXPECT_EQ(Bytes(file.Data().begin() + long(first), file.Data().end()), ZlibDeflate(b));

    file.SeekToBegin();
    Bytes outA(a.size()), outB(b.size());
    // The second Inflate works only if the first stops exactly where stream a ends.
    ASSERT_TRUE(s.Inflate(outA.data(), outA.size(), &file));
    ASSERT_TRUE(s.Inflate(outB.data(), outB.size(), &file));
    EXPECT_EQ(outA, a);
    EXPECT_EQ(outB, b);
}

// ---- CRuvoCompData

namespace {

Bytes Packed(const CRuvoCompData& data) {
    CMemFile file;
    CFileOperator op(&file);
    data.Write(op);
    return file.Data();
}

Bytes Repeat(size_t n, char c) { return Bytes(n, uint8_t(c)); }

Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

// The packed form is the run count, then for each run its position, length and byte, then the
// literal count and the literals. A position counts the literals before the run, not unpacked
// bytes: in the row with runs at both ends, the second run stands at 2, after "xy", although 14
// bytes come before it. With 4 + 4 + 1 = 9 bytes per run, shorter repeats gain little and stay
// literals up to ten.
TEST(RuvoCompData, PackingFollowsTheElevenByteRule) {
    const struct {
        const char* name;
        Bytes input;
        Bytes packed;
    } cases[] = {
        {"ten equal bytes stay literals", Repeat(10, 'z'), Cat({Le32(0), Le32(10), Repeat(10, 'z')})},
        {"eleven equal bytes are one run", Repeat(11, 'z'), Cat({Le32(1), Le32(0), Le32(11), Str("z"), Le32(0)})},
        {"ab, 11 c, d", Cat({Str("ab"), Repeat(11, 'c'), Str("d")}),
         Cat({Le32(1), Le32(2), Le32(11), Str("c"), Le32(3), Str("abd")})},
        {"runs at both ends", Cat({Repeat(12, 'a'), Str("xy"), Repeat(20, 'b')}),
         Cat({Le32(2), Le32(0), Le32(12), Str("a"), Le32(2), Le32(20), Str("b"), Le32(2), Str("xy")})},
        {"two runs in a row", Cat({Repeat(11, 'a'), Repeat(11, 'b')}),
         Cat({Le32(2), Le32(0), Le32(11), Str("a"), Le32(0), Le32(11), Str("b"), Le32(0)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRuvoCompData data;
        ASSERT_TRUE(data.Compress(c.input.data(), int64_t(c.input.size())));
        EXPECT_EQ(Packed(data), c.packed);
        EXPECT_EQ(data.GetUnpackedLength(), int32_t(c.input.size()));

        for (bool allocate : {true, false}) {
            CMemFile file(c.packed);
            CFileOperator op(&file);
            CRuvoCompData back;
            // The unpacked length is not part of the packed bytes, so the caller has to know it
            // and pass it in.
            back.Read(op, int32_t(c.input.size()));
            Bytes out;
            if (allocate) {
                ASSERT_TRUE(back.Decompress(out));
            } else {
                out.resize(c.input.size());
                ASSERT_TRUE(back.Decompress(out.data(), out.size()));
            }
            EXPECT_EQ(out, c.input);
            // Unpacking uses up the data in both forms; the literals are gone afterwards.
            EXPECT_TRUE(back.GetLiterals().empty());
        }
    }
}

TEST(RuvoCompData, LargeMaskRoundTrips) {
    Bytes mask(300 * 200, 0);
    for (size_t y = 50; y < 150; ++y)
        for (size_t x = 20 + y % 7; x < 280; ++x) mask[y * 300 + x] = uint8_t(1 + (x % 31 == 0));
    CRuvoCompData data;
    ASSERT_TRUE(data.Compress(mask.data(), int64_t(mask.size())));
    const Bytes packed = Packed(data);
    EXPECT_LT(packed.size(), mask.size() / 5);
    CMemFile file(packed);
    CFileOperator op(&file);
    CRuvoCompData back;
    back.Read(op, int32_t(mask.size()));
    Bytes out;
    ASSERT_TRUE(back.Decompress(out));
    EXPECT_EQ(out, mask);
}

TEST(RuvoCompData, NothingToPackShowsTheMessageAndKeepsTheData) {
    RecordingHost host;
    CRuvoCompData data;
    ASSERT_TRUE(data.Compress("aaaaaaaaaaaaaaa", 15));
    // Empty input is refused with a message before the earlier result is touched: the run of 15 is
    // still there.
    EXPECT_FALSE(data.Compress("", 0));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "このサイズは圧縮出来ません。");
    EXPECT_EQ(data.GetUnpackedLength(), 15);
    EXPECT_EQ(data.GetRuns().size(), 1u);
}

TEST(RuvoCompData, ExcessDataFillsExactlyTheUnpackedLength) {
    // 3 literals and a run of 11 for an unpacked length of 6.
    const Bytes packed = Cat({Le32(1), Le32(1), Le32(11), Str("r"), Le32(3), Str("abc")});
    for (bool allocate : {true, false}) {
        CMemFile file(packed);
        CFileOperator op(&file);
        CRuvoCompData data;
        // 3 + 11 = 14 bytes are on offer for a length of 6: one literal comes before the run, and
        // the run is cut to 5, which gives "arrrrr".
        data.Read(op, 6);
        Bytes out;
        if (allocate) {
            ASSERT_TRUE(data.Decompress(out));
        } else {
            out.resize(6);
            ASSERT_TRUE(data.Decompress(out.data(), out.size()));
        }
        EXPECT_EQ(out, Str("arrrrr"));
    }
    // Literals alone beyond the length, handed over as the output.
    CMemFile file(Cat({Le32(0), Le32(5), Str("hello")}));
    CFileOperator op(&file);
    CRuvoCompData data;
    data.Read(op, 3);
    Bytes out;
    ASSERT_TRUE(data.Decompress(out));
    EXPECT_EQ(out, Str("hel"));
}

TEST(RuvoCompData, DamagedRunDataIsRefused) {
    // In the first two rows the totals are right (3 + 11 = 14 and 3 + 11 + 11 = 25), so only the
    // position check can refuse them: position 4 lies beyond 3 literals, and position 1 follows
    // position 2.
    const struct {
        const char* name;
        Bytes packed;
        int32_t unpacked;
    } cases[] = {
        {"run after the last literal", Cat({Le32(1), Le32(4), Le32(11), Str("r"), Le32(3), Str("abc")}), 14},
        {"runs out of order",
         Cat({Le32(2), Le32(2), Le32(11), Str("r"), Le32(1), Le32(11), Str("s"), Le32(3), Str("abc")}), 25},
        {"too little for the unpacked length", Cat({Le32(1), Le32(1), Le32(11), Str("r"), Le32(3), Str("abc")}), 15},
        {"literals only, too few", Cat({Le32(0), Le32(3), Str("abc")}), 4},
        {"run count beyond the file", Cat({Le32(0x20000000), Le32(0), Le32(11), Str("r")}), 11},
        {"literal length beyond the file", Cat({Le32(0), Le32(0x7FFFFFFF), Str("abc")}), 3},
        {"cut inside the literals", Cat({Le32(0), Le32(5), Str("abc")}), 5},
        {"negative unpacked length", Cat({Le32(0), Le32(0)}), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMemFile file(c.packed);
        CFileOperator op(&file);
        CRuvoCompData data;
        ExpectCorrupt([&] { data.Read(op, c.unpacked); });
        // A failed Read must not leave behind runs or literals that a later Decompress would use.
        EXPECT_TRUE(data.GetRuns().empty());
        EXPECT_TRUE(data.GetLiterals().empty());
    }
}

TEST(RuvoCompData, DecompressIntoWrongSizedBufferIsRefused) {
    CRuvoCompData data;
    const Bytes input = Cat({Str("ab"), Repeat(11, 'c')});
    ASSERT_TRUE(data.Compress(input.data(), int64_t(input.size())));
    // One byte short of the 13 needed. The fill must survive, which shows that the size is checked
    // before the first byte is written.
    Bytes small(input.size() - 1, 0xEE);
    EXPECT_FALSE(data.Decompress(small.data(), small.size()));
    EXPECT_EQ(small, Bytes(input.size() - 1, 0xEE));
}
