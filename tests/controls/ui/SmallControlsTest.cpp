/*
 * Checks the small controls one by one: the three-state box, the history and font combo boxes, the
 * splitter bar, the flat button and the palette image. Most tests act on a control through its
 * methods or synthetic events and then compare its state or the calls it made. Some of them also
 * replace state shared by the whole program, such as the resource provider, the ini root folder
 * and the command images. That state has to be put back, or later tests would run with it.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "CommandImagesGuard.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "controls/C3StateCheck.h"
#include "controls/CButtonFlat.h"
#include "controls/CFontComboBox.h"
#include "controls/CHistroyComboBox.h"
#include "controls/CSplitterBar.h"
#include "controls/CWinCtrlImage.h"
#include "controls/SystemColors.h"
#include "core/CIniFile.h"
#include "core/IResourceProvider.h"
#include "core/ui/CQtResourceProvider.h"

namespace {

// The values merged in turn and the state the box must end in: 0, 1, or 2 when they differ.
struct MergeCase {
    std::vector<int> values;
    int shown;
};

class ThreeStateMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(ThreeStateMerge, ShowsTheCommonValueOrIndeterminate) {
    C3StateCheck box;
    // The first value has to be taken as it is and not compared with the box's starting state, or
    // a row of ones would end as 2.
    for (const int value : GetParam().values) box.MergeCheck(value);
    EXPECT_EQ(box.GetCheck(), GetParam().shown);
}

// 1, 0, 1 and 0, 1, 0 end on the value they began with: once the box is at 2, a later match must
// not make it definite again.
INSTANTIATE_TEST_SUITE_P(Values, ThreeStateMerge,
                         ::testing::Values(MergeCase{{1, 1, 1}, 1}, MergeCase{{1, 0, 1}, 2}, MergeCase{{0, 0}, 0},
                                           MergeCase{{0, 1, 0}, 2}));

TEST(ThreeStateCheck, ClicksMakeItDefiniteAndTellTheOwner) {
    C3StateCheck box;
    int told = 0;
    box.SetNotify([&] { ++told; });
    // These merges leave the box at 2 with the notification already set. The final count of 3
    // therefore belongs to the three clicks alone, so merging does not notify.
    for (const int value : {1, 0, 1}) box.MergeCheck(value);
    box.resize(60, 20);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, 10));
    // A click leaves the mixed state for 1, and further clicks go between 0 and 1 without coming
    // back to 2.
    EXPECT_EQ(box.GetCheck(), 1);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(box.GetCheck(), 0);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(box.GetCheck(), 1);
    EXPECT_EQ(told, 3);
}

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

TEST(HistoryComboBox, MostRecentFirstWithoutCaseDuplicates) {
    CHistroyComboBox box;
    for (const char* text : {"abc", "def"}) {
        box.setEditText(text);
        EXPECT_TRUE(box.CommitText(false));
    }
    // Differs from "abc" only in case, so it replaces that entry and moves to the front. The list
    // changed, hence true; committing the same text once more changes nothing and gives false.
    box.setEditText("ABC");
    EXPECT_TRUE(box.CommitText(false));
    EXPECT_EQ(Items(box), (QStringList{"ABC", "def"}));
    box.setEditText("ABC");
    EXPECT_FALSE(box.CommitText(false));

    // Nine more texts after the two present make eleven. The list keeps ten, so the oldest, "def",
    // is dropped and "ABC" is last. The next commit pushes out "ABC" and leaves "t0" at the end.
    for (int i = 0; i < 9; ++i) {
        box.setEditText(QString("t%1").arg(i));
        box.CommitText(false);
    }
    ASSERT_EQ(box.count(), 10);
    EXPECT_EQ(box.itemText(9), "ABC");
    box.setEditText("eleventh");
    box.CommitText(false);
    EXPECT_EQ(box.count(), 10);
    EXPECT_EQ(box.itemText(0), "eleventh");
    EXPECT_EQ(box.itemText(9), "t0");
}

TEST(HistoryComboBox, SavesAfterAChangeAndLoadsAtMostTheMaximum) {
    TempDir dir;
    CIniFile::SetRootFolder(dir.File(""));
    const CIniFile file("History.ini");
    {
        CHistroyComboBox box;
        box.setEditText("one");
        box.CommitText(false);
        box.setEditText("two");
        box.CommitText(false);
        box.LoadSaveHistory(true, file, "Find");
    }
    CHistroyComboBox loaded;
    loaded.LoadSaveHistory(false, file, "Find");
    EXPECT_EQ(Items(loaded), (QStringList{"two", "one"}));

    // The stored count is far larger than the list may be. Loading must stop at the maximum of 3,
    // or a damaged file would keep it busy for two thousand million entries.
    file.WriteInt("Huge", "Count", 2000000000);
    file.WriteString("Huge", "It000", "a");
    CHistroyComboBox limited;
    limited.maximum = 3;
    limited.LoadSaveHistory(false, file, "Huge");
    EXPECT_EQ(limited.count(), 3);
    EXPECT_EQ(limited.itemText(0), "a");
    CIniFile::SetRootFolder({});
}

// Only notes the proposed rectangles and moves nothing itself.
class RecordingSink : public CSplitterBarEvent {
public:
    void OnSplitterMoved(CSplitterBar*, const QRect& proposed) override { moves.push_back(proposed); }
    std::vector<QRect> moves;
};

TEST(SplitterBar, AHorizontalSplitterKeepsItsTop) {
    QWidget parent;
    parent.resize(300, 200);
    RecordingSink sink;
    auto* splitter = new CSplitterBar(&parent, &sink, QRect(100, 20, 4, 150), CSplitterBar::kHorizontal);
    splitter->show();
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(2, 50));
    // From the press at (2, 50) this is 10 to the right and 30 down. A horizontal splitter uses
    // only the 10, so left goes from 100 to 110 and top stays at 20.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 80), splitter->mapToGlobal(QPointF(12, 80)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(splitter, &move);
    ASSERT_EQ(sink.moves.size(), 1u);
    EXPECT_EQ(sink.moves[0], QRect(110, 20, 4, 150));
    EXPECT_EQ(sink.moves.size(), 1u);

    auto* free =
        new CSplitterBar(&parent, &sink, QRect(10, 10, 6, 6), CSplitterBar::kHorizontal | CSplitterBar::kVertical);
    free->show();
    QTest::mousePress(free, Qt::LeftButton, {}, QPoint(2, 2));
    // With both directions set the move of 3 and 5 applies in full: (10, 10) becomes (13, 15).
    QMouseEvent drag(QEvent::MouseMove, QPointF(5, 7), free->mapToGlobal(QPointF(5, 7)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(free, &drag);
    ASSERT_EQ(sink.moves.size(), 2u);
    EXPECT_EQ(sink.moves[1], QRect(13, 15, 6, 6));
    QApplication::sendEvent(free, &drag);  // at the previous point: nothing
    EXPECT_EQ(sink.moves.size(), 2u);
}

TEST(ButtonFlat, ADoubleClickCountsAsTwoClicksAndACheckedButtonIsNeverHot) {
    CButtonFlat button;
    button.InitText();
    button.setText("A");
    button.resize(24, 22);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // The second press of a quick pair arrives as a double click event. The button has to treat it
    // as a press, or every other fast click would be lost.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &doubleClick);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 2);

    // Clears the hot state the mouse events may have left, so the checks below start from a known
    // state.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.IsHot());
    button.SetChecked(true);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&button, &enter);
    EXPECT_FALSE(button.IsHot());
    button.SetChecked(false);
    // The same enter event now makes the button hot, so it was the checked state that prevented it
    // before.
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.IsHot());
}

}  // namespace

namespace {

TEST(WinCtrlImage, TakesTheSystemColoursIntoItsPalette) {
    CQtResourceProvider resources(QString::fromStdString(SourceResourcesDir()));
    // Keeps the earlier provider, as the one set here is a local object and must not stay
    // installed after this test.
    IResourceProvider* previous = SetResourceProvider(&resources);
    {
        // The image can be reached through GetWinCtrlImage for as long as it lives, so the inner
        // block ends its life before the null check.
        CWinCtrlImage image;
        EXPECT_EQ(GetWinCtrlImage(), &image);
        ASSERT_TRUE(image.Load());
        EXPECT_EQ(image.GetImage().size(), QSize(75, 80));
        EXPECT_EQ(image.GetImage().color(0), SysColor(COLOR_MENUTEXT).rgb());
        EXPECT_EQ(image.GetImage().color(3), SysColor(COLOR_BTNHIGHLIGHT).rgb());
        // The chevron's first pixel is drawn in the menu text colour.
        QImage target(8, 5, QImage::Format_RGB32);
        QPainter painter(&target);
        image.DrawChevron(painter, 0, 0);
        painter.end();
        EXPECT_EQ(target.pixel(0, 0), SysColor(COLOR_MENUTEXT).rgb());
    }
    EXPECT_EQ(GetWinCtrlImage(), nullptr);
    SetResourceProvider(previous);
    // With the test's provider removed the load fails, and the host must have recorded exactly one
    // message box.
    RecordingHost host;
    CWinCtrlImage missing;
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST(FontComboBox, ListsTheFamiliesMarkingScalableOnes) {
    CFontComboBox box;
    ASSERT_GT(box.count(), 0);
    // The test needs a font with this name on the machine and fails at the next line without it.
    const int ipa = box.findText("IPAGothic", Qt::MatchContains);
    ASSERT_GE(ipa, 0);
    EXPECT_EQ(box.itemData(ipa).toInt(), CFontComboBox::kScalable);
    // The entry carries its own font, so that the list can show each name in its face.
    EXPECT_EQ(box.itemData(ipa, Qt::FontRole).value<QFont>().family(), box.itemText(ipa));
}

// A new tool-bar image (the design page, or saving the image file) shows in
// the scalable mark of a box that is already open; a name typed in the box
// (one not installed here) stays and nobody hears of a change.
TEST(FontComboBox, ScalableMarkFollowsANewImageList) {
    CommandImagesGuard images;
    CFontComboBox box;
    box.setEditable(true);
    const int ipa = box.findText("IPAGothic", Qt::MatchContains);
    ASSERT_GE(ipa, 0);
    box.setCurrentIndex(ipa);
    box.setEditText(QStringLiteral("No Such Face"));
    // The spies are made after the name has been typed, so that edit is not counted.
    QSignalSpy edits(&box, &QComboBox::editTextChanged);
    QSignalSpy texts(&box, &QComboBox::currentTextChanged);
    // Draws the mark at the size and in the pixel format of the cell, so that the two images can
    // be compared directly. It reads the list anew at each call and so follows a replaced image.
    const auto shownMark = [&box, ipa] {
        const QImage& cell = GetCommandImageList().GetImage(CFontComboBox::kScalableIcon);
        return box.itemIcon(ipa).pixmap(cell.size()).toImage().convertToFormat(cell.format());
    };
    EXPECT_EQ(shownMark(), GetCommandImageList().GetImage(CFontComboBox::kScalableIcon));
    // Another image: every cell takes its neighbour's picture.
    const QImage before = GetCommandImageList().GetImage(CFontComboBox::kScalableIcon);
    std::vector<QImage> reloaded;
    // The last cell wraps round to the first, so the number of cells stays the same.
    for (int i = 0; i < GetCommandImageList().GetCount(); ++i)
        reloaded.push_back(GetCommandImageList().GetImage((i + 1) % GetCommandImageList().GetCount()));
    GetCommandImageList().Set(std::move(reloaded), CommandIconMetrics{});
    // If the neighbour had the same picture, an outdated mark would pass the next check unnoticed.
    ASSERT_NE(GetCommandImageList().GetImage(CFontComboBox::kScalableIcon), before);
    EXPECT_EQ(shownMark(), GetCommandImageList().GetImage(CFontComboBox::kScalableIcon));
    EXPECT_EQ(box.currentText(), QStringLiteral("No Such Face"));
    // Refreshing the marks must not look like a change of font to those listening to the box.
    EXPECT_EQ(edits.count() + texts.count(), 0);
}

}  // namespace
