/*
 * Holds a gradation as two parallel vectors, positions and colours, where one index means one
 * stop, so inserting, removing and reversing must be done to both. AddStop finds the sorted place
 * and MoveStop reuses it; GetColorAt relies on that order to find the two neighbours of a
 * position. ToText and FromText turn the whole into one line and back, and the INI methods only
 * carry that line.
 */
#include "effects/CRgbGradationData.h"

#include <algorithm>
#include <charconv>

#include "core/CIniFile.h"
#include "engine/CPaletteEditor.h"
#include "engine/IImageEditorHost.h"
#include "platform/Host.h"
#include <cstdio>

namespace {

constexpr std::string_view kComma = "__COMMA__";

// Replaced text is not searched again. `from` must not be empty, or the search would not advance.
std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    size_t at = 0;
    for (size_t next; (next = text.find(from, at)) != std::string_view::npos; at = next + from.size()) {
        out.append(text.substr(at, next - at));
        out.append(to);
    }
    out.append(text.substr(at));
    return out;
}

// The whole piece has to be a number: from_chars stops at the x of "12x", so the result is false.
// `value` may already be written by then and counts only on true.
bool ParseDecimal(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseHexByte(std::string_view text, uint8_t& value) {
    unsigned v = 0;
    if (text.size() != 2) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + 2, v, 16);
    if (error != std::errc() || end != text.data() + 2) return false;
    value = uint8_t(v);
    return true;
}

}  // namespace

std::string EscapeGradationName(std::string_view name) { return ReplaceText(name, ",", kComma); }
std::string UnescapeGradationName(std::string_view text) { return ReplaceText(text, kComma, ","); }

// The pieces are views into `text`, which must outlive them. Empty pieces are kept: "a,,b" gives
// three and an empty text gives one.
std::vector<std::string_view> SplitGradationText(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t at = 0;
    for (size_t next; (next = text.find(',', at)) != std::string_view::npos; at = next + 1)
        pieces.push_back(text.substr(at, next - at));
    pieces.push_back(text.substr(at));
    return pieces;
}

void CRgbGradationData::CopyFrom(const CRgbGradationData& other) {
    m_positions = other.m_positions;
    m_colors = other.m_colors;
}

int CRgbGradationData::AddStop(int position, const CRgb& color) {
    if (GetStopCount() >= kMaxStops) {
        AfxMessageBox("これ以上色を追加する事は出来ません。");
        return -1;
    }
    const auto p = uint8_t(std::clamp(position, 0, 100));
    const auto at = size_t(std::lower_bound(m_positions.begin(), m_positions.end(), p) - m_positions.begin());
    m_positions.insert(m_positions.begin() + ptrdiff_t(at), p);
    m_colors.insert(m_colors.begin() + ptrdiff_t(at), color);
    return int(at);
}

void CRgbGradationData::RemoveStop(int index) {
    m_positions.erase(m_positions.begin() + index);
    m_colors.erase(m_colors.begin() + index);
}

bool CRgbGradationData::MoveStop(int& index, int position) {
    const uint8_t old = m_positions[size_t(index)];
    const CRgb color = m_colors[size_t(index)];
    // Removing first lets one of a full set of 21 stops be moved, since AddStop refuses at 21.
    RemoveStop(index);
    const int now = AddStop(position, color);
    // `now` is the place among the remaining stops. With stops at 10, 50 and 90, moving index 1 to
    // 95 inserts at 2 and returns true; moving it to 60 gives 1 again, so 50 is restored.
    if (now != index) {
        index = now;
        return true;
    }
    m_positions[size_t(index)] = old;
    return false;
}

void CRgbGradationData::Clear() {
    m_positions.clear();
    m_colors.clear();
}

void CRgbGradationData::Reverse() {
    std::reverse(m_positions.begin(), m_positions.end());
    std::reverse(m_colors.begin(), m_colors.end());
    // Mirroring makes the reversed order ascending again: 0, 30, 100 becomes 100, 30, 0 and then
    // 0, 70, 100.
    for (uint8_t& p : m_positions) p = uint8_t(100 - p);
}

