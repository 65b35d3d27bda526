/*
 * Works the icon export dialog with simulated mouse input and compares the rows of its two lists
 * after each step. The images start in the left list, and those moved to the right list are what
 * OK writes, in a file that is read back at the end. Buttons and drags move and order rows, and a
 * click in the last column marks one as transparent. The file path comes from a callback given to
 * the constructor, which returns the fixture's chosen string.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CRuvo2Data.h"
#include "files/CIconFile.h"
#include "files/SerializerFunctions.h"
#include "files/ui/CExportIconDlg.h"

namespace {

using Side = CExportIconList::Side;

// The dialog is given pointers to the images, and its callback reads chosen through the fixture.
// It is therefore declared last, so that it is destroyed before them.
class ExportIconDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The widths come out as 16, 32 and 48 with a height of 16, so each row's size text
        // identifies its image.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(CreateImageData(images[i], 16 + 16 * i, 16, 24, 256, error));
        dlg = std::make_unique<CExportIconDlg>(
            std::vector<CExportIconList::CItemInfo>{
                {&images[0], "a", false}, {&images[1], "b", false}, {&images[2], "c", false}},
            [this] { return chosen; });
        // The drags below use points measured from the viewport's edges, so the list must be large
        // enough to leave space under three rows.
        dlg->resize(600, 400);
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }
    QTreeWidget* Tree(Side side) { return dlg->GetTree(side); }
    // Gives a point in viewport coordinates: five pixels into the column, taken from the header,
    // and at half the row's height. The row must exist, because the item is used without a check.
    QPoint RowPoint(Side side, int row, int column = 1) {
        const QRect rect = Tree(side)->visualItemRect(Tree(side)->topLevelItem(row));
        const int x = Tree(side)->header()->sectionViewportPosition(column) + 5;
        return QPoint(x, rect.center().y());
    }
    void ClickRow(Side side, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(Tree(side)->viewport(), Qt::LeftButton, modifiers, RowPoint(side, row));
    }
    void Press(const char* button) { QTest::mouseClick(dlg->findChild<QPushButton*>(button), Qt::LeftButton); }
    // Column 1 holds the title and the size on two lines, such as "b" above "32 x 16"; only the
    // first line is kept.
    std::vector<std::string> Titles(Side side) {
        std::vector<std::string> titles;
        for (int i = 0; i < Tree(side)->topLevelItemCount(); ++i)
            titles.push_back(Tree(side)->topLevelItem(i)->text(1).section('\n', 0, 0).toStdString());
        return titles;
    }
    // A drag in the side's list from the row to a point of the right list's
    // viewport.
    void Drag(Side side, int row, QPoint to) {
        QWidget* from = Tree(side)->viewport();
        const QPoint start = RowPoint(side, row);
        QTest::mousePress(from, Qt::LeftButton, {}, start);
        // The end point is given in the right list's coordinates. Going through global coordinates
        // turns it into the start list's own, which also works when the drag crosses from one list
        // to the other.
        const QPoint target = from->mapFromGlobal(Tree(CExportIconList::kRight)->viewport()->mapToGlobal(to));
        // Moves in quarters of the way, the fourth landing on the target. Each event reports the
        // left button as held, so the list sees a drag and not mere hovering.
        for (int step = 1; step <= 4; ++step) {
            QMouseEvent move(QEvent::MouseMove, start + (target - start) * step / 4,
                             from->mapToGlobal(start + (target - start) * step / 4), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(from, &move);
        }
        QTest::mouseRelease(from, Qt::LeftButton, {}, target);
    }
    // Selects the first to the third row with a shift click and moves them together, so all three
    // images must still be on the left.
    void AllRight() {
        ClickRow(CExportIconList::kLeft, 0);
        ClickRow(CExportIconList::kLeft, 2, Qt::ShiftModifier);
        Press("right");
    }

    RecordingHost host;
    CRuvo2Data images[3];
    std::string chosen;
    std::unique_ptr<CExportIconDlg> dlg;
};

using Titles_ = std::vector<std::string>;

TEST_F(ExportIconDlgTest, ButtonsMoveAndOrderTheImages) {
    AllRight();
    EXPECT_EQ(Titles(CExportIconList::kRight), (Titles_{"a", "b", "c"}));
    EXPECT_EQ(Tree(CExportIconList::kLeft)->topLevelItemCount(), 0);
    EXPECT_EQ(Tree(CExportIconList::kRight)->topLevelItem(1)->text(1).toStdString(), "b\n32 x 16");
    ClickRow(CExportIconList::kRight, 2);
    Press("up");
    EXPECT_EQ(Titles(CExportIconList::kRight), (Titles_{"a", "c", "b"}));
    Press("up");
    EXPECT_EQ(Titles(CExportIconList::kRight), (Titles_{"c", "a", "b"}));
    // The row is already at the top: the order stays, and so does the selection.
    Press("up");
    EXPECT_EQ(Titles(CExportIconList::kRight), (Titles_{"c", "a", "b"}));
    EXPECT_TRUE(Tree(CExportIconList::kRight)->topLevelItem(0)->isSelected());

    // When the selection includes the top row, nothing moves, not even the second row within it.
    ClickRow(CExportIconList::kRight, 0);
    ClickRow(CExportIconList::kRight, 1, Qt::ControlModifier);
    Press("up");
    EXPECT_EQ(Titles(CExportIconList::kRight), (Titles_{"c", "a", "b"}));
    EXPECT_TRUE(Tree(CExportIconList::kRight)->topLevelItem(1)->isSelected());
    // Both rows change lists together and keep the order they had on the right.
    Press("left");
    EXPECT_EQ(Titles(CExportIconList::kLeft), (Titles_{"c", "a"}));
    EXPECT_EQ(Titles(CExportIconList::kRight), (Titles_{"b"}));
}

// The list captions underline their letters (no literal "(&") and the
// letters reach the lists.
TEST_F(ExportIconDlgTest, ListCaptionsReachTheirLists) {
    const struct {
        const char* mnemonic;
        Side side;
    } cases[] = {{"(&O)", CExportIconList::kLeft}, {"(&S)", CExportIconList::kRight}};
    for (const auto& c : cases) {
        QLabel* caption = nullptr;
        for (QLabel* label : dlg->findChildren<QLabel*>())
            if (label->text().contains(QLatin1String(c.mnemonic))) caption = label;
        ASSERT_NE(caption, nullptr) << c.mnemonic;
        // Without a buddy, Qt would show the ampersand as plain text instead of underlining the
        // letter.
        EXPECT_EQ(caption->buddy(), Tree(c.side)) << c.mnemonic;
    }
}

TEST_F(ExportIconDlgTest, DragsMoveRowsAndTheTransparentCellToggles) {
    AllRight();
    ClickRow(CExportIconList::kRight, 0);
    const QWidget* viewport = Tree(CExportIconList::kRight)->viewport();
    // Three pixels above the lower edge is empty space under the rows, so the row goes to the end:
    // a, b, c becomes b, c, a.
    Drag(CExportIconList::kRight, 0, QPoint(20, viewport->height() - 3));  // below the last row
    EXPECT_EQ(Titles(CExportIconList::kRight), (Titles_{"b", "c", "a"}));
    ClickRow(CExportIconList::kRight, 0);
    // Dropping a right-hand row outside its list sends it back to the left one.
    Drag(CExportIconList::kRight, 0, QPoint(viewport->width() + 80, 10));  // out of the list
    EXPECT_EQ(Titles(CExportIconList::kRight), (Titles_{"c", "a"}));
    EXPECT_EQ(Titles(CExportIconList::kLeft), (Titles_{"b"}));
    ClickRow(CExportIconList::kLeft, 0);
    // Dropped on row 1, the image takes that place and pushes the old row down: c, a becomes c, b,
    // a.
    Drag(CExportIconList::kLeft, 0, RowPoint(CExportIconList::kRight, 1));
    EXPECT_EQ(Titles(CExportIconList::kRight), (Titles_{"c", "b", "a"}));

    // Column 2 is the transparency mark. The first click sets it both in the cell and in the
    // list's data, and the second clears the cell again.
    QTest::mouseClick(Tree(CExportIconList::kRight)->viewport(), Qt::LeftButton, {},
                      RowPoint(CExportIconList::kRight, 2, 2));
    EXPECT_EQ(Tree(CExportIconList::kRight)->topLevelItem(2)->text(2), QString("○"));
    EXPECT_TRUE(dlg->GetList().GetRows(CExportIconList::kRight)[2].item.transparent);
    QTest::mouseClick(Tree(CExportIconList::kRight)->viewport(), Qt::LeftButton, {},
                      RowPoint(CExportIconList::kRight, 2, 2));
    EXPECT_EQ(Tree(CExportIconList::kRight)->topLevelItem(2)->text(2), QString(""));
}

// A drag shows the set's cursor 17; one from the right list shows 52 while
// the pointer is outside the list, and the cursor goes back at the drop.
TEST_F(ExportIconDlgTest, DragsShowTheCursorsOfTheSet) {
    // Records each cursor number the dialog asks for, in order, so that repeated requests would
    // show as well.
    std::vector<int> asked;
    dlg->SetCursorSource([&](int index) -> std::optional<QCursor> {
        asked.push_back(index);
        if (index == 17) return QCursor(Qt::SizeAllCursor);
        if (index == 52) return QCursor(Qt::PointingHandCursor);
        return std::nullopt;
    });
    AllRight();
    ClickRow(CExportIconList::kRight, 0);
    QWidget* list = Tree(CExportIconList::kRight)->viewport();
    const QPoint start = RowPoint(CExportIconList::kRight, 0);
    // Sends one move and reads the cursor straight afterwards, so every stage of the drag can be
    // checked on its own.
    auto moveTo = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, list->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &move);
        return list->cursor().shape();
    };
    QTest::mousePress(list, Qt::LeftButton, {}, start);
    EXPECT_EQ(moveTo(start + QPoint(0, 20)), Qt::SizeAllCursor);
    EXPECT_EQ(moveTo(QPoint(list->width() + 80, 10)), Qt::PointingHandCursor);
    EXPECT_EQ(moveTo(RowPoint(CExportIconList::kRight, 1)), Qt::SizeAllCursor);
    QTest::mouseRelease(list, Qt::LeftButton, {}, RowPoint(CExportIconList::kRight, 1));
    EXPECT_EQ(list->cursor().shape(), Qt::ArrowCursor);
    // One request for the start, one for leaving the list and one for coming back; the drop asks
    // for nothing.
    EXPECT_EQ(asked, (std::vector<int>{17, 52, 17}));

    // From the left list only 17, wherever the pointer goes.
    Press("left");
    asked.clear();
    // The helper sends four moves, but a single request is expected: the cursor is not asked for
    // again while it stays the same.
    Drag(CExportIconList::kLeft, 0, QPoint(list->width() + 80, 10));
    EXPECT_EQ(asked, (std::vector<int>{17}));
    EXPECT_EQ(Tree(CExportIconList::kLeft)->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ExportIconDlgTest, OkAsksForImagesThenWritesTheFile) {
    auto* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // The right list is still empty, so OK must show the message and leave the dialog open.
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "保存する画像を1つ以上指定してください。");
    EXPECT_TRUE(dlg->isVisible());

    AllRight();
    QTest::mouseClick(ok, Qt::LeftButton);  // the file choice cancelled
    EXPECT_TRUE(dlg->isVisible());
    TempDir dir;
    // The callback reads this string at each call, so changing it here changes what the next OK
    // receives.
    chosen = dir.File("three.ico");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    CIconFile file;
    // Reading the file back proves that it was really written and holds all three images.
    ASSERT_TRUE(file.Read(chosen));
    EXPECT_EQ(file.GetImageCount(), 3);
    // A single status text shows that the two earlier clicks on OK reported no export.
    ASSERT_EQ(host.statusTexts.size(), 1u);
    EXPECT_EQ(host.statusTexts[0], "書き出しました - " + chosen);
}

}  // namespace
