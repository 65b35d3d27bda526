#include "palette/CUndoRedoColorRemoveSameColor.h"

#include <algorithm>
#include <cstring>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "palette/PaletteBufferWalk.h"
#include "platform/CWaitProgressBar.h"
#include "undo/IUndoRedoView.h"

CUndoRedoColorRemoveSameColor::CUndoRedoColorRemoveSameColor(IUndoRedoView* view) : CUndoRedoColor(view) {
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->GetEraseColor(m_erase);
}

int64_t CUndoRedoColorRemoveSameColor::GetSize(bool recompute) {
    if (!recompute) return m_size;
    m_size = 152 + 2 * int64_t(m_pairs.size()) + int64_t(m_removed.GetMemorySize(true));
    for (const CCompData& block : m_blocks) m_size += int64_t(block.GetMemorySize(true));
    return m_size;
}

std::vector<CUndoRedoColorRemoveSameColor::SameColorInfo> CUndoRedoColorRemoveSameColor::FindPairs(
    const CRuvo2Palette& palette, int colorCount, bool alpha, std::array<uint8_t, 256>& newIndex, int apart) {
    std::vector<SameColorInfo> pairs;
    for (int i = 0; i < 256; ++i) newIndex[size_t(i)] = uint8_t(i);
    int next = 0;
    for (int i = 0; i < colorCount; ++i) {
        int same = -1;
        for (int j = 0; j < i && same < 0 && i != apart; ++j)
            if (j != apart && std::memcmp(palette.GetColor(i), palette.GetColor(j), 3) == 0 &&
                (!alpha || palette.GetAlpha()[i] == palette.GetAlpha()[j]))
                same = j;
        if (same >= 0) {
            pairs.push_back({uint8_t(same), uint8_t(i)});
            newIndex[size_t(i)] = newIndex[size_t(same)];
        } else {
            newIndex[size_t(i)] = uint8_t(next++);
        }
    }
    return pairs;
}

void CUndoRedoColorRemoveSameColor::StorePixels(const std::array<uint8_t, 256>& involved) {
    m_blocks.clear();
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    CWaitProgressBar progress({}, CountPixelRows(*engine));
    ForEachPixelBuffer(*engine, [&](const PixelBuffer& buffer) {
        std::vector<uint8_t> indices(buffer.count, 0);
        std::vector<uint8_t> mask(buffer.count, 0);
        for (size_t k = 0; k < buffer.count; ++k)
            if ((!buffer.mask || buffer.mask[k]) && involved[buffer.pixels[k]]) {
                indices[k] = buffer.pixels[k];
                mask[k] = 1;
            }
        m_blocks.emplace_back().Compress(indices.data(), indices.size());
        m_blocks.emplace_back().Compress(mask.data(), mask.size());
        progress.Step(buffer.rows);
    });
}

void CUndoRedoColorRemoveSameColor::RestorePixels() {
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    CWaitProgressBar progress({}, CountPixelRows(*engine));
    size_t next = 0;
    ForEachPixelBuffer(*engine, [&](const PixelBuffer& buffer) {
        std::vector<uint8_t> indices, mask;
        if (next + 2 > m_blocks.size()) return;
        const bool ok = m_blocks[next].Decompress(indices) && m_blocks[next + 1].Decompress(mask);
        next += 2;
        if (!ok || indices.size() != buffer.count || mask.size() != buffer.count) return;
        for (size_t k = 0; k < buffer.count; ++k)
            if (mask[k]) buffer.pixels[k] = indices[k];
        progress.Step(buffer.rows);
    });
}

bool CUndoRedoColorRemoveSameColor::Execute() {
    CRuvo2Data& data = GetData();
    if (data.GetBitDepth() > 8) {
        LastError() = "256色以下のみ実行可能です。";
        return false;
    }
    CRuvo2Palette* palette = GetEditPalette();
    CPaletteEditor* editor = GetPaletteEditor();
    if (!palette || !editor) return false;
    const int count = std::min(palette->GetColorCount(), 256);
    std::array<uint8_t, 256> newIndex;
    // Pixels of the back index are transparent, those of an equal colour are
    // not: merging the two would change the picture.
    m_pairs = FindPairs(*palette, count, data.GetAlphaMode() != 0, newIndex, editor->GetBackIndex());
    if (m_pairs.empty()) {
        LastError() = "重複色はありません。";
        return false;
    }
    std::array<uint8_t, 256> involved{}, removed{};
    for (const SameColorInfo& pair : m_pairs) {
        involved[pair.kept] = involved[pair.removed] = 1;
        removed[pair.removed] = 1;
    }
    m_removed.StoreMarked(*palette, removed.data());
    StorePixels(involved);

    CRuvo2Palette packed;
    packed.InitLike(*palette, count, false);
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (!removed[size_t(i)]) packed.CopyColor(kept++, *palette, i);
    for (int j = kept; j < count; ++j) editor->SetEntries(j, 1, m_erase, &packed);
    palette->CopyColors(packed);
    palette->RebuildColorTable();
    if (CImageEditor* engine = GetImageEditor()) engine->RemapIndicesAllPages(newIndex.data());
    // The back index follows its entry, so what was transparent stays so.
    m_backBefore = editor->GetBackIndex();
    if (m_backBefore < count) editor->SetBackIndex(newIndex[m_backBefore]);
    GetSize(true);
    RefreshPaletteGrid(true);
    RefreshPaletteList(false);
    return true;
}

void CUndoRedoColorRemoveSameColor::Undo() {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return;
    const int count = std::min(palette->GetColorCount(), 256);
    std::array<uint8_t, 256> removed{};
    for (const SameColorInfo& pair : m_pairs) removed[pair.removed] = 1;
    // Old index i receives the next packed colour unless it was a duplicate.
    std::array<uint8_t, 256> order, back;
    for (int i = 0; i < 256; ++i) order[size_t(i)] = back[size_t(i)] = uint8_t(i);
    int next = 0;
    for (int i = 0; i < count; ++i)
        if (!removed[size_t(i)]) {
            order[size_t(i)] = uint8_t(next);
            back[size_t(next++)] = uint8_t(i);
        }
    CRuvo2Palette rebuilt;
    rebuilt.InitLike(*palette, count, false);
    for (int i = 0; i < count; ++i)
        if (!removed[size_t(i)]) rebuilt.CopyColor(i, *palette, order[size_t(i)]);
    m_removed.RestoreMarked(rebuilt, removed.data());
    palette->CopyColors(rebuilt);
    palette->RebuildColorTable();
    if (CImageEditor* engine = GetImageEditor()) engine->RemapIndicesAllPages(back.data());
    RestorePixels();
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->SetBackIndex(m_backBefore);
    m_pairs.clear();
    m_blocks.clear();
    GetSize(true);
    if (GetView()) GetView()->RebindEngine();
    RefreshPaletteGrid(true);
    RefreshPaletteList(false);
}
