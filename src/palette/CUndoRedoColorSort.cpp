/*
 * Sorts palette entries by a numeric key and turns the result into a destination-to-source table,
 * which is applied to the target palettes and the picture together. Undo inverts the stored table
 * and applies it, and Redo does the same.
 */
#include "palette/CUndoRedoColorSort.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/CColorSelection.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/ColorSpace.h"
#include "engine/CImageEditor.h"
#include "engine/PaletteReorder.h"
#include "palette/CUndoRedoColorMove.h"

int CUndoRedoColorSort::SortKey(uint8_t kind, const uint8_t* bgr, int index) {
    const uint8_t blue = bgr[0], green = bgr[1], red = bgr[2];
    // The weights add up to 1, so luma stays within 0 to 255; the fraction is cut off.
    const int luma = int((green * 0.59 + red * 0.30) + blue * 0.11);
    switch (kind) {
    case 0: return -luma;
    case 1: return luma;
    case 2: {
        uint16_t hsv[3];
        RgbToHsv(hsv, red, green, blue);
        // Zero saturation marks a grey, whose key of 1000 places it behind the hues.
        return hsv[1] == 0 ? 1000 : hsv[0];
    }
    case 3: {
        uint16_t hls[3];
        RgbToHls(hls, red, green, blue);
        return -int(hls[2]);
    }
    default: return -index;
    }
}

// Starts from the identity, so entries that take no part keep their colour. With sorted {2, 0, 1}
// and entries 0 and 2 flagged, order becomes {2, 1, 0}: entry 0 gets 2, entry 1 is skipped, entry
// 2 gets 0.
CUndoRedoColorSort::Order CUndoRedoColorSort::BuildOrder(const int* sorted, int count, const uint8_t* flags) {
    Order order;
    for (int j = 0; j < 256; ++j) order[size_t(j)] = uint8_t(j);
    int next = 0;
    for (int j = 0; j < count; ++j) {
        if (flags && !flags[j]) continue;
        while (next < count && flags && !flags[sorted[next]]) ++next;
        if (next >= count) break;
        order[size_t(j)] = uint8_t(sorted[next++]);
    }
    return order;
}

bool CUndoRedoColorSort::Execute() {
    const CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return false;
    const int count = std::min(palette->GetColorCount(), 256);
    std::vector<std::pair<int, int>> keys;
    for (int i = 0; i < count; ++i) keys.emplace_back(SortKey(m_kind, palette->GetColor(i), i), i);
    // Equal keys fall back to the index in the pair, so colours of the same key keep their
    // relative order.
    std::sort(keys.begin(), keys.end());
    std::vector<int> sorted;
    for (const auto& k : keys) sorted.push_back(k.second);
    // Entries the picture relies on take no part, like unselected ones: the
    // others are sorted into the remaining slots and nothing else moves.
    std::array<uint8_t, 256> taking;
    taking.fill(1);
    const CColorSelection* selection = palette->GetColorSelection();
    if (selection && selection->HasFlags()) std::copy_n(selection->GetFlags(), 256, taking.begin());
    if (const CImageEditor* engine = GetImageEditor()) {
        // Applied after the selection's flags, so a fixed entry stays put even when selected.
        const EntryMarks fixed = FixedEntries(*engine);
        for (int j = 0; j < 256; ++j)
            if (fixed[size_t(j)]) taking[size_t(j)] = 0;
    }
    m_order = BuildOrder(sorted.data(), count, taking.data());
    ApplyOrder(m_order);
    return true;
}

void CUndoRedoColorSort::Undo() {
    // Each run leaves the table it applied in m_order, ready to be inverted by the next.
    m_order = InvertMoveTable(m_order);
    ApplyOrder(m_order);
}

void CUndoRedoColorSort::ApplyOrder(const Order& order) {
    std::vector<CRuvo2Palette*> palettes;
    CollectTargetPalettes(true, palettes, true);
    for (CRuvo2Palette* palette : palettes) {
        ApplyMoveTable(*palette, order);
        palette->RebuildColorTable();
    }
    if (CImageEditor* engine = GetImageEditor()) FollowOrder(*engine, order);
    RefreshPaletteGrid(true);
    RefreshPaletteList(true);
}

std::string CUndoRedoColorSort::GetName() const {
    switch (m_kind) {
    case 0: return "色を明るい順にソート";
    case 1: return "色を暗い順にソート";
    case 2: return "色を色相順にソート";
    case 3: return "色を彩度順にソート";
    default: return "色の順番を反転させる";
    }
}
