/*
 * Checks three separate parts of the platform layer: text conversion between UTF-8 and code page
 * 932, rectangle arithmetic, and message boxes. The first two use literal values; the third puts a
 * RecordingHost in place for its own scope, so the boxes are logged and answered there.
 */
#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "platform/CodePage.h"
#include "platform/Geometry.h"

TEST(CodePage, RoundTripsJapaneseAndMarksWhatCannotBeHeld) {
    const std::string text = "描画テスト ｱｲｳ abc";
    const std::string sjis = Utf8ToCp932(text);
    EXPECT_EQ(sjis.substr(0, 4), std::string("\x95\x60\x89\xe6", 4));  // 描画
    EXPECT_EQ(Cp932ToUtf8(sjis), text);
    // Half-width katakana takes a single byte in code page 932, though three in UTF-8.
    EXPECT_EQ(Cp932Length("ｱ"), 1u);
    EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80"
                          "b"),
              "a?b");                                       // an emoji is not in code page 932
    EXPECT_EQ(Cp932ToUtf8(std::string("x\x81", 2)), "x?");  // a lead byte cut off at the end
    EXPECT_EQ(Utf8ToCp932("a\xFF"
                          "b"),
              "a?b");
}

TEST(Geometry, RectanglesKeepTheExclusiveEdges) {
    CRect r(2, 3, 10, 7);
    EXPECT_EQ(r.Width(), 8);
    EXPECT_TRUE(r.PtInRect({2, 3}));
    EXPECT_FALSE(r.PtInRect({10, 3}));
    CRect i;
    // r ends before x = 10 and the other starts there, so the overlap has no width.
    EXPECT_FALSE(i.IntersectRect(r, CRect(10, 0, 20, 20)));
    EXPECT_TRUE(i.IsRectNull());
    CRect u;
    u.UnionRect(CRect(), r);
    EXPECT_EQ(u, r);
    u.UnionRect(r, CRect(0, 0, 1, 1));
    EXPECT_EQ(u, CRect(0, 0, 10, 7));
    CRect n(5, 5, 1, 1);
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(1, 1, 5, 5));
}

TEST(Host, RecordsBoxesAndAnswersFromTheScript) {
    RecordingHost host;
    host.Answer(IDNO);
    EXPECT_EQ(AfxMessageBox("q?", MB_YESNOCANCEL), IDNO);
    // The one scripted answer is used up, so the third button, Cancel, answers as the default.
    EXPECT_EQ(AfxMessageBox("again", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("ok"), IDOK);
    ASSERT_EQ(host.boxes.size(), 3u);
    EXPECT_EQ(host.boxes[0].text, "q?");
    EXPECT_EQ(DefaultAnswer(MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
}
