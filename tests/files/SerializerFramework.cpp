// The format registry and the routines the formats share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImage.h"
#include "core/CSerializerList.h"
#include "engine/CDibSection.h"
#include "files/AlphaChannel.h"
#include "files/CSerializerImagePng.h"
#include "files/CSerializerNoneThumbnail.h"
#include "files/CSerializerPalette.h"
#include "files/ImageSerializers.h"
#include "files/SerializerFunctions.h"

namespace {

// The registration order; formats join it as they are built.
const char* const kImageFormatOrder[] = {
    "RUV - RUVO2独自形式",
    "PNG - Portable Network Graphics",
    "GIF - Graphic Interchange Format",
    "BMP - ビットマップ",
    "ASEPRITE - Aseprite",
    "MAG - MAkichan Graphic loader",
    "DPX - D-Pixed",
    "PCX - Zsoft Paintbrush",
    "JPG - Joint Photographic Experts Group",
    "WEBP - WebP",
    "ICO - Icon",
};

// Turns a lookup result into text that can be compared. A null format and one without a first
// filter both give "(none)", so the tables below can expect a miss like any other value.
std::string Description(const CSerializer* format) {
    std::string description, extensions;
    return format && format->GetFilter(0, description, extensions) ? description : "(none)";
}

TEST(SerializerRegistry, RegistersTheBuiltFormatsInOrderAndFindsByExtension) {
    CSerializerList list;
    RegisterImageSerializers(list, {});
    // Only moves forward through the expected order. A format that is not registered is skipped
    // over, while one that comes too early or is unknown drives the index to the end and fails the
    // assertion.
    size_t next = 0;
    std::vector<std::string> registered;
    for (int i = 0; i < list.GetCount(); ++i) {
        const std::string description = Description(list.GetAt(i));
        registered.push_back(description);
        while (next < std::size(kImageFormatOrder) && description != kImageFormatOrder[next]) ++next;
        ASSERT_LT(next, std::size(kImageFormatOrder)) << description << " is out of the registration order";
    }
    // The order check above accepts gaps, so presence is checked here by name. GIF is not in this
    // list, and its absence would pass.
    for (const char* mine :
         {"RUV - RUVO2独自形式", "PNG - Portable Network Graphics", "JPG - Joint Photographic Experts Group",
          "WEBP - WebP", "ASEPRITE - Aseprite", "MAG - MAkichan Graphic loader", "DPX - D-Pixed", "BMP - ビットマップ",
          "PCX - Zsoft Paintbrush", "ICO - Icon"})
        EXPECT_NE(std::find(registered.begin(), registered.end(), mine), registered.end()) << mine;

    struct Case {
        const char* path;
        // A bit mask of what the format must be able to do: 1 for reading, 2 for writing, 3 for
        // both bits.
        int caps;
        const char* expected;
    };
    // Extensions match in either case, and only the one on the last path component counts:
    // "/dir.png/file" has none, and neither has a name that ends in a dot.
    const Case cases[] = {
        {"/a/b/picture.png", 1, "PNG - Portable Network Graphics"},
        {"/a/b/IMAGE.PNG", 2, "PNG - Portable Network Graphics"},
        {"x.ruv", 3, "RUV - RUVO2独自形式"},
        {"x.jpg", 1, "JPG - Joint Photographic Experts Group"},
        {"x.jpg", 2, "(none)"},  // JPEG is read only
        {"x.webp", 1, "WEBP - WebP"},
        {"walk.aseprite", 2, "ASEPRITE - Aseprite"},
        {"old.MAG", 1, "MAG - MAkichan Graphic loader"},
        {"old.mag", 2, "(none)"},  // MAG is read only
        {"layers.dpx", 3, "DPX - D-Pixed"},
        {"scan.BMP", 3, "BMP - ビットマップ"},
        {"old.pcx", 2, "PCX - Zsoft Paintbrush"},
        {"app.ICO", 3, "ICO - Icon"},
        {"noextension", 1, "(none)"},
        {"/dir.png/file", 1, "(none)"},
        {"x.tiff", 1, "(none)"},
        {"x.", 1, "(none)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Description(list.FindByPath(c.path, c.caps)), c.expected) << c.path;
    // The list hands out the base type, and the save features are asked through CSerializerImage,
    // hence the cast.
    const auto* png = dynamic_cast<CSerializerImage*>(list.FindByPath("a.png", 1));
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->GetSaveFeatures(), 0x1047u);
    // Relies on the registration order, in which RUV comes first.
    EXPECT_EQ(dynamic_cast<CSerializerImage*>(list.GetAt(0))->GetSaveFeatures(), 0x3FFu);
}

TEST(SerializerRegistry, FilterOnlyEntriesMatchEveryListedExtension) {
    CSerializerNoneThumbnail entry;
    // One entry may carry several extensions separated by commas. Filters are numbered in the
    // order they were added, from 0, and the first index past the end returns false.
    entry.AddFilter("ANM - キャプチャデータ", "anm,txt");
    entry.AddFilter("XML", "xml");
    EXPECT_EQ(entry.GetCaps(), 3);
    std::string description, extensions;
    ASSERT_TRUE(entry.GetFilter(1, description, extensions));
    EXPECT_EQ(description, "XML");
    EXPECT_FALSE(entry.GetFilter(2, description, extensions));
    EXPECT_TRUE(entry.MatchesExtension("TXT"));
    EXPECT_TRUE(entry.MatchesExtension("xml"));
    // The whole extension has to match; "an" is merely the start of "anm".
    EXPECT_FALSE(entry.MatchesExtension("an"));
    CDibSection bitmap;
    // The entry only supplies filters, so asking it for a thumbnail fails and leaves the bitmap
    // uncreated.
    EXPECT_FALSE(MakeThumbnail(entry, "/tmp/x.anm", bitmap, CSize(10, 10)));
    EXPECT_FALSE(bitmap.IsCreated());
}

TEST(SerializerRegistry, ShowErrorAddsThePathOnce) {
    RecordingHost host;
    CSerializerImagePng png;
    // With no error text set, no box is shown.
    png.ShowError("/p/a.png");
    EXPECT_TRUE(host.boxes.empty());
    png.SetErrorText("壊れています。");
    png.ShowError("/p/a.png");
    // This text already names the path, so it must appear unchanged, without the blank line and
    // path added to the first one.
    png.SetErrorText("/p/a.png は壊れています。");
    png.ShowError("/p/a.png");
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "壊れています。\n\n/p/a.png");
    EXPECT_EQ(host.boxes[0].type, unsigned(MB_OK));
    EXPECT_EQ(host.boxes[1].text, "/p/a.png は壊れています。");
}

TEST(CanvasSize, LimitsAndAbnormalSizes) {
    struct Case {
        int64_t w, h;
        const char* message;
    };
    const Case cases[] = {
        {8000, 8000, nullptr},
        {1, 1, nullptr},
        {8001, 10, "キャンバスサイズが上限を超えています。"},
        {10, 8001, "キャンバスサイズが上限を超えています。"},
        {8001, 0, "キャンバスサイズが上限を超えています。"},  // the limit is tested first
        {0, 10, "キャンバスサイズが異常です。"},
        {10, -3, "キャンバスサイズが異常です。"},
    };
    for (const Case& c : cases) {
        // A marker value: a size that passes must leave the caller's message alone.
        std::string message = "untouched";
        EXPECT_EQ(CheckCanvasSize(c.w, c.h, &message), c.message == nullptr) << c.w << "x" << c.h;
        EXPECT_EQ(message, c.message ? c.message : "untouched");
    }
    // The message pointer is optional; a null one still gets the verdict.
    EXPECT_FALSE(CheckCanvasSize(0, 0, nullptr));
}

// A page of three layers of 4 x 2: top, middle, bottom.
struct FlattenFixture {
    CRuvo2Data data;
    // Create supplies the first layer and the two calls add layers at 1 and 2. Index 0 is the top
    // layer, so flattening looks through the layers in ascending index.
    explicit FlattenFixture(int bitDepth) {
        EXPECT_TRUE(data.Create(4, 2, bitDepth, 256, 0, true));
        CPage& page = *data.GetCurrentPage();
        page.AddLayer(1);
        page.AddLayer(2);
    }
    CPage& Page() { return *data.GetCurrentPage(); }
    // Raw access to a layer's pixels, which the tests fill as packed rows: 8 bytes at 8 bits, 24
    // at 24 bits.
    uint8_t* Pixels(int layer) { return Page().GetLayer(layer)->GetPixels(); }
};

TEST(Flatten, IndexedLayersLetTheBackgroundIndexThrough) {
    FlattenFixture f(8);
    // Index 9 counts as clear in every layer, so a 9 lets the layer below show.
    f.data.GetBackColor().m_index = 9;
    const uint8_t top[8] = {9, 1, 9, 9, 9, 9, 9, 2};
    const uint8_t middle[8] = {9, 3, 3, 9, 9, 9, 9, 9};
    const uint8_t bottom[8] = {5, 5, 5, 5, 9, 9, 9, 9};
    std::memcpy(f.Pixels(0), top, 8);
    std::memcpy(f.Pixels(1), middle, 8);
    std::memcpy(f.Pixels(2), bottom, 8);
    uint8_t out[8];
    ASSERT_TRUE(FlattenVisibleLayers(out, 4, f.Page(), kFlattenAllLayers, f.data.GetBackColor()));
    // Pixel 0 falls through two layers to the bottom's 5, pixel 1 stops at the top's 1 and pixel 2
    // at the middle's 3. Pixel 4 is clear in all three and keeps the background index 9.
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{5, 1, 3, 5, 9, 9, 9, 2}));

    // With the middle layer hidden, pixel 2 changes from its 3 to the bottom's 5. The earlier mode
    // takes every layer whether visible or not, so the two modes differ only from here on.
    f.Page().GetLayer(1)->SetVisible(false);
    ASSERT_TRUE(FlattenVisibleLayers(out, 4, f.Page(), kFlattenVisibleLayers, f.data.GetBackColor()));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{5, 1, 5, 5, 9, 9, 9, 2}));

    // Bottom-up: the last row first, with a negative pitch.
    uint8_t flipped[8];
    // Starting at the second row with a pitch of -4, row 0 lands in bytes 4 to 7 and row 1 in
    // bytes 0 to 3. Only the edit layer is copied, here the top one, so its 9s stay 9.
    ASSERT_TRUE(FlattenVisibleLayers(flipped + 4, -4, f.Page(), kFlattenEditLayer, f.data.GetBackColor()));
    EXPECT_EQ(std::vector<uint8_t>(flipped, flipped + 8), (std::vector<uint8_t>{9, 9, 9, 2, 9, 1, 9, 9}));

    // A chip map makes the index's low four bits the transparency test.
    f.Page().BuildChipMap(2, 2);
    // 0x10, 0x30 and 0x00 have zero low bits and are clear, while 0x21 is not. Index 9 is now
    // opaque, so the middle layer's 9s show in pixels 0 and 3 instead of the bottom's 5s. The
    // middle layer is still hidden, but this mode ignores that.
    const uint8_t chipTop[8] = {0x10, 0x21, 0x30, 0x00, 9, 9, 9, 9};
    std::memcpy(f.Pixels(0), chipTop, 8);
    ASSERT_TRUE(FlattenVisibleLayers(out, 4, f.Page(), kFlattenAllLayers, f.data.GetBackColor()));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{9, 0x21, 3, 9}));

    // Nothing shown: every pixel 0.
    for (int i = 0; i < 3; ++i) f.Page().GetLayer(i)->SetVisible(false);
    // Having no visible layer is not a failure: the call succeeds and overwrites the previous
    // result with zeros, not with the background index.
    ASSERT_TRUE(FlattenVisibleLayers(out, 4, f.Page(), kFlattenVisibleLayers, f.data.GetBackColor()));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(8, 0));
}

