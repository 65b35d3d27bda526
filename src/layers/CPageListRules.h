#pragma once
// What the page list shows and what its clicks, toggles and cell edits do,
// without its window: one row per page of the panel's document, thirteen
// columns. Every change but the group open state is a page command run
// through the view's undo manager.
#include <cstdint>
#include <memory>
#include <string>

#include "layers/CLayerListRules.h"
#include "layers/CUndoRedoPageProperty.h"

class CPage;
class CPagePanel;
class CUndoRedoCommand;

namespace PageListColumn {
enum : int {
    kIndex,
    kThumbnail,
    kName,
    kGroup,
    kPalette,
    kWidth,
    kHeight,
    kUse,
    kDestX,
    kDestY,
    kDelay,
    kTransparent,
    kAfterMode,
    kCount
};
}

// The thirteen columns in their order (cell kinds as the layer list's).
const LayerColumnSpec* GetPageColumns();

class CPageListRules {
public:
    using Click = CLayerListRules::Click;
    using Modifier = CLayerListRules::Modifier;
    static constexpr uint32_t kFrameColumnBack = CLayerListRules::kFrameColumnBack;
    static constexpr int kIconGrouped = CLayerListRules::kIconGrouped;

    explicit CPageListRules(CPagePanel& panel);

    int GetPageCount() const;
    CPage* Page(int item) const;
    int GetEditIndex() const;

    // "No." shows the index from this number on (0 to 9999).
    int GetIndexFirst() const { return m_indexFirst; }
    void SetIndexFirst(int first);

    static LayerCellLook GetCellLook(const CPage& page, bool isEdit, bool selected, int column, uint32_t highlight,
                                     uint32_t window);
    LayerCellContent GetCellContent(int item, int column) const;

    Click OnClickItem(int item, int column, unsigned modifiers);
    void ClickFallback(int item);
    bool OnToggleCell(int item, int column);
    void OnRClickItem(int item);
    void OnDragItems(int offset, int item);
    bool SelectPrevItem(int current);
    bool SelectNextItem(int current);
    void OnGroupExpander(int item);
    // "*" on the X or Y cell turns the stored value between relative and absolute.
    bool OnCellChar(int item, int column, char c);
    // Whether the palette cell opens (per-page palettes on).
    bool CanEditPalette(int item) const;
    // The index of the palette the page is tied to; -1 when none has its number.
    int GetPaletteIndex(int item) const;
    // Ties the page to the palette at that index, one step.
    void ApplyPalette(int item, int palette);

    bool ReadName(int item, std::string& name) const;
    void WriteName(int item, const std::string& name);
    // Width, height, X, Y and delay; false for other columns.
    bool ReadInt(int item, int column, int& value) const;
    // value is clamped to the column's range and written back.
    bool WriteInt(int item, int column, int& value);
    int GetAfterMode(int item) const;
    void ApplyAfterMode(int item, int mode);

private:
    bool Run(std::unique_ptr<CUndoRedoCommand> command, bool errorBox) const;
    int GetDelayUnit() const;
    // A record of the page's current values for kind, to be changed by the caller.
    std::unique_ptr<CUndoRedoPageProperty::CProperty> Record(int item) const;
    void RunProperty(uint8_t kind, std::unique_ptr<CUndoRedoPageProperty::CProperty> record) const;

    CPagePanel& m_panel;
    int m_indexFirst = 0;
};
