#include "palette/CUndoRedoColorRemoveUnusedColor.h"

#include <algorithm>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "palette/CUndoRedoColorMove.h"
#include "palette/IPaletteListNotify.h"
#include "palette/PaletteBufferWalk.h"
#include "platform/CWaitProgressBar.h"
#include "undo/CUndoRedoBit.h"

namespace {

void MarkCells(const uint8_t* pixels, size_t count, const uint8_t* mask, uint8_t* marks) {
    for (size_t i = 0; i < count; ++i)
        if (!mask || mask[i]) marks[pixels[i]] = 1;
}

}  // namespace

// The colour count lowered without touching pixels, with the depth change's
// refresh (new engine, draw and back colours fitted).
class CUndoRedoColorRemoveUnusedColor::CountCommand : public CUndoRedoBitDecreaseIndexToIndexCountOnly {
public:
    using CUndoRedoBitDecreaseIndexToIndexCountOnly::CUndoRedoBitDecreaseIndexToIndexCountOnly;
    void RefreshAfterChange() { RefreshAfterColorChange(); }
};

void CUndoRedoColorRemoveUnusedColor::RefreshAfterCountChange() {
    m_count->RefreshAfterChange();
    // The grid lays its cells out for the colour count again.
    if (GetView()) GetPaletteListNotify().OnEditPaletteChanged(*GetView(), false);
}

CUndoRedoColorRemoveUnusedColor::CUndoRedoColorRemoveUnusedColor(bool reduce, IUndoRedoView* view)
    : CUndoRedoColor(view), m_reduce(reduce) {
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->GetEraseColor(m_erase);
}

CUndoRedoColorRemoveUnusedColor::~CUndoRedoColorRemoveUnusedColor() = default;

CommandChanges CUndoRedoColorRemoveUnusedColor::GetChanges() const {
    if (!m_reduce) return CUndoRedoColor::GetChanges();
    return {ChangeScope::all, ChangeScope::all, true, {}};
}

int64_t CUndoRedoColorRemoveUnusedColor::GetSize(bool recompute) {
    int64_t size = 368;
    for (const auto& data : m_before) size += int64_t(data->GetMemorySize(true));
    if (m_count) size += m_count->GetSize(recompute);
    return size;
}

CUndoRedoColorRemoveUnusedColor::Table CUndoRedoColorRemoveUnusedColor::BuildPackTable(const uint8_t* used,
                                                                                       int colorCount, bool chipRows) {
    Table table;
    for (int i = 0; i < 256; ++i) table[size_t(i)] = uint8_t(i);
    const int count = std::clamp(colorCount, 0, 256);
    const int rowLength = chipRows ? 16 : count;
    for (int start = 0; start < count && rowLength > 0; start += rowLength) {
        int next = start;
        for (int i = start; i < std::min(start + rowLength, count); ++i)
            if (used[i]) table[size_t(i)] = uint8_t(next++);
    }
    return table;
}

std::array<uint8_t, 256> CUndoRedoColorRemoveUnusedColor::CollectUsedMarks() const {
    std::array<uint8_t, 256> marks{};
    CImageEditor* engine = GetImageEditor();
    if (!engine) return marks;
    CWaitProgressBar progress({}, CountPixelRows(*engine));
    ForEachPixelBuffer(*engine, [&](const PixelBuffer& buffer) {
        const size_t width = buffer.rows > 0 ? buffer.count / size_t(buffer.rows) : 0;
        for (int y = 0; y < buffer.rows; ++y) {
            const size_t first = size_t(y) * width;
            if (buffer.pixels)
                MarkCells(buffer.pixels + first, width, buffer.mask ? buffer.mask + first : nullptr, marks.data());
            progress.Step();
        }
    });
    return marks;
}

