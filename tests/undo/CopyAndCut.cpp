// Copy and cut: the clipboard blocks they write (bitmap, layer images, layer
// properties, selection mask), and the checks on reading those blocks back.
#include <gtest/gtest.h>

#include <cstring>

#include "RecordingHost.h"
#include "UndoTestView.h"
#include "core/CClipboard.h"
#include "core/CCompData.h"
#include "core/CFileOperator.h"
#include "core/ClipboardFormats.h"
#include "platform/CFile.h"
#include "platform/StandardClipboardFormats.h"
#include "undo/CImageCompData.h"
#include "undo/CUndoRedoImageCopy.h"
#include "undo/CUndoRedoImageCut.h"
#include "undo/ClipboardImage.h"

namespace {

// Returns a copy made while the block is locked, so it stays valid after the unlock. A clipboard
// that does not open and a format that is not there both give an empty vector, which the tests use
// as proof that a block was not written.
std::vector<uint8_t> ClipboardBytes(unsigned format) {
    CClipboard clipboard;
    if (!clipboard.Open()) return {};
    HGLOBAL block = clipboard.GetData(format);
    if (!block) return {};
    const auto* data = static_cast<const uint8_t*>(GlobalLock(block));
    std::vector<uint8_t> bytes(data, data + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

// Empties the clipboard first, so afterwards it holds this one format and no leftovers of an
// earlier copy. Once SetData succeeds the block belongs to the clipboard and must not be freed
// here. A failed ASSERT leaves only this helper, not the calling test.
void PutClipboardBytes(unsigned format, const std::vector<uint8_t>& bytes) {
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    ASSERT_NE(clipboard.SetData(format, block), nullptr);
}

// Puts the value together byte by byte, lowest first, so the pointer needs no alignment: bytes 1,
// 2, 0, 0 give 1 + 2 * 256 = 513.
uint32_t Dword(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The delete that a cut runs: fills the edit layer with the background
// colour; undo and redo swap the kept pixels.
class TestDelete : public CUndoRedoCommand {
public:
    using CUndoRedoCommand::CUndoRedoCommand;
    // Captures the whole layer before filling it; the other way round, the undo would only have
    // background to give back. It also sets the rectangle that Undo uses, so it has to run first.
    bool Execute() override {
        CLayer& layer = *GetEditLayer();
        m_rect = CRect(0, 0, layer.GetWidth(), layer.GetHeight());
        m_kept->Capture(*GetImageEditor(), layer, m_rect);
        GetImageEditor()->FillRectWithBackColor(layer.GetPixels(), layer.GetWidth(), 0, 0, layer.GetWidth(),
                                                layer.GetHeight());
        return true;
    }
    // Captures the present pixels before restoring the kept ones, then keeps those instead. Each
    // call thus flips between the two states, which is why Redo can simply call it.
    void Undo() override {
        auto current = std::make_unique<CImageCompData>();
        current->Capture(*GetImageEditor(), *GetEditLayer(), m_rect);
        m_kept->Restore(*GetImageEditor(), *GetEditLayer(), m_rect);
        m_kept = std::move(current);
    }
    void Redo() override { Undo(); }
    std::string GetName() const override { return "画像の削除"; }
    // A fixed, recognisable number, so the cut test can tell that the undo list counts the size of
    // the delete and nothing on top.
    int64_t GetSize(bool) override { return 1234; }

private:
    CRect m_rect;
    // Holds whichever pixels are not on the layer at the moment: the old ones after Execute or
    // Redo, the filled ones after Undo.
    std::unique_ptr<CImageCompData> m_kept = std::make_unique<CImageCompData>();
};

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The formats have to be registered before the tests look them up with GetClipboardFormat.
        // The error text below is static, so a message from an earlier test would otherwise still
        // be there.
        RegisterClipboardFormats();
        CUndoRedoCommand::LastError().clear();
        // Layer 0 (top, the edit layer): a diagonal of 7 on background 0.
        // Layer 1 (bottom, selected): all 5 with a 9 at (3, 0).
        CLayer& top = view.Layer(0);
        std::memset(top.GetPixels(), 0, 16);
        for (int i = 0; i < 4; ++i) top.GetPixels()[i * 4 + i] = 7;
        view.AddLayer(5);
        view.Layer(1).GetPixels()[3] = 9;
        view.Layer(1).SetSelected(true);
        view.Layer(1).SetName("下のレイヤ");
        // The pixels were written straight into the layers, not through the engine, so it is reset
        // to start from them.
        view.engine->ResetAll(false);
    }
    bool Copy(int mode) { return view.undoList.Execute(std::make_unique<CUndoRedoImageCopy>(mode, &view), true); }
    // Gives both layers the same rectangle with every cell selected. The mask is laid out relative
    // to the rectangle, so a test that wants a hole clears mask cell 0 for the rectangle's top
    // left pixel. The last argument of Create, 1, is the bytes per pixel of the 8-bit view.
    void Select(const CRect& rect) {
        for (int i = 0; i < 2; ++i) {
            view.Layer(i).GetSelection().Create(rect, nullptr, 1);
            std::memset(view.Layer(i).GetSelection().GetMask(), 1, view.Layer(i).GetSelection().GetCellCount());
        }
        view.engine->ResetAll(false);
    }
    // The clipboard's bitmap, or an empty one.
    const CDib& ClipboardDib() {
        CClipboard clipboard;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(clipboard.Open());
        EXPECT_TRUE(ReadClipboardDib(clipboard, m_dib, error)) << error;
        return m_dib;
    }

    RecordingHost host;
    // At 4 x 4 pixels and 8 bits a layer is 16 bytes, the size the tests below count on.
    UndoTestView view{4, 4, 8};

private:
    // ClipboardDib returns a reference to this member, so a further call overwrites the bitmap a
    // test still refers to.
    CDib m_dib;
};

TEST_F(CopyTest, TargetLayersGoOutAsBitmapLayerImagesAndProperties) {
    ASSERT_TRUE(Copy(CUndoRedoImageCopy::kTargetLayers));
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);  // not recorded
    EXPECT_EQ(view.modifiedSteps, 0);

    const std::vector<uint8_t> block = ClipboardBytes(GetClipboardFormat(kCfImageLayer));
    ASSERT_GT(block.size(), 16u);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 14), "CB_IMAGE_LAYER");
    // The count is stored low byte first after the 14 tag bytes, which makes a header of 16 bytes;
    // the records start right behind it.
    EXPECT_EQ(block[14] | block[15] << 8, 2);
    CMemFile file(block.data() + 16, block.size() - 16);
    CFileOperator op(&file);
    for (int layer = 0; layer < 2; ++layer) {  // increasing layer index
        CCompData record;
        // The records carry no layer index. Each read moves the file on to the next one, so the
        // order alone says which layer it is.
        record.Read(op);
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(record.Decompress(pixels));
        ASSERT_EQ(pixels.size(), 16u);
        EXPECT_EQ(pixels, view.Pixels(layer)) << layer;
    }
    EXPECT_EQ(op.ReadDword(), 1u);  // drawing colour
    EXPECT_EQ(op.ReadDword(), 0u);  // background colour
    // Nothing may be left over after the two colours.
    EXPECT_EQ(file.GetPosition(), file.GetLength());
    EXPECT_EQ(block.size(), 16 + file.GetLength());  // allocated at exactly its contents

    // The bitmap shows the lower index on top, over the palette.
    const CDib& dib = ClipboardDib();
    ASSERT_EQ(dib.GetWidth(), 4);
    ASSERT_EQ(dib.GetBits(), 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dib.GetRow(y)[x], x == y ? 7 : (x == 3 && y == 0) ? 9 : 5) << x << "," << y;
    EXPECT_EQ(dib.GetColor(7).rgbRed, 7);

    // The properties: one chunk 0 per layer, lower index first.
    const std::vector<uint8_t> info = ClipboardBytes(GetClipboardFormat(kCfLayerInfo));
    ASSERT_GE(info.size(), 4u);
    // The leading length does not count its own four bytes.
    EXPECT_EQ(Dword(info.data()), info.size() - 4);
    CMemFile infoFile(info.data() + 4, info.size() - 4);
    CFileOperator infoOp(&infoFile);
    std::vector<std::string> names;
    infoOp.ReadChunks(uint32_t(info.size() - 4), [&](CFileOperator& reader, uint16_t tag, uint32_t size) {
        EXPECT_EQ(tag, 0);
        CLayer layer;
        layer.ReadInfoChunks(reader, size);
        names.push_back(layer.GetName());
    });
    EXPECT_EQ(names, (std::vector<std::string>{view.Layer(0).GetName(), "下のレイヤ"}));
    // No selection exists in this test, so there must be no mask block either.
    EXPECT_TRUE(ClipboardBytes(GetClipboardFormat(kCfImageSelectionMask)).empty());
}

