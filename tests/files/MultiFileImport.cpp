// Many files into one document as layers or pages, and the file list's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CColorPrecision.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImage.h"
#include "core/CSerializerList.h"
#include "files/CStringLog.h"
#include "files/ImageSerializers.h"
#include "files/MultiFileImport.h"

namespace {

using Rows = std::vector<std::string>;

// Writes small native files into a temporary folder, imports them as layers or pages, and compares
// the resulting pixels, palettes and log text with values worked out from how the files were
// filled. The serializer list registered in the constructor does both jobs: File() writes through
// it and the import functions read through it. A test that imports twice passes the same log both
// times, so the first import has to leave it empty for the exact text comparison after the second
// to hold.
class MultiFileImport : public ::testing::Test {
protected:
    MultiFileImport() {
        // The root folder is set through a static call and so outlives the fixture; the destructor
        // sets it back to empty while the temporary folder still exists, since members are
        // destroyed after the destructor body.
        CIniFile::SetRootFolder(dir.File("ini"));
        RegisterImageSerializers(formats, {});
    }
    ~MultiFileImport() override { CIniFile::SetRootFolder({}); }

    // A native file of pages x (width x height) filled with value; indexed
    // files get a palette of count colours, entry i grey level base + i.
    std::string File(const std::string& name, int width, int height, int depth, uint8_t value, int pages = 1,
                     int count = 4, int base = 0, uint8_t precision = 0) {
        CRuvo2Data data;
        EXPECT_TRUE(data.Create(width, height, depth, depth <= 8 ? count : 256, precision, true));
        // Create has already made page 0, so only the further pages are inserted, at the end each
        // time.
        for (int p = 1; p < pages; ++p) EXPECT_TRUE(data.InsertNewPage(p, width, height));
        for (int p = 0; p < pages; ++p) {
            CLayer& layer = *data.GetPage(p)->GetLayer(0);
            // Every page gets its own fill byte: value 10 with two pages gives 10 on page 0 and 11
            // on page 1.
            std::fill_n(layer.GetPixels(), size_t(width) * height * layer.GetBytesPerPixel(), uint8_t(value + p));
            // Byte 0 holds the page number instead of the fill value, which is why the tests look
            // at byte 5 or another later one.
            layer.GetPixels()[0] = uint8_t(p);
        }
        if (depth <= 8)
            for (int i = 0; i < count; ++i) {
                uint8_t* c = data.GetPalette(0)->GetColor(i);
                // The sum is cut to a byte. With count 8 and base 3, entry 7 is 283 and wraps to
                // 27, still different from the other seven (3, 43, 83 up to 243).
                c[0] = c[1] = c[2] = uint8_t(base + i * 40);
            }
        // The entries were written through raw pointers, so the rebuild has to follow the last of
        // them.
        data.GetPalette(0)->RebuildColorTable();
        const std::string path = dir.File(name);
        auto* format = dynamic_cast<CSerializerImage*>(formats.FindByPath(path, CSerializer::kCapsWrite));
        // The cast gives null for a missing format or one that is no image serializer, and the &&
        // then keeps Write from being called. EXPECT is used since ASSERT cannot return from a
        // function that has a result.
        EXPECT_TRUE(format && format->Write(path, data)) << (format ? format->GetErrorText() : "no format");
        return path;
    }

