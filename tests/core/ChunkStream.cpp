/*
 * Checks a binary chunk format in both directions. A chunk is a two-byte tag, a four-byte payload
 * size and the payload, low byte first, and a payload may itself be a row of chunks. BeginChunk
 * opens such a block and EndChunk fills in its size, so blocks close innermost first. ReadChunks
 * walks a block and passes each tag and size to a callback, then goes on to the next chunk
 * wherever the callback stopped. Errors arrive as CFileException, with ERROR_FILE_CORRUPT for
 * input that ends too early and 1 for data too large for its size field.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "core/CFileOperatorChunk.h"
#include "core/CFrameInt.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs the writer on a new memory file and returns a copy of all its bytes, so each encoding is
// checked on its own.
Bytes Written(const std::function<void(CFileOperatorChunk&)>& write) {
    CMemFile file;
    CFileOperatorChunk op(&file);
    write(op);
    return file.Data();
}

// Passes only if the call throws a CFileException with the corrupt code. ADD_FAILURE records the
// failure without throwing, so it does not end up in the catch.
template <class Fn>
void ExpectCorrupt(Fn&& fn) {
    try {
        fn();
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::genericException);
        EXPECT_EQ(e.m_lOsError, ERROR_FILE_CORRUPT);
    }
}

// A file that only counts: positions far beyond what memory could hold.
class CountingFile : public CFile {
public:
    uint32_t Read(void*, uint32_t) override { return 0; }
    // Drops the data and moves only the counters; the number of calls shows whether anything was
    // written at all.
    void Write(const void*, uint32_t count) override {
        ++writes;
        m_pos += count;
        m_length = std::max(m_length, m_pos);
    }
    // The position may go past the length, which grows only on a write. Any origin other than end
    // or current counts from the start.
    uint64_t Seek(int64_t offset, SeekPosition from) override {
        m_pos = uint64_t((from == end ? int64_t(m_length) : from == current ? int64_t(m_pos) : 0) + offset);
        return m_pos;
    }
    uint64_t GetPosition() const override { return m_pos; }
    uint64_t GetLength() const override { return m_length; }
    bool IsOpen() const override { return true; }
    int writes = 0;

private:
    uint64_t m_pos = 0, m_length = 0;
};

struct EncodingCase {
    const char* name;
    std::function<void(CFileOperatorChunk&)> write;
    Bytes expected;
};

}  // namespace

TEST(ChunkStream, FieldAndChunkEncodings) {
    // The bottom lies above the top, and the rectangle is still stored as given: left, top, right,
    // bottom, four bytes each. -0x10000 becomes 00 00 FF FF.
    CRect rect(-1, 2, 0x01020304, -0x10000);
    const uint8_t bgr[3] = {0x10, 0x20, 0x30};
    const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes rectBytes = {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0xFF, 0xFF};
    // The two string forms differ. A prefixed string has a two-byte length and ends at the first
    // zero, while a string chunk keeps inner zeros and has the four-byte chunk size. Both count
    // bytes in code page 932, not UTF-8: the five bytes of a, zero and one kana become four.
    const std::vector<EncodingCase> cases = {
        {"byte", [](auto& op) { op.WriteByte(0xAB); }, {0xAB}},
        {"word", [](auto& op) { op.WriteWord(0x1234); }, {0x34, 0x12}},
        {"dword", [](auto& op) { op.WriteDword(0xFFFFFFFE); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"rect", [&](auto& op) { op.WriteRect(rect); }, rectBytes},
        {"string16", [](auto& op) { op.WriteString16("ab"); }, {2, 0, 'a', 'b'}},
        {"string16 empty", [](auto& op) { op.WriteString16(""); }, {0, 0}},
        {"string16 stops at zero", [](auto& op) { op.WriteString16(std::string("ab\0cd", 5)); }, {2, 0, 'a', 'b'}},
        {"string16 cp932", [](auto& op) { op.WriteString16("あA"); }, {3, 0, 0x82, 0xA0, 'A'}},
        {"chunk byte", [](auto& op) { op.WriteChunkByte(1000, 7); }, {0xE8, 0x03, 1, 0, 0, 0, 7}},
        {"chunk word", [](auto& op) { op.WriteChunkWord(1, 0xBEEF); }, {1, 0, 2, 0, 0, 0, 0xEF, 0xBE}},
        {"chunk dword", [](auto& op) { op.WriteChunkDword(2, 5); }, {2, 0, 4, 0, 0, 0, 5, 0, 0, 0}},
        {"chunk qword",
         [](auto& op) { op.WriteChunkQword(3, 0x0807060504030201ull); },
         {3, 0, 8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"chunk 8 bytes", [&](auto& op) { op.WriteChunk8Bytes(3, eight); }, {3, 0, 8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"chunk rgb", [&](auto& op) { op.WriteChunkRgb(4, bgr); }, {4, 0, 3, 0, 0, 0, 0x10, 0x20, 0x30}},
        {"chunk frame int",
         [](auto& op) {
             // A frame number takes five bytes: -2 as FE FF FF FF, then 1 for relative.
             CFrameInt v(-2);
             v.SetRelative(true);
             op.WriteChunkFrameInt(5, v);
         },
         {5, 0, 5, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1}},
        {"chunk string",
         [](auto& op) { op.WriteChunkString(6, std::string("a\0あ", 5)); },
         {6, 0, 4, 0, 0, 0, 'a', 0, 0x82, 0xA0}},
        {"chunk string empty", [](auto& op) { op.WriteChunkString(6, ""); }, {6, 0, 0, 0, 0, 0}},
        {"raw chunk", [](auto& op) { op.WriteChunk(7, 2, "xy"); }, {7, 0, 2, 0, 0, 0, 'x', 'y'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(c.write), c.expected);
    }
    // The tag 10000 is 0x2710, so its bytes are 10 27; the payload is the 16 bytes of the
    // rectangle.
    Bytes chunkRect = {0x10, 0x27, 16, 0, 0, 0};
    chunkRect.insert(chunkRect.end(), rectBytes.begin(), rectBytes.end());
    EXPECT_EQ(Written([&](auto& op) { op.WriteChunkRect(10000, rect); }), chunkRect);
}

TEST(ChunkStream, TypedReadsGiveBackWhatWasWritten) {
    CMemFile file;
    CFileOperatorChunk op(&file);
    op.WriteByte(0x80);
    op.WriteWord(0xFFFF);
    op.WriteDword(0x80000000u);
    const uint64_t q = 0xF00DFACE12345678ull;
    // Written as raw memory, so the bytes match ReadQword on a little-endian machine.
    op.Write(&q, 8);
    op.WriteRect(CRect(-5, -6, 7, 8));
    const uint8_t bgr[3] = {1, 2, 3};
    op.Write(bgr, 3);
    CFrameInt rel(-9);
    rel.SetRelative(true);
    // The number is written as a chunk, so the reading side below takes the six header bytes off
    // by hand, a word for the tag and a dword for the size 5, before it reads the number.
    op.WriteChunkFrameInt(0, rel);
    // In code page 932 the second byte of the first character is 0x5C, the value of a backslash,
    // so the conversion must work on whole characters.
    op.WriteString16("表示");

    file.SeekToBegin();
    EXPECT_EQ(op.ReadByte(), 0x80);
    EXPECT_EQ(op.ReadWord(), 0xFFFF);
    EXPECT_EQ(op.ReadDword(), 0x80000000u);
    EXPECT_EQ(op.ReadQword(), q);
    const RECT r = op.ReadRect();
    EXPECT_EQ(CRect(r), CRect(-5, -6, 7, 8));
    // The first byte lands in the lowest eight bits: 1, 2, 3 gives 0x030201.
    EXPECT_EQ(op.ReadRgb(), 0x030201u);
    op.ReadWord();
    EXPECT_EQ(op.ReadDword(), 5u);
    const CFrameInt got = op.ReadFrameInt();
    EXPECT_EQ(got.GetValue(), -9);
    EXPECT_TRUE(got.IsRelative());
    // The five bytes hold only the value and the flag, so the resolved number starts at 0 after
    // reading.
    EXPECT_EQ(got.GetResolved(), 0);
    std::string text;
    EXPECT_EQ(op.ReadString(text), "表示");
    // Every read took exactly as many bytes as its write produced.
    EXPECT_EQ(file.GetPosition(), file.GetLength());
}

TEST(ChunkStream, ShortReadsThrowCorrupt) {
    const std::vector<std::pair<const char*, std::function<void(CFileOperator&)>>> reads = {
        {"byte", [](auto& op) { op.ReadByte(); }},
        {"word", [](auto& op) { op.ReadWord(); }},
        {"dword", [](auto& op) { op.ReadDword(); }},
        {"qword", [](auto& op) { op.ReadQword(); }},
        {"rect", [](auto& op) { op.ReadRect(); }},
        {"rgb", [](auto& op) { op.ReadRgb(); }},
        {"frame int", [](auto& op) { op.ReadFrameInt(); }},
        {"prefixed string",
         [](auto& op) {
             std::string s;
             op.ReadString(s);
         }},
        {"string of length",
         [](auto& op) {
             std::string s;
             op.ReadString(s, 3);
         }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        // Two bytes: a string prefix of 0x0101 promises more than is there.
        CMemFile file(Bytes{1, 1});
        CFileOperator op(&file);
        // Two bytes are enough for a byte or a word, so those two fail only at the end of the
        // file. The names are compared as strings because comparing the pointers would say nothing
        // about the text.
        if (std::string(name) != "byte" && std::string(name) != "word") ExpectCorrupt([&] { read(op); });
        file.SeekToEnd();
        ExpectCorrupt([&] { read(op); });
    }
}

TEST(ChunkStream, HugeLengthsAreRefusedBeforeAllocating) {
    CMemFile file(Bytes{1, 2, 3});
    CFileOperator op(&file);
    std::string s;
    // The length is 64 bits wide and must be compared as such: cut to 32 bits, 2^40 would be 0 and
    // pass.
    ExpectCorrupt([&] { op.ReadString(s, int64_t(1) << 40); });
    // Nothing was consumed, so the length was checked against the file before any read.
    EXPECT_EQ(file.GetPosition(), 0u);
}

TEST(ChunkStream, PrefixedStringLimitIsInCodePageBytes) {
    // The longest text a two-byte length can describe. With the prefix the file has 65537 bytes,
    // and the prefix is FF FF.
    const std::string max(65535, 'x');
    const Bytes bytes = Written([&](auto& op) { op.WriteString16(max); });
    ASSERT_EQ(bytes.size(), 65537u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);

    // 32767 double-byte characters and one single-byte one are 65535 bytes in
    // code page 932 (98302 in UTF-8); one more double-byte character is too many.
    std::string kana;
    for (int i = 0; i < 32767; ++i) kana += "あ";
    EXPECT_EQ(Written([&](auto& op) { op.WriteString16(kana + "a"); }).size(), 65537u);

    // The second text is 32768 * 2 = 65536 bytes in the code page, one more than the prefix can
    // hold.
    for (const std::string& tooLong : {std::string(65536, 'x'), kana + "あ"}) {
        CMemFile file;
        CFileOperator op(&file);
        // A byte that is already in the file. It must be all that is left after the refusal, so
        // the length is checked before the prefix goes out.
        op.WriteByte(9);
        try {
            op.WriteString16(tooLong);
            ADD_FAILURE() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::genericException);
            EXPECT_EQ(e.m_lOsError, 1);
        }
        EXPECT_EQ(file.Data(), Bytes{9});
    }
}

TEST(ChunkStream, TooLongStringLeavesDiskFileUnchanged) {
    TempDir dir;
    const std::string path = dir.File("s.bin");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CFileOperator op(&file);
        op.WriteString16("kept");
        // The refused text must leave neither a prefix nor part of its characters behind the first
        // string.
        EXPECT_THROW(op.WriteString16(std::string(65536, 'x')), CFileException);
        file.Close();
    }
    EXPECT_EQ(ReadAllBytes(path), (Bytes{4, 0, 'k', 'e', 'p', 't'}));
}

TEST(ChunkStream, StringChunksReadBackWhole) {
    // Longer than a prefixed string may be; the four-byte chunk size has room for it.
    std::string big(70000, 'q');
    big[100] = '\0';
    big += "末尾";
    CMemFile file;
    CFileOperatorChunk op(&file);
    op.WriteChunkString(1, big);
    op.WriteChunkString(2, "");
    file.SeekToBegin();
    std::vector<std::string> got;
    op.ReadChunks(uint32_t(file.GetLength()), [&](CFileOperator& r, uint16_t, uint32_t size) {
        // The old text shows that ReadString replaces its argument, also when the size is 0.
        std::string s = "old";
        got.push_back(r.ReadString(s, size));
    });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], big);
    EXPECT_EQ(got[1], "");
}

TEST(ChunkStream, BlockSizeCountsNestedHeaders) {
    CMemFile file;
    CFileOperatorChunk op(&file);
    // One byte ahead of the block, so offsets in the file and sizes within the block cannot be
    // mixed up unnoticed.
    op.WriteByte(0xEE);
    op.BeginChunk(100);
    op.WriteChunkByte(1, 1);
    op.WriteChunkDword(2, 2);
    op.BeginChunk(3);
    op.WriteChunkWord(4, 4);
    EXPECT_EQ(op.GetOpenChunkCount(), 2u);
    // EndChunk goes back to fill in the size and then returns to the end of the file, so the next
    // write appends.
    EXPECT_EQ(op.EndChunk(), file.GetLength());
    EXPECT_EQ(op.EndChunk(), file.GetLength());
    EXPECT_EQ(op.GetOpenChunkCount(), 0u);

    const Bytes& d = file.Data();
    // The leading byte, the outer header of 6, chunks of 6 + 1 and 6 + 4, the inner header of 6,
    // and a chunk of 6 + 2: 38 bytes in all.
    ASSERT_EQ(d.size(), 1u + 6 + 17 + 6 + 8);
    EXPECT_EQ(d[1], 100);
    // A block's size leaves out its own header but counts the headers inside it: 17 + 6 + 8 = 31.
    EXPECT_EQ(d[3], 17 + 6 + 8);  // outer size, low byte
    EXPECT_EQ(d[1 + 6 + 17], 3);
    EXPECT_EQ(d[1 + 6 + 17 + 2], 8);  // inner size
    EXPECT_EQ(file.GetPosition(), d.size());

    // A lone block of payloads 1 and 4 bytes has size 17.
    const Bytes lone = Written([](auto& w) {
        w.BeginChunk(9);
        w.WriteChunkByte(1, 0);
        w.WriteChunkDword(2, 0);
        w.EndChunk();
    });
    EXPECT_EQ(lone[2], 17);
    EXPECT_EQ(lone.size(), 6u + 17);
}

TEST(ChunkStream, ChunkOverFourGigabytesFailsAndPatchesNothing) {
    CountingFile file;
    CFileOperatorChunk op(&file);
    op.BeginChunk(1);
    // Moves the position to 2^32 + 100 without writing. Less the six header bytes, the payload is
    // 2^32 + 94, which would shrink to 94 in a 32-bit size field.
    file.Seek(int64_t(1) << 32 | 100, CFile::begin);
    // Taken after the header was written, so only an attempt to fill in the size could raise the
    // count.
    const int writes = file.writes;
    try {
        op.EndChunk();
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, 1);
    }
    EXPECT_EQ(file.writes, writes);
}

namespace {

struct Record {
    uint8_t a = 0;
    uint32_t b = 0;
    std::string name;
    // Tags in the order the callback saw them, nested ones included.
    std::vector<uint16_t> tags;
};

// The context must point to a Record. Tag 4 reads its payload with this same function and the same
// Record, so nested chunks fill the same fields. For other tags nothing is read, and ReadChunks
// steps over the payload.
void ReadRecord(CFileOperator& op, uint16_t tag, uint32_t size, void* context) {
    auto* r = static_cast<Record*>(context);
    r->tags.push_back(tag);
    switch (tag) {
    case 1: r->a = op.ReadByte(); break;
    case 2: r->b = op.ReadDword(); break;
    case 3: op.ReadString(r->name, size); break;
    case 4: op.ReadChunks(size, ReadRecord, context); break;
    default: break;
    }
}

}  // namespace

TEST(ChunkStream, ReaderSkipsUnknownTagsAndNestedBlocks) {
    CMemFile file;
    CFileOperatorChunk w(&file);
    w.WriteChunkByte(1, 0x11);
    w.WriteChunkString(77, "unknown, never read");
    w.WriteChunkDword(2, 0x22);
    w.BeginChunk(4);
    w.WriteChunkString(3, "inner");
    w.BeginChunk(50);
    w.WriteChunkByte(1, 0x99);  // inside an unknown block: skipped with it
    w.EndChunk();
    w.EndChunk();
    w.WriteDword(0xCAFEBABE);  // after the block
    // Leaves out the last four bytes, which are not part of the block.
    const uint32_t blockSize = uint32_t(file.GetLength() - 4);

    file.SeekToBegin();
    Record r;
    EXPECT_EQ(w.ReadChunks(blockSize, ReadRecord, &r), blockSize);
    EXPECT_EQ(r.a, 0x11);
    EXPECT_EQ(r.b, 0x22u);
    EXPECT_EQ(r.name, "inner");
    // The callback sees unknown tags 77 and 50, but not the chunk inside 50, as only tag 4 is
    // opened. So the 0x99 in there never replaces 0x11.
    EXPECT_EQ(r.tags, (std::vector<uint16_t>{1, 77, 2, 4, 3, 50}));
    // The position is right behind the block, even though its last chunk was skipped.
    EXPECT_EQ(w.ReadDword(), 0xCAFEBABEu);
}

TEST(ChunkStream, CallbacksThatReadTooLittleOrTooMuchLeaveTheNextChunkReadable) {
    CMemFile file;
    CFileOperatorChunk w(&file);
    w.WriteChunkDword(1, 0x04030201);
    w.WriteChunkByte(2, 0xAA);
    w.WriteChunkWord(3, 0xBEEF);
    const uint32_t size = uint32_t(file.GetLength());
    file.SeekToBegin();
    uint16_t last = 0;
    std::vector<uint32_t> firstBytes;
    w.ReadChunks(size, [&](CFileOperator& op, uint16_t tag, uint32_t) {
        // Low byte first, so the first byte of the dword is 1; three bytes stay unread.
        if (tag == 1) firstBytes.push_back(op.ReadByte());  // 1 of 4 bytes
        if (tag == 2) {
            uint8_t three[3];
            // Reads two bytes into the header of the next chunk. That chunk is still found,
            // because its place follows from the size in the header and not from where the
            // callback stopped.
            op.Read(three, 3);  // 3 bytes of a 1-byte chunk
            firstBytes.push_back(three[0]);
        }
        if (tag == 3) last = op.ReadWord();
    });
    EXPECT_EQ(firstBytes, (std::vector<uint32_t>{1, 0xAA}));
    EXPECT_EQ(last, 0xBEEF);
    EXPECT_EQ(file.GetPosition(), size);
}

TEST(ChunkStream, EmptyBlockAndChunkBeyondTheBlock) {
    CMemFile file;
    CFileOperatorChunk w(&file);
    w.WriteDword(0);
    w.WriteChunkDword(1, 1);
    w.WriteChunkDword(2, 2);
    // Starts behind a leading dword, so the results below can be told apart as positions in the
    // file: 4 for the empty block, not 0.
    file.Seek(4, CFile::begin);
    int calls = 0;
    EXPECT_EQ(w.ReadChunks(0, [&](CFileOperator&, uint16_t, uint32_t) { ++calls; }), 4u);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(file.GetPosition(), 4u);

    // A block of 7 bytes: its first chunk reaches past it and ends the loop.
    std::vector<uint16_t> tags;
    // The block covers bytes 4 to 10, but its first chunk is 6 + 4 bytes long and ends at 14. The
    // callback still gets it, and the walk then stops at the block's end, 4 + 7 = 11.
    EXPECT_EQ(w.ReadChunks(7, [&](CFileOperator&, uint16_t tag, uint32_t) { tags.push_back(tag); }), 11u);
    EXPECT_EQ(tags, std::vector<uint16_t>{1});
    EXPECT_EQ(file.GetPosition(), 11u);
}

TEST(ChunkStream, BlockCutShortThrowsCorrupt) {
    CMemFile whole;
    CFileOperatorChunk w(&whole);
    w.WriteChunkByte(1, 1);
    w.WriteChunkString(3, "payload");
    const Bytes full = whole.Data();
    const uint32_t size = uint32_t(full.size());

    // The whole is 7 + 13 = 20 bytes. The cuts leave 19, one payload byte short; 13, the second
    // header without its payload; and 10, half of that header.
    for (size_t cut : {full.size() - 1, full.size() - 7, full.size() - 10}) {
        SCOPED_TRACE(cut);
        // The missing bytes must also be noticed when the callback reads nothing and the payload
        // is only skipped.
        for (bool readPayload : {true, false}) {
            CMemFile file(Bytes(full.begin(), full.begin() + cut));
            CFileOperator op(&file);
            ExpectCorrupt([&] {
                op.ReadChunks(size, [&](CFileOperator& r, uint16_t tag, uint32_t n) {
                    std::string s;
                    if (readPayload && tag == 3) r.ReadString(s, n);
                });
            });
        }
    }
}

TEST(ChunkStream, DiskFileRoundTrip) {
    TempDir dir;
    const std::string path = dir.File("chunks.dat");
    Bytes pixels(200000);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 31 >> 3);
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CFileOperatorChunk w(&file);
        // Five bare bytes that are not a chunk. The reader takes them off first and passes the
        // length less 5 to ReadChunks.
        w.Write("MAGIC", 5);
        for (int i = 0; i < 3; ++i) {
            w.BeginChunk(2003);
            w.WriteChunkString(1000, "ページ" + std::to_string(i));
            w.WriteChunk(1001, uint32_t(pixels.size()), pixels.data());
            w.WriteChunkDword(1002, uint32_t(i));
            w.EndChunk();
        }
        file.Close();
    }
    CFile file(path, CFile::modeRead);
    CFileOperator op(&file);
    char magic[5];
    op.Read(magic, 5);
    std::vector<std::string> names;
    std::vector<uint32_t> numbers;
    op.ReadChunks(uint32_t(file.GetLength() - 5), [&](CFileOperator& r, uint16_t tag, uint32_t n) {
        // A failed ASSERT in a lambda leaves only the lambda, so the walk goes on with the next
        // chunk.
        ASSERT_EQ(tag, 2003);
        r.ReadChunks(n, [&](CFileOperator& p, uint16_t t, uint32_t m) {
            std::string s;
            if (t == 1000) names.push_back(p.ReadString(s, m));
            if (t == 1001) {
                // The payload size from the header sets the buffer size, so the comparison checks
                // the length as well as the bytes.
                Bytes got(m);
                p.Read(got.data(), m);
                EXPECT_EQ(got, pixels);
            }
            if (t == 1002) numbers.push_back(p.ReadDword());
        });
    });
    EXPECT_EQ(names, (std::vector<std::string>{"ページ0", "ページ1", "ページ2"}));
    EXPECT_EQ(numbers, (std::vector<uint32_t>{0, 1, 2}));
}

TEST(ChunkStream, DiskFileWritesTheSameBytesAsMemory) {
    // Size fields patched inside, behind and across the disk file's write
    // buffer, with payloads small and large.
    auto writeAll = [](CFile& file) {
        CFileOperatorChunk w(&file);
        Bytes payload(100000);
        for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i * 13);
        // A fixed start value and wrapping unsigned arithmetic give the same series in both runs,
        // without which the two files could not be compared.
        uint32_t seed = 7;
        for (int i = 0; i < 1500; ++i) {
            seed = seed * 1103515245u + 12345u;
            w.BeginChunk(uint16_t(i));
            w.WriteChunkString(1, "名前");
            w.BeginChunk(2);
            // Every fiftieth block may have up to 99999 bytes and the others up to 2999, so the
            // size never exceeds the 100000-byte payload buffer. A size of 0 is possible too.
            const uint32_t n = (seed >> 8) % (i % 50 == 0 ? 100000 : 3000);
            w.WriteChunk(3, n, payload.data());
            w.EndChunk();
            w.WriteChunkDword(4, seed);
            w.EndChunk();
        }
    };
    TempDir dir;
    const std::string path = dir.File("same.dat");
    {
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
        writeAll(file);
        // Closing comes before the file is read back, so that buffered bytes have reached the
        // disk.
        file.Close();
    }
    CMemFile memory;
    writeAll(memory);
    // The memory file serves as the reference: any size field filled in at a wrong place on disk
    // shows up as a difference.
    EXPECT_EQ(ReadAllBytes(path), memory.Data());
}
