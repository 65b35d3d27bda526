/*
 * Tests a page of layers: its creation, the layers shown in each visible mode, its chip map and
 * its chunk record. Records are made in memory by writing chunks to a memory file and are read
 * back through a second one, so damaged records can be put together by hand. A page must be
 * initialized, or read from a record, before layers can be added. Round trips are judged by
 * writing the page again and comparing the bytes, which also covers fields that have no check of
 * their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/CDrawBackColorInfo.h"
#include "core/CFileOperatorChunk.h"
#include "core/CPage.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Returns the bytes that the callback wrote. A test can pass a page's own WriteChunks or single
// chunks of its choice.
Bytes Chunks(const std::function<void(CFileOperatorChunk&)>& write) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    write(writer);
    return file.Data();
}

// The reader is told the record's length and the bit depth from outside.
void ReadPage(CPage& page, const Bytes& record, int bitDepth) {
    CMemFile file(record);
    CFileOperator reader(&file);
    page.ReadChunks(reader, uint32_t(record.size()), bitDepth);
}

// A page of n layers, the edit layer at e.
void MakePage(CPage& page, int n, int e) {
    ASSERT_TRUE(page.Init(4, 4, 8, 0, true));
    // A new layer takes the given index and pushes the later ones up. Index i equals the count
    // here, so layers are appended and the edit layer stays at 0 until it is set below.
    for (int i = 1; i < n; ++i) ASSERT_TRUE(page.AddLayer(i));
    page.GetLayers().SetCurrentIndex(e);
}

TEST(Page, InitNamesAndAddsTheEditLayer) {
    CPage page;
    ASSERT_TRUE(page.Init(6, 5, 24, 3, true));
    EXPECT_EQ(page.GetName(), "003Page");
    EXPECT_EQ(page.GetNumber(), 3);
    ASSERT_EQ(page.GetLayerCount(), 1);
    EXPECT_EQ(page.GetEditLayerIndex(), 0);
    EXPECT_EQ(page.GetEditLayer()->GetName(), "Layer000");
    // Six pixels of 3 bytes in 5 rows make 90, so rows are not padded; rows aligned to 4 bytes
    // would need 100.
    EXPECT_EQ(page.GetEditLayer()->GetPixelBytes(), 90u);
    EXPECT_EQ(page.GetNextLayerNumber(), 1);
    ASSERT_TRUE(page.AddLayer(0));
    EXPECT_EQ(page.GetLayer(0)->GetName(), "Layer001");
    EXPECT_EQ(page.GetEditLayerIndex(), 1) << "the edit layer keeps its place";

    CPage fresh;
    EXPECT_FALSE(fresh.AddLayer(0));
    CPage bad;
    EXPECT_FALSE(bad.Init(4, 4, 32, 0, true));
    EXPECT_FALSE(bad.IsInitialized());
}

// Partly covered chips count: 40 / 16 and 33 / 16 both round up to 3, which makes 9 entries. A
// chip width of zero removes an existing map.
TEST(Page, ChipMapRoundsUpAndStartsAt255) {
    CPage page;
    ASSERT_TRUE(page.Init(40, 33, 8, 0, true));
    page.BuildChipMap(16, 16);
    EXPECT_EQ(page.GetChipColumns(), 3);
    EXPECT_EQ(page.GetChipRows(), 3);
    ASSERT_TRUE(page.HasChipMap());
    EXPECT_TRUE(std::all_of(page.GetChipMap(), page.GetChipMap() + 9, [](uint8_t v) { return v == 255; }));
    page.BuildChipMap(0, 16);
    EXPECT_FALSE(page.HasChipMap());
}

struct VisibleCase {
    uint8_t mode;
    int layers, edit;
    std::vector<int> expected;
};

// Mode 1 shows only the edit layer, 2 adds the one before it and 3 the one after it. Mode 4 shows
// layers 0 to the edit layer, 5 the edit layer to the last. Neighbours that do not exist are left
// out, as in mode 2 with edit layer 0. Mode 7 shows nothing.
TEST(Page, VisibleLayersOfEachMode) {
    const VisibleCase cases[] = {
        {1, 4, 2, {2}},    {2, 4, 0, {0}},       {2, 4, 2, {1, 2}},    {3, 4, 3, {3}},
        {3, 4, 1, {1, 2}}, {4, 4, 2, {0, 1, 2}}, {5, 4, 1, {1, 2, 3}}, {7, 4, 1, {}},
    };
    for (const VisibleCase& c : cases) {
        CPage page;
        MakePage(page, c.layers, c.edit);
        page.SetVisibleMode(c.mode);
        std::vector<int> visible;
        page.GetVisibleLayers(visible);
        EXPECT_EQ(visible, c.expected) << int(c.mode) << " edit " << c.edit;
    }
}

TEST(Page, HiddenGroupHeadHidesItsMembers) {
    CPage page;
    MakePage(page, 5, 0);
    // Grouped layers belong to the nearest ungrouped layer before them, so 1 is the head of 2 and
    // 3. Hiding 1 takes out three layers though 2 and 3 are still visible by their own flags.
    page.GetLayer(2)->SetGrouped(true);
    page.GetLayer(3)->SetGrouped(true);
    page.GetLayer(1)->SetVisible(false);
    std::vector<int> visible;
    page.GetVisibleLayers(visible);
    EXPECT_EQ(visible, (std::vector<int>{0, 4}));

    // Mode 6 shows the whole group around the edit layer, even with its head hidden. The stale 9
    // must vanish, since the list is replaced and not appended to.
    page.SetVisibleMode(6);
    page.GetLayers().ClearCurrent();
    page.GetLayers().SetCurrentIndex(2);
    visible = {9};
    page.GetVisibleLayers(visible);
    EXPECT_EQ(visible, (std::vector<int>{1, 2, 3}));
}

TEST(Page, LayersFilledWithTheBackgroundNeverAll) {
    CPage page;
    MakePage(page, 3, 0);
    CDrawBackColorInfo back;
    std::vector<unsigned> filled{7};
    page.CollectLayersFilledWithColor(filled, back);
    // All three blank layers match, but layer 0 is held back so that one is left over. Once layer
    // 1 has a differing pixel it is the one left over, and layer 0 is listed too.
    EXPECT_EQ(filled, (std::vector<unsigned>{1, 2}));
    page.GetLayer(1)->GetPixels()[3] = 1;
    page.CollectLayersFilledWithColor(filled, back);
    EXPECT_EQ(filled, (std::vector<unsigned>{0, 2}));
}

TEST(Page, RecordRoundTrip) {
    CPage page;
    MakePage(page, 2, 1);
    page.SetName("表紙");
    page.GetLayer(0)->GetPixels()[0] = 5;
    page.GetLayer(1)->SetGrouped(true);
    page.GetFrame().GetDestX() = CFrameInt(-7);
    page.GetFrame().GetDestY().SetRelative(true);
    page.GetPaletteLink().Set(2, 1);
    page.BuildChipMap(3, 3);
    page.GetChipMap()[1] = 4;
    const Bytes record = Chunks([&](CFileOperatorChunk& w) { page.WriteChunks(w); });

    CPage read;
    ReadPage(read, record, 8);
    EXPECT_TRUE(read.IsInitialized());
    EXPECT_EQ(read.GetName(), "表紙");
    ASSERT_EQ(read.GetLayerCount(), 2);
    EXPECT_EQ(read.GetEditLayerIndex(), 1);
    EXPECT_EQ(read.GetLayers().GetGroupedCount(), 1);
    EXPECT_EQ(read.GetLayers().GetSelectedGroupedCount(), 1);
    EXPECT_EQ(read.GetLayer(0)->GetPixels()[0], 5);
    EXPECT_TRUE(read.GetFrame() == page.GetFrame());
    EXPECT_TRUE(read.GetPaletteLink() == page.GetPaletteLink());
    EXPECT_EQ(read.GetChipColumns(), 2);
    EXPECT_EQ(read.GetChipMap()[1], 4);
    // Writing the page that was read must give the same bytes again.
    EXPECT_EQ(Chunks([&](CFileOperatorChunk& w) { read.WriteChunks(w); }), record);

    std::unique_ptr<CPage> clone(static_cast<CPage*>(page.Clone()));
    EXPECT_EQ(Chunks([&](CFileOperatorChunk& w) { clone->WriteChunks(w); }), record);
    // A clone writes an equal record but owns its buffers; shared ones would let an edit of the
    // copy change the original.
    EXPECT_NE(clone->GetLayer(0)->GetPixels(), page.GetLayer(0)->GetPixels());
    EXPECT_NE(clone->GetChipMap(), page.GetChipMap());
}

TEST(Page, ChipMapChunksOfTheWrongShape) {
    // 4001 of the wrong size leaves the map as 4000 made it; 4001 alone is
    // ignored.
    const Bytes wrongSize = Chunks([](CFileOperatorChunk& w) {
        // Two columns and two rows packed into 16-bit halves, so the map needs 4 bytes and the 3
        // below do not fit.
        w.WriteChunkDword(4000, 2 | 2 << 16);
        const uint8_t map[3] = {1, 2, 3};
        w.WriteChunk(4001, 3, map);
        w.WriteChunk(1000, 4, "name");
    });
    CPage page;
    ReadPage(page, wrongSize, 8);
    ASSERT_TRUE(page.HasChipMap());
    EXPECT_TRUE(std::all_of(page.GetChipMap(), page.GetChipMap() + 4, [](uint8_t v) { return v == 255; }));

    const Bytes alone = Chunks([](CFileOperatorChunk& w) { w.WriteChunk(4001, 4, "abcd"); });
    CPage other;
    ReadPage(other, alone, 8);
    EXPECT_FALSE(other.HasChipMap());
}

TEST(Page, EditLayerIndexOutsideTheLayersIsRefused) {
    // The record names edit layer 0 but holds no layers, so even the lowest index is out of range.
    const Bytes record = Chunks([](CFileOperatorChunk& w) { w.WriteChunkDword(2004, 0); });
    CPage page;
    try {
        ReadPage(page, record, 8);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, ERROR_FILE_CORRUPT);
    }
}

}  // namespace
