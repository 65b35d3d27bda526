#pragma once
// A named set of marks over the 256 palette indices: with the document's
// range feature on, the marked entries are kept out of nearest-colour
// searches. Byte i is 1 while entry i may be used, 0 when it is marked.
#include <array>
#include <cstdint>
#include <string>

#include "core/CBaseData.h"

class CFileOperator;
class CFileOperatorChunk;

class CColorIndexRange : public CBaseData {
public:
    static constexpr int kMarkCount = 256;

    CColorIndexRange() { m_marks.fill(1); }
    ~CColorIndexRange() override = default;

    int GetNumber() const override { return int(m_number); }
    CBaseData* Clone() const override;

    // Clears every mark and names the range with the number; the range's own
    // number is only ever set by the reader.
    bool Init(int number);
    bool CopyFrom(const CColorIndexRange& other);
    void ClearMarks() { m_marks.fill(1); }
    void InvertMarks();

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    uint8_t* GetMarks() { return m_marks.data(); }
    const uint8_t* GetMarks() const { return m_marks.data(); }

    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

private:
    CColorIndexRange(const CColorIndexRange& other) : CBaseData(other) { m_marks.fill(1); }

    uint32_t m_number = 0;
    std::array<uint8_t, kMarkCount> m_marks{};
    std::string m_name;
};
