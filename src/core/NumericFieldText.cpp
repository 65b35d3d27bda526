/*
 * Turns the raw text of a numeric field into a value, the text to show and a selection, without
 * touching a window. Integer input goes through ConvertFullWidth, Narrow and ParseInt, is then
 * fitted to the rules by EvaluateInt and is written back by FormatInt. Floating-point input goes
 * through ParseDouble and EvaluateDouble, which keep the typed text where they can. No state is
 * kept between calls, so the caller passes the old value and the caret in and stores what comes
 * out.
 */
#include "core/NumericFieldText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace NumericFieldText {
namespace {

// The two tables run in parallel: the character at an index here becomes the one at the same index
// in kNarrow, so both must change together.
constexpr char16_t kFullWidth[] = u"０１２３４５６７８９－ＡＢＣＤＥＦａｂｃｄｅｆ";
constexpr char kNarrow[] = "0123456789-ABCDEFabcdef";

std::u16string Widen(const char* text) {
    std::u16string out;
    for (; *text; ++text) out += char16_t(*text);
    return out;
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    // Anything outside ASCII becomes 0x7f, which is no blank, sign or digit, so a number ends
    // there instead of running on across it.
    for (char16_t c : text) out += c < 0x80 ? char(c) : '\x7f';
    return out;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The value of a digit in the base, or -1. The 99 lies above both bases, so other characters fail
// the same test as a hex letter in base 10: 'a' is 10, which is not below 10.
int DigitValue(char c, int base) {
    int v = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : 99;
    return v < base ? v : -1;
}

enum class Read { Nothing, Value, TooHigh, TooLow };

// As sscanf reads "%d" or "%x" (blanks, sign, trailing characters ignored),
// but a number too long for 32 bits reads as beyond the range on its side.
Read ParseInt(const std::string& s, bool hex, int& value) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const int base = hex ? 16 : 10;
    // The prefix is skipped only when a hex digit follows. A bare "0x" therefore reads as 0, its x
    // ending the number, and not as text without a number.
    if (hex && s.compare(i, 2, "0x") == 0 && i + 2 < s.size() && DigitValue(s[i + 2], 16) >= 0) i += 2;
    int64_t magnitude = 0;
    bool any = false;
    for (; i < s.size() && DigitValue(s[i], base) >= 0; ++i) {
        any = true;
        // Capping at 2^40 keeps the next multiplication far inside 64 bits however long the text
        // is, and the cap still lies beyond the int range, so the tests below see the number as
        // out of range.
        magnitude = std::min<int64_t>(magnitude * base + DigitValue(s[i], base), int64_t(1) << 40);
    }
    if (!any) return Read::Nothing;
    const int64_t signedValue = negative ? -magnitude : magnitude;
    // Hex digits are a magnitude, not a bit pattern: "ffffffff" is 4294967295 and too high, not
    // -1.
    if (signedValue > std::numeric_limits<int>::max()) return Read::TooHigh;
    if (signedValue < std::numeric_limits<int>::min()) return Read::TooLow;
    value = int(signedValue);
    return Read::Value;
}

}  // namespace

std::u16string ConvertFullWidth(const std::u16string& text, int& caret) {
    std::u16string out;
    // The caret is compared as it stood at the start, because it moves during the loop. With three
    // dropped characters before caret 3 it must reach 0; tested against the moving caret, the
    // third would not be counted.
    const int start = caret;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out += c;
            continue;
        }
        const std::u16string_view table(kFullWidth);
        const size_t found = table.find(c);
        if (found != std::u16string_view::npos) {
            out += char16_t(kNarrow[found]);
        } else if (int(i) < start) {
            --caret;
        }
    }
    return out;
}

std::u16string FormatInt(int value, bool hexadecimal) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, hexadecimal ? "%x" : "%d", value);
    return Widen(buffer);
}

int ClampInt(int value, int minimum, int maximum) { return std::max(minimum, std::min(value, maximum)); }

