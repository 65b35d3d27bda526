/*
 * Drives the replace-text dialog with simulated key presses and checks which texts its two
 * histories remember. The fixture points the ini root at a temporary folder, so the histories
 * start out empty. Run builds a new dialog for each attempt, so whatever one attempt passes to the
 * next has gone through the stored history. A refusal shows up as a message box that the host has
 * recorded.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "layers/ui/CReplaceTextDlg.h"

namespace {

class ReplaceTextDlg : public ::testing::Test {
protected:
    void SetUp() override { CIniFile::SetRootFolder(dir.Path().string()); }
    void TearDown() override { CIniFile::SetRootFolder({}); }
    // Types both texts and presses Enter; true when the dialog closed with OK.
    bool Run(const QString& search, const QString& replace) {
        CReplaceTextDlg dialog("レイヤ名の置換");
        dialog.show();
        QTest::keyClicks(dialog.SearchBox().lineEdit(), search);
        QTest::keyClicks(dialog.ReplaceBox().lineEdit(), replace);
        QTest::keyClick(dialog.ReplaceBox().lineEdit(), Qt::Key_Return);
        // Read after Enter whether or not the dialog accepted; search "a" with an empty
        // replacement gives "a|".
        last = dialog.GetSearchText() + "|" + dialog.GetReplaceText();
        return dialog.result() == QDialog::Accepted;
    }
    TempDir dir;
    RecordingHost host;
    std::string last;
};

TEST_F(ReplaceTextDlg, RefusesAnEmptySearchAndKeepsItsHistory) {
    EXPECT_FALSE(Run("", "x"));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "検索する文字列を入力してください。");
    EXPECT_TRUE(CReplaceTextHistory::Load("Old").empty());

    EXPECT_TRUE(Run("a", ""));
    EXPECT_EQ(last, "a|");
    EXPECT_EQ(CReplaceTextHistory::Load("Old"), std::vector<std::string>{"a"});
    EXPECT_TRUE(CReplaceTextHistory::Load("New").empty()) << "an empty replacement is not remembered";

    // With the earlier "a" this makes twelve different searches for a list that holds ten, newest
    // first. The one replacement "r", entered eleven times, is stored once.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(Run(QString("s%1").arg(i), "r"));
    std::vector<std::string> searches = CReplaceTextHistory::Load("Old");
    ASSERT_EQ(searches.size(), 10u);
    EXPECT_EQ(searches.front(), "s10");
    EXPECT_EQ(CReplaceTextHistory::Load("New"), std::vector<std::string>{"r"});

    // Differs from the stored "s3" in case alone: the new spelling takes its place at the front,
    // so the count stays ten.
    ASSERT_TRUE(Run("S3", "r"));
    searches = CReplaceTextHistory::Load("Old");
    EXPECT_EQ(searches.front(), "S3");
    EXPECT_EQ(std::count(searches.begin(), searches.end(), "s3"), 0);

    CReplaceTextDlg dialog("t");
    EXPECT_EQ(dialog.SearchBox().count(), 10);
    EXPECT_EQ(dialog.SearchBox().itemText(0), "S3");
    EXPECT_EQ(dialog.windowTitle(), "t");
}

}  // namespace
