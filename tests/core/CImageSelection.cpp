/*
 * Checks a masked image selection with two pixel buffers, floating and under, and the tagged
 * chunks it is recorded in. MakeSelection places a selection partly outside a 4 x 4 layer, because
 * the record chooses the buffer for each selected cell by whether that cell is inside the layer.
 * Record and ReadRecord pass a selection through an in-memory file, and RecordBuilder assembles
 * chunks by hand. The rectangle has to come first in a record, then the mask, then the pixels,
 * since each one sizes the next. Damaged input must throw and leave the old selection in place.
 */
#include "core/CImageSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include "RecordingHost.h"
#include "core/CFileOperatorChunk.h"
#include "platform/CFileException.h"

namespace {
// A 5 x 3 selection reaching two columns left of a 4 x 4 layer, with two
// unselected cells.
CImageSelection MakeSelection(int bytesPerPixel) {
    // The zeros are cell 3, at (1, 1) inside the layer, and cell 10, at (-2, 3) outside it, so 13
    // cells are selected and both sides of the layer edge have a gap.
    const std::vector<uint8_t> mask = {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1};
    CImageSelection selection;
    selection.Create(CRect(-2, 1, 3, 4), mask.data(), bytesPerPixel);
    const size_t size = mask.size() * size_t(bytesPerPixel);
    // Floating bytes count up from 1 and under bytes from 101. Even at 3 bytes per pixel (45 bytes
    // each) the ranges 1-45 and 101-145 stay apart, so a byte's value tells which buffer it came
    // from.
    std::iota(selection.GetFloatingPixels(), selection.GetFloatingPixels() + size, uint8_t(1));
    std::iota(selection.GetUnderPixels(), selection.GetUnderPixels() + size, uint8_t(101));
    return selection;
}

// Cells are numbered row by row within the rectangle. With left -2, top 1 and width 5, cell 1 is
// at (-1, 1), outside the layer, and cell 2 is at (0, 1), inside it.
bool InsideLayer(const CRect& rect, size_t cell, int layerWidth, int layerHeight) {
    const int x = rect.left + int(cell % size_t(rect.Width()));
    const int y = rect.top + int(cell / size_t(rect.Width()));
    return x >= 0 && y >= 0 && x < layerWidth && y < layerHeight;
}

// The layer size is fixed at 4 x 4 here and in ReadRecord. Both sides must agree on it, or cells
// would come back in the other buffer.
std::vector<uint8_t> Record(const CImageSelection& selection, int bytesPerPixel) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    selection.WriteChunks(writer, bytesPerPixel, 4, 4);
    return file.Data();
}

void ReadRecord(CImageSelection& selection, const std::vector<uint8_t>& bytes, int bytesPerPixel) {
    CMemFile file(bytes);
    CFileOperator reader(&file);
    selection.ReadChunks(reader, uint32_t(bytes.size()), bytesPerPixel, 4, 4);
}

// A record written chunk by chunk, for damaged and unusual ones.
class RecordBuilder {
public:
    // Writes tag 1000 and returns the builder so that chunks can be chained in any order,
    // including orders that are not valid.
    RecordBuilder& Rect(const CRect& rect) {
        m_writer.WriteChunkRect(1000, rect);
        return *this;
    }
    RecordBuilder& Chunk(uint16_t tag, const std::vector<uint8_t>& payload) {
        m_writer.WriteChunk(tag, uint32_t(payload.size()), payload.data());
        return *this;
    }
    std::vector<uint8_t> Bytes() const { return m_file.Data(); }

private:
    // The file is declared before the writer because members are built in that order and the
    // writer is given the file's address.
    CMemFile m_file;
    CFileOperatorChunk m_writer{&m_file};
};

// Starts from a filled selection rather than an empty one, so that a read which changes the target
// before it finds the damage is noticed.
void ExpectCorrupt(const std::vector<uint8_t>& bytes) {
    CImageSelection selection = MakeSelection(1);
    const std::vector<uint8_t> maskBefore(selection.GetMask(), selection.GetMask() + selection.GetCellCount());
    try {
        ReadRecord(selection, bytes, 1);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, ERROR_FILE_CORRUPT);
    }
    // The selection is as it was.
    EXPECT_EQ(selection.GetRect(), CRect(-2, 1, 3, 4));
    EXPECT_EQ(std::vector<uint8_t>(selection.GetMask(), selection.GetMask() + selection.GetCellCount()), maskBefore);
    EXPECT_EQ(selection.GetFloatingPixels()[0], 1);
}
}  // namespace

