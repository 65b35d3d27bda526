/*
 * Turns full-width characters in UTF-8 text into half-width ones, one character at a time. Each is
 * decoded to a code point, then shifted by a fixed offset, replaced from a sorted table or copied
 * unchanged. AtolHalfWidth builds on this to read numbers typed in full-width digits.
 */
#include "core/HalfWidth.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "core/TextFunctions.h"

namespace {

struct HalfWidthEntry {
    char32_t from;
    // A string rather than one character, because a voiced kana such as ガ becomes two: the base
    // and its mark.
    const char* to;
};

// Sorted by code point. The ASCII block U+FF01..U+FF5E is mapped by offset.
constexpr HalfWidthEntry kTable[] = {
    {U'’', "'"},   {U'”', "\""},  {U'−', "-"},   {U'\u3000', " "}, {U'、', "､"},  {U'。', "｡"},  {U'「', "｢"},
    {U'」', "｣"},  {U'゛', "ﾞ"},  {U'゜', "ﾟ"},  {U'ァ', "ｧ"},     {U'ア', "ｱ"},  {U'ィ', "ｨ"},  {U'イ', "ｲ"},
    {U'ゥ', "ｩ"},  {U'ウ', "ｳ"},  {U'ェ', "ｪ"},  {U'エ', "ｴ"},     {U'ォ', "ｫ"},  {U'オ', "ｵ"},  {U'カ', "ｶ"},
    {U'ガ', "ｶﾞ"}, {U'キ', "ｷ"},  {U'ギ', "ｷﾞ"}, {U'ク', "ｸ"},     {U'グ', "ｸﾞ"}, {U'ケ', "ｹ"},  {U'ゲ', "ｹﾞ"},
    {U'コ', "ｺ"},  {U'ゴ', "ｺﾞ"}, {U'サ', "ｻ"},  {U'ザ', "ｻﾞ"},    {U'シ', "ｼ"},  {U'ジ', "ｼﾞ"}, {U'ス', "ｽ"},
    {U'ズ', "ｽﾞ"}, {U'セ', "ｾ"},  {U'ゼ', "ｾﾞ"}, {U'ソ', "ｿ"},     {U'ゾ', "ｿﾞ"}, {U'タ', "ﾀ"},  {U'ダ', "ﾀﾞ"},
    {U'チ', "ﾁ"},  {U'ヂ', "ﾁﾞ"}, {U'ッ', "ｯ"},  {U'ツ', "ﾂ"},     {U'ヅ', "ﾂﾞ"}, {U'テ', "ﾃ"},  {U'デ', "ﾃﾞ"},
    {U'ト', "ﾄ"},  {U'ド', "ﾄﾞ"}, {U'ナ', "ﾅ"},  {U'ニ', "ﾆ"},     {U'ヌ', "ﾇ"},  {U'ネ', "ﾈ"},  {U'ノ', "ﾉ"},
    {U'ハ', "ﾊ"},  {U'バ', "ﾊﾞ"}, {U'パ', "ﾊﾟ"}, {U'ヒ', "ﾋ"},     {U'ビ', "ﾋﾞ"}, {U'ピ', "ﾋﾟ"}, {U'フ', "ﾌ"},
    {U'ブ', "ﾌﾞ"}, {U'プ', "ﾌﾟ"}, {U'ヘ', "ﾍ"},  {U'ベ', "ﾍﾞ"},    {U'ペ', "ﾍﾟ"}, {U'ホ', "ﾎ"},  {U'ボ', "ﾎﾞ"},
    {U'ポ', "ﾎﾟ"}, {U'マ', "ﾏ"},  {U'ミ', "ﾐ"},  {U'ム', "ﾑ"},     {U'メ', "ﾒ"},  {U'モ', "ﾓ"},  {U'ャ', "ｬ"},
    {U'ヤ', "ﾔ"},  {U'ュ', "ｭ"},  {U'ユ', "ﾕ"},  {U'ョ', "ｮ"},     {U'ヨ', "ﾖ"},  {U'ラ', "ﾗ"},  {U'リ', "ﾘ"},
    {U'ル', "ﾙ"},  {U'レ', "ﾚ"},  {U'ロ', "ﾛ"},  {U'ワ', "ﾜ"},     {U'ヲ', "ｦ"},  {U'ン', "ﾝ"},  {U'ヴ', "ｳﾞ"},
    {U'・', "･"},  {U'ー', "ｰ"},  {U'￣', "~"},  {U'￥', "\\"},
};

constexpr bool IsSorted() {
    // The binary search in Lookup depends on this order. Equal neighbours fail too, so a duplicate
    // entry stops the build.
    for (size_t i = 1; i < std::size(kTable); ++i)
        if (kTable[i - 1].from >= kTable[i].from) return false;
    return true;
}
static_assert(IsSorted(), "the half-width table must stay sorted");

char32_t DecodeChar(const std::string& s, size_t pos, size_t len) {
    const auto c = static_cast<unsigned char>(s[pos]);
    if (len == 1) return c;
    // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for three. ア is
    // E3 82 A2, which gives 3, then 0xC2, then 0x30A2.
    char32_t cp = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[pos + k]) & 0x3F);
    return cp;
}

const char* Lookup(char32_t cp) {
    const auto* it = std::lower_bound(std::begin(kTable), std::end(kTable), cp,
                                      [](const HalfWidthEntry& e, char32_t c) { return e.from < c; });
    // lower_bound returns the first entry not below cp, so the match still has to be confirmed.
    return it != std::end(kTable) && it->from == cp ? it->to : nullptr;
}

}  // namespace

std::string ToHalfWidth(const std::string& utf8) {
    std::string out;
    // Just a starting size: ガ grows from three bytes to six.
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t len = Utf8CharLengthAt(utf8, pos);
        const char32_t cp = DecodeChar(utf8, pos, len);
        if (cp >= 0xFF01 && cp <= 0xFF5E) {
            // Ａ is U+FF21, and 0xFF21 - 0xFEE0 = 0x41, the ASCII A.
            out += char(cp - 0xFEE0);
        } else if (const char* half = len > 1 ? Lookup(cp) : nullptr) {
            out += half;
        } else {
            // Copies the original bytes, so characters without a half-width form, such as kanji,
            // pass through intact.
            out.append(utf8, pos, len);
        }
        pos += len;
    }
    return out;
}

// Reading stops at the first character that is not part of the number, and text without a leading
// number gives 0. "－５" becomes "-5" and returns -5.
long AtolHalfWidth(const std::string& utf8) { return std::strtol(ToHalfWidth(utf8).c_str(), nullptr, 10); }
