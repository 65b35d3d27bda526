/*
 * Packs the palette entries in use to the front, clears the others to the erase colour and, when
 * reducing, lowers the document's colour count. Execute collects marks from the pixels, adds the
 * entries that must survive, and turns the marks into an order that moves both colours and pixels.
 * A reduction leaves chip mode before the marks are collected and lowers the count last. Undo
 * raises the count first and returns to chip mode last, relying on m_order and on the palettes
 * held in m_before.
 */
#include "palette/CUndoRedoColorRemoveUnusedColor.h"

#include <algorithm>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/PaletteReorder.h"
#include "palette/CUndoRedoColorMove.h"
#include "palette/IPaletteListNotify.h"
#include "palette/PaletteBufferWalk.h"
#include "platform/CWaitProgressBar.h"
#include "undo/CUndoRedoBit.h"
#include "undo/CUndoRedoImageTip.h"

namespace {

// Marks are only set, never cleared, so calls for several rows and buffers add up in one table. A
// null mask counts every cell.
void MarkCells(const uint8_t* pixels, size_t count, const uint8_t* mask, uint8_t* marks) {
    for (size_t i = 0; i < count; ++i)
        if (!mask || mask[i]) marks[pixels[i]] = 1;
}

}  // namespace

std::array<uint8_t, 256> CUndoRedoColorRemoveUnusedColor::FixedWithin() const {
    // The reduction leaves chip mode, so the row starts stop being transparent.
    const CImageEditor* engine = GetImageEditor();
    return engine ? FixedEntries(*engine, !Lowering()) : EntryMarks{};
}

// Undo calls this again and matches the result with m_before by position, so it has to yield the
// same palettes in the same order as it did for StorePalettes.
std::vector<CRuvo2Palette*> CUndoRedoColorRemoveUnusedColor::SnapshotPalettes() const {
    std::vector<CRuvo2Palette*> palettes;
    if (!m_reduce) {
        CollectTargetPalettes(true, palettes, true);
        return palettes;
    }
    // Lowering the count shortens every palette.
    for (int i = 0; i < GetData().GetPaletteCount(); ++i) palettes.push_back(GetData().GetPalette(i));
    return palettes;
}

void CUndoRedoColorRemoveUnusedColor::StorePalettes() {
    m_before.clear();
    for (CRuvo2Palette* palette : SnapshotPalettes()) {
        m_before.push_back(std::make_unique<CColorCompData>());
        m_before.back()->Store(*palette);
    }
}

// Returning -1 when no other page contributes lets the caller add 1 and get 0, which sets no lower
// limit on the count. Selection buffers are scanned in full without consulting the mask, so the
// result can be higher than the selected cells need, but not lower.
int CUndoRedoColorRemoveUnusedColor::HighestIndexOfOtherPalettes() const {
    const CRuvo2Data& data = GetData();
    int highest = -1;
    for (int p = 0; p < data.GetPageCount(); ++p) {
        if (data.GetPagePaletteIndex(p) == data.GetCurrentPaletteIndex()) continue;
        const CPage& page = *data.GetPage(p);
        for (int l = 0; l < page.GetLayerCount(); ++l) {
            const CLayer& layer = *page.GetLayer(l);
            if (const uint8_t* pixels = layer.GetPixels())
                highest = std::max(highest, int(*std::max_element(pixels, pixels + layer.GetPixelBytes())));
            const CImageSelection& s = layer.GetSelection();
            if (!s.HasMask()) continue;
            const size_t cells = size_t(s.GetRect().Width()) * size_t(s.GetRect().Height());
            for (const uint8_t* buffer : {s.GetFloatingPixels(), s.GetUnderPixels()})
                if (buffer && cells) highest = std::max(highest, int(*std::max_element(buffer, buffer + cells)));
        }
    }
    return highest;
}

// The colour count lowered without touching pixels, with the depth change's
// refresh (new engine, draw and back colours fitted).
class CUndoRedoColorRemoveUnusedColor::CountCommand : public CUndoRedoBitDecreaseIndexToIndexCountOnly {
public:
    using CUndoRedoBitDecreaseIndexToIndexCountOnly::CUndoRedoBitDecreaseIndexToIndexCountOnly;
    // Lets the outer command choose the moment of the refresh: after the count has dropped, or in
    // Undo once palettes, pixels and chip mode are back.
    void RefreshAfterChange() { RefreshAfterColorChange(); }
};

