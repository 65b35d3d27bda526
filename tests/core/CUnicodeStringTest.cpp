/*
 * Covers a UTF-16 string: assignment and copies, direct writes into its buffer, line breaks,
 * substrings and UTF-8 conversion. Lengths and positions count 16-bit units, not characters.
 * Arguments out of range are clipped or give an empty string or -1, and broken text is replaced
 * with U+FFFD, so none of these cases expects an exception.
 */
#include <gtest/gtest.h>

#include "core/CUnicodeString.h"

namespace {

std::vector<std::u16string> Texts(const std::vector<CUnicodeString>& list) {
    std::vector<std::u16string> texts;
    for (const auto& s : list) texts.push_back(s.Str());
    return texts;
}

TEST(CUnicodeString, Assign) {
    CUnicodeString s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetString(), std::u16string());  // never null

    s.Assign(u"abc");
    EXPECT_EQ(s.Str(), u"abc");
    s.Assign(u"abcdef", 2);
    EXPECT_EQ(s.Str(), u"ab");
    s.Assign(u"abc", 0);
    EXPECT_TRUE(s.IsEmpty());
    // The text is set again so that the null pointer below has something to clear.
    s.Assign(u"abc");
    s.Assign(nullptr, 3);
    EXPECT_TRUE(s.IsEmpty());
    s.Assign(u"abc", -5);
    EXPECT_TRUE(s.IsEmpty());
    s.Assign(u"a\0b", 3);  // an explicit length keeps inner zeros
    EXPECT_EQ(s.GetLength(), 3);
}

TEST(CUnicodeString, CopiesAreDeep) {
    CUnicodeString a(u"あいう");
    CUnicodeString b = a;
    a.Empty();
    EXPECT_EQ(b.Str(), u"あいう");
    a = b;
    b.Assign(u"x");
    EXPECT_EQ(a.Str(), u"あいう");
}

TEST(CUnicodeString, BufferFilledByTheCaller) {
    CUnicodeString s(u"old");
    char16_t* buffer = s.GetBuffer(5);
    buffer[0] = u'H';
    buffer[1] = u'i';
    // ReleaseBuffer finds the length at the first zero. The caller wrote none after the two
    // letters, so the rest of the buffer must be zero already; leftovers of the old text would
    // give "Hid".
    s.ReleaseBuffer();
    EXPECT_EQ(s.Str(), u"Hi");
    s.GetBuffer(4);
    s.ReleaseBuffer();
    EXPECT_TRUE(s.IsEmpty());
    char16_t* full = s.GetBuffer(3);
    full[0] = u'a';
    full[1] = u'b';
    full[2] = u'c';
    // All three units are used and no zero lies within them, so the length must stop at the size
    // asked for.
    s.ReleaseBuffer();
    EXPECT_EQ(s.Str(), u"abc");
}

TEST(CUnicodeString, NormalizeLineBreaks) {
    CUnicodeString s(u"one\r\ntwo\r\n");
    // The result is the number of pairs replaced. Each one shortens the text by a unit: 10 - 2 =
    // 8.
    EXPECT_EQ(s.NormalizeLineBreaks(), 2);
    EXPECT_EQ(s.Str(), u"one\ntwo\n");
    EXPECT_EQ(s.GetLength(), 8);

    CUnicodeString plain(u"a\nb\rc");
    EXPECT_EQ(plain.NormalizeLineBreaks(), 0);
    EXPECT_EQ(plain.Str(), u"a\nb\rc");

    CUnicodeString tricky(u"\r\r\n\n\r");
    // Only the second and third units form a pair. The kept \r then stands before the new \n, and
    // this pair is not replaced again.
    EXPECT_EQ(tricky.NormalizeLineBreaks(), 1);
    EXPECT_EQ(tricky.Str(), u"\r\n\n\r");

    CUnicodeString empty;
    EXPECT_EQ(empty.NormalizeLineBreaks(), 0);
}

TEST(CUnicodeString, FindLineBreak) {
    CUnicodeString s(u"ab\ncd\n");
    EXPECT_EQ(s.FindLineBreak(0), 2);
    // A search that starts on a break finds that break, so a caller must go on from the position
    // after it.
    EXPECT_EQ(s.FindLineBreak(2), 2);
    EXPECT_EQ(s.FindLineBreak(3), 5);
    EXPECT_EQ(s.FindLineBreak(6), -1);
    EXPECT_EQ(s.FindLineBreak(7), -1);
    EXPECT_EQ(CUnicodeString().FindLineBreak(0), -1);
}

TEST(CUnicodeString, Mid) {
    CUnicodeString s(u"abcde");
    EXPECT_EQ(s.Mid(3, 10).Str(), u"de");
    EXPECT_TRUE(s.Mid(7, 1).IsEmpty());
    // A negative start becomes 0 and the count stays 2; counting from -2 would have left nothing.
    EXPECT_EQ(s.Mid(-2, 2).Str(), u"ab");
    EXPECT_TRUE(s.Mid(1, -1).IsEmpty());
    EXPECT_EQ(s.Mid(1).Str(), u"bcde");
    EXPECT_TRUE(s.Mid(5).IsEmpty());
}

TEST(CUnicodeString, SplitLines) {
    std::vector<CUnicodeString> lines;
    CUnicodeString(u"one\ntwo\n").SplitLines(lines);
    // Two breaks give three lines: the text after the last break is a line even when it is empty.
    EXPECT_EQ(Texts(lines), (std::vector<std::u16string>{u"one", u"two", u""}));

    lines.clear();
    CUnicodeString().SplitLines(lines);
    EXPECT_EQ(Texts(lines), std::vector<std::u16string>{u""});

    CUnicodeString(u"\n").SplitLines(lines);  // appends
    EXPECT_EQ(Texts(lines), (std::vector<std::u16string>{u"", u"", u""}));
}

TEST(CUnicodeString, SampleText) {
    CUnicodeString s;
    s.SetSampleText();
    EXPECT_EQ(s.ToUtf8(), "あいうえお");
}

TEST(CUnicodeString, Utf8Conversion) {
    const std::string text = "a\xC3\xA9漢😀";  // 1, 2, 3 and 4 byte characters
    const CUnicodeString s = CUnicodeString::FromUtf8(text);
    EXPECT_EQ(s.Str(), u"aé漢😀");
    EXPECT_EQ(s.GetLength(), 5);  // the emoji is a surrogate pair
    EXPECT_EQ(s.ToUtf8(), text);

    // Broken input never throws and never loses the characters around it.
    EXPECT_EQ(CUnicodeString::FromUtf8("a\xFF"
                                       "b\xE3\x81")
                  .Str(),
              u"a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(CUnicodeString::FromUtf8("\xC0\xAF").Str(), u"\uFFFD\uFFFD");            // overlong '/'
    EXPECT_EQ(CUnicodeString::FromUtf8("\xED\xA0\x80").Str(), u"\uFFFD\uFFFD\uFFFD");  // surrogate
    CUnicodeString lone;
    const char16_t units[] = {u'x', 0xD800, u'y'};
    lone.Assign(units, 3);
    // The lone surrogate becomes U+FFFD, EF BF BD in UTF-8, and the y after it is not swallowed as
    // a second half.
    EXPECT_EQ(lone.ToUtf8(), "x\xEF\xBF\xBDy");
}

}  // namespace
