#pragma once
// The palette panel's commands on the edit palette's colours that need no
// window of their own: copying the draw colour as text, the colour mask, the
// colour precision and the colour index ranges.
#include <cstdint>
#include <string>

class CCmdUI;
class CPalettePanel;

// The draw colour as the copy commands write it (33740 "R, G, B", 33739
// "#RRGGBB", 33738 "RGB(R, G, B)"), always decimal; empty for other ids.
std::string FormatColorCopyText(int id, const uint8_t* bgr);

// What a colour-range command changed, so that the window refreshes.
struct PanelColorCommandResult {
    bool handled = false;
    bool rangesChanged = false;
};

PanelColorCommandResult RunPanelColorCommand(CPalettePanel& panel, int id);
bool UpdatePanelColorCommand(CPalettePanel& panel, CCmdUI& ui);
// Indexed, the document uses search ranges and has a current range.
bool AreColorRangesUsable(const CPalettePanel& panel);
// The range chosen in a colour-range combo becomes the only selected and the
// current one; false when nothing changed.
bool SelectCurrentColorRange(CPalettePanel& panel, int index);
