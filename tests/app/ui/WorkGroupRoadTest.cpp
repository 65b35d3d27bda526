// Sets of documents on a real main frame: work groups saved and reopened with
// their views' state, the images of the last run, save all, close all, the
// group thumbnail and the manual.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "AppFixture.h"
#include "app/CCloseAllDlg.h"
#include "app/CDocTemplate.h"
#include "app/DocumentSetFunctions.h"
#include "controls/CCheckListBox2.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "engine/COnionskin.h"
#include "files/CFileGroup.h"
#include "files/ui/CImageSaveFileDlg.h"
#include "view/CRuvo2ViewManager.h"

namespace {

using apptest::AppFrameTest;

class WorkGroupRoad : public AppFrameTest {
protected:
    CDocTemplate& Template() const { return *app->GetDocTemplate(); }
    CRuvo2Doc* Open(const std::string& path) { return app->OpenDocumentFile(path); }
    CRuvo2View& ViewOf(CRuvo2Doc& document) const {
        CChildFrame* child = Template().GetFrames(document).front();
        return qobject_cast<CRuvo2ViewWnd*>(child->widget())->GetView();
    }
    void Quit() {
        ASSERT_TRUE(frame->close());
        app.reset();
        frame = nullptr;
    }
    std::string GroupPath() const { return dir.File("set.grp"); }
    // Once the close-all dialog shows: check runs, then the button is pressed.
    void OnCloseAll(const QString& button, std::function<void(CCloseAllDlg&)> check = {}) {
        OnModal<CCloseAllDlg>([button, check](CCloseAllDlg& dialog) {
            if (check) check(dialog);
            for (QPushButton* each : dialog.findChildren<QPushButton*>())
                if (each->text() == button) QTimer::singleShot(0, each, &QPushButton::click);
        });
    }
};

// A document with two pages and two palettes, so the current ones can move.
void WriteTwoPageDocument(const std::string& path) {
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(40, 30, 8, 16, 0, true));
    ASSERT_TRUE(data.InsertNewPage(1, 40, 30));
    ASSERT_TRUE(data.InsertNewPalette(1));
    ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));
}

