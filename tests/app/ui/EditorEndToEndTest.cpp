// The whole editor on real widgets: a new image from the menu, a freehand
// stroke with the mouse, undo from its key, save as .ruv, and the file
// opened again at the next start with the stroke in it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CDocTemplate.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/CRuvo2App.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/ui/CDocInitializeDlg.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "files/CSerializerImagePng.h"
#include "files/ui/CImageSaveFileDlg.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// The menu's actions carry these numbers in their data, and SendCommand takes the same ones, so a
// test can reach a command by either route.
constexpr int kFileNew = 57600, kFileSaveAs = 57604, kFreeCurve = 32889;

// Helpers shared by the tests that draw. AppFrameTest supplies the frame, the application and the
// temporary folder; a test has to call Start before it uses the helpers, since they work on the
// live frame or on a window and document taken from it.
class EditorEndToEnd : public AppFrameTest {
protected:
    // Triggers the menu item as a click would: only while it is enabled.
    bool TriggerMenu(int id) {
        // The enabled flags are refreshed first, so that isEnabled below answers for the present
        // state and not for an earlier one.
        frame->UpdateMenus();
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                for (QAction* action : CommandActions(top->menu()))
                    if (action->data().toInt() == id) {
                        // The first item with the id decides. A disabled one gives false just as a
                        // missing one does, so a caller can't tell the two apart.
                        if (!action->isEnabled()) return false;
                        action->trigger();
                        return true;
                    }
        return false;
    }
    // Returns a copy, so a snapshot stays as it was while the document goes on changing. Only the
    // first layer of the first page is read. The braces choose the vector's range constructor,
    // because pointers don't convert to uint8_t.
    static std::vector<uint8_t> Pixels(CRuvo2Doc& document) {
        const CLayer* layer = document.GetData().GetPage(0)->GetLayer(0);
        return {layer->GetPixels(), layer->GetPixels() + layer->GetPixelBytes()};
    }
    // Sends the whole drag straight to the viewport: press, nine moves, release. The cells are
    // fixed, and one test relies on that by drawing twice on the same blank layer and expecting
    // equal bytes.
    void Stroke(CRuvo2ViewWnd& window) {
        QWidget* client = window.viewport();
        QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(window, 2, 2));
        // The division is whole-number, so x = 2 gives row 3, x = 5 gives row 4 and x = 10 gives
        // row 7, which is the cell where the button is released.
        for (int x = 2; x <= 10; ++x) QTest::mouseMove(client, Cell(window, x, 2 + x / 2));
        QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(window, 10, 7));
        QApplication::processEvents();
    }
};

TEST_F(EditorEndToEnd, DrawUndoSaveAndReopen) {
    Start();
    // The tool bar's button runs the command through the same route.
    EXPECT_FALSE(frame->SendCommand(kFreeCurve)) << "no tool without a view";
    bool accepted = false;
    // The handler is set before the command, because the dialog comes up while the command is
    // being carried out and the test has no other turn to answer it.
    OnModal<CDocInitializeDlg>([&accepted](CDocInitializeDlg& dialog) {
        dialog.accept();
        accepted = true;
    });
    ASSERT_TRUE(TriggerMenu(kFileNew));
    // The new frame is polled for and not taken as present when trigger returns; everything below
    // needs it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetDocTemplate()->GetFrameCount() == 1; }));
    // Shows that the dialog really came up; a frame count of 1 alone would also fit a document
    // made without asking.
    EXPECT_TRUE(accepted);
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr) << "File > New opens the editing view";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2Doc& document = frame->GetActiveFrame()->GetDocument();
    EXPECT_EQ(GetViewManager()->GetViewCount(), 1);

    ASSERT_TRUE(frame->SendCommand(kFreeCurve));
    // The tool has to be in place before the stroke, or the mouse events would go to whichever
    // tool is still set.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetView().GetTool()->GetToolIndex() == kToolDrawFreeCurve; }));
    frame->UpdateMenus();

    // The palette panel is not in the frame yet: the pen colour is chosen
    // on the view's palette editor.
    window->GetView().GetPaletteEditor()->SetColorIndex(true, 1);
    // Taken after the colour is chosen and before the first press, so the stroke is the only thing
    // between this and the next snapshot.
    const std::vector<uint8_t> blank = Pixels(document);
    Stroke(*window);
    // One drag is one history step, however many moves it has, so the single Ctrl+Z below is
    // enough.
    ASSERT_EQ(window->GetView().GetUndoRedoList().GetUndoCount(), 1);
    const std::vector<uint8_t> drawn = Pixels(document);
    ASSERT_NE(drawn, blank) << "the stroke reached the layer";

    frame->activateWindow();
    window->setFocus();
    // The focus widget is asked for only once the frame is active. If there is still none, the key
    // is sent to the frame itself.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(frame), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Pixels(document), blank) << "Ctrl+Z takes the stroke back";
    // The undone stroke is kept for redo, which shows that the layer became blank through the
    // history and not in some other way.
    EXPECT_EQ(window->GetView().GetUndoRedoList().GetRedoCount(), 1);

    Stroke(*window);
    // The same cells on the same blank layer have to give the same bytes. This lets the earlier
    // snapshot serve as the expected content of the saved file.
    ASSERT_EQ(Pixels(document), drawn);

    const std::string path = dir.File("stroke.ruv");
    OnModal<CImageSaveFileDlg>([path](CImageSaveFileDlg& dialog) {
        // The dialog must have its folder before the fields are filled. A failed ASSERT here
        // leaves only the handler, and the checks after the command then fail too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.GetCurrentFolder().IsEmpty(); }));
        dialog.SelectType(dialog.FindTypeOfExtension(path));
        // The full path goes into the name box, so the file lands in the test's folder whichever
        // folder the dialog is showing.
        dialog.GetNameEdit()->setText(QString::fromStdString(path));
        dialog.OnOK();
    });
    ASSERT_TRUE(TriggerMenu(kFileSaveAs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return document.GetPathName() == path; }));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(host.boxes.empty());

    frame->GetActiveFrame()->close();
    // The document has to leave the template's list before the application is destroyed below, and
    // its view must be gone from the registry by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetDocTemplate()->GetDocuments().empty(); }));
    EXPECT_EQ(GetViewManager()->GetViewCount(), 0);
    // The first application is destroyed before the second Start, so the pixels compared at the
    // end can come only from the file and not from a document still in memory.
    app.reset();
    EXPECT_EQ(GetViewManager(), nullptr) << "the registry goes with the frame";

    Start({path});
    CRuvo2ViewWnd* reopened = ActiveWindow();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Pixels(frame->GetActiveFrame()->GetDocument()), drawn);
    EXPECT_TRUE(host.boxes.empty());
}

