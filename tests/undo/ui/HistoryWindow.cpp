// The history window on the offscreen platform, attached to a view whose
// undo manager reports to it: rows follow strokes, undos and new commands;
// clicks on rows undo and redo; comments; a hidden window is rebuilt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "../../view/ViewHarness.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/ui/CHistoryDlg.h"
#include "undo/ui/CHistoryListCtrl.h"
#include "view/CImageToolDrawFreeCurve.h"

namespace {

class HistoryShell : public RecordingShell {
public:
    IUndoHistoryWindow* GetHistoryWindow(CRuvo2View& view) override {
        // Without a window the answer is null; TearDown uses this to cut the window off before the
        // view goes.
        return history ? history->GetHistoryWindowFor(view) : nullptr;
    }
    CHistoryDlg* history = nullptr;
};

class HistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before anything that may read settings is built, so the test works on its own
        // temporary folder.
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "ImageTool");
        // Engine settings and key state are shared by the whole process, so what an earlier test
        // left is put back first.
        GetEngineSettings().zoom = ZoomSettings();
        GetEngineSettings().zoom.autoWindowSize = false;
        MouseKeys().ReleaseAllKeys();
        manager = std::make_unique<CRuvo2ViewManager>(shell);
        view = std::make_unique<HarnessView>(docHost, "a", 256, 256, 8, CSize(116, 116));
        ASSERT_TRUE(view->view.OnInitialUpdate());
        view->window.Settle();
        view->view.OnActivateView(true);
        manager->SetTool(std::make_unique<CImageToolDrawFreeCurve>(), false);
        shell.history = &history;
        history.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
        // Attached only once the window is exposed, since a hidden one holds no rows.
        history.AttachView(&view->view);
    }
    void TearDown() override {
        // The order matters: first the shell stops naming the window, then the window lets go of
        // the view while the view still exists, and only then are the view and its manager
        // destroyed.
        shell.history = nullptr;
        history.DetachView();
        view.reset();
        manager.reset();
        CIniFile::SetRootFolder({});
    }

    // One press, a move of 3 pixels and a release make one command and so one history row. The
    // release carries no button flag because the button is up by then.
    void Stroke(int x, int y) {
        view->view.OnMouse(MouseAction::down, MouseButton::left, {CPoint(x, y), MK_LBUTTON});
        view->view.OnMouse(MouseAction::move, MouseButton::none, {CPoint(x + 3, y), MK_LBUTTON});
        view->view.OnMouse(MouseAction::up, MouseButton::left, {CPoint(x + 3, y), 0});
    }
    void Click(int row, Qt::MouseButton button = Qt::LeftButton) {
        CHistoryListCtrl& list = history.GetList();
        const QRect rect = list.GetRowRect(row);
        // A failed ASSERT leaves only this helper; the calling test goes on without the click.
        ASSERT_TRUE(rect.isValid()) << row;
        QTest::mouseClick(list.viewport(), button, Qt::NoModifier, rect.center());
    }
    int Rows() const { return history.GetList().model()->rowCount(); }
    QString Cell(int row, int column) const { return history.GetList().model()->index(row, column).data().toString(); }
    CUndoRedoList& List() { return view->view.GetUndoRedoList(); }
    // At 8 bits a pixel is one byte, so the 256 by 256 layer is exactly that many bytes.
    std::vector<uint8_t> Pixels() { return {view->Layer().GetPixels(), view->Layer().GetPixels() + 256 * 256}; }

    // Members are destroyed from the last to the first: the dialog goes before the shell and hosts
    // declared above it, to which the manager and view were given references.
    TempDir dir;
    RecordingHost host;
    HistoryShell shell;
    StubDocHost docHost;
    std::unique_ptr<CRuvo2ViewManager> manager;
    std::unique_ptr<HarnessView> view;
    CHistoryDlg history;
};

TEST_F(HistoryWindowTest, UndosAndANewCommandLeaveTwoRows) {
    EXPECT_EQ(history.windowTitle(), QString::fromUtf8("履歴"));
    EXPECT_EQ(CHistoryDlg::GetInstance(), &history);
    // Row 0 is the state before any command, so the selected row number equals the number of
    // commands done.
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(0, 1), QString::fromUtf8("（初期状態）"));
    EXPECT_EQ(history.GetRows().GetSelected(), 0);
    Stroke(10, 10);
    Stroke(10, 20);
    Stroke(10, 30);
    ASSERT_EQ(Rows(), 4);
    EXPECT_EQ(Cell(3, 1), QString::fromUtf8("描画"));
    EXPECT_TRUE(Cell(3, 2).endsWith("KB"));
    for (int i = 0; i < 3; ++i) List().Undo();
    // Undone commands keep their rows, as they can still be redone; only the selection moves back.
    EXPECT_EQ(Rows(), 4);
    EXPECT_EQ(history.GetRows().GetSelected(), 0);
    Stroke(40, 40);
    // A new stroke drops the three undone rows and adds its own: the initial row plus one makes
    // two.
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(history.GetRows().GetSelected(), 1);
    EXPECT_EQ(history.GetList().currentIndex().row(), 1);
    EXPECT_EQ(Cell(1, 1), QString::fromUtf8("描画"));
}

