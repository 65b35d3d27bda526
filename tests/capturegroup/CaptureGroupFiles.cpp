// The ".cgg" and ".cgs" files and the XML forms: every field round-trips,
// saving twice gives the same body, values from outside are brought into
// range, other files are refused with the kind's message.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CaptureGroupSamples.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CFileOperatorChunk.h"
#include "core/CXMLParser_.h"
#include "platform/CFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A stored-body container of the magic around the chunks the writer makes.
template <class Write>
Bytes StoredFile(const char* magic, Write write) {
    // The body is built in memory first, because its length has to be written ahead of it.
    CMemFile body;
    CFileOperatorChunk writer(&body);
    write(writer);
    // The magic must have eight characters; its terminating zero is not copied.
    Bytes bytes(magic, magic + 8);
    // The last of these three bytes tells how the body is kept: 0 for stored, 1 for compressed, as
    // the round-trip tests below check in real files.
    bytes.insert(bytes.end(), {0, 0, 0});
    const uint32_t length = uint32_t(body.Data().size());
    // Lowest byte first: a body of 300 bytes, 0x12C, gives 2C 01 00 00. The header is then 8 + 3 +
    // 4 = 15 bytes long.
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(length >> (8 * i)));
    bytes.insert(bytes.end(), body.Data().begin(), body.Data().end());
    return bytes;
}

// Leaves out the header and the compression, so two documents can be compared by exactly the
// chunks they write.
Bytes BodyOf(CCaptureBaseData& doc) {
    CMemFile body;
    CFileOperatorChunk writer(&body);
    doc.WriteBody(writer);
    return body.Data();
}

class CaptureGroupFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir.File(name);
        WriteAllBytes(path, bytes);
        return path;
    }
    bool Lint(const std::string& path) {
        // Needs xmllint on the machine: when the shell cannot find it, the status is not 0 and the
        // check fails just as for malformed XML. The quotes keep a path with spaces in one piece.
        const std::string command = "xmllint --noout '" + path + "' 2>&1";
        return std::system(command.c_str()) == 0;
    }

    TempDir dir;
    RecordingHost host;
};

TEST_F(CaptureGroupFileTest, GroupDataRoundTripsEveryField) {
    auto doc = MakeSampleGroupData();
    const std::string path = dir.File("a.cgg");
    ASSERT_TRUE(doc->SaveFile(path));
    const Bytes file = ReadAllBytes(path);
    // Checked first because the next line reads the header; more than 15 bytes also means that
    // there is a body behind it.
    ASSERT_GT(file.size(), 15u);
    // The sample keeps its own compression mode here, which gives a final 1. The sequence test
    // asks for a stored body and finds 0 in that place.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 11), (Bytes{'R', 'U', 'V', 'O', '2', 'C', 'G', 'G', 0, 0, 1}));

    CCaptureGroupGroupData loaded;
    ASSERT_TRUE(loaded.LoadFile(path));
    ExpectSameGroupData(*doc, loaded);
    // Fixed values from the sample, so that the comparison above cannot pass merely because both
    // documents lack the same thing.
    EXPECT_EQ(loaded.GetGroup(0)->m_name, "Group00");
    EXPECT_EQ(loaded.GetGroup(1)->GetPart(1)->m_rotate, 22);
    EXPECT_EQ(loaded.GetGroup(0)->GetPart(0)->m_alpha, 40);
    EXPECT_EQ(loaded.GetGroups().GetCurrentIndex(), 0);
    // Writing the loaded copy must give the same bytes again, which also covers fields that the
    // comparison helper might not look at.
    EXPECT_EQ(BodyOf(loaded), BodyOf(*doc));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(CaptureGroupFileTest, SequenceRoundTripsEveryField) {
    auto doc = MakeSampleSequence();
    doc->SetCompressionMode(CCaptureBaseData::kStored);
    const std::string path = dir.File("a.cgs");
    ASSERT_TRUE(doc->SaveFile(path));
    const Bytes file = ReadAllBytes(path);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 11), (Bytes{'R', 'U', 'V', 'O', '2', 'C', 'G', 'S', 0, 0, 0}));
    CCaptureGroupSequenceData loaded;
    ASSERT_TRUE(loaded.LoadFile(path));
    ExpectSameSequences(*doc, loaded);
    EXPECT_EQ(loaded.GetPlayOrder(), 1);
    EXPECT_TRUE(loaded.GetFrame(2)->m_x.IsRelative());
    // The sample has four frames, and the one that is not in use must still be unused after
    // loading.
    EXPECT_EQ(loaded.GetUsedFrameCount(), 3);
    EXPECT_EQ(BodyOf(loaded), BodyOf(*doc));
}