TEST_F(CopyTest, SelectionGoesOutAsBitmapLayerImagesAndMaskButNoProperties) {
    // Right and bottom are exclusive, so this is 3 x 2 cells, x from 1 to 3. The size passed to
    // the reader and the six-byte images below follow from it.
    Select(CRect(1, 0, 4, 2));
    view.Layer(0).GetSelection().GetMask()[0] = 0;  // cell (1, 0)
    view.Layer(1).GetSelection().GetMask()[0] = 0;
    ASSERT_TRUE(Copy(CUndoRedoImageCopy::kTargetLayers));

    std::vector<std::vector<uint8_t>> images;
    std::string error;
    {
        // The braces end this object's life before ClipboardDib opens the clipboard again.
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        ASSERT_TRUE(ReadClipboardLayerImages(clipboard, CSize(3, 2), images, nullptr, nullptr, error)) << error;
    }
    ASSERT_EQ(images.size(), 2u);
    // Unselected cells hold the background colour.
    EXPECT_EQ(images[0], (std::vector<uint8_t>{0, 0, 0, 7, 0, 0}));
    // Row by row: the unselected (1, 0) became 0, then come 5 and the 9 from (3, 0), then three 5s
    // from the second row.
    EXPECT_EQ(images[1], (std::vector<uint8_t>{0, 5, 9, 5, 5, 5}));
    const CDib& dib = ClipboardDib();
    ASSERT_EQ(dib.GetWidth(), 3);
    // Cell (1, 0) is unselected in both layers and stays background. In the next row the 7 of the
    // top layer's diagonal at (1, 1) covers the 5 below it.
    EXPECT_EQ(std::vector<uint8_t>(dib.GetRow(0), dib.GetRow(0) + 3), (std::vector<uint8_t>{0, 5, 9}));
    EXPECT_EQ(std::vector<uint8_t>(dib.GetRow(1), dib.GetRow(1) + 3), (std::vector<uint8_t>{7, 5, 5}));
    EXPECT_TRUE(ClipboardBytes(GetClipboardFormat(kCfLayerInfo)).empty());

    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    std::vector<uint8_t> mask;
    CRect rect;
    ASSERT_TRUE(ReadSelectionMaskFromClipboard(clipboard, mask, rect));
    EXPECT_EQ(rect, CRect(1, 0, 4, 2));
    EXPECT_EQ(mask, (std::vector<uint8_t>{0, 1, 1, 1, 1, 1}));
}

