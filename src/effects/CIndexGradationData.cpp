/*
 * Stores a run of palette indices, looks up the index for a point along it and converts it to and
 * from two text lines. m_entries and m_positions run in parallel while m_custom is on; with it off
 * the positions stay empty and the entries are evenly spread. The methods that add, remove or move
 * entries change both lists together and keep the positions ascending, which GetIndexAt relies on.
 * When reading text, the entries have to come first, because the positions are checked against
 * their count.
 */
#include "effects/CIndexGradationData.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "effects/CRgbGradationData.h"
#include "engine/CPaletteEditor.h"
#include "engine/IImageEditorHost.h"

namespace {

// Holds each threshold from 0 to 15 once, so a fraction of f sixteenths passes "fraction >
// threshold" in f of the 16 cells.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The whole text has to be a number: empty text, trailing characters and values too large for int
// all fail.
bool ParseNumber(std::string_view text, int& value, int base) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The view's document when it has a palette of indices.
CRuvo2Data* IndexedData(IImageEditorHost* view) {
    if (!view || !view->GetPaletteEditor()) return nullptr;
    CRuvo2Data& data = view->GetData();
    return data.GetBitDepth() <= 8 ? &data : nullptr;
}

}  // namespace

void CIndexGradationData::CopyFrom(const CIndexGradationData& other) {
    m_entries = other.m_entries;
    m_custom = other.m_custom;
    if (m_custom)
        m_positions = other.m_positions;
    else
        m_positions.clear();
}

// Clamps at to the existing range, so a large value appends. Custom positions 0 and 10000 with at
// 1 give the new entry 5000. The first entry gets 0, and one appended after it gets (0 + 10000) /
// 2 = 5000.
bool CIndexGradationData::AddIndex(int at, uint8_t index) {
    if (GetEntryCount() >= kMaxEntries) return false;
    at = std::clamp(at, 0, GetEntryCount());
    if (m_custom) {
        const int previous = at > 0 ? m_positions[size_t(at - 1)] : 0;
        const int next =
            at < int(m_positions.size()) ? m_positions[size_t(at)] : (m_positions.empty() ? 0 : kMaxPosition);
        m_positions.insert(m_positions.begin() + at, uint16_t((previous + next) / 2));
    }
    m_entries.insert(m_entries.begin() + at, index);
    return true;
}

void CIndexGradationData::RemoveEntry(int at) {
    m_entries.erase(m_entries.begin() + at);
    if (m_custom) m_positions.erase(m_positions.begin() + at);
}

// The custom flag and the name stay, so entries added afterwards still receive positions when the
// flag is on.
void CIndexGradationData::Clear() {
    m_entries.clear();
    m_positions.clear();
}

void CIndexGradationData::SetFromDrawBackIndices(IImageEditorHost* view) {
    // Comes before the check, so without an indexed document the gradation ends up empty rather
    // than keeping its old entries.
    Clear();
    if (!IndexedData(view)) return;
    AddIndex(0, view->GetPaletteEditor()->GetDrawIndex());
    AddIndex(1, view->GetPaletteEditor()->GetBackIndex());
}

void CIndexGradationData::SetFromIndexRange(IImageEditorHost* view) {
    Clear();
    if (!IndexedData(view)) return;
    const int from = view->GetPaletteEditor()->GetDrawIndex();
    const int to = view->GetPaletteEditor()->GetBackIndex();
    const int step = to >= from ? 1 : -1;
    // The end test follows the insertion, so both ends are included, also when they are equal or
    // the run goes downwards: 5 to 3 gives 5, 4, 3.
    for (int i = from;; i += step) {
        AddIndex(GetEntryCount(), uint8_t(i));
        if (i == to) break;
    }
}

void CIndexGradationData::DropInvalidIndices(IImageEditorHost* view) {
    if (!view) return;
    const int count = view->GetData().GetColorCount();
    // Runs from the back, because a removal shifts the entries behind it, and those have been
    // checked already.
    for (int i = GetEntryCount() - 1; i >= 0; --i)
        if (m_entries[size_t(i)] >= count) RemoveEntry(i);
}

