// The sequence exporter on the capture exporter's steps: numbered images,
// the sheet and the GIF of a sequence against Pillow and gifsicle, every
// refusal of the three exports, and the default XML names.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../capture/ExportTools.h"
#include "CaptureGroupSamples.h"
#include "capture/CCaptureDataExportOption.h"
#include "capturegroup/CCaptureGroupSequenceDataExporter.h"
#include "capturegroup/CaptureGroupXmlName.h"
#include "core/CIniFile.h"
#include "files/ImageSerializers.h"

using namespace exporttools;

namespace {

// Members are public because the refusal table's lambdas and OtherPalette change them from outside
// the class. Each test gets a freshly built fixture, so one row's damage never reaches the next.
class SequenceExportTest : public ViewTest {
public:
    void SetUp() override {
        ViewTest::SetUp();
        RegisterImageSerializers(formats, {});
        std::vector<uint8_t> indices(32);
        // The pixel at (x, y) holds y * 8 + x + 1, so (0, 1) holds 9. Index 0 occurs nowhere in
        // the source, which lets the sheet test read 0 as background.
        for (int i = 0; i < 32; ++i) indices[size_t(i)] = uint8_t(i + 1);
        source = &Open("s.png", 8, 4, 8);
        FillSource(*source, indices, 256);
        groups.SetSource(&source->view, {});
        groupHost.groupData = &groups;
        groupHost.sequenceData = &sequence;
        // Group 0: an unused transparent part above (0, 0, 2, 2). Group 1:
        // (2, 0, 4, 1) at (1, 1). Group 2: only an unused part.
        CCaptureGroupGroup& g0 = *groups.GetGroup(groups.AddGroup());
        // Switched off through the returned reference, after the part has joined the group. Being
        // the group's first part still matters: the GIF test relies on its transparent flag.
        Part(g0, CRect(4, 0, 6, 2), CPoint(0, 0), true).m_use = 0;
        Part(g0, CRect(0, 0, 2, 2), CPoint(0, 0), false);
        Part(*groups.GetGroup(groups.AddGroup()), CRect(2, 0, 4, 1), CPoint(1, 1), false);
        Part(*groups.GetGroup(groups.AddGroup()), CRect(0, 0, 2, 2), CPoint(0, 0), false).m_use = 0;
        // Frames showing groups 0, 1 and 2 at (0, 0), (2, 0) and (0, 0): bounds (0, 0, 5, 2).
        const int placed[3][2] = {{0, 0}, {2, 0}, {0, 0}};
        for (int f = 0; f < 3; ++f) {
            auto* frame = new CCaptureGroupFrame;
            frame->m_groupIndex = f;
            frame->m_x = CFrameInt(placed[f][0]);
            frame->m_y = CFrameInt(placed[f][1]);
            sequence.AppendFrame(frame);
        }
    }
    // Returns the appended part itself, so callers can set further fields such as m_use or
    // m_paletteIndex. That works only while the group holds this very object and not a copy.
    CCaptureGroupPart& Part(CCaptureGroupGroup& group, const CRect& src, CPoint dest, bool transparent) {
        auto* part = new CCaptureGroupPart;
        part->m_srcRect = src;
        part->m_dest = dest;
        part->m_transparent = transparent;
        group.AppendPart(part);
        return *part;
    }
    // Neither index is checked, so both the group and the part must exist.
    CCaptureGroupPart& GroupPart(int g, int p) { return *groups.GetGroup(g)->GetPart(p); }
    // Keeps the 8 x 4 size of the normal source, so the parts' rectangles still fit and only the
    // depth differs.
    HarnessView& OpenSource(const std::string& name, int depth) { return Open(name, 8, 4, depth); }
    // Hands out the sequence's own option. The exporters receive just the sequence, so assigning
    // m_path through this reference redirects the next export.
    CCaptureDataExportOption& Option(const std::string& file) {
        CCaptureDataExportOption& option = sequence.GetExportOption();
        option.m_path = dir.File(file);
        return option;
    }