TEST_F(CopyTest, LayerSelectedAfterTheSelectionWasMadeIsCopiedThroughTheEditMask) {
    // Only layer 0 gets a selection; layer 1 is a selected layer without a mask of its own. Its
    // copy must still be cut to these 2 x 2 cells, so its 9 at (3, 0) does not appear.
    view.Layer(0).GetSelection().Create(CRect(0, 0, 2, 2), nullptr, 1);
    std::memset(view.Layer(0).GetSelection().GetMask(), 1, 4);
    view.engine->ResetAll(false);
    ASSERT_TRUE(Copy(CUndoRedoImageCopy::kTargetLayers));
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    std::vector<std::vector<uint8_t>> images;
    std::string error;
    ASSERT_TRUE(ReadClipboardLayerImages(clipboard, CSize(2, 2), images, nullptr, nullptr, error));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[1], (std::vector<uint8_t>{5, 5, 5, 5}));
}

TEST_F(CopyTest, MergedModesWriteOnlyTheBitmap) {
    view.Layer(0).SetVisible(false);
    view.engine->ResetAll(false);
    ASSERT_TRUE(Copy(CUndoRedoImageCopy::kVisibleMerged));
    EXPECT_TRUE(ClipboardBytes(GetClipboardFormat(kCfImageLayer)).empty());
    // Pixel (1, 1) tells the modes apart: the top layer has 7 there and the lower one 5. The
    // all-merged copy below must show the 7 although the layer is still hidden.
    EXPECT_EQ(ClipboardDib().GetRow(1)[1], 5);  // the hidden top layer is not in it

    ASSERT_TRUE(Copy(CUndoRedoImageCopy::kAllMerged));
    EXPECT_EQ(ClipboardDib().GetRow(1)[1], 7);
    EXPECT_TRUE(ClipboardBytes(GetClipboardFormat(kCfLayerInfo)).empty());
}

