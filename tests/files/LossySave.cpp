// Saving with a format that cannot keep every page or the layers: the
// document's own save and the exporter's.
#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerList.h"
#include "core/IRuvo2DocHost.h"
#include "files/CRuvo2DataExporter.h"
#include "files/CSerializerImagePng.h"
#include "files/CSerializerImageRuvo2Entry.h"
#include "files/ImageSerializers.h"
#include "files/LossySave.h"

namespace {

// Checks what happens when a document is saved in a format that holds less than the document does.
// The same three-page document goes through CRuvo2Doc::Save and through CRuvo2DataExporter, with
// RecordingHost answering the warning: No must leave the disk untouched, Yes must write the edit
// page merged, and the document keeps its pages and layers. The later tests call the parts
// directly: ListSaveLosses for the wording, ConfirmLossySave for the question and BuildSaveCopy
// for the reduced copy. Answers are set before the save, because the question comes up inside that
// call.
const char kBothLosses[] =
    "この形式では一部の情報を保存する事が出来ません。\n\n"
    "　　・ページは編集ページのみ保存されます。\n"
    "　　・レイヤは全て重なった状態で保存されます。\n"
    "\n\n保存しますか？";

// Three 6 x 4 indexed pages; the second, the edit page, has two layers: a
// top layer that is clear (background index 0) on its left half over a
// bottom layer of colour 3.
struct ThreePages {
    CRuvo2Data data;
    // The checks here are EXPECTs because a gtest ASSERT cannot be used in a constructor.
    ThreePages() {
        EXPECT_TRUE(data.Create(6, 4, 8, 16, 0, true));
        EXPECT_TRUE(data.InsertNewPage(1, 6, 4));
        EXPECT_TRUE(data.InsertNewPage(2, 6, 4));
        // The middle page, so that code which saves the first or the last page by mistake is
        // caught.
        data.GetPages().SetCurrentIndex(1);
        CPage& page = *data.GetCurrentPage();
        EXPECT_TRUE(page.AddLayer(1));
        // Layer 0 is the top one, and the one being edited.
        page.GetLayers().SetCurrentIndex(0);
        for (int i = 0; i < 24; ++i) {
            // i % 6 is the column, so columns 0 to 2 are clear and 3 to 5 hold colour 7. Merged, a
            // row reads 3 3 3 7 7 7, which is what the tests below look for.
            page.GetLayer(0)->GetPixels()[i] = i % 6 < 3 ? 0 : 7;
            page.GetLayer(1)->GetPixels()[i] = 3;
        }
        CRuvo2Palette& palette = *data.GetCurrentPalette();
        // Colours are stored blue, green, red, so [2] is red: colour 5 gets red 50. The values are
        // written in place, and the color table is rebuilt afterwards.
        for (int i = 0; i < 16; ++i) palette.GetColor(i)[2] = uint8_t(i * 10);
        palette.RebuildColorTable();
        // Index 0 is what makes the left half of the top layer clear when the layers are merged.
        data.GetBackColor().m_index = 0;
    }
};

// The application's registry: every image format with the document export
// that RegisterImageSerializers installs.
class RegistryHost : public IRuvo2DocHost {
public:
    RegistryHost() { RegisterImageSerializers(formats, {}); }
    const CSerializerList& GetImageSerializers() const override { return formats; }
    bool CanAddView() const override { return true; }
    // Both dialogs act as cancelled, so a save that opened one would not succeed.
    bool RunNewImageDialog(CDocInitializeOptions&) override { return false; }
    bool RunImageSaveDialog(ImageSaveDialogRequest&) override { return false; }
    void OnDocumentSaved(const std::string& path) override { saved.push_back(path); }

