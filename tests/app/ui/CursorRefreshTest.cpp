// The cursor over the real view is asked for again at once, without a mouse
// move, after what changes it: a paste that brings a floating selection under
// the pointer, a new pen width from the keys, the pen-shaped cursor
// switched on in the settings, another tool chosen by its key, and the tool
// given back by the middle button's hand.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "app/CConfigDlg.h"
#include "app/CMainFrame.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/PathFunctions.h"
#include "engine/CImageEditor.h"
#include "files/CSerializerImagePng.h"
#include "view/CCursorManager.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ImageToolFactory.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

class CursorRefresh : public AppFrameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
        client = window->viewport();
    }
    void TearDown() override {
        if (CCursorManager* cursors = GetCursorManager()) cursors->SetPenShapeCursorOn(false);
    }
    QImage Shown() const { return client->cursor().pixmap().toImage(); }
    // What a move of the pointer to the cell shows.
    QImage AfterMoveTo(QPoint cell) {
        QTest::mouseMove(client, Cell(*window, cell.x(), cell.y() + 1));
        QTest::mouseMove(client, Cell(*window, cell.x(), cell.y()));
        return Shown();
    }
    void ChooseTool(int tool) {
        ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(tool)));
        ASSERT_EQ(window->GetView().GetTool()->GetToolIndex(), tool);
    }
    // The pen's outline as the cursor, at a zoom where it is larger than a pen tip.
    void PenShapedFreeCurve() {
        ASSERT_NO_FATAL_FAILURE(ChooseTool(kToolDrawFreeCurve));
        window->GetView().GetImageEditor()->SetZoom(8, nullptr, false, false, true, false);
        ASSERT_TRUE(frame->SendCommand(33157));  // pen width 3
    }

    CRuvo2ViewWnd* window = nullptr;
    QWidget* client = nullptr;
};

TEST_F(CursorRefresh, APasteUnderThePointerShowsTheSelectionsCursor) {
    ASSERT_NO_FATAL_FAILURE(ChooseTool(kToolSelectRectangle));
    CPage& page = *window->GetView().GetData().GetCurrentPage();
    ASSERT_TRUE(frame->SendCommand(57634));  // copy: the whole edit layer
    // The edit menu's paste and the image popup's paste at the cursor.
    for (const int paste : {57637, 33264, 33219}) {
        SCOPED_TRACE(paste);
        const QImage outside = AfterMoveTo({5, 5});
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->SendCommand(paste); }));
        ASSERT_TRUE(page.GetEditLayer()->GetSelection().HasMask());
        QApplication::processEvents();
        const QImage shown = Shown();
        const QImage moved = AfterMoveTo({5, 5});
        EXPECT_TRUE(moved != outside) << "the selection's own cursor";
        EXPECT_TRUE(shown == moved) << "the old cursor stayed";
        ASSERT_TRUE(frame->SendCommand(57643));  // undo
    }
}

// Selection commands change the zone under the pointer: over a selection or not.
TEST_F(CursorRefresh, ASelectionCommandUnderThePointerShowsItsZonesCursor) {
    ASSERT_NO_FATAL_FAILURE(ChooseTool(kToolSelectRectangle));
    for (const int command : {32978, 33092, 57643}) {  // all, release, undo
        SCOPED_TRACE(command);
        const QImage before = AfterMoveTo({5, 5});
        ASSERT_TRUE(frame->SendCommand(command));
        QApplication::processEvents();
        const QImage shown = Shown();
        const QImage moved = AfterMoveTo({5, 5});
        EXPECT_TRUE(moved != before) << "another zone";
        EXPECT_TRUE(shown == moved) << "the old cursor stayed";
    }
}

TEST_F(CursorRefresh, APenWidthKeyRedrawsThePenShapedCursor) {
    GetCursorManager()->SetPenShapeCursorOn(true);
    ASSERT_NO_FATAL_FAILURE(PenShapedFreeCurve());
    const QImage three = AfterMoveTo({5, 5});
    ASSERT_TRUE(frame->SendCommand(33937));  // one wider
    QApplication::processEvents();
    const QImage shown = Shown();
    const QImage four = AfterMoveTo({5, 5});
    EXPECT_TRUE(four != three);
    EXPECT_TRUE(shown == four) << "the old cursor stayed";
}

