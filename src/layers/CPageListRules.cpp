/*
 * Turns page rows into cell text, icons and colours, and turns clicks and typed values into
 * commands on the view's undo list. Row numbers are resolved through Page, which gives null
 * outside the document, so most entry points end early there. A property edit copies the page's
 * values with Record, alters one field of the copy and hands it with a kind to RunProperty;
 * selection, resizing, dragging and palette changes build their own command and go straight to
 * Run. Document and view are asked of the panel on each call, and the one value kept between calls
 * is the number shown for the first row.
 */
#include "layers/CPageListRules.h"

#include <algorithm>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CanvasLimits.h"
#include "core/DelayUnit.h"
#include "layers/CPagePanel.h"
#include "layers/CUndoRedoLayerList.h"
#include "layers/CUndoRedoPageChangeEdit.h"
#include "layers/CUndoRedoPageFixedPalette.h"
#include "undo/CUndoRedoImageResizeCanvas.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"
#include "view/ViewImageCommands.h"

namespace {

using Column = LayerColumnSpec;
using Property = CUndoRedoPageProperty;

// The first number of each row equals its PageListColumn value, so the rows have to stay in the
// order of that enum.
constexpr LayerColumnSpec kColumns[PageListColumn::kCount] = {
    {0, 32, "No.", 0, Column::none, false},          {1, 50, "画像", 0, Column::none, false},
    {2, 70, "名前", 0, Column::text, false},         {3, 24, "子", 0, Column::toggle, false},
    {4, 70, "パレット", 0, Column::combo, false},    {5, 50, "横幅", 1, Column::integer, false},
    {6, 50, "縦幅", 1, Column::integer, false},      {7, 40, "使用", 2, Column::toggle, false},
    {8, 50, "X.先", 1, Column::integer, false},      {9, 50, "Y.先", 1, Column::integer, false},
    {10, 50, "ディレイ", 1, Column::integer, false}, {11, 40, "透過", 2, Column::toggle, false},
    {12, 120, "表示後", 0, Column::combo, false},
};

// Bounds X and Y in WriteInt on both sides of zero.
constexpr int kDestLimit = 8000;

// A list colour is stored red in the low byte.
uint32_t FromListColor(int32_t color) {
    // Swaps the lowest and third bytes and drops the top one: 0x112233 becomes 0x332211. The "no
    // colour" value -1 would come out as white, so callers test for it first.
    const auto c = uint32_t(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Mixes a quarter of the highlight into three quarters of the window colour, channel by channel,
// cutting off fractions. Highlight 0x0078D7 on white 0xFFFFFF gives 0xBFDDF5: the low byte is 215
// * 0.25 + 255 * 0.75 = 245. The weights add up to 1, so no channel can spill into the next.
uint32_t Blend(uint32_t highlight, uint32_t window) {
    uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
        const double h = double((highlight >> shift) & 0xFF), w = double((window >> shift) & 0xFF);
        result |= uint32_t(h * 0.25 + w * 0.75) << shift;
    }
    return result;
}

}  // namespace

const LayerColumnSpec* GetPageColumns() { return kColumns; }

// The panel is held by reference and has to outlive this object.
CPageListRules::CPageListRules(CPagePanel& panel) : m_panel(panel) {}

// Without a document the count is 0, which makes Page refuse every row.
int CPageListRules::GetPageCount() const { return m_panel.GetData() ? m_panel.GetData()->GetPageCount() : 0; }

// A non-null result also proves that the panel has a document; the methods below rely on this when
// they dereference GetData without a test of their own.
CPage* CPageListRules::Page(int item) const {
    return item >= 0 && item < GetPageCount() ? m_panel.GetData()->GetPage(item) : nullptr;
}

// Without a document the result is -1, which matches no row.
int CPageListRules::GetEditIndex() const { return m_panel.GetData() ? m_panel.GetData()->GetCurrentPageIndex() : -1; }

void CPageListRules::SetIndexFirst(int first) { m_indexFirst = std::clamp(first, 0, 9999); }

int CPageListRules::GetDelayUnit() const { return m_panel.GetData() ? m_panel.GetData()->GetDelayUnit() : 0; }

// Takes over the command. Without a view or an image editor it is destroyed unexecuted and the
// result is false.
bool CPageListRules::Run(std::unique_ptr<CUndoRedoCommand> command, bool errorBox) const {
    IUndoRedoView* view = m_panel.GetView();
    return view && view->GetImageEditor() && view->GetUndoRedoList().Execute(std::move(command), errorBox);
}

// Name and frame are both filled from the page, so the caller changes just the field its kind
// stands for and the rest keeps the current values. Null when there is no such page.
std::unique_ptr<Property::CProperty> CPageListRules::Record(int item) const {
    const CPage* page = Page(item);
    if (!page) return nullptr;
    auto record = std::make_unique<Property::CProperty>(item);
    record->name = page->GetName();
    record->frame = page->GetFrame();
    return record;
}

// The command's result is dropped, so callers can't tell whether the edit took effect.
void CPageListRules::RunProperty(uint8_t kind, std::unique_ptr<Property::CProperty> record) const {
    auto command = std::make_unique<Property>(kind, m_panel.GetView());
    command->AddProperty(std::move(record));
    Run(std::move(command), false);
}

// ---- Look ----

LayerCellLook CPageListRules::GetCellLook(const CPage& page, bool isEdit, bool selected, int column, uint32_t highlight,
                                          uint32_t window) {
    // The order of the tests is the priority. A page's own colour wins on the name cell even for
    // the edit page or a selected one; on the other cells it shows only when the page is neither.
    // A list colour of -1 means none.
    const bool colored = page.GetListColor() != -1;
    if (column == PageListColumn::kName && colored) return {FromListColor(page.GetListColor()), false};
    if (isEdit) return {highlight, true};
    if (selected) return {Blend(highlight, window), false};
    if (colored) return {FromListColor(page.GetListColor()), false};
    // The range test needs the columns from kUse to kAfterMode to stay adjacent in the enum.
    if (column >= PageListColumn::kUse && column <= PageListColumn::kAfterMode) return {kFrameColumnBack, false};
    return {window, false};
}

LayerCellContent CPageListRules::GetCellContent(int item, int column) const {
    LayerCellContent content;
    const CPage* page = Page(item);
    if (!page) return content;
    const CPageFrame& frame = page->GetFrame();
    const CRuvo2Data& data = *m_panel.GetData();
    switch (column) {
    case PageListColumn::kIndex:
        // Row 4 with a first number of 100 shows 104.
        content.text = std::to_string(item + m_indexFirst);
        content.align = 1;
        break;
    case PageListColumn::kName: content.text = page->GetName(); break;
    case PageListColumn::kGroup: content.icon = page->IsGrouped() ? kIconGrouped : -1; break;
    case PageListColumn::kPalette: {
        // The link's number names the palette; its cached index may be stale.
        const int index =
            data.GetPerPagePalettes() ? data.GetPalettes().FindIndexByNumber(page->GetPaletteLink().GetNumber()) : -1;
        // The index is -1 when per-page palettes are off or no palette carries the number; the
        // cell then shows a dash.
        if (index >= 0 && index < data.GetPaletteCount()) {
            content.text = data.GetPalette(index)->GetName();
        } else {
            content.text = "-";
            content.align = 1;
        }
        break;
    }
    case PageListColumn::kWidth:
    case PageListColumn::kHeight:
        content.text = std::to_string(column == PageListColumn::kWidth ? page->GetWidth() : page->GetHeight());
        content.align = 2;
        break;
    case PageListColumn::kUse:
    case PageListColumn::kTransparent:
        // A flag that is off leaves the text empty.
        if (column == PageListColumn::kUse ? frame.GetUse() : frame.GetTransparent()) content.text = "○";
        content.align = 1;
        break;
    case PageListColumn::kDestX:
    case PageListColumn::kDestY:
        content.text = (column == PageListColumn::kDestX ? frame.GetDestX() : frame.GetDestY()).Format();
        content.align = 2;
        break;
    case PageListColumn::kDelay:
        // The same unit is used by ReadInt and WriteInt, so the number shown is the number edited.
        content.text = std::to_string(frame.GetDelay(GetDelayUnit()));
        content.align = 2;
        break;
    case PageListColumn::kAfterMode:
        // A mode without a name leaves the cell empty.
        if (const char* name = GetAfterModeName(frame.GetAfterMode())) content.text = name;
        break;
    default: break;
    }
    return content;
}

// ---- Clicks ----

CPageListRules::Click CPageListRules::OnClickItem(int item, int column, unsigned modifiers) {
    CPage* page = Page(item);
    if (column == -1 || !page) return Click::handled;
    IUndoRedoView* view = m_panel.GetView();
    // The first matching modifier wins, so Ctrl with Shift acts as Ctrl. Modifiers also come
    // before the expander (column -2): a Ctrl click there toggles the selection and leaves the
    // group as it was. A plain click on any other cell is handed back as Click::base.
    if (modifiers & CLayerListRules::kCtrl)
        Run(std::make_unique<CUndoRedoPageSelect>(item, !page->IsSelected(), view), true);
    else if (modifiers & CLayerListRules::kShift)
        Run(std::make_unique<CUndoRedoPageSelectBetween>(item, view), true);
    else if (modifiers & CLayerListRules::kAlt)
        Run(std::make_unique<CUndoRedoPageChangeEditHoldSelect>(item, view), true);
    else if (column == -2)
        OnGroupExpander(item);
    else
        return Click::base;
    return Click::handled;
}

void CPageListRules::ClickFallback(int item) {
    if (Page(item)) Run(std::make_unique<CUndoRedoPageChangeEditSingle>(item, m_panel.GetView()), false);
}

// The flag is written straight to the page. As no command runs, the panel has to be told of the
// change here.
void CPageListRules::OnGroupExpander(int item) {
    CPage* page = Page(item);
    if (!page) return;
    page->SetGroupOpen(!page->IsGroupOpen());
    m_panel.OnPagesChanged(*m_panel.GetView(), false, false);
}

// True means that the column has a toggle, not that the command succeeded.
bool CPageListRules::OnToggleCell(int item, int column) {
    CPage* page = Page(item);
    if (!page) return false;
    switch (column) {
    case -2: OnGroupExpander(item); return true;
    case PageListColumn::kGroup:
        Run(std::make_unique<CUndoRedoPageGroup>(item, !page->IsGrouped(), m_panel.GetView()), true);
        return true;
    case PageListColumn::kUse: {
        // Record can't return null here, since the page was found above.
        auto record = Record(item);
        record->frame.SetUse(page->GetFrame().GetUse() ? 0 : 1);
        RunProperty(Property::kUse, std::move(record));
        return true;
    }
    case PageListColumn::kTransparent: {
        auto record = Record(item);
        record->frame.SetTransparent(page->GetFrame().GetTransparent() ? 0 : 1, true);
        RunProperty(Property::kTransparent, std::move(record));
        return true;
    }
    default: return false;
    }
}

// A right click on the edit page or a selected page changes nothing, so a selection of several
// pages survives it. Any other page becomes the edit page.
void CPageListRules::OnRClickItem(int item) {
    const CPage* page = Page(item);
    if (!page || item == GetEditIndex() || page->IsSelected()) return;
    Run(std::make_unique<CUndoRedoPageChangeEditSingle>(item, m_panel.GetView()), false);
}

void CPageListRules::OnDragItems(int offset, int item) {
    Run(std::make_unique<CUndoRedoPageDrag>(offset, item, m_panel.GetView()), false);
}

// The command gets a direction, 1 for previous and 2 for next, not a row; current just stops the
// step at the end of the list.
bool CPageListRules::SelectPrevItem(int current) {
    if (!GetPageCount() || current <= 0) return false;
    return Run(std::make_unique<CUndoRedoPageChangeEditSingleConstant>(1, m_panel.GetView()), false);
}

// With five pages, current 4 is the last row and gives false. An empty list gives false as well,
// even for current -1.
bool CPageListRules::SelectNextItem(int current) {
    if (current >= GetPageCount() - 1) return false;
    return Run(std::make_unique<CUndoRedoPageChangeEditSingleConstant>(2, m_panel.GetView()), false);
}

bool CPageListRules::OnCellChar(int item, int column, char c) {
    if (c != '*' || (column != PageListColumn::kDestX && column != PageListColumn::kDestY)) return false;
    auto record = Record(item);
    if (!record) return false;
    const bool isX = column == PageListColumn::kDestX;
    // The reference points into the record's copy, so the page keeps its old state until the
    // command runs.
    CFrameInt& dest = isX ? record->frame.GetDestX() : record->frame.GetDestY();
    dest.SetRelative(!dest.IsRelative());
    RunProperty(isX ? Property::kDestX : Property::kDestY, std::move(record));
    return true;
}

bool CPageListRules::CanEditPalette(int item) const { return Page(item) && m_panel.GetData()->GetPerPagePalettes(); }

// Unlike the palette cell's text, this looks up the number even when per-page palettes are off.
int CPageListRules::GetPaletteIndex(int item) const {
    const CPage* page = Page(item);
    return page ? m_panel.GetData()->GetPalettes().FindIndexByNumber(page->GetPaletteLink().GetNumber()) : -1;
}

// A missing page, per-page palettes being off or an index outside the palette list leaves the
// document alone.
void CPageListRules::ApplyPalette(int item, int palette) {
    if (!CanEditPalette(item) || palette < 0 || palette >= m_panel.GetData()->GetPaletteCount()) return;
    Run(std::make_unique<CUndoRedoPageChangeFixedPalette>(item, palette, m_panel.GetView()), false);
}

// ---- Cell edits ----

bool CPageListRules::ReadName(int item, std::string& name) const {
    const CPage* page = Page(item);
    if (!page) return false;
    name = page->GetName();
    return true;
}

void CPageListRules::WriteName(int item, const std::string& name) {
    const CPage* page = Page(item);
    // An unchanged name runs no command, so it adds no undo step.
    if (!page || page->GetName() == name) return;
    auto record = Record(item);
    record->name = name;
    RunProperty(Property::kName, std::move(record));
}

// On false, value is left as it was.
bool CPageListRules::ReadInt(int item, int column, int& value) const {
    const CPage* page = Page(item);
    if (!page) return false;
    const CPageFrame& frame = page->GetFrame();
    switch (column) {
    case PageListColumn::kWidth: value = page->GetWidth(); return true;
    case PageListColumn::kHeight: value = page->GetHeight(); return true;
    case PageListColumn::kDestX: value = frame.GetDestX().GetValue(); return true;
    case PageListColumn::kDestY: value = frame.GetDestY().GetValue(); return true;
    case PageListColumn::kDelay: value = frame.GetDelay(GetDelayUnit()); return true;
    default: return false;
    }
}

bool CPageListRules::WriteInt(int item, int column, int& value) {
    const CPage* page = Page(item);
    if (!page) return false;
    switch (column) {
    case PageListColumn::kWidth:
    case PageListColumn::kHeight: {
        const CSize limits = GetCanvasLimits().Size();
        const bool width = column == PageListColumn::kWidth;
        // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when
        // the upper bound lies below the lower one.
        value = std::clamp(value, 1, std::max(1, width ? limits.cx : limits.cy));
        // The other side keeps the page's size: width 500 typed for a 320 by 240 page asks for 500
        // by 240.
        const CSize size = width ? CSize(value, page->GetHeight()) : CSize(page->GetWidth(), value);
        Run(std::make_unique<CUndoRedoImageResizeCanvas>(item, size, 0, limits, m_panel.GetView()), false);
        return true;
    }
    case PageListColumn::kDestX:
    case PageListColumn::kDestY: {
        // 9000 becomes 8000, and the caller sees the clamped number through value.
        value = std::clamp(value, -kDestLimit, kDestLimit);
        const bool isX = column == PageListColumn::kDestX;
        auto record = Record(item);
        CFrameInt& dest = isX ? record->frame.GetDestX() : record->frame.GetDestY();
        // Still true, since the input was accepted; the unused record is simply dropped.
        if (dest.GetValue() == value) return true;
        dest.SetValue(value);
        RunProperty(isX ? Property::kDestX : Property::kDestY, std::move(record));
        return true;
    }
    case PageListColumn::kDelay: {
        const int unit = GetDelayUnit();
        // Clamping comes before the comparison, so an entry out of range that lands on the current
        // delay adds no undo step.
        value = ClampDelayInUnit(value, unit);
        if (value == page->GetFrame().GetDelay(unit)) return true;
        auto record = Record(item);
        record->frame.SetDelay(value, unit, true);
        RunProperty(Property::kDelay, std::move(record));
        return true;
    }
    default: return false;
    }
}

// -1 for a missing page lies outside the modes 0 to 3 that ApplyAfterMode accepts.
int CPageListRules::GetAfterMode(int item) const {
    const CPage* page = Page(item);
    return page ? page->GetFrame().GetAfterMode() : -1;
}

void CPageListRules::ApplyAfterMode(int item, int mode) {
    auto record = Record(item);
    // Choosing the mode already set, or one outside 0 to 3, does nothing.
    if (!record || mode < 0 || mode > 3 || mode == GetAfterMode(item)) return;
    record->frame.SetAfterMode(mode, true);
    RunProperty(Property::kAfterMode, std::move(record));
}