// A file given at the start: the pen point shown on hover and the first
// stroke leave, on undo, exactly the pixels the file holds.
TEST_F(EditorEndToEnd, UndoOfTheFirstStrokeAfterOpeningBringsBackTheFile) {
    CRuvo2Data noise;
    ASSERT_TRUE(noise.Create(40, 30, 24, 256, 0, true));
    CLayer& source = *noise.GetCurrentPage()->GetEditLayer();
    // The bytes run through 0 to 252: 0, 167, 81 (334 - 253) and so on. As 167 and 253 share no
    // factor, 253 bytes in a row are all different, so a shifted or leftover pixel shows up in the
    // comparison.
    for (size_t i = 0; i < source.GetPixelBytes(); ++i) source.GetPixels()[i] = uint8_t(i * 167 % 253);
    const std::vector<uint8_t> file(source.GetPixels(), source.GetPixels() + source.GetPixelBytes());
    const std::string path = dir.File("noise.png");
    CSerializerImagePng png;
    ASSERT_TRUE(png.Write(path, noise)) << png.GetErrorText();

    Start({path});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2Doc& document = frame->GetActiveFrame()->GetDocument();
    // Loading must give back the written bytes exactly; otherwise the comparison after the undo
    // would prove nothing about the undo.
    ASSERT_EQ(Pixels(document), file);
    ASSERT_TRUE(frame->SendCommand(kFreeCurve));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetView().GetTool()->GetToolIndex() == kToolDrawFreeCurve; }));
    // Two moves with no button held put the pen point on one cell and then on the next. If the
    // hover mark got into the state kept for undo, the final comparison would fail.
    QTest::mouseMove(window->viewport(), Cell(*window, 5, 5));
    QTest::mouseMove(window->viewport(), Cell(*window, 6, 5));
    Stroke(*window);
    // The hovering has added no step of its own; the one entry is the stroke.
    ASSERT_EQ(window->GetView().GetUndoRedoList().GetUndoCount(), 1);
    ASSERT_NE(Pixels(document), file);

    frame->activateWindow();
    window->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(frame), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Pixels(document), file);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(EditorEndToEnd, StartingWithAFileOpensItInTheEditingView) {
    Start({Document("sample.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(GetViewManager()->GetViewCount(), 1);
    // Compares addresses: the active view has to be the very one the window holds.
    EXPECT_EQ(GetViewManager()->GetActiveView(), &window->GetView());
    EXPECT_TRUE(frame->CanAddView());
    // The engine has sized the window for the image; it stays so.
    const QSize size = frame->GetActiveFrame()->size();
    // Gives a late resize or layout its chance to run; without it the two sizes would be read with
    // nothing in between.
    QApplication::processEvents();
    EXPECT_EQ(frame->GetActiveFrame()->size(), size);
    EXPECT_NE(window->GetView().GetImageEditor(), nullptr);
    EXPECT_TRUE(host.boxes.empty());
}

}  // namespace
