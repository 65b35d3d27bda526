#pragma once
// The selected entries of a palette (256 flags, 1 = selected) and the colours
// that lie beneath them while the selection floats: one entry of the beneath
// palette per selected entry, in ascending index order. The outline is traced
// on the palette grid of 16 x 16 cells.
#include <array>
#include <cstdint>
#include <memory>

#include "core/CSelectionFrameList.h"

class CFileOperator;
class CFileOperatorChunk;
class CRuvo2Palette;

class CColorSelection {
public:
    static constexpr int kFlagCount = 256;
    using Flags = std::array<uint8_t, kFlagCount>;

    CColorSelection();
    virtual ~CColorSelection();
    CColorSelection(const CColorSelection&) = delete;
    CColorSelection& operator=(const CColorSelection&) = delete;

    void Clear();
    // Adopts the flags. All zero leaves the selection empty; otherwise a new
    // all-black beneath palette of one entry per selected flag is made.
    bool SetFlags(std::unique_ptr<Flags> flags);
    // A copy of the other's flags and beneath colours; none or an empty other
    // leaves this selection empty.
    bool CopyFrom(const CColorSelection* other);
    void BuildOutline();
    // Exchanges the palette's colours at the selected entries with the
    // beneath colours.
    void SwapBeneathColors(CRuvo2Palette& palette);

    bool HasFlags() const { return m_flags != nullptr; }
    const uint8_t* GetFlags() const { return m_flags ? m_flags->data() : nullptr; }
    int GetCount() const { return m_count; }
    CRuvo2Palette* GetBeneathPalette() const { return m_beneath.get(); }
    const CSelectionFrameList& GetOutline() const { return m_outline; }

    // Nothing is written while no entry is selected. The beneath comments
    // follow the tables when any is set.
    void WriteChunks(CFileOperatorChunk& writer) const;
    // colorCount: entries at and above it cannot be selected.
    void ReadChunks(CFileOperator& reader, uint32_t blockSize, int colorCount = kFlagCount);

private:
    std::unique_ptr<CRuvo2Palette> m_beneath;
    std::unique_ptr<Flags> m_flags;
    CSelectionFrameList m_outline;
    uint16_t m_count = 0;
};
