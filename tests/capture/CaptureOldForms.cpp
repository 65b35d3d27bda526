// The two older ".anm" forms: fixed-layout records read as binary, and the
// line-oriented text form.
#include <gtest/gtest.h>

#include <string>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "platform/CodePage.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, whatever the machine's own order is: 0x0A0D becomes 0D 0A 00 00.
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Adds neither a length nor an end mark; callers write the 16-bit length in front themselves.
void PutText(Bytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }

// One file with two records. After the magic come the width and height shared by all frames and a
// 16-bit frame count; then for each frame the source x and y, a 16-bit layer index, the path
// length and the path. The values of the first record contain line ends and 0x1A on purpose, since
// reading in text mode would change or cut them.
Bytes OldBinary() {
    Bytes b;
    // The length is given because the literal holds a zero byte, at which a plain string
    // constructor would stop after 8 characters.
    PutText(b, std::string("RUVO ANM\0\x1A", 10));
    Put32(b, 16);
    Put32(b, 8);
    Put16(b, 2);
    Put32(b, 0x0A0D);  // bytes 0D 0A: one line end in text mode
    Put32(b, 0x1A);    // the text mode's end of data
    Put16(b, 0x0A0D);
    const std::string path = "/missing/\r\n\x1A.bmp";
    Put16(b, uint16_t(path.size()));
    PutText(b, path);
    Put32(b, 3);
    Put32(b, 4);
    Put16(b, 1);
    // The length counts code page 932 bytes: 9 + 2 + 4 = 15 here, where UTF-8 would need 16.
    const std::string second = Utf8ToCp932("/missing/絵.bmp");
    Put16(b, uint16_t(second.size()));
    PutText(b, second);
    return b;
}

// Writes bytes to a file and loads them into a fresh document, with a host that records message
// boxes.
class OldFormsTest : public ::testing::Test {
protected:
    // Loading also changes the values that new parts start with, and these outlive the document.
    // Without this reset later tests would begin with 0 instead of 1.
    void TearDown() override {
        CCapturePart defaults;
        defaults.SetVisibleLayer(1, true);
        defaults.SetTransparent(1, true);
    }
    // The document is replaced before loading, so after a failure the tests can still look at what
    // it was left with.
    bool Load(const Bytes& bytes) {
        WriteAllBytes(path, bytes);
        doc = std::make_unique<CCaptureData>();
        return doc->LoadFile(path);
    }
    bool LoadText(const std::string& utf8) {
        const std::string text = Utf8ToCp932(utf8);
        return Load(Bytes(text.begin(), text.end()));
    }

    // Has to be declared before path, whose initializer calls it.
    TempDir dir;
    RecordingHost host;
    std::string path = dir.File("old.anm");
    std::unique_ptr<CCaptureData> doc;
};

TEST_F(OldFormsTest, FixedLayoutFieldsAreReadExactly) {
    ASSERT_TRUE(Load(OldBinary()));
    EXPECT_EQ(DetectAnmFormat(path), kAnmOldBinary);
    ASSERT_EQ(doc->GetPatternCount(), 1);
    const CCapturePattern& pattern = *doc->GetPattern(0);
    EXPECT_EQ(pattern.m_name, "");
    ASSERT_EQ(pattern.GetFrameCount(), 2);
    const CCaptureFrame& first = *pattern.GetFrame(0);
    // The records hold no delay, so this is the value that the reader supplies.
    EXPECT_EQ(first.GetDelayRaw(), 33);
    ASSERT_EQ(first.GetPartCount(), 1);
    const CCapturePart& part = *first.GetPart(0);
    // 0x0A0D is 2573 and 0x1A is 26, so the rectangle runs from (2573, 26) to (2589, 34).
    EXPECT_EQ(part.m_srcRect, CRect(0x0A0D, 0x1A, 0x0A0D + 16, 0x1A + 8));
    EXPECT_EQ(part.m_layerLink.GetIndex(), 0x0A0D);
    EXPECT_EQ(part.m_path, "/missing/\r\n\x1A.bmp");
    EXPECT_EQ(part.m_transparent, 0);
    EXPECT_EQ(part.m_visibleLayer, 0);
    EXPECT_EQ(CCapturePart().m_visibleLayer, 0);  // remembered for new parts
    const CCapturePart& second = *pattern.GetFrame(1)->GetPart(0);
    EXPECT_EQ(second.m_path, "/missing/絵.bmp");
    EXPECT_EQ(second.m_srcRect, CRect(3, 4, 19, 12));
    EXPECT_TRUE(host.boxes.empty());
}

