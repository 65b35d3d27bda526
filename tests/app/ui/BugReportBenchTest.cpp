// The bug report reached from the Help menu with this machine's details, and
// the display benchmark's log and advice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTimer>

#include "AppFixture.h"
#include "app/CBitBltBenchDlg.h"
#include "app/CBugReportDlg.h"
#include "app/CMenuManager.h"
#include "app/SystemInfo.h"

namespace {

using apptest::AppFrameTest;

// Checks the texts built from system details, the bug report and its dialog, and the display
// benchmark's advice, log and measuring window. The text builders take plain values, so fixed
// strings are enough to test them. The dialogs run for real: a modal call blocks until its dialog
// closes, so the code that drives the dialog has to be in place before the call. One benchmark
// test replaces the measuring step with a function returning fixed times, while others open the
// real measuring windows.
TEST(SystemInfoTest, TextsFromTheMachinesFiles) {
    const std::string meminfo = "MemTotal:       16777216 kB\nMemFree:  100 kB\nMemAvailable:    8912896 kB\n";
    const std::string status = "Name:\truvo2\nVmSize:\t  1048576 kB\n";
    // The physical pair is MemAvailable over MemTotal: 8912896 / 1024 = 8704 and 16777216 / 1024 =
    // 16384, and MemFree's 100 kB plays no part. The virtual pair starts from 134217728 MB and
    // takes off VmSize, 1048576 kB = 1024 MB, leaving 134216704.
    EXPECT_EQ(MemoryTextFrom(meminfo, status), "8704 / 16384 MB （仮想 134216704 / 134217728 MB）");
    // Without MemTotal the whole text is the unknown mark, even though the status text is
    // complete.
    EXPECT_EQ(MemoryTextFrom("MemAvailable: 1 kB\n", status), "不明");

    const std::string osRelease = "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n";
    EXPECT_EQ(OsDisplayNameFrom(osRelease, "6.1.0-18-amd64", "x86_64"),
              "Debian GNU/Linux 12 (bookworm) (build 6.1.0-18-amd64), 64-bit");
    EXPECT_EQ(OsDisplayNameFrom(osRelease, "6.1.0", "i686"), "Debian GNU/Linux 12 (bookworm) (build 6.1.0), 32-bit");
    // NAME does not stand in for a missing PRETTY_NAME.
    EXPECT_EQ(OsDisplayNameFrom("NAME=Debian\n", "6.1.0", "x86_64"), "不明");

    EXPECT_EQ(DisplayDriverTextFrom("xcb", "i915"), "xcb (i915)");
    EXPECT_EQ(DisplayDriverTextFrom("offscreen", ""), "offscreen");
    EXPECT_EQ(DisplayDriverTextFrom("", ""), "不明");
}

TEST(BugReportTextTest, LinesInOrderWithCrLfEnds) {
    const QString text = MakeBugReportText("1.2.3", "2026/12/16", "os", "mem", "mon", "drv");
    EXPECT_FALSE(text.contains(QRegularExpression("[^\r]\n")));
    const QStringList lines = text.split("\r\n");
    const QString dashes(64, '-');
    // The text has 18 lines, and the CR LF after the last one makes the split yield a 19th, empty
    // entry.
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines[0], dashes);
    EXPECT_EQ(lines[1], "不具合報告");
    EXPECT_EQ(lines[2], "RUVO2 Version 1.2.3 (2026/12/16) 64bit");
    EXPECT_EQ(lines[3], dashes);
    EXPECT_EQ(lines[6], "  （症状や、再現する手順をここへ書き込んでください）");
    EXPECT_EQ(lines[12], dashes);
    EXPECT_EQ(lines.mid(13, 4), (QStringList{"OS : os", "メモリ : mem", "モニタ : mon", "ディスプレイドライバ : drv"}));
    EXPECT_EQ(lines[17], dashes);
    EXPECT_EQ(lines[18], "");
}

class BugReportTest : public AppFrameTest {};

TEST_F(BugReportTest, HelpMenuShowsTheReportAndCopyKeepsTheSelection) {
    Start();
    frame->UpdateMenus();
    // The item is found by the command number in its action data, so neither its caption nor its
    // place in the menus matters.
    QAction* item = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu())
            for (QAction* action : CommandActions(top->menu()))
                if (action->data().toInt() == 33665) item = action;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // Shows that the handler ran; without it the checks inside would be skipped silently if no
    // dialog opened.
    bool seen = false;
    OnModal<CBugReportDlg>([&](CBugReportDlg& dialog) {
        seen = true;
        QPlainTextEdit* edit = dialog.GetEdit();
        EXPECT_TRUE(dialog.GetText().contains("OS : "));
        QTextCursor cursor = edit->textCursor();
        // The anchor goes to 70 and the caret to 75, so a copy that selects everything and does
        // not restore both ends is noticed below.
        cursor.setPosition(70);
        cursor.setPosition(75, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        // Emptied first so that text left from before cannot satisfy the comparison.
        QApplication::clipboard()->clear();
        dialog.OnCopy();
        EXPECT_EQ(QApplication::clipboard()->text(), dialog.GetText());
        EXPECT_EQ(edit->textCursor().anchor(), 70);
        EXPECT_EQ(edit->textCursor().position(), 75);
        dialog.accept();
    });
    item->trigger();
    EXPECT_TRUE(seen);
}

