// Rectangle copies on pixel views: clipping, plain, masked and keyed copies,
// fills, bottom-up views, and the compressed round trip.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/CCompData.h"
#include "engine/PixelCopy.h"

namespace {

// The last two fields count only when kept is true; otherwise the test checks nothing but the
// return value.
struct ClipCase {
    CRect target;
    CPoint source;
    bool kept;
    CRect clipped;
    CPoint sourceAfter;
};

// Target 10 x 8, source 6 x 5.
TEST(PixelClipTest, ClipsToBothViewsAndMovesTheSourcePoint) {
    // In the fourth case the source starts at -2, so the left edge moves from 3 to 5 and the
    // source to 0. The source has five rows, which cuts the bottom from 9 to 8.
    const ClipCase cases[] = {
        {CRect(2, 1, 5, 4), CPoint(0, 0), true, CRect(2, 1, 5, 4), CPoint(0, 0)},
        {CRect(-2, -1, 3, 2), CPoint(0, 0), true, CRect(0, 0, 3, 2), CPoint(2, 1)},  // off the target
        {CRect(0, 0, 10, 8), CPoint(1, 1), true, CRect(0, 0, 5, 4), CPoint(1, 1)},   // source ends first
        {CRect(3, 3, 9, 9), CPoint(-2, 0), true, CRect(5, 3, 9, 8), CPoint(0, 0)},   // off source and target
        {CRect(0, 0, 4, 4), CPoint(6, 0), false, CRect(), CPoint()},                 // beyond the source
        {CRect(10, 0, 12, 2), CPoint(0, 0), false, CRect(), CPoint()},               // beyond the target
    };
    for (const ClipCase& c : cases) {
        // The mask point starts equal to the source point, so both must end at the same place.
        PixelClip clip{c.target, c.source, c.source};
        ASSERT_EQ(clip.ClipTo(CSize(10, 8), CSize(6, 5)), c.kept) << c.target.left << "," << c.target.top;
        if (!c.kept) continue;
        EXPECT_EQ(clip.target, c.clipped);
        EXPECT_EQ(clip.source, c.sourceAfter);
        EXPECT_EQ(clip.mask, c.sourceAfter);  // the mask point moves along
    }
    // The mask is 3 x 3 and read from column 1, which leaves two columns and three rows, less than
    // either view would allow.
    PixelClip masked{CRect(0, 0, 6, 5), CPoint(0, 0), CPoint(1, 0)};
    const CSize mask(3, 3);
    ASSERT_TRUE(masked.ClipTo(CSize(10, 8), CSize(6, 5), &mask));
    EXPECT_EQ(masked.target, CRect(0, 0, 2, 3));
}

TEST(PixelCopyTest, CopyIntoABottomUpViewWalksRowsUpward) {
    std::vector<uint8_t> source(4 * 3 * 3);
    // Counting from 1 keeps 0 out of the source, so a 0 in the target means the byte was never
    // written.
    std::iota(source.begin(), source.end(), uint8_t(1));
    std::vector<uint8_t> dib(4 * 3 * 3);
    // Row 0 of the view is the last row in memory.
    const PixelView upward(dib.data() + 2 * 12, -12, CSize(4, 3), 3);
    CopyPixels(upward, ConstPixelView::Packed(source.data(), 4, 3, 3), {CRect(1, 0, 3, 2), CPoint(1, 0), {}});
    EXPECT_EQ(dib[2 * 12 + 3], source[3]);       // view row 0, pixel 1
    EXPECT_EQ(dib[1 * 12 + 8], source[12 + 8]);  // view row 1, pixel 2, red
    EXPECT_EQ(dib[2 * 12 + 0], 0);               // pixel 0 untouched
    EXPECT_EQ(dib[0], 0);                        // view row 2 untouched
}

TEST(PixelCopyTest, MaskedAndKeyedCopiesOfIndices) {
    const std::vector<uint8_t> source = {0x10, 0x22, 0x05, 0x30};
    const std::vector<uint8_t> mask = {1, 1, 0, 1};
    const ConstPixelView src = ConstPixelView::Packed(source.data(), 4, 1, 1);
    const ConstPixelView m = ConstPixelView::Packed(mask.data(), 4, 1, 1);
    const PixelClip all{CRect(0, 0, 4, 1), {}, {}};
    auto run = [&](auto copy) {
        // 0xEE occurs in no source here, so it marks the cells a copy left alone.
        std::vector<uint8_t> target(4, 0xEE);
        copy(PixelView::Packed(target.data(), 4, 1, 1));
        return target;
    };
    // The last argument turns the mask round: false copies where the mask is nonzero, true where
    // it is zero.
    EXPECT_EQ(run([&](PixelView t) { CopyPixelsMasked(t, src, m, all, false); }),
              (std::vector<uint8_t>{0x10, 0x22, 0xEE, 0x30}));
    EXPECT_EQ(run([&](PixelView t) { CopyPixelsMasked(t, src, m, all, true); }),
              (std::vector<uint8_t>{0xEE, 0xEE, 0x05, 0xEE}));
    EXPECT_EQ(run([&](PixelView t) {
                  // An empty view in place of the mask means that the key alone decides.
                  CopyPixelsKeyed(t, src, {}, all, {0x22, false});
              }),
              (std::vector<uint8_t>{0x10, 0xEE, 0x05, 0x30}));
    // Chip mode: every index with low bits 0 is the key.
    EXPECT_EQ(run([&](PixelView t) {
                  // With the chip flag, 0x22 is copied although it equals the key value, since its
                  // low nibble is 2. 0x10 and 0x30 are skipped as keys, and 0x05 is held back by
                  // the mask.
                  CopyPixelsKeyed(t, src, m, all, {0x22, true});
              }),
              (std::vector<uint8_t>{0xEE, 0x22, 0xEE, 0xEE}));
}

TEST(PixelCopyTest, KeyedCopyOfColoursComparesAllThreeBytes) {
    const std::vector<uint8_t> source = {1, 2, 3, 1, 2, 4, 9, 9, 9};
    std::vector<uint8_t> target(9, 0);
    // The key has its first byte lowest, so 0x030201 matches the bytes 1, 2, 3. The second pixel
    // differs only in its last byte and must still be copied.
    CopyPixelsKeyed(PixelView::Packed(target.data(), 3, 1, 3), ConstPixelView::Packed(source.data(), 3, 1, 3), {},
                    {CRect(0, 0, 3, 1), {}, {}}, {0x030201, false});
    EXPECT_EQ(target, (std::vector<uint8_t>{0, 0, 0, 1, 2, 4, 9, 9, 9}));
}

TEST(PixelCopyTest, FillWithAndWithoutMask) {
    for (int bpp : {1, 3}) {
        std::vector<uint8_t> target(size_t(4 * 2 * bpp), 0);
        const PixelView view = PixelView::Packed(target.data(), 4, 2, bpp);
        FillPixels(view, CRect(1, 0, 3, 1), 0x0A0B0C, nullptr, false);
        const uint8_t mask[2] = {0, 1};
        // The mask is read from the rectangle's own corner: its byte 0 belongs to pixel (2, 1),
        // which is filled, and its byte 1 to pixel (3, 1), which is not.
        FillPixels(view, CRect(2, 1, 4, 2), 0x0A0B0C, mask, true);  // picks the zero byte
        EXPECT_EQ(*view.At(0, 0), 0) << bpp;
        EXPECT_EQ(*view.At(1, 0), 0x0C) << bpp;
        // An index takes the low byte 0x0C of the colour; a three-byte pixel ends with the high
        // byte 0x0A.
        EXPECT_EQ(view.At(2, 0)[bpp - 1], bpp == 1 ? 0x0C : 0x0A) << bpp;
        EXPECT_EQ(*view.At(2, 1), 0x0C) << bpp;
        EXPECT_EQ(*view.At(3, 1), 0) << bpp;
    }
}

TEST(PixelCopyTest, CompressedRectangleComesBackOnlyIntoItsOwnSize) {
    std::vector<uint8_t> image(6 * 5 * 3);
    // The 90 bytes stay below 256, so no value repeats and a pixel put back in the wrong place
    // would show.
    std::iota(image.begin(), image.end(), uint8_t(0));
    const std::vector<uint8_t> original = image;
    const PixelView view = PixelView::Packed(image.data(), 6, 5, 3);
    CCompData block;
    ASSERT_TRUE(CompressPixels(block, view, CRect(1, 1, 4, 3)));
    EXPECT_EQ(block.GetUncompressedSize(), 3 * 2 * 3);
    std::fill(image.begin(), image.end(), 0);
    // The block holds 3 x 2 pixels, 18 bytes, while this rectangle of 3 x 3 needs 27. The failed
    // call must leave the cleared image all zero.
    EXPECT_FALSE(ExpandPixels(block, view, CRect(1, 1, 4, 4)));  // another size writes nothing
    EXPECT_EQ(image, std::vector<uint8_t>(image.size(), 0));
    ASSERT_TRUE(ExpandPixels(block, view, CRect(1, 1, 4, 3)));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(*view.At(x, y), inside ? original[size_t((y * 6 + x) * 3)] : 0) << x << "," << y;
        }
}

}  // namespace
