#pragma once
// Sorting the colours of the edit palette (or reversing their order) while
// the picture keeps its look: every palette of an indexed document without
// per-page palettes is reordered alike (else the edit palette) and the pixels
// are renumbered.
#include <array>
#include <cstdint>
#include <string>

#include "palette/CUndoRedoColor.h"

class CUndoRedoColorSort : public CUndoRedoColor {
public:
    // kind 0 bright first, 1 dark first, 2 hue (greys last), 3 most saturated first, 4 reverse.
    explicit CUndoRedoColorSort(uint8_t kind, IUndoRedoView* view = nullptr) : CUndoRedoColor(view), m_kind(kind) {}

    bool Execute() override;
    void Undo() override;
    void Redo() override { Undo(); }
    std::string GetName() const override;
    int64_t GetSize(bool) override { return 296; }

    using Order = std::array<uint8_t, 256>;
    // The sort key of one colour (blue, green, red) at index i; ascending.
    static int SortKey(uint8_t kind, const uint8_t* bgr, int index);
    // Destination j receives the colour of order[j]. With flags only the
    // selected entries take part, each receiving the next selected one in sorted order.
    static Order BuildOrder(const int* sorted, int count, const uint8_t* flags);

private:
    void ApplyOrder(const Order& order);

    uint8_t m_kind;
    Order m_order{};
};
