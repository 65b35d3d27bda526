#pragma once
// Small recurring jobs on texts: numbers to text, splitting and escaping,
// cutting text to a byte limit. Texts are UTF-8; byte limits are counted in
// code page 932 bytes, the size the text takes in the stored formats.
#include <cstddef>
#include <string>
#include <vector>

std::string IntToString(int value);
// Two decimals.
std::string DoubleToString(double value);
// "1,234,567"; a negative number keeps its sign in front of the groups.
std::string IntToStringWithCommas(int value);
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Only "a" to "z" change.
void ToUpperAscii(char& c);

// Cuts a UTF-8 text to the longest beginning of whole characters that takes
// at most limit bytes in code page 932 (a character it cannot hold counts as
// the one byte of its "?"). A text within the limit stays as it is.
void TruncateMbcs(std::string& text, size_t limit);
// The same on text already in code page 932: a lead byte and the byte after
// it are one character and are never parted.
void TruncateCp932(std::string& cp932, size_t limit);
// Code page 932 bytes of one UTF-8 character (1 or 2).
size_t Cp932CharLength(const std::string& utf8Char);
// Byte length of the UTF-8 character at text[pos]; 1 for a byte that does not
// begin a whole, well-formed sequence.
size_t Utf8CharLengthAt(const std::string& text, size_t pos);

// Every "," becomes "__COMMA__" (escape) or back (unescape).
std::string EscapeComma(const std::string& text, bool escape);
// Appends the pieces between separators: n separators give n + 1 pieces.
// An empty separator appends the whole text.
void SplitString(std::vector<std::string>& pieces, const std::string& text, const std::string& separator);
// Appends the texts between pairs of double quotes; stops at an empty pair
// or an unclosed quote.
void SplitQuoted(std::vector<std::string>& pieces, const std::string& text);
