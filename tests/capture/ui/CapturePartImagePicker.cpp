// The image picker of the part property pages over two open views: the view
// chooser with its page pictures, the part's view chosen, and a choice that
// rebinds the page picker and moves the part on OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "../CaptureCommandHost.h"
#include "DroppedList.h"
#include "StubDocHost.h"
#include "TestFiles.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CCapturePropertyDlgs.h"
#include "capture/ui/CCapturePropertyPages.h"
#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "layers/ui/CPageComboBox.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/ImageToolSettings.h"
#include "view/ui/CRuvo2ViewWnd.h"
#include "view/ui/CViewComboBox.h"

namespace {

// The window is built on the document and must go first; declared second, it is also destroyed
// first by default.
struct OpenImage {
    std::unique_ptr<CRuvo2Doc> document;
    std::unique_ptr<CRuvo2ViewWnd> window;
    CRuvo2View& View() { return window->GetView(); }
};

// Opens two images, one page in the first and two in the second, and binds both parts of a single
// frame to the second image's second page.
class PartImagePicker : public ::testing::Test {
protected:
    void SetUp() override {
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "Dialog" / "Capture");
        // These settings are global, so they are put back to their defaults before any view opens.
        GetImageToolSettings() = ImageToolSettings();
        manager = std::make_unique<CRuvo2ViewManager>(shell);
        // The order fixes the indexes used throughout: images[0] is the one-page image, images[1]
        // the two-page one.
        Open("single", 1);
        Open("double", 2);
        host.data = &data;
        CCapturePattern& pattern = *data.GetPattern(data.AddPattern());
        auto* frame = new CCaptureFrame;
        pattern.AppendFrame(frame);
        for (int k = 0; k < 2; ++k) {
            auto* part = new CCapturePart;
            frame->AppendPart(part);
            part->m_srcRect = CRect(0, 0, 8, 8);
            CRuvo2View& view = images[1].View();
            const CPage& source = *view.GetData().GetPage(1);
            // The part keeps a plain pointer to the view, so the view has to stay open as long as
            // the part uses it.
            part->m_view = &view;
            part->m_pageLink.Set(source.GetNumber(), 1);
            part->Relink(nullptr);
        }
        // The property dialogs are constructed without arguments, so the selection made here
        // decides which part they edit.
        data.SelectPattern(0, false);
        pattern.SelectFrame(0, false);
        frame->SelectPart(0);
    }
    // Each view is taken off its document while both still exist, then the window goes before the
    // document it refers to, and the manager last.
    void TearDown() override {
        for (OpenImage& image : images) {
            image.document->RemoveView(*image.window);
            image.window.reset();
            image.document.reset();
        }
        manager.reset();
        CIniFile::SetRootFolder({});
    }
    void Open(const char* name, int pages) {
        CRuvo2Data image;
        ASSERT_TRUE(image.Create(32, 24, 8, 256, 0, true));
        // Create already made page 0, so the loop starts at 1: two pages need one insertion.
        for (int p = 1; p < pages; ++p) ASSERT_TRUE(image.InsertNewPage(p, 32, 24));
        // The reference holds only until the next emplace_back. The windows themselves stay put
        // when the vector grows, since it moves just the owning pointers.
        OpenImage& open = images.emplace_back();
        open.document = std::make_unique<CRuvo2Doc>(docHost);
        open.document->InitFromData(image, name);
        open.window = std::make_unique<CRuvo2ViewWnd>(*open.document);
        open.document->AddView(*open.window);
        open.window->OnInitialUpdate();
    }
    CCaptureFrame& Frame() { return *data.GetPattern(0)->GetFrame(0); }
    static void Choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // it is sent by hand.
        emit box->activated(index);
    }

    TempDir dir;
    CViewShell shell;
    StubDocHost docHost;
    std::unique_ptr<CRuvo2ViewManager> manager;
    std::vector<OpenImage> images;
    CCaptureData data;
    CommandHost host;
};

// Both pages: the picker is the view chooser over the open views, the
// part's view chosen, each entry with its page's picture.
TEST_F(PartImagePicker, TheImagePickerIsTheViewChooserOfTheOpenViews) {
    CCapturePartPropertySingleDlg single;
    // Done after the single dialog is built and before the multi one, so the first starts with one
    // selected part and the second with two.
    Frame().GetPart(1)->SetSelected(true);
    CCapturePartPropertyMultiDlg multi;
    for (QDialog* dialog : {static_cast<QDialog*>(&single), static_cast<QDialog*>(&multi)}) {
        dialog->show();
        auto* views = dialog->findChild<CViewComboBox*>(QStringLiteral("combo1066"));
        ASSERT_NE(views, nullptr) << "a view chooser";
        ASSERT_EQ(views->count(), 2);
        EXPECT_EQ(views->GetSelectedView(), &images[1].View());
        EXPECT_TRUE(views->LabelOfEntry(0).contains(QStringLiteral("single")));
        // Holds one picture per entry of the dropped list.
        const std::vector<QImage> dropped = DroppedItems(*views);
        ASSERT_EQ(dropped.size(), 2u);
        // The page picture: a framed white page in the picture column.
        EXPECT_GT(CountPixels(dropped[0].copy(0, 0, 40, dropped[0].height()), Qt::white), 200);
    }
}

TEST_F(PartImagePicker, ChoosingAnotherImageRebindsThePagesAndMovesThePartOnOk) {
    CCapturePartPropertySingleDlg dialog;
    dialog.show();
    CCapturePartPropertySingleChild& page = *dialog.m_page;
    EXPECT_EQ(page.m_page->count(), 2);
    EXPECT_EQ(page.m_page->currentIndex(), 1);
    // Switching to the one-page image must refill the page box at once, from two entries to one,
    // before OK.
    Choose(page.m_view, 0);
    EXPECT_EQ(page.m_page->count(), 1);
    Choose(page.m_page, 0);
    dialog.accept();
    EXPECT_EQ(Frame().GetPart(0)->m_view, &images[0].View());
    EXPECT_EQ(Frame().GetPart(0)->GetSourcePage(), images[0].View().GetData().GetPage(0));
    // Part 1 was bound to the same view but is not selected, so it has to keep its image.
    EXPECT_EQ(Frame().GetPart(1)->m_view, &images[1].View());
}

}  // namespace
