#pragma once
// The tool commands and the tool factory: which tool a command chooses, and
// a new prototype (no view) of a tool by its index.
#include <memory>

class CImageTool;

// The index of the command's tool; kToolNone (26) for any other command.
int ToolIndexFromCommand(int command);
// The command of a tool index; 0 for kToolNone and indices outside 0 ... 27.
int CommandFromToolIndex(int index);
// A prototype of the index's class; temporary is set for the temporary tools
// (22 to 25) and left alone otherwise. Null for kToolNone, an index outside
// the table, and a tool whose class this build does not have yet.
std::unique_ptr<CImageTool> CreateImageTool(int index, bool& temporary);
// Whether CreateImageTool makes a tool for the index, without making one.
bool HasImageTool(int index);

// The take-in tools (24, 25) live in folders above the view; each supplies
// its maker at start-up. A later registration for an index replaces the
// earlier one.
using ImageToolMaker = std::unique_ptr<CImageTool> (*)();
void RegisterImageTool(int index, ImageToolMaker maker);
