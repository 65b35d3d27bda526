/*
 * Removes, duplicates and locks layers and colours their list rows, each as a step that can be
 * undone. Removal does its work in Redo, which Execute calls after its checks, and keeps the
 * removed layers as packed snapshots for Undo. Duplication stores nothing and asks for the target
 * layers each time, so Undo depends on the originals still being the targets. Locking and
 * colouring keep one saved value per layer and exchange it with the current one, so the same Swap
 * serves both directions.
 */
#include "layers/CUndoRedoLayerEdit.h"

#include <algorithm>
#include <stdexcept>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "layers/ILayerPanelNotify.h"
#include "layers/LayerPanelSettings.h"
#include "undo/CEngineSnapshotView.h"
#include "undo/IUndoRedoView.h"

namespace {

constexpr const char* kCopyFailed = "レイヤを複製出来ませんでした。\nメモリが不足している可能性があります。";

}  // namespace

// ---- Remove ----

CUndoRedoLayerRemove::CUndoRedoLayerRemove(std::optional<std::vector<unsigned>> indices, std::optional<int> page,
                                           IUndoRedoView* view)
    : CUndoRedoLayer(view) {
    // The page index is settled at construction, so Undo and Redo stay with that page when another
    // becomes current. It is -1 without a view.
    m_page = page ? *page : (GetView() ? GetData().GetPages().GetCurrentIndex() : -1);
    if (indices) {
        // Sorted and without duplicates, {3, 1, 3} becomes {1, 3}. A repeated index would remove a
        // second layer and distort the count compared with the page's layers in Execute.
        m_targets = *indices;
        std::sort(m_targets.begin(), m_targets.end());
        m_targets.erase(std::unique(m_targets.begin(), m_targets.end()), m_targets.end());
    } else if (CPage* target = Page()) {
        target->GetLayers().GetSelectedIndices(m_targets);
    }
}

CUndoRedoLayerRemove::~CUndoRedoLayerRemove() = default;

// Looked up anew on each call, giving null once the index no longer fits the page list.
CPage* CUndoRedoLayerRemove::Page() const {
    if (!GetView()) return nullptr;
    CRuvo2Data& data = GetData();
    return m_page >= 0 && m_page < data.GetPageCount() ? data.GetPage(m_page) : nullptr;
}

// Every target is checked before anything changes, so one locked layer refuses the whole command.
// No page or no targets fails with an empty error text.
bool CUndoRedoLayerRemove::Execute() {
    CPage* page = Page();
    LastError().clear();
    if (!page || m_targets.empty()) return false;
    for (unsigned t : m_targets) {
        if (int(t) >= page->GetLayerCount()) {
            LastError() = "処理対象レイヤが存在しません。";
            return false;
        }
        if (page->GetLayer(int(t))->IsLocked()) {
            LastError() = "レイヤがロックされているため、削除出来ません。";
            return false;
        }
    }
    // At least one layer must remain; Redo relies on it when it picks the new edit layer.
    if (int(m_targets.size()) >= page->GetLayerCount()) {
        LastError() = "レイヤを全て消す事は出来ません。\n最低限１つのレイヤが存在している必要があります。";
        return false;
    }
    // Taken here and not in Redo, so that a repeated run uses the same setting and colour as the
    // first.
    m_share = GetLayerPanelSettings().layerShareImgSel;
    m_backColor = GetBackColor();
    Redo();
    return true;
}

void CUndoRedoLayerRemove::Redo() {
    CPage* page = Page();
    if (!page) return;
    CBaseDataPtrArray& layers = page->GetLayers();
    m_oldEdit = layers.GetCurrentIndex();
    const CLayer* oldEditLayer = page->GetEditLayer();
    layers.ClearCurrent();
    m_heads.clear();
    // m_heads runs parallel to m_targets and is filled while the indices still fit. The layer
    // after a removed group head loses its grouped flag, and Undo sets it again where the entry is
    // true.
    for (unsigned t : m_targets) {
        const bool head = layers.IsGroupHead(int(t));
        if (head) layers.GetAt(int(t) + 1)->SetGrouped(false);
        m_heads.push_back(head);
    }
    std::vector<std::unique_ptr<CLayer>> removed(m_targets.size());
    // From the highest index down, so the lower ones stay valid. The layers are held here
    // unpacked, since the old edit layer may be among them and its selection is still needed.
    for (size_t i = m_targets.size(); i-- > 0;) removed[i].reset(page->RemoveLayer(int(m_targets[i]), false));

    // Keeps the index where possible, else takes the last layer: with 5 layers and edit index 4,
    // removing 3 and 4 leaves 3 layers and gives 2.
    const int newEdit = std::clamp(m_oldEdit, 0, page->GetLayerCount() - 1);
    CLayer& editLayer = *page->GetLayer(newEdit);
    m_newEditSelected = editLayer.IsSelected();
    editLayer.SetSelected(false);
    layers.SetCurrentIndex(newEdit);
    // Compares the layers and not the indices, because the same index may now hold a different
    // layer.
    if (m_share && oldEditLayer && oldEditLayer != &editLayer) {
        m_snapshot = std::make_unique<CImageSelectionCompData>();
        StoreSelection(*m_snapshot, newEdit);
        CopySelection(editLayer, *oldEditLayer, m_backColor);
    }

    CImageEditor* engine = GetImageEditor();
    std::unique_ptr<CEngineSnapshotView> view = engine ? std::make_unique<CEngineSnapshotView>(*engine) : nullptr;
    m_removed.clear();
    // Packing waits until the selection has been copied, as Store takes over the layer that
    // oldEditLayer may point to.
    for (auto& layer : removed) {
        auto snapshot = std::make_unique<CLayerCompData>();
        snapshot->Store(std::move(layer), view.get());
        m_removed.push_back(std::move(snapshot));
    }
    GetSize(true);
    if (m_refresh) RefreshAfterLayerChange(false);
}

