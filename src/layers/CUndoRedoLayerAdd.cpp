/*
 * Adds a filled layer to the edit page and makes it the edit layer through a nested change
 * command. Execute settles the insert index and fill colour once, and Redo uses them again through
 * the shared Insert. Undo reverts the nested change first, then saves the layer's attributes and
 * removes it. The pixels are not saved, so a command that draws on the new layer has to keep them
 * itself, as the paste to new layers does.
 */
#include "layers/CUndoRedoLayerAdd.h"

#include <algorithm>
#include <stdexcept>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/ChipBaseIndices.h"
#include "engine/CImageEditor.h"
#include "layers/CUndoRedoLayerChangeEdit.h"

namespace {

constexpr const char* kAddFailed = "レイヤを追加出来ませんでした。\nメモリが不足している可能性があります。";

}  // namespace

CUndoRedoLayerAdd::CUndoRedoLayerAdd(int place, int index, IUndoRedoView* view)
    : CUndoRedoLayer(view), m_place(place), m_index(index) {}

CUndoRedoLayerAdd::~CUndoRedoLayerAdd() = default;

// An index equal to the layer count is allowed and appends at the bottom. The fill uses the colour
// stored by Execute, so Redo gives the same layer even if the background colour has changed since.
bool CUndoRedoLayerAdd::Insert() {
    CPage* page = GetEditPage();
    if (!page || m_insert < 0 || m_insert > page->GetLayerCount() || !page->AddLayer(m_insert)) return false;
    CLayer& layer = *page->GetLayer(m_insert);
    const CRuvo2Data& data = GetData();
    if (data.IsChipMode() && layer.GetBytesPerPixel() == 1) {
        FillChipBaseIndices(layer.GetPixels(), CSize(layer.GetWidth(), layer.GetHeight()), CPoint(0, 0), *page, data,
                            uint8_t(m_backColor));
    } else if (CImageEditor* engine = GetImageEditor()) {
        engine->FillRectMasked(layer.GetPixels(), layer.GetWidth(), 0, 0, layer.GetWidth(), layer.GetHeight(),
                               m_backColor, nullptr, false);
    }
    return true;
}

bool CUndoRedoLayerAdd::Execute() {
    CPage* page = GetEditPage();
    // Set in advance so that each early return reports the failure; success clears it at the end.
    LastError() = kAddFailed;
    if (!page) return false;
    m_backColor = GetBackColor();
    // With edit layer 2 of 5 layers, places 0 to 3 give 0, 2, 3 and 5. Without an edit layer the
    // index is -1, and places 1 and 2 both give 0.
    switch (m_place) {
    case 0: m_insert = 0; break;
    case 1: m_insert = std::max(page->GetEditLayerIndex(), 0); break;
    case 2: m_insert = page->GetEditLayerIndex() + 1; break;
    case 3: m_insert = page->GetLayerCount(); break;
    default: m_insert = m_index; break;
    }
    // Read before Insert, because adding a layer uses up a number and the failure path has to put
    // the old one back.
    const int32_t number = page->GetNextLayerNumber();
    if (!Insert()) return false;
    m_change = std::make_unique<CUndoRedoLayerChangeEditSingle>(m_insert, GetView());
    // The nested command stays silent, as this command refreshes the panels once itself.
    m_change->SetRefresh(false);
    if (!m_change->Execute()) {
        // Nothing of the attempt stays: the layer goes and its number is free again.
        m_change.reset();
        page->RemoveLayer(m_insert, true);
        page->SetNextLayerNumber(number);
        LastError() = kAddFailed;
        return false;
    }
    LastError().clear();
    if (m_refresh) RefreshAfterLayerChange(true);
    return true;
}

// Valid only after an Execute that returned true, since m_change is null otherwise.
void CUndoRedoLayerAdd::Undo() {
    CPage* page = GetEditPage();
    if (!page || m_insert >= page->GetLayerCount()) return;
    // The edit change is reverted while the layer still exists, so its indices still fit the page.
    m_change->Undo();
    page->SetNextLayerNumber(page->GetNextLayerNumber() - 1);
    const CLayer& layer = *page->GetLayer(m_insert);
    // Attributes are taken now and not at Execute, because the creator may have set them
    // afterwards, as the paste does with copied names and frame values.
    m_name = layer.GetName();
    m_visible = layer.IsVisible();
    m_delay = layer.GetFrame().GetDelayRaw();
    m_transparent = layer.GetFrame().GetTransparent();
    m_afterMode = layer.GetFrame().GetAfterMode();
    m_use = layer.GetFrame().GetUse();
    m_listColor = layer.GetListColor();
    m_saved = true;
    page->RemoveLayer(m_insert, true);
    if (m_refresh) RefreshAfterLayerChange(false);
}

void CUndoRedoLayerAdd::Redo() {
    // Redo has no return value, and the steps below need the layer, so a failed insert is thrown.
    if (!Insert()) throw std::runtime_error(kAddFailed);
    CLayer& layer = *GetEditPage()->GetLayer(m_insert);
    if (m_saved) {
        layer.SetName(m_name);
        layer.SetVisible(m_visible);
        layer.GetFrame().SetDelayRaw(m_delay);
        layer.GetFrame().SetTransparent(m_transparent);
        layer.GetFrame().SetAfterMode(m_afterMode);
        layer.GetFrame().SetUse(m_use);
        layer.SetListColor(m_listColor);
    }
    // The layer must be back in place before the nested command can select it again.
    m_change->Redo();
    if (m_refresh) RefreshAfterLayerChange(false);
}

int64_t CUndoRedoLayerAdd::GetSize(bool recompute) {
    return int64_t(sizeof(*this)) + int64_t(m_name.size()) + (m_change ? m_change->GetSize(recompute) : 0);
}
