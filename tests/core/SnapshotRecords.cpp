// Compressed snapshots of selections, of whole layers and of every layer of
// a document, with a view that stands in for the engine's services.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "RecordingHost.h"
#include "core/CCompDataPtrList.h"
#include "core/CImageSelectionCompData.h"
#include "core/CLayerCompData.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/ISnapshotView.h"

namespace {

// The engine's services as the records use them: background colour 0xEE,
// slack cleared to zero, a resize that keeps nothing (fresh zeroed buffers).
class FakeSnapshotView : public ISnapshotView {
public:
    explicit FakeSnapshotView(CRuvo2Data& data) : m_data(data) {}
    CRuvo2Data& GetSnapshotData() override { return m_data; }
    void ClearSelectionSlack(CImageSelection& selection, const CLayer&, bool clearInside) override {
        // Only records the call and leaves the selection alone, so comparisons with bytes copied
        // beforehand stay exact.
        ++slackCalls;
        lastClearInside = clearInside;
        (void)selection;
    }
    // width is the row length of the buffer in pixels. Nothing is clipped, so the rectangle has to
    // lie inside the buffer.
    void FillRectWithBackColor(uint8_t* buffer, int width, int x, int y, int w, int h) override {
        for (int row = y; row < y + h; ++row)
            std::memset(buffer + (size_t(row) * size_t(width) + size_t(x)) * bpp, 0xEE, size_t(w) * bpp);
    }
    void ResizeSelection(CLayer& layer, const CRect& rect) override {
        ++resizes;
        // A selection that already has this rect and a mask keeps its contents, though the call is
        // still counted.
        if (layer.GetSelection().GetRect() != rect || !layer.GetSelection().HasMask())
            layer.GetSelection().Create(rect, nullptr, layer.GetBytesPerPixel());
    }
    // Has to match the layer's bytes per pixel, or fills would hit the wrong cells. SetUp sets it
    // for each depth.
    size_t bpp = 1;
    int slackCalls = 0;
    bool lastClearInside = false;
    int resizes = 0;

private:
    CRuvo2Data& m_data;
};

// Neighbouring bytes differ by 7 modulo 256, and the values repeat only after 256 bytes, so a copy
// shifted by a few bytes cannot compare equal.
void FillPattern(uint8_t* bytes, size_t size, uint8_t seed) {
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 7);
}

// A selection over rect with a checkered mask and patterned buffers.
void MakeSelection(CLayer& layer, const CRect& rect, uint8_t seed) {
    CImageSelection& s = layer.GetSelection();
    s.Create(rect, nullptr, layer.GetBytesPerPixel());
    // The mask runs 0, 1, 1, 0, 1, 1 in row order, so it holds both selected and unselected cells.
    for (size_t i = 0; i < s.GetCellCount(); ++i) s.GetMask()[i] = uint8_t((i % 3) != 0);
    const size_t bytes = s.GetCellCount() * size_t(layer.GetBytesPerPixel());
    FillPattern(s.GetFloatingPixels(), bytes, seed);
    // The shifted seed makes the two buffers differ at every position, so a restore that swapped
    // them would be caught.
    FillPattern(s.GetUnderPixels(), bytes, uint8_t(seed + 100));
}

// An independent copy of a selection, which stays valid when the layer's own buffers are changed
// or freed. Equality covers the rect and all three buffers.
struct SelectionBytes {
    CRect rect;
    std::vector<uint8_t> mask, floating, under;
    bool operator==(const SelectionBytes&) const = default;
};

SelectionBytes Bytes(const CLayer& layer) {
    const CImageSelection& s = layer.GetSelection();
    // Without a mask there is no selection to read. The empty result equals that of another layer
    // without one.
    if (!s.HasMask()) return {};
    const size_t bytes = s.GetCellCount() * size_t(s.GetBytesPerPixel());
    return {s.GetRect(),
            {s.GetMask(), s.GetMask() + s.GetCellCount()},
            {s.GetFloatingPixels(), s.GetFloatingPixels() + bytes},
            {s.GetUnderPixels(), s.GetUnderPixels() + bytes}};
}

// The parameter is the bit depth. Each test runs with one and with three bytes per pixel, so an
// offset that is not scaled by the pixel size fails at 24 bits.
class SnapshotRecordsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        data.Create(6, 5, GetParam(), 256, 0, true);
        view.bpp = size_t(BytesPerPixelFromBitDepth(GetParam()));
        CLayer& layer = Layer();
        FillPattern(layer.GetPixels(), layer.GetPixelBytes(), 3);
    }
    CLayer& Layer() { return *data.GetPage(0)->GetLayer(0); }

    RecordingHost host;
    CRuvo2Data data;
    // Declared after data, because it keeps a reference to it and must not outlive it.
    FakeSnapshotView view{data};
};