TEST_F(CaptureGroupFileTest, OtherFilesAreRefusedWithTheKindsMessage) {
    // The container is complete and its length is right, so what gets it refused is the foreign
    // magic.
    const std::string anm =
        Write("x.anm", StoredFile("RUVO2ANM", [](CFileOperatorChunk& w) { w.WriteChunkByte(1000, 1); }));
    CCaptureGroupGroupData groups;
    EXPECT_FALSE(groups.LoadFile(anm));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "このファイルはRUVO2キャプチャグループ用グループデータ形式ではありません。\n\n" + anm);
    CCaptureGroupSequenceData sequence;
    EXPECT_FALSE(sequence.LoadFile(anm));
    // The count is checked with ASSERT because the next line indexes the list; the second refusal
    // must add exactly one box.
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].text,
              "このファイルはRUVO2キャプチャグループ用シーケンスデータ形式ではありません。\n\n" + anm);
}

TEST_F(CaptureGroupFileTest, OlderExportPathTagsBecomeXmlExports) {
    CCaptureGroupGroupData groups;
    ASSERT_TRUE(groups.LoadFile(Write(
        "a.cgg", StoredFile("RUVO2CGG", [](CFileOperatorChunk& w) { w.WriteChunkString(1002, "/x/last.xml"); }))));
    // A fatal check, since the lines below go through the pointer.
    ASSERT_NE(groups.FindExportOption(), nullptr);
    EXPECT_EQ(groups.FindExportOption()->m_path, "/x/last.xml");
    EXPECT_EQ(groups.FindExportOption()->m_kind, 103);
    CCaptureGroupSequenceData sequence;
    ASSERT_TRUE(sequence.LoadFile(Write("a.cgs", StoredFile("RUVO2CGS", [](CFileOperatorChunk& w) {
                                            // The old export path has tag 1001 in a sequence but
                                            // 1002 in group data; both end up as an export option
                                            // of kind 103.
                                            w.WriteChunkString(1001, "/x/seq.xml");
                                            // A play order of 7 is beyond the range and is read as
                                            // 2.
                                            w.WriteChunkByte(1003, 7);
                                        }))));
    EXPECT_EQ(sequence.FindExportOption()->m_path, "/x/seq.xml");
    EXPECT_EQ(sequence.FindExportOption()->m_kind, 103);
    EXPECT_EQ(sequence.GetPlayOrder(), 2);
}

TEST_F(CaptureGroupFileTest, ValuesFromOutsideAreBroughtIntoRange) {
    CCaptureGroupGroupData groups;
    // Chunk 2002 holds a group and each 2001 inside it a part. The loop writes two equal parts, so
    // a difference between them after loading comes from their position alone.
    ASSERT_TRUE(groups.LoadFile(Write("a.cgg", StoredFile("RUVO2CGG", [](CFileOperatorChunk& w) {
                                          w.BeginChunk(2002);
                                          for (int k = 0; k < 2; ++k) {
                                              w.BeginChunk(2001);
                                              const int32_t dest[2] = {1 << 30, -(1 << 30)};
                                              w.WriteChunk8Bytes(1000, dest);
                                              w.WriteChunkByte(1001, 9);
                                              w.WriteChunkByte(1003, 1);  // grouped: dropped on the first part only
                                              w.WriteChunkByte(1006, 200);
                                              w.WriteChunkByte(1007, 13);
                                              w.WriteChunkByte(1008, 7);
                                              w.WriteChunkByte(1009, 250);
                                              // As a signed number this is -16, below both lower
                                              // bounds: the page index becomes 0 and the palette
                                              // index -1, which means no palette.
                                              w.WriteChunkDword(1010, 0xFFFFFFF0u);
                                              w.WriteChunkDword(1011, 0xFFFFFFF0u);
                                              w.EndChunk();
                                          }
                                          w.EndChunk();
                                      }))));
    const CCaptureGroupGroup& group = *groups.GetGroup(0);
    ASSERT_EQ(group.GetPartCount(), 2);
    const CCaptureGroupPart& part = *group.GetPart(0);
    EXPECT_EQ(part.m_dest, CPoint(8000, -8000));
    EXPECT_EQ(part.m_use, 1);
    EXPECT_EQ(part.m_invert, 3);
    // A rotate code is not a range: 13 falls back to 0, whereas the fields around it take the
    // nearest bound.
    EXPECT_EQ(part.m_rotate, 0);
    EXPECT_EQ(part.m_bondMode, 2);
    EXPECT_EQ(part.m_alpha, 100);
    EXPECT_EQ(part.m_pageIndex, 0);
    EXPECT_EQ(part.m_paletteIndex, -1);
    // The first part has no part before it to be grouped with, so its flag is dropped. The second
    // keeps it, and the grouped count is 1.
    EXPECT_FALSE(part.IsGrouped());
    EXPECT_TRUE(group.GetPart(1)->IsGrouped());
    EXPECT_EQ(group.GetParts().GetGroupedCount(), 1);

    CCaptureGroupSequenceData sequence;
    ASSERT_TRUE(sequence.LoadFile(Write("a.cgs", StoredFile("RUVO2CGS", [](CFileOperatorChunk& w) {
                                            w.WriteChunkByte(1000, 200);
                                            w.BeginChunk(2001);
                                            // The most negative 32-bit number, which must come out
                                            // as group index 0.
                                            w.WriteChunkDword(1000, 0x80000000u);
                                            // Four bytes of value, lowest first, then the relative
                                            // flag: 0x40000000 is clamped to 8000, and the flag 5
                                            // is reduced to 1.
                                            const uint8_t x[5] = {0x00, 0x00, 0x00, 0x40, 5};
                                            w.WriteChunk(1001, 5, x);
                                            // Read as signed this is -1, and a negative delay
                                            // becomes 0 instead of a very long one.
                                            w.WriteChunkDword(1003, 0xFFFFFFFFu);
                                            w.WriteChunkByte(1004, 9);
                                            w.WriteChunkByte(1005, 3);
                                            w.EndChunk();
                                        }))));
    EXPECT_EQ(sequence.GetDelayUnit(), 7);
    const CCaptureGroupFrame& frame = *sequence.GetFrame(0);
    EXPECT_EQ(frame.m_groupIndex, 0);
    EXPECT_EQ(frame.m_x.GetValue(), 8000);
    EXPECT_TRUE(frame.m_x.IsRelative());
    EXPECT_EQ(frame.m_x.GetRelativeFlag(), 1);
    EXPECT_EQ(frame.GetDelayRaw(), 0);
    EXPECT_EQ(frame.GetAfterMode(), 3);
    EXPECT_EQ(frame.m_use, 1);
}

