#pragma once
// Texts live as UTF-8; stored formats hold code page 932. The conversion runs
// at that boundary only. A character code page 932 cannot hold becomes "?",
// and so does a byte sequence that is not valid in the source encoding.
#include <string>

std::string Utf8ToCp932(const std::string& utf8);
std::string Cp932ToUtf8(const std::string& cp932);
// Byte length of a UTF-8 text once converted to code page 932.
size_t Cp932Length(const std::string& utf8);
// True when the code page 932 byte at text[i] begins a double-byte character.
bool IsCp932LeadByte(unsigned char c);