TEST(CImageSelection, CreateCopiesAdoptsOrMakesTheMask) {
    const std::vector<uint8_t> mask = {1, 0, 1, 1, 0, 1};
    CImageSelection selection;
    EXPECT_FALSE(selection.HasMask());
    EXPECT_EQ(selection.GetMask(), nullptr);
    EXPECT_EQ(selection.GetOutlineShown(), 1);

    selection.Create(CRect(5, 6, 8, 8), mask.data(), 3);
    ASSERT_TRUE(selection.HasMask());
    EXPECT_NE(selection.GetMask(), mask.data());
    EXPECT_TRUE(std::equal(mask.begin(), mask.end(), selection.GetMask()));
    EXPECT_EQ(selection.GetBytesPerPixel(), 3);
    EXPECT_NE(selection.GetFloatingPixels(), nullptr);
    EXPECT_NE(selection.GetUnderPixels(), nullptr);

    // Moving a vector hands over its buffer, so the address noted before the move shows whether
    // the mask was adopted or copied.
    std::vector<uint8_t> owned(mask);
    const uint8_t* ownedData = owned.data();
    selection.Create(CRect(0, 0, 2, 3), std::move(owned), 1);
    EXPECT_EQ(selection.GetMask(), ownedData);

    // A null mask is allowed and gives one zeroed byte per cell, so nothing is selected yet.
    selection.Create(CRect(0, 0, 4, 1), nullptr, 1);
    EXPECT_EQ(selection.GetCellCount(), 4u);
    EXPECT_EQ(std::count(selection.GetMask(), selection.GetMask() + 4, 0), 4);

    // An adopted vector must have the size of the rectangle: 3 bytes cannot cover 4 x 4 = 16
    // cells.
    EXPECT_THROW(selection.Create(CRect(0, 0, 4, 4), std::vector<uint8_t>(3), 1), std::invalid_argument);

    // The mask from the 4 x 1 Create is still usable after the rejected call. One selected cell on
    // its own has four sides, hence four outline entries.
    selection.GetMask()[2] = 1;
    selection.BuildOutline(true);
    EXPECT_EQ(selection.GetOutline().GetCount(), 4u);
    selection.Clear();
    EXPECT_FALSE(selection.HasMask());
    EXPECT_EQ(selection.GetFloatingPixels(), nullptr);
    EXPECT_TRUE(selection.GetOutline().IsEmpty());
}

TEST(CImageSelection, BuildOutlineFollowsForce) {
    CImageSelection selection;
    // Forcing an outline without a mask is allowed and yields an empty one.
    selection.BuildOutline(true);
    EXPECT_TRUE(selection.GetOutline().IsEmpty());

    selection.Create(CRect(0, 0, 1, 1), std::vector<uint8_t>{1}, 1);
    selection.BuildOutline(false);
    EXPECT_EQ(selection.GetOutline().GetCount(), 4u);
    // Editing the mask does not touch the outline. An unforced build keeps the four old entries
    // even though nothing is selected any more, and only the forced build notices the change.
    selection.GetMask()[0] = 0;
    selection.BuildOutline(false);
    EXPECT_EQ(selection.GetOutline().GetCount(), 4u);
    selection.BuildOutline(true);
    EXPECT_TRUE(selection.GetOutline().IsEmpty());
}

