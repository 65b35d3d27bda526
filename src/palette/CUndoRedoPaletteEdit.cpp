/*
 * Adds, replicates, removes or replaces whole palettes in the document's list. Undo relies on list
 * positions, so each step must find the list as its counterpart left it. Removed palettes survive
 * as CPaletteCompData snapshots, while Add keeps just a name and frame settings and Replicate
 * simply copies again. Where pages have their own palettes, Remove and New also redirect the page
 * links and remember the old numbers. Execute reports failure through LastError, whereas the Redo
 * of Add, Replicate and New throws because it has no result to return.
 */
#include "palette/CUndoRedoPaletteEdit.h"

#include <algorithm>
#include <stdexcept>

#include "core/CBaseDataPtrArray.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "palette/CUndoRedoPaletteList.h"

namespace {

constexpr const char* kAddFailed = "パレットを追加出来ませんでした。\nメモリが不足している可能性があります。";
constexpr const char* kCopyFailed = "パレットを複製出来ませんでした。\nメモリが不足している可能性があります。";
constexpr const char* kRemoveAll =
    "パレットを全て消す事は出来ません。\n最低限１つのパレットが存在している必要があります。";

void CopyFrame(CPaletteFrame& to, const CPaletteFrame& from) {
    to.SetDelayRaw(from.GetDelayRaw());
    to.SetTransparent(from.GetTransparent());
    to.SetAfterMode(from.GetAfterMode());
}

CRuvo2Palette* PaletteAt(CRuvo2Data& data, int index) { return data.GetPalette(index); }

}  // namespace

// ---- Add ----

int& PaletteAddPlace() {
    // One value for the whole run of the program, handed out by reference so that a caller can
    // change it.
    static int place = 3;
    return place;
}

CUndoRedoPaletteAdd::CUndoRedoPaletteAdd(int kind, IUndoRedoView* view) : CUndoRedoPalette(view), m_kind(kind) {}

CUndoRedoPaletteAdd::~CUndoRedoPaletteAdd() = default;

// With edit palette 4 in a list of 10, kinds 1, 2 and 3 give 4, 5 and 10, and other kinds give 0.
// A current index of -1 gives 0 for kinds 1 and 2.
int CUndoRedoPaletteAdd::GetInsertIndex() const {
    const CRuvo2Data& data = GetData();
    switch (m_kind) {
    case 1: return std::max(data.GetCurrentPaletteIndex(), 0);
    case 2: return data.GetCurrentPaletteIndex() + 1;
    case 3: return data.GetPaletteCount();
    default: return 0;
    }
}

bool CUndoRedoPaletteAdd::Execute() {
    // Worked out once and kept, so Undo and Redo use the same place even if the edit palette
    // differs by then.
    m_index = GetInsertIndex();
    if (!GetData().InsertNewPalette(m_index)) {
        LastError() = kAddFailed;
        return false;
    }
    m_inner = std::make_unique<CUndoRedoPaletteChangeEditSingle>(m_index, GetView());
    // The inner step makes the new palette the edit palette; its own refresh is off because the
    // panel is refreshed once at the end.
    m_inner->SetRefresh(false);
    m_inner->Execute();
    RefreshPalettePanel(true);
    return true;
}

void CUndoRedoPaletteAdd::Undo() {
    CRuvo2Data& data = GetData();
    m_inner->SetRefresh(false);
    // Undone before the removal, in reverse order of Execute, so the edit palette is switched back
    // while the added one still exists.
    m_inner->Undo();
    const CRuvo2Palette& added = *PaletteAt(data, m_index);
    // Name and frame are read before RemovePalette, since the palette is gone afterwards and Redo
    // needs them for the fresh one.
    m_name = added.GetName();
    CopyFrame(m_frame, added.GetFrame());
    data.RemovePalette(m_index, true);
    // Gives back the number the added palette took.
    data.SetPaletteCounter(data.GetPaletteCounter() - 1);
    RefreshPalettePanel(false);
}

void CUndoRedoPaletteAdd::Redo() {
    CRuvo2Data& data = GetData();
    if (!data.InsertNewPalette(m_index)) throw std::runtime_error(kAddFailed);
    CRuvo2Palette& added = *PaletteAt(data, m_index);
    // The name moves into the palette; the next Undo reads it out again, so a rename in between is
    // not lost.
    added.SetName(std::move(m_name));
    m_name.clear();
    CopyFrame(added.GetFrame(), m_frame);
    m_inner->SetRefresh(false);
    m_inner->Redo();
    RefreshPalettePanel(false);
}

int64_t CUndoRedoPaletteAdd::GetSize(bool recompute) {
    return int64_t(sizeof(*this) + m_name.size()) + (m_inner ? m_inner->GetSize(recompute) : 0);
}

// ---- Replicate ----

bool CUndoRedoPaletteReplicate::Execute() {
    if (Replicate()) return true;
    LastError() = kCopyFailed;
    return false;
}

void CUndoRedoPaletteReplicate::Redo() {
    if (!Replicate()) throw std::runtime_error(kCopyFailed);
}

