// Two files of every depth against each other, imported as pages (each
// palette mode) and as layers: every imported page or layer shows the file's
// colours, or in an indexed document the nearest colours its palette holds,
// and no pixel points past its palette. The files have odd widths and differ
// in size.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "RecordingHost.h"
#include "TestFiles.h"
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

using Bgr = std::array<uint8_t, 3>;

// The corners of the colour cube: every true-colour precision holds them
// exactly. Corner i has blue with bit 0, green with bit 1, red with bit 2.
Bgr Corner(int i) { return {uint8_t(i & 1 ? 255 : 0), uint8_t(i & 2 ? 255 : 0), uint8_t(i & 4 ? 255 : 0)}; }
const Bgr kDarkGrey = {30, 30, 30};

constexpr int kLayers = 0;  // the road; 1 to 3 are the pages road with that "DiffPal"

struct Picture {
    int width = 0, height = 0;
    std::vector<Bgr> colors;  // rows from the top
    const Bgr& At(int x, int y) const { return colors[size_t(y) * size_t(width) + size_t(x)]; }
};

// The colours of layer 0 of the page; indexed pixels must lie in the palette.
Picture PageColors(const CRuvo2Data& data, int pageIndex, int layerIndex = 0) {
    const CPage& page = *data.GetPage(pageIndex);
    const CLayer& layer = *page.GetLayer(layerIndex);
    const CRuvo2Palette* palette = data.GetPagePalette(pageIndex);
    Picture picture{layer.GetWidth(), layer.GetHeight(), {}};
    const int bpp = layer.GetBytesPerPixel();
    for (int i = 0; i < layer.GetWidth() * layer.GetHeight(); ++i) {
        const uint8_t* p = layer.GetPixels() + size_t(i) * size_t(bpp);
        if (bpp == 3) {
            picture.colors.push_back({p[0], p[1], p[2]});
            continue;
        }
        EXPECT_LT(*p, palette->GetColorCount()) << "pixel " << i << " of page " << pageIndex;
        EXPECT_LT(*p, data.GetColorCount()) << "pixel " << i << " of page " << pageIndex;
        const uint8_t* c = *p < palette->GetColorCount() ? palette->GetColor(*p) : nullptr;
        picture.colors.push_back(c ? Bgr{c[0], c[1], c[2]} : Bgr{1, 2, 3});
    }
    return picture;
}

// The entry of the palette nearest to the colour (the fixtures never tie).
Bgr Nearest(const CRuvo2Palette& palette, const Bgr& color) {
    Bgr best{};
    int bestDistance = INT_MAX;
    for (int i = 0; i < palette.GetColorCount(); ++i) {
        const uint8_t* c = palette.GetColor(i);
        int distance = 0;
        for (int k = 0; k < 3; ++k) distance += (c[k] - color[size_t(k)]) * (c[k] - color[size_t(k)]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = {c[0], c[1], c[2]};
        }
    }
    return best;
}

class MultiFileImportDepths : public ::testing::TestWithParam<std::tuple<int, int, int>> {
protected:
    MultiFileImportDepths() {
        CIniFile::SetRootFolder(dir.File("ini"));
        RegisterImageSerializers(formats, {});
    }
    ~MultiFileImportDepths() override { CIniFile::SetRootFolder({}); }

    // A BMP of the depth; variant 1 orders its palette otherwise, so two
    // indexed files never share a palette. 1 bit: black and white; 4 bits:
    // the eight corners and dark grey; 8 bits: 200 entries, the corners but
    // black among dark grey (so black in a picture has no exact entry).
    // Pixels run over the corners the file holds.
    std::string File(const std::string& name, int depth, int variant, int width, int height) {
        CRuvo2Data data;
        const int count = depth == 1 ? 2 : depth == 4 ? 16 : depth == 8 ? 200 : 256;
        EXPECT_TRUE(data.Create(width, height, depth, count, 0, true));
        std::vector<int> used;  // palette index (indexed) or corner (true colour) of each pixel colour
        if (depth <= 8) {
            CRuvo2Palette& palette = *data.GetPalette(0);
            for (int i = 0; i < count; ++i) std::copy_n(kDarkGrey.data(), 3, palette.GetColor(i));
            for (int corner = 0; corner < 8; ++corner) {
                if (depth == 1 && corner != 0 && corner != 7) continue;
                if (depth == 8 && corner == 0) continue;
                const int index = depth == 1   ? ((corner == 0) == (variant == 0) ? 0 : 1)
                                  : depth == 4 ? (corner + 3 * variant) % 8
                                               : 10 + corner * 23 + variant * 5;
                std::copy_n(Corner(corner).data(), 3, palette.GetColor(index));
                used.push_back(index);
            }
            palette.RebuildColorTable();
        } else {
            for (int corner = 0; corner < 8; ++corner) used.push_back(corner);
        }
        CLayer& layer = *data.GetPage(0)->GetLayer(0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int value = used[size_t(x + 3 * y + variant) % used.size()];
                uint8_t* p = layer.GetPixels() + (size_t(y) * size_t(width) + size_t(x)) * layer.GetBytesPerPixel();
                if (depth <= 8)
                    *p = uint8_t(value);
                else
                    std::copy_n(Corner(value).data(), 3, p);
            }
        const std::string path = dir.File(name);
        auto* format = dynamic_cast<CSerializerImage*>(formats.FindByPath(path, CSerializer::kCapsWrite));
        EXPECT_TRUE(format && format->Write(path, data)) << (format ? format->GetErrorText() : "no format");
        return path;
    }

