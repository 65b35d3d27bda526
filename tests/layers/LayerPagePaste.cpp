// Layers and pages through the clipboard: what the payloads hold, where the
// pastes put things and how they convert them, undo and redo against the
// document stream, and the refusal of blocks that are not good payloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../undo/UndoTestView.h"
#include "RecordingHost.h"
#include "core/CClipboard.h"
#include "core/ClipboardFormats.h"
#include "layers/CUndoRedoLayerPaste.h"
#include "layers/LayerPageClipboard.h"
#include "layers/LayerPanelSettings.h"
#include "platform/CFile.h"
#include "undo/CUndoRedoImagePaste.h"

namespace {

std::vector<uint8_t> Stream(CRuvo2Data& data) {
    CMemFile file;
    // EXPECT rather than ASSERT, because an ASSERT needs a function that returns void.
    EXPECT_TRUE(data.WriteNativeStream(file));
    return file.Data();
}

// Writes the bytes as they are, without a document behind them, so a test can place a block that
// is not a good payload. A failed ASSERT leaves only this helper; the caller goes on.
void PutBlock(int formatId, const std::vector<uint8_t>& bytes) {
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
    ASSERT_TRUE(
        WriteClipboardBlock(clipboard, GetClipboardFormat(ClipboardFormatId(formatId)), bytes.data(), bytes.size()));
}

// A document of one page with the given layer fills; palette a grey ramp.
std::unique_ptr<CRuvo2Data> MakeClip(int w, int h, int depth, const std::vector<uint32_t>& fills) {
    auto clip = std::make_unique<CRuvo2Data>();
    EXPECT_TRUE(clip->Create(w, h, depth, 256, 0, true));
    CRuvo2Palette& palette = *clip->GetPalette(0);
    // Index i gets the grey (i, i, i), so an index can be told from its colour and the other way
    // round: grey 0x46 is index 70.
    for (int i = 0; i < 256; ++i) std::fill(palette.GetColor(i), palette.GetColor(i) + 3, uint8_t(i));
    palette.RebuildColorTable();
    CPage& page = *clip->GetPage(0);
    for (size_t i = 0; i < fills.size(); ++i) {
        // A new document already has layer 0, so only the later fills add one.
        if (i > 0) page.AddLayer(int(i));
        CLayer& layer = *page.GetLayer(int(i));
        layer.SetName("clip" + std::to_string(i));
        const int bpp = layer.GetBytesPerPixel();
        // The fill goes in low byte first, one byte per channel: 0x464646 gives 0x46 three times
        // at 24 bits, while an 8-bit layer takes just the lowest byte, so {1, 2, 3} are plain
        // indices. Rows follow each other without padding.
        for (int p = 0; p < w * h; ++p)
            for (int b = 0; b < bpp; ++b) layer.GetPixels()[p * bpp + b] = uint8_t(fills[i] >> (8 * b));
    }
    return clip;
}

class LayerPagePaste : public ::testing::Test {
protected:
    LayerPagePaste() : view(8, 8, 8) {}
    void SetUp() override {
        RegisterClipboardFormats();
        // The panel and paste settings and the last error are shared by the whole process, so each
        // test starts from fresh ones.
        GetLayerPanelSettings() = LayerPanelSettings();
        GetPasteSettings() = PasteSettings();
        CUndoRedoCommand::LastError().clear();
        // With the first layer that makes six; the edit layer at index 4 holds 50, which the tests
        // use to find it again after a paste.
        for (uint8_t fill : {20, 30, 40, 50, 60}) view.AddLayer(fill);
        view.Page().GetLayers().SetCurrentIndex(4);
        view.engine->ResetAll(false);
    }
    bool PasteLayers() { return view.undoList.Execute(std::make_unique<CUndoRedoLayerPaste>(&view), true); }
    bool PastePages() { return view.undoList.Execute(std::make_unique<CUndoRedoPagePaste>(&view), true); }
    void Put(int formatId, CRuvo2Data& clip) {
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        ASSERT_TRUE(WriteDocumentToClipboard(clipboard, GetClipboardFormat(ClipboardFormatId(formatId)), clip));
    }

