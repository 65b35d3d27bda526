// Rectangle snapshots of layers, and the core snapshot records driven
// through a real engine.
#include <gtest/gtest.h>

#include <cstring>

#include "RecordingHost.h"
#include "UndoTestView.h"
#include "core/CImageSelectionCompData.h"
#include "undo/CEngineSnapshotView.h"
#include "undo/CImageCompData.h"

namespace {

// Checks that rectangles of layer pixels, and selections, can be stored in records and brought
// back unchanged, at 8 and 24 bits per pixel. A test starts from two layers filled with different
// patterns, captures through the engine, changes the pixels or the selection, then restores and
// compares. Pixel tests compare the whole layer, so a write outside the rectangle shows as well.
// An image record is spent by its restore, which is why the rotating list puts in a fresh capture
// for each record it takes out.
class ImageSnapshotTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        view.AddLayer(0);
        for (int i = 0; i < 2; ++i) Pattern(i, uint8_t(i * 50));
    }
    void Pattern(int index, uint8_t seed) {
        CLayer& layer = view.Layer(index);
        // The value wraps modulo 256; layers seeded 0 and 50 differ at every byte, so mixing them
        // up shows.
        for (size_t b = 0; b < layer.GetPixelBytes(); ++b) layer.GetPixels()[b] = uint8_t(b * 3 + seed);
    }
    CImageEditor& Engine() { return *view.engine; }

    RecordingHost host;
    UndoTestView view{6, 4, GetParam()};
};

TEST_P(ImageSnapshotTest, RectangleOutsideTheImageStoresAndRestoresNothing) {
    CImageCompData record;
    // x = 6 is the first column past an image 6 wide, so the clipped rectangle is empty; the
    // record still counts its fixed 32 bytes.
    record.Capture(Engine(), view.Layer(0), CRect(6, 0, 9, 3));
    EXPECT_TRUE(record.GetBlock().IsEmpty());
    EXPECT_EQ(record.GetSize(), 32);
    const std::vector<uint8_t> before = view.Pixels(0);
    record.Restore(Engine(), view.Layer(0), CRect(6, 0, 9, 3));
    EXPECT_EQ(view.Pixels(0), before);
}

