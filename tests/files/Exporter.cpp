// The document exporter: merged images, selections, numbered files, sheets
// with their XML index, and animated GIFs of pages, layers and palettes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "GifTools.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImageRuvo2.h"
#include "core/CSerializerList.h"
#include "files/CExportFileNamer.h"
#include "files/CGifFile.h"
#include "files/CGifInfo.h"
#include "files/CRuvo2DataExporter.h"
#include "files/CSerializerImageGif.h"
#include "files/CSerializerImagePng.h"
#include "files/ExportRoutines.h"
#include "files/IExportTextRenderer.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The formats an exporter may choose from by file extension: the native one, PNG and GIF. The list
// owns the serializers, so the tests declare it before the exporter that is built on it.
struct Formats {
    CSerializerList list;
    Formats() {
        list.Add(std::make_unique<CSerializerImageRuvo2>());
        list.Add(std::make_unique<CSerializerImagePng>());
        list.Add(std::make_unique<CSerializerImageGif>());
    }
};

// pages x (width x height) of `layers` layers; pixel values by page, layer
// and position; every page at destination 0, 0, used, delay 10.
void MakeDocument(CRuvo2Data& data, int pages, int width, int height, int layers = 1, int colors = 16) {
    // The ASSERT macros return from the function they stand in, so this has to be a void function
    // that fills a document passed in. Create makes the first page, which is why the inserted
    // pages count from 1.
    ASSERT_TRUE(data.Create(width, height, 8, colors, 0, true));
    for (int i = 1; i < pages; ++i) ASSERT_TRUE(data.InsertNewPage(i, width, height));
    CRuvo2Palette& palette = *data.GetCurrentPalette();
    // Colours are stored blue, green, red. With 16 colours every entry is different; entry 3, for
    // example, is blue 48, green 207, red 15.
    for (int c = 0; c < colors; ++c) {
        uint8_t* bgr = palette.GetColor(c);
        bgr[0] = uint8_t(c * 16);
        bgr[1] = uint8_t(255 - c * 16);
        bgr[2] = uint8_t(c * 5);
    }
    palette.RebuildColorTable();
    // Background 0 and drawing colour 15 are what the tests look for in the output: 0 where
    // nothing was drawn, and 15 for the ink of a page label.
    data.GetBackColor().m_index = 0;
    data.GetDrawColor().m_index = 15;
    for (int i = 0; i < pages; ++i) {
        CPage& page = *data.GetPage(i);
        for (int j = 1; j < layers; ++j) ASSERT_TRUE(page.AddLayer(j));
        page.GetFrame().SetDelay(10, 1);
        page.GetFrame().SetTransparent(0);
        for (int j = 0; j < layers; ++j) {
            CLayer& layer = *page.GetLayer(j);
            layer.SetName("レイヤ" + std::to_string(j));
            // The values run from 1 to colors - 1 and never reach 0, so a 0 in an exported image
            // can only be background. With 16 colours the first pixel is 1 on page 0, 4 on page 1,
            // and 8 on the second layer of page 0, which tells neighbouring pages and layers
            // apart.
            for (size_t p = 0; p < layer.GetPixelBytes(); ++p)
                layer.GetPixels()[p] = uint8_t(1 + (p + size_t(i) * 3 + size_t(j) * 7) % size_t(colors - 1));
        }
    }
}

// Copies the pixels so that whole layers can be compared at once. The 8-bit layers here have no
// padding at the row ends, so pixel x, y is at y * width + x even for widths such as 3 or 5.
Bytes LayerBytes(const CLayer& layer) { return Bytes(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes()); }

// A PNG read back through the PNG format.
bool ReadPng(const std::string& path, CRuvo2Data& data) {
    CSerializerImagePng png;
    return png.Read(path, data, false);
}

