#pragma once
// The text rules of the numeric edit fields, apart from any window: what a
// typed text turns into, where the caret goes, how a right drag and an
// up-down step change the value. Texts are UTF-16, positions are in units
// of it, as the edit widgets count them.
#include <string>

namespace NumericFieldText {

// Full-width digits, minus and hex letters become their ASCII forms; any
// other character outside ASCII is dropped, and the caret moves left by the
// characters dropped before it.
std::u16string ConvertFullWidth(const std::u16string& text, int& caret);

struct IntRules {
    int minimum = 0;
    int maximum = 0;
    bool hexadecimal = false;
    bool allowBlank = false;
};

enum class Selection { Caret, All, End };

struct IntOutcome {
    bool leaveAlone = false;  // the text stays as typed and the value as it was
    int value = 0;
    bool rewrite = false;  // show text (quietly) and apply the selection
    std::u16string text;
    Selection selection = Selection::Caret;
    int caret = 0;
};

std::u16string FormatInt(int value, bool hexadecimal);
// What a user's edit of an integer field gives; caret is where it stood.
IntOutcome EvaluateInt(const std::u16string& typed, int caret, int oldValue, const IntRules& rules);
// A value read from settings, kept within the field's range.
int ClampInt(int value, int minimum, int maximum);

struct DoubleOutcome {
    double value = 0;
    bool rewrite = false;
    std::u16string text;
    Selection selection = Selection::All;
};

std::u16string FormatDouble(double value);
// fixLow: the user left the field, so a value below the minimum is written.
DoubleOutcome EvaluateDouble(const std::u16string& typed, double minimum, double maximum, bool fixLow);
// Leading blanks, a sign, digits and a fraction; "nan", "inf" and text
// without a number read as 0, as the standard conversion reads letters.
double ParseDouble(const std::u16string& text);

// A right drag: up by one pixel adds one; Shift rounds toward zero to tens,
// else Ctrl to fives.
int DragValue(int startValue, int pixelsUp, bool shift, bool ctrl);
// The text after an up-down step of a floating-point field whose up-down
// position (the integer part) became position.
std::u16string DoubleSpinText(const std::u16string& text, double storedValue, int position, bool fineStep);

}  // namespace NumericFieldText