void CIndexGradationData::SpreadPositions() {
    const int n = GetEntryCount();
    m_positions.assign(size_t(n), 0);
    // Four entries get 0, 3333, 6666 and 10000. With a single entry the loop does not run, which
    // also avoids dividing by zero.
    for (int i = 1; i < n; ++i) m_positions[size_t(i)] = uint16_t(i * kMaxPosition / (n - 1));
}

void CIndexGradationData::SetCustomPositions(bool on) {
    if (on == m_custom) return;
    m_custom = on;
    if (on && !m_entries.empty())
        SpreadPositions();
    else
        m_positions.clear();
}

// Takes the entry out and searches its new rank among the rest. With positions 0, 5000, 10000,
// moving entry 0 to 6000 leaves 5000 and 10000, so it goes in at 1 and at becomes 1. The result is
// true when the rank changed.
bool CIndexGradationData::MoveEntry(int& at, int position) {
    if (!m_custom) return false;
    const uint16_t old = m_positions[size_t(at)];
    const uint8_t entry = m_entries[size_t(at)];
    const auto p = uint16_t(std::clamp(position, 0, kMaxPosition));
    m_entries.erase(m_entries.begin() + at);
    m_positions.erase(m_positions.begin() + at);
    const int now = int(std::lower_bound(m_positions.begin(), m_positions.end(), p) - m_positions.begin());
    m_entries.insert(m_entries.begin() + now, entry);
    m_positions.insert(m_positions.begin() + now, p);
    if (now != at) {
        at = now;
        return true;
    }
    m_positions[size_t(at)] = old;
    return false;
}

void CIndexGradationData::Reverse() {
    std::reverse(m_entries.begin(), m_entries.end());
    std::reverse(m_positions.begin(), m_positions.end());
    // Mirroring restores the ascending order: 0, 2000, 10000 is reversed to 10000, 2000, 0 and
    // becomes 0, 8000, 10000.
    for (uint16_t& p : m_positions) p = uint16_t(kMaxPosition - p);
}

uint8_t CIndexGradationData::GetIndexAt(int x, int y, float t, bool dither) const {
    const int n = GetEntryCount();
    if (n == 0) return 0;
    // Beyond the range every lookup lands on an end: keeps the float-to-int
    // conversions below defined.
    t = t >= -1.0f ? std::min(t, 2.0f) : -1.0f;
    // The mask repeats the 4 x 4 pattern across the plane.
    const int threshold = kBayer[y & 3][x & 3];
    int k;
    if (m_custom && int(m_positions.size()) == n) {
        const float target = t * float(kMaxPosition);
        auto first = [&](float at) {
            int i = 0;
            while (i < n && float(m_positions[size_t(i)]) < at) ++i;
            return i;
        };
        if (dither) {
            // Finds the first entry at or beyond target, then steps back where the fraction does
            // not exceed the threshold. With positions 0 and 10000 and t at 0.5 the fraction is 8,
            // so thresholds 0 to 7 take the upper entry and 8 to 15 the lower one.
            k = first(target);
            if (k == n) {
                k = n - 1;
            } else if (k > 0) {
                const float low = m_positions[size_t(k - 1)], span = float(m_positions[size_t(k)]) - low;
                const int frac = span > 0.0f ? int((target - low) * 16.0f / span) : 16;
                if (frac <= threshold) --k;
            }
        } else {
            // Without dithering the entry before the target is used: positions 0, 5000, 10000 and
            // t at 0.6 give first = 2, so k is 1.
            k = first(float(int(target)));
            if (k == n)
                k = n - 1;
            else if (k > 0)
                --k;
        }
    } else if (dither) {
        // Dithering blends between neighbours, so n entries span n - 1 steps: with 3 entries and t
        // at 0.25, f is 0.5 and half the cells take entry 1.
        const float f = float(n - 1) * t;
        const int base = int(f);
        const int frac = int((f - float(base)) * 16.0f);
        k = frac > threshold ? base + 1 : base;
    } else {
        // Plain lookup cuts the range into n equal bands: 4 entries and t at 0.3 give 1, while t
        // at 1 gives 4, which the clamp below turns into 3.
        k = int(float(n) * t);
    }
    return m_entries[size_t(std::clamp(k, 0, n - 1))];
}

