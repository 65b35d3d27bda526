// The built-in tool-bar image against the command table: every cell that a
// command or an operation list shows is drawn, and no two show the same
// picture.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "TestFiles.h"
#include "app/ToolBarCommandTable.h"
#include "engine/CDibSection.h"
#include "files/CSerializerImagePng.h"

namespace {

// The cells make up an image of 320 by 240 pixels.
constexpr int kCellWidth = 16, kCellHeight = 15, kColumns = 20, kRows = 16;
// The selection operations of the option bar and the selection dialogs.
constexpr int kOperationCells[] = {113, 114, 115, 116, 117};

std::vector<uint8_t> CellPixels(const CDibSection& image, int index) {
    const int bytes = image.GetBytesPerPixel();
    // Cells are numbered row by row: cell 113 is column 13 of row 5, so x is 208 and y is 75.
    const int x = index % kColumns * kCellWidth, y = index / kColumns * kCellHeight;
    std::vector<uint8_t> pixels;
    for (int row = 0; row < kCellHeight; ++row) {
        const uint8_t* line = image.GetRow(y + row) + size_t(x) * size_t(bytes);
        pixels.insert(pixels.end(), line, line + size_t(kCellWidth) * size_t(bytes));
    }
    return pixels;
}

// Reads three bytes of each pixel, so bytes must be at least 3, which the test asserts first. As
// 192 is expected in all three, their order does not matter.
bool IsTransparentGrey(const std::vector<uint8_t>& pixels, int bytes) {
    for (size_t i = 0; i < pixels.size(); i += size_t(bytes))
        if (pixels[i] != 192 || pixels[i + 1] != 192 || pixels[i + 2] != 192) return false;
    return true;
}

}  // namespace

TEST(ToolBarImage, EveryUsedCellHasItsOwnPicture) {
    CDibSection image;
    ASSERT_TRUE(LoadPngToDib(SourceResourcesDir() + "/PNG/396", image));
    ASSERT_EQ(image.GetWidth(), kColumns * kCellWidth);
    ASSERT_EQ(image.GetHeight(), kRows * kCellHeight);
    ASSERT_GE(image.GetBytesPerPixel(), 3);

    std::set<int> used(std::begin(kOperationCells), std::end(kOperationCells));
    // The set merges commands that share an image number, so sharing a cell is not reported as a
    // duplicate picture.
    for (const ToolBarCommand& row : GetToolBarCommandTable())
        if (!(row.flags & kCombo)) used.insert(row.image);
    // With a nearly empty table the loop below would pass without checking much.
    ASSERT_GT(used.size(), 250u);

    std::map<std::vector<uint8_t>, int> pictures;
    for (const int index : used) {
        // Stops before CellPixels could read past the last of the 320 cells.
        ASSERT_LT(index, kColumns * kRows);
        const std::vector<uint8_t> pixels = CellPixels(image, index);
        EXPECT_FALSE(IsTransparentGrey(pixels, image.GetBytesPerPixel())) << "cell " << index << " is empty";
        // emplace keeps an existing entry, so found names the earlier cell with these pixels.
        const auto [found, fresh] = pictures.emplace(pixels, index);
        EXPECT_TRUE(fresh) << "cells " << found->second << " and " << index << " are the same picture";
    }
}