TEST_P(SnapshotRecordsTest, SelectionSnapshotGivesBackExactlyTheStoredSelection) {
    MakeSelection(Layer(), CRect(-2, 1, 4, 6), 9);  // reaches outside the layer
    const SelectionBytes before = Bytes(Layer());
    CImageSelectionCompData snapshot;
    snapshot.Store(Layer(), true, &view);
    EXPECT_EQ(view.slackCalls, 1);
    EXPECT_TRUE(view.lastClearInside);
    EXPECT_GT(snapshot.GetMemorySize(true), snapshot.GetMemorySize(false));

    // A selection with another place, size and content, so Restore has to bring back the rect as
    // well as the bytes.
    MakeSelection(Layer(), CRect(0, 0, 2, 2), 50);
    snapshot.Restore(Layer());
    EXPECT_EQ(Bytes(Layer()), before);
    snapshot.Restore(Layer());  // the snapshot keeps its blocks
    EXPECT_EQ(Bytes(Layer()), before);
}

// A snapshot of nothing is a state of its own: restoring it removes the selection the layer has by
// then instead of leaving it.
TEST_P(SnapshotRecordsTest, SnapshotOfNoSelectionClearsOnRestore) {
    CImageSelectionCompData snapshot;
    snapshot.Store(Layer(), true, &view);
    EXPECT_FALSE(snapshot.HasSelection());
    EXPECT_EQ(view.slackCalls, 0);
    EXPECT_EQ(snapshot.GetMemorySize(false), 0u);
    MakeSelection(Layer(), CRect(1, 1, 3, 3), 1);
    snapshot.Restore(Layer());
    EXPECT_FALSE(Layer().GetSelection().HasMask());
}

TEST_P(SnapshotRecordsTest, AreaSnapshotKeepsOnlyItsPartAndPreparesTheFloatingPixelsInside) {
    MakeSelection(Layer(), CRect(-1, 0, 5, 4), 20);
    const SelectionBytes before = Bytes(Layer());
    CRect area(-3, 1, 2, 3);
    CImageSelectionCompData snapshot;
    // area is passed by reference and trimmed to the selection: left goes from -3 to -1, the other
    // edges already lie inside.
    snapshot.StoreArea(view, Layer(), area, true);
    EXPECT_EQ(area, CRect(-1, 1, 2, 3));
    // Floating pixels of the area inside the layer became the background.
    const CImageSelection& s = Layer().GetSelection();
    const size_t bpp = view.bpp;
    // Offsets count from the selection's corner at (-1, 0) with rows of 6 cells, so row 1, column
    // 1 is the layer's cell (0, 1).
    EXPECT_EQ(s.GetFloatingPixels()[(1 * 6 + 1) * bpp], 0xEE);                                // (0, 1)
    EXPECT_EQ(s.GetFloatingPixels()[(1 * 6 + 0) * bpp], before.floating[(1 * 6 + 0) * bpp]);  // (-1, 1) outside
    // Copied after StoreArea, since the restored floating pixels must match the prepared ones,
    // background included.
    const SelectionBytes prepared = Bytes(Layer());

    // Another selection in its place: the area comes back, the rest is new.
    Layer().GetSelection().Clear();
    // The untrimmed rectangle once more, as StoreArea changed area in place.
    CRect again(-3, 1, 2, 3);
    snapshot.RestoreArea(view, Layer(), again);
    EXPECT_EQ(view.resizes, 1);
    const SelectionBytes restored = Bytes(Layer());
    // The whole selection rect returns, not just the area. Its buffers are new and zeroed, which
    // is why cells outside the area are expected to be 0.
    ASSERT_EQ(restored.rect, before.rect);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // cell indexes the mask directly. The pixel buffers need cell * bpp, which picks the
            // first byte of each pixel.
            const size_t cell = size_t(y) * 6 + size_t(x);
            // x - 1 is the layer's column, y its row. Columns 0 to 2 of rows 1 and 2 match, 6 of
            // the 24 cells.
            const bool inArea = x - 1 >= -1 && x - 1 < 2 && y >= 1 && y < 3;
            EXPECT_EQ(restored.mask[cell], inArea ? prepared.mask[cell] : 0) << x << "," << y;
            EXPECT_EQ(restored.under[cell * bpp], inArea ? prepared.under[cell * bpp] : 0) << x << "," << y;
            EXPECT_EQ(restored.floating[cell * bpp], inArea ? prepared.floating[cell * bpp] : 0) << x << "," << y;
        }
}

TEST_P(SnapshotRecordsTest, AreaRestoreWritesNothingForAnotherArea) {
    MakeSelection(Layer(), CRect(0, 0, 4, 4), 20);
    CRect area(0, 0, 2, 2);
    CImageSelectionCompData snapshot;
    snapshot.StoreArea(view, Layer(), area, false);
    // Copied after StoreArea, so a difference below can only come from RestoreArea.
    const SelectionBytes before = Bytes(Layer());
    CRect other(0, 0, 4, 4);  // larger than the blocks hold
    snapshot.RestoreArea(view, Layer(), other);
    EXPECT_EQ(Bytes(Layer()), before);
}