TEST(Flatten, TrueColourLayersLetTheBackgroundColourThrough) {
    FlattenFixture f(24);
    // A pixel is clear only when all three of its bytes equal this colour.
    f.data.GetBackColor().m_color = RGBTRIPLE{1, 2, 3};
    for (int layer = 0; layer < 3; ++layer)
        for (int i = 0; i < 8; ++i) {
            uint8_t* p = f.Pixels(layer) + i * 3;
            // Clear pixels alternate, shifted by one on each layer. The others carry 10 * layer +
            // i in their first byte, which tells the layer a result came from: 12 is pixel 2 of
            // layer 1.
            const bool clear = (i + layer) % 2 == 0;
            p[0] = clear ? 1 : uint8_t(10 * layer + i);
            p[1] = clear ? 2 : 0;
            p[2] = clear ? 3 : 0;
        }
    f.Pixels(0)[3 * 3 + 1] = 99;  // not all three bytes of the background
    uint8_t* middle4 = f.Pixels(1) + 4 * 3;
    middle4[0] = 1, middle4[1] = 2, middle4[2] = 3;
    uint8_t* bottom4 = f.Pixels(2) + 4 * 3;
    bottom4[0] = 77, bottom4[1] = 0, bottom4[2] = 0;
    uint8_t out[24];
    ASSERT_TRUE(FlattenVisibleLayers(out, 4, f.Page(), kFlattenAllLayers, f.data.GetBackColor()));
    // Odd pixels show the top layer, even ones the middle (10 + i), except
    // pixel 4, clear in both, which shows the bottom.
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(out[i * 3]);
    // Pixel 1 of the top layer has the background's first byte, 1, but zeros after it, so it
    // counts as opaque and is kept.
    EXPECT_EQ(first, (std::vector<int>{10, 1, 12, 3, 77, 5, 16, 7}));
    EXPECT_EQ(out[3 * 3 + 1], 99);
}

