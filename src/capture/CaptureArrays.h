#pragma once
// Selection helpers shared by the capture element arrays.
#include <algorithm>
#include <cstdint>

#include "core/CBaseDataPtrArray.h"

// Makes the element at the index the current and only selected one; with
// onlyIfChanged nothing happens when it is already current.
inline void SelectOnly(CBaseDataPtrArray& array, int index, bool onlyIfChanged) {
    if (onlyIfChanged && array.GetCurrentIndex() == index) return;
    array.ClearCurrent();
    for (int i = 0; i < array.GetSize(); ++i) array.GetAt(i)->SetSelected(false);
    if (index >= 0 && index < array.GetSize()) array.SetCurrentIndex(index);
}

// Ctrl-click: flips the selected flag of an element; the current one always
// stays selected. False when nothing changed.
inline bool ToggleSelection(CBaseDataPtrArray& array, int index) {
    if (index < 0 || index >= array.GetSize() || index == array.GetCurrentIndex()) return false;
    array.GetAt(index)->SetSelected(!array.GetAt(index)->IsSelected());
    return true;
}

// Shift-click: the elements from the current one to the index (either way)
// become the selection; the current element stays current. The current
// element counts as selected through the array, never through its flag.
inline void SelectRange(CBaseDataPtrArray& array, int index) {
    const int current = array.GetCurrentIndex();
    if (current < 0 || index < 0 || index >= array.GetSize()) return;
    const int low = std::min(current, index), high = std::max(current, index);
    for (int i = 0; i < array.GetSize(); ++i) array.GetAt(i)->SetSelected(i != current && i >= low && i <= high);
}

// Select-all toggles: with every element selected it deselects all but the current one.
inline void SelectAllOrNone(CBaseDataPtrArray& array) {
    const bool all = array.GetSelectedCount() == array.GetSize();
    for (int i = 0; i < array.GetSize(); ++i) array.GetAt(i)->SetSelected(!all && i != array.GetCurrentIndex());
}

// The background of a capture list row as 0xRRGGBB from the window and
// highlight colours: the active list shows the current row highlighted and
// the selected rows a quarter towards it; another list greys both.
inline uint32_t CaptureRowBackColor(bool current, bool selected, bool activeList, uint32_t window, uint32_t highlight) {
    if (current) return activeList ? highlight : 0x969696;
    if (!selected) return window;
    uint32_t color = 0;
    for (int shift : {16, 8, 0}) {
        const uint32_t w = (window >> shift) & 0xFF, h = (highlight >> shift) & 0xFF;
        const uint32_t c = activeList ? (w * 75 + h * 25) / 100 : (w * 4) / 10 + 90;
        color |= std::min<uint32_t>(c, 255) << shift;
    }
    return color;
}