    RecordingHost host;
    UndoTestView view;
};

TEST_F(LayerPagePaste, LayerPayloadHoldsTheTargetsTopFirstNoneSelected) {
    // The targets are the selected layer 1 and the edit layer 4. The lock set on layer 1 has to
    // travel with it, while the selection must not.
    view.Layer(1).SetSelected(true);
    view.Layer(1).SetLock(true);
    std::unique_ptr<CRuvo2Data> payload = MakeLayerPayload(view.data);
    ASSERT_TRUE(payload);
    ASSERT_EQ(payload->GetPageCount(), 1);
    ASSERT_EQ(payload->GetPaletteCount(), 1);
    const CPage& page = *payload->GetPage(0);
    ASSERT_EQ(page.GetLayerCount(), 2);
    EXPECT_EQ(page.GetLayer(0)->GetName(), view.Layer(1).GetName());
    EXPECT_EQ(page.GetLayer(1)->GetName(), view.Layer(4).GetName());
    EXPECT_TRUE(page.GetLayer(0)->IsLocked());
    EXPECT_FALSE(page.GetLayer(0)->IsSelected());
    EXPECT_FALSE(page.GetLayer(1)->IsSelected());
    EXPECT_EQ(page.GetLayer(1)->GetPixels()[0], 50);

    // Through the clipboard and back as the paste reads it.
    ASSERT_TRUE(CopyLayersToClipboard(view.data));
    // A layer copy offers the layer format alone, so a page paste finds nothing to take.
    EXPECT_TRUE(IsLayerPagePayloadAvailable(kCfLayer));
    EXPECT_FALSE(IsLayerPagePayloadAvailable(kCfPage));
    CRuvo2Data read;
    std::string error;
    ASSERT_TRUE(ReadLayerPagePayload(kCfLayer, read, error)) << error;
    EXPECT_EQ(read.GetPage(0)->GetLayerCount(), 2);
}

TEST_F(LayerPagePaste, PagePayloadCarriesTheUsedPalettesInSourceOrder) {
    // No page is selected yet, so the payload is the edit page with its one palette.
    std::unique_ptr<CRuvo2Data> only = MakePagePayload(view.data);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->GetPageCount(), 1);
    EXPECT_EQ(only->GetPaletteCount(), 1);