bool CUndoRedoColorRemoveUnusedColor::Execute() {
    CRuvo2Data& data = GetData();
    CRuvo2Palette* current = GetEditPalette();
    CPaletteEditor* editor = GetPaletteEditor();
    if (data.GetBitDepth() > 8) {
        LastError() = "256色以下のみ実行可能です。";
        return false;
    }
    if (!current || !editor) return false;
    const bool chipRows = data.IsChipMode() && !m_reduce;
    const int count = std::min(current->GetColorCount(), 256);
    std::array<uint8_t, 256> used = CollectUsedMarks();
    if (chipRows)
        for (int i = 0; i < count; i += 16) used[size_t(i)] = 1;
    // Reducing drops the tail the unused entries go to: an unused back entry
    // would leave the back index on a kept colour, turning its cells transparent.
    if (m_reduce && editor->GetBackIndex() < count) used[editor->GetBackIndex()] = 1;
    if (std::count(used.begin(), used.begin() + count, uint8_t(0)) == 0) {
        LastError() = "未使用色はありません。";
        return false;
    }
    m_used = used;
    m_table = BuildPackTable(used.data(), count, chipRows);
    // Destination j receives the used colour packed there; the emptied tail of
    // each row takes the unused ones, then the erase colour.
    ColorMoveTable order;
    std::array<uint8_t, 256> tail{};
    for (int i = 0; i < 256; ++i) order[size_t(i)] = uint8_t(i);
    const int rowLength = chipRows ? 16 : count;
    for (int start = 0; start < count; start += rowLength) {
        const int end = std::min(start + rowLength, count);
        int next = start;
        for (int i = start; i < end; ++i)
            if (used[size_t(i)]) order[size_t(next++)] = uint8_t(i);
        for (int i = start; i < end; ++i)
            if (!used[size_t(i)]) {
                tail[size_t(next)] = 1;
                order[size_t(next++)] = uint8_t(i);
            }
    }
    std::vector<CRuvo2Palette*> palettes;
    CollectTargetPalettes(true, palettes, true);
    m_before.clear();
    for (CRuvo2Palette* palette : palettes) {
        m_before.push_back(std::make_unique<CColorCompData>());
        m_before.back()->Store(*palette);
        ApplyMoveTable(*palette, order);
        for (int j = 0; j < count; ++j)
            if (tail[size_t(j)]) {
                editor->SetEntries(j, 1, m_erase, palette);
                palette->SetComment(j, {});
            }
        palette->RebuildColorTable();
    }
    if (CImageEditor* engine = GetImageEditor()) engine->RemapIndicesAllPages(m_table.data());
    // The back index follows its entry, so what was transparent stays so and
    // no other colour lands on it.
    m_backBefore = editor->GetBackIndex();
    for (int j = 0; j < count; ++j)
        if (order[size_t(j)] == m_backBefore) editor->SetBackIndex(uint8_t(j));
    if (m_reduce) {
        const int kept = int(std::count(used.begin(), used.begin() + count, uint8_t(1)));
        m_count = std::make_unique<CountCommand>(kept, GetView());
        if (m_count->Execute()) {
            RefreshAfterCountChange();
            return true;
        }
        // Too few colours to lower the count: the colours are packed all the same.
        m_count.reset();
    }
    RefreshPaletteGrid(true);
    RefreshPaletteList(true);
    return true;
}

void CUndoRedoColorRemoveUnusedColor::Undo() {
    if (m_count) m_count->Undo();
    std::vector<CRuvo2Palette*> palettes;
    CollectTargetPalettes(true, palettes, true);
    for (size_t i = 0; i < palettes.size() && i < m_before.size(); ++i) {
        m_before[i]->Restore(*palettes[i]);
        palettes[i]->RebuildColorTable();
    }
    m_before.clear();
    // Only used indices occur in the pixels, so packing is undone exactly.
    Table back;
    for (int i = 0; i < 256; ++i) back[size_t(i)] = uint8_t(i);
    for (int i = 0; i < 256; ++i)
        if (m_used[size_t(i)]) back[m_table[size_t(i)]] = uint8_t(i);
    if (CImageEditor* engine = GetImageEditor()) engine->RemapIndicesAllPages(back.data());
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->SetBackIndex(m_backBefore);
    if (m_count) {
        RefreshAfterCountChange();
        m_count.reset();
        return;
    }
    RefreshPaletteGrid(true);
    RefreshPaletteList(true);
}
