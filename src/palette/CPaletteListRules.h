#pragma once
// What the palette-frame list shows and what its clicks, toggles, drags,
// keys and cell edits do, without its window: one row per palette of the
// attached view's document, four columns (swatch, name, group, delay). Every
// change but the open state of a group is a palette command run through the
// view's undo manager.
#include <cstdint>
#include <memory>
#include <string>

class CCmdUI;
class CRuvo2Data;
class CRuvo2Palette;
class CUndoRedoCommand;
class IUndoRedoView;

namespace PaletteListColumn {
enum : int { kColor, kName, kGroup, kDelay, kCount };
}

struct PaletteColumnSpec {
    int id;
    int width96;
    const char* title;
    int format;  // header: 0 left, 1 right
    enum Cell : uint8_t { none, toggle, text, integer } cell;
};
// The four columns in their order.
const PaletteColumnSpec* GetPaletteColumns();

class CPaletteListRules {
public:
    enum Modifier : unsigned { kCtrl = 1, kShift = 2, kAlt = 4 };
    // handled: done; base: let the list base handle it, then ClickFallback
    // when it did not.
    enum class Click { handled, base };
    enum : int { kSelectAll = 33447, kSelectCancel = 33448, kGroup = 33449, kSortFirst = 33443, kSortInvert = 33749 };

    void AttachView(IUndoRedoView* view) { m_view = view; }
    void DetachView() { m_view = nullptr; }
    IUndoRedoView* GetView() const { return m_view; }
    CRuvo2Data* GetData() const;

    int GetPaletteCount() const;
    CRuvo2Palette* Palette(int item) const;
    int GetEditIndex() const;
    int GetDelayUnit() const;

    // Row colour (0xRRGGBB) of palette i: the edit palette's the highlight,
    // a selected one a quarter of it over the window colour.
    uint32_t GetRowColor(int item, uint32_t highlight, uint32_t window) const;
    // Name, or the delay in the document's unit; empty for other columns.
    std::string GetCellText(int item, int column) const;

    Click OnClickItem(int item, int column, unsigned modifiers);
    void ClickFallback(int item);
    // Column 2 groups or ungroups; -2 (the expander) opens or closes the group.
    bool OnToggleCell(int item, int column);
    void OnGroupExpander(int item);
    // A palette neither edited nor selected becomes the edit palette.
    void OnRClickItem(int item);
    void OnDragItems(int offset, int item);
    bool SelectPrevItem(int current);
    bool SelectNextItem(int current);

    bool ReadName(int item, std::string& name) const;
    void WriteName(int item, const std::string& name);
    bool ReadDelay(int item, int& value) const;
    // value is clamped to the unit's range and written back.
    void WriteDelay(int item, int& value);

    // The panel's list commands: select-all (which cancels when all are
    // selected), select-cancel, grouping, the four moves and the reversal;
    // false for other ids.
    bool RunListCommand(int id);
    bool UpdateListCommand(CCmdUI& ui) const;

private:
    bool Run(std::unique_ptr<CUndoRedoCommand> command, bool errorBox) const;

    IUndoRedoView* m_view = nullptr;
};
