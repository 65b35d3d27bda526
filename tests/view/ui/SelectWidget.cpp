// The selection tools on the real view widget: rectangle drags, a Shift
// drag that adds, a drag that moves the pixels, Ctrl+Z through the window's
// shortcut, and the right click that asks for the image menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <filesystem>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CImageSelection.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CSerializerList.h"
#include "core/IRuvo2DocHost.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageToolSelectRectangle.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/ViewMessages.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

class DocHost : public IRuvo2DocHost {
public:
    const CSerializerList& GetImageSerializers() const override { return formats; }
    bool CanAddView() const override { return true; }
    bool RunNewImageDialog(CDocInitializeOptions&) override { return false; }
    bool RunImageSaveDialog(ImageSaveDialogRequest&) override { return false; }
    CSerializerList formats;
};

class PopupRecorder : public IImagePopupMenu {
public:
    void ShowImagePopupMenu(CRuvo2View&) override { ++shown; }
    int shown = 0;
};

class SelectWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "ImageTool");
        GetEngineSettings().zoom = ZoomSettings();
        GetEngineSettings().zoom.autoWindowSize = false;
        GetImageToolSettings() = ImageToolSettings();
        GetSelectToolSettings() = SelectToolSettings();
        MouseKeys().ReleaseAllKeys();
        shell.services.imagePopup = &popup;
        manager = std::make_unique<CRuvo2ViewManager>(shell);
        CRuvo2Data data;
        data.Create(256, 256, 8, 256, 0, true);
        document.InitFromData(data, "select");
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) Layer().GetPixels()[y * 256 + x] = uint8_t(x * 3 + y * 5);
        window = std::make_unique<CRuvo2ViewWnd>(document);
        document.AddView(*window);
        window->OnInitialUpdate();
        window->resize(120, 120);
        // The frame's accelerator for undo.
        auto* undo = new QAction(window.get());
        undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        undo->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(undo, &QAction::triggered, [this] { window->GetView().OnCommand(CRuvo2View::ID_EDIT_UNDO); });
        window->addAction(undo);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        window->setFocus();
        window->OnActivateView(true);
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        manager->SetTool(std::make_unique<CImageToolSelectRectangle>(), false);
    }
    void TearDown() override {
        document.RemoveView(*window);
        window.reset();
        manager.reset();
        MouseKeys().ReleaseAllKeys();
        GetSelectToolSettings() = SelectToolSettings();
        CIniFile::SetRootFolder({});
    }

    CLayer& Layer() { return *document.GetData().GetCurrentPage()->GetLayer(0); }
    std::vector<uint8_t> Pixels() { return {Layer().GetPixels(), Layer().GetPixels() + 256 * 256}; }
    CRect Selection() {
        const CImageSelection& s = Layer().GetSelection();
        return s.HasMask() ? s.GetRect() : CRect();
    }
    // Client and image positions agree at zoom 1 and scroll 0.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QWidget* client = window->viewport();
        QTest::mouseMove(client, from);
        QTest::mousePress(client, Qt::LeftButton, keys, from);
        QTest::mouseMove(client, (from + to) / 2);
        QTest::mouseMove(client, to);
        QTest::mouseRelease(client, Qt::LeftButton, keys, to);
    }
    int UndoCount() { return window->GetView().GetUndoRedoList().GetUndoCount(); }

    TempDir dir;
    RecordingHost host;
    CViewShell shell;
    PopupRecorder popup;
    DocHost docHost;
    CRuvo2Doc document{docHost};
    std::unique_ptr<CRuvo2ViewManager> manager;
    std::unique_ptr<CRuvo2ViewWnd> window;
};

TEST_F(SelectWidgetTest, DragsSelectAddAndMoveAndThreeUndosRestoreTheLayer) {
    ASSERT_EQ(window->GetView().GetImageEditor()->GetZoom(), 1);
    const std::vector<uint8_t> before = Pixels();
    Drag({5, 5}, {14, 14});
    EXPECT_EQ(Selection(), CRect(5, 5, 15, 15));
    QTest::keyPress(window.get(), Qt::Key_Shift);
    Drag({20, 5}, {24, 9}, Qt::ShiftModifier);
    QTest::keyRelease(window.get(), Qt::Key_Shift);
    EXPECT_EQ(Selection(), CRect(5, 5, 25, 15));
    Drag({12, 10}, {22, 30});
    EXPECT_EQ(Selection(), CRect(15, 25, 35, 35));
    EXPECT_NE(Pixels(), before);
    ASSERT_EQ(UndoCount(), 3);

    for (int i = 0; i < 3; ++i) QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(Pixels(), before);
    EXPECT_TRUE(Selection().IsRectEmpty());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SelectWidgetTest, RightClickOpensTheImageMenu) {
    QTest::mouseClick(window->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_EQ(popup.shown, 1);
    Drag({5, 5}, {14, 14});
    QTest::mouseClick(window->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_EQ(popup.shown, 2);  // "SelInsideRClick" 1: the menu
}

}  // namespace
