/*
 * Checks how tagged data blocks travel through the clipboard: registering formats, holding global
 * memory, opening, and copying and pasting selection masks and grid presets. The fixture runs
 * start-up and replaces earlier clipboard content before a test body begins. Round-trip tests use
 * the real writers and readers, while the damage tests build blocks byte by byte and place them
 * with PutRaw. The clipboard is one shared resource, so one opening has to end before the next
 * begins, which is why CClipboard objects sit in narrow scopes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RecordingHost.h"
#include "core/CClipboard.h"
#include "core/CCompData.h"
#include "core/CFileOperatorChunk.h"
#include "core/CGlobalMemory.h"
#include "core/CImageSelection.h"
#include "core/ClipboardFormats.h"
#include "core/StartupGlobals.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes carry no terminating zero, so a tag built here is followed directly by the next field.
Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }

// Lowest byte first: 100 is appended as 64 00 00 00.
void AppendDword(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(value >> shift));
}

// Puts raw bytes under a registered format, as another program could.
void PutRaw(ClipboardFormatId id, const Bytes& bytes) {
    IClipboard& clipboard = Clipboard();
    // ASSERT_TRUE leaves this helper but not the calling test, which goes on with the failure
    // recorded.
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
    clipboard.SetData(GetClipboardFormatRegisteredName(id), bytes.data(), bytes.size());
    // Closed before returning because the tests open the clipboard themselves right afterwards.
    clipboard.Close();
}

class ClipboardTest : public ::testing::Test {
protected:
    // Start-up comes first because PutRaw looks up the registered name of a format.
    void SetUp() override {
        InitializeStartupGlobals();
        PutRaw(kCfImageLayer, {});  // start from a clipboard with nothing of ours
    }
    // Its boxes list shows whether a refused block led to a message to the user.
    RecordingHost ui;
};

TEST_F(ClipboardTest, FormatsRegisterInOrderWithTheirTags) {
    const char* names[] = {"Ruvo2ImageLayer",
                           "Ruvo2LayerInfo",
                           "Ruvo2ImageSelectionMask",
                           "Ruvo2PaletteColor",
                           "Ruvo2CapturePattern",
                           "Ruvo2CaptureFrame",
                           "Ruvo2CapturePart",
                           "Ruvo2CaptureGroupGroup",
                           "Ruvo2CaptureGroupPart",
                           "Ruvo2CaptureGroupFrame",
                           "Ruvo2Layer",
                           "Ruvo2Page",
                           "Ruvo2Grid"};
    // Both tables are indexed by ClipboardFormatId, so they must keep its order. A null entry
    // marks a format that is registered but has no tag of its own.
    const char* tags[] = {"CB_IMAGE_LAYER",
                          nullptr,
                          "CB_IMAGE_SELECTION_MASK",
                          "CB_PALETTE_COLOR",
                          "CB_CAPTURE_PATTERN",
                          "CB_CAPTURE_FRAME",
                          "CB_CAPTURE_PART",
                          "CB_CAPTURE_GROUP_GROUP",
                          "CB_CAPTURE_GROUP_PART",
                          "CB_CAPTURE_GROUP_FRAME",
                          nullptr,
                          nullptr,
                          "CB_GRID"};
    for (int i = 0; i < kClipboardFormatCount; ++i) {
        // Goes from id to number here and from number back to name below, so the two lookups must
        // agree.
        const unsigned format = GetClipboardFormat(ClipboardFormatId(i));
        EXPECT_EQ(GetClipboardFormatName(format), names[i]);
        if (i > 0) {
            EXPECT_NE(format, GetClipboardFormat(ClipboardFormatId(i - 1)));
        }
        const char* tag = ClipboardFormatTag(format);
        if (tags[i]) {
            EXPECT_STREQ(tag, tags[i]) << names[i];
        } else {
            EXPECT_EQ(tag, nullptr) << names[i];
        }
    }
    // Numbers that belong to none of these formats give null, the same answer as a format without
    // a tag.
    EXPECT_EQ(ClipboardFormatTag(0), nullptr);
    EXPECT_EQ(ClipboardFormatTag(12345), nullptr);
    const unsigned grid = GetClipboardFormat(kCfGrid);
    InitializeStartupGlobals();  // a second start-up keeps the numbers
    EXPECT_EQ(GetClipboardFormat(kCfGrid), grid);
}

TEST_F(ClipboardTest, GlobalMemoryOwnsOrBorrows) {
    CGlobalMemory owned;
    ASSERT_TRUE(owned.Alloc(0, 8));
    EXPECT_EQ(owned.GetSize(), 8u);
    ASSERT_NE(owned.Lock(), nullptr);
    // Detach hands the block to the caller, who now has to free it; the object is left with a null
    // handle.
    HGLOBAL handle = owned.Detach();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(owned.GetHandle(), nullptr);
    {
        // An object built from an existing handle borrows it: Detach yields null and Free leaves
        // the block alone.
        CGlobalMemory borrowed(handle);
        EXPECT_EQ(borrowed.Detach(), nullptr);
        borrowed.Free();
        EXPECT_EQ(borrowed.GetSize(), 8u);
        EXPECT_NE(borrowed.Lock(), nullptr);
    }
    EXPECT_EQ(GlobalSize(handle), 8u);   // still valid after the borrower went
    EXPECT_FALSE(GlobalUnlock(handle));  // the borrower unlocked what it locked
    GlobalFree(handle);
}

TEST_F(ClipboardTest, OpeningTwiceThroughOneObjectIsHarmless) {
    CClipboard first;
    EXPECT_TRUE(first.Open());
    EXPECT_TRUE(first.Open());
    CClipboard second;
    EXPECT_FALSE(second.Open());  // another opening waits for the first to close
    EXPECT_EQ(second.SetData(GetClipboardFormat(kCfGrid), GlobalAlloc(0, 1)), nullptr);
    // One Close ends the opening although Open ran twice, so openings through one object are not
    // counted.
    first.Close();
    EXPECT_TRUE(second.Open());
}

TEST_F(ClipboardTest, SelectionMaskRoundTrip) {
    CImageSelection selection;
    const CRect rect(-3, 2, 6, 7);
    // The rectangle is 9 wide and 5 high, giving 45 mask cells; its negative left edge checks that
    // signed coordinates survive.
    Bytes mask(size_t(rect.Width() * rect.Height()));
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = uint8_t(i % 3 ? 0 : 255);
    selection.Create(rect, mask.data(), 1);
    {
        // This scope ends the writer's opening; the reader below could not open the clipboard
        // while it lasted.
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        ASSERT_TRUE(WriteSelectionMaskToClipboard(clipboard, selection));
    }
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    Bytes block;
    ASSERT_TRUE(Clipboard().GetData("Ruvo2ImageSelectionMask", block));
    CCompData expected;
    ASSERT_TRUE(expected.Compress(mask.data(), mask.size()));
    // The block is the 23 characters of the tag without a terminator, four dwords for the
    // rectangle, then the compressed stream with its own sizes.
    EXPECT_EQ(block.size(), std::strlen("CB_IMAGE_SELECTION_MASK") + 16 + expected.GetStreamSize());

    Bytes read;
    CRect readRect;
    ASSERT_TRUE(ReadSelectionMaskFromClipboard(clipboard, read, readRect));
    EXPECT_EQ(read, mask);
    EXPECT_EQ(readRect.left, -3);
    EXPECT_EQ(readRect.bottom, 7);
    EXPECT_TRUE(selection.HasMask());  // the selection keeps its mask
}

TEST_F(ClipboardTest, SelectionWithoutMaskWritesNothing) {
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
    // Having no mask counts as success, so the result alone does not tell whether a block was
    // placed.
    EXPECT_TRUE(WriteSelectionMaskToClipboard(clipboard, CImageSelection()));
    EXPECT_FALSE(clipboard.IsFormatAvailable(GetClipboardFormat(kCfImageSelectionMask)));
}

// A mask block whose tag, rectangle, sizes or compressed bytes are wrong.
Bytes MaskBlock(const char* tag, RECT rect, uint32_t compressedSize, uint32_t uncompressedSize, const Bytes& body) {
    // The fields follow the order the reader expects: tag, rectangle, compressed size,
    // uncompressed size, stream.
    Bytes bytes = Text(tag);
    for (int32_t v : {rect.left, rect.top, rect.right, rect.bottom}) AppendDword(bytes, uint32_t(v));
    AppendDword(bytes, compressedSize);
    AppendDword(bytes, uncompressedSize);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

TEST_F(ClipboardTest, DamagedSelectionMaskBlocksAreRefused) {
    CCompData good;
    // Twelve cells fit the 4 by 3 rectangle used below, so most cases are wrong in one respect
    // alone.
    const Bytes cells(12, 1);
    ASSERT_TRUE(good.Compress(cells.data(), cells.size()));
    const Bytes body(good.GetData(), good.GetData() + good.GetCompressedSize());
    const uint32_t size = uint32_t(body.size());
    const char* tag = "CB_IMAGE_SELECTION_MASK";
    // Some cases agree in size on purpose. The inverted rectangle is -4 by -3, whose product is
    // the stated 12, and 0xFFFF times 0xFFFF is exactly 0xFFFE0001, so comparing the product with
    // the mask size would not refuse them. In the overflowing case the width is 2^32 - 1, which
    // does not fit a signed 32-bit value.
    const struct {
        const char* what;
        Bytes block;
    } cases[] = {
        {"wrong tag", MaskBlock("CB_IMAGE_SELECTION_MASX", {0, 0, 4, 3}, size, 12, body)},
        {"short tag", Text("CB_IMAGE")},
        {"no rectangle", Text(tag)},
        {"empty rectangle", MaskBlock(tag, {0, 0, 0, 3}, size, 0, body)},
        {"inverted rectangle", MaskBlock(tag, {4, 3, 0, 0}, size, 12, body)},
        {"overflowing rectangle", MaskBlock(tag, {INT32_MIN, 0, INT32_MAX, 3}, size, 12, body)},
        {"mask size differs from rectangle", MaskBlock(tag, {0, 0, 5, 3}, size, 12, body)},
        {"compressed size beyond block", MaskBlock(tag, {0, 0, 4, 3}, size + 100, 12, body)},
        {"huge uncompressed size", MaskBlock(tag, {0, 0, 0xFFFF, 0xFFFF}, size, 0xFFFE0001u, body)},
        {"truncated stream", MaskBlock(tag, {0, 0, 4, 3}, size, 12, Bytes(body.begin(), body.end() - 3))},
        {"garbage stream", MaskBlock(tag, {0, 0, 4, 3}, size, 12, Bytes(body.size(), 0x55))},
    };
    for (const auto& c : cases) {
        PutRaw(kCfImageSelectionMask, c.block);
        // Declared inside the loop so that this opening ends before the next PutRaw opens the
        // clipboard again.
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        // Marker values: a refused block must leave both outputs as the caller had them.
        Bytes mask = {7};
        CRect rect(1, 2, 3, 4);
        EXPECT_FALSE(ReadSelectionMaskFromClipboard(clipboard, mask, rect)) << c.what;
        EXPECT_EQ(mask, Bytes{7}) << c.what;
        EXPECT_EQ(rect.right, 3) << c.what;
    }
}

void WriteTwoChunks(CFileOperatorChunk& writer) {
    writer.WriteChunkDword(1000, 16);
    writer.WriteChunkString(1001, "格子");
}

TEST_F(ClipboardTest, GridPresetsCopyAndPaste) {
    ASSERT_TRUE(CopyGridToClipboard(WriteTwoChunks));
    uint32_t spacing = 0, length = 0;
    std::string name;
    // The reader callback gets the stream placed after the tag and length, together with that
    // length.
    ASSERT_TRUE(PasteGridFromClipboard([&](CFileOperator& op, uint32_t size) {
        length = size;
        op.ReadChunks(size, [&](CFileOperator& chunk, uint16_t tag, uint32_t n) {
            if (tag == 1000) spacing = chunk.ReadDword();
            if (tag == 1001) chunk.ReadString(name, n);
        });
    }));
    EXPECT_EQ(spacing, 16u);
    EXPECT_EQ(name, "格子");
    // The text counts two bytes for each of its two characters and no terminator.
    EXPECT_EQ(length, 6u + 4 + 6 + 4);  // two chunk headers, a dword and "格子" in code page 932

    // A writer that emits no chunk makes the copy report failure.
    EXPECT_FALSE(CopyGridToClipboard([](CFileOperatorChunk&) {}));  // nothing to copy
}

TEST_F(ClipboardTest, GridPasteRefusesForeignAndDamagedBlocks) {
    Bytes foreign = Text("CB_GRIX");
    AppendDword(foreign, 0);
    // The length claims 100 bytes but 99 follow, so the block is one byte short.
    Bytes overlong = Text("CB_GRID");
    AppendDword(overlong, 100);
    overlong.resize(overlong.size() + 99);
    Bytes badChunk = Text("CB_GRID");
    // This outer length is correct, so the block is accepted and the reader runs; the fault lies
    // in the chunk inside, with tag 1000 and length 0x7FFFFFFF.
    AppendDword(badChunk, 6);
    badChunk.insert(badChunk.end(), {0xE8, 0x03, 0xFF, 0xFF, 0xFF, 0x7F});  // a chunk claiming 2 GB
    const struct {
        const char* what;
        Bytes block;
        bool readerRuns;
    } cases[] = {
        {"other program's data", foreign, false},
        {"no length", Text("CB_GRID"), false},
        {"length beyond the block", overlong, false},
        {"chunk beyond the stream", badChunk, true},
    };
    for (const auto& c : cases) {
        PutRaw(kCfGrid, c.block);
        bool called = false;
        EXPECT_FALSE(PasteGridFromClipboard([&](CFileOperator& op, uint32_t size) {
            called = true;
            op.ReadChunks(size, [](CFileOperator& chunk, uint16_t, uint32_t n) {
                // Has to come before the vector is sized, or the claimed length would cause a 2 GB
                // allocation. The failure raised in the callback comes out of the paste as false.
                chunk.CheckAvailable(n);
                Bytes payload(n);
                chunk.Read(payload.data(), n);
            });
        })) << c.what;
        EXPECT_EQ(called, c.readerRuns) << c.what;
    }
    EXPECT_TRUE(ui.boxes.empty());

    PutRaw(kCfImageLayer, {});  // no grid data at all
    EXPECT_FALSE(PasteGridFromClipboard([](CFileOperator&, uint32_t) { FAIL(); }));
}

}  // namespace