    // Declared first, so the folder is created before the other members and removed after them.
    TempDir dir;
    RecordingHost host;
    CSerializerList formats;
    CStringLog log;
};

TEST_F(MultiFileImport, LayersStackWithTheLastFileOnTopNamedAfterTheFiles) {
    const Rows paths = {File("one.ruv", 8, 8, 24, 10), File("two.ruv", 8, 8, 24, 20), File("three.ruv", 8, 8, 24, 30)};
    ImportLayerOptions options;
    // The layer name is the file name without its folder and extension, "one.ruv" becoming "one".
    options.setFilename = true;
    auto data = ImportFilesAsLayers(paths, options, formats, log);
    ASSERT_TRUE(data) << log.GetText() << host.boxes.size() << (host.boxes.empty() ? "" : host.boxes[0].text);
    ASSERT_EQ(data->GetPageCount(), 1);
    const CPage& page = *data->GetPage(0);
    ASSERT_EQ(page.GetLayerCount(), 3);
    EXPECT_EQ(page.GetLayer(0)->GetName(), "three");
    EXPECT_EQ(page.GetLayer(2)->GetName(), "one");
    // In 24-bit pixels byte 5 is the last byte of the second pixel, clear of the marker File()
    // puts in byte 0.
    EXPECT_EQ(page.GetLayer(0)->GetPixels()[5], 30);
    EXPECT_EQ(page.GetLayer(1)->GetPixels()[5], 20);
    EXPECT_EQ(page.GetLayer(2)->GetPixels()[5], 10);
    EXPECT_TRUE(log.IsEmpty());
}

TEST_F(MultiFileImport, LargerFileGivesItsTopLeftOrIsSkipped) {
    // The first file fixes the document's size at 16 x 16, and the second is larger both ways.
    const Rows paths = {File("small.ruv", 16, 16, 24, 1), File("large.ruv", 32, 32, 24, 2)};
    ImportLayerOptions options;
    auto kept = ImportFilesAsLayers(paths, options, formats, log);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->GetPage(0)->GetLayerCount(), 2);
    const CLayer& top = *kept->GetPage(0)->GetLayer(0);
    EXPECT_EQ(top.GetWidth(), 16);
    // Row 15 starts at 16 * 3 * 15 = 720, and 45 more bytes reach pixel 15: the bottom right
    // corner must come from the large file too.
    EXPECT_EQ(top.GetPixels()[16 * 3 * 15 + 45], 2);
    EXPECT_TRUE(log.IsEmpty());
    // With 0 the larger file is left out and logged, yet the import still succeeds with the first
    // file's layer alone.
    options.diffSize = 0;
    auto skipped = ImportFilesAsLayers(paths, options, formats, log);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->GetPage(0)->GetLayerCount(), 1);
    EXPECT_EQ(log.GetText(), paths[1] + "\r\nサイズが最初のレイヤと異なるため、読み飛ばします。\r\n\r\n");
}

TEST_F(MultiFileImport, OtherPaletteIsMappedOrSkipped) {
    // Grey levels 0, 40, 80, 120 and 40, 80, 120, 160.
    const Rows paths = {File("a.ruv", 4, 4, 8, 0, 1, 4, 0), File("b.ruv", 4, 4, 8, 1, 1, 4, 40)};
    ImportLayerOptions options;
    auto mapped = ImportFilesAsLayers(paths, options, formats, log);
    ASSERT_TRUE(mapped);
    ASSERT_EQ(mapped->GetPage(0)->GetLayerCount(), 2);
    // Index 1 of b (grey 80) is index 2 of a.
    EXPECT_EQ(mapped->GetPage(0)->GetLayer(0)->GetPixels()[5], 2);
    EXPECT_TRUE(log.IsEmpty());
    // Both files have four colours, so the skip here comes from the differing grey levels and not
    // from the count.
    options.diffColor = 0;
    auto skipped = ImportFilesAsLayers(paths, options, formats, log);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->GetPage(0)->GetLayerCount(), 1);
    EXPECT_EQ(log.GetText(), paths[1] + "\r\n色数が最初のページと異なるため、読み飛ばします。\r\n\r\n");
}

TEST_F(MultiFileImport, PagesOfAllFilesInOrder) {
    const Rows paths = {File("two.ruv", 8, 8, 24, 10, 2), File("one.ruv", 8, 8, 24, 50)};
    auto data = ImportFilesAsPages(paths, ImportPageOptions(), formats, log);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->GetPageCount(), 3);
    EXPECT_EQ(data->GetPage(0)->GetLayer(0)->GetPixels()[5], 10);
    EXPECT_EQ(data->GetPage(1)->GetLayer(0)->GetPixels()[5], 11);
    EXPECT_EQ(data->GetPage(2)->GetLayer(0)->GetPixels()[5], 50);
    EXPECT_TRUE(log.IsEmpty());
}

