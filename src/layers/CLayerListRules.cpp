/*
 * Decides what each cell of the layer list shows, and turns clicks and cell edits into undo
 * commands on the panel's edit page. A row number is a layer index, and Layer checks it for nearly
 * every method. Commands go through Run; visibility goes to the panel instead, and opening a group
 * is set directly on the layer. A click in the visibility column also records a value and a row,
 * which PaintOver then uses to carry that value over further rows.
 */
#include "layers/CLayerListRules.h"

#include <algorithm>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/DelayUnit.h"
#include "layers/CLayerPanel.h"
#include "layers/CUndoRedoLayerChangeEdit.h"
#include "layers/CUndoRedoLayerEdit.h"
#include "layers/CUndoRedoLayerList.h"
#include "layers/CUndoRedoLayerProperty.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"

namespace {

using Column = LayerColumnSpec;

// The first field of each entry equals its place in the table, so a column that is added or moved
// needs the later ones renumbered.
constexpr LayerColumnSpec kColumns[LayerListColumn::kCount] = {
    {0, 50, "画像", 0, Column::none, false},        {1, 24, "視", 0, Column::toggle, true},
    {2, 70, "名前", 0, Column::text, false},        {3, 24, "鍵", 0, Column::toggle, false},
    {4, 24, "子", 0, Column::toggle, false},        {5, 40, "使用", 2, Column::toggle, false},
    {6, 50, "ディレイ", 1, Column::integer, false}, {7, 40, "透過", 0, Column::toggle, false},
    {8, 120, "表示後", 0, Column::combo, false},
};

// A list colour is stored red in the low byte.
uint32_t FromListColor(int32_t color) {
    const auto c = uint32_t(color);
    // Swaps the outer bytes and keeps green: 0x123456 becomes 0x563412. Bits above the lowest 24
    // are dropped.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

uint32_t Blend(uint32_t highlight, uint32_t window) {
    uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
        // Each channel is mixed separately, a quarter highlight and three quarters window, and the
        // fraction is cut off: 0 over 255 gives 191.
        const double h = double((highlight >> shift) & 0xFF), w = double((window >> shift) & 0xFF);
        result |= uint32_t(h * 0.25 + w * 0.75) << shift;
    }
    return result;
}

}  // namespace

const LayerColumnSpec* GetLayerColumns() { return kColumns; }

CLayerListRules::CLayerListRules(CLayerPanel& panel) : m_panel(panel) {}

CPage* CLayerListRules::GetPage() const { return m_panel.GetEditPage(); }

int CLayerListRules::GetDelayUnit() const {
    // Without a view the unit is 0.
    return m_panel.GetView() ? m_panel.GetView()->GetData().GetDelayUnit() : 0;
}

// Returns null without a page or for a row outside the layers, so callers need only this one test.
CLayer* CLayerListRules::Layer(int item) const {
    CPage* page = GetPage();
    return page && item >= 0 && item < page->GetLayerCount() ? page->GetLayer(item) : nullptr;
}

// Without a view or an image engine the command is destroyed unrun and the result is false;
// otherwise the result is that of Execute.
bool CLayerListRules::Run(std::unique_ptr<CUndoRedoCommand> command, bool errorBox) const {
    IUndoRedoView* view = m_panel.GetView();
    return view && view->GetImageEditor() && view->GetUndoRedoList().Execute(std::move(command), errorBox);
}

// ---- Look ----

LayerCellLook CLayerListRules::GetCellLook(const CLayer& layer, bool isEdit, bool selected, int column,
                                           uint32_t highlight, uint32_t window) {
    const bool colored = layer.GetListColor() != -1;
    // The order of these tests is the priority. A layer's own colour, where -1 means none, comes
    // first in the name cell, so it stays visible there on the edit layer and on selected rows; in
    // other cells it gives way to both.
    if (column == LayerListColumn::kName && colored) return {FromListColor(layer.GetListColor()), false};
    if (isEdit) return {highlight, true};
    if (selected) return {Blend(highlight, window), false};
    if (colored) return {FromListColor(layer.GetListColor()), false};
    // This range test relies on the frame columns from kUse to kAfterMode having consecutive ids.
    if (column >= LayerListColumn::kUse && column <= LayerListColumn::kAfterMode) return {kFrameColumnBack, false};
    return {window, false};
}