TEST(CImageSelection, MoveToMovesTheRectangleAndKeepsMaskPixelsAndOutline) {
    CImageSelection selection = MakeSelection(3);
    selection.BuildOutline(true);
    // The copy has to be taken after the outline is built, since its outline count is compared as
    // well.
    const CImageSelection before = selection;
    const size_t pixelBytes = selection.GetCellCount() * 3;

    selection.MoveTo(CPoint(7, -4));
    EXPECT_EQ(selection.GetRect(), CRect(7, -4, 12, -1));
    EXPECT_EQ(selection.GetBytesPerPixel(), 3);
    ASSERT_TRUE(selection.HasMask());
    EXPECT_TRUE(std::equal(selection.GetMask(), selection.GetMask() + selection.GetCellCount(), before.GetMask()));
    EXPECT_TRUE(std::equal(selection.GetFloatingPixels(), selection.GetFloatingPixels() + pixelBytes,
                           before.GetFloatingPixels()));
    EXPECT_TRUE(
        std::equal(selection.GetUnderPixels(), selection.GetUnderPixels() + pixelBytes, before.GetUnderPixels()));
    EXPECT_EQ(selection.GetOutline().GetCount(), before.GetOutline().GetCount());

    // Clipping now follows the new place: (8, -3) is the rectangle's second
    // column of its second row.
    int x = 8, y = -3, width = 10, height = 10, sourceX = 0, sourceY = 0;
    ASSERT_TRUE(selection.ClipRect(x, y, width, height, sourceX, sourceY));
    EXPECT_EQ(CRect(x, y, x + width, y + height), CRect(8, -3, 12, -1));

    // A corner so far out that the rectangle would pass the coordinate range
    // is held back.
    selection.MoveTo(CPoint(std::numeric_limits<int>::max(), 0));
    // The right edge stops at the largest int and the left edge at 5 below it, so the width
    // survives instead of the sum overflowing.
    EXPECT_EQ(selection.GetRect().right, std::numeric_limits<int>::max());
    EXPECT_EQ(selection.GetRect().Width(), 5);
}

TEST(CImageSelection, ClipRectCutsAndAdvancesTheSource) {
    CImageSelection selection;
    selection.Create(CRect(10, 20, 30, 40), nullptr, 1);
    struct Case {
        int x, y, w, h;
        bool result;
        int cx, cy, cw, ch, sx, sy;
    };
    // In the first row x = 7 is 3 left of the selection's edge at 10, so x becomes 10, the width 8
    // - 3 = 5 and the source x advances by 3. Cutting at the right or bottom shrinks the size but
    // leaves the source alone.
    const Case cases[] = {
        {7, 25, 8, 4, true, 10, 25, 5, 4, 3, 0},       // 3 cells left of it
        {12, 18, 4, 5, true, 12, 20, 4, 3, 0, 2},      // above
        {25, 35, 10, 10, true, 25, 35, 5, 5, 0, 0},    // beyond right and bottom
        {0, 0, 5, 5, false, 10, 20, -5, -15, 10, 20},  // entirely outside
        {10, 20, 20, 20, true, 10, 20, 20, 20, 0, 0},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y, w = c.w, h = c.h, sx = 0, sy = 0;
        EXPECT_EQ(selection.ClipRect(x, y, w, h, sx, sy), c.result) << c.x << "," << c.y;
        // The clipped values are compared only on success; the numbers in the failing row are not
        // checked.
        if (c.result) {
            EXPECT_EQ(CRect(x, y, x + w, y + h), CRect(c.cx, c.cy, c.cx + c.cw, c.cy + c.ch));
            EXPECT_EQ(CPoint(sx, sy), CPoint(c.sx, c.sy));
        }
    }

    CRect inside(0, 0, 15, 25);
    EXPECT_TRUE(selection.IntersectRect(inside));
    EXPECT_EQ(inside, CRect(10, 20, 15, 25));
    CRect outside(0, 0, 5, 5);
    EXPECT_FALSE(selection.IntersectRect(outside));
}

TEST(CImageSelection, ChangeBitDepthReallocatesOnlyWithAMask) {
    CImageSelection selection;
    selection.ChangeBitDepth(24);
    EXPECT_FALSE(selection.HasMask());

    selection.Create(CRect(0, 0, 2, 2), nullptr, 1);
    // The argument is bits per pixel while the getter reports bytes: 16 bits are held as 3 bytes
    // and 4 bits as 1.
    selection.ChangeBitDepth(16);
    EXPECT_EQ(selection.GetBytesPerPixel(), 3);
    // This is the last byte of the enlarged buffer, so the write depends on the pixels having been
    // reallocated from the 4 bytes made by Create.
    selection.GetFloatingPixels()[11] = 7;  // 2 x 2 x 3 bytes
    selection.ChangeBitDepth(4);
    EXPECT_EQ(selection.GetBytesPerPixel(), 1);
}

