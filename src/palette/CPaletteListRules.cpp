/*
 * Turns clicks, keys, cell edits and panel commands on the palette list into undoable commands for
 * the attached view. Handlers look up the row through Palette, decide whether anything would
 * change, and pass a new command to Run, which executes it on the view's undo list. The exception
 * is a group's open state, which is set directly on the palette. Row colours, cell texts and
 * command states are read from the document each time, so no copy of the list is kept here.
 */
#include "palette/CPaletteListRules.h"

#include <algorithm>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/DelayUnit.h"
#include "palette/CUndoRedoPaletteList.h"
#include "palette/CUndoRedoPaletteProperty.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"

namespace {

constexpr PaletteColumnSpec kColumns[PaletteListColumn::kCount] = {
    {0, 40, "色", 0, PaletteColumnSpec::none},
    {1, 70, "名前", 0, PaletteColumnSpec::text},
    {2, 24, "子", 0, PaletteColumnSpec::toggle},
    {3, 50, "ディレイ", 1, PaletteColumnSpec::integer},
};

// Mixes a quarter of the highlight with three quarters of the window colour, channel by channel,
// and cuts off the fraction: highlight 255 over window 0 gives 63, highlight 0 over window 255
// gives 191. The top byte of the result is 0.
uint32_t Blend(uint32_t highlight, uint32_t window) {
    uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
        const double h = double((highlight >> shift) & 0xFF), w = double((window >> shift) & 0xFF);
        result |= uint32_t(h * 0.25 + w * 0.75) << shift;
    }
    return result;
}

}  // namespace

// The pointer carries no length; the table has PaletteListColumn::kCount rows.
const PaletteColumnSpec* GetPaletteColumns() { return kColumns; }

CRuvo2Data* CPaletteListRules::GetData() const { return m_view ? &m_view->GetData() : nullptr; }

int CPaletteListRules::GetPaletteCount() const { return m_view ? m_view->GetData().GetPaletteCount() : 0; }

// The range test also covers a missing view: the count is 0 then, so no item passes and m_view is
// not touched. Callers need only test the result for null.
CRuvo2Palette* CPaletteListRules::Palette(int item) const {
    return item >= 0 && item < GetPaletteCount() ? m_view->GetData().GetPalette(item) : nullptr;
}

int CPaletteListRules::GetEditIndex() const { return m_view ? m_view->GetData().GetCurrentPaletteIndex() : -1; }

int CPaletteListRules::GetDelayUnit() const { return m_view ? m_view->GetData().GetDelayUnit() : 0; }

// Without a view the command is destroyed unexecuted and the result is false.
bool CPaletteListRules::Run(std::unique_ptr<CUndoRedoCommand> command, bool errorBox) const {
    return m_view && m_view->GetUndoRedoList().Execute(std::move(command), errorBox);
}

uint32_t CPaletteListRules::GetRowColor(int item, uint32_t highlight, uint32_t window) const {
    const CRuvo2Palette* palette = Palette(item);
    // Tested first, so the edit palette shows the full highlight even when it is selected too.
    if (item == GetEditIndex()) return highlight;
    if (palette && palette->IsSelected()) return Blend(highlight, window);
    return window;
}

std::string CPaletteListRules::GetCellText(int item, int column) const {
    const CRuvo2Palette* palette = Palette(item);
    if (!palette) return {};
    if (column == PaletteListColumn::kName) return palette->GetName();
    if (column == PaletteListColumn::kDelay) return std::to_string(palette->GetFrame().GetDelay(GetDelayUnit()));
    return {};
}

// ---- Clicks and keys ----

