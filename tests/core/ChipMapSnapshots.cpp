// Chip map snapshots: whole maps and rectangles, their sizes, and blocks that
// no longer fit the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RecordingHost.h"
#include "core/CImageTipCompData.h"
#include "core/CPage.h"

namespace {

// The page must have a map, since the pointer is used without a check.
std::vector<uint8_t> Map(const CPage& page) {
    return {page.GetChipMap(), page.GetChipMap() + size_t(page.GetChipColumns()) * size_t(page.GetChipRows())};
}

class ChipMapSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(page.Init(20, 12, 8, 0, true));
        page.BuildChipMap(8, 8);
    }
    RecordingHost host;
    CPage page;
};

TEST_F(ChipMapSnapshot, NewMapHasOneByteAChipAllUnassigned) {
    // Chips cut off by the page edge count as whole ones: 20 / 8 gives 3 columns and 12 / 8 gives
    // 2 rows.
    EXPECT_EQ(page.GetChipColumns(), 3);
    EXPECT_EQ(page.GetChipRows(), 2);
    EXPECT_EQ(Map(page), std::vector<uint8_t>(6, 255));
}

TEST_F(ChipMapSnapshot, StoreChangeRestoreGivesBytesAndSizeBackAfterAUnitChange) {
    page.GetChipMap()[1] = 3;
    page.GetChipMap()[5] = 15;
    const std::vector<uint8_t> stored = Map(page);
    CImageTipCompData snapshot;
    snapshot.Store(page);
    // The rectangle is in chips, not pixels.
    EXPECT_EQ(snapshot.GetRect(), CRect(0, 0, 3, 2));

    page.BuildChipMap(4, 4);  // another unit: 5 x 3 chips
    ASSERT_EQ(page.GetChipColumns(), 5);
    // With the map gone, Restore has to allocate it again from the stored 3 x 2 size, not from the
    // unit set last.
    page.FreeChipMap();
    ASSERT_TRUE(snapshot.Restore(page));
    EXPECT_EQ(page.GetChipColumns(), 3);
    EXPECT_EQ(page.GetChipRows(), 2);
    EXPECT_EQ(Map(page), stored);
    EXPECT_FALSE(snapshot.Restore(page)) << "a snapshot restores once";
}

TEST_F(ChipMapSnapshot, RectangleSwapsOnlyItsChips) {
    CImageTipCompData snapshot;
    // Right and bottom are exclusive, so this covers columns 1 and 2 in both rows: bytes 1, 2, 4
    // and 5. Bytes 0 and 3 keep the values written below.
    snapshot.StoreRect(page, CRect(1, 0, 3, 2));
    for (int i = 0; i < 6; ++i) page.GetChipMap()[i] = uint8_t(i);
    ASSERT_TRUE(snapshot.RestoreRect(page));
    EXPECT_EQ(Map(page), (std::vector<uint8_t>{0, 255, 255, 3, 255, 255}));
}

TEST_F(ChipMapSnapshot, EmptyRectangleKeepsNothingAndRestoresNothing) {
    CImageTipCompData snapshot;
    snapshot.StoreRect(page, CRect(2, 1, 2, 2));
    // Only the object itself is counted, as no compressed bytes are held.
    EXPECT_EQ(snapshot.GetMemorySize(), 48u);
    page.GetChipMap()[0] = 7;
    EXPECT_FALSE(snapshot.RestoreRect(page));
    EXPECT_EQ(page.GetChipMap()[0], 7);
}

TEST_F(ChipMapSnapshot, RectangleNoLongerInsideTheMapRestoresNothing) {
    CImageTipCompData snapshot;
    snapshot.StoreRect(page, CRect(1, 1, 3, 2));
    page.Resize(8, 8, false);
    page.BuildChipMap(8, 8);  // 1 x 1 now
    // The stored chips lie in row 1 and the map has only row 0. The block is refused as a whole,
    // not clipped.
    EXPECT_FALSE(snapshot.RestoreRect(page));
    EXPECT_EQ(Map(page), std::vector<uint8_t>{255});
}

TEST_F(ChipMapSnapshot, SizesCountObjectAndCompressedBytes) {
    CImageTipCompDataPtrList list;
    EXPECT_EQ(list.GetMemorySize(), 56u);
    size_t sum = 0;
    for (int i = 0; i < 3; ++i) {
        auto snapshot = std::make_unique<CImageTipCompData>();
        snapshot->Store(page);
        EXPECT_GT(snapshot->GetMemorySize(), 48u);
        // The size has to be read before the move, which leaves the pointer null.
        sum += snapshot->GetMemorySize();
        list.AddTail(std::move(snapshot));
    }
    // The list counts its own 56 bytes plus the full size of each snapshot.
    EXPECT_EQ(list.GetMemorySize(), 56 + sum);
}

TEST_F(ChipMapSnapshot, PageWithoutMapStoresNothing) {
    page.FreeChipMap();
    CImageTipCompData snapshot;
    snapshot.Store(page);
    EXPECT_TRUE(snapshot.GetRect().IsRectEmpty());
    // Restoring an empty snapshot reports false and does not create a map.
    EXPECT_FALSE(snapshot.Restore(page));
    EXPECT_FALSE(page.HasChipMap());
}

}  // namespace
