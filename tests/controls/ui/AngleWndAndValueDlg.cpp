/*
 * Drives the angle dial with synthetic mouse events, and the dialog of named numbers through its
 * modal loop. The dial takes over a placeholder's rectangle and reports changes through an event
 * interface; the dialog starts from ini values, or from defaults when none are stored, and writes
 * back on accept. The second test points the ini root at a temporary folder and resets it at the
 * end.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "TestFiles.h"
#include "controls/CAngleWnd.h"
#include "controls/CAnyValueDlg.h"
#include "controls/CNumericEdit.h"
#include "controls/SystemColors.h"
#include "core/CIniFile.h"

namespace {

struct Counter : CAngleWndEvent {
    void OnAngleChanged() override { ++changes; }
    int changes = 0;
};

TEST(AngleWnd, TakesThePlaceholderAndFollowsTheMouse) {
    QWidget dialog;
    auto* placeholder = new QWidget(&dialog);
    placeholder->setGeometry(10, 10, 200, 100);
    dialog.show();
    Counter counter;
    CAngleWnd dial;
    dial.Create(placeholder, &counter);
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_EQ(dial.geometry(), QRect(10, 10, 200, 100));
    // The dial is the largest centred square: side min(200, 100) = 100, left edge (200 - 100) / 2
    // = 50.
    EXPECT_EQ(dial.Geometry().square, CRect(50, 0, 150, 100));

    // The centre is (100, 50), so this point lies straight above it. Angles grow counter-clockwise
    // although y grows downwards.
    QTest::mousePress(&dial, Qt::LeftButton, {}, {100, 5});
    EXPECT_EQ(dial.m_angle, 90);
    QTest::mouseMove(&dial, {10, 50});
    EXPECT_EQ(dial.m_angle, 180);
    QTest::mouseMove(&dial, {100, 95});
    EXPECT_EQ(dial.m_angle, 270);
    QTest::mouseRelease(&dial, Qt::LeftButton, {}, {100, 95});
    EXPECT_EQ(counter.changes, 3);
    // The point is 40 right of and 20 above the centre, which is 26.6 degrees; Shift turns that
    // into 45.
    QTest::mouseClick(&dial, Qt::LeftButton, Qt::ShiftModifier, {140, 30});  // about 27 degrees
    EXPECT_EQ(dial.m_angle, 45);
    dial.SetAngle(0);
    // The press, two moves and the Shift click make four reports; the release and SetAngle add
    // none.
    EXPECT_EQ(counter.changes, 4);

    // The needle runs 40 pixels to the right of the centre; a disabled dial has none.
    EXPECT_EQ(dial.Bitmap().pixelColor(135, 50), SysColor(COLOR_WINDOWTEXT));
    dial.setEnabled(false);
    EXPECT_EQ(dial.Bitmap().pixelColor(135, 50), SysColor(COLOR_WINDOW));
}

TEST(AnyValueDlg, TwoRowsAtMostAndTheStoredValues) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Config");
    CIniFile::SetRootFolder(dir.Path().string());
    CIniFile ini("Config\\Anim.ini");
    {
        CAnyValueDlg dlg("Tiles", "TileCount", &ini, {});
        EXPECT_TRUE(dlg.AddValue("X", "", 1, 10, 2));
        EXPECT_TRUE(dlg.AddValue("Y", "", 1, 10, 3));
        EXPECT_FALSE(dlg.AddValue("Z", "", 1, 10, 4));
        // Queued before exec, because exec blocks and the lambda has to run inside its event loop.
        QTimer::singleShot(0, &dlg, [&] {
            dlg.Field(0)->selectAll();
            QTest::keyClicks(dlg.Field(0), "17");  // clamped to the maximum while typed
            EXPECT_EQ(dlg.Field(0)->text(), "10");
            dlg.Field(1)->selectAll();
            // Starts from the default 3, as nothing is stored yet, so one step up gives the 4
            // checked below.
            QTest::keyClick(dlg.Field(1), Qt::Key_Up);  // the up-down arrows step the value
            dlg.Field(0)->selectAll();
            QTest::keyClicks(dlg.Field(0), "7");
            dlg.accept();
        });
        ASSERT_EQ(dlg.exec(), QDialog::Accepted);
        EXPECT_EQ(dlg.GetValue(0), 7);
        EXPECT_EQ(dlg.GetValue(1), 4);
        EXPECT_EQ(dlg.GetValueCount(), 2);
        EXPECT_TRUE(dlg.NoteLabel()->isHidden());
    }
    EXPECT_EQ(ini.GetInt("TileCount", "Value0", 0), 7);
    EXPECT_EQ(ini.GetInt("TileCount", "Value1", 0), 4);
    {
        CAnyValueDlg dlg("Tiles", "TileCount", &ini, "note");
        dlg.AddValue("X", "", 1, 10, 2);
        QTimer::singleShot(0, &dlg, [&] {
            // The stored 7 wins over the default 2 passed to AddValue.
            EXPECT_EQ(dlg.Field(0)->text(), "7");
            EXPECT_FALSE(dlg.NoteLabel()->isHidden());
            EXPECT_EQ(dlg.NoteLabel()->text(), "note");
            dlg.reject();
        });
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    }
    CIniFile::SetRootFolder({});
}

}  // namespace
