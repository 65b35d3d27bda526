/*
 * Checks that full-width text turns into its half-width form and that numbers are read from either
 * form.
 */
#include <climits>

#include <gtest/gtest.h>

#include "core/HalfWidth.h"

namespace {

TEST(HalfWidth, ToHalfWidth) {
    // Voiced kana become two characters, the base and its mark, so the result can have more
    // characters than the input.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"abc 123", "abc 123"},
        {"０１２３４５６７８９", "0123456789"},
        {"ＡＺａｚ！～", "AZaz!~"},
        {"　", " "},
        {"カタカナ", "ｶﾀｶﾅ"},
        {"ガギグゲゴ", "ｶﾞｷﾞｸﾞｹﾞｺﾞ"},
        {"パピプペポ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
        {"ヴァッ", "ｳﾞｧｯ"},
        {"「ー」、。・", "｢ｰ｣､｡･"},
        {"ヲン", "ｦﾝ"},
        {"ひらがな漢字", "ひらがな漢字"},  // no half-width forms
        {"ヵヶヮ", "ヵヶヮ"},
        {"ｱｲｳ", "ｱｲｳ"},
        {"￥－", "\\-"},
        {"\xE3\x82", "\xE3\x82"},  // a cut sequence passes through
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ToHalfWidth(text), expected) << text;
}

TEST(HalfWidth, AtolHalfWidthReadsFullWidthNumbers) {
    // Both full-width signs count as minus, reading stops at the first non-digit, and a number too
    // large ends at LONG_MAX.
    const std::pair<const char*, long> cases[] = {
        {"１２３", 123}, {"－４５", -45}, {"−７", -7}, {"　８ab", 8},
        {"12px", 12},    {"", 0},         {"abc", 0},  {"９９９９９９９９９９９９９９９９９９９９９９", LONG_MAX},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(AtolHalfWidth(text), value) << text;
}

}  // namespace
