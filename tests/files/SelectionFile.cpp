// Selection files: the stored rectangle, the magic, damaged files and the
// thumbnail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "engine/CDibSection.h"
#include "files/CSerializerImageSelection.h"
#include "platform/Bitmap.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(SelectionFile, OneCellIsStoredInclusiveAndReadsBackExclusive) {
    TempDir dir;
    const std::string path = dir.File("one.sel");
    const uint8_t cell = 1;
    std::string error;
    // The right and bottom edges passed in lie one past the cell: columns 5 to 6 and rows 7 to 8
    // hold a single cell.
    ASSERT_TRUE(WriteSelectionFile(path, RECT{5, 7, 6, 8}, &cell, error)) << error;
    const Bytes file = ReadAllBytes(path);
    // Ten bytes of magic and four 32-bit edges make 26, which the reads below depend on.
    ASSERT_GE(file.size(), 26u);
    // The explicit length keeps the two trailing zero bytes in the comparison.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), 10), std::string("RUVO SEL\0\0", 10));
    // The edges are stored as left, top, right, bottom. Right and bottom are stored as the last
    // cell, so the file holds 5, 7, 5, 7.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bitmap_le::Read32(file.data() + 10 + 4 * i), i % 2 ? 7u : 5u);
    RECT rect{};
    Bytes mask;
    ASSERT_TRUE(ReadSelectionFile(path, rect, mask, error)) << error;
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 7);
    EXPECT_EQ(rect.right, 6);
    EXPECT_EQ(rect.bottom, 8);
    EXPECT_EQ(mask, Bytes{1});
}

// Takes the bytes by value and returns the patched copy, so calls can be nested and the undamaged
// file stays as it was. The caller must keep at + 4 within the size.
Bytes WithAt(Bytes bytes, size_t at, uint32_t value) {
    bitmap_le::Write32(bytes.data() + at, value);
    return bytes;
}

TEST(SelectionFile, RefusesDamageWithoutAllocating) {
    TempDir dir;
    const std::string good = dir.File("good.sel");
    // The rectangle is 4 wide and 3 high, hence 12 cells; its negative left edge also has to
    // survive the file.
    Bytes mask(12);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = i % 3 == 0;
    std::string error;
    ASSERT_TRUE(WriteSelectionFile(good, RECT{-2, 0, 2, 3}, mask.data(), error)) << error;
    const Bytes file = ReadAllBytes(good);
    Bytes ninth = file;
    ninth[8] = 'X';
    Bytes tenth = file;
    tenth[9] = 'X';  // not examined
    Bytes shortBlock = file;
    shortBlock.resize(file.size() - 1);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;  // empty: read
    };
    // Offset 18 is the stored right edge and 22 the bottom one. The good file holds 1 and 2 there,
    // both inclusive, so each patch changes the size that the block of cells must match.
    const Case cases[] = {
        {"tenth byte", tenth, ""},
        {"ninth byte", ninth, "選択範囲ファイルではありません"},
        {"absurd rectangle", WithAt(WithAt(file, 18, 0x7FFFFFF0), 22, 0x7FFFFFF0), "キャンバスサイズが上限"},
        {"right below left", WithAt(file, 18, uint32_t(-5)), "壊れている"},
        {"block for another size", WithAt(file, 18, 2), "壊れている"},  // 5 x 4 cells, block of 12
        {"block cut short", shortBlock, "壊れている"},
        {"block longer than the mask", WithAt(file, 18, 0), "壊れている"},  // 3 x 3 cells, block of 12
        {"missing", {}, "オープンに失敗"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty bytes mean that no file is written, so the open itself fails. The other cases
        // overwrite one file in turn.
        const std::string path = dir.File(c.bytes.empty() ? "missing.sel" : "bad.sel");
        if (!c.bytes.empty()) WriteAllBytes(path, c.bytes);
        RECT rect{};
        Bytes read;
        std::string message;
        const bool ok = ReadSelectionFile(path, rect, read, message);
        if (*c.message == 0) {
            EXPECT_TRUE(ok) << message;
            EXPECT_EQ(read, mask);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_NE(message.find("\n\n" + path), std::string::npos) << "names the file: " << message;
            // A refused file must leave the mask empty, whichever check stopped it.
            EXPECT_TRUE(read.empty());
        }
    }
}

TEST(SelectionFile, ThumbnailIsBlackOnWhite) {
    TempDir dir;
    const std::string path = dir.File("t.sel");
    const Bytes mask{1, 0, 0, 1};
    std::string error;
    ASSERT_TRUE(WriteSelectionFile(path, RECT{0, 0, 2, 2}, mask.data(), error)) << error;
    CSerializerImageSelection format;
    CDibSection bitmap;
    // A box of 0 x 0 asks for the thumbnail at its own size, one pixel per cell.
    ASSERT_TRUE(format.MakeThumbnail(path, bitmap, CSize(0, 0)));
    ASSERT_EQ(bitmap.GetWidth(), 2);
    ASSERT_EQ(bitmap.GetHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            // Three bytes per pixel; a selected cell must be 0 in all of them and an unselected
            // one 255.
            const uint8_t* bgr = bitmap.GetRow(y) + x * 3;
            const int expected = mask[size_t(y * 2 + x)] ? 0 : 255;
            EXPECT_EQ(bgr[0], expected);
            EXPECT_EQ(bgr[1], expected);
            EXPECT_EQ(bgr[2], expected);
        }
    CDibSection big;
    // The height limits the scale: 10 / 2 = 5 is less than 20 / 2 = 10.
    ASSERT_TRUE(format.MakeThumbnail(path, big, CSize(20, 10)));
    EXPECT_EQ(big.GetHeight(), 10);  // enlarged to fill the box
}

}  // namespace
