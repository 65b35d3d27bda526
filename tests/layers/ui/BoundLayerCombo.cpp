// A layer chooser bound to a page other than the edit page draws that page's
// layers and shown image with the page's own size and palette.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../view/ViewHarness.h"
#include "DroppedList.h"
#include "core/CLinkToData.h"
#include "core/CRuvo2Palette.h"
#include "core/DpiInfo.h"
#include "layers/ui/CLayerComboBox.h"

namespace {

class BoundLayerCombo : public ViewTest {};

void SetColour(CRuvo2Palette& palette, int index, QColor colour) {
    uint8_t* bgr = palette.GetColor(index);
    bgr[0] = uint8_t(colour.blue());
    bgr[1] = uint8_t(colour.green());
    bgr[2] = uint8_t(colour.red());
}

// The leftmost and rightmost column holding colour, or (-1, -1).
std::pair<int, int> Columns(const QImage& image, const QColor& colour) {
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(BoundLayerCombo, DrawsTheBoundPageWithItsOwnSizeAndPalette) {
    GetDpiInfo() = DpiInfo();
    HarnessView& v = Open("a", 32, 24, 8);
    CRuvo2Data& data = v.Data();
    ASSERT_TRUE(data.InsertNewPalette(1));
    ASSERT_TRUE(data.InsertNewPage(1, 8, 6));
    data.GetPages().SetCurrentIndex(0);
    data.GetPalettes().SetCurrentIndex(0);
    // The edit palette shows both indices blue, the small page's palette red and green.
    SetColour(*data.GetPalette(0), 7, Qt::blue);
    SetColour(*data.GetPalette(0), 8, Qt::blue);
    SetColour(*data.GetPalette(1), 7, Qt::red);
    SetColour(*data.GetPalette(1), 8, Qt::green);
    for (int i : {0, 1}) data.GetPalette(i)->RebuildColorTable();
    data.SetPerPagePalettes(true);
    CPage& small = *data.GetPage(1);
    small.GetPaletteLink() = CLinkToData(int(data.GetPalette(1)->GetNumber()), 1);
    // Left half red, right half green.
    uint8_t* pixels = small.GetLayer(0)->GetPixels();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) pixels[y * 8 + x] = x < 4 ? 7 : 8;
    v.Engine().ResetAll(false);

    CLayerComboBox box(nullptr, true);
    box.Bind(&v.view, &small);
    box.RefreshItems();
    ASSERT_EQ(box.count(), 2);
    const std::vector<QImage> items = DroppedItems(box);
    ASSERT_EQ(items.size(), 2u);
    for (size_t item = 0; item < items.size(); ++item) {
        SCOPED_TRACE(item == 0 ? "可視レイヤ" : "the layer");
        EXPECT_EQ(CountPixels(items[item], Qt::blue), 0) << "not the edit page's palette";
        const auto [redFirst, redLast] = Columns(items[item], Qt::red);
        const auto [greenFirst, greenLast] = Columns(items[item], Qt::green);
        ASSERT_GE(redFirst, 0);
        ASSERT_GE(greenFirst, 0);
        EXPECT_LT(redLast, greenFirst) << "the halves stay apart, not sheared";
        EXPECT_NEAR(redLast - redFirst, greenLast - greenFirst, 2) << "each half as wide as the other";
    }
}

}  // namespace