TEST_F(CopyTest, TrueColourBitmapCarriesTheColours) {
    // Uses a view of its own, as the fixture's is indexed. A row of two pixels has six colour
    // bytes, and only these are compared, because bitmap rows are padded to a multiple of four.
    UndoTestView rgb(2, 1, 24);
    uint8_t* p = rgb.Layer(0).GetPixels();
    const uint8_t pixels[6] = {10, 20, 30, 40, 50, 60};
    std::memcpy(p, pixels, 6);
    ASSERT_TRUE(rgb.undoList.Execute(std::make_unique<CUndoRedoImageCopy>(0, &rgb), true));
    const CDib& dib = ClipboardDib();
    ASSERT_EQ(dib.GetBits(), 24);
    EXPECT_EQ(std::vector<uint8_t>(dib.GetRow(0), dib.GetRow(0) + 6), std::vector<uint8_t>(pixels, pixels + 6));
}

TEST_F(CopyTest, NothingToCopyAndClosedClipboardAreRefusedWithTheirMessages) {
    // With both layers hidden, the visible-merged mode has nothing to draw from.
    view.Layer(0).SetVisible(false);
    view.Layer(1).SetVisible(false);
    EXPECT_FALSE(Copy(CUndoRedoImageCopy::kVisibleMerged));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "コピー対象のイメージが有りません。");

    struct ClosedClipboard : IClipboard {
        bool Open() override { return false; }
        void Close() override {}
        bool Empty() override { return false; }
        bool SetData(const std::string&, const uint8_t*, size_t) override { return false; }
        bool GetData(const std::string&, std::vector<uint8_t>&) override { return false; }
        bool IsFormatAvailable(const std::string&) override { return false; }
        int CountFormats() override { return 0; }
    } closed;
    // The stub lives on this function's stack, so the previous clipboard has to be set back before
    // the test ends. The check in between is an EXPECT for that reason: a failing ASSERT would
    // return and leave the stub installed.
    IClipboard* previous = SetClipboard(&closed);
    EXPECT_FALSE(Copy(CUndoRedoImageCopy::kTargetLayers));
    SetClipboard(previous);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].text, "クリップボードのオープンに失敗しました。");
}