TEST(BitBltBenchAdviceTest, TwentyFourAgainstThirtyTwoBits) {
    // A 32-bit time 0.5 ms shorter earns the recommendation, 0.4 ms shorter does not, and 0.4 ms
    // longer already brings the warning. A negative time on either side leaves the advice
    // undecided.
    const struct {
        float t24, t32;
        const char* advice;
    } cases[] = {
        {2.0f, 1.5f, "診断結果 : 32bit表示にチェックを入れた方が早くなる可能性があります。\n"},
        {1.9f, 1.5f, "診断結果 : 32bit表示にチェックを入れる必要性はなさそうです。\n"},
        {1.0f, 1.4f, "診断結果 : 32bit表示にチェックを入れると遅くなる可能性があります。\n"},
        {-1.0f, 1.4f, "診断結果 : ？？\n"},
        {1.0f, -1.0f, "診断結果 : ？？\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(DiagnoseBitBltTimes(c.t24, c.t32), c.advice) << c.t24 << " " << c.t32;
}

class BitBltBenchTest : public apptest::AppTest {};

TEST_F(BitBltBenchTest, DefaultsLogFourTimesWithThreeDecimalsAndTheAdvice) {
    CBitBltBenchDlg dialog;
    std::vector<std::array<int, 4>> runs;
    // Takes the place of the measuring windows and records what it is asked for. 24 and 32 bits
    // get the times of the first advice case above, 2.0 and 1.5, so the advice line is known
    // beforehand.
    dialog.SetRunner([&](int width, int height, int depth, int trials) -> std::optional<float> {
        runs.push_back({width, height, depth, trials});
        return depth == 24 ? 2.0f : depth == 32 ? 1.5f : 1.25f;
    });
    // The log already has text before a run, the memory line among it, so the comparison below
    // starts from this offset.
    const qsizetype start = dialog.GetLogText().size();
    EXPECT_TRUE(dialog.GetLogText().contains("\r\nメモリ : "));
    dialog.OnStart();
    EXPECT_EQ(runs, (std::vector<std::array<int, 4>>{
                        {800, 600, 8, 100}, {800, 600, 16, 100}, {800, 600, 24, 100}, {800, 600, 32, 100}}));
    // Times are padded to three decimals, 1.25 becoming 1.250, and the advice's bare line feed
    // arrives in the log as CR LF.
    EXPECT_EQ(dialog.GetLogText().mid(start),
              QString(36, '-') +
                  "\r\n試行回数 : 100回\r\n"
                  "800 x 600 8bit -> 画面 BitBlt 平均速度 : 1.250 ミリ秒\r\n"
                  "800 x 600 16bit -> 画面 BitBlt 平均速度 : 1.250 ミリ秒\r\n"
                  "800 x 600 24bit -> 画面 BitBlt 平均速度 : 2.000 ミリ秒\r\n"
                  "800 x 600 32bit -> 画面 BitBlt 平均速度 : 1.500 ミリ秒\r\n"
                  "診断結果 : 32bit表示にチェックを入れた方が早くなる可能性があります。\r\n");
}

TEST_F(BitBltBenchTest, EscapeBeforeTheFirstTickFailsThatDepth) {
    CBitBltBenchDlg dialog;
    int closed = 0;
    // OnStart does not return until the depths are done, so the key presses have to come from a
    // timer running inside the measuring windows' event loops.
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        auto* measuring = qobject_cast<CBitBltBenchExecuteDlg*>(QApplication::activeModalWidget());
        // A tick may fall when no measuring window is active; returning here keeps the count to
        // windows that were really sent Escape.
        if (!measuring) return;
        ++closed;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(measuring, &key);
    });
    escape.start(5);
    dialog.OnStart();
    EXPECT_EQ(closed, 4);
    EXPECT_EQ(dialog.GetLogText().count("平均速度 : 失敗\r\n"), 4);
    // With no time for 24 or 32 bits the advice is undecided.
    EXPECT_TRUE(dialog.GetLogText().endsWith("診断結果 : ？？\r\n"));
}

TEST_F(BitBltBenchTest, MeasuringWindowCopiesTheImagesAndReportsTheAverage) {
    CBitBltBenchExecuteDlg measure(320, 240, 8, 10);
    ASSERT_EQ(measure.exec(), QDialog::Accepted);
    EXPECT_GT(measure.GetAverage(), 0.0f);
    // pixel() looks an 8-bit image's palette up, so the exact colour is expected back; (3, 1) is
    // the last pixel of the 4 x 2 image.
    const QImage image = CBitBltBenchExecuteDlg::MakeImage(4, 2, 8, qRgb(255, 240, 240));
    EXPECT_EQ(image.pixel(3, 1), qRgb(255, 240, 240));
    EXPECT_EQ(CBitBltBenchExecuteDlg::MakeImage(4, 2, 16, qRgb(255, 255, 255)).depth(), 16);
    EXPECT_EQ(CBitBltBenchExecuteDlg::MakeImage(4, 2, 24, qRgb(255, 255, 255)).depth(), 24);
}

TEST_F(BitBltBenchTest, AFullLogDropsItsOldestLinesFirst) {
    CBitBltBenchDlg dialog;
    dialog.SetLogLimit(40);
    for (const char* line : {"first line\n", "second line\n", "third line\n", "fourth line\n"}) dialog.Log(line);
    const QString log = dialog.GetLogText();
    // With CR LF the lines take 12, 13, 12 and 13 characters, 50 in all. Dropping the first leaves
    // 38, which fits, and dropping the second as well leaves 25; the check below accepts either,
    // as long as whole lines go.
    EXPECT_LT(log.size(), 40);
    EXPECT_FALSE(log.contains("first"));
    EXPECT_TRUE(log.startsWith("second line\r\n") || log.startsWith("third line\r\n")) << log.toStdString();
    EXPECT_TRUE(log.endsWith("fourth line\r\n"));
}

}  // namespace