TEST(CImageSelection, RecordStoresUnderPixelsInsideAndFloatingPixelsOutside) {
    for (int bpp : {1, 2, 3}) {
        const CImageSelection written = MakeSelection(bpp);
        const std::vector<uint8_t> bytes = Record(written, bpp);

        // 1000 rect (6 + 16), 1001 mask (6 + 15), 1002 13 cells.
        ASSERT_EQ(bytes.size(), 22u + 21u + 6u + 13u * size_t(bpp)) << bpp;
        // Skips the rectangle chunk (22 bytes), the mask chunk (21) and the 6-byte header of the
        // pixel chunk to reach the first stored pixel.
        const uint8_t* pixels = bytes.data() + 22 + 21 + 6;
        size_t k = 0;
        for (size_t cell = 0; cell < written.GetCellCount(); ++cell) {
            // Unselected cells take no room in the record, so k advances only for selected ones
            // and cannot be computed from the cell number.
            if (!written.GetMask()[cell]) continue;
            // At one byte per pixel, cell 0 at (-2, 1) is stored from the floating buffer as 1,
            // and cell 2 at (0, 1) from the under buffer as 103.
            const bool inside = InsideLayer(written.GetRect(), cell, 4, 4);
            const uint8_t* source = (inside ? written.GetUnderPixels() : written.GetFloatingPixels());
            for (int b = 0; b < bpp; ++b)
                EXPECT_EQ(pixels[k++], source[cell * size_t(bpp) + size_t(b)]) << "cell " << cell;
        }

        CImageSelection read;
        // A new selection has this set to 1, so 0 shows that reading leaves it alone.
        read.SetOutlineShown(0);
        ReadRecord(read, bytes, bpp);
        ASSERT_TRUE(read.HasMask());
        EXPECT_EQ(read.GetRect(), written.GetRect());
        EXPECT_EQ(read.GetOutlineShown(), 0);
        for (size_t cell = 0; cell < written.GetCellCount(); ++cell) {
            EXPECT_EQ(read.GetMask()[cell], written.GetMask()[cell]);
            if (!written.GetMask()[cell]) continue;
            const bool inside = InsideLayer(written.GetRect(), cell, 4, 4);
            const uint8_t* expected = (inside ? written.GetUnderPixels() : written.GetFloatingPixels());
            // Reading must put each pixel back into the buffer it was taken from. The other buffer
            // is not compared, because the record holds nothing for it.
            const uint8_t* got = (inside ? read.GetUnderPixels() : read.GetFloatingPixels());
            for (int b = 0; b < bpp; ++b)
                EXPECT_EQ(got[cell * size_t(bpp) + size_t(b)], expected[cell * size_t(bpp) + size_t(b)]);
        }
    }
}

TEST(CImageSelection, NoMaskMeansAnEmptyRecordAndAnEmptyRecordChangesNothing) {
    EXPECT_TRUE(Record(CImageSelection(), 1).empty());

    CImageSelection selection = MakeSelection(1);
    // A zero length is not damage: the read returns without an exception and keeps what was there.
    ReadRecord(selection, {}, 1);
    EXPECT_TRUE(selection.HasMask());
    EXPECT_EQ(selection.GetRect(), CRect(-2, 1, 3, 4));
}

TEST(CImageSelection, MaskAndPixelsBeforeTheRectangleAreIgnored) {
    // The first two chunks come before any rectangle and tag 77 is unknown; all three are skipped.
    // The later mask selects cell 1 alone, so the single pixel byte 42 belongs to it, and as (1,
    // 0) is inside the layer it lands in the under buffer.
    const std::vector<uint8_t> bytes = RecordBuilder()
                                           .Chunk(1001, {1, 1})
                                           .Chunk(1002, {9, 9})
                                           .Chunk(77, {1, 2, 3})
                                           .Rect(CRect(0, 0, 2, 1))
                                           .Chunk(1001, {0, 1})
                                           .Chunk(1002, {42})
                                           .Bytes();
    CImageSelection selection;
    ReadRecord(selection, bytes, 1);
    ASSERT_TRUE(selection.HasMask());
    EXPECT_EQ(selection.GetMask()[0], 0);
    EXPECT_EQ(selection.GetMask()[1], 1);
    EXPECT_EQ(selection.GetUnderPixels()[1], 42);
}