TEST_F(CaptureGroupFileTest, CutBodiesLoadNothing) {
    auto doc = MakeSampleGroupData();
    doc->SetCompressionMode(CCaptureBaseData::kStored);
    const std::string path = dir.File("a.cgg");
    ASSERT_TRUE(doc->SaveFile(path));
    Bytes bytes = ReadAllBytes(path);
    // The header still promises the full length, so the last five bytes are missed while reading.
    bytes.resize(bytes.size() - 5);
    CCaptureGroupGroupData loaded;
    EXPECT_FALSE(loaded.LoadFile(Write("cut.cgg", bytes)));
    // Nothing is kept from the part of the body that could still be read: a failed load leaves no
    // groups at all.
    EXPECT_EQ(loaded.GetGroupCount(), 0);
    EXPECT_FALSE(host.boxes.empty());

    // A cut compressed body: the inflation error names the file.
    doc->SetCompressionMode(CCaptureBaseData::kZlib);
    ASSERT_TRUE(doc->SaveFile(path));
    bytes = ReadAllBytes(path);
    bytes.resize(bytes.size() - 5);
    // Emptied so that the count below covers only the second failure.
    host.boxes.clear();
    const std::string cut = Write("cut.cgg", bytes);
    EXPECT_FALSE(loaded.LoadFile(cut));
    EXPECT_EQ(loaded.GetGroupCount(), 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "圧縮データ展開中にエラーが発生しました。\n\n" + cut);
}