TEST_P(ImageSnapshotTest, OnlyThePartInsideTheImageIsKept) {
    const std::vector<uint8_t> before = view.Pixels(0);
    // Clipped to the 6 by 4 image this is 3 columns by 2 rows: 6 bytes at 8 bits, 18 at 24.
    const CRect rect(-2, 2, 3, 9);
    CImageCompData record;
    record.Capture(Engine(), view.Layer(0), rect);
    const int bpp = view.Layer(0).GetBytesPerPixel();
    EXPECT_EQ(record.GetBlock().GetUncompressedSize(), 3 * 2 * bpp);  // (0, 2) to (3, 4)
    EXPECT_EQ(record.GetSize(), record.GetBlock().GetCompressedSize() + 32);
    std::memset(view.Layer(0).GetPixels(), 0xAB, view.Layer(0).GetPixelBytes());
    record.Restore(Engine(), view.Layer(0), rect);
    const std::vector<uint8_t> after = view.Pixels(0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            for (int c = 0; c < bpp; ++c) {
                const size_t i = size_t((y * 6 + x) * bpp + c);
                EXPECT_EQ(after[i], x < 3 && y >= 2 ? before[i] : 0xAB) << x << "," << y;
            }
}

TEST_P(ImageSnapshotTest, RotatingListBringsBackEachLayerStateByState) {
    const CRect rect(1, 1, 5, 3);
    const std::vector<uint8_t> state0[2] = {view.Pixels(0), view.Pixels(1)};
    CImageCompDataPtrList list;
    for (int i = 0; i < 2; ++i) {
        auto record = std::make_unique<CImageCompData>();
        record->Capture(Engine(), view.Layer(i), rect);
        list.AddTail(std::move(record));
    }
    // A second state that differs inside the rectangle only.
    for (int i = 0; i < 2; ++i) {
        CLayer& layer = view.Layer(i);
        const int bpp = layer.GetBytesPerPixel();
        for (int y = rect.top; y < rect.bottom; ++y)
            std::memset(layer.GetPixels() + (y * 6 + rect.left) * bpp, 0x90 + i, size_t(rect.Width() * bpp));
    }
    const std::vector<uint8_t> state1[2] = {view.Pixels(0), view.Pixels(1)};
    // One pass serves undo and redo alike.
    auto pass = [&] {
        for (int i = 0; i < 2; ++i) {
            auto current = std::make_unique<CImageCompData>();
            current->Capture(Engine(), view.Layer(i), rect);
            // Appending before taking the head keeps the layer order. From [old0, old1] the list
            // becomes [old1, new0], then [new0, new1], ready for the next pass in the other
            // direction.
            list.AddTail(std::move(current));
            list.RemoveHead()->Restore(Engine(), view.Layer(i), rect);
        }
    };
    pass();
    EXPECT_EQ(view.Pixels(0), state0[0]);
    EXPECT_EQ(view.Pixels(1), state0[1]);
    EXPECT_EQ(list.GetCount(), 2u);
    // Two records count 32 bytes each on top of their compressed data.
    EXPECT_GT(list.GetSize(), 64);
    pass();
    EXPECT_EQ(view.Pixels(0), state1[0]);
    EXPECT_EQ(view.Pixels(1), state1[1]);
    pass();
    EXPECT_EQ(view.Pixels(0), state0[0]);
    EXPECT_EQ(view.Pixels(1), state0[1]);
}

TEST_P(ImageSnapshotTest, RecordIsConsumedAndNeverWritesAnotherRectangle) {
    CImageCompData record;
    record.Capture(Engine(), view.Layer(0), CRect(0, 0, 2, 2));
    Pattern(0, 77);
    const std::vector<uint8_t> before = view.Pixels(0);
    // The mismatch is refused as a whole, with no partial write, and still empties the record, so
    // the right rectangle finds nothing later either.
    record.Restore(Engine(), view.Layer(0), CRect(0, 0, 3, 3));  // larger than the record holds
    EXPECT_EQ(view.Pixels(0), before);
    EXPECT_TRUE(record.GetBlock().IsEmpty());
    record.Restore(Engine(), view.Layer(0), CRect(0, 0, 2, 2));  // consumed
    EXPECT_EQ(view.Pixels(0), before);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_P(ImageSnapshotTest, SelectionSnapshotThroughTheEngine) {
    CLayer& layer = view.Layer(0);
    CImageSelection& selection = layer.GetSelection();
    // 5 by 2 cells, the first two columns left of the layer. Cell 0 is (-2, 1) and cell 2 is (0,
    // 1), the offsets checked below.
    selection.Create(CRect(-2, 1, 3, 3), nullptr, layer.GetBytesPerPixel());
    std::memset(selection.GetMask(), 1, selection.GetCellCount());
    const size_t bytes = selection.GetCellCount() * size_t(layer.GetBytesPerPixel());
    std::memset(selection.GetFloatingPixels(), 0x33, bytes);
    std::memset(selection.GetUnderPixels(), 0x44, bytes);
    CEngineSnapshotView snapshotView(Engine());

    CImageSelectionCompData snapshot;
    snapshot.Store(layer, true, &snapshotView);
    // The engine cleared the slack: the under pixels outside the layer and
    // the floating pixels inside it.
    const int bpp = layer.GetBytesPerPixel();
    EXPECT_EQ(selection.GetUnderPixels()[0], 0);                   // (-2, 1)
    EXPECT_EQ(selection.GetFloatingPixels()[size_t(2 * bpp)], 0);  // (0, 1)
    EXPECT_EQ(selection.GetFloatingPixels()[0], 0x33);             // (-2, 1)
    EXPECT_EQ(selection.GetUnderPixels()[size_t(2 * bpp)], 0x44);  // (0, 1)
    // Copied after Store, which zeroed the slack; bytes saved earlier would not match the restored
    // ones.
    const std::vector<uint8_t> under(selection.GetUnderPixels(), selection.GetUnderPixels() + bytes);

    selection.Clear();
    snapshot.Restore(layer);
    ASSERT_TRUE(selection.HasMask());
    EXPECT_EQ(selection.GetRect(), CRect(-2, 1, 3, 3));
    EXPECT_EQ(std::vector<uint8_t>(selection.GetUnderPixels(), selection.GetUnderPixels() + bytes), under);

    // An area of it comes back into a selection the engine reallocates.
    CRect area(0, 0, 2, 2);
    CImageSelectionCompData part;
    part.StoreArea(snapshotView, layer, area, false);
    // StoreArea narrows the caller's rectangle to its overlap with the selection, so the restore
    // below starts from a fresh one.
    EXPECT_EQ(area, CRect(0, 1, 2, 2));
    selection.Clear();
    CRect again(0, 0, 2, 2);
    part.RestoreArea(snapshotView, layer, again);
    ASSERT_TRUE(selection.HasMask());
    // The full selection rectangle comes back although a part was stored; cells outside the area
    // have an empty mask.
    EXPECT_EQ(selection.GetRect(), CRect(-2, 1, 3, 3));
    EXPECT_EQ(selection.GetMask()[2], 1);  // (0, 1), restored
    EXPECT_EQ(selection.GetMask()[0], 0);  // (-2, 1), not in the area
}

INSTANTIATE_TEST_SUITE_P(Depths, ImageSnapshotTest, ::testing::Values(8, 24));

}  // namespace