TEST(CImageSelection, ShortMaskChunkFillsWhatItHas) {
    // One mask byte for three cells is accepted and the rest stay 0. Pixel chunks are stricter and
    // must match exactly.
    const std::vector<uint8_t> bytes = RecordBuilder().Rect(CRect(0, 0, 3, 1)).Chunk(1001, {1}).Bytes();
    CImageSelection selection;
    ReadRecord(selection, bytes, 1);
    ASSERT_TRUE(selection.HasMask());
    EXPECT_EQ(std::vector<uint8_t>(selection.GetMask(), selection.GetMask() + 3), (std::vector<uint8_t>{1, 0, 0}));
}

TEST(CImageSelection, PixelChunkMustMatchTheSelectedCells) {
    // Two selected cells of one byte each: one byte short, one byte over.
    ExpectCorrupt(RecordBuilder().Rect(CRect(0, 0, 3, 1)).Chunk(1001, {1, 0, 1}).Chunk(1002, {5}).Bytes());
    ExpectCorrupt(RecordBuilder().Rect(CRect(0, 0, 3, 1)).Chunk(1001, {1, 0, 1}).Chunk(1002, {5, 6, 7}).Bytes());
    // Pixels for a mask that selects nothing.
    ExpectCorrupt(RecordBuilder().Rect(CRect(0, 0, 3, 1)).Chunk(1002, {5}).Bytes());
}

TEST(CImageSelection, ImpossibleRectanglesAreDamage) {
    // A width of 0 and a width of 2 - 5 = -3 are both refused before any mask or pixels are read.
    ExpectCorrupt(RecordBuilder().Rect(CRect(0, 0, 0, 5)).Bytes());
    ExpectCorrupt(RecordBuilder().Rect(CRect(5, 5, 2, 9)).Bytes());
    // Far more cells than the block could hold a mask for.
    ExpectCorrupt(RecordBuilder().Rect(CRect(-2000000000, -2000000000, 2000000000, 2000000000)).Bytes());
    // A mask for 100 cells could not fit in this record, which is 22 + 6 + 50 = 78 bytes long in
    // total.
    ExpectCorrupt(RecordBuilder().Rect(CRect(0, 0, 10, 10)).Chunk(1001, std::vector<uint8_t>(50, 1)).Bytes());
    // A rectangle chunk carries 16 bytes; 4 are not enough to read one.
    ExpectCorrupt(RecordBuilder().Chunk(1000, {1, 2, 3, 4}).Bytes());
}

TEST(CImageSelection, CutOffRecordThrowsAndKeepsTheSelection) {
    std::vector<uint8_t> bytes = Record(MakeSelection(3), 3);
    bytes.resize(bytes.size() - 4);
    CImageSelection selection = MakeSelection(1);
    CMemFile file(bytes);
    CFileOperator reader(&file);
    // The length passed in is the uncut one, so the reader runs into the end of the file inside
    // the pixel chunk. The target still has 1 byte per pixel, not the record's 3, so nothing was
    // taken over before the read completed.
    EXPECT_THROW(selection.ReadChunks(reader, uint32_t(bytes.size() + 4), 3, 4, 4), CFileException);
    EXPECT_EQ(selection.GetBytesPerPixel(), 1);
    EXPECT_EQ(selection.GetFloatingPixels()[0], 1);
}

TEST(CImageSelection, UnknownBytesPerPixelWritesNoPixels) {
    RecordingHost host;
    // The writer handles 1, 2 and 3 bytes per pixel. With 4 it reports through a message box
    // instead of throwing, after the rectangle and mask are already written.
    const std::vector<uint8_t> bytes = Record(MakeSelection(3), 4);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "error : 2105458");
    EXPECT_EQ(bytes.size(), 22u + 21u);  // rectangle and mask only
}