LayerCellContent CLayerListRules::GetCellContent(int item, int column) const {
    LayerCellContent content;
    const CLayer* layer = Layer(item);
    if (!layer) return content;
    const CLayerFrame& frame = layer->GetFrame();
    switch (column) {
    case LayerListColumn::kVisible:
        // The composited mark takes priority over the visible state; -1 means no icon.
        content.icon = layer->GetCompositedMark() ? kIconShown : layer->IsVisible() ? kIconVisible : -1;
        break;
    case LayerListColumn::kName: content.text = layer->GetName(); break;
    case LayerListColumn::kLock: content.icon = layer->IsLocked() ? kIconLocked : -1; break;
    case LayerListColumn::kGroup: content.icon = layer->IsGrouped() ? kIconGrouped : -1; break;
    case LayerListColumn::kUse:
        if (frame.GetUse()) content.text = "○";
        content.align = 1;
        break;
    case LayerListColumn::kDelay:
        // Shown in the document's delay unit, the same one ReadDelay and WriteDelay use.
        content.text = std::to_string(frame.GetDelay(GetDelayUnit()));
        content.align = 2;
        break;
    case LayerListColumn::kTransparent:
        if (frame.GetTransparent()) content.text = "○";
        content.align = 1;
        break;
    case LayerListColumn::kAfterMode:
        // A mode without a name leaves the text at its default.
        if (const char* name = GetAfterModeName(frame.GetAfterMode())) content.text = name;
        break;
    default: break;
    }
    return content;
}

// ---- Clicks ----

CLayerListRules::Click CLayerListRules::OnClickItem(int item, int column, unsigned modifiers) {
    CLayer* layer = Layer(item);
    if (column == -1 || !layer) return Click::handled;
    IUndoRedoView* view = m_panel.GetView();
    // Modifiers are tested before the column, so a Ctrl click in the visibility column changes the
    // selection and leaves visibility alone. When several are held, Ctrl comes before Shift and
    // Shift before Alt.
    if (modifiers & kCtrl) {
        Run(std::make_unique<CUndoRedoLayerSelect>(item, !layer->IsSelected(), view), true);
    } else if (modifiers & kShift) {
        Run(std::make_unique<CUndoRedoLayerSelectBetween>(item, view), true);
    } else if (modifiers & kAlt) {
        Run(std::make_unique<CUndoRedoLayerChangeEditHoldSelect>(item, view), true);
    } else if (column == -2) {
        OnGroupExpander(item);
    } else if (column == LayerListColumn::kVisible) {
        m_panel.SetLayerVisible(item, false, true, true);
        // Read after the call above, so the stroke spreads the state this layer really ended up
        // with. The row is stored too, so that PaintOver does not handle it again.
        m_paintValue = layer->IsVisible();
        m_paintRow = item;
        return Click::startPaint;
    } else {
        // Nothing has been run at this point; the result leaves the click to the caller.
        return Click::base;
    }
    return Click::handled;
}

void CLayerListRules::ClickFallback(int item) {
    Run(std::make_unique<CUndoRedoLayerChangeEditSingle>(item, m_panel.GetView()), false);
}

void CLayerListRules::OnGroupExpander(int item) {
    CLayer* layer = Layer(item);
    if (!layer) return;
    // Set without a command, so it adds no undo step; the list has to be refreshed here to show
    // it.
    layer->SetGroupOpen(!layer->IsGroupOpen());
    m_panel.RefreshList();
}

void CLayerListRules::PaintOver(int item) {
    const CLayer* layer = Layer(item);
    // Further pointer moves within the same row end here, so each row is handled once as the
    // pointer enters it.
    if (!IsPainting() || !layer || item == m_paintRow) return;
    m_paintRow = item;
    // A layer that already has the value is passed over without a call to the panel.
    if (layer->IsVisible() != m_paintValue) m_panel.SetLayerVisible(item, m_paintValue, false, true);
}

// The result says whether the column is one that toggles, not whether the command succeeded. A
// missing layer gives false.
bool CLayerListRules::OnToggleCell(int item, int column) {
    CLayer* layer = Layer(item);
    if (!layer) return false;
    IUndoRedoView* view = m_panel.GetView();
    // Builds a command for one frame property. The record gets only the field that matches kind,
    // set to the opposite of the layer's present value, and must be filled before it is moved into
    // the command.
    auto property = [&](uint8_t kind) {
        auto command = std::make_unique<CUndoRedoLayerProperty>(kind, view);
        auto record = std::make_unique<CUndoRedoLayerProperty::CProperty>(item);
        if (kind == CUndoRedoLayerProperty::kUse) record->frame.SetUse(layer->GetFrame().GetUse() ? 0 : 1);
        if (kind == CUndoRedoLayerProperty::kTransparent)
            record->frame.SetTransparent(layer->GetFrame().GetTransparent() ? 0 : 1, true);
        command->AddProperty(std::move(record));
        Run(std::move(command), false);
    };
    switch (column) {
    case LayerListColumn::kVisible: m_panel.SetLayerVisible(item, false, true, true); return true;
    case LayerListColumn::kLock:
        Run(std::make_unique<CUndoRedoLayerLock>(item, !layer->IsLocked(), view), true);
        return true;
    case LayerListColumn::kGroup:
        Run(std::make_unique<CUndoRedoLayerGroup>(item, !layer->IsGrouped(), view), true);
        return true;
    case LayerListColumn::kUse: property(CUndoRedoLayerProperty::kUse); return true;
    case LayerListColumn::kTransparent: property(CUndoRedoLayerProperty::kTransparent); return true;
    case -2: OnGroupExpander(item); return true;
    default: return false;
    }
}

