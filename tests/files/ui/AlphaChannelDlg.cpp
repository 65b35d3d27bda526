/*
 * Tests the alpha channel dialog in two ways: shown directly and worked with keys and clicks, and
 * opened modally by AskAlphaChannelMode through a question object. The second way also follows the
 * settings into storage, using a temporary folder as the CIniFile root. That root is static, so it
 * has to be set back at the end of the test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "TestFiles.h"
#include "core/CIniFile.h"
#include "files/AlphaChannel.h"
#include "files/ui/CAlphaChannelDlg.h"

namespace {

QPushButton* Button(QDialog& dlg, QDialogButtonBox::StandardButton which) {
    return dlg.findChild<QDialogButtonBox*>()->button(which);
}

TEST(CAlphaChannelDlg, ShowsTheSettingsAndReturnsTheChoice) {
    CAlphaChannelDlg dlg("アルファ付きです。", CAlphaChannelSettings{kAlphaBlendGreen, true});
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QString("アルファチャンネルの設定"));
    EXPECT_EQ(dlg.findChild<QLabel*>("message")->text(), QString("アルファ付きです。"));
    auto* mode = dlg.findChild<QComboBox*>("mode");
    auto* confirm = dlg.findChild<QCheckBox*>("confirm");
    ASSERT_EQ(mode->count(), kAlphaModeCount);
    EXPECT_EQ(mode->itemText(5), QString("アルファ値が255未満なら、白にする"));
    EXPECT_EQ(mode->currentIndex(), kAlphaBlendGreen);
    EXPECT_TRUE(confirm->isChecked());

    // Each key press moves one entry down, so two presses lead from kAlphaBlendGreen to
    // kAlphaOpaqueOrWhite.
    QTest::keyClick(mode, Qt::Key_Down);
    QTest::keyClick(mode, Qt::Key_Down);
    QTest::mouseClick(confirm, Qt::LeftButton, {}, QPoint(6, confirm->height() / 2));  // on the box
    QTest::mouseClick(Button(dlg, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetSettings().mode, kAlphaOpaqueOrWhite);
    EXPECT_FALSE(dlg.GetSettings().confirm);
}

// The whole question: the dialog opens on the stored settings, OK stores
// the answer, Cancel stores nothing.
TEST(CAlphaChannelDlg, AnswersTheFormatsQuestionAndRemembersIt) {
    TempDir dir;
    CIniFile::SetRootFolder(dir.Path().string());
    CAlphaChannelQuestion question;

    // Queued before the question is asked, because that call blocks until the dialog closes. The
    // callback runs inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CAlphaChannelDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QComboBox*>("mode")->setCurrentIndex(kAlphaDrop);
        QTest::mouseClick(Button(*dlg, QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    EXPECT_EQ(AskAlphaChannelMode("m", &question), -1);
    // Loading again must give kAlphaBlendWhite, not the kAlphaDrop picked before Cancel.
    CAlphaChannelSettings stored;
    LoadSaveAlphaChannelSettings(false, stored);
    EXPECT_EQ(stored.mode, kAlphaBlendWhite);

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CAlphaChannelDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QComboBox*>("mode")->setCurrentIndex(kAlphaBlendPurple);
        QTest::mouseClick(Button(*dlg, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // OK returns the chosen mode and also stores it, as the reload below shows.
    EXPECT_EQ(AskAlphaChannelMode("m", &question), kAlphaBlendPurple);
    LoadSaveAlphaChannelSettings(false, stored);
    EXPECT_EQ(stored.mode, kAlphaBlendPurple);
    EXPECT_TRUE(stored.confirm);
    CIniFile::SetRootFolder({});
}

}  // namespace
