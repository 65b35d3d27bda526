#pragma once
// What the layer list shows and what its clicks, toggles, cell edits and
// the painting of the visible column do, without its window: one row per
// layer of the edit page of the panel's view, nine columns. Every change but
// the visible flags and the group open state is a layer command run through
// the view's undo manager.
#include <cstdint>
#include <memory>
#include <string>

class CLayer;
class CLayerPanel;
class CPage;
class CUndoRedoCommand;

namespace LayerListColumn {
enum : int { kThumbnail, kVisible, kName, kLock, kGroup, kUse, kDelay, kTransparent, kAfterMode, kCount };
}

struct LayerColumnSpec {
    int id;
    int width96;
    const char* title;
    int format;  // header: 0 left, 1 right, 2 centre
    enum Cell : uint8_t { none, toggle, text, integer, combo } cell;
    bool noDrag;
};
// The nine columns in their order.
const LayerColumnSpec* GetLayerColumns();

// Colours are 0xRRGGBB.
struct LayerCellLook {
    uint32_t back;
    bool highlightText;  // the edit layer's row draws its text in the highlight-text colour
};

struct LayerCellContent {
    int icon = -1;     // of the shared icon list
    std::string text;  // drawn when not empty
    int align = 0;     // 0 left, 1 centre, 2 right
};

class CLayerListRules {
public:
    enum Modifier : unsigned { kCtrl = 1, kShift = 2, kAlt = 4 };
    enum class Click { handled, startPaint, base };
    static constexpr uint32_t kFrameColumnBack = 0xFFFFDC;
    static constexpr int kIconShown = 124, kIconVisible = 125, kIconLocked = 140, kIconGrouped = 158;

    explicit CLayerListRules(CLayerPanel& panel);

    // The layers shown; none while detached.
    CPage* GetPage() const;
    int GetDelayUnit() const;

    static LayerCellLook GetCellLook(const CLayer& layer, bool isEdit, bool selected, int column, uint32_t highlight,
                                     uint32_t window);
    LayerCellContent GetCellContent(int item, int column) const;

    // A left click, before the base list's handling (Click::base: let the
    // base handle it, then ClickFallback when it did not).
    Click OnClickItem(int item, int column, unsigned modifiers);
    void ClickFallback(int item);
    bool OnToggleCell(int item, int column);
    void OnRClickItem(int item);
    void OnDragItems(int offset, int item);
    bool SelectPrevItem(int current);
    bool SelectNextItem(int current);
    void OnGroupExpander(int item);

    // Painting the visible column: a move over item while painting.
    bool IsPainting() const { return m_paintRow >= 0; }
    void PaintOver(int item);
    void EndPaint() { m_paintRow = -1; }

    // Cell edits of the current item.
    bool ReadName(int item, std::string& name) const;
    void WriteName(int item, const std::string& name);
    bool ReadDelay(int item, int& value) const;
    // value is clamped to the unit's range and written back.
    void WriteDelay(int item, int& value);
    int GetAfterMode(int item) const;
    void ApplyAfterMode(int item, int mode);

private:
    bool Run(std::unique_ptr<CUndoRedoCommand> command, bool errorBox) const;
    CLayer* Layer(int item) const;

    CLayerPanel& m_panel;
    bool m_paintValue = false;
    int m_paintRow = -1;
};