    view.data.InsertNewPage(1, 4, 4);
    view.data.InsertNewPage(2, 8, 8);
    view.data.InsertNewPalette(1);
    view.data.InsertNewPalette(2);
    view.data.GetPages().SetCurrentIndex(0);
    view.data.GetPalettes().SetCurrentIndex(0);
    // Per-page palettes make the link of each page count. Pages 0 and 2 use palette 2 and page 1
    // uses palette 0, which leaves palette 1 unused.
    view.data.SetPerPagePalettes(true);
    const int links[] = {2, 0, 2};
    for (int i = 0; i < 3; ++i) {
        view.data.GetPage(i)->GetPaletteLink().Set(links[i], links[i]);
        view.data.GetPage(i)->SetSelected(true);
    }
    std::unique_ptr<CRuvo2Data> payload = MakePagePayload(view.data);
    ASSERT_TRUE(payload);
    ASSERT_EQ(payload->GetPageCount(), 3);
    ASSERT_EQ(payload->GetPaletteCount(), 2);
    // Page 0 asks for palette 2 first, but the payload keeps the order of the source: number 0 at
    // position 0 and number 2 at position 1.
    EXPECT_EQ(payload->GetPalette(0)->GetNumber(), 0);
    EXPECT_EQ(payload->GetPalette(1)->GetNumber(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(payload->GetPage(i)->IsSelected());
        // The links have to be rewritten for the payload: a link of 2 must now lead to position 1,
        // where palette number 2 stands.
        EXPECT_EQ(payload->GetPagePalette(i)->GetNumber(), links[i]) << i;
    }
    // The payload reads back whole: its links stand where its palettes are.
    Put(kCfPage, *payload);
    CRuvo2Data read;
    std::string error;
    ASSERT_TRUE(ReadLayerPagePayload(kCfPage, read, error)) << error;
    EXPECT_EQ(read.GetPage(1)->GetWidth(), 4);
    EXPECT_EQ(read.GetPagePalette(2)->GetNumber(), 2);
}

TEST_F(LayerPagePaste, LayersGoAboveTheEditLayerAndUndoRedoExactly) {
    std::unique_ptr<CRuvo2Data> clip = MakeClip(8, 8, 8, {1, 2, 3});
    clip->GetPage(0)->GetLayer(1)->SetGrouped(true);
    Put(kCfLayer, *clip);
    const std::vector<uint8_t> before = Stream(view.data);
    const int count = view.Page().GetLayerCount();

    ASSERT_TRUE(PasteLayers()) << CUndoRedoCommand::LastError();
    ASSERT_EQ(view.Page().GetLayerCount(), count + 3);
    // The clip takes indices 4 to 6 from the top down, and its first layer becomes the edit layer.
    // The old one moves from 4 to 7.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view.Layer(4 + i).GetName(), "clip" + std::to_string(i));
        EXPECT_EQ(view.Layer(4 + i).GetPixels()[0], i + 1);
    }
    EXPECT_TRUE(view.Layer(5).IsGrouped());
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 4);
    for (int i = 0; i < view.Page().GetLayerCount(); ++i) EXPECT_EQ(view.Layer(i).IsSelected(), false) << i;
    EXPECT_EQ(view.Layer(7).GetPixels()[0], 50);  // the old edit layer, moved down
    const std::vector<uint8_t> once = Stream(view.data);

    // A second step on top lets undo and redo be checked against three separate states.
    ASSERT_TRUE(PasteLayers());
    const std::vector<uint8_t> twice = Stream(view.data);
    std::vector<int> numbers;
    for (int i = 0; i < view.Page().GetLayerCount(); ++i) numbers.push_back(view.Layer(i).GetNumber());

    view.undoList.Undo();
    EXPECT_EQ(Stream(view.data), once);
    view.undoList.Undo();
    EXPECT_EQ(Stream(view.data), before);
    view.undoList.Redo();
    EXPECT_EQ(Stream(view.data), once);
    view.undoList.Redo();
    EXPECT_EQ(Stream(view.data), twice);
    // Redo must bring back the same layer numbers, not count on to new ones.
    for (int i = 0; i < view.Page().GetLayerCount(); ++i) EXPECT_EQ(view.Layer(i).GetNumber(), numbers[size_t(i)]);
}

TEST_F(LayerPagePaste, TrueColourLayersMapToThePaletteCutOrFilledByThePage) {
    // 12 x 4 (wider: cut at the border) and 4 x 4 (smaller: the rest stays back colour).
    std::unique_ptr<CRuvo2Data> wide = MakeClip(12, 4, 24, {0x464646});
    Put(kCfLayer, *wide);
    ASSERT_TRUE(PasteLayers()) << CUndoRedoCommand::LastError();
    const CLayer& pasted = view.Layer(4);
    EXPECT_EQ(pasted.GetPixels()[7], 0x46);          // (7, 0): cut at the right border
    EXPECT_EQ(pasted.GetPixels()[8 * 3 + 7], 0x46);  // (7, 3)
    EXPECT_EQ(pasted.GetPixels()[8 * 4], 0);         // (0, 4): below the clipboard layer, back colour

    // With the index rule on, an 8-bit source keeps indices whose colours
    // agree; otherwise the lowest index of the nearest colour wins.
    std::unique_ptr<CRuvo2Data> indexed = MakeClip(2, 2, 8, {9});
    // Index 3 is recoloured to (9, 9, 9), the colour of index 9 in the clip. The palette is
    // changed directly, so its table and those of the editor have to be rebuilt before the paste
    // looks for colours.
    CRuvo2Palette& palette = *view.data.GetPalette(0);
    std::fill(palette.GetColor(3), palette.GetColor(3) + 3, uint8_t(9));  // index 3 equals index 9
    palette.RebuildColorTable();
    view.paletteEditor->RebuildColorTables();
    for (bool priority : {false, true}) {
        GetPasteSettings().indexPriority = priority;
        Put(kCfLayer, *indexed);
        ASSERT_TRUE(PasteLayers());
        // Source index 9 finds an exact match at 3 and at 9. Without the rule the lower index 3 is
        // taken; with it, index 9 has the same colour in both palettes and stays.
        EXPECT_EQ(view.Layer(4).GetPixels()[0], priority ? 9 : 3) << priority;
        EXPECT_EQ(view.Layer(4).GetPixels()[3 * 8 + 3], 0) << priority;  // outside the 2 x 2 layer
    }
}