void CUndoRedoLayerRemove::Undo() {
    CPage* page = Page();
    if (!page) return;
    CBaseDataPtrArray& layers = page->GetLayers();
    // Comes first, while the edit layer is still the one whose selection was stored.
    if (m_snapshot) {
        if (CLayer* edit = page->GetEditLayer()) m_snapshot->Restore(*edit);
        m_snapshot.reset();
    }
    CLayer* edit = page->GetEditLayer();
    layers.ClearCurrent();
    if (edit) edit->SetSelected(m_newEditSelected);
    // Ascending order puts each layer back at its old index, because those before it are already
    // in place.
    for (size_t i = 0; i < m_removed.size() && i < m_targets.size(); ++i)
        if (std::unique_ptr<CLayer> layer = m_removed[i]->Restore())
            layers.InsertElement(int(m_targets[i]), layer.release(), false, false);
    // Runs after all insertions, as the positions count in the full list.
    for (size_t i = 0; i < m_heads.size(); ++i)
        if (m_heads[i] && int(m_targets[i]) + 1 < layers.GetSize())
            layers.GetAt(int(m_targets[i]) + 1)->SetGrouped(true);
    m_removed.clear();
    m_heads.clear();
    if (m_oldEdit >= 0 && m_oldEdit < layers.GetSize()) layers.SetCurrentIndex(m_oldEdit);
    GetSize(true);
    if (m_refresh) RefreshAfterLayerChange(false);
}

// Without recompute this returns the last figure, so Redo and Undo both refresh it after the
// snapshots change.
int64_t CUndoRedoLayerRemove::GetSize(bool recompute) {
    if (recompute) {
        m_size = int64_t(sizeof(*this)) + int64_t(m_targets.size()) * 4;
        for (const auto& layer : m_removed) m_size += int64_t(layer->GetSize());
        if (m_snapshot) m_size += int64_t(m_snapshot->GetMemorySize(true));
    }
    return m_size;
}

// ---- Duplicate ----

bool CUndoRedoLayerReplicate::Execute() {
    if (!GetEditPage()) return false;
    if (Replicate()) return true;
    LastError() = kCopyFailed;
    return false;
}

bool CUndoRedoLayerReplicate::Replicate() {
    CPage& page = *GetEditPage();
    CBaseDataPtrArray& layers = page.GetLayers();
    std::vector<unsigned> targets;
    GetTargetLayerIndices(targets);
    const int32_t firstNumber = page.GetNextLayerNumber();
    std::vector<unsigned> inserted;  // the copies' sources, bottom first
    // Starts at the end of the targets so that an insertion does not shift those still to come.
    // For {1, 3}, the copy of 3 goes to 4, then that of 1 to 2, which moves the first copy to 5.
    for (size_t i = targets.size(); i-- > 0;) {
        auto copy = std::make_unique<CLayer>();
        if (!copy->CopyFrom(*page.GetLayer(int(targets[i])), true)) {
            // Nothing of the attempt stays: every copy made so far goes and
            // the numbers are free again.
            for (unsigned source : inserted) page.RemoveLayer(int(source) + 1, true);
            page.SetNextLayerNumber(firstNumber);
            RefreshAfterLayerChange(false);
            return false;
        }
        copy->SetNumber(page.GetNextLayerNumber());
        page.SetNextLayerNumber(page.GetNextLayerNumber() + 1);
        // The copy starts unselected, so that it does not carry over the selected state of its
        // source.
        copy->SetSelected(false);
        layers.InsertElement(int(targets[i]) + 1, copy.release(), true, false);
        inserted.push_back(targets[i]);
    }
    RefreshAfterLayerChange(false);
    return true;
}