TEST_F(HistoryWindowTest, ClickingARowUndoesOrRedoesToIt) {
    const std::vector<uint8_t> start = Pixels();
    Stroke(10, 10);
    const std::vector<uint8_t> one = Pixels();
    Stroke(10, 20);
    Stroke(10, 30);
    const std::vector<uint8_t> all = Pixels();
    // With three strokes done, going to row 1 undoes two of them, which leaves one to undo and two
    // to redo.
    Click(1);
    EXPECT_EQ(List().GetUndoCount(), 1);
    EXPECT_EQ(List().GetRedoCount(), 2);
    EXPECT_EQ(Pixels(), one);
    EXPECT_EQ(history.GetRows().GetSelected(), 1);
    EXPECT_FALSE(history.GetRows().GetRow(3).done);
    Click(0);
    EXPECT_EQ(Pixels(), start);
    EXPECT_EQ(history.GetRows().GetSelected(), 0);
    Click(0);  // the current row: nothing
    EXPECT_EQ(List().GetRedoCount(), 3);
    // Redoes all three commands in one click, from the initial state to the last row.
    Click(3);
    EXPECT_EQ(Pixels(), all);
    EXPECT_EQ(List().GetUndoCount(), 3);
    EXPECT_TRUE(history.GetRows().GetRow(3).done);
    // The right button does the same (its menu, the panel's, is the frame's to show).
    Click(2, Qt::RightButton);
    EXPECT_EQ(List().GetUndoCount(), 2);
    struct Probe : CCmdUI {
        using CCmdUI::CCmdUI;
        void Enable(bool on) override { enabled = on; }
        // Starts as false, so a true value later can only come from UpdateCommandUI calling
        // Enable.
        bool enabled = false;
    } comment(CHistoryDlg::ID_HISTORY_SET_COMMENT);
    history.UpdateCommandUI(comment);
    EXPECT_TRUE(comment.enabled) << "the selected row holds a command";
    // Keys do not move through the history.
    history.GetList().setFocus();
    QTest::keyClick(history.GetList().viewport(), Qt::Key_Down);
    QTest::keyClick(history.GetList().viewport(), Qt::Key_Up);
    EXPECT_EQ(List().GetUndoCount(), 2);
}

TEST_F(HistoryWindowTest, CommentsAreSetAndCleared) {
    Stroke(10, 10);
    Stroke(10, 20);
    history.SetCurrentComment("線を追加");
    EXPECT_EQ(Cell(2, 3), QString::fromUtf8("線を追加"));
    // A comment goes to the selected row. This click undoes the second stroke and selects row 1,
    // so the next comments land there while row 2 keeps its own.
    Click(1);
    history.SetCurrentComment("最初");
    history.SetCurrentComment("");
    EXPECT_EQ(Cell(1, 3), QString());
    history.SetCurrentComment("最初");
    // Sets the answer for the confirmation box: No leaves the comments alone, Yes below also
    // clears the one on row 2, whose command is undone.
    host.Answer(IDNO);
    history.DeleteAllComments();
    EXPECT_EQ(Cell(1, 3), QString::fromUtf8("最初"));
    host.Answer(IDYES);
    history.DeleteAllComments();
    EXPECT_EQ(Cell(1, 3), QString());
    EXPECT_EQ(Cell(2, 3), QString());
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.back().text, "全てのコメントを削除します。\n\nよろしいですか？");
    // The first row has no command to comment.
    Click(0);
    EXPECT_FALSE(history.CanSetComment());
}

TEST_F(HistoryWindowTest, HiddenWindowIsRebuiltWhenShown) {
    Stroke(10, 10);
    history.hide();
    // Hiding empties the list, but the undo list goes on recording the strokes and the undo that
    // follow.
    EXPECT_EQ(Rows(), 0);
    Stroke(10, 20);
    Stroke(10, 30);
    List().Undo();
    history.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
    // Three strokes and the initial row make four; one undo puts the selection on row 2 and leaves
    // row 3 not done.
    ASSERT_EQ(Rows(), 4);
    EXPECT_EQ(history.GetRows().GetSelected(), 2);
    EXPECT_FALSE(history.GetRows().GetRow(3).done);
    // TearDown detaches again, so a second call with no view attached must do no harm.
    history.DetachView();
    EXPECT_EQ(Rows(), 0);
}

}  // namespace
