// The XML form of capture data: written by the export, read by the import,
// checked by xmllint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CaptureSamples.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CXMLParser_.h"
#include "platform/CodePage.h"

namespace {

// Exports and imports go through one file path, so each new export or text replaces the file
// before it.
class CaptureXmlTest : public ::testing::Test {
protected:
    // Leaves the file in place for a later Import and returns its content converted to UTF-8 for
    // searching.
    std::string ExportText(CCaptureData& doc) {
        EXPECT_TRUE(doc.ExportXml(path));
        const std::vector<uint8_t> bytes = ReadAllBytes(path);
        return Cp932ToUtf8(std::string(bytes.begin(), bytes.end()));
    }
    // Failures are recorded but do not end the call, so a document is returned in any case and
    // callers can use the pointer without a null check.
    std::unique_ptr<CCaptureData> Import(const std::string& file) {
        CXMLParser_ root;
        EXPECT_TRUE(root.Load(file)) << g_strXMLErrorText;
        auto doc = std::make_unique<CCaptureData>();
        EXPECT_TRUE(doc->ReadXml(file, root));
        return doc;
    }
    // The text is converted to code page 932 to match the encoding named in the header that is put
    // in front.
    std::unique_ptr<CCaptureData> ImportText(const std::string& utf8) {
        const std::string bytes = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n" + Utf8ToCp932(utf8);
        WriteAllBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return Import(path);
    }

    TempDir dir;
    RecordingHost host;
    std::string path = dir.File("a.xml");
};

// In unit 1 a raw delay of 500 is written as 500 / 60, cut to 8. Reading gives 8 * 60 = 480, so a
// delay that is no multiple of 60 does not survive the trip.
TEST_F(CaptureXmlTest, DelayIsWrittenInTheDocumentUnit) {
    CCaptureData doc;
    doc.SetDelayUnit(1);
    CCapturePattern& pattern = *doc.GetPattern(doc.AddPattern());
    auto* frame = new CCaptureFrame;
    frame->SetDelayRaw(500);
    pattern.AppendFrame(frame);
    const std::string text = ExportText(doc);
    EXPECT_NE(text.find("\t\t\t<Delay>8</Delay>\r\n"), std::string::npos) << text;
    auto back = Import(path);
    EXPECT_EQ(back->GetPattern(0)->GetFrame(0)->GetDelayRaw(), 480);
}

// The export writes resolved positions, so the relative flag is gone afterwards while the frames
// stay where they were. That and the rounded delays are why single fields are compared here and
// not whole documents.
TEST_F(CaptureXmlTest, RelativeFramesComeBackAbsoluteInPlace) {
    auto doc = MakeSampleDocument();
    // The comma runs the export first and drops its text; Import then receives the path of the
    // file just written.
    auto back = Import((ExportText(*doc), path));
    ASSERT_EQ(back->GetPatternCount(), 2);
    for (int p = 0; p < 2; ++p) {
        const CCapturePattern& a = *doc->GetPattern(p);
        const CCapturePattern& b = *back->GetPattern(p);
        EXPECT_EQ(b.m_name, a.m_name);
        EXPECT_EQ(b.GetBounds(), a.GetBounds());
        for (int f = 0; f < 3; ++f) {
            const CCaptureFrame& fa = *a.GetFrame(f);
            const CCaptureFrame& fb = *b.GetFrame(f);
            EXPECT_FALSE(fb.m_x.IsRelative());
            EXPECT_EQ(fb.GetDestPos(), fa.GetDestPos());
            EXPECT_EQ(fb.m_name, fa.m_name);
            EXPECT_EQ(fb.m_use, fa.m_use);
            EXPECT_EQ(fb.GetAfterMode(), fa.GetAfterMode());
            for (int i = 0; i < 2; ++i) {
                const CCapturePart& pa = *fa.GetPart(i);
                const CCapturePart& pb = *fb.GetPart(i);
                EXPECT_EQ(pb.m_dest, pa.m_dest);
                EXPECT_EQ(pb.m_rotate, pa.m_rotate);
                EXPECT_EQ(pb.m_invert, pa.m_invert);
                EXPECT_EQ(pb.m_alpha, pa.m_alpha);
                EXPECT_EQ(pb.m_srcRect, pa.m_srcRect);
                EXPECT_EQ(pb.m_path, pa.m_path);
                EXPECT_EQ(pb.m_layerLink, CLinkToData(-1, -1));  // numbers are not in XML
            }
        }
    }
    EXPECT_EQ(back->GetCoordinateSystem().GetMode(), 1);
    EXPECT_EQ(back->GetDelayUnit(), 1);
    // x is 5 + 10 + 10 and y is -7 * 2.
    EXPECT_EQ(back->GetPattern(1)->GetFrame(2)->GetDestPos(), CPoint(25, -14));
}

TEST_F(CaptureXmlTest, ExportPassesXmllint) {
    // Skipped where the tool is missing, so the test does not fail for reasons outside the code.
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint missing";
    auto doc = MakeSampleDocument();
    // These characters have a meaning in XML. Unescaped they would make the file malformed, and
    // the import below must turn them back.
    doc->GetPattern(1)->m_name = "<歩き & \"走り\">";
    ExportText(*doc);
    const std::string command = "xmllint --noout '" + path + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Import(path)->GetPattern(1)->m_name, "<歩き & \"走り\">");
}