TEST_F(WorkGroupRoad, SavedMembersComeBackWithTheirState) {
    const std::string first = dir.File("pages.ruv"), second = Document("b.ruv", 2);
    WriteTwoPageDocument(first);
    Start();
    CRuvo2Doc* a = Open(first);
    ASSERT_NE(a, nullptr);
    CRuvo2View& viewA = ViewOf(*a);
    viewA.GetData().GetPages().SetCurrentIndex(1);
    viewA.GetData().GetPalettes().SetCurrentIndex(1);
    viewA.RecreateImageEditor();
    viewA.GetImageEditor()->SetZoom(8, nullptr, false, true, true, false);
    viewA.GetImageEditor()->ScrollTo(5, 3, true, false);
    const int zoom = viewA.GetImageEditor()->GetZoom();
    const int scrollX = viewA.GetImageEditor()->GetHScroll().position;
    const int scrollY = viewA.GetImageEditor()->GetVScroll().position;
    CImageEditor& engineA = *viewA.GetImageEditor();
    engineA.SetGridDisplay(!engineA.GetGridDisplay());
    const bool grid = engineA.GetGridDisplay();
    engineA.SetPaleOtherLayers(true);
    engineA.GetOnionskin()->SelectMode(COnionskin::kModePageAfter);
    engineA.GetOnionskin()->SetLoop(true);
    ASSERT_TRUE(engineA.GetOnionskin()->IsOn());
    CChildFrame* childA = Template().GetFrames(*a).front();
    childA->showNormal();
    childA->setGeometry(17, 23, 210, 160);
    ASSERT_NE(Open(second), nullptr);
    CRuvo2Data untitled;
    ASSERT_TRUE(untitled.Create(8, 8, 8, 16, 0, true));
    ASSERT_NE(app->OpenDocumentFromData(untitled, {}), nullptr);
    ASSERT_EQ(Template().GetDocuments().size(), 3u);
    CChildFrame* childB = Template().GetFrames(*Template().FindDocument(second)).front();
    childB->showMaximized();
    ASSERT_TRUE(childB->isMaximized());
    ASSERT_FALSE(childA->isMaximized());

    ASSERT_TRUE(frame->SaveWorkGroup(GroupPath(), true, true));
    CFileGroup group;
    ASSERT_TRUE(CFileGroup::Read(group, GroupPath(), nullptr));
    ASSERT_EQ(group.m_entries.size(), 2u);
    EXPECT_EQ(group.m_entries[0]->m_path, first);
    EXPECT_EQ(group.m_entries[1]->m_path, second);
    EXPECT_EQ(frame->GetGroupHistory().GetAt(0), GroupPath());
    ASSERT_NE(group.GetThumbnail(), nullptr);

    OnCloseAll(QStringLiteral("すべて破棄"));
    ASSERT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));
    EXPECT_TRUE(Template().GetDocuments().empty());
    ASSERT_TRUE(frame->OpenWorkGroup(GroupPath(), true));
    ASSERT_EQ(Template().GetDocuments().size(), 2u);
    CRuvo2Doc* back = Template().FindDocument(first);
    ASSERT_NE(back, nullptr);
    CRuvo2View& view = ViewOf(*back);
    EXPECT_EQ(view.GetData().GetCurrentPageIndex(), 1);
    EXPECT_EQ(view.GetData().GetCurrentPaletteIndex(), 1);
    EXPECT_EQ(view.GetImageEditor()->GetZoom(), zoom);
    EXPECT_EQ(view.GetImageEditor()->GetHScroll().position, scrollX);
    EXPECT_EQ(view.GetImageEditor()->GetVScroll().position, scrollY);
    EXPECT_EQ(view.GetImageEditor()->GetGridDisplay(), grid);
    EXPECT_TRUE(view.GetImageEditor()->GetPaleOtherLayers());
    const COnionskin& onion = *view.GetImageEditor()->GetOnionskin();
    EXPECT_TRUE(onion.IsOn());
    EXPECT_EQ(onion.GetMode(), COnionskin::kModePageAfter);
    EXPECT_TRUE(onion.GetLoop());
    EXPECT_FALSE(onion.GetSkipUnused());
    CChildFrame* reopened = Template().GetFrames(*Template().FindDocument(second)).front();
    EXPECT_TRUE(reopened->isMaximized());
    reopened->showNormal();
    EXPECT_FALSE(Template().GetFrames(*back).front()->isMaximized());
    EXPECT_EQ(Template().GetFrames(*back).front()->geometry(), QRect(17, 23, 210, 160));
    EXPECT_FALSE(back->IsModified());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(WorkGroupRoad, MissingMembersAreListedAndABrokenGroupLeavesTheHistory) {
    const std::string kept = Document("kept.ruv"), gone = Document("gone.ruv", 3);
    Start();
    ASSERT_NE(Open(gone), nullptr);
    ASSERT_NE(Open(kept), nullptr);
    ASSERT_TRUE(frame->SaveWorkGroup(GroupPath(), true, false));
    ASSERT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll)) << "nothing modified: no question";
    EXPECT_TRUE(Template().GetDocuments().empty());
    std::filesystem::remove(gone);

    ASSERT_TRUE(frame->OpenWorkGroup(GroupPath(), true));
    EXPECT_EQ(Template().GetDocuments().size(), 1u);
    EXPECT_NE(Template().FindDocument(kept), nullptr);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "以下のファイルが見つかりませんでした。\n\n・" + gone + "\n");

    // Opened twice: the member that is open already is only activated.
    ASSERT_TRUE(frame->OpenWorkGroup(GroupPath(), true));
    EXPECT_EQ(Template().GetDocuments().size(), 1u);

    std::filesystem::resize_file(GroupPath(), 20);
    host.boxes.clear();
    EXPECT_FALSE(frame->OpenWorkGroup(GroupPath(), true));
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(frame->GetGroupHistory().GetCount(), 0);
}

