/*
 * Works out how palette entries may be rearranged and makes the pixels and the draw and back
 * colours follow. A PaletteOrder is first adjusted around the entries FixedEntries marks, then
 * handed to FollowOrder, which inverts it into the old-to-new map that RemapEntries applies. That
 * map translates the indices as they stand, so it must be applied once for each rearrangement; a
 * second pass would move them again.
 */
#include "engine/PaletteReorder.h"

#include <numeric>

#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"

PaletteOrder IdentityOrder() {
    PaletteOrder order;
    std::iota(order.begin(), order.end(), 0);
    return order;
}

PaletteOrder InvertOrder(const PaletteOrder& order) {
    PaletteOrder inverse = IdentityOrder();
    // If entry 0 receives the colour of entry 3, order[0] is 3 and inverse[3] becomes 0: pixels
    // holding 3 must now hold 0.
    for (int j = 0; j < 256; ++j) inverse[order[size_t(j)]] = uint8_t(j);
    return inverse;
}

namespace {
bool PageOnAnotherPalette(const CRuvo2Data& data) {
    const int current = data.GetCurrentPaletteIndex();
    for (int i = 0; i < data.GetPageCount(); ++i)
        if (data.GetPagePaletteIndex(i) != current) return true;
    return false;
}
}  // namespace

EntryMarks FixedEntries(const CImageEditor& engine, bool chipRows) {
    EntryMarks fixed{};
    const CRuvo2Data& data = engine.GetData();
    if (data.GetBitDepth() > 8) return fixed;
    if (chipRows && data.IsChipMode())
        for (int i = 0; i < 256; i += 16) fixed[size_t(i)] = 1;
    if (engine.GetPaletteEditor() && PageOnAnotherPalette(data)) fixed[engine.GetPaletteEditor()->GetBackIndex()] = 1;
    return fixed;
}

PaletteOrder KeepEntriesInPlace(const PaletteOrder& order, const EntryMarks& fixed) {
    PaletteOrder kept = IdentityOrder();
    int slot = 0;
    // The order must be a permutation: the unmarked sources then equal the free slots in number,
    // which keeps slot below 256.
    for (const uint8_t source : order) {
        if (fixed[source]) continue;
        while (fixed[size_t(slot)]) ++slot;
        kept[size_t(slot++)] = source;
    }
    return kept;
}

PaletteOrder KeepEntriesOutOfMoves(const PaletteOrder& order, const EntryMarks& fixed) {
    PaletteOrder kept = order;
    for (int p = 0; p < 256; ++p) {
        if (!fixed[size_t(p)] || kept[size_t(p)] == p) continue;
        // The place p would have gone to receives what p's place would have.
        for (int j = 0; j < 256; ++j)
            if (kept[size_t(j)] == p) {
                // With 3 marked and an exchange of 3 and 5, entry 5 takes kept[3], which is 5, so
                // both stay put.
                kept[size_t(j)] = kept[size_t(p)];
                break;
            }
        kept[size_t(p)] = uint8_t(p);
    }
    return kept;
}

PaletteOrder FitMove(const CImageEditor& engine, const PaletteOrder& order) {
    return KeepEntriesOutOfMoves(order, FixedEntries(engine));
}

void RemapEntries(CImageEditor& engine, const uint8_t* map) {
    if (engine.GetData().GetBitDepth() > 8) return;
    engine.RemapIndicesAllPages(map);
    CPaletteEditor* editor = engine.GetPaletteEditor();
    if (!editor) return;
    editor->SetDrawIndex(map[editor->GetDrawIndex()]);
    editor->SetBackIndex(map[editor->GetBackIndex()]);
    if (auto& remembered = editor->RememberedDraw()) remembered->m_index = map[remembered->m_index];
}

void FollowOrder(CImageEditor& engine, const PaletteOrder& order) {
    RemapEntries(engine, InvertOrder(order).data());
}
