/*
 * Checks what the program takes from its surroundings: screen resolution, bitmaps for display,
 * interface images, message boxes, the status bar and the about box. Resolution, engine settings
 * and the ini root folder are shared by the whole process, so tests that change them put them back
 * at the end. The resolution set by SetDpiInfo also decides whether LoadImageForDpi doubles a
 * picture, which links the first tests to the later one on interface images. Message boxes block
 * their caller, so the answers are queued before each box is opened.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "app/CAboutDlg.h"
#include "app/CQtHost.h"
#include "core/CIniFile.h"
#include "core/DpiInfo.h"
#include "core/ui/DialogFunctions.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection32Bit.h"
#include "engine/CDibSection8Bit.h"
#include "engine/DisplayDib.h"
#include "engine/EngineSettings.h"
#include "files/ImageForDpi.h"

namespace {

using apptest::AppTest;

TEST(DpiInfo, ScreenResolutionDecidesTheScaleAndTheImages) {
    struct Case {
        double logical, ratio;
        int screen, image;
    };
    // The screen value is the logical one, raised to 96 if lower, and ignores the ratio. The image
    // value uses the product of both: 144 * 1 stays with the 96 images, while 192 * 1 and 96 * 2
    // reach the 192 ones.
    const Case cases[] = {
        {72, 1, 96, 96}, {96, 1, 96, 96}, {120, 1, 120, 96}, {144, 1, 144, 96}, {192, 1, 192, 192}, {96, 2, 96, 192},
    };
    for (const Case& c : cases) {
        SetDpiInfo(c.logical, c.ratio);
        EXPECT_EQ(GetDpiInfo().screenDpi, c.screen) << c.logical << " " << c.ratio;
        EXPECT_EQ(GetDpiInfo().imageDpi, c.image) << c.logical << " " << c.ratio;
    }
    SetDpiInfo(144, 1);
    // Scaling is by 144 / 96: 200 gives 300, and 11 gives 16.5, which is cut to 16.
    EXPECT_EQ(ScaleByDpi(200), 300);
    EXPECT_EQ(ScaleByDpi(11), 16);
    // Back to plain 96, since later tests in the process read the same values.
    SetDpiInfo(96, 1);
}

TEST(ImageForDpi, EveryPixelBecomesATwoByTwoBlock) {
    CDibSection8Bit source;
    ASSERT_TRUE(source.CreateEx(3, 2, 8, 4));
    // The members of RGBQUAD run blue, green, red, reserved, so the red of the last entry is 12.
    const RGBQUAD table[4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}};
    source.SetColorTable(0, 4, table);
    // Fills the rows with 0 1 2 and 3 0 1. Neighbours differ, so a block taken from the wrong
    // pixel shows up.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) source.GetRow(y)[x] = uint8_t(y * 3 + x) % 4;
    // Passed in without being created; doubling gives it its size, depth and colour table.
    CDibSection target;
    ASSERT_TRUE(DoubleDibSection(source, target));
    ASSERT_EQ(target.GetWidth(), 6);
    ASSERT_EQ(target.GetHeight(), 4);
    EXPECT_EQ(target.GetBits(), 8);
    RGBQUAD copied[4];
    ASSERT_EQ(target.GetColorTable(0, 4, copied), 4);
    EXPECT_EQ(copied[3].rgbRed, 12);
    // Halving the target position finds the source pixel: 5, 3 comes from 2, 1, which holds 1.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(target.GetRow(y)[x], source.GetRow(y / 2)[x / 2]) << x << "," << y;

    CDibSection24Bit colour;
    ASSERT_TRUE(colour.Create(1, 1));
    colour.SetPixel(0, 0, RGBTRIPLE{10, 20, 30});
    CDibSection doubled;
    ASSERT_TRUE(DoubleDibSection(colour, doubled));
    // Second row, second pixel, third byte: 3 bytes to skip one pixel and 2 more to reach red, as
    // RGBTRIPLE also starts with blue. The value 30 shows that the single pixel filled the whole
    // block.
    EXPECT_EQ(doubled.GetRow(1)[3 + 2], 30);
    EXPECT_FALSE(DoubleDibSection(CDibSection(), doubled));
}

class Shell : public AppTest {};

TEST_F(Shell, DisplayBitmapsFollowView32Bit) {
    // Ini names are relative to this root, so the setting written further down lands in the test's
    // own program folder.
    CIniFile::SetRootFolder(ProgramFolder());
    std::filesystem::create_directories(ProgramFolder() + "Config");
    LoadView32Bit();
    EXPECT_EQ(CreateDisplayDib()->GetBits(), 0) << "empty until created";
    auto dib = CreateDisplayDib();
    ASSERT_TRUE(dib->Create(2, 2));
    EXPECT_EQ(dib->GetBits(), 16);
    auto dib24 = CreateDisplayDib24();
    ASSERT_TRUE(dib24->Create(2, 2));
    EXPECT_EQ(dib24->GetBits(), 24);
    CIniFile("Config\\Window.ini").WriteBool({}, "View32Bit", true);
    // Writing the ini does not change the running setting; it counts once it is loaded again. From
    // then on both functions give 32-bit bitmaps, even the one that gave 24 bits before.
    LoadView32Bit();
    EXPECT_NE(dynamic_cast<CDibSection32Bit*>(CreateDisplayDib().get()), nullptr);
    EXPECT_NE(dynamic_cast<CDibSection32Bit*>(CreateDisplayDib24().get()), nullptr);
    GetEngineSettings().view32Bit = false;
    CIniFile::SetRootFolder({});
}

TEST_F(Shell, InterfaceImageComesFromTheFileOrTheResource) {
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    // One pixel of another colour in the last corner, so the doubled picture can be checked at a
    // place that is easy to find.
    picture.setPixel(2, 1, qRgb(200, 100, 50));
    const std::string path = dir.File("tools.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));

    // Starts with a value that is no path, so the comparison proves that the call filled it in.
    std::string used = "x";
    CDibSection target;
    ASSERT_TRUE(LoadImageForDpi(target, 999, path, false, false, &used));
    EXPECT_EQ(used, path);
    EXPECT_EQ(target.GetWidth(), 3);

    SetDpiInfo(192, 1);
    ASSERT_TRUE(LoadImageForDpi(target, 999, path, false, false, &used));
    EXPECT_EQ(target.GetWidth(), 6);
    EXPECT_EQ(target.GetHeight(), 4);
    // Row 3, column 5 is the last pixel of the 6 x 4 picture and comes from 2, 1 in the file. Its
    // third byte is the red of 200.
    const uint8_t* corner = target.GetRow(3) + 5 * target.GetBytesPerPixel();
    EXPECT_EQ(corner[2], 200);
    ASSERT_TRUE(LoadImageForDpi(target, 999, path, true, false, &used));
    EXPECT_EQ(target.GetWidth(), 3) << "unscaled";
    SetDpiInfo(96, 1);

    // Resource only, or a file that is not there: the resource is read (there
    // is none here).
    EXPECT_FALSE(LoadImageForDpi(target, 999, path, false, true, &used));
    // A failed load empties the name left by the successful one.
    EXPECT_EQ(used, "");
    EXPECT_FALSE(LoadImageForDpi(target, 999, dir.File("none.png"), false, false, &used));
    // One message for each of the two failed loads.
    EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(Shell, MessageBoxesAnswerWithTheButtonPressed) {
    // From here Host() answers with real Qt boxes that carry this title.
    CQtHost qtHost(QStringLiteral("RUVO2"));
    auto press = [](QMessageBox::StandardButton which, bool checkDefault) {
        // The timer fires inside the event loop of the box that opens next, which is why press is
        // called before MessageBox. The values are captured by copy because press has already
        // returned by then.
        QTimer::singleShot(0, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("RUVO2"));
            if (checkDefault) {
                // MB_DEFBUTTON2 means the second button; in the order Yes, No, Cancel that is No.
                EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            }
            // NoButton stands for closing the box without pressing anything, which the caller
            // receives as IDCANCEL.
            if (which == QMessageBox::NoButton)
                box->reject();
            else
                box->button(which)->click();
        });
    };
    press(QMessageBox::No, true);
    EXPECT_EQ(Host().MessageBox("保存しますか？", MB_YESNOCANCEL | MB_DEFBUTTON2, {}), IDNO);
    press(QMessageBox::NoButton, false);
    EXPECT_EQ(Host().MessageBox("保存しますか？", MB_YESNOCANCEL, {}), IDCANCEL);
    press(QMessageBox::Ok, false);
    EXPECT_EQ(AfxMessageBox("読み込みに失敗しました。"), IDOK);

    QStatusBar bar;
    qtHost.SetStatusBar(&bar);
    Host().SetStatusText("保存中...");
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("保存中..."));
}

TEST_F(Shell, AboutBoxShowsVersionDateAndNotices) {
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}/\\d{2}/\\d{2}$").match(QString::fromStdString(GetBuildDateText())).hasMatch());
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("RUVO2のバージョン情報"));
    auto* version = qobject_cast<QLabel*>(GetDlgItem(&about, 1344));
    ASSERT_NE(version, nullptr);
    // The expected text uses the same date function as the box, so it holds whatever day the
    // program was built.
    EXPECT_EQ(version->text(), QString::fromStdString("Version 2.0.0 (" + GetBuildDateText() + ") 64bit"));
    auto* copyright = qobject_cast<QLabel*>(GetDlgItem(&about, 1343));
    ASSERT_NE(copyright, nullptr);
    EXPECT_EQ(copyright->text(), QStringLiteral("Copyright (C) 2026 The Ruvo2 developers"));
    auto* notices = qobject_cast<QPlainTextEdit*>(GetDlgItem(&about, 1217));
    ASSERT_NE(notices, nullptr);
    EXPECT_TRUE(notices->isReadOnly());
    EXPECT_TRUE(notices->toPlainText().contains(QStringLiteral("libpng")));
}

}  // namespace
