/*
 * Undoable edits of the document's page list: inserting, removing and duplicating pages, stripping
 * blank layers and recolouring list rows. A first run checks its input and returns false when it
 * refuses, in some cases with a reason in LastError; undo and redo then work on the same page
 * indices, so the list must be in the order the command left behind. Inserting or removing a page
 * shifts those after it, so removal and duplication walk from the highest index down, while
 * restoring walks up. Adding a page and stripping layers run inner commands with their refresh off
 * and refresh once themselves.
 */
#include "layers/CUndoRedoPageEdit.h"

#include <algorithm>
#include <stdexcept>

#include "core/CBaseDataPtrArray.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "layers/CUndoRedoLayerEdit.h"
#include "layers/CUndoRedoPageChangeEdit.h"
#include "layers/ILayerPanelNotify.h"
#include "layers/LayerPanelSettings.h"
#include "palette/CUndoRedoPaletteList.h"
#include "palette/IPaletteListNotify.h"
#include "undo/CPageCompData.h"
#include "undo/CUndoRedoImageSelection.h"
#include "undo/IUndoRedoView.h"

namespace {

constexpr const char* kAddFailed = "ページの追加に失敗しました。";
constexpr const char* kCopyFailed = "ページを複製出来ませんでした。\nメモリが不足している可能性があります。";
constexpr const char* kRemoveAll = "ページを全て消す事は出来ません。\n最低限１つのページが存在している必要があります。";

// The pixel a new page is filled with; 0 when there is no view or no palette editor.
uint32_t BackPixel(const CUndoRedoCommand& command) {
    const CPaletteEditor* palette = command.GetView() ? command.GetView()->GetPaletteEditor() : nullptr;
    return palette ? palette->GetBackPixel() : 0;
}

// The engine is optional: without one the page's composite is left as it is.
void UpdateComposite(const CUndoRedoCommand& command, CPage& page) {
    if (CImageEditor* engine = command.GetImageEditor()) engine->UpdatePageComposite(page, false, false);
}

}  // namespace

// ---- Add ----

CUndoRedoPageAdd::CUndoRedoPageAdd(int place, IUndoRedoView* view) : CUndoRedoPage(view), m_place(place) {}

// Defaulted here because the header only forward-declares the inner command, and unique_ptr needs
// the complete type to destroy it.
CUndoRedoPageAdd::~CUndoRedoPageAdd() = default;

// A current index of -1 gives 0 for both places 1 and 2. With edit page 2 of five pages, places 0
// to 3 give 0, 2, 3 and 5.
int CUndoRedoPageAdd::GetInsertIndex() const {
    const CBaseDataPtrArray& pages = GetData().GetPages();
    switch (m_place) {
    case 1: return std::max(pages.GetCurrentIndex(), 0);
    case 2: return pages.GetCurrentIndex() + 1;
    case 3: return pages.GetSize();
    default: return 0;
    }
}

// Shared by Execute and Redo. Place and fill come from m_index and m_backColor, the size from the
// edit page, so a redo needs the same edit page as the first run; Undo provides it by undoing the
// inner command. False means there is no edit page or the insertion was refused.
bool CUndoRedoPageAdd::InsertPage() {
    CRuvo2Data& data = GetData();
    const CPage* edit = GetEditPage();
    if (!edit || !data.InsertNewPage(m_index, edit->GetWidth(), edit->GetHeight())) return false;
    CPage& page = *data.GetPage(m_index);
    // With per-page palettes on, every page carries its own tie; the new one starts with the
    // current palette.
    if (data.GetPerPagePalettes() && data.GetCurrentPalette())
        page.GetPaletteLink().Set(data.GetCurrentPalette()->GetNumber(), data.GetCurrentPaletteIndex());
    if (CLayer* layer = page.GetLayer(0); layer && GetImageEditor())
        GetImageEditor()->FillRectMasked(layer->GetPixels(), layer->GetWidth(), 0, 0, layer->GetWidth(),
                                         layer->GetHeight(), m_backColor, nullptr, false);
    if (data.IsChipMode()) page.BuildChipMap(data.GetChipWidth(), data.GetChipHeight());
    // Comes last so that the composite is made from the filled layer.
    UpdateComposite(*this, page);
    return true;
}

// The refresh has to run between BeginCarry and EndCarry of the inner command, so m_inner must
// exist by then; Execute creates it before its first call here.
void CUndoRedoPageAdd::Refresh(bool scroll) {
    m_inner->BeginCarry();
    RefreshAfterPageChange(true, scroll);
    m_inner->EndCarry();
}