// With the last byte gone, the second path has 14 of its 15 bytes. The first record is complete,
// but the document still ends up without any pattern, and the user is told once.
TEST_F(OldFormsTest, FixedLayoutCutInsideARecordKeepsNothing) {
    Bytes bytes = OldBinary();
    bytes.pop_back();
    EXPECT_FALSE(Load(bytes));
    EXPECT_EQ(doc->GetPatternCount(), 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    // Searching backwards from position 0 tests whether the text starts with this phrase.
    EXPECT_EQ(host.boxes[0].text.rfind("ファイルが壊れているか", 0), 0u);
}

// Keys take effect in the order they are read, and those before the version line are skipped. The
// window title serves as the path when no file name was given, as in the second frame. Both kinds
// of line end occur, and a number ends at its first non-digit, so 2xyz is 2.
TEST_F(OldFormsTest, TextFormKeysInFileOrder) {
    ASSERT_TRUE(
        LoadText(";RUVO用アニメーションデータ\r\n"
                 "PATTERN_NAME=before the data\r\n"
                 "ANIME_VERSION=2\r\n"
                 "; a comment\r\n"
                 "\r\n"
                 "PATTERN_NAME=歩き\r\n"
                 "\tFRAME_NUMBER=0\r\n"
                 "\t\tFILENAME=/missing/a.bmp\r\n"
                 "\t\tWIN_TITLE=ignored\r\n"
                 "\t\tWIDTH=16\r\n"
                 "\t\tSRC_X=4\r\n"
                 "\t\tSRC_Y=2xyz\r\n"
                 "\t\tHEIGHT=8\r\n"
                 "\t\tDEST_X=-3\r\n"
                 "\t\tDEST_Y=5\r\n"
                 "\t\tLAYER_NUM=2\r\n"
                 "\t\tDELAY=100\r\n"
                 "\t\tLAYER_ADD=1\r\n"
                 "\t\tCKEY_ENABLE=0\r\n"
                 "\t\tCKEY_NUM=3\r\n"
                 "\tFRAME_NUMBER=1\n"
                 "\t\tWIN_TITLE=タイトル\n"
                 "\t\tSRC_X=99999999999\n"
                 "\t\tWIDTH=20\n"));
    EXPECT_EQ(DetectAnmFormat(path), kAnmOldText);
    ASSERT_EQ(doc->GetPatternCount(), 1);
    const CCapturePattern& pattern = *doc->GetPattern(0);
    EXPECT_EQ(pattern.m_name, "歩き");
    ASSERT_EQ(pattern.GetFrameCount(), 2);
    const CCaptureFrame& frame = *pattern.GetFrame(0);
    // The file's delay is multiplied by 6: 100 becomes 600.
    EXPECT_EQ(frame.GetDelayRaw(), 600);
    const CCapturePart& part = *frame.GetPart(0);
    EXPECT_EQ(part.m_path, "/missing/a.bmp");
    // WIDTH sets right to 0 + 16 while x is still 0, and SRC_X then moves the left edge alone.
    // HEIGHT follows SRC_Y, so bottom is 2 + 8 = 10.
    EXPECT_EQ(part.m_srcRect, CRect(4, 2, 16, 10));  // WIDTH came before SRC_X
    EXPECT_EQ(part.m_dest, CPoint(-3, 5));
    EXPECT_EQ(part.m_layerLink.GetIndex(), 2);
    EXPECT_EQ(part.m_visibleLayer, 1);
    EXPECT_EQ(part.m_transparent, 0);
    EXPECT_EQ(CCapturePart().m_transparent, 0);
    const CCapturePart& next = *pattern.GetFrame(1)->GetPart(0);
    EXPECT_EQ(next.m_path, "タイトル");
    // The huge x is limited to 8000, and right, 8000 + 20, is limited to the same value, so the
    // width is lost.
    EXPECT_EQ(next.m_srcRect, CRect(8000, 0, 8000, 0));
    EXPECT_TRUE(host.boxes.empty());
}

// LoadFile accepts such a file as an empty document, although the text reader called directly
// reports failure.
TEST_F(OldFormsTest, TextWithoutVersionLineHasNoPattern) {
    EXPECT_TRUE(LoadText(";RUVO用アニメーションデータ\r\nPATTERN_NAME=a\r\n\tFRAME_NUMBER=0\r\n\t\tSRC_X=4\r\n"));
    EXPECT_EQ(doc->GetPatternCount(), 0);
    CCaptureData direct;
    EXPECT_FALSE(LoadOldTextAnm(direct, path));
}

// The frame comes before any pattern and the delay before any frame, so neither has something to
// belong to.
TEST_F(OldFormsTest, KeysWithoutTheirParentAreIgnored) {
    ASSERT_TRUE(
        LoadText(";RUVO用アニメーションデータ\nANIME_VERSION=1\n\tFRAME_NUMBER=0\n\t\tSRC_X=4\n"
                 "PATTERN_NAME=p\n\t\tDELAY=5\n"));
    ASSERT_EQ(doc->GetPatternCount(), 1);
    EXPECT_EQ(doc->GetPattern(0)->GetFrameCount(), 0);
}

// The first eight bytes decide for the two binary forms; the bytes 00 1A after the old magic are
// not needed. A magic that is one byte short, or a text heading without its last word, is not
// recognized.
TEST_F(OldFormsTest, DetectionNeedsTheWholeMagic) {
    const struct {
        std::string bytes;
        int form;
    } cases[] = {
        {"RUVO2ANM", kAnmCurrent},
        {"RUVO ANM", kAnmOldBinary},
        {"RUVO2AN", kAnmUnknown},
        {"", kAnmUnknown},
        {Utf8ToCp932(";RUVO用アニメーション"), kAnmUnknown},
    };
    for (const auto& c : cases) {
        WriteAllBytes(path, Bytes(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(DetectAnmFormat(path), c.form) << c.bytes;
    }
}

}  // namespace
