#pragma once
// An index gradation: up to 256 palette indices, evenly spread or, with
// custom positions on, each at its own position 0..10000 (ascending, one per
// entry). Two text lines: "name,0102.." (entries as two hexadecimal digits
// each) and "1,0,1388,..." or "0" (the flag, then the positions in hexadecimal).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CIniFile;
class IImageEditorHost;

class CIndexGradationData {
public:
    static constexpr int kMaxEntries = 256;
    static constexpr int kMaxPosition = 10000;

    CIndexGradationData() = default;
    virtual ~CIndexGradationData() = default;
    CIndexGradationData(const CIndexGradationData&) = default;
    CIndexGradationData& operator=(const CIndexGradationData&) = default;

    // Entries, flag and (with the flag) positions; the name stays.
    void CopyFrom(const CIndexGradationData& other);

    // False when 256 entries are there. With custom positions the new entry
    // sits halfway between its neighbours.
    bool AddIndex(int at, uint8_t index);
    void RemoveEntry(int at);
    void Clear();
    void SetFromDrawBackIndices(IImageEditorHost* view);
    void SetFromIndexRange(IImageEditorHost* view);
    // Entries at or beyond the colour count of the view's document.
    void DropInvalidIndices(IImageEditorHost* view);
    void SetCustomPositions(bool on);
    bool IsCustomPositions() const { return m_custom; }
    // Like CRgbGradationData::MoveStop on the positions (clamped to 0..10000).
    bool MoveEntry(int& at, int position);
    void Reverse();

    // t of 0..1 along the gradation; (x, y) choose the ordered-dither cell.
    uint8_t GetIndexAt(int x, int y, float t, bool dither) const;

    std::string ToText() const;
    bool FromText(std::string_view text);
    std::string PositionsToText() const;
    // Flag off and no positions unless the text holds one position per entry,
    // each 0..10000 and ascending.
    bool PositionsFromText(std::string_view text);
    bool ReadIni(std::string_view section, std::string_view key, std::string_view key2, const CIniFile& ini);
    bool WriteIni(std::string_view section, std::string_view key, std::string_view key2, const CIniFile& ini) const;
    void ExchangeIni(bool save, std::string_view section, const CIniFile& ini);

    int GetEntryCount() const { return int(m_entries.size()); }
    uint8_t GetEntry(int at) const { return m_entries[size_t(at)]; }
    void SetEntry(int at, uint8_t index) { m_entries[size_t(at)] = index; }
    const std::vector<uint8_t>& GetEntries() const { return m_entries; }
    const std::vector<uint16_t>& GetPositions() const { return m_positions; }
    // Without re-sorting; the caller keeps the order.
    void SetPosition(int at, int position) { m_positions[size_t(at)] = uint16_t(position); }

    std::string name;

private:
    void SpreadPositions();

    std::vector<uint8_t> m_entries;
    std::vector<uint16_t> m_positions;
    bool m_custom = false;
};