void CUndoRedoLayerReplicate::Redo() {
    if (!GetEditPage()) return;
    // Redo has no return value, so a failure is reported by exception instead of through
    // LastError.
    if (!Replicate()) throw std::runtime_error(kCopyFailed);
}

void CUndoRedoLayerReplicate::Undo() {
    CPage* page = GetEditPage();
    if (!page) return;
    std::vector<unsigned> targets;
    GetTargetLayerIndices(targets);
    int removed = 0;
    // The targets are asked for again and now give the shifted positions: with originals at 1 and
    // 4, the copies at 5 and then 2 are removed.
    for (size_t i = targets.size(); i-- > 0;) {
        if (int(targets[i]) + 1 >= page->GetLayerCount()) continue;
        page->RemoveLayer(int(targets[i]) + 1, true);
        ++removed;
    }
    // Gives back as many numbers as copies were removed, so two copies that took the counter from
    // 10 to 12 bring it back to 10.
    page->SetNextLayerNumber(page->GetNextLayerNumber() - removed);
    RefreshAfterLayerChange(false);
}

// ---- Lock ----

std::string CUndoRedoLayerLock::GetName() const {
    if (m_lock) return m_index == -1 ? "選択レイヤをロック" : "レイヤをロック";
    return m_index == -1 ? "選択レイヤのロックを解除" : "レイヤのロックを解除";
}

// m_saved is matched to this list by position, so Swap needs the same targets in the same order as
// Execute had. An index out of range gives an empty list.
std::vector<unsigned> CUndoRedoLayerLock::Targets() const {
    std::vector<unsigned> targets;
    const CPage* page = GetEditPage();
    if (!page) return targets;
    if (m_index == -1)
        GetTargetLayerIndices(targets);
    else if (m_index >= 0 && m_index < page->GetLayerCount())
        targets.push_back(unsigned(m_index));
    return targets;
}

bool CUndoRedoLayerLock::Execute() {
    CPage* page = GetEditPage();
    if (!page) return false;
    const std::vector<unsigned> targets = Targets();
    m_saved.clear();
    for (unsigned t : targets) {
        m_saved.push_back(page->GetLayer(int(t))->IsLocked() ? 1 : 0);
        page->GetLayer(int(t))->SetLock(m_lock);
    }
    Refresh(targets.size());
    return true;
}

// Locking layers with flags 0, 1 saves {0, 1}. Undo sets 0, 1 and keeps {1, 1}; Redo sets 1, 1 and
// keeps {0, 1} again, without consulting m_lock.
void CUndoRedoLayerLock::Swap() {
    CPage* page = GetEditPage();
    if (!page) return;
    const std::vector<unsigned> targets = Targets();
    for (size_t i = 0; i < targets.size() && i < m_saved.size(); ++i) {
        CLayer& layer = *page->GetLayer(int(targets[i]));
        const uint8_t now = layer.IsLocked() ? 1 : 0;
        layer.SetLock(m_saved[i] != 0);
        m_saved[i] = now;
    }
    Refresh(targets.size());
}

void CUndoRedoLayerLock::Refresh(size_t count) {
    if (!m_refresh || !GetView()) return;
    const std::vector<unsigned> targets = Targets();
    // The row is passed on when a single layer was affected, otherwise -1.
    Panel().UpdateAfterLockChange(*GetView(), count == 1 && !targets.empty() ? int(targets[0]) : -1);
}

// ---- Row colour ----

bool CUndoRedoLayerItemBGColor::Execute() {
    CPage* page = GetEditPage();
    if (!page) return false;
    std::vector<unsigned> targets;
    GetTargetLayerIndices(targets);
    m_saved.clear();
    for (unsigned t : targets) {
        CLayer& layer = *page->GetLayer(int(t));
        // Layers that already have the colour are left out, so m_saved lists real changes alone.
        // The index is stored with the old colour, which spares Swap from asking for the targets.
        if (layer.GetListColor() == m_color) continue;
        m_saved.emplace_back(int(t), layer.GetListColor());
        layer.SetListColor(m_color);
    }
    // Nothing changed, so the command fails with an empty error text.
    if (m_saved.empty()) {
        LastError().clear();
        return false;
    }
    if (GetView()) Panel().RedrawLayerRows(*GetView());
    return true;
}

void CUndoRedoLayerItemBGColor::Swap() {
    CPage* page = GetEditPage();
    if (!page) return;
    // The binding is by reference, so writing color below stores the replaced value in m_saved for
    // the next swap.
    for (auto& [index, color] : m_saved) {
        if (index >= page->GetLayerCount()) continue;
        CLayer& layer = *page->GetLayer(index);
        const int32_t now = layer.GetListColor();
        layer.SetListColor(color);
        color = now;
    }
    if (GetView()) Panel().RedrawLayerRows(*GetView());
}
