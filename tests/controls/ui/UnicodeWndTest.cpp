// The Unicode text wrapper over a dialog's edit controls: found by id, text
// in and out as UTF-8 and UTF-16 (characters code page 932 cannot hold
// included), and the program's own writes told apart from the user's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "controls/CUnicodeWnd.h"

namespace {

class UnicodeWndTest : public ::testing::Test {
protected:
    UnicodeWndTest() {
        line->setObjectName("201");
        lines->setObjectName("202");
        button->setObjectName("203");
        dialog.show();
    }
    QWidget dialog;
    QLineEdit* line = new QLineEdit(&dialog);
    QPlainTextEdit* lines = new QPlainTextEdit(&dialog);
    QPushButton* button = new QPushButton(&dialog);
};

TEST_F(UnicodeWndTest, FindsTextControlsByIdOnly) {
    CUnicodeWnd wnd;
    EXPECT_FALSE(wnd.SubclassDlgItem(&dialog, 203));
    EXPECT_FALSE(wnd.SubclassDlgItem(&dialog, 999));
    EXPECT_EQ(wnd.GetControl(), nullptr);
    EXPECT_TRUE(wnd.SubclassDlgItem(&dialog, 202));
    EXPECT_EQ(wnd.GetControl(), lines);
}

TEST_F(UnicodeWndTest, TextKeepsCharactersOutsideCodePage932) {
    // "𠮷" lies outside the basic plane (a surrogate pair); "♥" has no code page 932 byte.
    const std::pair<int, std::u16string> cases[] = {{201, u"𠮷野家♥abc"}, {202, u"𠮷野家♥\nabc"}};
    for (const auto& [id, wide] : cases) {
        CUnicodeWnd wnd;
        ASSERT_TRUE(wnd.SubclassDlgItem(&dialog, id));
        wnd.SetTextW(CUnicodeString(wide.c_str()));
        CUnicodeString read;
        wnd.GetTextW(read);
        EXPECT_EQ(read.Str(), wide) << id;
        wnd.SetTextA("テキスト𠮷");
        EXPECT_EQ(wnd.GetText(), "テキスト𠮷");
        wnd.SetTextW(CUnicodeString());
        EXPECT_EQ(wnd.GetText(), "");
    }
}

TEST_F(UnicodeWndTest, ProgramWritesAreNotUserEdits) {
    CUnicodeEditWnd wnd;
    ASSERT_TRUE(wnd.SubclassDlgItem(&dialog, 201));
    std::vector<bool> seen;
    QObject::connect(line, &QLineEdit::textChanged, [&] { seen.push_back(wnd.IsUserEdit()); });
    wnd.SetTextSilentlyA("abc");
    wnd.SetTextSilentlyW(CUnicodeString(u"あ"));
    line->setFocus();
    QTest::keyClicks(line, "x");
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(wnd.IsUserEdit());
}

TEST_F(UnicodeWndTest, LetsGoWhenTheDialogDeletesTheControl) {
    CUnicodeWnd wnd;
    ASSERT_TRUE(wnd.SubclassDlgItem(&dialog, 201));
    delete line;
    EXPECT_EQ(wnd.GetControl(), nullptr);
    wnd.SetTextA("ignored");
    EXPECT_EQ(wnd.GetText(), "");
}

}  // namespace