TEST_F(CaptureGroupFileTest, XmlFormsRoundTripAndResolveRelativeFrames) {
    auto groups = MakeSampleGroupData();
    groups->GetGroup(0)->GetPart(0)->SetAlpha(40);
    const std::string groupXml = dir.File("g.xml");
    ASSERT_TRUE(groups->ExportXml(groupXml));
    EXPECT_TRUE(Lint(groupXml));
    CXMLParser_ groupRoot;
    // Reading takes two steps: the parser builds the tree from the file, then ReadXml fills the
    // document from its root and returns false when the root is of another kind.
    ASSERT_TRUE(groupRoot.Load(groupXml));
    CCaptureGroupGroupData readGroups;
    ASSERT_TRUE(readGroups.ReadXml(groupXml, groupRoot));
    ASSERT_EQ(readGroups.GetGroupCount(), 2);
    EXPECT_EQ(readGroups.GetSourcePath(), "/missing/元画像.png");
    EXPECT_EQ(readGroups.GetCoordinateSystem().GetMode(), 1);
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(readGroups.GetGroup(g)->m_name, groups->GetGroup(g)->m_name);
        for (int i = 0; i < 3; ++i) {
            const CCaptureGroupPart& a = *groups->GetGroup(g)->GetPart(i);
            const CCaptureGroupPart& b = *readGroups.GetGroup(g)->GetPart(i);
            // Grouping is compared on its own in the next line, beside the attributes.
            EXPECT_TRUE(a.IsSameAttributes(b)) << g << " " << i;
            EXPECT_EQ(a.IsGrouped(), b.IsGrouped());
        }
    }

    auto sequence = MakeSampleSequence();
    const std::string sequenceXml = dir.File("s.xml");
    ASSERT_TRUE(sequence->ExportXml(sequenceXml));
    EXPECT_TRUE(Lint(sequenceXml));
    const Bytes bytes = ReadAllBytes(sequenceXml);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("<DestPos>12,-3</DestPos>"), std::string::npos);  // +8 after the frame at 4
    CXMLParser_ sequenceRoot;
    ASSERT_TRUE(sequenceRoot.Load(sequenceXml));
    CCaptureGroupSequenceData readSequence;
    ASSERT_TRUE(readSequence.ReadXml(sequenceXml, sequenceRoot));
    ASSERT_EQ(readSequence.GetFrameCount(), 4);
    const CCaptureGroupFrame& second = *readSequence.GetFrame(1);
    // The XML holds resolved positions only, so a relative frame comes back as an absolute one
    // with the same place on the canvas.
    EXPECT_FALSE(second.m_x.IsRelative());
    EXPECT_EQ(second.m_x.GetValue(), 12);
    EXPECT_EQ(readSequence.GetFrame(3)->m_x.GetValue(), 20);  // the unused frame passed nothing on
    EXPECT_EQ(readSequence.GetDelayUnit(), 3);
    for (int f = 0; f < 4; ++f) {
        // Raw delays are compared, so a loss by rounding on the way through the text would show
        // up.
        EXPECT_EQ(readSequence.GetFrame(f)->GetDelayRaw(), sequence->GetFrame(f)->GetDelayRaw());
        EXPECT_EQ(readSequence.GetFrame(f)->m_use, sequence->GetFrame(f)->m_use);
        EXPECT_EQ(readSequence.GetFrame(f)->m_groupIndex, sequence->GetFrame(f)->m_groupIndex);
    }
    // The sample itself has play order 1; the 2 is what a document holds when the XML says nothing
    // about it.
    EXPECT_EQ(readSequence.GetPlayOrder(), 2);  // not part of the XML form

    CXMLParser_ wrong;
    // Well-formed XML of the other kind: a sequence must not take a group data root.
    ASSERT_TRUE(
        wrong.LoadText("<?xml version=\"1.0\"?><CaptureGroupGroupData><Alpha>1</Alpha></CaptureGroupGroupData>"));
    CCaptureGroupSequenceData none;
    EXPECT_FALSE(none.ReadXml("x.xml", wrong));
}

TEST_F(CaptureGroupFileTest, XmlValuesAreClampedAndFlagsTakeOnlyOne) {
    CXMLParser_ root;
    // The element names come in mixed letter case on purpose of the check: "group", "part" and
    // "Part" must be found alike, which gives one group with two parts.
    ASSERT_TRUE(root.LoadText(
        "<?xml version=\"1.0\"?><CaptureGroupGroupData><Coordinate>5</Coordinate><group><Name>G</Name>"
        "<part><Use>2</Use><Alpha>250</Alpha><Invert>-4</Invert><BondMode>9</BondMode><Rotate>45</Rotate>"
        "<Group>1</Group><SrcRect>1,2,3</SrcRect></part><Part><Group>1</Group><Lock>1</Lock></Part></group>"
        "</CaptureGroupGroupData>"));
    CCaptureGroupGroupData doc;
    ASSERT_TRUE(doc.ReadXml(dir.File("x.xml"), root));
    EXPECT_EQ(doc.GetCoordinateSystem().GetMode(), 1);
    const CCaptureGroupGroup& group = *doc.GetGroup(0);
    ASSERT_EQ(group.GetPartCount(), 2);
    const CCaptureGroupPart& first = *group.GetPart(0);
    // In XML only the text 1 switches a flag on, so 2 reads as 0. The chunk files differ: there a
    // use byte of 9 is read as 1.
    EXPECT_EQ(first.m_use, 0);
    EXPECT_EQ(first.m_alpha, 100);
    EXPECT_EQ(first.m_invert, 0);
    EXPECT_EQ(first.m_bondMode, 2);
    // 45 is no rotate code and falls back to 0, while alpha 250 and bond mode 9 are clamped to 100
    // and 2.
    EXPECT_EQ(first.m_rotate, 0);
    EXPECT_FALSE(first.IsGrouped());
    // Three numbers do not make a rectangle, so the source stays empty instead of being filled in
    // part.
    EXPECT_TRUE(first.m_srcRect.IsRectEmpty());
    EXPECT_TRUE(group.GetPart(1)->IsGrouped());
    EXPECT_EQ(group.GetPart(1)->m_lock, 1);
    // This part has no Use element and stays in use: a missing element keeps the default, while a
    // wrong value, as in the first part, turns the flag off.
    EXPECT_EQ(group.GetPart(1)->m_use, 1);
}

}  // namespace