std::unique_ptr<CRuvo2Palette> CUndoRedoPaletteReplicate::CopyPalette(const CRuvo2Palette& source) {
    auto copy = std::make_unique<CRuvo2Palette>();
    // A failed copy is reported as null, and the half-filled palette is freed with the pointer.
    if (!copy->CopyFrom(source, true)) return nullptr;
    return copy;
}

// The last target is copied first and so takes the lowest new number.
bool CUndoRedoPaletteReplicate::Replicate() {
    CRuvo2Data& data = GetData();
    std::vector<unsigned> targets;
    CollectTargetIndices(targets);
    const int32_t first = data.GetPaletteCounter();
    int32_t next = first;
    std::vector<unsigned> inserted;
    // Running from the highest target down keeps the lower indices valid while copies are
    // inserted. With targets 1 and 3 and the counter at 7, the copy of 3 goes to index 4 with
    // number 7, then the copy of 1 to index 2 with number 8.
    for (size_t i = targets.size(); i-- > 0;) {
        std::unique_ptr<CRuvo2Palette> copy = CopyPalette(*PaletteAt(data, int(targets[i])));
        if (!copy) {
            // Nothing of the attempt stays: every copy made so far goes and
            // the numbers are free again.
            for (unsigned source : inserted) data.GetPalettes().RemoveElement(int(source) + 1, true);
            data.SetPaletteCounter(first);
            RefreshPalettePanel(false);
            return false;
        }
        copy->SetNumber(next++);
        // Left unselected so that the targets collected by Undo are the sources and not their
        // copies.
        copy->SetSelected(false);
        data.GetPalettes().InsertElement(int(targets[i]) + 1, copy.release(), true, false);
        inserted.push_back(targets[i]);
    }
    data.SetPaletteCounter(next);
    RefreshPalettePanel(false);
    return true;
}

void CUndoRedoPaletteReplicate::Undo() {
    CRuvo2Data& data = GetData();
    std::vector<unsigned> sources;
    // The sources are collected anew because the inserted copies have shifted them: former targets
    // 1 and 3 now stand at 1 and 4. Going down again, the copies at 5 and then 2 are removed.
    CollectTargetIndices(sources);
    for (size_t i = sources.size(); i-- > 0;) data.GetPalettes().RemoveElement(int(sources[i]) + 1, true);
    data.SetPaletteCounter(data.GetPaletteCounter() - int32_t(sources.size()));
    RefreshPalettePanel(false);
}

// ---- Remove ----

bool CUndoRedoPaletteRemove::Execute() {
    std::vector<unsigned> targets;
    CollectTargetIndices(targets);
    // The edit palette counts as selected without its flag, so the targets
    // say whether every palette would go.
    if (int(targets.size()) >= GetData().GetPaletteCount()) {
        LastError() = kRemoveAll;
        return false;
    }
    // The first run and later ones share this path, which collects its targets and page links
    // afresh.
    Redo();
    return true;
}

void CUndoRedoPaletteRemove::Redo() {
    CRuvo2Data& data = GetData();
    CBaseDataPtrArray& palettes = data.GetPalettes();
    m_targets.clear();
    CollectTargetIndices(m_targets);
    m_edit = palettes.GetCurrentIndex();
    m_pages.clear();
    if (data.GetPerPagePalettes()) {
        for (int i = 0; i < data.GetPageCount(); ++i) {
            const int number = data.GetPage(i)->GetPaletteLink().GetNumber();
            const int index = palettes.FindIndexByNumber(number);
            // Pages are noted when their palette is about to go, and also when their number
            // matches no palette; both kinds are pointed at the new edit palette below.
            if (index < 0 || std::find(m_targets.begin(), m_targets.end(), unsigned(index)) != m_targets.end())
                m_pages.push_back({i, number});
        }
    }
    palettes.ClearCurrent();
    m_heads.assign(m_targets.size(), false);
    for (size_t i = 0; i < m_targets.size(); ++i) {
        const int index = int(m_targets[i]);
        // Done before anything is removed, while index + 1 still names the follower. Clearing its
        // grouped flag keeps it from joining whatever palette ends up before it; m_heads tells
        // Undo where to set the flag again.
        if (!palettes.IsGroupHead(index)) continue;
        palettes.GetAt(index + 1)->SetGrouped(false);
        m_heads[i] = true;
    }
    m_removed.clear();
    // Removal runs from the highest index down so the remaining targets stay valid. Inserting each
    // snapshot at the front keeps m_removed parallel to the ascending m_targets.
    for (size_t i = m_targets.size(); i-- > 0;) {
        // Passing false hands the palette over instead of destroying it, so it lives until its
        // snapshot is taken.
        std::unique_ptr<CRuvo2Palette> palette(
            static_cast<CRuvo2Palette*>(palettes.RemoveElement(int(m_targets[i]), false)));
        auto snapshot = std::make_unique<CPaletteCompData>();
        snapshot->Capture(*palette);
        m_removed.insert(m_removed.begin(), std::move(snapshot));
    }
    palettes.ClearCurrent();
    // Keeps the edit position where possible: with 5 palettes, edit index 4 and palette 4 removed,
    // 4 is clamped to 3. At least one palette must remain, which Execute has checked.
    const int edit = std::clamp(m_edit, 0, palettes.GetSize() - 1);
    palettes.SetCurrentIndex(edit);
    const int number = palettes.GetAt(edit)->GetNumber();
    for (const PageInfo& info : m_pages) data.GetPage(info.page)->GetPaletteLink().SetNumber(number);
    RefreshPalettePanel(true);
}

