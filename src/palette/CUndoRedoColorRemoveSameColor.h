#pragma once
// Merges the entries of the edit palette that repeat an earlier colour (and,
// in alpha mode, its alpha): the kept colours close up to the front, the
// emptied tail takes the erase colour, and the pixels of every page drawn
// with the palette are renumbered so the picture keeps its look (the back
// index follows its entry, which merges with no equal colour). Undo puts each duplicate back and gives its
// index back to exactly the pixels that had it. Indexed documents only;
// only the edit palette changes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CColorCompData.h"
#include "core/CCompData.h"
#include "palette/CUndoRedoColor.h"

class CUndoRedoColorRemoveSameColor : public CUndoRedoColor {
public:
    explicit CUndoRedoColorRemoveSameColor(IUndoRedoView* view = nullptr);

    bool Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }
    std::string GetName() const override { return "重複色の統合"; }
    int64_t GetSize(bool recompute) override;

    struct SameColorInfo {
        uint8_t kept;
        uint8_t removed;
    };
    // The pairs (first earlier equal entry, duplicate) in increasing order of
    // the duplicate, and every old index's new one; the entries marked apart
    // pair with none.
    static std::vector<SameColorInfo> FindPairs(const class CRuvo2Palette& palette, int colorCount, bool alpha,
                                                std::array<uint8_t, 256>& newIndex,
                                                const std::array<uint8_t, 256>& apart);

private:
    // Per pixel buffer two blocks: the old index of involved pixels and their mask.
    void StorePixels(const std::array<uint8_t, 256>& involved);
    void RestorePixels();

    std::vector<SameColorInfo> m_pairs;
    CColorCompData m_removed;
    std::vector<CCompData> m_blocks;
    uint8_t m_erase[3] = {};
    std::array<uint8_t, 256> m_newIndex{};  // old index to new, for the kept entries
    uint8_t m_drawBefore = 0, m_backBefore = 0;
    int64_t m_size = 152;
};