TEST_F(LayerPagePaste, FifteenAndSixteenBitLayersAndPagesComeBackPixelForPixel) {
    // An odd width, so a 15- or 16-bit section's rows carry padding; every
    // pixel a colour of its own, held exactly at the document's precision.
    for (int depth : {15, 16}) {
        SCOPED_TRACE(depth);
        UndoTestView source(7, 3, depth);
        CLayer& layer = *source.data.GetPage(0)->GetLayer(0);
        ASSERT_EQ(layer.GetBytesPerPixel(), 3);
        const int count = layer.GetWidth() * layer.GetHeight();
        for (int i = 0; i < count; ++i) {
            uint8_t* p = layer.GetPixels() + size_t(i) * 3;
            // i runs from 0 to 20: the first two bytes wrap at 256, the third falls from 255 to
            // 35. Pixel 0 is (5, 13, 255) and pixel 1 is (42, 104, 244) before rounding.
            p[0] = uint8_t(i * 37 + 5);
            p[1] = uint8_t(i * 91 + 13);
            p[2] = uint8_t(255 - i * 11);
        }
        // Rounded first, because the comparison is with what the document can hold; a finer value
        // would come back changed even from a correct round trip.
        source.data.GetColorPrecision().QuantizeRgbArray(layer.GetPixels(), count);
        const std::vector<uint8_t> pixels(layer.GetPixels(), layer.GetPixels() + size_t(count) * 3);
        // Guards the test itself: if neighbours were equal after rounding, shifted pixels could go
        // unnoticed.
        ASSERT_NE(pixels[0], pixels[3]);

        // The layer pasted back above itself.
        ASSERT_TRUE(CopyLayersToClipboard(source.data));
        ASSERT_TRUE(source.undoList.Execute(std::make_unique<CUndoRedoLayerPaste>(&source), true))
            << CUndoRedoCommand::LastError();
        ASSERT_EQ(source.data.GetPage(0)->GetLayerCount(), 2);
        const CLayer& pasted = *source.data.GetPage(0)->GetLayer(0);
        EXPECT_EQ(std::vector<uint8_t>(pasted.GetPixels(), pasted.GetPixels() + size_t(count) * 3), pixels);

        // The page pasted into a new document of the same depth.
        ASSERT_TRUE(CopyPagesToClipboard(source.data));
        UndoTestView target(4, 4, depth);
        ASSERT_TRUE(target.undoList.Execute(std::make_unique<CUndoRedoPagePaste>(&target), true))
            << CUndoRedoCommand::LastError();
        ASSERT_EQ(target.data.GetPageCount(), 2);
        const CPage& page = *target.data.GetPage(1);
        ASSERT_EQ(page.GetWidth(), 7);
        ASSERT_EQ(page.GetLayerCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const CLayer& copied = *page.GetLayer(i);
            EXPECT_EQ(std::vector<uint8_t>(copied.GetPixels(), copied.GetPixels() + size_t(count) * 3), pixels)
                << "layer " << i;
        }
    }
}