// Returns the document's own option record and not a copy. Fields set through the reference are
// what the exporter reads when it is handed the document.
CRuvo2DataExportOption& Option(CRuvo2Data& data, const std::string& path) {
    CRuvo2DataExportOption& option = data.GetExportOption();
    option.m_path = path;
    return option;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no fixed order, so the names are sorted before
    // they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Exporter, NumberedFilesForTheUsedPages) {
    TempDir dir;
    Formats formats;
    CRuvo2Data data;
    MakeDocument(data, 4, 6, 5);
    // An unused page is left out and takes no number. Pages 0, 1 and 3 become files 000, 001 and
    // 002 without a gap, and the table below maps each file back to its page.
    data.GetPage(2)->GetFrame().SetUse(0);
    Option(data, dir.File("pic.png"));
    CRuvo2DataExporter exporter(formats.list);
    ASSERT_TRUE(exporter.ExportNumberedFiles(data)) << exporter.GetErrorText();
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"pic_000.png", "pic_001.png", "pic_002.png"}));
    const int pages[] = {0, 1, 3};
    for (int n = 0; n < 3; ++n) {
        CRuvo2Data back;
        ASSERT_TRUE(ReadPng(dir.File("pic_00" + std::to_string(n) + ".png"), back));
        EXPECT_EQ(LayerBytes(*back.GetPage(0)->GetLayer(0)), LayerBytes(*data.GetPage(pages[n])->GetLayer(0))) << n;
    }
}

TEST(Exporter, NumberedFilesNamedAfterPages) {
    struct Case {
        // Written straight into the option's name format: 1 gives number and page name, 2 the page
        // name alone.
        int format;
        std::vector<std::string> names;
        // What the folder must hold afterwards, in no special order. In the case with "walk"
        // twice, the second page becomes walk_2. The third page is really called walk_2, finds
        // that name taken and gets a suffix of its own, walk_2_2.
        std::vector<std::string> files;
    } cases[] = {
        {1, {"walk", "a/b.c"}, {"pic_000_walk.png", "pic_001_a／b．c.png"}},
        // The same name twice: both pages are written.
        {2, {"walk", "walk", "walk_2"}, {"pic_walk.png", "pic_walk_2.png", "pic_walk_2_2.png"}},
        {2, {"..", "x\ny"}, {"pic_x_y.png", "pic_．．.png"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Formats formats;
        CRuvo2Data data;
        MakeDocument(data, int(c.names.size()), 3, 3);
        for (size_t i = 0; i < c.names.size(); ++i) data.GetPage(int(i))->SetName(c.names[i]);
        Option(data, dir.File("pic.png")).m_nameFormat = uint8_t(c.format);
        CRuvo2DataExporter exporter(formats.list);
        ASSERT_TRUE(exporter.ExportNumberedFiles(data)) << exporter.GetErrorText();
        std::vector<std::string> expected = c.files;
        // FilesIn sorts by bytes, so the expected names need the same order; wide characters such
        // as "．" come after the plain letters.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesIn(dir.Path()), expected);
    }
}

TEST(ExportFileNamer, NamesStayOneFileNameComponent) {
    const std::string longName(400, 'x');
    CExportFileNamer namer("/out/sheet.png", CExportFileNamer::kName);
    const std::string first = namer.Next(longName);
    EXPECT_EQ(fs::path(first).parent_path(), "/out");
    // 400 letters are more than fits, so the name is cut until the whole component, with prefix
    // and extension, has exactly the greatest length. The extension must survive the cut.
    EXPECT_EQ(fs::path(first).filename().string().size(), CExportFileNamer::kMaxComponentBytes);
    EXPECT_EQ(fs::path(first).extension(), ".png");
    // Cut between characters: three-byte characters never split.
    const std::string second = namer.Next(std::string(300, 'y') + "歩");
    // Only an upper limit is checked here. When the cut falls inside the last character, the whole
    // character goes, and the name may end up a little shorter than allowed.
    EXPECT_LE(fs::path(second).filename().string().size(), CExportFileNamer::kMaxComponentBytes);
    // The same long name again. The first result already fills the limit, so what makes this one
    // different has to find room inside the limit and cannot simply be added at the end.
    const std::string third = namer.Next(longName);
    EXPECT_NE(third, first);
    EXPECT_LE(fs::path(third).filename().string().size(), CExportFileNamer::kMaxComponentBytes);
    // Each character is replaced by exactly one: those with a wide form by that form, and the tab,
    // which has none, by an underscore.
    EXPECT_EQ(CExportFileNamer::ReplaceUnsafeCharacters("\\/:?\"<>.*|\t"), "￥／：？”＜＞．＊｜_");
}

TEST(Exporter, NumberedExportReportsTheFileThatFailed) {
    TempDir dir;
    Formats formats;
    CRuvo2Data data;
    MakeDocument(data, 2, 3, 3);
    // The folder "missing" is never made, so the first file cannot be written. The message has to
    // name that numbered file, pic_000.png, and not the path of the option.
    Option(data, dir.File("missing/pic.png"));
    RecordingHost host;
    CRuvo2DataExporter exporter(formats.list);
    EXPECT_FALSE(exporter.ExportNumberedFiles(data));
    EXPECT_TRUE(host.boxes.empty()) << "nothing is shown while the export runs";
    // Exporting and reporting are two steps. The export only returns false and keeps its reason;
    // the box appears when ReportResult is called with that result.
    exporter.ReportResult(false, data);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find(dir.File("missing/pic_000.png")), std::string::npos) << host.boxes[0].text;

    // No registered format has this extension. The same exporter is used again, and the second box
    // must give the new reason.
    Option(data, dir.File("pic.bmpx"));
    EXPECT_FALSE(exporter.ExportNumberedFiles(data));
    exporter.ReportResult(false, data);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_NE(host.boxes[1].text.find("拡張子「.bmpx」の画像形式には対応していません。"), std::string::npos);
}

TEST(Exporter, LayersNumberFromTheBottomAndTakeTheirNames) {
    TempDir dir;
    Formats formats;
    CRuvo2Data data;
    MakeDocument(data, 1, 4, 4, 3);
    // Layer 0 is the top one, so numbering starts at layer 2. Layer 1 is not in use and takes no
    // number, which leaves 000 for layer 2 and 001 for layer 0.
    data.GetPage(0)->GetLayer(1)->GetFrame().SetUse(0);
    Option(data, dir.File("l.png")).m_nameFormat = CRuvo2DataExportOption::kNameNumberAndLayer;
    CRuvo2DataExporter exporter(formats.list);
    ASSERT_TRUE(exporter.ExportLayersNumbered(data)) << exporter.GetErrorText();
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"l_000_レイヤ2.png", "l_001_レイヤ0.png"}));
    CRuvo2Data back;
    ASSERT_TRUE(ReadPng(dir.File("l_000_レイヤ2.png"), back));
    EXPECT_EQ(LayerBytes(*back.GetPage(0)->GetLayer(0)), LayerBytes(*data.GetPage(0)->GetLayer(2)));
}

