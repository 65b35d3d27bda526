#pragma once
// Where the option bar's controls go for the current tool: one row or two,
// left to right. Pure geometry; the bar's window applies the rectangles.
#include <functional>
#include <vector>

enum class OptionBarKind { Missing, Label, Edit, UpDown, List, Check, Button, Text };

struct OptionBarRect {
    int x = 0, y = 0, width = 0, height = 0;
    int Right() const { return x + width; }
    bool operator==(const OptionBarRect&) const = default;
};

// A control of the bar: its kind and its size in pixels.
struct OptionBarControl {
    OptionBarKind kind = OptionBarKind::Missing;
    int width = 0;
    int height = 0;
};

struct OptionBarPlacement {
    int id = 0;
    OptionBarRect rect;
    bool leftAligned = false;  // labels of the single row stand left of their fields
    bool operator==(const OptionBarPlacement&) const = default;
};

// The bar font's dialog base units and the bar's height, in pixels.
struct OptionBarMetrics {
    int baseX = 6;   // pixels per 4 horizontal dialog units
    int baseY = 12;  // pixels per 8 vertical dialog units
    int barHeight = 0;
    bool singleRow = false;
    int DuX(int units) const { return (units * baseX + 2) / 4; }
    int DuY(int units) const { return (units * baseY + 4) / 8; }
};

// The controls of the template in dialog units (kind Missing for an id the
// bar does not have).
OptionBarControl OptionBarTemplateControl(int id);

// The docked bar's default size in pixels for the layout mode and screen.
struct OptionBarSize {
    int width = 0, height = 0;
    bool operator==(const OptionBarSize&) const = default;
};
OptionBarSize OptionBarDefaultSize(const OptionBarMetrics& metrics, int dpi);

class COptionBarLayout {
public:
    using Lookup = std::function<OptionBarControl(int id)>;
    COptionBarLayout(const OptionBarMetrics& metrics, Lookup controls);
    virtual ~COptionBarLayout() = default;

    void AddLabeledControl(int label, int control);
    void AddLabeledSpinEdit(int label, int edit, int upDown);
    void AddStringField();
    void AddControl(int control);
    void AddTallControl(int control);

    // Labels, fields and the rest in the order a tool names them; each
    // group becomes the step its kinds call for.
    void AddIds(const std::vector<int>& ids);

    // Everything placed; an up-down control is not in it, its edit covers
    // both and the edit's up-down goes to the edit's right end.
    const std::vector<OptionBarPlacement>& Placements() const { return m_placed; }

private:
    void Place(int id, OptionBarRect rect, bool leftAligned = false);
    void PlaceLabeled(int label, int control, int width, int height);
    void CloseWaitingCheck();

    OptionBarMetrics m_metrics;
    Lookup m_controls;
    int m_x;
    bool m_checkWaiting = false;
    int m_waitingWidth = 0;
    std::vector<OptionBarPlacement> m_placed;
};