TEST_F(CopyTest, CutCopiesThenRecordsTheDeleteAsOneStep) {
    view.makeDelete = [&] { return std::make_unique<TestDelete>(&view); };
    const std::vector<uint8_t> before = view.Pixels(0);
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoImageCut>(&view), true));
    // The 7 at the top left shows that the copy was taken before the delete cleared the layer.
    EXPECT_EQ(ClipboardDib().GetRow(0)[0], 7);
    EXPECT_EQ(view.Pixels(0), std::vector<uint8_t>(16, 0));
    ASSERT_EQ(view.undoList.GetUndoCount(), 1);
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "画像の切り取り");
    // Exactly the size TestDelete reports, so the copy half of the cut adds nothing to the undo
    // memory.
    EXPECT_EQ(view.undoList.GetTotalSize(), 1234);
    view.undoList.Undo();
    EXPECT_EQ(view.Pixels(0), before);
    view.undoList.Redo();
    EXPECT_EQ(view.Pixels(0), std::vector<uint8_t>(16, 0));
}

TEST_F(CopyTest, CutWithNothingToCopyDeletesNothing) {
    // Set when the view asks for a delete command. It must stay false: a copy that fails has to
    // stop the cut before the delete is even created, or pixels would be lost with no copy on the
    // clipboard.
    bool made = false;
    view.makeDelete = [&] {
        made = true;
        return std::make_unique<TestDelete>(&view);
    };
    // Takes away the current layer, and the next line the selected one, so no layer is left as a
    // target.
    view.Page().GetLayers().ClearCurrent();
    view.Layer(1).SetSelected(false);
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoImageCut>(&view), true));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "コピー対象のイメージが有りません。");
    EXPECT_FALSE(made);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
}

// Damaged "Ruvo2ImageLayer" blocks: each is refused before anything is
// inflated into a buffer of the wrong size.
std::vector<uint8_t> Record(size_t size, uint8_t value) {
    // Builds one record as the reader expects it: compressed size, uncompressed size, then the
    // data. Both sizes are true, so Record(10, 1) inflates correctly and is wrong only in its
    // length for a 4 x 4 image.
    std::vector<uint8_t> pixels(size, value);
    CCompData block;
    block.Compress(pixels.data(), pixels.size());
    const uint32_t sizes[2] = {uint32_t(block.GetCompressedSize()), uint32_t(block.GetUncompressedSize())};
    std::vector<uint8_t> bytes(8 + sizes[0]);
    std::memcpy(bytes.data(), sizes, 8);
    std::memcpy(bytes.data() + 8, block.GetData(), sizes[0]);
    return bytes;
}

// Joins the 14 tag bytes, the count with its low byte first, the records and, if wanted, eight
// zero bytes for the two colours. The count is not taken from the records, so a test can make it
// disagree with them.
std::vector<uint8_t> LayerBlock(uint16_t count, const std::vector<std::vector<uint8_t>>& records, bool colours) {
    std::vector<uint8_t> bytes(ClipboardFormatTag(GetClipboardFormat(kCfImageLayer)),
                               ClipboardFormatTag(GetClipboardFormat(kCfImageLayer)) + 14);
    bytes.push_back(uint8_t(count));
    bytes.push_back(uint8_t(count >> 8));
    for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    if (colours) bytes.insert(bytes.end(), 8, 0);
    return bytes;
}