TEST(Thumbnail, FitsTheBoxKeepingTheAspectRatio) {
    TempDir dir;
    CSerializerImagePng png;
    struct Case {
        int w, h;
        CSize box, expected;
    };
    // The smaller of the two ratios applies and fractions are cut: 30 x 300 scales by 96 / 300 to
    // 9.6 x 96, hence 9. A picture that already fits is not enlarged, and an empty box means no
    // scaling.
    const Case cases[] = {
        {10, 10, CSize(96, 96), CSize(10, 10)},
        {200, 100, CSize(96, 96), CSize(96, 48)},
        {30, 300, CSize(96, 96), CSize(9, 96)},
        {200, 100, CSize(0, 0), CSize(200, 100)},
    };
    for (const Case& c : cases) {
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(c.w, c.h, 24, 256, 0, true));
        // One uniform value, so scaling cannot change it and the middle row can be checked
        // exactly. The size assumes 24-bit rows without padding.
        std::memset(data.GetCurrentPage()->GetEditLayer()->GetPixels(), 0x40, size_t(c.w * c.h * 3));
        const std::string path = dir.File("t.png");
        ASSERT_TRUE(png.Write(path, data));
        CDibSection bitmap;
        ASSERT_TRUE(MakeThumbnail(png, path, bitmap, c.box));
        EXPECT_EQ(CSize(bitmap.GetWidth(), bitmap.GetHeight()), c.expected) << c.w << "x" << c.h;
        EXPECT_EQ(bitmap.GetBits(), 24);
        EXPECT_EQ(bitmap.GetRow(bitmap.GetHeight() / 2)[0], 0x40);
    }
    CDibSection bitmap;
    // A file that cannot be read must not leave a half-made bitmap behind.
    EXPECT_FALSE(MakeThumbnail(png, dir.File("none.png"), bitmap, CSize(96, 96)));
    EXPECT_FALSE(bitmap.IsCreated());
}

