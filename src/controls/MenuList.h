#pragma once
// A run of menu items that stands for a list the user changes while the
// program runs: recent files, palettes, registered palettes, windows, presets.
// The menu resource holds the run's first item; each time a menu holding it
// is about to show, the run is made as long as the list (at least one item,
// at most maxCount) before the items' update rules give their texts and ticks.
#include <functional>

struct MenuList {
    int firstId = 0;
    int maxCount = 1;
    // The number of items the list shows now; none: always maxCount (the
    // update rules then remove the items not in use).
    std::function<int()> count;
};