TEST_F(WorkGroupRoad, TheLastRunsImagesComeBackAtStart) {
    const std::string path = Document("last.ruv");
    Start();
    ASSERT_NE(Open(path), nullptr);
    const std::string group = CIniFile::GetSettingsFolder() + "RestoreImage.grp";
    Quit();
    EXPECT_TRUE(std::filesystem::exists(group));
    Start();
    EXPECT_NE(Template().FindDocument(path), nullptr);
    EXPECT_EQ(Template().GetDocuments().size(), 1u);
}

TEST_F(WorkGroupRoad, SaveAllSavesEveryModifiedImage) {
    const std::string a = Document("a.ruv"), b = Document("b.ruv", 2);
    Start();
    CRuvo2Doc* first = Open(a);
    CRuvo2Doc* second = Open(b);
    ASSERT_TRUE(first && second);
    for (CRuvo2Doc* document : {first, second}) {
        document->GetData().GetPage(0)->GetLayer(0)->GetPixels()[0] = 9;
        document->SetModifiedStep(true, 1);
    }
    ASSERT_TRUE(frame->SendCommand(33555));
    EXPECT_FALSE(first->IsModified());
    EXPECT_FALSE(second->IsModified());
    CRuvo2Data reread;
    ASSERT_TRUE(CSerializerImageRuvo2().Read(b, reread, false));
    EXPECT_EQ(reread.GetPage(0)->GetLayer(0)->GetPixels()[0], 9);
}

TEST_F(WorkGroupRoad, CloseOthersNeverListsTheActiveImageAndAnUntickedOneClosesUnsaved) {
    const std::string a = Document("a.ruv"), b = Document("b.ruv", 2);
    Start();
    CRuvo2Doc* first = Open(a);
    ASSERT_NE(first, nullptr);
    first->GetData().GetPage(0)->GetLayer(0)->GetPixels()[0] = 9;
    first->SetModifiedStep(true, 1);
    CRuvo2Doc* second = Open(b);
    ASSERT_NE(second, nullptr);
    second->SetModifiedStep(true, 1);
    OnCloseAll(QStringLiteral("保存"), [](CCloseAllDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("このウィンドウ以外を閉じる"));
        ASSERT_EQ(dialog.GetList()->count(), 1);
        EXPECT_EQ(dialog.GetList()->item(0)->text().toStdString().rfind("a.ruv", 0), 0u);
        EXPECT_TRUE(dialog.GetList()->IsChecked(0));
        dialog.GetList()->SetCheck(0, false);
    });
    ASSERT_TRUE(frame->SendCommand(33892));
    ASSERT_EQ(Template().GetDocuments().size(), 1u);
    EXPECT_EQ(Template().GetDocuments().front().get(), second);
    EXPECT_TRUE(host.boxes.empty());
    CRuvo2Data reread;
    ASSERT_TRUE(CSerializerImageRuvo2().Read(a, reread, false));
    EXPECT_NE(reread.GetPage(0)->GetLayer(0)->GetPixels()[0], 9) << "unticked: not saved";
}

TEST_F(WorkGroupRoad, CancellingAnUntitledImagesNameClosesNothing) {
    const std::string a = Document("a.ruv");
    Start();
    CRuvo2Doc* saved = Open(a);
    ASSERT_NE(saved, nullptr);
    saved->SetModifiedStep(true, 1);
    CRuvo2Data untitled;
    ASSERT_TRUE(untitled.Create(8, 8, 8, 16, 0, true));
    ASSERT_NE(app->OpenDocumentFromData(untitled, {}), nullptr);
    OnCloseAll(QStringLiteral("保存"), [this](CCloseAllDlg& dialog) {
        EXPECT_EQ(dialog.GetList()->count(), 2);
        OnModal<CImageSaveFileDlg>([](CImageSaveFileDlg& save) { QTimer::singleShot(0, &save, &QDialog::reject); });
    });
    EXPECT_FALSE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));
    EXPECT_EQ(Template().GetDocuments().size(), 2u);
    EXPECT_FALSE(saved->IsModified()) << "saved before the cancel, and stays saved";

    OnCloseAll(QStringLiteral("すべて破棄"));
    EXPECT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));
    EXPECT_TRUE(Template().GetDocuments().empty());
}