    RecordingGroupHost groupHost;
    CCaptureGroupGroupData groups;
    CCaptureGroupSequenceData sequence;
    CSerializerList formats;
    // Borrowed from Open during SetUp. The groups were given this object's view, so palette
    // changes made through it show up in the exports.
    HarnessView* source = nullptr;
};

TEST_F(SequenceExportTest, ExportsComposeTheUsedPartsOfEachFramesGroup) {
    ASSERT_TRUE(giftools::PillowPresent());
    ASSERT_TRUE(giftools::ToolPresent(giftools::kGifsicle));
    CCaptureGroupSequenceDataExporter exporter(formats);
    CCaptureDataExportOption& option = Option("seq.png");
    // With this off, each image is cropped to its own frame's content: 2 x 2 and 2 x 1 pixels
    // below, instead of the common 5 x 2.
    option.m_sameSize = 0;
    ASSERT_TRUE(exporter.ExportNumberedImages(sequence)) << exporter.GetErrorText();
    EXPECT_EQ(PillowRead(dir.File("seq_000.png")).pixels, (std::vector<uint8_t>{1, 2, 9, 10}));
    EXPECT_EQ(PillowRead(dir.File("seq_001.png")).pixels, (std::vector<uint8_t>{3, 4}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("seq_002.png"))) << "a group without used parts takes no number";

    // Three cells of 5 x 2 on two columns; the third frame's cell stays background.
    option.m_path = dir.File("sheet.png");
    // Three cells on two columns need two rows, hence the 10 x 4 sheet expected below.
    option.m_columns = 2;
    ASSERT_TRUE(exporter.ExportSheet(sequence)) << exporter.GetErrorText();
    std::vector<uint8_t> sheet(10 * 4, 0);
    sheet[0] = 1, sheet[1] = 2, sheet[10] = 9, sheet[11] = 10;
    // Frame 1's cell starts at x = 5. Its group sits at (2, 0) and the part at (1, 1) within that,
    // so the pixels land at (3, 1) of the cell: offsets 18 and 19.
    sheet[10 + 5 + 3] = 3, sheet[10 + 5 + 4] = 4;
    const PillowImage read = PillowRead(option.m_path);
    EXPECT_EQ(read.width, 10);
    EXPECT_EQ(read.pixels, sheet);

    // The group's first part, though unused, makes its frame transparent.
    option.m_path = dir.File("seq.gif");
    ASSERT_TRUE(exporter.ExportAnimatedGif(sequence)) << exporter.GetErrorText();
    const std::string info = GifsicleInfo(option.m_path);
    // Frame 2 shows a group without used parts and yields no image, so three frames give two.
    EXPECT_NE(info.find("2 images"), std::string::npos) << info;
    EXPECT_NE(info.find("logical screen 5x2"), std::string::npos) << info;
    EXPECT_NE(info.find("+ image #0 2x2 transparent 0\n"), std::string::npos) << info;
    // The line break straight after the position is part of the check: a transparent colour would
    // be listed there, as it is for image #0.
    EXPECT_NE(info.find("+ image #1 2x1 at 3,1\n"), std::string::npos) << info;
}

// One way to spoil the fixture and the text each export must then give. A null text skips that
// export; its success is not checked.
struct Refusal {
    const char* name;
    std::function<void(SequenceExportTest&)> spoil;
    const char* numbered;  // null: not refused
    const char* sheet;
    const char* gif;
    // True where the fault lies in frame 1, so frame 0's image is already written when the export
    // stops. Read only when the numbered text is set.
    bool firstFileKept;
};

const char kBlended[] = "半透明や、加算・減算による合成が指定されているため、保存出来ません。";
const char kGroupPalettes[] = "１グループ内に、異なるパレットを持つパーツが存在するため、保存出来ません。";
// Used for the sheet alone. A sheet puts every frame into one image and so needs one palette
// throughout, while numbered images and GIF frames accept palettes that differ from frame to
// frame.
const char kPalettes[] = "異なるパレットを使用しているパーツが存在するため、保存出来ません。";
const char kNoPalette[] = "パレットを取得出来ないパーツが存在するため、保存出来ません。";
const char kMissingGroup[] = "存在しないグループを使用しているフレームがあります。";

// A second palette of the source that differs in colour 1.
int OtherPalette(SequenceExportTest& t) {
    // Palette 1 starts as a copy of palette 0, then one byte of colour 1 is inverted. XOR with
    // 0xFF changes any value, so the two are sure to differ. The result is the new palette's
    // index, ready for m_paletteIndex.
    CRuvo2Data& image = t.source->Data();
    image.InsertNewPalette(1);
    image.GetPalette(1)->CopyFrom(*image.GetPalette(0), false);
    image.GetPalette(1)->GetColor(1)[0] ^= 0xFF;
    return 1;
}

// Most faults sit in group 1, which frame 1 shows. For instance, index 9 exceeds the groups 0 to
// 2, and a rectangle reaching x = 10 leaves the source, 8 pixels wide.
const Refusal kRefusals[] = {
    {"EmptyBounds",
     [](SequenceExportTest& t) {
         for (int g = 0; g < 3; ++g)
             for (int p = 0; p < t.groups.GetGroup(g)->GetPartCount(); ++p) t.GroupPart(g, p).m_use = 0;
     },
     "キャンバスサイズが0 x 0です。", "キャンバスサイズが0 x 0です。", "GIFキャンバスサイズが0 x 0です。", false},
    {"NoSourceView", [](SequenceExportTest& t) { t.groups.SetSource(nullptr, "s.png"); }, "元画像が存在しません。",
     "元画像が存在しません。", "元画像が存在しません。", false},
    {"OverEightBits", [](SequenceExportTest& t) { t.groups.SetSource(&t.OpenSource("c.png", 24).view, {}); },
     "256色を超える画像には、対応していません。", "256色を超える画像には、対応していません。",
     "256色を超える画像は、GIF保存出来ません。", false},
    {"MissingGroup", [](SequenceExportTest& t) { t.sequence.GetFrame(1)->m_groupIndex = 9; }, kMissingGroup,
     kMissingGroup, "存在しないグループを使用しているフレームがあるため、GIF保存を中止します。", true},
    {"PixelsMissing", [](SequenceExportTest& t) { t.GroupPart(1, 0).m_srcRect = CRect(6, 0, 10, 1); },
     "元画像の取得に失敗しました。\n使用不可能なパーツが存在しないかを確認してください。",
     "元画像の取得に失敗しました。\n使用不可能なフレーム/パーツが存在しないかを確認してください。",
     "元画像の取得に失敗したため、GIF保存を中止します。", true},
    {"Opacity", [](SequenceExportTest& t) { t.GroupPart(1, 0).m_alpha = 99; }, kBlended, kBlended,
     "半透明や、加算・減算による合成が指定されているため、GIF保存出来ません。", true},
    {"Blend", [](SequenceExportTest& t) { t.GroupPart(1, 0).m_bondMode = 1; }, kBlended, kBlended,
     "半透明や、加算・減算による合成が指定されているため、GIF保存出来ません。", true},
    {"NoPalette", [](SequenceExportTest& t) { t.source->Data().GetPalettes().ClearCurrent(); }, kNoPalette, kNoPalette,
     kNoPalette, false},
    {"PalettesWithinAGroup",
     [](SequenceExportTest& t) {
         // Group 1's existing part keeps its palette, so the added one brings a second palette
         // into the same group.
         t.Part(*t.groups.GetGroup(1), CRect(0, 0, 1, 1), CPoint(1, 1), false).m_paletteIndex = OtherPalette(t);
     },
     kGroupPalettes, kPalettes, kGroupPalettes, true},
    {"PalettesAcrossFrames", [](SequenceExportTest& t) { t.GroupPart(1, 0).m_paletteIndex = OtherPalette(t); }, nullptr,
     kPalettes, nullptr, false},
};

// The fixture already derives from gtest's Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class SequenceExportRefusal : public SequenceExportTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SequenceExportRefusal, RefusesWithItsTextAndKeepsOnlyEarlierNumberedFiles) {
    const Refusal& c = GetParam();
    c.spoil(*this);
    // Made beforehand, so that a file's absence below stems from the refusal and not from a
    // missing folder.
    std::filesystem::create_directories(dir.File("out"));
    CCaptureGroupSequenceDataExporter exporter(formats);
    CCaptureDataExportOption& option = Option("out/x.png");
    if (c.numbered) {
        EXPECT_FALSE(exporter.ExportNumberedImages(sequence));
        EXPECT_TRUE(host.boxes.empty()) << "nothing is shown while the export runs";
        // The message box appears only here. The numbered export must come first, since exactly
        // one box is expected.
        exporter.ReportResult(false, sequence);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, c.numbered);
        EXPECT_EQ(std::filesystem::exists(dir.File("out/x_000.png")), c.firstFileKept);
        EXPECT_FALSE(std::filesystem::exists(dir.File("out/x_001.png")));
    }
    if (c.sheet) {
        option.m_path = dir.File("out/sheet.png");
        EXPECT_FALSE(exporter.ExportSheet(sequence));
        EXPECT_EQ(exporter.GetErrorText(), c.sheet);
        EXPECT_FALSE(std::filesystem::exists(option.m_path));
    }
    if (c.gif) {
        option.m_path = dir.File("out/anim.gif");
        EXPECT_FALSE(exporter.ExportAnimatedGif(sequence));
        EXPECT_EQ(exporter.GetErrorText(), c.gif);
        EXPECT_FALSE(std::filesystem::exists(option.m_path));
    }
}

