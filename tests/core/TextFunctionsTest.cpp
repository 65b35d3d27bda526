#include <gtest/gtest.h>

#include "core/TextFunctions.h"
#include "platform/CodePage.h"

namespace {

TEST(TextFunctions, NumbersToText) {
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(DoubleToString(1.005), "1.00");  // 1.005 is stored just below
    EXPECT_EQ(DoubleToString(2.5), "2.50");
    EXPECT_EQ(FormatString("%s-%03d", "a", 7), "a-007");
    EXPECT_EQ(FormatString("%s", ""), "");
}

TEST(TextFunctions, IntToStringWithCommas) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {2147483647, "2,147,483,647"},
        {-1234, "-1,234"},
        {-123, "-123"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(IntToStringWithCommas(value), text) << value;
}

TEST(TextFunctions, ToUpperAsciiChangesOnlyAsciiLetters) {
    std::string text = "az AZ09{`\xE3\x81\x82";
    for (char& c : text) ToUpperAscii(c);
    EXPECT_EQ(text, "AZ AZ09{`\xE3\x81\x82");
}

struct TruncateCase {
    const char* text;
    size_t limit;
    const char* expected;
};

// UTF-8 text measured in code page 932 bytes: kana and kanji take two,
// half-width katakana one, a character code page 932 lacks one ("?").
TEST(TextFunctions, TruncateMbcsKeepsWholeCharacters) {
    const TruncateCase cases[] = {
        {"abc", 3, "abc"},     {"abcd", 3, "abc"},      {"", 0, ""},
        {"abc", 0, ""},        {"あいう", 6, "あいう"},  // exactly the limit: whole
        {"あいう", 5, "あい"},                           // limit in the middle of the third character
        {"あいう", 1, ""},     {"aあb", 2, "a"},        {"aあb", 3, "aあ"},
        {"ｱｲｳｴ", 3, "ｱｲｳ"},  // half-width katakana: one byte each
        {"😀😀x", 2, "😀😀"},    // not in code page 932: "?" each
        {"é漢", 2, "é"},     // é is not in code page 932 either: one byte
        {"é漢", 3, "é漢"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        TruncateMbcs(text, c.limit);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.limit;
        EXPECT_LE(Cp932Length(text), c.limit);
    }
}

TEST(TextFunctions, TruncateMbcsLayerNameLimit) {
    std::string name(300, 'x');
    name.replace(255, 3, "漢");  // a double-byte character at bytes 255 and 256 in code page 932
    TruncateMbcs(name, 256);
    EXPECT_EQ(name, std::string(255, 'x'));
}

TEST(TextFunctions, TruncateCp932NeverSplitsALeadByte) {
    const TruncateCase cases[] = {
        {"\x82\xA0\x82\xA2", 4, "\x82\xA0\x82\xA2"},
        {"\x82\xA0\x82\xA2", 3, "\x82\xA0"},
        {"a\x82\xA0", 2, "a"},
        {"\xB1\xB2\xB3", 2, "\xB1\xB2"},  // half-width katakana bytes are not lead bytes
        {"ab\x82", 2, "ab"},
        {"ab\x82", 3, "ab\x82"},              // stays whole when it fits
        {"\x95\x5C\x8E\xA6", 3, "\x95\x5C"},  // a trail byte that looks like '\'
        {"a\x82", 1, "a"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        TruncateCp932(text, c.limit);
        EXPECT_EQ(text, c.expected) << c.limit;
    }
}

TEST(TextFunctions, EscapeCommaRoundTrip) {
    const std::string escaped = EscapeComma("a,b,c", true);
    EXPECT_EQ(escaped, "a__COMMA__b__COMMA__c");
    EXPECT_EQ(EscapeComma(escaped, false), "a,b,c");
    // The token has no quoting of its own: it comes back as a comma.
    EXPECT_EQ(EscapeComma(EscapeComma("x__COMMA__y", true), false), "x,y");
    EXPECT_EQ(EscapeComma("", true), "");
}

TEST(TextFunctions, SplitString) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", ",", {""}},
        {"abc", ",", {"abc"}},
        {"a,b,", ",", {"a", "b", ""}},
        {"a,,b", ",", {"a", "", "b"}},
        {",", ",", {"", ""}},
        {"a--b--c", "--", {"a", "b", "c"}},
        {"a---b", "--", {"a", "-b"}},
        {"a,b", "", {"a,b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> pieces{"kept"};
        SplitString(pieces, c.text, c.separator);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(pieces, expected) << c.text << " by " << c.separator;
    }
}

TEST(TextFunctions, SplitQuoted) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {}},
        {"\"a.png\" \"b c.png\"", {"a.png", "b c.png"}},
        {"\"a\" \"\" \"b\"", {"a"}},  // an empty pair ends the list
        {"\"a\" \"b", {"a"}},         // an unclosed quote ends it
        {"x \"a\" y \"b\" z", {"a", "b"}},
        {"no quotes", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> pieces;
        SplitQuoted(pieces, c.text);
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

}  // namespace