bool CUndoRedoPageAdd::Execute() {
    // Place and colour are fixed at the first run, so a redo gives the same page even if the
    // background colour has changed since.
    m_index = GetInsertIndex();
    m_backColor = BackPixel(*this);
    if (!InsertPage()) {
        LastError() = kAddFailed;
        return false;
    }
    m_inner = std::make_unique<CUndoRedoPageChangeEditSingle>(m_index, GetView());
    // Its own refresh is off because Refresh below covers both the insertion and the change of
    // edit page.
    m_inner->SetRefresh(false);
    m_inner->Execute();
    Refresh(true);
    return true;
}

void CUndoRedoPageAdd::Undo() {
    CRuvo2Data& data = GetData();
    // The edit page goes back first, while the new page is still in the list and the indices are
    // those the inner command worked with.
    m_inner->Undo();
    CPage& page = *data.GetPage(m_index);
    // Name and frame are read before the page goes, since InsertPage on redo would not bring them
    // back.
    m_name = page.GetName();
    m_frame = page.GetFrame();
    data.RemovePage(m_index, true);
    // Gives back the number the insertion took, so a redo takes the same one.
    data.SetPageCounter(data.GetPageCounter() - 1);
    RefreshAfterPageChange(true, false);
}

void CUndoRedoPageAdd::Redo() {
    // Execute reports this failure through its result; Redo has no result, so it throws.
    if (!InsertPage()) throw std::runtime_error(kAddFailed);
    CPage& page = *GetData().GetPage(m_index);
    page.SetName(std::move(m_name));
    m_name.clear();
    if (m_frame) page.GetFrame() = *m_frame;
    m_inner->Redo();
    Refresh(false);
}

int64_t CUndoRedoPageAdd::GetSize(bool recompute) {
    return int64_t(sizeof(*this) + m_name.size()) + (m_inner ? m_inner->GetSize(recompute) : 0);
}

// ---- Remove ----

CUndoRedoPageRemove::CUndoRedoPageRemove(std::optional<std::vector<unsigned>> indices, IUndoRedoView* view)
    : CUndoRedoPage(view) {
    if (indices) {
        m_targets = std::move(*indices);
        // Ascending order is relied on below: Execute tests just the last entry against the page
        // count, and Redo and Undo need it for valid indices. Sorting keeps repeats and each entry
        // removes one page, so the given indices must be distinct.
        std::sort(m_targets.begin(), m_targets.end());
    } else {
        GetTargetPageIndices(m_targets);
    }
}

CUndoRedoPageRemove::~CUndoRedoPageRemove() = default;

bool CUndoRedoPageRemove::Execute() {
    const int count = GetData().GetPageCount();
    if (m_targets.empty() || int(m_targets.back()) >= count) return false;
    // One page has to remain. This also keeps the upper limit of the clamp in Redo from falling
    // below 0.
    if (int(m_targets.size()) >= count) {
        LastError() = kRemoveAll;
        return false;
    }
    // Read once, so that a redo treats the selection as the first run did even if the setting has
    // changed.
    m_share = GetLayerPanelSettings().pageShareImgSel;
    Redo();
    return true;
}

// Also the body of the first run. The selection is noted and the composite handed over while the
// old edit page is still in the list; then groups are detached, pages taken out, a new edit page
// chosen, and palette, view and selection brought in line with it.
void CUndoRedoPageRemove::Redo() {
    CRuvo2Data& data = GetData();
    CBaseDataPtrArray& pages = data.GetPages();
    m_oldEdit = pages.GetCurrentIndex();
    CarriedSelection noted;
    if (m_share && GetEditPage()) noted = NoteCarriedSelection(data, *GetEditPage());
    if (CImageEditor* engine = GetImageEditor()) engine->HandOverEditComposite();
    pages.ClearCurrent();
    m_heads.assign(m_targets.size(), false);
    // The page after a departing group head loses its grouped flag, or it would stay marked as a
    // member without its head. m_heads notes where this was done. It must precede the removals,
    // while index + 1 is still the next page.
    for (size_t i = 0; i < m_targets.size(); ++i) {
        if (!pages.IsGroupHead(int(m_targets[i]))) continue;
        pages.GetAt(int(m_targets[i]) + 1)->SetGrouped(false);
        m_heads[i] = true;
    }
    m_removed.clear();
    // Going down keeps the lower indices valid: with targets 1 and 3, page 3 leaves first and page
    // 1 is still at 1. Inserting each snapshot at the front makes m_removed[i] belong to
    // m_targets[i].
    for (size_t i = m_targets.size(); i-- > 0;) {
        // False leaves the page alive; the unique_ptr takes ownership and passes it on to the
        // snapshot.
        std::unique_ptr<CPage> page(static_cast<CPage*>(pages.RemoveElement(int(m_targets[i]), false)));
        auto snapshot = std::make_unique<CPageCompData>();
        snapshot->Capture(std::move(page), GetImageEditor());
        m_removed.insert(m_removed.begin(), std::move(snapshot));
    }
    pages.ClearCurrent();
    // The index stays the same unless the list is now too short: with five pages and index 4
    // current, removing 3 and 4 leaves three pages and the clamp gives 2.
    pages.SetCurrentIndex(std::clamp(m_oldEdit, 0, pages.GetSize() - 1));
    const bool paletteChanged = SyncEditPaletteToPage(m_palette);
    if (m_share && GetEditPage())
        m_carried = MakeCarriedSelectionCommand(data, std::move(noted), *GetEditPage(), GetView());
    RefreshAfterPageChange(true, false);
    if (m_carried) {
        // A selection command that fails is dropped, so Undo has nothing to reverse for it.
        if (!m_carried->Execute()) m_carried.reset();
        if (CImageEditor* engine = GetImageEditor()) engine->RedrawImage();
    }
    if (paletteChanged && GetView()) GetPaletteListNotify().OnEditPaletteChanged(*GetView(), true);
}

