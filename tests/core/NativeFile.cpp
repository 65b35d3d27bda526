/*
 * Tests saving and loading CRuvo2Data as native files: a 12-byte header followed by a
 * zlib-compressed stream of chunks. The fixture saves a sample document and inflates its body to
 * get a valid stream. Tests then patch, extend or replace that stream, wrap it in a header again
 * with NativeFile and load the result. A refused file must leave the document empty, with the
 * reason in its error text and not in a message box. The remaining tests cover how saving treats
 * the target file and its folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "RecordingHost.h"
#include "SampleDocument.h"
#include "TestFiles.h"
#include "core/CFileOperatorChunk.h"
#include "core/NativeFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The one text expected for damaged or contradictory content; a wrong signature, an unsupported
// mode and a failed inflation have texts of their own.
const char kCorrupt[] = "ファイルが壊れているか、読み込めない形式です。";

Bytes Compress(const Bytes& raw) {
    // compressBound gives the worst-case size. compress then stores the real size in the same
    // variable, and the buffer is trimmed to it so that no unused bytes end up in the file.
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    compress(out.data(), &size, raw.data(), uLong(raw.size()));
    out.resize(size);
    return out;
}

// A native file around a chunk stream.
Bytes NativeFile(const Bytes& stream, uint16_t version = 0, uint8_t mode = 1, int64_t declared = -1) {
    // Five signature bytes, the 16-bit version with its low byte first, then the compression mode.
    Bytes file = {'R', 'U', 'V', 'O', '2', uint8_t(version), uint8_t(version >> 8), mode};
    // The length is that of the uncompressed stream. A declared value of 0 or more replaces it,
    // which lets a test make the header disagree with the body.
    const uint32_t length = declared < 0 ? uint32_t(stream.size()) : uint32_t(declared);
    // Low byte first: a length of 300 (0x012C) is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) file.push_back(uint8_t(length >> (8 * i)));
    const Bytes body = Compress(stream);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// The callbacks close each chunk they open, so the returned bytes are whole chunks that can be
// inserted into another stream.
Bytes Chunks(const std::function<void(CFileOperatorChunk&)>& write) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    write(writer);
    return file.Data();
}

// GoogleTest builds a new fixture for each test, so every test starts with an unchanged sample, an
// empty box list and its own folder.
class NativeFileTest : public ::testing::Test {
protected:
    void SetUp() override { sample::BuildSampleDocument(m_sample); }

    Bytes SampleBytes() {
        const std::string path = m_dir.File("sample.ruv");
        // Saves m_sample as it is now, so edits made earlier in the test are part of the bytes.
        EXPECT_TRUE(SaveNativeFile(m_sample, path)) << m_sample.GetErrorText();
        return ReadAllBytes(path);
    }

    // Loads bytes; on failure the data must be left empty and invalid.
    bool Load(const Bytes& bytes, CRuvo2Data& data, bool warn = true) {
        const std::string path = m_dir.File("in.ruv");
        WriteAllBytes(path, bytes);
        const bool ok = LoadNativeFile(data, path, warn);
        if (!ok) {
            EXPECT_FALSE(data.IsValid());
            EXPECT_EQ(data.GetPageCount(), 0);
            EXPECT_EQ(data.GetPaletteCount(), 0);
            EXPECT_EQ(data.GetColorIndexRanges().GetSize(), 0);
        }
        return ok;
    }

    std::string LoadError(const Bytes& bytes) {
        // A new document per call, so the text cannot be left over from an earlier load. The text
        // has to survive the clearing of the document.
        CRuvo2Data data;
        EXPECT_FALSE(Load(bytes, data));
        return data.GetErrorText();
    }

    // The sample's chunk stream, changed by a function, written back.
    Bytes SampleWith(const std::function<void(CRuvo2Data&)>& change) {
        // The change stays in m_sample, so a second call in the same test would build on the
        // first.
        change(m_sample);
        return SampleBytes();
    }

    // Declared first and therefore destroyed last: the host is still there while the sample and
    // the folder are torn down.
    RecordingHost m_host;
    TempDir m_dir;
    CRuvo2Data m_sample;
};

TEST_F(NativeFileTest, RoundTripKeepsEveryFieldAndTheChunkStream) {
    const Bytes first = SampleBytes();
    // Guards the slice below, which would run past the end of a shorter file.
    ASSERT_GE(first.size(), 12u);
    const Bytes header(first.begin(), first.begin() + 8);
    // RUVO2 in ASCII, version 0 and mode 1. The four length bytes that follow are left out, as
    // they depend on the content.
    EXPECT_EQ(header, (Bytes{0x52, 0x55, 0x56, 0x4F, 0x32, 0x00, 0x00, 0x01}));
    // When the variable is set, its value is used as a path and the sample file is also written
    // there.
    if (const char* seed = std::getenv("RUVO2_FUZZ_SEED")) WriteAllBytes(seed, first);

    CRuvo2Data loaded;
    ASSERT_TRUE(Load(first, loaded)) << loaded.GetErrorText();
    EXPECT_TRUE(loaded.IsValid());
    sample::ExpectSameDocument(m_sample, loaded);
    // Literal values back up the comparison of the two documents, which would also succeed if the
    // sample itself lacked these details.
    EXPECT_EQ(loaded.GetPage(0)->GetLayer(2)->GetName(), "下のレイヤ");
    EXPECT_EQ(loaded.GetPalette(0)->GetComment(0), "背景の色");
    EXPECT_EQ(loaded.GetPalette(0)->GetAlpha()[1], 245);
    // The left edge is negative, so coordinates must be read back as signed numbers.
    EXPECT_LT(loaded.GetPage(0)->GetLayer(1)->GetSelection().GetRect().left, 0);
    EXPECT_TRUE(m_host.boxes.empty());

    const std::string again = m_dir.File("again.ruv");
    ASSERT_TRUE(SaveNativeFile(loaded, again)) << loaded.GetErrorText();
    const Bytes stream = sample::InflateBody(first);
    // Two empty streams would compare equal and prove nothing.
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(stream, sample::InflateBody(ReadAllBytes(again)));
}

TEST_F(NativeFileTest, NewerVersionWarnsOnceAndLoads) {
    const Bytes stream = sample::InflateBody(SampleBytes());
    CRuvo2Data warned;
    ASSERT_TRUE(Load(NativeFile(stream, 1), warned, true)) << warned.GetErrorText();
    ASSERT_EQ(m_host.boxes.size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test and the rest of
    // the message stays open.
    EXPECT_EQ(m_host.boxes[0].text.rfind("ファイルバージョンが、現在のRUVOよりも高いです。", 0), 0u);
    EXPECT_EQ(m_host.boxes[0].type, unsigned(MB_OK));
    sample::ExpectSameDocument(m_sample, warned);

    CRuvo2Data silent;
    ASSERT_TRUE(Load(NativeFile(stream, 1), silent, false));
    // Still the one box from the first load: with the warning off, the newer version is accepted
    // silently.
    EXPECT_EQ(m_host.boxes.size(), 1u);
}

TEST_F(NativeFileTest, RefusedHeadersAndBodies) {
    const Bytes good = SampleBytes();
    const Bytes stream = sample::InflateBody(good);
    Bytes firstGeneration = good;
    // Index 4 is the last signature byte, the digit 2.
    firstGeneration[4] = 0;
    // Half the file keeps the header whole and breaks off inside the compressed data.
    Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));

    EXPECT_EQ(LoadError(firstGeneration), "このファイルはRUVO2形式ではありません。");
    EXPECT_EQ(LoadError(NativeFile(stream, 0, 0)), "この圧縮モードには対応していません。");
    EXPECT_EQ(LoadError(cut), "圧縮データ展開中にエラーが発生しました。");
    // Three bytes cannot hold the signature. This counts as damage, not as a file of another
    // format.
    EXPECT_EQ(LoadError(Bytes(good.begin(), good.begin() + 3)), kCorrupt);
    // A declared length beyond the stream: the chunks end early.
    EXPECT_EQ(LoadError(NativeFile(stream, 0, 1, int64_t(stream.size()) + 100)), kCorrupt);
    EXPECT_TRUE(m_host.boxes.empty());
}

TEST_F(NativeFileTest, InflationStopsAtTheDeclaredLength) {
    // A valid document followed by a further page that the length leaves out.
    Bytes stream = sample::InflateBody(SampleBytes());
    // Taken before anything is appended, so it covers the valid document only.
    const size_t length = stream.size();
    const Bytes extra = Chunks([](CFileOperatorChunk& w) {
        w.BeginChunk(2003);
        w.WriteChunkWord(1005, 4);
        w.EndChunk();
    });
    stream.insert(stream.end(), extra.begin(), extra.end());
    // A megabyte of zeros compresses to very little but inflates far beyond the declared length,
    // so the loader must stop by the length and not wait for the end of the data.
    Bytes zeros(1 << 20, 0);
    stream.insert(stream.end(), zeros.begin(), zeros.end());
    CRuvo2Data data;
    ASSERT_TRUE(Load(NativeFile(stream, 0, 1, int64_t(length)), data)) << data.GetErrorText();
    // The sample has two pages; reading the extra one would give a third or a refusal.
    EXPECT_EQ(data.GetPageCount(), 2);
}

TEST_F(NativeFileTest, UnknownTagsAreSkipped) {
    // Unknown chunks inserted right after 2002 and inside the first page.
    Bytes stream = sample::InflateBody(SampleBytes());
    // One plain chunk and one that contains another. The inner tag must not be read as a document
    // field, so skipping has to use the outer size.
    const Bytes unknown = Chunks([](CFileOperatorChunk& w) {
        w.WriteChunkDword(2999, 77);
        w.BeginChunk(9000);
        w.WriteChunkByte(1, 2);
        w.EndChunk();
    });
    size_t pos = 0;
    // Each chunk is a 16-bit tag, a 32-bit size and the content. Moving on by 6 + size steps over
    // nested chunks, so only the top level is visited. memcpy is used because a chunk can start at
    // an odd address.
    while (pos + 6 <= stream.size()) {
        uint16_t tag;
        uint32_t size;
        std::memcpy(&tag, &stream[pos], 2);
        std::memcpy(&size, &stream[pos + 2], 4);
        if (tag == 2003) break;
        pos += 6 + size;
    }
    // Without a page chunk the loop runs to the end, and the insertion would not test what it is
    // meant to.
    ASSERT_LT(pos, stream.size());
    stream.insert(stream.begin() + std::ptrdiff_t(pos), unknown.begin(), unknown.end());
    CRuvo2Data data;
    ASSERT_TRUE(Load(NativeFile(stream), data)) << data.GetErrorText();
    sample::ExpectSameDocument(m_sample, data);
}

TEST_F(NativeFileTest, OptionalBlocksStayAbsent) {
    CRuvo2Data plain;
    ASSERT_TRUE(plain.Create(4, 3, 24, 256, 0, true));
    const std::string path = m_dir.File("plain.ruv");
    ASSERT_TRUE(SaveNativeFile(plain, path));
    const Bytes stream = sample::InflateBody(ReadAllBytes(path));
    // The walk sees top-level chunks only, which matters because the same tag number can have
    // another meaning inside a page or layer.
    for (size_t pos = 0; pos + 6 <= stream.size();) {
        uint16_t tag;
        uint32_t size;
        std::memcpy(&tag, &stream[pos], 2);
        std::memcpy(&size, &stream[pos + 2], 4);
        EXPECT_TRUE(tag != 1004 && tag != 1006 && tag != 1007 && tag != 4000 && (tag < 5000 || tag > 5004)) << tag;
        pos += 6 + size;
    }
    CRuvo2Data loaded;
    ASSERT_TRUE(LoadNativeFile(loaded, path, true));
    // The Find calls report a missing block as null.
    EXPECT_EQ(loaded.FindExportOption(), nullptr);
    EXPECT_EQ(loaded.FindPaletteSaveOption(), nullptr);
    EXPECT_EQ(loaded.FindUsedColorSearchSettings(), nullptr);
    EXPECT_EQ(loaded.GetColorIndexRanges().GetSize(), 0);
    EXPECT_FALSE(loaded.IsChipMode());
    sample::ExpectSameDocument(plain, loaded);
    // GetExportOption, unlike FindExportOption, yields an object even though the file had none,
    // with 9 columns as its default.
    EXPECT_EQ(loaded.GetExportOption().m_columns, 9);
}

// Streams that parse but cannot be a document: each is refused whole.
struct InconsistentCase {
    // Becomes part of the test name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // Applied to the sample before it is saved. The save is expected to succeed, so the refusal
    // must come from the loader.
    std::function<void(CRuvo2Data&)> change;
};

class NativeFileInconsistent : public NativeFileTest, public ::testing::WithParamInterface<InconsistentCase> {};

TEST_P(NativeFileInconsistent, IsRefusedAsCorrupt) { EXPECT_EQ(LoadError(SampleWith(GetParam().change)), kCorrupt); }

// Each case breaks one rule: a list is empty, a current entry is missing, a value is out of range,
// or a layer's size differs from its page. To add a rule, add an entry with a unique name.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativeFileInconsistent,
    ::testing::Values(
        InconsistentCase{"NoPages",
                         [](CRuvo2Data& d) {
                             d.GetPages().ClearCurrent();
                             d.GetPages().DeleteAll();
                         }},
        InconsistentCase{"NoPalettes",
                         [](CRuvo2Data& d) {
                             d.GetPalettes().ClearCurrent();
                             d.GetPalettes().DeleteAll();
                         }},
        InconsistentCase{"PageWithoutLayers",
                         [](CRuvo2Data& d) {
                             d.GetPage(1)->GetLayers().ClearCurrent();
                             d.GetPage(1)->GetLayers().DeleteAll();
                         }},
        InconsistentCase{"NoCurrentPage", [](CRuvo2Data& d) { d.GetPages().ClearCurrent(); }},
        InconsistentCase{"NoEditLayer", [](CRuvo2Data& d) { d.GetPage(0)->GetLayers().ClearCurrent(); }},
        InconsistentCase{"ColorCountZero", [](CRuvo2Data& d) { d.SetColorCount(0); }},
        InconsistentCase{"ColorCountAbove256", [](CRuvo2Data& d) { d.SetColorCount(300); }},
        InconsistentCase{"UnknownDepth", [](CRuvo2Data& d) { d.ChangeBitDepth(32); }},
        InconsistentCase{"LayerOfOtherSize", [](CRuvo2Data& d) { d.GetPage(0)->GetLayer(1)->ResizeBuffer(19, 12); }},
        InconsistentCase{"PaletteLinkOutside", [](CRuvo2Data& d) { d.GetPage(1)->GetPaletteLink().Set(1, 5); }},
        InconsistentCase{"ChipWidthZero", [](CRuvo2Data& d) { d.SetChipSize(0, 8); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeFileTest, StoredIndicesOutsideTheirListsAreRefused) {
    for (uint16_t tag : {2004, 3004, 5004}) {
        Bytes stream = sample::InflateBody(SampleBytes());
        // Patch the last chunk with the tag (the document-level one).
        size_t found = 0;
        for (size_t pos = 0; pos + 6 <= stream.size();) {
            uint16_t t;
            uint32_t size;
            std::memcpy(&t, &stream[pos], 2);
            std::memcpy(&size, &stream[pos + 2], 4);
            // Later matches overwrite earlier ones, so the last one wins. Position 0 stands for
            // not found.
            if (t == tag && size == 4) found = pos;
            pos += 6 + size;
        }
        ASSERT_NE(found, 0u) << tag;
        const uint32_t bad = 7;
        // The 6 header bytes are skipped and the size stays the same, so the stream still parses
        // and only the index is wrong.
        std::memcpy(&stream[found + 6], &bad, 4);
        EXPECT_EQ(LoadError(NativeFile(stream)), kCorrupt) << tag;
    }
}

TEST_F(NativeFileTest, DepthOrColorCountChangedAfterTheRecordsIsRefused) {
    // Pages and palettes are read with the depth and count read so far.
    Bytes stream = sample::InflateBody(SampleBytes());
    for (uint16_t tag : {1000, 3001}) {
        // A new copy for each tag, so that only one late change is tested at a time.
        Bytes changed = stream;
        const Bytes late = Chunks([tag](CFileOperatorChunk& w) {
            if (tag == 1000)
                w.WriteChunkByte(1000, 24);
            else
                w.WriteChunkWord(3001, 32);
        });
        // The chunk goes behind the records already read with the earlier value. Accepting it
        // would leave a document whose depth or colour count contradicts its pages or palettes.
        changed.insert(changed.end(), late.begin(), late.end());
        EXPECT_EQ(LoadError(NativeFile(changed)), kCorrupt) << tag;
    }
}

TEST_F(NativeFileTest, HugeSizesAreRefusedBeforeAllocating) {
    // A page of 65535 x 65535 at 24 bits with a layer record of a few bytes.
    const Bytes stream = Chunks([](CFileOperatorChunk& w) {
        w.WriteChunkByte(1000, 24);
        w.WriteChunkWord(3001, 256);
        w.BeginChunk(2003);
        // 65535 x 65535 x 3 is about 12.9 billion bytes. The loader must compare that with the few
        // bytes present, and answer with the normal error text instead of running out of memory.
        w.WriteChunkWord(1005, 0xFFFF);
        w.WriteChunkWord(1006, 0xFFFF);
        w.BeginChunk(2003);
        w.WriteChunkByte(1005, 1);
        w.EndChunk();
        w.EndChunk();
    });
    EXPECT_EQ(LoadError(NativeFile(stream)), kCorrupt);
    const Bytes chips = Chunks([](CFileOperatorChunk& w) {
        w.WriteChunkByte(1000, 8);
        w.BeginChunk(2003);
        // The largest 32-bit value with no data behind it.
        w.WriteChunkDword(4000, 0xFFFFFFFF);
        w.EndChunk();
    });
    EXPECT_EQ(LoadError(NativeFile(chips)), kCorrupt);
}

TEST_F(NativeFileTest, SaveReplacesTheTargetOnlyWhenComplete) {
    const std::string path = m_dir.File("doc.ruv");
    ASSERT_TRUE(SaveNativeFile(m_sample, path));
    ::chmod(path.c_str(), 0640);
    const Bytes before = ReadAllBytes(path);

    // A page too wide for its 16-bit field cannot be written.
    CRuvo2Data wide;
    // Creating the document works; only the file format sets the limit, as 70000 is above 65535.
    ASSERT_TRUE(wide.Create(70000, 1, 8, 16, 0, true));
    EXPECT_FALSE(SaveNativeFile(wide, path));
    EXPECT_EQ(wide.GetErrorText(), "ファイルに保存できる容量を超えています。");
    // The failed save must leave the old file unchanged to the last byte.
    EXPECT_EQ(ReadAllBytes(path), before);

    m_sample.GetPage(0)->SetName("changed");
    ASSERT_TRUE(SaveNativeFile(m_sample, path));
    EXPECT_NE(ReadAllBytes(path), before);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The replaced file keeps the permissions set above. The mask removes the file type bits,
    // which st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) entries += entry.is_regular_file();
    // Only doc.ruv is left, so neither the failed nor the successful save leaves a temporary file
    // behind.
    EXPECT_EQ(entries, 1);
}

TEST_F(NativeFileTest, SaveWhenTheTemporaryNamesAreTaken) {
    // Takes the names 000 to 998, so 999 is the only three-digit number still free.
    for (int n = 0; n < 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "doc_temporary_%03d.ruv", n);
        WriteAllBytes(m_dir.File(name), {uint8_t(n)});
    }
    const std::string path = m_dir.File("doc.ruv");
    ASSERT_TRUE(SaveNativeFile(m_sample, path));
    CRuvo2Data loaded;
    ASSERT_TRUE(LoadNativeFile(loaded, path, true));
    // A file that already has a temporary name belongs to someone else and must keep its content.
    EXPECT_EQ(ReadAllBytes(m_dir.File("doc_temporary_123.ruv")), Bytes{123});
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) entries += entry.is_regular_file();
    // The 999 files made above plus doc.ruv: none removed, none added.
    EXPECT_EQ(entries, 1000);
}

TEST_F(NativeFileTest, OpenFailures) {
    CRuvo2Data data;
    EXPECT_FALSE(LoadNativeFile(data, m_dir.File("missing.ruv"), true));
    EXPECT_EQ(data.GetErrorText(), "ファイルのオープンに失敗しました。");
    // A folder can exist and still not be readable as a file, so it must fail too.
    EXPECT_FALSE(LoadNativeFile(data, m_dir.Path().string(), true));
    // Saving does not create missing parent folders.
    EXPECT_FALSE(SaveNativeFile(m_sample, m_dir.File("no/such/folder.ruv")));
    EXPECT_EQ(m_sample.GetErrorText(), "ファイルのオープンに失敗しました。");
}

}  // namespace
