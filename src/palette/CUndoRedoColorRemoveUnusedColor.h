#pragma once
// Removes the entries of the edit palette that no pixel uses and packs the
// others to the front (inside each row of 16 in chip mode), renumbering the
// pixels so the picture keeps its look; the back index follows its entry, so
// transparent cells stay transparent. Indexed documents only. Reducing
// also lowers the document's colour count to the colours kept, the back
// colour's entry always among them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CColorCompData.h"
#include "palette/CUndoRedoColor.h"

class CUndoRedoColorRemoveUnusedColor : public CUndoRedoColor {
public:
    CUndoRedoColorRemoveUnusedColor(bool reduce, IUndoRedoView* view);
    ~CUndoRedoColorRemoveUnusedColor() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }
    std::string GetName() const override { return m_reduce ? "未使用色の削除（減色）" : "未使用色の削除"; }
    int64_t GetSize(bool) override;
    // Reducing changes the depth of the whole document.
    CommandChanges GetChanges() const override;

    using Table = std::array<uint8_t, 256>;
    // For every used old index its new one: the used entries before it (in
    // chip rows, the row start plus the used entries before it in its row).
    static Table BuildPackTable(const uint8_t* used, int colorCount, bool chipRows);

private:
    // 256 marks of the indices found in the pixels of the pages drawn with
    // the edit palette (and in their selections).
    std::array<uint8_t, 256> CollectUsedMarks() const;
    // The entries that stay in place (FixedEntries), for a reduction without
    // the chip rows.
    std::array<uint8_t, 256> FixedWithin() const;
    // The highest index in the pages drawn with another palette, or -1.
    int HighestIndexOfOtherPalettes() const;
    // The target palettes, and with reduce every palette, whose count drops.
    std::vector<class CRuvo2Palette*> SnapshotPalettes() const;
    void StorePalettes();
    void RefreshAfterCountChange();

    class CountCommand;
    // False while packing again in chip mode after the count could not drop.
    bool Lowering() const { return m_reduce && !m_stayInChipMode; }
    void LeaveChipMode();
    void ComeBackToChipMode();

    uint8_t m_erase[3] = {};
    bool m_reduce;
    std::unique_ptr<CountCommand> m_count;
    // A reduction leaves chip mode before it packs, while the row starts are
    // still where the transparent cells are; it stays when the count cannot drop.
    std::unique_ptr<class CUndoRedoImageTipEnable> m_chipOff;
    bool m_stayInChipMode = false;
    Table m_order{};  // destination j received the entry m_order[j]
    std::vector<std::unique_ptr<CColorCompData>> m_before;
};