void CLayerListRules::OnRClickItem(int item) {
    const CLayer* layer = Layer(item);
    const CPage* page = GetPage();
    // The edit layer and selected layers are left alone, so a selection of several layers survives
    // a right click on one of them. The page needs no null test of its own, because Layer finds a
    // layer only when there is a page.
    if (!layer || item == page->GetEditLayerIndex() || layer->IsSelected()) return;
    Run(std::make_unique<CUndoRedoLayerChangeEditSingle>(item, m_panel.GetView()), false);
}

void CLayerListRules::OnDragItems(int offset, int item) {
    // Offset and row go to the command unchecked.
    Run(std::make_unique<CUndoRedoLayerDrag>(offset, item, m_panel.GetView()), true);
}

bool CLayerListRules::SelectPrevItem(int current) {
    // The row only decides whether there is anything before it. The command gets the direction, 1
    // here and 2 in SelectNextItem, and not the row.
    if (!GetPage() || current <= 0) return false;
    return Run(std::make_unique<CUndoRedoLayerChangeEditSingleConstant>(1, m_panel.GetView()), false);
}

bool CLayerListRules::SelectNextItem(int current) {
    const CPage* page = GetPage();
    // With 5 layers, row 4 is the last and gives false.
    if (!page || current >= page->GetLayerCount() - 1) return false;
    return Run(std::make_unique<CUndoRedoLayerChangeEditSingleConstant>(2, m_panel.GetView()), false);
}

// ---- Cell edits ----

bool CLayerListRules::ReadName(int item, std::string& name) const {
    const CLayer* layer = Layer(item);
    // On failure name is left untouched.
    if (!layer) return false;
    name = layer->GetName();
    return true;
}

void CLayerListRules::WriteName(int item, const std::string& name) {
    const CLayer* layer = Layer(item);
    // An unchanged name ends here, so leaving the cell without an edit adds no undo step.
    if (!layer || layer->GetName() == name) return;
    auto command = std::make_unique<CUndoRedoLayerProperty>(CUndoRedoLayerProperty::kName, m_panel.GetView());
    auto record = std::make_unique<CUndoRedoLayerProperty::CProperty>(item);
    record->name = name;
    command->AddProperty(std::move(record));
    Run(std::move(command), false);
}

bool CLayerListRules::ReadDelay(int item, int& value) const {
    const CLayer* layer = Layer(item);
    // As in ReadName, a missing layer leaves the output as it was.
    if (!layer) return false;
    value = layer->GetFrame().GetDelay(GetDelayUnit());
    return true;
}

void CLayerListRules::WriteDelay(int item, int& value) {
    const CLayer* layer = Layer(item);
    if (!layer) return;
    const int unit = GetDelayUnit();
    // Clamped before the comparison, so an entry that lands on the present delay adds no undo
    // step. As value is a reference, the caller gets the clamped number back even when no command
    // runs.
    value = ClampDelayInUnit(value, unit);
    if (value == layer->GetFrame().GetDelay(unit)) return;
    auto command = std::make_unique<CUndoRedoLayerProperty>(CUndoRedoLayerProperty::kDelay, m_panel.GetView());
    auto record = std::make_unique<CUndoRedoLayerProperty::CProperty>(item);
    // The number is stored with the unit it was clamped in; another unit here would change its
    // meaning.
    record->frame.SetDelay(value, unit, true);
    command->AddProperty(std::move(record));
    Run(std::move(command), false);
}

int CLayerListRules::GetAfterMode(int item) const {
    const CLayer* layer = Layer(item);
    return layer ? layer->GetFrame().GetAfterMode() : -1;
}

void CLayerListRules::ApplyAfterMode(int item, int mode) {
    // Also refuses the -1 that GetAfterMode gives for a missing layer, so that result can be
    // passed on without a test.
    if (!Layer(item) || mode < 0) return;
    auto command = std::make_unique<CUndoRedoLayerProperty>(CUndoRedoLayerProperty::kAfterMode, m_panel.GetView());
    auto record = std::make_unique<CUndoRedoLayerProperty::CProperty>(item);
    record->frame.SetAfterMode(mode, true);
    command->AddProperty(std::move(record));
    Run(std::move(command), false);
}