TEST_F(LayerPagePaste, PagesFollowTheEditPageWithTheirSizesAndUndoRestoresTheStream) {
    view.data.InsertNewPage(1, 8, 8);
    view.data.GetPages().SetCurrentIndex(0);
    // Two pages of different sizes. Page 0 holds a grouped layer and page 1 is itself grouped and
    // named, so the attributes of both levels are checked.
    auto clip = MakeClip(5, 3, 8, {11, 12});
    clip->GetPage(0)->GetLayer(1)->SetGrouped(true);
    clip->InsertNewPage(1, 6, 2);
    clip->GetPage(1)->SetGrouped(true);
    clip->GetPage(1)->SetName("second");
    clip->GetPages().SetCurrentIndex(0);
    Put(kCfPage, *clip);
    const std::vector<uint8_t> before = Stream(view.data);
    // Pasted pages take their numbers from the document's page counter: the first gets its value,
    // the second the next.
    const int32_t counter = view.data.GetPageCounter();

    ASSERT_TRUE(PastePages()) << CUndoRedoCommand::LastError();
    ASSERT_EQ(view.data.GetPageCount(), 4);
    // The edit page moves to the first pasted one; the former page 1 is pushed to index 3.
    EXPECT_EQ(view.data.GetCurrentPageIndex(), 1);
    const CPage& first = *view.data.GetPage(1);
    const CPage& second = *view.data.GetPage(2);
    EXPECT_EQ(first.GetWidth(), 5);
    EXPECT_EQ(first.GetHeight(), 3);
    EXPECT_EQ(first.GetLayerCount(), 2);
    EXPECT_EQ(first.GetLayer(1)->GetPixels()[0], 12);
    EXPECT_TRUE(first.GetLayer(1)->IsGrouped());
    EXPECT_EQ(second.GetWidth(), 6);
    EXPECT_EQ(second.GetName(), "second");
    EXPECT_TRUE(second.IsGrouped());
    EXPECT_EQ(first.GetNumber(), counter);
    EXPECT_EQ(second.GetNumber(), counter + 1);
    const std::vector<uint8_t> pasted = Stream(view.data);

    view.undoList.Undo();
    EXPECT_EQ(Stream(view.data), before);
    view.undoList.Redo();
    EXPECT_EQ(Stream(view.data), pasted);
    EXPECT_TRUE(view.data.GetPage(1)->GetLayer(1)->IsGrouped());

    // Inserted at 0 a grouped page is not grouped: nothing above it to group with.
    auto grouped = MakeClip(4, 4, 8, {1});
    grouped->GetPage(0)->SetGrouped(true);
    // The last argument is the insert position. Page 3 serves only as a target for the attributes
    // here.
    CUndoRedoPagePaste::CopyPageAttributes(*view.data.GetPage(3), *grouped->GetPage(0), 0);
    EXPECT_FALSE(view.data.GetPage(3)->IsGrouped());
}

TEST_F(LayerPagePaste, DamagedOrOversizedPageBlocksAreRefusedLeavingTheDocument) {
    auto good = MakeClip(4, 4, 8, {1});
    const std::vector<uint8_t> stream = Stream(*good);
    std::vector<uint8_t> wrongMagic = stream;
    wrongMagic[0] = 'X';
    CRuvo2Data empty;
    ASSERT_TRUE(empty.Create(4, 4, 8, 256, 0, false));
    // Given a palette, so that the missing page is what sets this block apart.
    empty.InsertNewPalette(0);
    auto huge = MakeClip(9000, 9000, 8, {0});
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut", std::vector<uint8_t>(stream.begin(), stream.begin() + long(stream.size() / 2))},
        {"wrong magic", wrongMagic},
        {"no pages", Stream(empty)},
        {"9000 x 9000", Stream(*huge)},
    };
    // The bytes are already copied into cases, so the 81 million pixels of the document can go
    // before the pastes start.
    huge.reset();
    const std::vector<uint8_t> before = Stream(view.data);
    for (const auto& c : cases) {
        PutBlock(kCfPage, c.bytes);
        // The boxes are cleared each time, so one box means one message for this block. A refused
        // paste also adds no undo step.
        host.boxes.clear();
        EXPECT_FALSE(PastePages()) << c.name;
        ASSERT_EQ(host.boxes.size(), 1u) << c.name;
        EXPECT_EQ(host.boxes[0].text, "クリップボードからページ情報の取得が出来ませんでした。") << c.name;
        EXPECT_EQ(Stream(view.data), before) << c.name;
        EXPECT_EQ(view.undoList.GetUndoCount(), 0) << c.name;
    }
    // The layer paste has a message of its own for the same damaged bytes.
    PutBlock(kCfLayer, wrongMagic);
    EXPECT_FALSE(PasteLayers());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "クリップボードからレイヤ情報の取得が出来ませんでした。");
}

}  // namespace