TEST_F(MultiFileImport, TrueColourDocumentTakesItsPrecision) {
    // 4:4:4 keeps the top four bits and repeats them: 0x12 becomes 0x11.
    const Rows paths = {File("coarse.ruv", 4, 4, 24, 0x12, 1, 4, 0, CColorPrecision::k444)};
    auto layers = ImportFilesAsLayers(paths, ImportLayerOptions(), formats, log);
    auto pages = ImportFilesAsPages(paths, ImportPageOptions(), formats, log);
    // The raw pointers only borrow; layers and pages own both documents until the test ends.
    for (const auto* data : {layers.get(), pages.get()}) {
        ASSERT_TRUE(data) << log.GetText();
        EXPECT_EQ(data->GetColorPrecision().GetMode(), CColorPrecision::k444);
        EXPECT_EQ(data->GetPage(0)->GetLayer(0)->GetPixels()[5], 0x11);
    }
    EXPECT_TRUE(log.IsEmpty());
}

TEST_F(MultiFileImport, PalettesPerPageAddedOrReused) {
    // b has eight colours that a lacks, while c has exactly a's palette. That makes c the file
    // that tells the modes 2 and 3 apart.
    const Rows paths = {File("a.ruv", 4, 4, 8, 1, 1, 4, 0), File("b.ruv", 4, 4, 8, 1, 1, 8, 3),
                        File("c.ruv", 4, 4, 8, 1, 1, 4, 0)};
    ImportPageOptions options;
    // Mode 3 gives each file's page a palette of its own, even c's, which equals a's.
    options.diffPal = 3;
    auto always = ImportFilesAsPages(paths, options, formats, log);
    ASSERT_TRUE(always);
    ASSERT_EQ(always->GetPageCount(), 3);
    EXPECT_TRUE(always->GetPerPagePalettes());
    EXPECT_EQ(always->GetPaletteCount(), 3);
    // The document takes the largest count, and the palettes that came with four colours are
    // widened to eight as well.
    EXPECT_EQ(always->GetColorCount(), 8);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(always->GetPalette(i)->GetColorCount(), 8);
        EXPECT_EQ(always->GetPagePaletteIndex(i), i == 0 ? 0 : i);
    }
    // Mode 2 adds b's palette but finds c's in palette 0, so three pages share two palettes.
    options.diffPal = 2;
    auto reused = ImportFilesAsPages(paths, options, formats, log);
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->GetPaletteCount(), 2);
    EXPECT_EQ(reused->GetPagePaletteIndex(1), 1);
    EXPECT_EQ(reused->GetPagePaletteIndex(2), 0);
    // Mode 0 drops b only; a and c remain as the two pages.
    options.diffPal = 0;
    auto skipped = ImportFilesAsPages(paths, options, formats, log);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->GetPageCount(), 2);
    EXPECT_EQ(log.GetText(), paths[1] + "\r\nパレットが異なるため、読み飛ばします。\r\n\r\n");
}