// A palette format that reads one palette of four colours.
class FourColourPalettes : public CSerializerPalette {
public:
    // Ignores the path, so the tests can pass a name that does not exist on disk.
    bool Read(const std::string&, CBaseDataPtrArray& palettes) override {
        auto* palette = new CRuvo2Palette;
        palette->Init(4, 0, false);
        // Byte 2 is red in the BGR order used here; the four colours get 50, 100, 150 and 200.
        for (int i = 0; i < 4; ++i) palette->GetColor(i)[2] = uint8_t(50 * (i + 1));
        palettes.InsertElement(0, palette, true, true);
        return true;
    }
};

TEST(Thumbnail, PaletteSwatchIsSixteenBySixteenSharpCells) {
    FourColourPalettes format;
    CDibSection bitmap;
    ASSERT_TRUE(MakeThumbnail(format, "x.pal", bitmap, CSize(64, 32)));
    // The swatch is 16 x 16, and the box allows min(64 / 16, 32 / 16) = 2, so each cell becomes 2
    // x 2 pixels.
    ASSERT_EQ(CSize(bitmap.GetWidth(), bitmap.GetHeight()), CSize(32, 32));
    // Cell (x, y) shows index y * 16 + x: row 0 holds colours 0-3, then black.
    EXPECT_EQ(bitmap.GetRow(0)[2], 50);           // cell 0, red 50
    EXPECT_EQ(bitmap.GetRow(1)[3 * 3 + 2], 100);  // cell 1
    // Pixel 7 is the last of cell 3 and pixel 8 the first of cell 4. The full 200 next to 0 shows
    // that enlarging does not blend neighbours.
    EXPECT_EQ(bitmap.GetRow(0)[7 * 3 + 2], 200);  // cell 3
    EXPECT_EQ(bitmap.GetRow(0)[8 * 3 + 2], 0);    // cell 4: black
    EXPECT_EQ(bitmap.GetRow(2)[2], 0);            // row 1 of the swatch: black
    CDibSection own;
    // Without a box the swatch keeps one pixel per cell.
    ASSERT_TRUE(MakeThumbnail(format, "x.pal", own, CSize(0, 0)));
    EXPECT_EQ(CSize(own.GetWidth(), own.GetHeight()), CSize(16, 16));
}