void CUndoRedoPaletteRemove::Undo() {
    CRuvo2Data& data = GetData();
    CBaseDataPtrArray& palettes = data.GetPalettes();
    palettes.ClearCurrent();
    // Ascending order matters: when a palette is inserted at its old index, those before it are
    // already back.
    for (size_t i = 0; i < m_targets.size(); ++i)
        palettes.InsertElement(int(m_targets[i]), m_removed[i]->CreatePalette().release(), false, false);
    // Waits until the whole list is back, since a follower may itself have been among the removed
    // palettes.
    for (size_t i = 0; i < m_targets.size(); ++i)
        if (m_heads[i]) palettes.GetAt(int(m_targets[i]) + 1)->SetGrouped(true);
    m_targets.clear();
    m_heads.clear();
    m_removed.clear();
    palettes.ClearCurrent();
    palettes.SetCurrentIndex(m_edit);
    // Each noted page gets its former number back, including a number that matched no palette.
    for (const PageInfo& info : m_pages) data.GetPage(info.page)->GetPaletteLink().SetNumber(info.number);
    m_pages.clear();
    RefreshPalettePanel(true);
}

int64_t CUndoRedoPaletteRemove::GetSize(bool) {
    int64_t size = int64_t(sizeof(*this) + m_targets.size() * 5 + m_pages.size() * sizeof(PageInfo));
    for (const auto& snapshot : m_removed) size += int64_t(snapshot->GetSize());
    return size;
}

// ---- New ----

bool CUndoRedoPaletteNew::Execute() {
    if (Replace()) return true;
    LastError() = kAddFailed;
    return false;
}

void CUndoRedoPaletteNew::Redo() {
    if (!Replace()) throw std::runtime_error(kAddFailed);
}

bool CUndoRedoPaletteNew::Replace() {
    CRuvo2Data& data = GetData();
    CBaseDataPtrArray& palettes = data.GetPalettes();
    m_edit = palettes.GetCurrentIndex();
    palettes.ClearCurrent();
    m_removed.clear();
    // Emptied from the end, with each snapshot put at the front, so m_removed has the order of the
    // list.
    for (int i = palettes.GetSize(); i-- > 0;) {
        std::unique_ptr<CRuvo2Palette> palette(static_cast<CRuvo2Palette*>(palettes.RemoveElement(i, false)));
        auto snapshot = std::make_unique<CPaletteCompData>();
        snapshot->Capture(*palette);
        m_removed.insert(m_removed.begin(), std::move(snapshot));
    }
    if (!data.InsertNewPalette(0)) {
        // The page links have not been touched yet, so bringing back the palettes and the edit
        // index is enough here.
        Restore();
        return false;
    }
    m_pageNumbers.clear();
    if (data.GetPerPagePalettes()) {
        const int number = data.GetPalette(0)->GetNumber();
        for (int i = 0; i < data.GetPageCount(); ++i) {
            CLinkToData& link = data.GetPage(i)->GetPaletteLink();
            // Stored for each page in page order, so the position in the vector serves as the page
            // index in Undo.
            m_pageNumbers.push_back(link.GetNumber());
            link.SetNumber(number);
        }
    }
    RefreshPalettePanel(true);
    return true;
}

void CUndoRedoPaletteNew::Undo() {
    CRuvo2Data& data = GetData();
    data.GetPalettes().ClearCurrent();
    // The new palette has to go first: Restore appends at the end and would otherwise leave it in
    // front, shifting each index by one.
    data.GetPalettes().RemoveElement(0, true);
    data.SetPaletteCounter(data.GetPaletteCounter() - 1);
    Restore();
    // Bounded by both counts; without per-page palettes the vector is empty and no link is
    // touched.
    for (size_t i = 0; i < m_pageNumbers.size() && int(i) < data.GetPageCount(); ++i)
        data.GetPage(int(i))->GetPaletteLink().SetNumber(m_pageNumbers[i]);
    m_pageNumbers.clear();
    RefreshPalettePanel(true);
}

void CUndoRedoPaletteNew::Restore() {
    CBaseDataPtrArray& palettes = GetData().GetPalettes();
    for (auto& snapshot : m_removed)
        palettes.InsertElement(palettes.GetSize(), snapshot->CreatePalette().release(), false, false);
    m_removed.clear();
    palettes.ClearCurrent();
    // The saved index is valid again once the old list is complete.
    palettes.SetCurrentIndex(m_edit);
}

int64_t CUndoRedoPaletteNew::GetSize(bool) {
    int64_t size = int64_t(sizeof(*this) + m_pageNumbers.size() * sizeof(int));
    for (const auto& snapshot : m_removed) size += int64_t(snapshot->GetSize());
    return size;
}
