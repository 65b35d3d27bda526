// The ".anm" container and the capture body: header, compression modes,
// refused bodies, the round trip of every field, safe saving.
#include <gtest/gtest.h>

#include <cstring>
#include <zlib.h>

#include "CaptureSamples.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "capture/CCaptureData.h"
#include "core/CFileOperatorChunk.h"
#include "platform/CFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The shared text for unreadable files. It is compared as a prefix, because the box also names the
// file after it.
const char kCorrupt[] = "ファイルが壊れているか、読み込めない形式です。";

// Builds the 15 bytes in front of a body: 8 of signature, 2 of version, 1 of mode and 4 of length,
// low byte first. A length of 300 becomes 2C 01 00 00. Nothing ties the length to a real body, so
// a test can state a wrong one.
Bytes Header(uint16_t version, uint8_t mode, uint32_t length) {
    Bytes bytes = {'R', 'U', 'V', 'O', '2', 'A', 'N', 'M'};
    bytes.push_back(uint8_t(version));
    bytes.push_back(uint8_t(version >> 8));
    bytes.push_back(mode);
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(length >> (8 * i)));
    return bytes;
}

Bytes Compress(const Bytes& body) {
    // compressBound gives the worst-case size for the buffer. compress then overwrites size with
    // the bytes really used, and the resize cuts the rest off; without it the body would end in
    // stray zeros.
    uLongf size = compressBound(uLong(body.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, body.data(), uLong(body.size())), Z_OK);
    out.resize(size);
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A body of one pattern named "P" with one frame.
Bytes SmallBody() {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    writer.WriteChunkByte(1000, 2);
    writer.WriteChunkDword(2001, 1);
    // Ids count per nesting level: 1000 is the delay unit at the top but the name inside 2002.
    // Both chunks must be closed, the inner one first, before the bytes are taken.
    writer.BeginChunk(2002);
    writer.WriteChunkString(1000, "P");
    writer.BeginChunk(2001);
    writer.WriteChunkDword(1003, 900);
    writer.EndChunk();
    writer.EndChunk();
    return file.Data();
}

class CaptureFileTest : public ::testing::Test {
protected:
    // Loads bytes into a fresh document.
    bool Load(const Bytes& bytes) {
        // Each call overwrites the same file and replaces the document. The new document matters,
        // because LoadFile refuses one that already has patterns.
        WriteAllBytes(path, bytes);
        doc = std::make_unique<CCaptureData>();
        return doc->LoadFile(path);
    }
    // Gives an empty text when no box was shown, so a failed expectation prints a difference
    // instead of calling back() on an empty vector.
    std::string LastBox() const { return host.boxes.empty() ? std::string() : host.boxes.back().text; }

    TempDir dir;
    RecordingHost host;
    // Initialised from dir, so dir has to stay declared above it.
    std::string path = dir.File("a.anm");
    std::unique_ptr<CCaptureData> doc;
};

TEST_F(CaptureFileTest, HeaderHoldsTheUncompressedLength) {
    auto sample = MakeSampleDocument();
    sample->SetCompressionMode(0);
    ASSERT_TRUE(sample->SaveFile(path));
    const Bytes stored = ReadAllBytes(path);
    sample->SetCompressionMode(1);
    ASSERT_TRUE(sample->SaveFile(path));
    const Bytes packed = ReadAllBytes(path);
    // Mode 0 stores the body as it is, so the file size less the 15 header bytes is the body
    // length. Both headers must carry this same number, also the one in front of the shorter
    // packed body.
    const uint32_t length = uint32_t(stored.size() - 15);
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 15), Header(0, 1, length));
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 15), Header(0, 0, length));
    EXPECT_LT(packed.size(), stored.size());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(CaptureFileTest, HeaderOnlyFileLoadsEmpty) {
    ASSERT_TRUE(Load(Header(0, 0, 0)));
    EXPECT_EQ(doc->GetPatternCount(), 0);
    EXPECT_EQ(doc->GetCompressionMode(), 0);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(CaptureFileTest, NewerVersionWarnsOnceAndLoads) {
    const Bytes body = SmallBody();
    // Version 1 is above the 0 that SaveFile writes. This earns a warning, not a refusal: the
    // contents below must still arrive.
    ASSERT_TRUE(Load(Header(1, 1, uint32_t(body.size())) + Compress(body)));
    ASSERT_EQ(host.boxes.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this sentence.
    EXPECT_EQ(host.boxes[0].text.rfind("ファイルバージョンが、現在のRUVO2よりも高いです。", 0), 0u);
    ASSERT_EQ(doc->GetPatternCount(), 1);
    EXPECT_EQ(doc->GetPattern(0)->m_name, "P");
    EXPECT_EQ(doc->GetPattern(0)->GetFrame(0)->GetDelayRaw(), 900);
    EXPECT_EQ(doc->GetDelayUnit(), 2);
}

TEST_F(CaptureFileTest, RefusedContainers) {
    const Bytes body = SmallBody();
    const Bytes packed = Compress(body);
    const uint32_t n = uint32_t(body.size());
    struct Case {
        const char* what;
        Bytes bytes;
        std::string message;
    };
    // The zlib cases ask for one byte more or one byte less than the stream yields. The huge
    // lengths must be refused with the corrupt-file text, even for the packed body. "chunk cut
    // inside" counts its six extra bytes in the length (n + 6), so the container agrees and the
    // refusal has to come from reading the chunks. "header cut" has the whole signature but 9 of
    // 15 bytes, so it counts as a broken file and not as an unknown form.
    const std::vector<Case> cases = {
        {"compression 2", Header(0, 2, n) + body, "この圧縮モードには対応していません。"},
        {"zlib ends early", Header(0, 1, n + 1) + packed, "圧縮データ展開中にエラーが発生しました。"},
        {"zlib ends late", Header(0, 1, n - 1) + packed, "圧縮データ展開中にエラーが発生しました。"},
        {"stored body cut", Header(0, 0, n) + Bytes(body.begin(), body.end() - 1), kCorrupt},
        {"huge stored length", Header(0, 0, 0xFFFFFFFFu) + body, kCorrupt},
        {"huge zlib length", Header(0, 1, 0xFFFFFFFFu) + packed, kCorrupt},
        {"chunk cut inside", Header(0, 0, n + 6) + body + Bytes{0x02, 0x20, 50, 0, 0, 0}, kCorrupt},
        {"header cut", Bytes{'R', 'U', 'V', 'O', '2', 'A', 'N', 'M', 0}, kCorrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for every case, so that the count of one box below belongs to this case alone.
        host.boxes.clear();
        EXPECT_FALSE(Load(c.bytes));
        EXPECT_EQ(doc->GetPatternCount(), 0);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(LastBox().rfind(c.message, 0), 0u) << LastBox();
        EXPECT_NE(LastBox().find(path), std::string::npos) << "names the file: " << LastBox();
    }
}

TEST_F(CaptureFileTest, ZlibLengthJustWithinTheRatioIsInflated) {
    // Long runs of one value are about the best deflate can pack, so an honest file comes near the
    // limit that guards against absurd lengths.
    const Bytes zeros(200000, 0);
    CMemFile file;
    CFileOperatorChunk writer(&file);
    writer.WriteChunk(900, uint32_t(zeros.size()), zeros.data());
    const Bytes packed = Compress(file.Data());
    // Checks the premise: the body must be under packed size times kMaxInflateRatio. If the limit
    // is lowered, the test stops here and not at a puzzling failed load.
    ASSERT_LT(file.Data().size(), packed.size() * CCaptureBaseData::kMaxInflateRatio);
    EXPECT_TRUE(Load(Header(0, 1, uint32_t(file.Data().size())) + packed));
}

TEST_F(CaptureFileTest, EveryFieldRoundTripsAndASecondSaveIsIdentical) {
    auto sample = MakeSampleDocument();
    ASSERT_TRUE(sample->SaveFile(path));
    const Bytes first = ReadAllBytes(path);
    auto loaded = std::make_unique<CCaptureData>();
    ASSERT_TRUE(loaded->LoadFile(path));
    ExpectSameDocuments(*sample, *loaded);
    // 35000 characters of three bytes each make 105000 bytes, more than a 16-bit length could
    // count.
    EXPECT_EQ(loaded->GetPattern(0)->m_name.size(), 35000u * 3);  // UTF-8
    EXPECT_EQ(loaded->GetCurrentPattern(), loaded->GetPattern(0));
    EXPECT_EQ(loaded->GetPattern(1)->GetFrames().GetCurrentIndex(), 0);
    const std::string second = dir.File("b.anm");
    ASSERT_TRUE(loaded->SaveFile(second));
    // Comparing the bytes also catches a field that ExpectSameDocuments does not look at but that
    // changes on its way through a load.
    EXPECT_EQ(ReadAllBytes(second), first);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(CaptureFileTest, LoadingIntoADocumentWithPatternsDoesNothing) {
    ASSERT_TRUE(MakeSampleDocument()->SaveFile(path));
    CCaptureData target;
    target.AddPattern();
    // The refusal is silent: false, no box, and the pattern already there is untouched.
    EXPECT_FALSE(target.LoadFile(path));
    EXPECT_EQ(target.GetPatternCount(), 1);
    EXPECT_TRUE(host.boxes.empty());
}

// Writes values outside their ranges and expects the load to succeed with corrected ones. Most go
// to the nearest end, such as 200 to 7 for the delay unit or 255 to 100 for alpha.
TEST_F(CaptureFileTest, ValuesReadAreBroughtIntoRange) {
    CMemFile file;
    CFileOperatorChunk w(&file);
    w.WriteChunkByte(1000, 200);  // delay unit
    w.BeginChunk(2002);
    w.BeginChunk(2001);
    w.WriteChunkByte(1000, 7);
    const uint8_t farX[5] = {0x40, 0x42, 0x0F, 0x00, 9};  // 1,000,000, relative
    w.WriteChunk(1001, 5, farX);
    // With the top bit set this is negative as a signed number, and the expected delay is 0, the
    // low end.
    w.WriteChunkDword(1003, 0x80000000u);
    w.WriteChunkByte(1004, 9);
    // The same id as the frame around it, but one level deeper it opens a part.
    w.BeginChunk(2001);
    const int32_t dest[2] = {-1000000, 1000000};
    w.WriteChunk8Bytes(1000, dest);
    w.WriteChunkByte(1001, 5);
    w.WriteChunkByte(1002, 0);
    w.WriteChunkByte(1003, 9);
    // 13 is not one of the rotation codes. These are no continuous range, so the result is 0, no
    // rotation, and not the nearest code.
    w.WriteChunkByte(1004, 13);
    w.WriteChunkByte(1005, 3);
    w.WriteChunkByte(1006, 255);
    w.EndChunk();
    w.EndChunk();
    w.EndChunk();
    const Bytes body = file.Data();
    ASSERT_TRUE(Load(Header(0, 0, uint32_t(body.size())) + body));
    EXPECT_EQ(doc->GetDelayUnit(), 7);
    const CCaptureFrame& frame = *doc->GetPattern(0)->GetFrame(0);
    EXPECT_EQ(frame.m_use, 1);
    EXPECT_EQ(frame.m_x.GetValue(), 8000);
    EXPECT_EQ(frame.m_x.GetRelativeFlag(), 1);
    EXPECT_EQ(frame.GetDelayRaw(), 0);
    EXPECT_EQ(frame.GetAfterMode(), 3);
    const CCapturePart& part = *frame.GetPart(0);
    EXPECT_EQ(part.m_dest, CPoint(-8000, 8000));
    EXPECT_EQ(part.m_visibleLayer, 1);
    EXPECT_EQ(part.m_transparent, 0);
    EXPECT_EQ(part.m_invert, 3);
    EXPECT_EQ(part.m_rotate, 0);
    EXPECT_EQ(part.m_bondMode, 2);
    EXPECT_EQ(part.m_alpha, 100);
}

// A document whose body cannot be made, as a failing writer would.
class BrokenWriter : public CCaptureData {
public:
    void WriteBody(CFileOperatorChunk& writer) override {
        // The real body is written first, so the failure strikes when output already exists, which
        // is the harder moment for keeping the old file.
        CCaptureData::WriteBody(writer);
        CFileException::ThrowErrno(28, "disk");  // no space left
    }
};

TEST_F(CaptureFileTest, FailedSaveLeavesTheOldFileAsItWas) {
    ASSERT_TRUE(MakeSampleDocument()->SaveFile(path));
    const Bytes before = ReadAllBytes(path);
    BrokenWriter broken;
    broken.AddPattern();
    EXPECT_FALSE(broken.SaveFile(path));
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(ReadAllBytes(path), before);
    // Counts the folder's entries: only a.anm may remain, so a failed save must also remove any
    // temporary file it made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(CaptureFileTest, UnknownFormAndMissingFileAreReported) {
    // Six bytes that do not start with the signature, so the answer is the unsupported-form text
    // and not the corrupt-file one.
    EXPECT_FALSE(Load(Bytes{'G', 'I', 'F', '8', '9', 'a'}));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(LastBox(), "このファイル形式には対応していません。\n\n" + path);
    host.boxes.clear();
    CCaptureData other;
    EXPECT_FALSE(other.LoadFile(dir.File("none.anm")));
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "ファイルのオープンに失敗しました。");
    host.boxes.clear();
    // The same document serves again, since the failed load before left it without patterns. A
    // folder must fail like a missing file, with two boxes.
    EXPECT_FALSE(other.LoadFile(dir.Path().string()));  // a folder
    EXPECT_EQ(host.boxes.size(), 2u);
}

}  // namespace