void CUndoRedoPageRemove::Undo() {
    CRuvo2Data& data = GetData();
    CBaseDataPtrArray& pages = data.GetPages();
    // Selection, then palette, then pages: the first two were applied with the removal already
    // done, so they are reversed before the pages return.
    if (m_carried) m_carried->Undo();
    m_carried.reset();
    const bool paletteChanged = m_palette != nullptr;
    if (m_palette) m_palette->Undo();
    m_palette.reset();
    if (CImageEditor* engine = GetImageEditor()) engine->HandOverEditComposite();
    pages.ClearCurrent();
    // Going up, everything below an index is already back when its page is inserted, so each page
    // lands on its old index.
    for (size_t i = 0; i < m_targets.size(); ++i) {
        const bool wasEdit = int(m_targets[i]) == m_oldEdit;
        std::unique_ptr<CPage> page = m_removed[i]->Restore(GetImageEditor(), wasEdit);
        if (page) pages.InsertElement(int(m_targets[i]), page.release(), false, false);
    }
    // Grouped flags wait until the pages are back, because the page at index + 1 may itself have
    // been removed.
    for (size_t i = 0; i < m_targets.size(); ++i)
        if (m_heads[i]) pages.GetAt(int(m_targets[i]) + 1)->SetGrouped(true);
    m_removed.clear();
    m_heads.clear();
    pages.SetCurrentIndex(m_oldEdit);
    if (m_refresh) RefreshAfterPageChange(true, false);
    if (paletteChanged && GetView()) GetPaletteListNotify().OnEditPaletteChanged(*GetView(), true);
}

int64_t CUndoRedoPageRemove::GetSize(bool recompute) {
    int64_t size = int64_t(sizeof(*this) + m_targets.size() * 4);
    for (const auto& snapshot : m_removed) size += int64_t(snapshot->GetSize());
    if (m_palette) size += m_palette->GetSize(recompute);
    if (m_carried) size += m_carried->GetSize(recompute);
    return size;
}

// ---- Replicate ----

bool CUndoRedoPageReplicate::Execute() {
    // Execute and Redo run the same copy pass and keep no page list, so a redo asks for the target
    // pages again.
    if (Replicate()) return true;
    LastError() = kCopyFailed;
    return false;
}

void CUndoRedoPageReplicate::Redo() {
    if (!Replicate()) throw std::runtime_error(kCopyFailed);
}

std::unique_ptr<CPage> CUndoRedoPageReplicate::CopyPage(const CPage& source) {
    auto copy = std::make_unique<CPage>();
    if (!copy->CopyFrom(source, true)) return nullptr;
    return copy;
}

// The last target is copied first and so takes the lowest new number.
bool CUndoRedoPageReplicate::Replicate() {
    CRuvo2Data& data = GetData();
    std::vector<unsigned> targets;
    GetTargetPageIndices(targets);
    const int32_t first = data.GetPageCounter();
    int32_t next = first;
    std::vector<unsigned> inserted;
    // Going down, an insertion does not shift the targets still to be copied. With targets 1 and 3
    // and the counter at 10, the copy of 3 gets number 10 at index 4, then the copy of 1 gets 11
    // at index 2, and the counter ends at 12.
    for (size_t i = targets.size(); i-- > 0;) {
        std::unique_ptr<CPage> copy = CopyPage(*data.GetPage(int(targets[i])));
        if (!copy) {
            // Nothing of the attempt stays: every copy made so far goes and
            // the numbers are free again.
            for (unsigned source : inserted) data.GetPages().RemoveElement(int(source) + 1, true);
            data.SetPageCounter(first);
            RefreshAfterPageChange(false, false);
            return false;
        }
        copy->SetNumber(next++);
        // The copy must not count as a target, since Undo asks for the target pages again to find
        // the sources.
        copy->SetSelected(false);
        UpdateComposite(*this, *copy);
        data.GetPages().InsertElement(int(targets[i]) + 1, copy.release(), true, false);
        inserted.push_back(targets[i]);
    }
    data.SetPageCounter(next);
    RefreshAfterPageChange(false, false);
    return true;
}