std::string CIndexGradationData::ToText() const {
    // FromText ends the name at the first comma, so an unescaped one inside it would cut the line
    // at the wrong place.
    std::string text = EscapeGradationName(name) + ",";
    char hex[3];
    for (uint8_t e : m_entries) {
        std::snprintf(hex, sizeof hex, "%02x", e);
        text += hex;
    }
    return text;
}

// Reads the field between the first and second comma, so "a,0a1f" gives 10 and 31. On failure the
// entries are left empty and the name unchanged, as both are set only after all digits have
// parsed.
bool CIndexGradationData::FromText(std::string_view text) {
    m_entries.clear();
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    std::string_view hex = text.substr(comma + 1);
    hex = hex.substr(0, hex.find(','));
    if (hex.size() % 2 != 0 || hex.size() / 2 > size_t(kMaxEntries)) return false;
    std::vector<uint8_t> entries;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        if (!ParseNumber(hex.substr(i, 2), value, 16)) return false;
        entries.push_back(uint8_t(value));
    }
    name = UnescapeGradationName(text.substr(0, comma));
    m_entries = std::move(entries);
    return true;
}

std::string CIndexGradationData::PositionsToText() const {
    std::string text = m_custom ? "1" : "0";
    char hex[8];
    if (m_custom)
        for (uint16_t p : m_positions) {
            std::snprintf(hex, sizeof hex, ",%x", p);
            text += hex;
        }
    return text;
}

// Needs the entries loaded beforehand. With three of them "1,0,1388,2710" gives 0, 5000 and 10000;
// equal neighbours are accepted, a falling value is not.
bool CIndexGradationData::PositionsFromText(std::string_view text) {
    m_positions.clear();
    m_custom = false;
    const std::vector<std::string_view> pieces = SplitGradationText(text);
    int flag = 0;
    if (!ParseNumber(pieces[0], flag, 10)) return false;
    if (flag == 0) return true;
    if (pieces.size() != m_entries.size() + 1) return false;
    std::vector<uint16_t> positions;
    for (size_t i = 1; i < pieces.size(); ++i) {
        int p = 0;
        if (!ParseNumber(pieces[i], p, 16) || p < 0 || p > kMaxPosition || (!positions.empty() && p < positions.back()))
            return false;
        positions.push_back(uint16_t(p));
    }
    m_positions = std::move(positions);
    m_custom = true;
    return true;
}

// When the first text fails, the flag and positions are reset so that none remain without entries.
// When only the second fails, the entries stay and are evenly spread.
bool CIndexGradationData::ReadIni(std::string_view section, std::string_view key, std::string_view key2,
                                  const CIniFile& ini) {
    if (!FromText(ini.GetString(section, key))) {
        m_positions.clear();
        m_custom = false;
        return false;
    }
    return PositionsFromText(ini.GetString(section, key2));
}

bool CIndexGradationData::WriteIni(std::string_view section, std::string_view key, std::string_view key2,
                                   const CIniFile& ini) const {
    const bool first = ini.WriteString(section, key, ToText());
    // Written even if the first write failed; the result is true only when both succeeded.
    const bool second = ini.WriteString(section, key2, PositionsToText());
    return first && second;
}

void CIndexGradationData::ExchangeIni(bool save, std::string_view section, const CIniFile& ini) {
    if (save)
        WriteIni(section, "IndexGradData", "IndexGradDataB", ini);
    else
        ReadIni(section, "IndexGradData", "IndexGradDataB", ini);
}