// The second file repeats entry 1 in entry 6 and draws with 6: a page on a
// palette of its own keeps its indices, and the 8-bit document stays 8-bit
// though its few colours would fit fewer bits.
TEST_F(MultiFileImport, AddedPalettesKeepTheDocumentsDepthAndThePagesIndices) {
    const Rows paths = {File("a.ruv", 4, 4, 8, 1, 1, 4, 0), File("b.ruv", 4, 4, 8, 6, 1, 8, 3)};
    {
        // This inner scope rewrites the second file in place, and its document is gone before the
        // imports start.
        CRuvo2Data second;
        ASSERT_TRUE(ImportReadFile(second, paths[1], formats, log));
        CRuvo2Palette& palette = *second.GetPalette(0);
        // Entry 6 becomes grey 43 like entry 1. A search by colour could answer 1 for these
        // pixels, so finding 6 after the import shows that the indices were not mapped.
        std::copy_n(palette.GetColor(1), 3, palette.GetColor(6));
        palette.RebuildColorTable();
        auto* format = dynamic_cast<CSerializerImage*>(formats.FindByPath(paths[1], CSerializer::kCapsWrite));
        ASSERT_TRUE(format && format->Write(paths[1], second));
    }
    // The palettes differ, so mode 2 finds nothing to reuse and must add one just as mode 3 does.
    for (int diffPal : {2, 3}) {
        SCOPED_TRACE(diffPal);
        ImportPageOptions options;
        options.diffPal = diffPal;
        auto data = ImportFilesAsPages(paths, options, formats, log);
        ASSERT_TRUE(data) << log.GetText();
        ASSERT_EQ(data->GetPageCount(), 2);
        EXPECT_EQ(data->GetBitDepth(), 8);
        EXPECT_EQ(data->GetPagePaletteIndex(1), 1);
        const CLayer& layer = *data->GetPage(1)->GetLayer(0);
        EXPECT_EQ(layer.GetBitDepth(), 8);
        // Pixel 0 is the page number File() wrote; the other 15 of the 4 x 4 pixels carry index 6.
        EXPECT_EQ(layer.GetPixels()[0], 0);
        for (int i = 1; i < 16; ++i) ASSERT_EQ(layer.GetPixels()[i], 6) << i;
    }
    EXPECT_TRUE(log.IsEmpty()) << log.GetText();
}

TEST_F(MultiFileImport, IndexedDepthsAreOneClass) {
    // A 4-bit page joins an 8-bit document under "DiffBit" 0.
    const Rows paths = {File("eight.ruv", 4, 4, 8, 1, 1, 4, 0), File("four.ruv", 4, 4, 4, 1, 1, 4, 0)};
    ImportPageOptions options;
    options.diffBit = 0;
    auto data = ImportFilesAsPages(paths, options, formats, log);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetPageCount(), 2);
    EXPECT_TRUE(log.IsEmpty()) << log.GetText();
}

TEST_F(MultiFileImport, UnusableFilesGiveNoDocumentAndALog) {
    const std::string text = dir.File("notes.txt");
    WriteAllBytes(text, {'x'});
    // The name leads to a known format but the two bytes are no valid file, so this one fails in
    // reading, where the text file already fails in the format lookup.
    const std::string broken = dir.File("broken.ruv");
    WriteAllBytes(broken, {'x', 'y'});
    auto data = ImportFilesAsLayers({text, broken}, ImportLayerOptions(), formats, log);
    EXPECT_FALSE(data);
    const std::string shown = log.GetText();
    // rfind from position 0 can match only at the start, which makes this a prefix test. What
    // follows the broken file's path is left open.
    EXPECT_EQ(shown.rfind(text + "\r\nこのファイル形式には対応していません。\r\n\r\n" + broken + "\r\n", 0), 0u)
        << shown;
}

TEST(ImportRows, SortIgnoresCaseAndMovesStopAtTheEnds) {
    Rows rows = {"b.png", "A.png", "c.png"};
    SortImportRows(rows);
    EXPECT_EQ(rows, (Rows{"A.png", "b.png", "c.png"}));

    Rows four = {"0", "1", "2", "3"};
    // Row 0 is at the top already and row 1 is held behind it, so neither moves and they do not
    // swap. The result is the rows' positions after the move.
    EXPECT_EQ(MoveImportRows(four, {0, 1}, true), (std::vector<int>{0, 1}));
    EXPECT_EQ(four, (Rows{"0", "1", "2", "3"}));
    EXPECT_EQ(MoveImportRows(four, {2, 3}, true), (std::vector<int>{1, 2}));
    EXPECT_EQ(four, (Rows{"0", "2", "3", "1"}));
    EXPECT_EQ(MoveImportRows(four, {3}, false), (std::vector<int>{3}));
    // From 0, 2, 3, 1 the lower row goes first: "3" passes "1", then "0" passes "2", giving 2, 0,
    // 1, 3 with the moved rows at 1 and 3.
    EXPECT_EQ(MoveImportRows(four, {0, 2}, false), (std::vector<int>{1, 3}));
    EXPECT_EQ(four, (Rows{"2", "0", "1", "3"}));
}

}  // namespace