// The row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, SequenceExportRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(CaptureGroupXmlName, PatternsFromTheSettingsMakeOneSafeComponent) {
    TempDir dir;
    CIniFile::SetRootFolder(dir.File("ini"));
    std::filesystem::create_directories(dir.Path() / "ini" / "FloatWnd");
    // Nothing has been saved yet, so the built-in patterns apply: 1 asks for the sequence name, 0
    // for the group name. Folders and extension are dropped from the title.
    EXPECT_EQ(MakeXmlDefaultName(1, "anim.cgs"), "anim_seq");
    EXPECT_EQ(MakeXmlDefaultName(0, "ruvo2.cgg"), "ruvo2_grp");
    EXPECT_EQ(MakeXmlDefaultName(0, "/home/u/work/ruvo2.cgg"), "ruvo2_grp");

    struct Case {
        const char* pattern;
        const char* title;
        const char* name;
    };
    // Every %1 in the pattern takes the title, but a %1 inside the title stays as it is. Dots and
    // slashes from the pattern turn into full-width characters, so the name cannot climb out of
    // its folder.
    const Case cases[] = {
        {"fixed", "anim.cgs", "fixed"},
        {"%1-%1", "a.cgs", "a-a"},
        {"../%1", "anim.cgs", "．．／anim"},
        {"%1", "x%1y.cgs", "x%1y"},
    };
    for (const Case& c : cases) {
        CaptureGroupXmlNames names;
        names.sequence = c.pattern;
        SaveCaptureGroupXmlNames(names);
        const std::string name = MakeXmlDefaultName(1, c.title);
        EXPECT_EQ(name, c.name) << c.pattern;
        EXPECT_EQ(name.find('/'), std::string::npos);
        // Only the sequence pattern was changed, so the group name must keep its default ending.
        EXPECT_EQ(MakeXmlDefaultName(0, c.title),
                  std::string(c.title).substr(0, std::string(c.title).find('.')) + "_grp");
    }
    // A long title is cut between characters: the name with ".xml" is still
    // a file this machine can make.
    std::string title;
    // Each character takes three bytes in UTF-8, so the title is 300 bytes long, beyond the 255 a
    // file name may have.
    for (int i = 0; i < 100; ++i) title += "あ";
    for (const char* pattern : {"%1", "x%1", "xy%1"}) {
        CaptureGroupXmlNames names;
        names.sequence = pattern;
        SaveCaptureGroupXmlNames(names);
        const std::string name = MakeXmlDefaultName(1, title + ".cgs");
        EXPECT_LE(name.size() + 4, 255u) << pattern;
        // With ".xml" taking 4 bytes, 251 remain. Prefixes of 0, 1 and 2 bytes each leave room for
        // 83 whole characters, 249 bytes, giving totals of 253, 254 and 255.
        EXPECT_GE(name.size() + 4, 253u) << pattern;
        const size_t prefix = std::strlen(pattern) - 2;
        EXPECT_EQ((name.size() - prefix) % 3, 0u) << pattern;
        EXPECT_EQ(name, std::string(pattern, prefix) + title.substr(0, name.size() - prefix));
        std::ofstream file(dir.Path() / (name + ".xml"));
        EXPECT_TRUE(file.is_open()) << pattern;
    }
    // The root folder is process-wide and would otherwise keep pointing into the deleted temporary
    // folder. The checks above are all EXPECT, so a failing one still gets here; an ASSERT would
    // return early.
    CIniFile::SetRootFolder({});
}

}  // namespace