// Values beyond a range go to its nearest end: unit 12 becomes 7, x 90000 becomes 8000 and a delay
// of -5 becomes 0. A use flag of 2 and a rotation of 45 degrees become 0 instead. Element names
// below the root are matched without regard to case, and the unknown element is passed over with
// its content.
TEST_F(CaptureXmlTest, ValuesAreReadWithinTheirRanges) {
    auto doc = ImportText(
        "<CCaptureData><DelayUnit>12</DelayUnit><Coordinate>5</Coordinate>"
        "<pattern><Name>p</Name><FRAME><Use>2</Use><DestPos>90000,-3</DestPos><Delay>-5</Delay>"
        "<AfterMode>7</AfterMode>"
        "<Part><DestPos>1,2</DestPos><Rotate>45</Rotate><Invert>260</Invert><BondMode>3</BondMode>"
        "<Alpha>300</Alpha><VisibleLayer>0</VisibleLayer><SrcRect>1,2,3</SrcRect><SrcPageIndex>4</SrcPageIndex>"
        "</Part><Part><Rotate>-270</Rotate><SrcRect>1,2,3,4</SrcRect></Part></FRAME></pattern>"
        "<Other><Frame/></Other></CCaptureData>");
    EXPECT_EQ(doc->GetDelayUnit(), 7);
    EXPECT_EQ(doc->GetCoordinateSystem().GetMode(), 1);
    ASSERT_EQ(doc->GetPatternCount(), 1);
    const CCaptureFrame& frame = *doc->GetPattern(0)->GetFrame(0);
    EXPECT_EQ(frame.m_use, 0);
    EXPECT_EQ(frame.GetDestPos(), CPoint(8000, -3));
    EXPECT_EQ(frame.GetDelayRaw(), 0);
    EXPECT_EQ(frame.GetAfterMode(), 3);
    const CCapturePart& part = *frame.GetPart(0);
    EXPECT_EQ(part.m_rotate, 0);
    EXPECT_EQ(part.m_invert, 3);
    EXPECT_EQ(part.m_bondMode, 2);
    // The limit has to be applied before the value is narrowed to a byte; otherwise 300 would turn
    // into 44.
    EXPECT_EQ(part.m_alpha, 100);
    EXPECT_EQ(part.m_visibleLayer, 0);
    // With three of four numbers the rectangle is dropped as a whole, not filled in part.
    EXPECT_EQ(part.m_srcRect, CRect());
    EXPECT_EQ(part.m_pageLink, CLinkToData(-1, 4));
    EXPECT_EQ(part.m_paletteLink, CLinkToData(-1, -1));
    const CCapturePart& second = *frame.GetPart(1);
    EXPECT_EQ(second.m_rotate, 22);
    EXPECT_EQ(second.m_visibleLayer, 0);  // the first part's value became the default
    // The last two numbers are a width and a height: 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_EQ(second.m_srcRect, CRect(1, 2, 4, 6));
    // Puts the shared starting value back to 1 for later tests; a temporary part will do, as the
    // value outlives it.
    CCapturePart().SetVisibleLayer(1, true);
}

// The file is well-formed and parses, but the root name differs in case. Unlike the names below
// it, the root must match exactly, so reading fails and leaves the document empty.
TEST_F(CaptureXmlTest, WithoutTheRootElementNothingIsRead) {
    const std::string bytes = "<?xml version=\"1.0\"?>\r\n<ccapturedata><Pattern/></ccapturedata>";
    WriteAllBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    CXMLParser_ root;
    ASSERT_TRUE(root.Load(path));
    CCaptureData doc;
    EXPECT_FALSE(doc.ReadXml(path, root));
    EXPECT_EQ(doc.GetPatternCount(), 0);
}

}  // namespace