TEST_F(CopyTest, DamagedLayerImageBlocksAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
    };
    // For 4 x 4 pixels a record may be 16 bytes (indexed) or 48 (three bytes per pixel), the same
    // for all records of a block. Ten bytes fit neither. A count of 3 with two records leaves only
    // the eight colour bytes where the third should be.
    const std::vector<Case> cases = {
        {"no count", LayerBlock(0, {}, false)},
        {"count beyond the records", LayerBlock(3, {Record(16, 1), Record(16, 2)}, true)},
        {"count far beyond the block", LayerBlock(65535, {Record(16, 1)}, true)},
        {"record of another size", LayerBlock(1, {Record(10, 1)}, true)},
        {"records of different sizes", LayerBlock(2, {Record(16, 1), Record(48, 2)}, true)},
        {"colours missing", LayerBlock(1, {Record(16, 1)}, false)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block = c.block;
        // Cuts the block after 15 bytes, in the middle of the two-byte count.
        if (std::string(c.what) == "no count") block.resize(15);
        PutClipboardBytes(GetClipboardFormat(kCfImageLayer), block);
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        // Starts with an image in it, so finding it empty afterwards proves that a failed read
        // clears the output.
        std::vector<std::vector<uint8_t>> images{{1}};
        std::string error;
        EXPECT_FALSE(ReadClipboardLayerImages(clipboard, CSize(4, 4), images, nullptr, nullptr, error)) << c.what;
        EXPECT_TRUE(images.empty()) << c.what;
        EXPECT_EQ(error, "データのやりくりに失敗したようです") << c.what;
    }
    // A sound block of three-byte images reads, with its colours.
    PutClipboardBytes(GetClipboardFormat(kCfImageLayer), LayerBlock(1, {Record(48, 3)}, true));
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    std::vector<std::vector<uint8_t>> images;
    std::string error;
    // Both start at 1 because the block holds zeros; a reader that left them alone would fail the
    // checks below.
    uint32_t draw = 1, back = 1;
    ASSERT_TRUE(ReadClipboardLayerImages(clipboard, CSize(4, 4), images, &draw, &back, error));
    EXPECT_EQ(images, std::vector<std::vector<uint8_t>>{std::vector<uint8_t>(48, 3)});
    EXPECT_EQ(draw, 0u);
    EXPECT_EQ(back, 0u);
}

TEST_F(CopyTest, MissingLayerImagesAreNoError) {
    // Puts some other format on the clipboard, so the layer images are absent, not damaged. The
    // reader returns false in both cases; only the empty error text tells the caller that nothing
    // is wrong.
    PutClipboardBytes(GetClipboardFormat(kCfLayerInfo), {0, 0, 0, 0});
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    std::vector<std::vector<uint8_t>> images;
    std::string error;
    EXPECT_FALSE(ReadClipboardLayerImages(clipboard, CSize(4, 4), images, nullptr, nullptr, error));
    EXPECT_TRUE(error.empty());
}

TEST_F(CopyTest, ClipboardBitmapIsCheckedBeforeUse) {
    struct Case {
        std::vector<uint8_t> bytes;
        CSize limit;
        const char* error;
    };
    ASSERT_TRUE(Copy(CUndoRedoImageCopy::kAllMerged));
    const std::vector<uint8_t> good = ClipboardBytes(ClipboardFormatDib());
    ASSERT_FALSE(good.empty());
    // The bitmap header takes 40 bytes, so a cut at 50 leaves it whole but ends inside the colour
    // table that an 8-bit bitmap needs.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 50);
    // The second case is a sound 4 x 4 bitmap that only breaks the 3 x 3 limit, so the size check
    // is seen apart from the damage check, each with its own message.
    for (const Case& c : {Case{truncated, CSize(8000, 8000), "クリップボードのデータが異常です。"},
                          Case{good, CSize(3, 3), "画像のサイズが大きすぎます。"}}) {
        PutClipboardBytes(ClipboardFormatDib(), c.bytes);
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        CDib dib;
        std::string error;
        EXPECT_FALSE(ReadClipboardDib(clipboard, dib, error, c.limit));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(dib.IsEmpty());
    }
    // Replaces the bitmap by another format. Unlike missing layer images, a missing bitmap is an
    // error with its own text.
    PutClipboardBytes(GetClipboardFormat(kCfLayerInfo), {0, 0, 0, 0});
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    CDib dib;
    std::string error;
    EXPECT_FALSE(ReadClipboardDib(clipboard, dib, error));
    EXPECT_EQ(error, "クリップボードのデータ（CF_DIB）の取得に失敗しました。");
}

}  // namespace
