/*
 * Tests CLayer through its public calls: creation, renaming, depth changes, copying, the fill
 * check and the chunk records it writes and reads. Records never touch the disk: Chunks collects
 * what a write callback emits into bytes, and ReadLayer hands such bytes back to a layer. The
 * caller supplies width, height and depth on reading, so a test can pair a record with dimensions
 * that do not fit it. IsCorrupt then reduces the resulting exception to a yes or no.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/CDrawBackColorInfo.h"
#include "core/CFileOperatorChunk.h"
#include "core/CLayer.h"
#include "platform/CodePage.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes are returned by value, so they outlive the local memory file.
Bytes Chunks(const std::function<void(CFileOperatorChunk&)>& write) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    write(writer);
    return file.Data();
}

void ReadLayer(CLayer& layer, const Bytes& record, int width, int height, int bitDepth) {
    CMemFile file(record);
    CFileOperator reader(&file);
    layer.ReadChunks(reader, uint32_t(record.size()), width, height, bitDepth);
}

// Only a CFileException carrying ERROR_FILE_CORRUPT counts. Another cause, or no exception, gives
// false, and an exception of another type passes through and fails the test.
bool IsCorrupt(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const CFileException& e) {
        return e.m_lOsError == ERROR_FILE_CORRUPT;
    }
    return false;
}

TEST(Layer, BytesPerPixelOfEveryDepth) {
    // Depths 1 and 4 take a whole byte per pixel, and 15 and 16 take three like 24. A result of 0
    // marks a depth that has no pixel format.
    const std::pair<int, int> cases[] = {{1, 1}, {4, 1}, {8, 1}, {15, 3}, {16, 3}, {24, 3}, {0, 0}, {2, 0}, {32, 0}};
    for (auto [depth, bytes] : cases) EXPECT_EQ(BytesPerPixelFromBitDepth(depth), bytes) << depth;
}

TEST(Layer, CreateNamesZeroesAndRefuses) {
    CLayer layer;
    ASSERT_TRUE(layer.Create(5, 4, 24, 7));
    EXPECT_EQ(layer.GetName(), "Layer007");
    EXPECT_EQ(layer.GetNumber(), 7);
    // 5 x 4 pixels x 3 bytes is 60, so rows have no padding: rounding the 15-byte rows up to 16
    // would give 64. The check is an ASSERT because the next line reads all 60 bytes.
    ASSERT_EQ(layer.GetPixelBytes(), 60u);
    EXPECT_TRUE(std::all_of(layer.GetPixels(), layer.GetPixels() + 60, [](uint8_t v) { return v == 0; }));
    EXPECT_TRUE(layer.IsVisible());
    EXPECT_EQ(layer.GetListColor(), -1);
    // The refused call must not touch the layer either, so the number stays 7 and does not become
    // 8.
    EXPECT_FALSE(layer.Create(5, 4, 24, 8)) << "a layer with pixels";
    EXPECT_EQ(layer.GetNumber(), 7);

    CLayer deep;
    // Depth 32 has a pixel size of 0 bytes, so no buffer can be made for it.
    EXPECT_FALSE(deep.Create(5, 4, 32, 0));
    EXPECT_FALSE(deep.HasPixels());
    EXPECT_FALSE(deep.Create(0, 4, 8, 0));
}

TEST(Layer, SetNameCutsAt256BytesOfCodePage932) {
    CLayer layer;
    // The limit counts code page 932 bytes, where each kana takes two. 255 + 2 is 257, so the kana
    // is dropped whole and not cut in half; in the next case 254 + 2 is exactly 256, so the first
    // kana stays and the second goes.
    layer.SetName(std::string(255, 'a') + "あい");
    EXPECT_EQ(layer.GetName(), std::string(255, 'a'));
    layer.SetName(std::string(254, 'a') + "あい");
    EXPECT_EQ(Utf8ToCp932(layer.GetName()).size(), 256u);
    EXPECT_EQ(layer.GetName(), std::string(254, 'a') + "あ");
}

TEST(Layer, SetBitDepthKeepsBufferOnlyForTheSameByteSize) {
    CLayer layer;
    ASSERT_TRUE(layer.Create(3, 2, 8, 0));
    layer.GetPixels()[0] = 9;
    // 8 and 4 bits both use one byte per pixel, so the 6 bytes and their content stay. 24 bits
    // needs 3 x 2 x 3 = 18 bytes, and the new buffer starts at zero instead of converting the old
    // pixels.
    layer.SetBitDepth(4);
    EXPECT_EQ(layer.GetPixels()[0], 9);
    layer.SetBitDepth(24);
    EXPECT_EQ(layer.GetPixelBytes(), 18u);
    EXPECT_EQ(layer.GetPixels()[0], 0);
}

TEST(Layer, CloneIsIndependent) {
    CLayer layer;
    ASSERT_TRUE(layer.Create(4, 4, 8, 3));
    layer.GetPixels()[5] = 42;
    layer.SetVisible(false);
    layer.SetLock(true);
    layer.SetSelected(true);
    const uint8_t mask[4] = {1, 0, 1, 1};
    // The 2 x 2 rectangle starts one pixel left of the layer. The copy must keep that negative
    // edge and not clip it.
    layer.GetSelection().Create(CRect(-1, 1, 1, 3), mask, 1);
    // Different values at different positions show up a copy that mixes the two buffers.
    layer.GetSelection().GetFloatingPixels()[0] = 5;
    layer.GetSelection().GetUnderPixels()[2] = 6;

    // The caller owns the clone, so it goes straight into a unique_ptr.
    std::unique_ptr<CLayer> copy(static_cast<CLayer*>(layer.Clone()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetNumber(), 3);
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_TRUE(copy->IsLocked());
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_EQ(copy->GetPixels()[5], 42);
    // Equal content is not enough: shared buffers would let an edit of one layer change the other.
    EXPECT_NE(copy->GetPixels(), layer.GetPixels());
    const CImageSelection& s = copy->GetSelection();
    ASSERT_TRUE(s.HasMask());
    EXPECT_EQ(CRect(s.GetRect()), CRect(-1, 1, 1, 3));
    EXPECT_NE(s.GetMask(), layer.GetSelection().GetMask());
    EXPECT_NE(s.GetFloatingPixels(), layer.GetSelection().GetFloatingPixels());
    EXPECT_NE(s.GetUnderPixels(), layer.GetSelection().GetUnderPixels());
    EXPECT_EQ(s.GetFloatingPixels()[0], 5);
    EXPECT_EQ(s.GetUnderPixels()[2], 6);

    CLayer plain;
    // With false, the properties are not taken over: the source has number 3, is hidden and
    // locked, yet the target keeps the defaults.
    ASSERT_TRUE(plain.CopyFrom(layer, false));
    EXPECT_EQ(plain.GetNumber(), -1);
    EXPECT_TRUE(plain.IsVisible());
    EXPECT_FALSE(plain.IsLocked());
}

TEST(Layer, FilledWithColor) {
    CDrawBackColorInfo color;
    // One colour object serves both halves: the 8-bit layer is compared with m_index, the 24-bit
    // layer with m_color.
    color.m_index = 3;
    color.m_color = {1, 2, 3};
    CLayer indexed;
    ASSERT_TRUE(indexed.Create(3, 3, 8, 0));
    std::memset(indexed.GetPixels(), 3, 9);
    EXPECT_TRUE(indexed.IsFilledWithColor(color));
    // A locked layer answers false even though its pixels still match.
    indexed.SetLock(true);
    EXPECT_FALSE(indexed.IsFilledWithColor(color));

    CLayer rgb;
    ASSERT_TRUE(rgb.Create(2, 1, 24, 0));
    const uint8_t pixels[6] = {1, 2, 3, 1, 2, 3};
    std::memcpy(rgb.GetPixels(), pixels, 6);
    EXPECT_TRUE(rgb.IsFilledWithColor(color));
    // Only the very last byte differs, so a scan that stops early or looks at the first component
    // alone would miss it.
    rgb.GetPixels()[5] = 4;
    EXPECT_FALSE(rgb.IsFilledWithColor(color));
}

TEST(Layer, RecordRoundTripAndTolerance) {
    CLayer layer;
    ASSERT_TRUE(layer.Create(3, 2, 24, 4));
    // 18 distinct non-zero values, so a lost, shifted or zeroed byte is noticed.
    for (int i = 0; i < 18; ++i) layer.GetPixels()[i] = uint8_t(i + 1);
    layer.SetName("線画");
    layer.SetListColor(0x123456);
    layer.GetFrame().SetDelayRaw(321);
    layer.GetFrame().SetUse(0);
    const Bytes record = Chunks([&](CFileOperatorChunk& w) { layer.WriteChunks(w); });

    CLayer read;
    ReadLayer(read, record, 3, 2, 24);
    EXPECT_EQ(read.GetName(), "線画");
    EXPECT_EQ(read.GetNumber(), 4);
    EXPECT_EQ(read.GetListColor(), 0x123456);
    EXPECT_EQ(read.GetFrame().GetDelayRaw(), 321);
    EXPECT_TRUE(read.GetFrame() == layer.GetFrame());
    EXPECT_EQ(0, std::memcmp(read.GetPixels(), layer.GetPixels(), 18));
    // Writing the layer again must give identical bytes, which also covers stored fields that have
    // no check of their own above.
    EXPECT_EQ(Chunks([&](CFileOperatorChunk& w) { read.WriteChunks(w); }), record);

    // Without pixels, and with a tag of no meaning: the buffer stays zero.
    const Bytes noPixels = Chunks([](CFileOperatorChunk& w) {
        w.WriteChunkString(1000, "x");
        // The unknown tag stands before 1005, so the layer is hidden only if the reader steps over
        // it correctly and goes on.
        w.WriteChunkDword(7777, 1);
        w.WriteChunkByte(1005, 0);
    });
    CLayer sparse;
    ReadLayer(sparse, noPixels, 2, 2, 8);
    EXPECT_EQ(sparse.GetName(), "x");
    EXPECT_FALSE(sparse.IsVisible());
    // The buffer comes from the dimensions passed in, 2 x 2 x 1 = 4 bytes, not from a pixel chunk.
    ASSERT_TRUE(sparse.HasPixels());
    EXPECT_EQ(std::count(sparse.GetPixels(), sparse.GetPixels() + 4, 0), 4);
}

TEST(Layer, DamagedRecordsAreRefused) {
    // A pixel chunk of the wrong size, a size the record cannot hold, and an
    // unknown depth.
    const Bytes shortPixels = Chunks([](CFileOperatorChunk& w) {
        const uint8_t p[3] = {1, 2, 3};
        w.WriteChunk(1006, 3, p);
        // With 6 header bytes per chunk the record is 23 bytes long. The 4 pixel bytes would fit
        // in that, so the first refusal rests on the pixel chunk's own size of 3.
        w.WriteChunk(1000, 8, "padding!");
    });
    CLayer layer;
    EXPECT_TRUE(IsCorrupt([&] { ReadLayer(layer, shortPixels, 2, 2, 8); }));
    // 60000 x 60000 x 3 is 10.8 billion bytes, more than 32 bits can hold, so the size has to be
    // worked out in a wider type to be compared with the record.
    EXPECT_TRUE(IsCorrupt([&] { ReadLayer(layer, shortPixels, 60000, 60000, 24); }));
    EXPECT_FALSE(layer.HasPixels());
    EXPECT_TRUE(IsCorrupt([&] { ReadLayer(layer, shortPixels, 2, 2, 32); }));
}

TEST(Layer, InfoRecordCarriesPropertiesOnly) {
    CLayer layer;
    ASSERT_TRUE(layer.Create(2, 2, 8, 1));
    layer.SetName("情報");
    layer.SetListColor(0xFF);
    layer.GetFrame().SetAfterMode(2);
    const Bytes record = Chunks([&](CFileOperatorChunk& w) { layer.WriteInfoChunks(w); });
    CLayer info;
    CMemFile file(record);
    CFileOperator reader(&file);
    // No dimensions are passed, because this reader takes no pixels.
    info.ReadInfoChunks(reader, uint32_t(record.size()));
    EXPECT_EQ(info.GetName(), "情報");
    EXPECT_EQ(info.GetListColor(), 0xFF);
    EXPECT_EQ(info.GetFrame().GetAfterMode(), 2);
    EXPECT_FALSE(info.HasPixels());
    // A full record read as properties allocates nothing either.
    const Bytes full = Chunks([&](CFileOperatorChunk& w) { layer.WriteChunks(w); });
    CMemFile fullFile(full);
    CFileOperator fullReader(&fullFile);
    CLayer properties;
    properties.ReadInfoChunks(fullReader, uint32_t(full.size()));
    EXPECT_FALSE(properties.HasPixels());
    EXPECT_FALSE(properties.GetSelection().HasMask());
}

}  // namespace
