/*
 * Tests the text logic behind numeric input fields, with no window involved. The evaluation
 * functions take the typed text and the limits and return a value, whether and how to rewrite the
 * text, and what to select. The later tests cover drag distances and spin steps.
 */
#include <gtest/gtest.h>

#include "core/NumericFieldText.h"

using namespace NumericFieldText;

namespace {

struct IntCase {
    const char16_t* typed;
    int caret;
    int oldValue;
    IntRules rules;
    bool leaveAlone;
    int value;
    const char16_t* shown;  // null: the text is not rewritten
    Selection selection;
    int caretAfter;
};

TEST(NumericFieldText, IntegerFieldTable) {
    // The rules are minimum, maximum, hexadecimal input, and whether an empty field may stay
    // empty.
    const IntRules r0_100{0, 100, false, false};
    const IntRules neg{-10, 100, false, false};
    const IntRules hex{0, 255, true, false};
    const IntRules blank{0, 100, false, true};
    // Full-width digits become ASCII and other characters are dropped, with the caret moving back
    // to match: "1漢2" with caret 3 gives "12" with caret 2. A value above the range becomes the
    // maximum with the caret at the end; one below becomes the minimum, fully selected. Empty text
    // gives 0, or the minimum if 0 is out of range, so 3 to 9 gives 3. Text with no usable digit
    // brings back the old value.
    const IntCase cases[] = {
        {u"１２", 2, 0, r0_100, false, 12, u"12", Selection::Caret, 2},
        {u"1２", 2, 0, r0_100, false, 12, u"12", Selection::Caret, 2},
        {u"Ａ", 1, 0, hex, false, 10, u"a", Selection::Caret, 1},
        {u"1漢2", 3, 0, r0_100, false, 12, u"12", Selection::Caret, 2},
        {u"-", 1, 5, neg, true, 5, nullptr, Selection::Caret, 0},
        {u"-", 1, 5, r0_100, false, 5, u"5", Selection::All, 0},
        {u"", 0, 5, r0_100, false, 0, u"0", Selection::All, 0},
        {u"", 0, 5, IntRules{3, 9, false, false}, false, 3, u"3", Selection::All, 0},
        {u"", 0, 5, neg, false, 0, u"0", Selection::All, 0},
        {u"", 0, 5, blank, true, 5, nullptr, Selection::Caret, 0},
        {u"007", 3, 0, r0_100, false, 7, u"7", Selection::Caret, 1},
        {u"12ab", 4, 0, r0_100, false, 12, u"12", Selection::Caret, 2},
        {u"abc", 3, 42, r0_100, false, 42, u"42", Selection::All, 0},
        {u"250", 3, 0, r0_100, false, 100, u"100", Selection::End, 0},
        {u"5", 1, 20, IntRules{10, 100, false, false}, false, 10, u"10", Selection::All, 0},
        {u"99999999999", 11, 0, r0_100, false, 100, u"100", Selection::End, 0},
        {u"-99999999999", 12, 0, neg, false, -10, u"-10", Selection::All, 0},
        {u"ffffffffff", 10, 0, hex, false, 255, u"ff", Selection::End, 0},
        {u"42", 2, 0, r0_100, false, 42, nullptr, Selection::Caret, 2},
        {u"-７", 2, 0, neg, false, -7, u"-7", Selection::Caret, 2},
    };
    int row = 0;
    for (const IntCase& c : cases) {
        SCOPED_TRACE(row++);
        const IntOutcome out = EvaluateInt(c.typed, c.caret, c.oldValue, c.rules);
        EXPECT_EQ(out.leaveAlone, c.leaveAlone);
        EXPECT_EQ(out.value, c.value);
        // The field is not touched in these rows, so their remaining columns carry no meaning.
        if (c.leaveAlone) continue;
        EXPECT_EQ(out.rewrite, c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(out.text, std::u16string(c.shown));
        }
        EXPECT_EQ(out.selection, c.selection);
        if (c.selection == Selection::Caret) {
            EXPECT_EQ(out.caret, c.caretAfter);
        }
    }
}

TEST(NumericFieldText, StoredValuesAreClamped) {
    EXPECT_EQ(ClampInt(500, 0, 100), 100);
    EXPECT_EQ(ClampInt(-5, 0, 100), 0);
    EXPECT_EQ(ClampInt(50, 0, 100), 50);
}

TEST(NumericFieldText, DoubleField) {
    // Without the last flag a value that is too small is clamped but the text stays, so typing can
    // go on. With the flag the text is rewritten too. A value that is too large is rewritten in
    // both cases.
    DoubleOutcome out = EvaluateDouble(u"0.5", 1, 100, false);
    EXPECT_DOUBLE_EQ(out.value, 1.0);
    EXPECT_FALSE(out.rewrite);
    out = EvaluateDouble(u"0.5", 1, 100, true);
    EXPECT_TRUE(out.rewrite);
    EXPECT_EQ(out.text, u"1.00");
    EXPECT_EQ(out.selection, Selection::All);
    out = EvaluateDouble(u"250", 1, 100, false);
    EXPECT_EQ(out.text, u"100.00");
    EXPECT_EQ(out.selection, Selection::End);
    out = EvaluateDouble(u"", 0, 100, false);
    EXPECT_EQ(out.text, u"0.00");
    out = EvaluateDouble(u"12.5x", 1, 100, false);
    EXPECT_DOUBLE_EQ(out.value, 12.5);
    // Standard number parsing would accept these words and the hexadecimal form. Here they count
    // as 0, which the range then raises to 1.
    for (const char16_t* text : {u"nan", u"inf", u"-inf", u"NaN", u"infinity", u"0x10"}) {
        EXPECT_EQ(ParseDouble(text), 0.0);
        EXPECT_DOUBLE_EQ(EvaluateDouble(text, 1, 100, false).value, 1.0);
    }
    // Overflow counts as too large and gives the maximum, not 0.
    EXPECT_DOUBLE_EQ(EvaluateDouble(u"1e999", 1, 100, false).value, 100.0);
    EXPECT_DOUBLE_EQ(ParseDouble(u" -.5"), -0.5);
}

TEST(NumericFieldText, RightDrag) {
    EXPECT_EQ(DragValue(100, 23, false, false), 123);
    // Either flag brings the sum to a multiple of ten: 123 gives 120. Negative sums are not
    // rounded down: 3 - 15 is -12 and gives -10, not -20.
    EXPECT_EQ(DragValue(100, 23, true, false), 120);
    EXPECT_EQ(DragValue(100, 23, false, true), 120);
    EXPECT_EQ(DragValue(3, -15, true, false), -10);
    EXPECT_EQ(DragValue(3, -14, false, true), -10);
}

TEST(NumericFieldText, DoubleSpinSteps) {
    // With true the step is 0.1, with false it is 1. A text with a decimal point keeps its number
    // of decimals, while a whole number gets two, so "12" becomes "12.10".
    EXPECT_EQ(DoubleSpinText(u"12.5", 12.5, 13, true), u"12.6");
    EXPECT_EQ(DoubleSpinText(u"1.25", 1.25, 2, true), u"1.35");
    EXPECT_EQ(DoubleSpinText(u"12.5", 12.5, 11, true), u"12.4");
    EXPECT_EQ(DoubleSpinText(u"12", 12, 13, true), u"12.10");
    EXPECT_EQ(DoubleSpinText(u"12.75", 12.75, 13, false), u"13.75");
    EXPECT_EQ(DoubleSpinText(u"12", 12, 13, false), u"13.00");
}

}  // namespace