CPaletteListRules::Click CPaletteListRules::OnClickItem(int item, int column, unsigned modifiers) {
    const CRuvo2Palette* palette = Palette(item);
    if (column == -1 || !palette) return Click::handled;
    // The order sets the priority: Ctrl beats Shift, and Shift beats Alt. A modifier also beats
    // the group expander, so Ctrl on column -2 toggles the selection and leaves the group as it
    // is. A plain click on another column runs no command here and returns base.
    if (modifiers & kCtrl)
        Run(std::make_unique<CUndoRedoPaletteSelect>(item, !palette->IsSelected(), m_view), true);
    else if (modifiers & kShift)
        Run(std::make_unique<CUndoRedoPaletteSelectBetween>(item, m_view), true);
    else if (modifiers & kAlt)
        Run(std::make_unique<CUndoRedoPaletteChangeEditHoldSelect>(item, m_view), true);
    else if (column == -2)
        OnGroupExpander(item);
    else
        return Click::base;
    return Click::handled;
}

void CPaletteListRules::ClickFallback(int item) {
    if (Palette(item)) Run(std::make_unique<CUndoRedoPaletteChangeEditSingle>(item, m_view), false);
}

void CPaletteListRules::OnGroupExpander(int item) {
    // No command is involved, so opening or closing a group adds no undo step.
    if (CRuvo2Palette* palette = Palette(item)) palette->SetGroupOpen(!palette->IsGroupOpen());
}

bool CPaletteListRules::OnToggleCell(int item, int column) {
    const CRuvo2Palette* palette = Palette(item);
    if (!palette) return false;
    // Column -2 is the expander, which only folds the group; the kGroup column changes the
    // membership through a command.
    if (column == -2) {
        OnGroupExpander(item);
        return true;
    }
    if (column != PaletteListColumn::kGroup) return false;
    Run(std::make_unique<CUndoRedoPaletteGroup>(item, !palette->IsGrouped(), m_view), true);
    return true;
}

void CPaletteListRules::OnRClickItem(int item) {
    const CRuvo2Palette* palette = Palette(item);
    // A right click on a selected row keeps a multiple selection intact; only an unselected row
    // other than the edit palette becomes the single edit palette.
    if (!palette || item == GetEditIndex() || palette->IsSelected()) return;
    Run(std::make_unique<CUndoRedoPaletteChangeEditSingle>(item, m_view), false);
}

void CPaletteListRules::OnDragItems(int offset, int item) {
    Run(std::make_unique<CUndoRedoPaletteDrag>(offset, item, m_view), false);
}

bool CPaletteListRules::SelectPrevItem(int current) {
    // The row passed in only decides whether there is somewhere to go. The command gets the
    // direction, 1 for previous and 2 for next, and not the row.
    if (!GetPaletteCount() || current <= 0) return false;
    return Run(std::make_unique<CUndoRedoPaletteChangeEditSingleConstant>(1, m_view), false);
}

bool CPaletteListRules::SelectNextItem(int current) {
    // With four palettes row 3 is the last and gives false. An empty list gives false for -1 as
    // well, since -1 >= -1.
    if (current >= GetPaletteCount() - 1) return false;
    return Run(std::make_unique<CUndoRedoPaletteChangeEditSingleConstant>(2, m_view), false);
}

// ---- Cell edits ----

bool CPaletteListRules::ReadName(int item, std::string& name) const {
    const CRuvo2Palette* palette = Palette(item);
    if (!palette) return false;
    name = palette->GetName();
    return true;
}

void CPaletteListRules::WriteName(int item, const std::string& name) {
    const CRuvo2Palette* palette = Palette(item);
    // Confirming an edit without changing the name must not add an undo step.
    if (!palette || palette->GetName() == name) return;
    auto command = std::make_unique<CUndoRedoPaletteProperty>(CUndoRedoPaletteProperty::kName, m_view);
    auto record = std::make_unique<CUndoRedoPaletteProperty::CProperty>(item);
    record->name = name;
    command->AddProperty(std::move(record));
    Run(std::move(command), false);
}

bool CPaletteListRules::ReadDelay(int item, int& value) const {
    const CRuvo2Palette* palette = Palette(item);
    if (!palette) return false;
    value = palette->GetFrame().GetDelay(GetDelayUnit());
    return true;
}