// The cases are tried in order: input left alone, empty text, text without a number, a value out
// of range, and last a value that is accepted.
IntOutcome EvaluateInt(const std::u16string& typed, int caret, int oldValue, const IntRules& rules) {
    IntOutcome out;
    out.value = oldValue;
    if (typed.empty() && rules.allowBlank) {
        out.leaveAlone = true;
        return out;
    }
    const std::u16string text = ConvertFullWidth(typed, caret);
    // A lone minus is the beginning of a negative number; rewriting it would keep the user from
    // typing "-5".
    if (rules.minimum < 0 && text == u"-") {
        out.leaveAlone = true;
        return out;
    }
    out.selection = Selection::All;
    int parsed = 0;
    const Read read = text.empty() ? Read::Nothing : ParseInt(Narrow(text), rules.hexadecimal, parsed);
    if (text.empty()) {
        // Emptied text becomes 0 in a field that allows negative values, otherwise the minimum,
        // and is selected whole so that the next key replaces it.
        out.value = rules.minimum < 0 ? 0 : rules.minimum;
    } else if (read == Read::Nothing) {
        out.value = oldValue;
    } else if (read == Read::TooLow || parsed < rules.minimum) {
        out.value = rules.minimum;
    } else if (read == Read::TooHigh || parsed > rules.maximum) {
        out.value = rules.maximum;
        out.selection = Selection::End;
    } else {
        out.value = parsed;
        out.selection = Selection::Caret;
        out.caret = std::max(0, caret);
    }
    out.text = FormatInt(out.value, rules.hexadecimal);
    // An accepted value is rewritten only when its plain form differs from what was typed, so
    // ordinary typing does not disturb the field. "007" becomes "7", and a caret at 3 is then
    // pulled back to 1 by the next line.
    out.rewrite = out.selection != Selection::Caret || out.text != typed;
    if (out.selection == Selection::Caret) out.caret = std::min<int>(out.caret, int(out.text.size()));
    return out;
}

std::u16string FormatDouble(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return Widen(buffer);
}

double ParseDouble(const std::u16string& text) {
    const std::string s = Narrow(text);
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    bool negative = false;
    // The sign is taken off here because from_chars accepts no leading plus.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Only a digit or a point starts a number here: no "nan", "inf" or hex.
    if (i >= s.size() || !(DigitValue(s[i], 10) >= 0 || s[i] == '.')) return 0;
    if (s.compare(i, 2, "0x") == 0 || s.compare(i, 2, "0X") == 0) return 0;
    double value = 0;
    // from_chars ignores the locale, so the point is the decimal sign everywhere. It stops at the
    // first character that does not fit, and it reads exponents: "1e3" gives 1000.
    const auto result = std::from_chars(s.data() + i, s.data() + s.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = std::numeric_limits<double>::max();
    else if (result.ec != std::errc())
        value = 0;
    if (!std::isfinite(value)) value = std::numeric_limits<double>::max();
    return negative ? -value : value;
}

DoubleOutcome EvaluateDouble(const std::u16string& typed, double minimum, double maximum, bool fixLow) {
    DoubleOutcome out;
    std::u16string text = typed;
    if (text.empty()) {
        text = u"0.00";
        out.rewrite = true;
    }
    out.value = ParseDouble(text);
    if (out.value < minimum) {
        out.value = minimum;
        // While the user is still typing, a low value is raised but its text stays: with a minimum
        // of 10, the "1" of a coming "15" yields 10 and remains "1".
        if (fixLow) {
            text = FormatDouble(minimum);
            out.rewrite = true;
        }
    } else if (out.value > maximum) {
        out.value = maximum;
        text = FormatDouble(maximum);
        out.rewrite = true;
        out.selection = Selection::End;
    }
    out.text = text;
    return out;
}

int DragValue(int startValue, int pixelsUp, bool shift, bool ctrl) {
    // The sum is taken in 64 bits, so a drag from near the end of the int range saturates below
    // instead of overflowing.
    const int64_t raw = int64_t(startValue) + pixelsUp;
    // A start of 17 dragged up 11 gives 28, which Shift makes 20 and Ctrl 25; -28 becomes -20 and
    // -25. Shift wins when both are held.
    const int64_t rounded = shift ? raw / 10 * 10 : ctrl ? raw / 5 * 5 : raw;
    return int(std::clamp<int64_t>(rounded, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::u16string DoubleSpinText(const std::u16string& text, double storedValue, int position, bool fineStep) {
    const size_t point = text.find(u'.');
    char buffer[64];
    if (fineStep) {
        // The number of decimals typed is kept: "1.250" steps to "1.350". Text without a point
        // gets two, and "1." gets one, so that a step of 0.1 stays visible.
        const int decimals = point == std::u16string::npos ? 2 : std::max(1, int(text.size() - point - 1));
        // The up-down position only tells the direction here: with 2.5 stored, position 1 means
        // down and position 3 up.
        const double value = ParseDouble(text) + (storedValue > position ? -0.1 : 0.1);
        std::snprintf(buffer, sizeof buffer, "%.*f", std::min(decimals, 15), value);
        return Widen(buffer);
    }
    if (point == std::u16string::npos) {
        std::snprintf(buffer, sizeof buffer, "%d.00", position);
        return Widen(buffer);
    }
    // A whole step replaces the integer part and keeps the fraction as typed: "2.75" at position 3
    // becomes "3.75".
    std::snprintf(buffer, sizeof buffer, "%d", position);
    return Widen(buffer) + text.substr(point);
}

}  // namespace NumericFieldText