// m_count must still exist here, so Undo resets it only after this call.
void CUndoRedoColorRemoveUnusedColor::RefreshAfterCountChange() {
    m_count->RefreshAfterChange();
    // The grid lays its cells out for the colour count again.
    if (GetView()) GetPaletteListNotify().OnEditPaletteChanged(*GetView(), false);
}

CUndoRedoColorRemoveUnusedColor::CUndoRedoColorRemoveUnusedColor(bool reduce, IUndoRedoView* view)
    : CUndoRedoColor(view), m_reduce(reduce) {
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->GetEraseColor(m_erase);
}

// Defined here because the header only declares CountCommand and CUndoRedoImageTipEnable, and
// unique_ptr needs the complete types to destroy them.
CUndoRedoColorRemoveUnusedColor::~CUndoRedoColorRemoveUnusedColor() = default;

CommandChanges CUndoRedoColorRemoveUnusedColor::GetChanges() const {
    if (!m_reduce) return CUndoRedoColor::GetChanges();
    return {ChangeScope::all, ChangeScope::all, true, {}};
}

int64_t CUndoRedoColorRemoveUnusedColor::GetSize(bool recompute) {
    int64_t size = 368;
    for (const auto& data : m_before) size += int64_t(data->GetMemorySize(true));
    if (m_count) size += m_count->GetSize(recompute);
    if (m_chipOff) size += m_chipOff->GetSize(recompute);
    return size;
}

// Unused entries keep their own number, so the table need not be one to one: used marks 1 0 1 1
// give 0 1 1 2. With chip rows the numbering restarts every 16 entries; if 16 and 18 are used and
// 17 is not, 18 becomes 17 and never leaves its row.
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
        // A buffer without rows would otherwise divide by zero.
        const size_t width = buffer.rows > 0 ? buffer.count / size_t(buffer.rows) : 0;
        for (int y = 0; y < buffer.rows; ++y) {
            const size_t first = size_t(y) * width;
            if (buffer.pixels)
                MarkCells(buffer.pixels + first, width, buffer.mask ? buffer.mask + first : nullptr, marks.data());
            // The step is taken even when the buffer has no pixels, which keeps the bar in line
            // with the row total it was created with.
            progress.Step();
        }
    });
    return marks;
}

void CUndoRedoColorRemoveUnusedColor::LeaveChipMode() {
    m_chipOff.reset();
    if (!m_reduce || m_stayInChipMode || !GetData().IsChipMode()) return;
    auto off = std::make_unique<CUndoRedoImageTipEnable>(false, GetView());
    off->SetRefresh(false);
    off->SetKeepTransparency(true);
    // m_chipOff is set only when chip mode was really left, so ComeBackToChipMode and the fallback
    // in Execute can take it as proof that there is something to reverse.
    if (off->Execute()) m_chipOff = std::move(off);
}

