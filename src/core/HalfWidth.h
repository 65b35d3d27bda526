#pragma once
// Full-width letters, digits, signs and katakana to their half-width forms,
// so that numbers and names typed in full width read as the ASCII ones.
#include <string>

// Voiced katakana become two half-width characters ("ガ" -> "ｶﾞ"); hiragana,
// kanji and katakana without a half-width form stay as they are.
std::string ToHalfWidth(const std::string& utf8);
// The number at the start of the half-width text, as atol reads it (leading
// blanks, a sign, digits); 0 when there is none; saturates instead of
// overflowing.
long AtolHalfWidth(const std::string& utf8);