void CPaletteListRules::WriteDelay(int item, int& value) {
    const CRuvo2Palette* palette = Palette(item);
    if (!palette) return;
    const int unit = GetDelayUnit();
    // The clamped value goes back to the caller through the reference. Clamping comes before the
    // comparison, so an entry beyond the limit adds no undo step when the delay already is at that
    // limit.
    value = ClampDelayInUnit(value, unit);
    if (value == palette->GetFrame().GetDelay(unit)) return;
    auto command = std::make_unique<CUndoRedoPaletteProperty>(CUndoRedoPaletteProperty::kDelay, m_view);
    auto record = std::make_unique<CUndoRedoPaletteProperty::CProperty>(item);
    record->frame.SetDelay(value, unit, true);
    command->AddProperty(std::move(record));
    Run(std::move(command), false);
}

// ---- Panel commands ----

bool CPaletteListRules::RunListCommand(int id) {
    // Four consecutive ids are sorts; the offset from kSortFirst picks the sort, so kSortFirst + 2
    // runs sort 2.
    const bool sort = id >= kSortFirst && id < kSortFirst + 4;
    if (id != kSelectAll && id != kSelectCancel && id != kGroup && id != kSortInvert && !sort) return false;
    // The id belongs to this list, so it counts as handled even though there is nothing to act on.
    if (!m_view) return true;
    const CBaseDataPtrArray& palettes = m_view->GetData().GetPalettes();
    if (sort) {
        Run(std::make_unique<CUndoRedoPaletteSort>(id - kSortFirst, m_view), true);
    } else if (id == kSortInvert) {
        Run(std::make_unique<CUndoRedoPaletteSortInvert>(m_view), true);
    } else if (id == kGroup) {
        const int grouped = palettes.GetSelectedGroupedCount();
        // Ungroups only when every selected palette is grouped: with three selected and two
        // grouped all get grouped, with three of three they are ungrouped. With nothing selected
        // the flag is true.
        const bool group = !(grouped > 0 && grouped == palettes.GetSelectedCount());
        Run(std::make_unique<CUndoRedoPaletteGroup>(-1, group, m_view), true);
    } else if (id == kSelectAll && palettes.GetSelectedCount() != palettes.GetSize()) {
        Run(std::make_unique<CUndoRedoPaletteSelectAll>(m_view), true);
    } else {
        // Also reached by kSelectAll when everything is selected already, which makes that command
        // a toggle: with 5 of 5 selected it cancels the selection.
        Run(std::make_unique<CUndoRedoPaletteSelectCancel>(m_view), true);
    }
    return true;
}

bool CPaletteListRules::UpdateListCommand(CCmdUI& ui) const {
    const int id = int(ui.m_nID);
    const bool sort = id >= kSortFirst && id < kSortFirst + 4;
    // The same ids as in RunListCommand; a new command has to be added to both tests, or it would
    // run without its state being updated, or the reverse.
    if (id != kSelectAll && id != kSelectCancel && id != kGroup && id != kSortInvert && !sort) return false;
    if (!m_view) {
        ui.Enable(false);
        return true;
    }
    const CBaseDataPtrArray& palettes = m_view->GetData().GetPalettes();
    const int count = palettes.GetSize(), selected = palettes.GetSelectedCount();
    if (sort) {
        CSupportCustomListSort::UpdateCmdUI(id - kSortFirst, palettes, ui);
    } else if (id == kSortInvert) {
        CSupportCustomListSortInvert::UpdateCmdUI(palettes, ui);
    } else if (id == kGroup) {
        CSupportCustomListGroup::UpdateCmdUI(palettes, ui);
    } else if (id == kSelectAll) {
        // A single palette leaves the command disabled and unchecked, even though 1 of 1 selected
        // would count as all.
        ui.Enable(count >= 2);
        ui.SetCheck(count >= 2 && selected == count ? 1 : 0);
    } else {
        // One selected palette is not enough: cancelling is offered from two upwards.
        ui.Enable(selected > 1);
    }
    return true;
}