TEST_P(SnapshotRecordsTest, LayerSnapshotHoldsTheLayerWithoutPixelsOrSelection) {
    MakeSelection(Layer(), CRect(1, 1, 4, 3), 5);
    // Pixels and selection are copied first, because the layer gives up both while the snapshot
    // holds it.
    const std::vector<uint8_t> pixels(Layer().GetPixels(), Layer().GetPixels() + Layer().GetPixelBytes());
    const SelectionBytes selection = Bytes(Layer());
    // The layer leaves the page undeleted and the caller owns it. The unique_ptr below takes it
    // over, so raw must not be used after that.
    CLayer* raw = data.GetPage(0)->RemoveLayer(0, false);
    ASSERT_NE(raw, nullptr);

    CLayerCompData snapshot;
    snapshot.Store(std::unique_ptr<CLayer>(raw), &view);
    ASSERT_TRUE(snapshot.IsHolding());
    EXPECT_FALSE(snapshot.GetLayer()->HasPixels());
    EXPECT_FALSE(snapshot.GetLayer()->GetSelection().HasMask());
    EXPECT_GE(snapshot.GetSize(), size_t(32 + 184));

    std::unique_ptr<CLayer> back = snapshot.Restore();
    ASSERT_TRUE(back);
    EXPECT_FALSE(snapshot.IsHolding());
    // An emptied record still reports 32, where it reported at least 216 while holding the layer.
    EXPECT_EQ(snapshot.GetSize(), 32u);
    EXPECT_EQ(std::vector<uint8_t>(back->GetPixels(), back->GetPixels() + back->GetPixelBytes()), pixels);
    EXPECT_EQ(Bytes(*back), selection);
    // Restore gives the layer away, so a second call has nothing to return, unlike a selection
    // snapshot, which can be restored repeatedly.
    EXPECT_EQ(snapshot.Restore(), nullptr);
}

TEST_P(SnapshotRecordsTest, AllLayersComeBackIntoTheSameBuffers) {
    data.GetPage(0)->AddLayer(1);
    data.InsertNewPage(1, 6, 5);
    CLayer& second = *data.GetPage(0)->GetLayer(1);
    FillPattern(second.GetPixels(), second.GetPixelBytes(), 77);
    // Only this layer has a selection, so slack is cleared once although three layers are stored.
    MakeSelection(second, CRect(-1, -1, 3, 2), 40);
    std::vector<std::vector<uint8_t>> before;
    // Copies are collected page by page and layer by layer. The final check walks in the same
    // order, with i as the running index.
    for (int p = 0; p < data.GetPageCount(); ++p)
        for (int l = 0; l < data.GetPage(p)->GetLayerCount(); ++l) {
            const CLayer& layer = *data.GetPage(p)->GetLayer(l);
            before.emplace_back(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes());
        }
    const SelectionBytes selection = Bytes(second);

    CCompDataPtrList list;
    list.StoreAllLayers(view);
    EXPECT_EQ(list.GetCount(), 5u);  // three layers, one with two selection buffers
    EXPECT_EQ(view.slackCalls, 1);
    // Passing true adds the size of the list object once, however many blocks it holds.
    EXPECT_EQ(list.GetMemorySize(true), list.GetMemorySize(false) + CCompDataPtrList::kObjectSize);

    // Only the contents are spoiled. The buffers keep their sizes, because blocks that do not fit
    // are dropped.
    for (int p = 0; p < data.GetPageCount(); ++p)
        for (int l = 0; l < data.GetPage(p)->GetLayerCount(); ++l) {
            CLayer& layer = *data.GetPage(p)->GetLayer(l);
            std::memset(layer.GetPixels(), 0x5A, layer.GetPixelBytes());
        }
    // The mask and the pixels underneath stay as they are and must still match at the end.
    std::memset(second.GetSelection().GetFloatingPixels(), 0, selection.floating.size());
    list.RestoreAllLayers(view);
    // Restoring uses up the blocks, so the list can serve only once per store.
    EXPECT_TRUE(list.IsEmpty());
    size_t i = 0;
    for (int p = 0; p < data.GetPageCount(); ++p)
        for (int l = 0; l < data.GetPage(p)->GetLayerCount(); ++l, ++i) {
            const CLayer& layer = *data.GetPage(p)->GetLayer(l);
            EXPECT_EQ(std::vector<uint8_t>(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes()), before[i]);
        }
    EXPECT_EQ(Bytes(second), selection);
}

TEST_P(SnapshotRecordsTest, BlocksThatDoNotFitTheirBuffersAreDroppedUnwritten) {
    CCompDataPtrList list;
    list.StoreAllLayers(view);
    // The blocks hold 6 x 5 = 30 pixels and the buffer now has room for 9, so unpacking them would
    // write past its end.
    data.GetPage(0)->Resize(3, 3, true);  // the layer's buffer is smaller now
    std::memset(Layer().GetPixels(), 0x11, Layer().GetPixelBytes());
    list.RestoreAllLayers(view);
    // The blocks are gone even though none was written.
    EXPECT_TRUE(list.IsEmpty());
    for (size_t i = 0; i < Layer().GetPixelBytes(); ++i) ASSERT_EQ(Layer().GetPixels()[i], 0x11);
}

INSTANTIATE_TEST_SUITE_P(Depths, SnapshotRecordsTest, ::testing::Values(8, 24));

}  // namespace