void CUndoRedoColorRemoveUnusedColor::ComeBackToChipMode() {
    if (m_chipOff) m_chipOff->Undo();
    m_chipOff.reset();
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
    // This comes before chipRows is computed and the marks are collected, as both depend on the
    // mode. From here on, a return that changes nothing has to go through ComeBackToChipMode.
    LeaveChipMode();
    const bool chipRows = data.IsChipMode() && !Lowering();
    const int count = std::min(current->GetColorCount(), 256);
    std::array<uint8_t, 256> used = CollectUsedMarks();
    if (chipRows)
        for (int i = 0; i < count; i += 16) used[size_t(i)] = 1;
    // The picked colours keep their entries: an unused back or draw entry
    // would otherwise be cleared, or cut off by the reduction; so does the
    // draw colour set aside while the back colour is drawn.
    for (const uint8_t picked : {editor->GetBackIndex(), editor->GetDrawIndex()})
        if (picked < count) used[picked] = 1;
    if (const auto& remembered = editor->RememberedDraw(); remembered && remembered->m_index < count)
        used[remembered->m_index] = 1;
    const EntryMarks fixed = FixedWithin();
    // Entries held in place count as used, so they are neither cleared nor taken as a reason to
    // run.
    for (int i = 0; i < count; ++i) used[size_t(i)] |= fixed[size_t(i)];
    if (std::count(used.begin(), used.begin() + count, uint8_t(0)) == 0) {
        ComeBackToChipMode();
        LastError() = "未使用色はありません。";
        return false;
    }
    // Destination j receives the used colour packed there; the emptied tail of
    // each row takes the unused ones, then the erase colour.
    ColorMoveTable order;
    // Entries from count up stay where they are. Below it, used marks 1 0 1 1 give the order 0 2 3
    // 1; each entry appears exactly once, which makes the move reversible.
    for (int i = 0; i < 256; ++i) order[size_t(i)] = uint8_t(i);
    const int rowLength = chipRows ? 16 : count;
    for (int start = 0; start < count; start += rowLength) {
        const int end = std::min(start + rowLength, count);
        int next = start;
        for (int i = start; i < end; ++i)
            if (used[size_t(i)]) order[size_t(next++)] = uint8_t(i);
        for (int i = start; i < end; ++i)
            if (!used[size_t(i)]) order[size_t(next++)] = uint8_t(i);
    }
    m_order = KeepEntriesInPlace(order, fixed);
    std::vector<CRuvo2Palette*> palettes;
    CollectTargetPalettes(true, palettes, true);
    // The snapshot has to be taken before the first palette is moved, because clearing an entry
    // loses its colour and comment.
    StorePalettes();
    for (CRuvo2Palette* palette : palettes) {
        ApplyMoveTable(*palette, m_order);
        // The marks are indexed by old entry and j is the destination, hence the lookup through
        // m_order.
        for (int j = 0; j < count; ++j)
            if (!used[m_order[size_t(j)]]) {
                editor->SetEntries(j, 1, m_erase, palette);
                palette->SetComment(j, {});
            }
        palette->RebuildColorTable();
    }
    if (CImageEditor* engine = GetImageEditor()) FollowOrder(*engine, m_order);
    if (Lowering()) {
        // Past the last entry kept, and past every index a page with another
        // palette uses, whose pixels stay as they are.
        int kept = HighestIndexOfOtherPalettes() + 1;
        // The last occupied slot decides, not the number of used entries, since entries held in
        // place can leave gaps. If slots 0 to 4 are occupied and other pages reach index 9, kept
        // is 10.
        for (int j = 0; j < count; ++j)
            if (used[m_order[size_t(j)]]) kept = std::max(kept, j + 1);
        m_count = std::make_unique<CountCommand>(kept, GetView());
        if (m_count->Execute()) {
            RefreshAfterCountChange();
            return true;
        }
        // Too few colours to lower the count: the colours are packed all the
        // same, in chip mode as it was.
        m_count.reset();
        // The packing done so far ignored the chip rows, so it is taken back and run again inside
        // them. With m_stayInChipMode set, Lowering is false and chip mode is not left, so the
        // nested call cannot reach this branch. Clearing the flag afterwards lets a redo try the
        // reduction again.
        if (m_chipOff) {
            Undo();
            m_stayInChipMode = true;
            const bool ran = Execute();
            m_stayInChipMode = false;
            return ran;
        }
    }
    RefreshPaletteGrid(true);
    RefreshPaletteList(true);
    return true;
}

void CUndoRedoColorRemoveUnusedColor::Undo() {
    // The count goes back first, so that the stored colours are restored into palettes of their
    // former length.
    if (m_count) m_count->Undo();
    std::vector<CRuvo2Palette*> palettes = SnapshotPalettes();
    for (size_t i = 0; i < palettes.size() && i < m_before.size(); ++i) {
        m_before[i]->Restore(*palettes[i]);
        palettes[i]->RebuildColorTable();
    }
    m_before.clear();
    // m_order maps a new slot to its old entry, which is just what renumbering the pixels back
    // requires, so no inverse is built. With order 0 2 3 1, a pixel moved from 2 to 1 finds
    // m_order[1] = 2.
    if (CImageEditor* engine = GetImageEditor()) RemapEntries(*engine, m_order.data());
    ComeBackToChipMode();
    if (m_count) {
        RefreshAfterCountChange();
        m_count.reset();
        return;
    }
    RefreshPaletteGrid(true);
    RefreshPaletteList(true);
}
