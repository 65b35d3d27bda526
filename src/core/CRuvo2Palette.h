#pragma once
// One palette of a document: per colour its blue-green-red bytes, colour-mask
// flag, alpha, the channels of the colour model it was last set with, and a
// comment; beside them an optional colour selection, a name, the palette's
// number and its frame attributes. Colour values (RGBQUAD layout) are rebuilt
// from the colours and never stored.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CBaseData.h"
#include "core/CPaletteFrame.h"

class CColorSelection;
class CFileOperator;
class CFileOperatorChunk;

class CRuvo2Palette : public CBaseData {
public:
    static constexpr int kMaxColorCount = 256;

    CRuvo2Palette();
    ~CRuvo2Palette() override;
    CRuvo2Palette& operator=(const CRuvo2Palette&) = delete;

    int GetNumber() const override { return m_number; }
    CBaseData* Clone() const override;

    // Tables of count entries at their initial values (alpha 255, the rest
    // 0, comments empty), named with the number.
    bool Init(int count, int number, bool withSelection);
    bool InitLike(const CRuvo2Palette& other, int count, bool withSelection);
    void Free();
    bool CopyFrom(const CRuvo2Palette& source, bool identity);

    // Every table this palette has, from a palette of the same count.
    void CopyColors(const CRuvo2Palette& source);
    // One colour with all its attributes; both indices are taken as bytes.
    void CopyColor(int index, const CRuvo2Palette& source, int sourceIndex);
    // Marked source entries go to entries 0, 1, 2 ... of this palette.
    void GatherColors(const CRuvo2Palette& source, const uint8_t* marks);
    // Source entries 0, 1, 2 ... go to the marked entries of this palette.
    void ScatterColors(const CRuvo2Palette& source, const uint8_t* marks);
    void SwapColor(int index, CRuvo2Palette& other, int otherIndex);
    // Keeps the first entries, the name and the frame; added entries take
    // the fill colour (blue, green, red).
    void SetColorCount(int count, const uint8_t* fillBgr);
    void RebuildColorTable();
    // Smallest squared distance; the lowest index wins ties.
    uint8_t FindNearestColor(const uint8_t* bgr) const;
    int GetMemorySize() const;

    void WriteChunks(CFileOperatorChunk& writer) const;
    // Starts from a new palette of the count (1 to 256; any other count is a
    // damaged file) with a colour selection.
    void ReadChunks(CFileOperator& reader, uint32_t blockSize, int count);

    int GetColorCount() const { return m_count; }
    bool HasTables() const { return !m_colors.empty(); }
    uint8_t* GetColors() { return m_colors.data(); }
    const uint8_t* GetColors() const { return m_colors.data(); }
    uint8_t* GetColor(int index) { return &m_colors[size_t(index) * 3]; }
    const uint8_t* GetColor(int index) const { return &m_colors[size_t(index) * 3]; }
    uint8_t* GetMask() { return m_mask.data(); }
    const uint8_t* GetMask() const { return m_mask.data(); }
    uint8_t* GetAlpha() { return m_alpha.data(); }
    const uint8_t* GetAlpha() const { return m_alpha.data(); }
    uint32_t* GetColorTable() { return m_values.data(); }
    const uint32_t* GetColorTable() const { return m_values.data(); }
    // Three 16-bit channel values per colour.
    uint16_t* GetChannels() { return m_channels.data(); }
    const uint16_t* GetChannels() const { return m_channels.data(); }
    uint8_t* GetModels() { return m_models.data(); }
    const uint8_t* GetModels() const { return m_models.data(); }
    const std::string& GetComment(int index) const { return m_comments[size_t(index)]; }
    void SetComment(int index, const std::string& comment) { m_comments[size_t(index)] = comment; }

    CColorSelection* GetColorSelection() const { return m_selection.get(); }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    void SetNumber(int number) { m_number = number; }
    CPaletteFrame& GetFrame() { return m_frame; }
    const CPaletteFrame& GetFrame() const { return m_frame; }

private:
    void ReadChunk(CFileOperator& op, uint16_t tag, uint32_t size);

    std::vector<uint8_t> m_colors;  // 3 per colour
    std::vector<uint8_t> m_mask;
    std::vector<uint8_t> m_alpha;
    std::vector<uint32_t> m_values;
    std::vector<uint16_t> m_channels;  // 3 per colour
    std::vector<uint8_t> m_models;
    std::vector<std::string> m_comments;
    std::unique_ptr<CColorSelection> m_selection;
    std::string m_name;
    CPaletteFrame m_frame;
    int32_t m_number = -1;
    int32_t m_count = 0;
};