    // The file's own colours, as its reader gives them.
    Picture FileColors(const std::string& path) {
        CRuvo2Data file;
        CStringLog readLog;
        EXPECT_TRUE(ImportReadFile(file, path, formats, readLog)) << readLog.GetText();
        return PageColors(file, 0);
    }

    // The imported picture against the file's colours over the part they
    // share; in an indexed document each colour is the nearest entry of the
    // palette the picture is shown with.
    static void ExpectShows(const Picture& imported, const Picture& file, const CRuvo2Palette* indexedPalette,
                            const std::string& what) {
        for (int y = 0; y < std::min(imported.height, file.height); ++y)
            for (int x = 0; x < std::min(imported.width, file.width); ++x) {
                const Bgr expected = indexedPalette ? Nearest(*indexedPalette, file.At(x, y)) : file.At(x, y);
                ASSERT_EQ(imported.At(x, y), expected) << what << " at " << x << ", " << y;
            }
    }

    TempDir dir;
    RecordingHost host;
    CSerializerList formats;
    CStringLog log;
};

TEST_P(MultiFileImportDepths, EveryPageAndLayerShowsTheFilesColours) {
    const auto [firstDepth, secondDepth, road] = GetParam();
    const std::string first = File("first.bmp", firstDepth, 0, 7, 3);
    const std::string second = File("second.bmp", secondDepth, 1, 5, 4);
    const Picture firstColors = FileColors(first), secondColors = FileColors(second);
    ASSERT_EQ(firstColors.width, 7);
    ASSERT_EQ(secondColors.height, 4);

    if (road == kLayers) {
        auto data = ImportFilesAsLayers({first, second}, ImportLayerOptions(), formats, log);
        ASSERT_TRUE(data) << log.GetText();
        EXPECT_TRUE(log.IsEmpty()) << log.GetText();
        ASSERT_EQ(data->GetPage(0)->GetLayerCount(), 2);
        const CRuvo2Palette* palette = firstDepth <= 8 ? data->GetPagePalette(0) : nullptr;
        ExpectShows(PageColors(*data, 0, 1), firstColors, palette, "bottom layer");
        const Picture top = PageColors(*data, 0, 0);
        ASSERT_EQ(top.width, 7);
        ExpectShows(top, secondColors, palette, "top layer");
        // What the smaller file does not cover stays pixel 0.
        const CLayer& layer = *data->GetPage(0)->GetLayer(0);
        for (int y = 0; y < 3; ++y)
            for (int x = 5; x < 7; ++x)
                for (int k = 0; k < layer.GetBytesPerPixel(); ++k)
                    EXPECT_EQ(layer.GetPixels()[(size_t(y) * 7 + size_t(x)) * layer.GetBytesPerPixel() + k], 0);
        return;
    }

    ImportPageOptions options;
    options.diffPal = road;
    auto data = ImportFilesAsPages({first, second}, options, formats, log);
    ASSERT_TRUE(data) << log.GetText();
    EXPECT_TRUE(log.IsEmpty()) << log.GetText();
    ASSERT_EQ(data->GetPageCount(), 2);
    const bool indexed = firstDepth <= 8;
    // An indexed document is deep enough for its colour count, and every
    // page and layer as deep as the document.
    if (indexed) {
        EXPECT_GE(data->GetBitDepth(), data->GetEffectiveBitDepth());
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(data->GetPage(i)->GetBitDepth(), data->GetBitDepth()) << "page " << i + 1;
        EXPECT_EQ(data->GetPage(i)->GetLayer(0)->GetBitDepth(), data->GetBitDepth()) << "page " << i + 1;
    }
    ExpectShows(PageColors(*data, 0), firstColors, indexed ? data->GetPagePalette(0) : nullptr, "page 1");
    const Picture page = PageColors(*data, 1);
    ASSERT_EQ(page.width, 5);
    ASSERT_EQ(page.height, 4);
    ExpectShows(page, secondColors, indexed ? data->GetPagePalette(1) : nullptr, "page 2");
    // With a palette added, the page keeps the file's colours exactly.
    if (indexed && secondDepth <= 8 && road >= 2) ExpectShows(page, secondColors, nullptr, "page 2 exactly");
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int, int>>& info) {
    const auto [first, second, road] = info.param;
    return std::to_string(first) + "Then" + std::to_string(second) +
           (road == kLayers ? std::string("AsLayers") : "AsPagesDiffPal" + std::to_string(road));
}

INSTANTIATE_TEST_SUITE_P(DepthPairs, MultiFileImportDepths,
                         ::testing::Combine(::testing::Values(1, 4, 8, 15, 16, 24),
                                            ::testing::Values(1, 4, 8, 15, 16, 24),
                                            ::testing::Values(kLayers, 1, 2, 3)),
                         CaseName);

}  // namespace
