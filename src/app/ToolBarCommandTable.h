#pragma once
// The command table of the tool bars: which icon of the shared tool-bar
// image shows each command, which commands are drop-down buttons (with the
// sub-menu of menu 149 each opens) and which stand in a bar as a combo box.
// A constant table in a fixed order; no Qt.
#include <cstdint>
#include <span>
#include <string>

enum ToolBarCommandFlags : uint8_t {
    kDropDown = 0x01,  // an arrow beside the button opens a menu
    kCombo = 0x02,     // the bar shows a combo box in place of a button
};

// Customisation contexts that may offer a combo box.
enum ToolBarContext : uint16_t {
    kContextMainFrame = 0x01,
    kContextPalettePanel = 0x02,
};

struct ToolBarCommand {
    int id = 0;
    int image = 0;         // cell of the image list; 0 and never shown for combo boxes
    uint16_t context = 0;  // consulted only for combo boxes
    uint8_t flags = 0;
};

struct ToolBarCombo {
    int id;
    const char* name;  // shown in the customisation dialog
    int width;         // at 96 DPI
    bool ownerDrawn;
    int listWidth;  // of the dropped list at 96 DPI; 0 leaves it alone
    // Its pick moves the rows or the document of the panels' lists (all but the zoom).
    bool movesLists = true;
};

constexpr int kToolBarCommandCount = 359;
// The menu resource whose sub-menus the drop-down buttons open.
constexpr int kDropDownMenuResource = 149;

std::span<const ToolBarCommand> GetToolBarCommandTable();
// The row of the id, or -1 (also for 0).
int FindToolBarCommand(int id);
const ToolBarCommand* GetToolBarCommand(int id);
// The sub-menu position in menu 149 a drop-down command opens; -1 for others.
int GetDropDownMenuPosition(int id);
// The combo box a command stands for; null for other commands.
const ToolBarCombo* GetToolBarCombo(int id);