    CSerializerList formats;
    std::vector<std::string> saved;
};

// The document's save of the three pages to path, answering the loss
// warning with answer.
struct SaveThroughDocument {
    TempDir dir;
    ThreePages source;
    RecordingHost ui;
    RegistryHost host;
    // Declared after host, whose reference it is given: members are built in this order and
    // destroyed in reverse, so the host outlives the document.
    CRuvo2Doc doc{host};
    SaveThroughDocument() { doc.InitFromData(source.data, "three"); }
    bool Save(const std::string& path, int answer) {
        // The answer has to be waiting before Save runs, since the question is asked and answered
        // within it.
        ui.Answer(answer);
        doc.SetPathName(path);
        return doc.Save();
    }
};

TEST(LossySave, DocumentSaveListsBothLossesAndWritesNothingOnNo) {
    SaveThroughDocument test;
    const std::string path = test.dir.File("saved.png");
    EXPECT_FALSE(test.Save(path, IDNO));
    ASSERT_EQ(test.ui.boxes.size(), 1u);  // the question, and no error after it
    EXPECT_EQ(test.ui.boxes[0].text, kBothLosses);
    EXPECT_EQ(test.ui.boxes[0].type, unsigned(MB_YESNO | MB_ICONWARNING));
    EXPECT_TRUE(std::filesystem::is_empty(test.dir.Path()));  // no temporary file left either
    // A declined save must not pass for a finished one: the document stays modified and the host
    // hears of no saved file.
    EXPECT_TRUE(test.doc.IsModified());
    EXPECT_TRUE(test.host.saved.empty());

    // Over an existing file: No leaves it byte for byte.
    const std::string existing = test.dir.File("old.png");
    // Three bytes that are no PNG, so any write to the file would show.
    WriteAllBytes(existing, {1, 2, 3});
    EXPECT_FALSE(test.Save(existing, IDNO));
    EXPECT_EQ(ReadAllBytes(existing), (std::vector<uint8_t>{1, 2, 3}));
    // The count runs on from the first save: one question for each attempt.
    EXPECT_EQ(test.ui.boxes.size(), 2u);
}

TEST(LossySave, DocumentSaveWritesTheEditPageMergedOnYes) {
    SaveThroughDocument test;
    const std::string path = test.dir.File("saved.png");
    // The target already exists, so Yes must also replace old content.
    WriteAllBytes(path, {1, 2, 3});
    ASSERT_TRUE(test.Save(path, IDYES));
    ASSERT_EQ(test.ui.boxes.size(), 1u);
    EXPECT_EQ(test.ui.boxes[0].text, kBothLosses);
    EXPECT_FALSE(test.doc.IsModified());
    EXPECT_EQ(test.host.saved, std::vector<std::string>{path});
    CRuvo2Data back;
    CSerializerImagePng png;
    ASSERT_TRUE(png.Read(path, back, false)) << png.GetErrorText();
    EXPECT_EQ(back.GetPageCount(), 1);
    EXPECT_EQ(back.GetColorCount(), 16);
    const uint8_t* pixels = back.GetCurrentPage()->GetEditLayer()->GetPixels();
    // Indices and not colours are compared, so the merge must keep the picture indexed.
    for (int i = 0; i < 24; ++i) ASSERT_EQ(pixels[i], i % 6 < 3 ? 3 : 7) << i;
    // The reduction applies to what is written; the open document still has its three pages and
    // both layers.
    EXPECT_EQ(test.doc.GetData().GetPageCount(), 3);
    EXPECT_EQ(test.doc.GetData().GetCurrentPage()->GetLayerCount(), 2);
    // Exactly one directory entry: the saved file, with no temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(test.dir.Path()), {}), 1);
}

TEST(LossySave, ExporterAsksAndWritesNothingOnNo) {
    TempDir dir;
    ThreePages doc;
    RecordingHost host;
    host.Answer(IDNO);
    CSerializerList formats;
    // Only PNG is registered, which makes .bmp an unknown extension further down.
    formats.Add(std::make_unique<CSerializerImagePng>());
    CRuvo2DataExporter exporter(formats);
    const std::string path = dir.File("saved.png");
    EXPECT_FALSE(exporter.ExportDocument(doc.data, path));
    // An empty error text tells the user's No apart from a real failure.
    EXPECT_EQ(exporter.GetErrorText(), "");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, kBothLosses);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    // The missing format is found before anything is asked, so this call reports an error and the
    // number of boxes stays at one.
    EXPECT_FALSE(exporter.ExportDocument(doc.data, dir.File("saved.bmp")));
    EXPECT_EQ(exporter.GetErrorText(), "拡張子「.bmp」の画像形式には対応していません。\n保存を中止します。");
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST(LossySave, ExporterWritesTheEditPageMergedOnYesAndLeavesTheDocumentAlone) {
    TempDir dir;
    ThreePages doc;
    RecordingHost host;
    host.Answer(IDYES);
    CSerializerList formats;
    formats.Add(std::make_unique<CSerializerImagePng>());
    CRuvo2DataExporter exporter(formats);
    const std::string path = dir.File("saved.png");
    ASSERT_TRUE(exporter.ExportDocument(doc.data, path)) << exporter.GetErrorText();
    CSerializerImagePng png;
    CRuvo2Data back;
    ASSERT_TRUE(png.Read(path, back, false)) << png.GetErrorText();
    EXPECT_EQ(back.GetColorCount(), 16);
    const uint8_t* pixels = back.GetCurrentPage()->GetEditLayer()->GetPixels();
    for (int i = 0; i < 24; ++i) ASSERT_EQ(pixels[i], i % 6 < 3 ? 3 : 7) << i;
    // Merging must work on a copy: the caller's document still has three pages, with two layers on
    // the edit page.
    EXPECT_EQ(doc.data.GetPageCount(), 3);
    EXPECT_EQ(doc.data.GetCurrentPage()->GetLayerCount(), 2);
}

TEST(LossySave, WhatIsListedDependsOnTheFeaturesAndTheDocument) {
    ThreePages doc;
    const std::string pages = "　　・ページは編集ページのみ保存されます。\n";
    const std::string layers = "　　・レイヤは全て重なった状態で保存されます。\n";
    // The second argument holds the format's feature bits: 0x80 keeps layers, 0x100 keeps pages,
    // and 0x180 is both. 0x1047 has neither bit, so both losses are listed, pages first.
    EXPECT_EQ(ListSaveLosses(doc.data, 0x1047), pages + layers);
    EXPECT_EQ(ListSaveLosses(doc.data, 0x80), pages);    // keeps layers
    EXPECT_EQ(ListSaveLosses(doc.data, 0x100), layers);  // keeps pages: any page with layers
    EXPECT_EQ(ListSaveLosses(doc.data, 0x180), "");
    doc.data.GetPages().SetCurrentIndex(0);  // a one-layer edit page
    // Only the edit page would be saved and it has a single layer, so no layers are lost. With
    // 0x100 every page is saved, and the two layers of page 1 count again.
    EXPECT_EQ(ListSaveLosses(doc.data, 0x1047), pages);
    EXPECT_EQ(ListSaveLosses(doc.data, 0x100), layers);

    CRuvo2Data single;
    ASSERT_TRUE(single.Create(4, 4, 24, 256, 0, true));
    // One page with one layer loses nothing even in a format without any feature bit.
    EXPECT_EQ(ListSaveLosses(single, 0), "");
    RecordingHost host;
    CSerializerImagePng png;
    // With no losses to list the answer is yes straight away, and no box is shown.
    EXPECT_TRUE(ConfirmLossySave(single, png));
    EXPECT_TRUE(host.boxes.empty());

    // A transparent background is a loss only for a format that cannot mark it.
    single.GetSaveOption().m_transparent = 1;
    // 0x1047 and 0x47 differ only in bit 0x1000, the one that says a format can mark the
    // background as transparent.
    EXPECT_EQ(ListSaveLosses(single, 0x1047), "");
    EXPECT_EQ(ListSaveLosses(single, 0x47), "　　・背景色の透過は保存されません。\n");
    EXPECT_EQ(ListSaveLosses(doc.data, 0x47), pages) << "not while it is off";
    // Formats that write the document itself keep it: the native one and the sprite format.
    EXPECT_EQ(ListSaveLosses(single, 0x3FF), "");
    EXPECT_EQ(ListSaveLosses(single, 0x18F | CSerializerImage::kSaveEditPaletteOnly), "");
}

TEST(LossySave, TheNativeFormatGetsTheDocumentItself) {
    TempDir dir;
    ThreePages doc;
    RecordingHost host;
    CSerializerList formats;
    formats.Add(std::make_unique<CSerializerImageRuvo2Entry>());
    CRuvo2DataExporter exporter(formats);
    // Set so that the read at the end can show the option surviving the round trip.
    doc.data.GetSaveOption().m_transparent = 1;
    const std::string path = dir.File("doc.ruv");
    ASSERT_TRUE(exporter.ExportDocument(doc.data, path)) << exporter.GetErrorText();
    // The second export finds the file of the first in place and must still succeed without a
    // question.
    ASSERT_TRUE(exporter.ExportDocument(doc.data, path)) << "again";
    EXPECT_TRUE(host.boxes.empty());
    CSerializerImageRuvo2Entry native;
    CRuvo2Data back;
    ASSERT_TRUE(native.Read(path, back, false));
    EXPECT_EQ(back.GetPageCount(), 3);
    EXPECT_EQ(back.GetPage(1)->GetLayerCount(), 2);
    EXPECT_TRUE(back.GetSaveOption().m_transparent);
}

TEST(LossySave, CopyOfAPagesFormatMergesEveryPage) {
    ThreePages doc;
    // A value that is easy to recognise, to show that the page's frame settings reach the copy.
    doc.data.GetCurrentPage()->GetFrame().SetDelayRaw(1234);
    CRuvo2Data copy;
    std::string error;
    // 0x100 keeps pages but not layers, so all three pages are copied and each is merged down to
    // one layer. The edit page stays at index 1.
    ASSERT_TRUE(BuildSaveCopy(doc.data, 0x100, copy, error)) << error;
    ASSERT_EQ(copy.GetPageCount(), 3);
    EXPECT_EQ(copy.GetCurrentPageIndex(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(copy.GetPage(i)->GetLayerCount(), 1);
    EXPECT_EQ(copy.GetPage(1)->GetFrame().GetDelayRaw(), 1234);
    // Pixel 0 lies in the clear half, so colour 3 of the bottom layer shows through.
    EXPECT_EQ(copy.GetPage(1)->GetEditLayer()->GetPixels()[0], 3);
    EXPECT_EQ(copy.GetPaletteCount(), doc.data.GetPaletteCount());
    // Red of colour 5, 5 * 10, as ThreePages set it.
    EXPECT_EQ(copy.GetCurrentPalette()->GetColor(5)[2], 50);

    CRuvo2Data layered;
    // The opposite case: 0x80 keeps layers but not pages, so only the edit page is copied, with
    // both layers.
    ASSERT_TRUE(BuildSaveCopy(doc.data, 0x80, layered, error)) << error;
    ASSERT_EQ(layered.GetPageCount(), 1);
    EXPECT_EQ(layered.GetCurrentPage()->GetLayerCount(), 2);
    // The page sat at index 1 in the source but is the only one here, so its number must be 0.
    EXPECT_EQ(layered.GetCurrentPage()->GetNumber(), 0);
}

}  // namespace
