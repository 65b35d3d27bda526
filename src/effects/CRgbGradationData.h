#pragma once
// An RGB gradation: up to 21 colour stops at positions 0..100 in ascending
// order (equal positions allowed), with a name for the presets and a one-line
// text form "name,count,pos,rrggbb,...", where a "," of the name is written
// "__COMMA__".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/CColor.h"

class CIniFile;
class IImageEditorHost;

class CRgbGradationData {
public:
    static constexpr int kMaxStops = 21;

    CRgbGradationData() = default;
    virtual ~CRgbGradationData() = default;
    CRgbGradationData(const CRgbGradationData&) = default;
    CRgbGradationData& operator=(const CRgbGradationData&) = default;

    // Positions and colours; the name stays.
    void CopyFrom(const CRgbGradationData& other);

    // Inserted before the first stop at or after the position (clamped to
    // 0..100); -1 with a message when 21 stops are there.
    int AddStop(int position, const CRgb& color);
    void RemoveStop(int index);
    // Re-inserts the stop at the position. True with the new index when its
    // place changed; otherwise the old position is put back.
    bool MoveStop(int& index, int position);
    void Clear();
    void Reverse();
    // The view's drawing colour at 0 and background colour at 100 (none
    // without a view).
    void SetFromDrawBackColors(IImageEditorHost* view);

    // Fades from and to black outside the stops; the first of equal stops wins.
    CRgb GetColorAt(float position) const;

    std::string ToText() const;
    // False, leaving no stops, for a text that is not a whole gradation with
    // positions 0..100 in ascending order.
    bool FromText(std::string_view text);
    bool WriteIni(std::string_view section, std::string_view key, const CIniFile& ini) const;
    bool ReadIni(std::string_view section, std::string_view key, const CIniFile& ini);
    void ExchangeIni(bool save, std::string_view section, const CIniFile& ini);

    int GetStopCount() const { return int(m_positions.size()); }
    int GetPosition(int index) const { return m_positions[size_t(index)]; }
    // Without re-sorting; the caller keeps the order.
    void SetPosition(int index, int position) { m_positions[size_t(index)] = uint8_t(position); }
    const CRgb& GetColor(int index) const { return m_colors[size_t(index)]; }
    void SetColor(int index, const CRgb& color) { m_colors[size_t(index)] = color; }
    const std::vector<uint8_t>& GetPositions() const { return m_positions; }

    std::string name;

private:
    std::vector<uint8_t> m_positions;
    std::vector<CRgb> m_colors;
};

// The escaped name of the text forms and back.
std::string EscapeGradationName(std::string_view name);
std::string UnescapeGradationName(std::string_view text);
// Pieces of a text split at every ",".
std::vector<std::string_view> SplitGradationText(std::string_view text);
