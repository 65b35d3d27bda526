/*
 * Switches the selected state of a single layer with undo and redo, and supplies the refresh,
 * child-command and naming hooks of the other list commands. When a layer joins the selection, its
 * own mask is stored before the edit layer's mask is copied over it, so that undo can put it back.
 * The select-all and select-between commands build child commands with refresh turned off and
 * leave the panel update to their RefreshAll.
 */
#include "layers/CUndoRedoLayerList.h"

#include "core/CBaseDataPtrArray.h"
#include "core/CPage.h"
#include "layers/ILayerPanelNotify.h"
#include "undo/IUndoRedoView.h"

namespace {

// A kind outside 0 to 3 gives an empty name instead of reading past the table. The array reference
// makes a table of another length fail to compile.
const char* SortName(int kind, const char* const (&names)[4]) { return kind >= 0 && kind < 4 ? names[kind] : ""; }

}  // namespace

// ---- Select one layer ----

bool CUndoRedoLayerSelect::Execute() {
    // Taken once here, so that a later Redo passes the same colour to CopySelection even if the
    // current one has changed.
    m_backColor = GetBackColor();
    const CPage* page = GetEditPage();
    if (!page || m_index < 0 || m_index >= page->GetLayerCount()) {
        LastError() = "指定レイヤが範囲外です。";
        return false;
    }
    // A request that changes nothing is refused. Undo simply sets the opposite state, which would
    // be wrong for a layer that was already in the wanted one.
    if (page->GetLayer(m_index)->IsSelected() == m_select) {
        LastError() = m_select ? "既に選択されています。" : "既に解除されています。";
        return false;
    }
    // The edit layer is the source of the mask copy in Redo, so it cannot be the target too.
    if (m_index == page->GetEditLayerIndex()) {
        LastError() = "編集レイヤの選択を設定する事は出来ません。";
        return false;
    }
    Redo();
    return true;
}

void CUndoRedoLayerSelect::Redo() {
    CPage* page = GetEditPage();
    if (!page || m_index >= page->GetLayerCount()) return;
    page->GetLayer(m_index)->SetSelected(m_select);
    if (m_select) {
        // Has to come before CopySelection, which replaces the mask saved here.
        StoreSelection(m_snapshot, m_index);
        CopySelection(m_index, page->GetEditLayerIndex(), m_backColor);
    }
    Refresh();
}

void CUndoRedoLayerSelect::Undo() {
    CPage* page = GetEditPage();
    if (!page || m_index >= page->GetLayerCount()) return;
    page->GetLayer(m_index)->SetSelected(!m_select);
    // Deselecting leaves the mask alone, so a snapshot exists just for a select.
    if (m_select) {
        m_snapshot.Restore(*page->GetLayer(m_index));
        m_snapshot.Clear();
    }
    Refresh();
}

void CUndoRedoLayerSelect::Refresh() {
    if (m_refresh && GetView()) Panel().UpdateAfterSelectionChange(*GetView(), m_index);
}

void CUndoRedoPageSelect::RefreshItem(int index) {
    if (GetView()) Panel().UpdateAfterPageSelectionChange(*GetView(), index);
}

// ---- Select all, select between ----

namespace {

std::unique_ptr<CUndoRedoCommand> LayerSelect(IUndoRedoView* view, int index, bool select) {
    auto command = std::make_unique<CUndoRedoLayerSelect>(index, select, view);
    command->SetRefresh(false);
    return command;
}

std::unique_ptr<CUndoRedoCommand> PageSelect(IUndoRedoView* view, int index, bool select) {
    auto command = std::make_unique<CUndoRedoPageSelect>(index, select, view);
    command->SetRefresh(false);
    return command;
}

}  // namespace

void CUndoRedoLayerSelectAll::RefreshAll() {
    // -1 stands in for the layer index, as the update is not about one layer.
    if (GetView()) Panel().UpdateAfterSelectionChange(*GetView(), -1);
}

std::unique_ptr<CUndoRedoCommand> CUndoRedoLayerSelectAll::CreateSelectCommand(int index, bool select) {
    return LayerSelect(GetView(), index, select);
}

void CUndoRedoPageSelectAll::RefreshAll() {
    if (GetView()) Panel().UpdateAfterPageSelectionChange(*GetView(), -1);
}

std::unique_ptr<CUndoRedoCommand> CUndoRedoPageSelectAll::CreateSelectCommand(int index, bool select) {
    return PageSelect(GetView(), index, select);
}

void CUndoRedoLayerSelectBetween::RefreshAll() {
    if (GetView()) Panel().UpdateAfterSelectionChange(*GetView(), -1);
}

std::unique_ptr<CUndoRedoCommand> CUndoRedoLayerSelectBetween::CreateSelectCommand(int index, bool select) {
    return LayerSelect(GetView(), index, select);
}

void CUndoRedoPageSelectBetween::RefreshAll() {
    if (GetView()) Panel().UpdateAfterPageSelectionChange(*GetView(), -1);
}

std::unique_ptr<CUndoRedoCommand> CUndoRedoPageSelectBetween::CreateSelectCommand(int index, bool select) {
    return PageSelect(GetView(), index, select);
}

// ---- Names ----

std::string CUndoRedoLayerSort::GetName() const {
    // Indexed by kind: 0 to the top, 1 up, 2 down, 3 to the bottom.
    static const char* const names[4] = {"レイヤを最上へ移動", "レイヤを上へ移動", "レイヤを下へ移動",
                                         "レイヤを最下へ移動"};
    return SortName(m_kind, names);
}

std::string CUndoRedoPageSort::GetName() const {
    static const char* const names[4] = {"ページを最初へ移動", "ページを上へ移動", "ページを下へ移動",
                                         "ページを最後へ移動"};
    return SortName(m_kind, names);
}

std::string CUndoRedoLayerGroup::GetName() const {
    if (m_group) return m_index == -1 ? "選択レイヤをグループ化" : "レイヤをグループ化";
    return m_index == -1 ? "選択レイヤをグループ化を解除" : "レイヤのグループ化を解除";
}

std::string CUndoRedoPageGroup::GetName() const {
    if (m_group) return m_index == -1 ? "選択ページをグループ化" : "ページをグループ化";
    return m_index == -1 ? "選択ページをグループ化を解除" : "ページのグループ化を解除";
}