// Ten pages of 16 x 16 on three columns: a 48 x 64 sheet whose tenth page
// sits in column 0 of row 3, and an XML index a standard reader accepts.
TEST(Exporter, PageSheetAndItsXmlIndex) {
    ASSERT_TRUE(giftools::ToolPresent(giftools::kPython));
    TempDir dir;
    Formats formats;
    CRuvo2Data data;
    MakeDocument(data, 10, 16, 16);
    // The name mixes markup characters with Japanese text, so it only comes back whole if the
    // index both escapes and encodes it properly.
    data.GetPage(0)->SetName("歩き<1> & \"走り\"");
    // Page 4 alone gets these two values, so the index has to carry the settings of each page and
    // not those of the first.
    data.GetPage(4)->GetFrame().SetTransparent(1);
    data.GetPage(4)->GetFrame().SetAfterMode(2);
    data.SetDelayUnit(1);
    CRuvo2DataExportOption& option = Option(data, dir.File("sheet.png"));
    option.m_columns = 3;
    option.m_writeXml = 1;
    CRuvo2DataExporter exporter(formats.list);
    ASSERT_TRUE(exporter.ExportPageSheet(data)) << exporter.GetErrorText();

    CRuvo2Data sheet;
    ASSERT_TRUE(ReadPng(dir.File("sheet.png"), sheet));
    const CPage& page = *sheet.GetPage(0);
    ASSERT_EQ(page.GetWidth(), 48);
    ASSERT_EQ(page.GetHeight(), 64);
    const Bytes pixels = LayerBytes(*page.GetLayer(0));
    for (int n = 0; n < 10; ++n) {
        const Bytes source = LayerBytes(*data.GetPage(n)->GetLayer(0));
        // Cells fill from left to right, then downwards. Page 4 starts at 16, 16 and page 9 at 0,
        // 48.
        const int x0 = (n % 3) * 16, y0 = (n / 3) * 16;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(pixels[size_t((y0 + y) * 48 + x0 + x)], source[size_t(y * 16 + x)]) << n;
    }
    // The two empty cells keep the background colour.
    EXPECT_EQ(pixels[size_t(50 * 48 + 20)], 0);

    // The script decodes the file as cp932 by itself and hands the parser text. It prints one line
    // for the root, one for page 9, one for page 4 and one for the name of page 0.
    const std::string script =
        "import sys, xml.etree.ElementTree as ET\n"
        "root = ET.fromstring(open(sys.argv[1], 'rb').read().decode('cp932'))\n"
        "pages = root.findall('Page')\n"
        "print(root.tag, root.find('Coordinate').text, root.find('DelayUnit').text, len(pages))\n"
        "print(pages[9].find('ExportRect').text, pages[9].find('DestPos').text, pages[9].find('Delay').text)\n"
        "print(pages[4].find('Transparent').text, pages[4].find('AfterMode').text)\n"
        "print(pages[0].find('Name').text)\n";
    int status = 0;
    // The error stream is joined to the output, so a Python traceback appears in the message of a
    // failed check.
    const std::string output = giftools::Run(
        std::string(giftools::kPython) + " -c " + giftools::Quote(script) + " " + dir.File("sheet.xml") + " 2>&1",
        &status);
    EXPECT_EQ(status, 0) << output;
    // The rectangle is left, top, width and height: page 9 sits at 0, 48 and is 16 by 16. The name
    // comes back with its markup characters as they were set, since the reader has undone the
    // escaping.
    EXPECT_EQ(output, "ExportedPages 0 1 10\n0,48,16,16 0,0 10\n1 2\n歩き<1> & \"走り\"\n");
}

