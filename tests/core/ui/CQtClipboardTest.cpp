/*
 * Sends data through the core clipboard functions to the Qt clipboard and back, with the fixture's
 * CQtClipboard installed as the global clipboard. Writers put a block under a format id while a
 * CClipboard is open, the data reaches the system clipboard when it closes, and readers open
 * another CClipboard and check the block before handing its content over. Some tests look at the
 * system clipboard directly to see the published MIME types, or place damaged blocks there to see
 * them refused. Formats fall into plain tagged blocks, tagged chunk streams with a length, a
 * selection mask and whole documents, and each kind has its own read and write functions.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "RecordingHost.h"
#include "core/CClipboard.h"
#include "core/CColorSelection.h"
#include "core/CFileOperatorChunk.h"
#include "core/CImageSelection.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/ClipboardFormats.h"
#include "core/StartupGlobals.h"
#include "core/ui/CQtClipboard.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }

// Appends the lowest byte first, so 11 becomes 0B 00 00 00.
void AppendDword(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(value >> shift));
}

unsigned Format(ClipboardFormatId id) { return GetClipboardFormat(id); }

// Puts bytes on the system clipboard as another program would.
void PutForeign(ClipboardFormatId id, const Bytes& bytes) {
    // The system clipboard takes ownership in setMimeData, so the object is not deleted here.
    auto* mime = new QMimeData;
    mime->setData(CQtClipboard::MimeType(GetClipboardFormatRegisteredName(id)),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
}

// The chunk formats' content made by later subsystems: a raw stream that
// names its format, so that a mix-up between formats shows.
void WriteNamedChunks(CFileOperatorChunk& writer, ClipboardFormatId id) {
    writer.WriteChunkDword(1000, uint32_t(id));
    writer.WriteChunkString(1001, GetClipboardFormatRegisteredName(id));
}

// Fields keep these defaults when their chunk is absent or the stream is refused, so a failed read
// does not look like a matching name.
struct ReadBack {
    uint32_t id = 0;
    std::string name;
};

// The outer callback runs on the stream's content and gets its size; the inner one is called per
// chunk with its tag and length. Success is passed out through ok, because the return value
// carries only what the chunks held.
ReadBack ReadNamedChunks(CClipboard& clipboard, ClipboardFormatId id, bool& ok) {
    ReadBack back;
    ok = ReadChunkStreamFromClipboard(clipboard, Format(id), [&](CFileOperator& op, uint32_t size) {
        op.ReadChunks(size, [&](CFileOperator& chunk, uint16_t tag, uint32_t n) {
            if (tag == 1000) back.id = chunk.ReadDword();
            if (tag == 1001) chunk.ReadString(back.name, n);
        });
    });
    return back;
}

// These eight share one stream layout and can be tested in a loop. The round trip writes the other
// five formats with separate calls.
const ClipboardFormatId kChunkFormats[] = {
    kCfLayerInfo,         kCfCapturePattern,   kCfCaptureFrame,      kCfCapturePart,
    kCfCaptureGroupGroup, kCfCaptureGroupPart, kCfCaptureGroupFrame, kCfGrid};

// Asks Qt directly instead of going through CClipboard, so it reports only what other programs
// could see.
bool Published(const char* type) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(type);
}

bool IsChunkFormat(ClipboardFormatId id) {
    return std::find(std::begin(kChunkFormats), std::end(kChunkFormats), id) != std::end(kChunkFormats);
}

// Installs its own clipboard object for each test and puts the earlier one back afterwards. The
// restore is needed because the global would otherwise point to a member that is destroyed with
// the fixture. The system clipboard is shared by the tests, so it is cleared before each one.
class QtClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeStartupGlobals();
        previous = SetClipboard(&qtClipboard);
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override { SetClipboard(previous); }

    RecordingHost ui;
    CQtClipboard qtClipboard;
    IClipboard* previous = nullptr;
};

TEST_F(QtClipboardTest, AllThirteenFormatsRoundTrip) {
    // The zero in the middle shows that the payload is handled by length and not as a terminated
    // string.
    const Bytes layerPayload = {1, 2, 3, 0, 255, 7};
    CColorSelection colors;
    // Two separate flags, 3 and 200, are set, which is why GetCount must give 2 after reading
    // back.
    auto flags = std::make_unique<CColorSelection::Flags>();
    (*flags)[3] = (*flags)[200] = 1;
    ASSERT_TRUE(colors.SetFlags(std::move(flags)));
    CMemFile colorRecord;
    CFileOperatorChunk colorWriter(&colorRecord);
    colors.WriteChunks(colorWriter);
    CImageSelection selection;
    const CRect maskRect(2, 3, 7, 5);
    // One byte for each pixel of the rectangle: (7 - 2) x (5 - 3) = 10 values, row by row.
    const Bytes mask = {1, 0, 1, 0, 1, 0, 0, 1, 1, 1};
    selection.Create(maskRect, mask.data(), 1);
    CRuvo2Data layerDoc, pageDoc;
    ASSERT_TRUE(layerDoc.Create(6, 4, 8, 256, 0, true));
    ASSERT_TRUE(pageDoc.Create(9, 2, 24, 256, 0, true));
    // A second page makes the page document differ from the layer document in page count as well
    // as in size and depth.
    ASSERT_TRUE(pageDoc.InsertNewPage(1, 9, 2));

    {
        // The inner scope ends this CClipboard before the checks below, since what is put while it
        // is open is published only at close.
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        ASSERT_TRUE(WriteClipboardBlock(clipboard, Format(kCfImageLayer), layerPayload.data(), layerPayload.size()));
        ASSERT_TRUE(WriteSelectionMaskToClipboard(clipboard, selection));
        ASSERT_TRUE(WriteClipboardBlock(clipboard, Format(kCfPaletteColor), colorRecord.Data().data(),
                                        colorRecord.Data().size()));
        for (ClipboardFormatId id : kChunkFormats)
            ASSERT_TRUE(WriteChunkStreamToClipboard(clipboard, Format(id),
                                                    [id](CFileOperatorChunk& w) { WriteNamedChunks(w, id); }));
        ASSERT_TRUE(WriteDocumentToClipboard(clipboard, Format(kCfLayer), layerDoc));
        ASSERT_TRUE(WriteDocumentToClipboard(clipboard, Format(kCfPage), pageDoc));
    }

    const QMimeData* published = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(published, nullptr);
    // The MIME type is a fixed prefix followed by the registered format name. Walking all ids
    // finds a format that was never written or that was published under another name.
    for (int i = 0; i < kClipboardFormatCount; ++i)
        EXPECT_TRUE(published->hasFormat(QString("application/x-ruvo2-") +
                                         GetClipboardFormatRegisteredName(ClipboardFormatId(i))))
            << GetClipboardFormatRegisteredName(ClipboardFormatId(i));
    const QByteArray layerBlock = published->data("application/x-ruvo2-Ruvo2ImageLayer");
    // A plain block is the tag directly followed by the payload, with no length between them. The
    // explicit size 6 is needed because the expected bytes contain a zero.
    EXPECT_EQ(layerBlock, QByteArray("CB_IMAGE_LAYER") + QByteArray("\1\2\3\0\377\7", 6));

    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    Bytes content;
    ASSERT_TRUE(ReadClipboardBlock(clipboard, Format(kCfImageLayer), content));
    EXPECT_EQ(content, layerPayload);

    Bytes readMask;
    CRect readRect;
    ASSERT_TRUE(ReadSelectionMaskFromClipboard(clipboard, readMask, readRect));
    EXPECT_EQ(readMask, mask);
    EXPECT_EQ(readRect.left, 2);
    EXPECT_EQ(readRect.bottom, 5);

    // Reading removes the tag, so content holds exactly the chunk records that colorWriter made,
    // and its size is the length ReadChunks has to cover.
    ASSERT_TRUE(ReadClipboardBlock(clipboard, Format(kCfPaletteColor), content));
    CMemFile recordFile(content);
    CFileOperator recordReader(&recordFile);
    CColorSelection readColors;
    readColors.ReadChunks(recordReader, uint32_t(content.size()));
    ASSERT_TRUE(readColors.HasFlags());
    EXPECT_EQ(readColors.GetCount(), 2);
    EXPECT_EQ(readColors.GetFlags()[200], 1);

    for (ClipboardFormatId id : kChunkFormats) {
        bool ok = false;
        const ReadBack back = ReadNamedChunks(clipboard, id, ok);
        EXPECT_TRUE(ok) << GetClipboardFormatRegisteredName(id);
        // Each stream carries its own id and name, so content stored under the wrong format fails
        // here even when the read succeeds.
        EXPECT_EQ(back.id, uint32_t(id));
        EXPECT_EQ(back.name, GetClipboardFormatRegisteredName(id));
    }

    CRuvo2Data readLayer, readPage;
    ASSERT_TRUE(ReadDocumentFromClipboard(clipboard, Format(kCfLayer), readLayer));
    EXPECT_EQ(readLayer.GetCurrentPage()->GetWidth(), 6);
    EXPECT_EQ(readLayer.GetBitDepth(), 8);
    ASSERT_TRUE(ReadDocumentFromClipboard(clipboard, Format(kCfPage), readPage));
    EXPECT_EQ(readPage.GetPageCount(), 2);
    EXPECT_EQ(readPage.GetBitDepth(), 24);
}

TEST_F(QtClipboardTest, GridPresetsThroughTheSystemClipboard) {
    ASSERT_TRUE(CopyGridToClipboard([](CFileOperatorChunk& w) { WriteNamedChunks(w, kCfGrid); }));
    EXPECT_TRUE(Published("application/x-ruvo2-Ruvo2Grid"));
    std::string name;
    ASSERT_TRUE(PasteGridFromClipboard([&](CFileOperator& op, uint32_t size) {
        op.ReadChunks(size, [&](CFileOperator& chunk, uint16_t tag, uint32_t n) {
            if (tag == 1001) chunk.ReadString(name, n);
        });
    }));
    EXPECT_EQ(name, "Ruvo2Grid");

    PutForeign(kCfGrid, Text("CB_GRAD\4\0\0\0abcd"));
    // The callback fails the test if it runs: a block has to be refused before its content is
    // handed to the reader.
    EXPECT_FALSE(PasteGridFromClipboard([](CFileOperator&, uint32_t) { FAIL(); }));
}

// Builds a tag, a four-byte length and then zero bytes. The declared length and the real one are
// separate arguments so that they can disagree: 11 declared with 10 present describes a stream
// that ends one byte too early.
Bytes ChunkBlock(const char* tag, uint32_t declared, size_t actual) {
    Bytes bytes = Text(tag);
    AppendDword(bytes, declared);
    bytes.resize(bytes.size() + actual, 0);
    return bytes;
}

TEST_F(QtClipboardTest, BlocksWithAWrongTagOrLengthAreRefused) {
    const struct {
        const char* what;
        ClipboardFormatId id;
        Bytes block;
    } cases[] = {
        {"image layer, other tag", kCfImageLayer, Text("CB_IMAGE_LAYEZ payload")},
        {"image layer, cut tag", kCfImageLayer, Text("CB_IMAGE")},
        {"palette colour, other tag", kCfPaletteColor, Text("CB_IMAGE_LAYER....")},
        {"capture pattern, other tag", kCfCapturePattern, ChunkBlock("CB_CAPTURE_FRAME", 0, 0)},
        {"capture frame, length beyond block", kCfCaptureFrame, ChunkBlock("CB_CAPTURE_FRAME", 11, 10)},
        {"capture part, no length", kCfCapturePart, Text("CB_CAPTURE_PART")},
        {"group group, huge length", kCfCaptureGroupGroup, ChunkBlock("CB_CAPTURE_GROUP_GROUP", 0xFFFFFFFF, 8)},
        {"group part, cut length", kCfCaptureGroupPart, Text("CB_CAPTURE_GROUP_PART\1\0")},
        {"group frame, other tag", kCfCaptureGroupFrame, ChunkBlock("CB_CAPTURE_GROUP_PART", 0, 0)},
        {"layer info, length beyond block", kCfLayerInfo, ChunkBlock("", 7, 6)},
        {"grid, other tag", kCfGrid, ChunkBlock("CB_GRIT", 0, 0)},
    };
    for (const auto& c : cases) {
        // Each case replaces the clipboard content and reads it through a CClipboard of its own,
        // so no state carries over from the case before.
        PutForeign(c.id, c.block);
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        // Starts as true so that the final check passes only when the reader has really reported a
        // failure.
        bool ok = true;
        if (IsChunkFormat(c.id)) {
            ReadNamedChunks(clipboard, c.id, ok);
        } else {
            // The 9 is a marker: a refused read must leave the caller's buffer as it was, neither
            // cleared nor partly filled.
            Bytes content = {9};
            ok = ReadClipboardBlock(clipboard, Format(c.id), content);
            EXPECT_EQ(content, Bytes{9}) << c.what;
        }
        EXPECT_FALSE(ok) << c.what;
    }

    const Bytes damagedDocument = Text("RUVO2\0\0\1\xff\xff\xff\x7f not a document");
    // Both document formats go through the same reader, and a refused document must leave data
    // invalid rather than half loaded.
    for (ClipboardFormatId id : {kCfLayer, kCfPage}) {
        PutForeign(id, damagedDocument);
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        CRuvo2Data data;
        EXPECT_FALSE(ReadDocumentFromClipboard(clipboard, Format(id), data));
        EXPECT_FALSE(data.IsValid());
    }

    // Only the last letter of the tag differs, so a comparison that stops early would accept it.
    // The rest is a zero length and 30 zero bytes.
    PutForeign(kCfImageSelectionMask, ChunkBlock("CB_IMAGE_SELECTION_MASQ", 0, 30));
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    Bytes mask;
    CRect rect;
    EXPECT_FALSE(ReadSelectionMaskFromClipboard(clipboard, mask, rect));
    EXPECT_TRUE(mask.empty());
}

TEST_F(QtClipboardTest, WhatIsPutWhileOpenIsPublishedAtClose) {
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
    const Bytes payload = {4, 5};
    ASSERT_TRUE(WriteClipboardBlock(clipboard, Format(kCfImageLayer), payload.data(), payload.size()));
    // The block is still pending here, so other programs do not see it yet.
    EXPECT_FALSE(Published("application/x-ruvo2-Ruvo2ImageLayer"));
    Bytes content;
    EXPECT_TRUE(ReadClipboardBlock(clipboard, Format(kCfImageLayer), content));  // visible to its writer
    clipboard.Close();
    EXPECT_TRUE(Published("application/x-ruvo2-Ruvo2ImageLayer"));
    // Availability is asked after Close, so the query must work without the clipboard being open.
    EXPECT_TRUE(clipboard.IsFormatAvailable(Format(kCfImageLayer)));
    EXPECT_FALSE(clipboard.IsFormatAvailable(Format(kCfPage)));
}

}  // namespace
