#pragma once
// Pieces the palette formats share: the text readers' number reading and
// line ends, the edit palette to save, and the safe save with its messages.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBaseDataPtrArray;
class CFile;
class CRuvo2Data;
class CRuvo2Palette;
class CSerializer;

namespace palettefile {

constexpr size_t kMaxTextBytes = 1 << 20;
constexpr char kOpenFailed[] = "ファイルのオープンに失敗しました。";
constexpr char kCreateFailed[] = "ファイルを開けませんでした。";
constexpr char kNoColor[] = "１色も読み込むことが出来ませんでした。";

// The C library's reading of a long, kept to its low byte (300 gives 44, -1 255).
uint8_t ColorByte(const std::string& piece);
// Every CR LF pair of the text as the one character.
std::string ReplaceCrLf(const std::string& text, char with);
// At most kMaxTextBytes from the file's current position.
std::string ReadText(CFile& file);
// Sets the palette's first count colours from a table of red, green, blue bytes.
void SetColorsFromRgb(CRuvo2Palette& palette, const uint8_t* rgb, int count);
// Hands a finished palette to the end of the caller's array.
void Append(CBaseDataPtrArray& palettes, CRuvo2Palette* palette);

// The document's edit palette; none sets the format's error text.
const CRuvo2Palette* GetEditPalette(CSerializer& format, const CRuvo2Data& data);
// Saves through a temporary file beside the target; a failure leaves the
// target as it was and sets the format's error text (openFailedText when no
// file could be made).
bool WriteSafely(CSerializer& format, const std::string& path, const char* openFailedText,
                 const std::function<bool(CFile&)>& writer);
// Writes the text, each "\n" as CR LF, as the text files of the platform
// the formats come from have them.
void WriteTextLines(CFile& file, const std::string& text);

}  // namespace palettefile