// A format that keeps layers gets a sheet of as many layers as the fullest
// page; a page with fewer leaves the background in the others.
TEST(Exporter, LayeredSheet) {
    TempDir dir;
    Formats formats;
    CRuvo2Data data;
    MakeDocument(data, 3, 4, 2, 1);
    ASSERT_TRUE(data.GetPage(1)->AddLayer(1));
    // 8 is the full 4 x 2 layer. The value 9 makes the added layer easy to tell from the
    // background.
    std::fill_n(data.GetPage(1)->GetLayer(1)->GetPixels(), 8, uint8_t(9));
    // With the third page unused, two pages fill the two columns and the sheet is one row high, 8
    // x 2. Counting that page would add a second row.
    data.GetPage(2)->GetFrame().SetUse(0);
    Option(data, dir.File("sheet.ruv")).m_columns = 2;
    CRuvo2DataExporter exporter(formats.list);
    ASSERT_TRUE(exporter.ExportPageSheet(data)) << exporter.GetErrorText();
    CRuvo2Data sheet;
    CSerializerImageRuvo2 native;
    ASSERT_TRUE(native.Read(dir.File("sheet.ruv"), sheet, false));
    const CPage& page = *sheet.GetPage(0);
    ASSERT_EQ(page.GetWidth(), 8);
    ASSERT_EQ(page.GetHeight(), 2);
    ASSERT_EQ(page.GetLayerCount(), 2);
    const Bytes top = LayerBytes(*page.GetLayer(0)), bottom = LayerBytes(*page.GetLayer(1));
    const Bytes first = LayerBytes(*data.GetPage(0)->GetLayer(0)), second = LayerBytes(*data.GetPage(1)->GetLayer(0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // Page 0 fills columns 0 to 3 and page 1 columns 4 to 7, so the second source pixel is
            // found 4 further along the same sheet row.
            EXPECT_EQ(top[size_t(y * 8 + x)], first[size_t(y * 4 + x)]);
            EXPECT_EQ(top[size_t(y * 8 + 4 + x)], second[size_t(y * 4 + x)]);
            EXPECT_EQ(bottom[size_t(y * 8 + x)], 0) << "the first page has one layer";
            EXPECT_EQ(bottom[size_t(y * 8 + 4 + x)], 9);
        }
}

TEST(Exporter, SheetRefusesPagesOfDifferentPalettes) {
    TempDir dir;
    Formats formats;
    CRuvo2Data data;
    MakeDocument(data, 2, 4, 4);
    ASSERT_TRUE(data.InsertNewPalette(1));
    data.SetPerPagePalettes(true);
    // The link takes the number of the palette and not its index. With palettes per page switched
    // on, the two pages now use different ones, which a single sheet image cannot hold.
    data.GetPage(1)->GetPaletteLink().Set(data.GetPalette(1)->GetNumber(), 1);
    Option(data, dir.File("s.png"));
    CRuvo2DataExporter exporter(formats.list);
    EXPECT_FALSE(exporter.ExportPageSheet(data));
    EXPECT_EQ(exporter.GetErrorText(), "現バージョンでは、ページ毎に異なるパレットを使っている場合は書き出せません。");
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

// A renderer whose label is one ink column at the right edge of the strip;
// it remembers the texts it drew.
class StubRenderer : public IExportTextRenderer {
public:
    // A third of the font size gives the tests a strip height that is easy to work out: 12 makes 4
    // rows.
    int GetTextHeight(const std::string&, const std::string&, int size) override { return size / 3; }
    void DrawText(const std::string& text, const std::string&, int, uint8_t* mask, int width, int height) override {
        texts.push_back(text);
        // The text is noted before the throw, so a failing call is still recorded in "texts".
        if (throwOnDraw) throw std::runtime_error("描画に失敗");
        // The mask has one byte for each pixel, row after row, and 1 means ink.
        for (int y = 0; y < height; ++y) mask[size_t(y * width + width - 1)] = 1;
    }
    std::vector<std::string> texts;
    bool throwOnDraw = false;
};

TEST(Exporter, PageInformationStripBelowEveryPage) {
    CRuvo2Data data;
    MakeDocument(data, 3, 5, 4, 2);
    CExportPageDrawInfo& info = data.GetExportOption().GetOrCreatePageDrawInfo();
    info.m_draw = 1;
    info.m_textKind = CExportPageDrawInfo::kTextNumber;
    info.m_firstNumber = 5;
    info.m_fontSize = 12;  // a strip of 4 rows
    StubRenderer renderer;
    // The result is a new document with taller pages. It is compared with "data", which has to
    // stay as it was.
    const auto labelled = DrawPageInfo(data, renderer);
    ASSERT_TRUE(labelled);
    EXPECT_EQ(renderer.texts, (std::vector<std::string>{"5", "6", "7"}));
    for (int i = 0; i < 3; ++i) {
        const CPage& page = *labelled->GetPage(i);
        ASSERT_EQ(page.GetHeight(), 8);
        // The label comes in as a new layer on top, at index 0. The two layers of the page move to
        // 1 and 2, which is why old layer 1 is compared with new layer 2 below.
        ASSERT_EQ(page.GetLayerCount(), 3);
        const Bytes label = LayerBytes(*page.GetLayer(0));
        // Ink becomes the drawing colour, 15, and appears only in the strip: rows 4 to 7, last
        // column. The rest of the label layer is background, so the page under it stays visible.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(label[size_t(y * 5 + x)], y >= 4 && x == 4 ? 15 : 0) << x << "," << y;
        const Bytes before = LayerBytes(*data.GetPage(i)->GetLayer(1));
        const Bytes after = LayerBytes(*page.GetLayer(2));
        // "before" has 20 pixels and "after" 40. The first 20 are the old rows unchanged; the
        // other 20 are the strip added below, filled with background.
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
        EXPECT_TRUE(std::all_of(after.begin() + 20, after.end(), [](uint8_t p) { return p == 0; }));
    }
    EXPECT_EQ(data.GetPage(0)->GetHeight(), 4) << "the document is not changed";
}

TEST(Exporter, FailedSheetWritesNothing) {
    TempDir dir;
    Formats formats;
    CRuvo2Data data;
    MakeDocument(data, 4, 4, 4);
    CRuvo2DataExportOption& option = Option(data, dir.File("sheet.png"));
    option.m_writeXml = 1;
    option.GetOrCreatePageDrawInfo().m_draw = 1;
    StubRenderer renderer;
    // The renderer fails while the labels are drawn. The exporter must catch the exception, keep
    // its text as the error, and leave neither the sheet nor the XML index behind.
    renderer.throwOnDraw = true;
    CRuvo2DataExporter exporter(formats.list, &renderer);
    EXPECT_FALSE(exporter.ExportPageSheet(data));
    EXPECT_EQ(exporter.GetErrorText(), "描画に失敗");
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

TEST(Exporter, MergedLayersWithZoom) {
    TempDir dir;
    Formats formats;
    CRuvo2Data data;
    MakeDocument(data, 1, 10, 10, 2);
    // Layer 0 is on top; its background pixels let layer 1 show.
    std::fill_n(data.GetPage(0)->GetLayer(0)->GetPixels(), 50, uint8_t(0));
    for (int zoom : {1, 3}) {
        // Both passes write the same path, so the second one replaces the image of the first.
        Option(data, dir.File("m.png")).m_zoom = uint16_t(zoom);
        CRuvo2DataExporter exporter(formats.list);
        ASSERT_TRUE(exporter.ExportMergedLayers(data)) << exporter.GetErrorText();
        CRuvo2Data back;
        ASSERT_TRUE(ReadPng(dir.File("m.png"), back));
        const CPage& page = *back.GetPage(0);
        ASSERT_EQ(page.GetWidth(), 10 * zoom);
        ASSERT_EQ(page.GetHeight(), 10 * zoom);
        const Bytes top = LayerBytes(*data.GetPage(0)->GetLayer(0)), bottom = LayerBytes(*data.GetPage(0)->GetLayer(1));
        const Bytes out = LayerBytes(*page.GetLayer(0));
        for (int y = 0; y < 10 * zoom; ++y)
            for (int x = 0; x < 10 * zoom; ++x) {
                // Maps an output pixel back to the one it was magnified from. At zoom 3, output
                // 29, 29 comes from 9, 9, which is index 99. The upper five rows of layer 0 are
                // background, so the lower layer is expected there.
                const size_t p = size_t((y / zoom) * 10 + x / zoom);
                ASSERT_EQ(out[size_t(y * 10 * zoom + x)], top[p] ? top[p] : bottom[p]) << zoom << " " << x << "," << y;
            }
    }
}

TEST(Exporter, SelectionClippedToThePage) {
    TempDir dir;
    Formats formats;
    CRuvo2Data data;
    MakeDocument(data, 1, 8, 6);
    CLayer& layer = *data.GetPage(0)->GetLayer(0);
    // The selection is 6 wide and 4 high, which gives the 24 mask bytes, and its first two columns
    // lie left of the page. Clipping leaves x 0 to 3 and y 1 to 4, a 4 x 4 image.
    const CRect rect(-2, 1, 4, 5);
    Bytes mask(24, 1);
    mask[size_t(1 * 6 + 3)] = 0;  // (1, 2) not selected
    layer.GetSelection().Create(rect, mask.data(), 1);
    Option(data, dir.File("sel.png"));
    CRuvo2DataExporter exporter(formats.list);
    ASSERT_TRUE(exporter.ExportSelection(data)) << exporter.GetErrorText();
    CRuvo2Data back;
    ASSERT_TRUE(ReadPng(dir.File("sel.png"), back));
    const CPage& page = *back.GetPage(0);
    ASSERT_EQ(page.GetWidth(), 4);
    ASSERT_EQ(page.GetHeight(), 4);
    const Bytes out = LayerBytes(*page.GetLayer(0)), source = LayerBytes(layer);
    // Output row 0 is page row 1, hence y + 1 in the source index. The mask hole at page 1, 2
    // becomes output 1, 1 and is filled with background.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(out[size_t(y * 4 + x)], x == 1 && y == 1 ? 0 : source[size_t((y + 1) * 8 + x)]) << x << "," << y;

    layer.GetSelection().Clear();
    // Without a selection the export returns false and leaves no error text, so a caller has to
    // check the result and not the text.
    EXPECT_FALSE(exporter.ExportSelection(data));
    EXPECT_EQ(exporter.GetErrorText(), "");
}

TEST(Exporter, AnimationGifOfPagesFlattensAndMagnifies) {
    TempDir dir;
    Formats formats;
    CRuvo2Data data;
    MakeDocument(data, 3, 4, 3, 2);
    data.GetPage(1)->GetFrame().GetDestX().SetValue(2);
    CRuvo2DataExportOption& option = Option(data, dir.File("a.gif"));
    option.m_loopCount = 3;
    option.m_zoom = 2;
    option.m_mergeKind = CRuvo2DataExportOption::kMergeEditLayer;
    CRuvo2DataExporter exporter(formats.list);
    ASSERT_TRUE(exporter.ExportAnimationGif(data)) << exporter.GetErrorText();
    CGifInfo set;
    CGifFile gif;
    ASSERT_TRUE(gif.Read(set, dir.File("a.gif"), false));
    ASSERT_EQ(set.GetImageCount(), 3);
    // The option asks for 3 and the file holds one less.
    EXPECT_EQ(set.m_loopCount, 2);
    // The page at destination 2 reaches furthest: 2 + 4 = 6 pixels, doubled to 12. Its rectangle
    // scales the same way, from 4 to 12 across and 3 * 2 = 6 down.
    EXPECT_EQ(set.m_screenWidth, 12);
    EXPECT_EQ(set.GetImage(1).m_rect, CRect(4, 0, 12, 6));
    // The edit layer alone, as the layer choice asks, each pixel 2 x 2.
    const Bytes edit = LayerBytes(*data.GetPage(0)->GetEditLayer());
    EXPECT_EQ(set.GetImage(0).GetPixels()[0], edit[0]);
    // Row 2, column 3 of the magnified image, 8 pixels wide, belongs to the block of source pixel
    // 1, 1.
    EXPECT_EQ(set.GetImage(0).GetPixels()[2 * 8 + 3], edit[1 * 4 + 1]);
}

TEST(Exporter, PaletteAnimation) {
    TempDir dir;
    Formats formats;
    CRuvo2Data trueColour;
    ASSERT_TRUE(trueColour.Create(4, 4, 24, 256, 0, true));
    Option(trueColour, dir.File("t.gif"));
    CRuvo2DataExporter exporter(formats.list);
    EXPECT_FALSE(exporter.ExportPaletteAnimationGif(trueColour));
    EXPECT_EQ(exporter.GetErrorText(), "256色以上の画像は書き出せません。");

    CRuvo2Data data;
    MakeDocument(data, 1, 5, 5);
    // Each added palette gets its own blue value in colour 3 (40, 80, 120) and its own delay (5,
    // 10, 15), by which its frame can be known again.
    for (int i = 1; i < 4; ++i) {
        ASSERT_TRUE(data.InsertNewPalette(i));
        data.GetPalette(i)->GetColor(3)[0] = uint8_t(40 * i);
        data.GetPalette(i)->GetFrame().SetDelay(5 * i, 1);
    }
    Option(data, dir.File("p.gif"));
    ASSERT_TRUE(exporter.ExportPaletteAnimationGif(data)) << exporter.GetErrorText();
    CGifInfo set;
    CGifFile gif;
    ASSERT_TRUE(gif.Read(set, dir.File("p.gif"), false));
    ASSERT_EQ(set.GetImageCount(), 4);
    // All frames show the same 5 x 5 picture; only the colour table changes. The pixels of the
    // first frame therefore serve as the reference for the others.
    const Bytes first(set.GetImage(0).GetPixels(), set.GetImage(0).GetPixels() + 25);
    for (int i = 0; i < 4; ++i) {
        const CGifImageInfo& image = set.GetImage(i);
        EXPECT_EQ(Bytes(image.GetPixels(), image.GetPixels() + 25), first);
        EXPECT_EQ(image.m_disposal, 2);
        // Checked with ASSERT because the next line reads entry 3 of this table.
        ASSERT_EQ(image.m_localTable.size(), 16u);
        EXPECT_EQ(image.m_localTable[3].rgbBlue, data.GetPalette(i)->GetColor(3)[0]);
        // The delay of palette 0 is not set in this test, so only the added palettes are compared.
        if (i > 0) {
            EXPECT_EQ(image.m_delay, 5 * i);
        }
    }
}

TEST(Exporter, ReportResult) {
    Formats formats;
    CRuvo2Data data;
    MakeDocument(data, 1, 2, 2);
    Option(data, "/out/pic.png");
    RecordingHost host;
    CRuvo2DataExporter exporter(formats.list);
    // No export has run here. ReportResult goes by the result it is given and the path in the
    // document: success becomes a status text, failure a box. As no error was recorded, the box
    // ends with the path.
    exporter.ReportResult(true, data);
    ASSERT_EQ(host.statusTexts.size(), 1u);
    EXPECT_EQ(host.statusTexts[0], "書き出しました - /out/pic.png");
    exporter.ReportResult(false, data);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "ファイルの書き出しに失敗しました。\n\n/out/pic.png");
}

}  // namespace