void CUndoRedoPageReplicate::Undo() {
    CRuvo2Data& data = GetData();
    std::vector<unsigned> sources;
    GetTargetPageIndices(sources);
    // Needs the same target pages as the copy pass. Sources once at 1 and 3 now stand at 1 and 4,
    // so the copies at 5 and 2 go, the higher first to keep the lower index valid.
    for (size_t i = sources.size(); i-- > 0;) data.GetPages().RemoveElement(int(sources[i]) + 1, true);
    data.SetPageCounter(data.GetPageCounter() - int32_t(sources.size()));
    RefreshAfterPageChange(false, false);
}

// ---- Blank layers ----

CUndoRedoPageRemoveEmptyLayer::CUndoRedoPageRemoveEmptyLayer(IUndoRedoView* view) : CUndoRedoPage(view) {}

CUndoRedoPageRemoveEmptyLayer::~CUndoRedoPageRemoveEmptyLayer() = default;

// Gives ascending layer indices. On a page that is blank throughout, layer 0 is taken off the list
// so that one layer remains: three blank layers give 1 and 2, a single one gives an empty list.
std::vector<unsigned> CUndoRedoPageRemoveEmptyLayer::CollectBlankLayers(const CPage& page,
                                                                        const CDrawBackColorInfo& background) {
    std::vector<unsigned> blank;
    for (int i = 0; i < page.GetLayerCount(); ++i)
        if (page.GetLayer(i)->IsFilledWithColor(background)) blank.push_back(unsigned(i));
    if (!blank.empty() && int(blank.size()) == page.GetLayerCount()) blank.erase(blank.begin());
    return blank;
}

bool CUndoRedoPageRemoveEmptyLayer::Execute() {
    CRuvo2Data& data = GetData();
    std::vector<unsigned> targets;
    GetTargetPageIndices(targets);
    m_commands.clear();
    for (unsigned t : targets) {
        std::vector<unsigned> blank = CollectBlankLayers(*data.GetPage(int(t)), data.GetBackColor());
        if (blank.empty()) continue;
        // One command for each page that has something to remove. It is started through Redo, not
        // Execute, so what it removes is settled here.
        auto command = std::make_unique<CUndoRedoLayerRemove>(std::move(blank), int(t), GetView());
        command->SetRefresh(false);
        m_commands.push_back(std::move(command));
    }
    if (m_commands.empty()) {
        LastError() = "空白レイヤがありません。";
        return false;
    }
    Redo();
    return true;
}

void CUndoRedoPageRemoveEmptyLayer::Redo() {
    for (auto& command : m_commands) command->Redo();
    RefreshAfterPageChange(true, false);
}

void CUndoRedoPageRemoveEmptyLayer::Undo() {
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) (*it)->Undo();
    RefreshAfterPageChange(true, false);
}

int64_t CUndoRedoPageRemoveEmptyLayer::GetSize(bool recompute) {
    int64_t size = int64_t(sizeof(*this));
    for (auto& command : m_commands) size += command->GetSize(recompute);
    return size;
}

// ---- Item colour ----

bool CUndoRedoPageItemBGColor::Execute() {
    CRuvo2Data& data = GetData();
    std::vector<unsigned> targets;
    GetTargetPageIndices(targets);
    m_saved.clear();
    for (unsigned t : targets) {
        CPage& page = *data.GetPage(int(t));
        // Pages that already have the colour are not recorded, so undo leaves them alone.
        if (page.GetListColor() == m_color) continue;
        m_saved.emplace_back(int(t), page.GetListColor());
        page.SetListColor(m_color);
    }
    if (m_saved.empty()) {
        // The message is emptied so that an older one is not taken for the reason.
        LastError().clear();
        return false;
    }
    if (GetView()) Panel().UpdateAfterPageSelectionChange(*GetView(), -1);
    return true;
}

// Serves undo and redo alike by exchanging the page's colour with the saved one. A page changed
// from -1 to 255 has -1 saved; undo puts back -1 and saves 255, and the next call reverses that.
void CUndoRedoPageItemBGColor::Swap() {
    CRuvo2Data& data = GetData();
    for (auto& [index, color] : m_saved) {
        if (index >= data.GetPageCount()) continue;
        CPage& page = *data.GetPage(index);
        const int32_t now = page.GetListColor();
        page.SetListColor(color);
        color = now;
    }
    if (GetView()) Panel().UpdateAfterPageSelectionChange(*GetView(), -1);
}