void CRgbGradationData::SetFromDrawBackColors(IImageEditorHost* view) {
    Clear();
    CPaletteEditor* editor = view ? view->GetPaletteEditor() : nullptr;
    if (!editor) return;
    CRgb draw, back;
    editor->GetDrawColor(&draw.blue);
    editor->GetBackColor(&back.blue);
    AddStop(0, draw);
    AddStop(100, back);
}

// k ends at the first stop at or after the position, so k - 1 and k enclose it. With stops at 20
// and 60, position 30 gives f = 0.25, and a blue running from 0 to 200 comes out as 50.
CRgb CRgbGradationData::GetColorAt(float position) const {
    const int n = GetStopCount();
    int k = 0;
    while (k < n && float(m_positions[size_t(k)]) < position) ++k;
    if (k < n && float(m_positions[size_t(k)]) == position) return m_colors[size_t(k)];
    // Replaces a missing neighbour, at 0 or at 100: with the first stop at 20, position 10 gets
    // half of that stop's colour.
    const CRgb black;
    const float lowPos = k > 0 ? float(m_positions[size_t(k - 1)]) : 0.0f;
    const CRgb& low = k > 0 ? m_colors[size_t(k - 1)] : black;
    const float highPos = k < n ? float(m_positions[size_t(k)]) : 100.0f;
    const CRgb& high = k < n ? m_colors[size_t(k)] : black;
    const float span = highPos - lowPos;
    // The span is 0 when, for example, the last stop is at 100 and the position lies beyond it;
    // dividing would fail.
    if (!(span > 0.0f)) return low;
    const float f = (position - lowPos) / span;
    auto mix = [f](uint8_t a, uint8_t b) { return uint8_t(float(a) * (1.0f - f) + float(b) * f); };
    return CRgb{mix(low.blue, high.blue), mix(low.green, high.green), mix(low.red, high.red)};
}

std::string CRgbGradationData::ToText() const {
    std::string text = EscapeGradationName(name) + "," + std::to_string(GetStopCount());
    char piece[32];
    for (int i = 0; i < GetStopCount(); ++i) {
        const CRgb& c = m_colors[size_t(i)];
        std::snprintf(piece, sizeof piece, ",%d,%02x%02x%02x", m_positions[size_t(i)], c.red, c.green, c.blue);
        text += piece;
    }
    return text;
}

// The old stops go at once, but the name is replaced only after the last piece has passed, so a
// failure keeps the old name.
bool CRgbGradationData::FromText(std::string_view text) {
    Clear();
    const std::vector<std::string_view> pieces = SplitGradationText(text);
    int count = 0;
    // Two pieces per stop follow the name and count: "x,2,0,000000,100,ffffff" has 6 pieces, and 6
    // - 2 = 2 * 2. This also keeps the loop's indexing inside `pieces`.
    if (pieces.size() < 2 || !ParseDecimal(pieces[1], count) || count < 0 || size_t(count) * 2 != pieces.size() - 2)
        return false;
    std::vector<uint8_t> positions;
    std::vector<CRgb> colors;
    for (int i = 0; i < count; ++i) {
        int p = 0;
        const std::string_view hex = pieces[size_t(2 + 2 * i + 1)];
        CRgb c;
        if (!ParseDecimal(pieces[size_t(2 + 2 * i)], p) || p < 0 || p > 100 || (i > 0 && p < positions.back()) ||
            hex.size() != 6 || !ParseHexByte(hex.substr(0, 2), c.red) || !ParseHexByte(hex.substr(2, 2), c.green) ||
            !ParseHexByte(hex.substr(4, 2), c.blue))
            return false;
        positions.push_back(uint8_t(p));
        colors.push_back(c);
    }
    name = UnescapeGradationName(pieces[0]);
    m_positions = std::move(positions);
    m_colors = std::move(colors);
    return true;
}

bool CRgbGradationData::WriteIni(std::string_view section, std::string_view key, const CIniFile& ini) const {
    return ini.WriteString(section, key, ToText());
}

bool CRgbGradationData::ReadIni(std::string_view section, std::string_view key, const CIniFile& ini) {
    return FromText(ini.GetString(section, key));
}

void CRgbGradationData::ExchangeIni(bool save, std::string_view section, const CIniFile& ini) {
    if (save)
        WriteIni(section, "GradData", ini);
    else
        ReadIni(section, "GradData", ini);
}