TEST(WorkGroupThumbnail, AWideWindowShrinksByBlockAverages) {
    QImage window(900, 450, QImage::Format_RGB32);
    for (int y = 0; y < 450; ++y)
        for (int x = 0; x < 900; ++x) {
            // Within each 10 x 10 block the red values average to the block's column.
            const int block = x / 10, inner = (x % 10) + (y % 10) * 10;
            window.setPixel(x, y, qRgb(block + (inner % 2 ? 1 : -1) + 1, (y / 10) * 5, 200));
        }
    const std::unique_ptr<CDibSection> thumbnail = MakeWorkGroupThumbnail(window);
    ASSERT_NE(thumbnail, nullptr);
    ASSERT_EQ(thumbnail->GetWidth(), 90);
    ASSERT_EQ(thumbnail->GetHeight(), 45);
    EXPECT_EQ(thumbnail->GetBits(), 24);
    for (int y : {0, 17, 44})
        for (int x : {0, 33, 89}) {
            const uint8_t* bgr = thumbnail->GetRow(y) + x * 3;
            EXPECT_EQ(bgr[2], x + 1) << x << "," << y;
            EXPECT_EQ(bgr[1], y * 5);
            EXPECT_EQ(bgr[0], 200);
        }
    EXPECT_EQ(MakeWorkGroupThumbnail(QImage()), nullptr);
}

TEST(PasteIntoNewWindow, A565BitmapGivesTrueColourWithReplicatedLowBits) {
    CDibSection bitmap;
    ASSERT_TRUE(bitmap.CreateEx(2, 2, 16));
    const uint16_t pixels[2][2] = {{0xF800, 0x07E0}, {0x001F, 0x8410}};
    for (int y = 0; y < 2; ++y) std::memcpy(bitmap.GetRow(y), pixels[y], 4);
    const std::unique_ptr<CRuvo2Data> data = MakeDataFromClipboardImage(bitmap, {}, 0, 0);
    ASSERT_NE(data, nullptr);
    const CLayer* layer = data->GetPage(0)->GetLayer(0);
    ASSERT_EQ(layer->GetPixelBytes(), 12u);
    const uint8_t expected[12] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 132, 130, 132};  // blue, green, red
    EXPECT_TRUE(std::equal(expected, expected + 12, layer->GetPixels()));
}

TEST(PasteIntoNewWindow, CopiedLayersBecomeLayers) {
    CDibSection bitmap;
    ASSERT_TRUE(bitmap.CreateEx(3, 2, 24));
    std::vector<std::vector<uint8_t>> layers;
    for (uint8_t i = 1; i <= 3; ++i) layers.push_back(std::vector<uint8_t>(18, i));
    const std::unique_ptr<CRuvo2Data> data = MakeDataFromClipboardImage(bitmap, layers, 0, 0);
    ASSERT_NE(data, nullptr);
    const CPage* page = data->GetPage(0);
    ASSERT_EQ(page->GetLayerCount(), 3);
    // The first block in the first layer, each further one inserted at the bottom.
    EXPECT_EQ(page->GetLayer(2)->GetPixels()[0], 1);
    EXPECT_EQ(page->GetLayer(1)->GetPixels()[5], 2);
    EXPECT_EQ(page->GetLayer(0)->GetPixels()[17], 3);
    layers[1].pop_back();
    EXPECT_EQ(MakeDataFromClipboardImage(bitmap, layers, 0, 0), nullptr) << "a block of another size";
}

TEST_F(WorkGroupRoad, TheManualOpensOnlyAsARegularFile) {
    const std::string folder = dir.File("manual") + "/";
    std::filesystem::create_directories(folder + "Ruvo2.chm");
    EXPECT_FALSE(OpenWithShell(folder + "Ruvo2.chm"));
    EXPECT_FALSE(OpenWithShell(dir.File("none/Ruvo2.chm")));
}

}  // namespace