TEST(AlphaFlattening, ModesBlendAsSpecified) {
    // Alpha 128 weighs the colour by 128 / 255 and the backdrop by 127 / 255. Red 200 gives about
    // 100 over black and 100 + 127 = 227 over white.
    const uint8_t rgba[4] = {200, 100, 50, 128};
    struct Case {
        int mode;
        uint8_t r, g, b;
    };
    // The coloured backdrops add 127 only in their own channels. The opaque-or-white mode turns
    // any pixel short of alpha 255 fully white, and dropping alpha keeps the colour as it is.
    const Case cases[] = {
        {kAlphaBlendWhite, 227, 177, 152}, {kAlphaBlendBlack, 100, 50, 25}, {kAlphaBlendRed, 227, 50, 25},
        {kAlphaBlendGreen, 100, 177, 25},  {kAlphaBlendBlue, 100, 50, 152}, {kAlphaOpaqueOrWhite, 255, 255, 255},
        {kAlphaBlendPurple, 227, 50, 152}, {kAlphaDrop, 200, 100, 50},
    };
    for (const Case& c : cases) {
        uint8_t bgr[3];
        FlattenAlphaPixels(rgba, bgr, 1, c.mode);
        // The input is in RGB order and the output in BGR, so the bytes are read back in reverse.
        EXPECT_EQ((std::vector<int>{bgr[2], bgr[1], bgr[0]}), (std::vector<int>{c.r, c.g, c.b})) << c.mode;
    }
    const uint8_t opaque[4] = {1, 2, 3, 255};
    uint8_t bgr[3];
    // Full alpha keeps the colour in the mode that whitened the translucent pixel.
    FlattenAlphaPixels(opaque, bgr, 1, kAlphaOpaqueOrWhite);
    EXPECT_EQ((std::vector<int>{bgr[2], bgr[1], bgr[0]}), (std::vector<int>{1, 2, 3}));
}

}  // namespace