TEST_F(CursorRefresh, TickingThePenShapedCursorShowsItAtOnce) {
    ASSERT_NO_FATAL_FAILURE(PenShapedFreeCurve());
    const QImage tool = AfterMoveTo({5, 5});
    {
        CConfigDlg dialog(7, frame);
        auto* penShaped = dialog.findChild<QCheckBox*>(QStringLiteral("1357"));
        ASSERT_NE(penShaped, nullptr);
        ASSERT_FALSE(penShaped->isChecked());
        penShaped->setChecked(true);
        dialog.accept();
    }
    QApplication::processEvents();
    const QImage shown = Shown();
    const QImage pen = AfterMoveTo({5, 5});
    EXPECT_TRUE(pen != tool);
    EXPECT_TRUE(shown == pen) << "the old cursor stayed";
}

TEST_F(CursorRefresh, AToolChosenByKeyShowsItsCursorAtOnce) {
    ASSERT_NO_FATAL_FAILURE(ChooseTool(kToolSelectRectangle));
    const QImage selecting = AfterMoveTo({5, 5});
    ASSERT_NO_FATAL_FAILURE(ChooseTool(kToolDrawFreeCurve));
    QApplication::processEvents();
    const QImage shown = Shown();
    const QImage drawing = AfterMoveTo({5, 5});
    EXPECT_TRUE(drawing != selecting);
    EXPECT_TRUE(shown == drawing) << "the old tool's cursor stayed";

    // The middle button's hand gives the tool back at its release.
    const QPoint at = Cell(*window, 5, 5);
    QTest::mousePress(client, Qt::MiddleButton, {}, at);
    ASSERT_TRUE(Shown() != drawing) << "the hand";
    QTest::mouseRelease(client, Qt::MiddleButton, {}, at);
    QApplication::processEvents();
    EXPECT_TRUE(Shown() == drawing) << "the hand stayed";
}

// The custom cursor image open as a document: saving it over its file shows
// the new cursors under a resting pointer.
class CustomCursorImage : public AppFrameTest {};

TEST_F(CustomCursorImage, SavingItOverItsFileShowsTheNewCursorAtOnce) {
    const std::string image = dir.File("cursors.png");
    {
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(320, 240, 8, 4, 0, true));
        CLayer& layer = *data.GetPage(0)->GetLayer(0);
        std::fill_n(layer.GetPixels(), 320 * 240, uint8_t(1));  // every cursor a black square
        ASSERT_TRUE(CSerializerImagePng().Write(image, data));
    }
    const std::string config = MakeIniFolder(ProgramFolder(), GetWindowsUserName()) + "Config";
    std::filesystem::create_directories(config);
    std::ofstream(config + "/Design.ini") << "[General]\nCursorImg=" + image + "\n";
    Start({image});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_EQ(GetCursorManager()->GetImageInUse(), image);
    ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawFreeCurve)));
    QWidget* client = window->viewport();
    auto shown = [&] { return client->cursor().pixmap().toImage(); };
    auto afterMove = [&] {
        QTest::mouseMove(client, Cell(*window, 5, 6));
        QTest::mouseMove(client, Cell(*window, 5, 5));
        return shown();
    };
    const QImage black = afterMove();

    CLayer& layer = *window->GetView().GetData().GetPage(0)->GetLayer(0);
    std::fill_n(layer.GetPixels(), 320 * 240, uint8_t(2));  // white squares
    window->GetView().GetDocument().SetModifiedStep(true, 1);
    ASSERT_TRUE(frame->SendCommand(57603));  // save
    QApplication::processEvents();
    const QImage now = shown();
    const QImage white = afterMove();
    EXPECT_TRUE(white != black);
    EXPECT_TRUE(now == white) << "the old cursor stayed";
}

}  // namespace
