#pragma once
// Selection helpers shared by the capture element arrays.
#include "core/CBaseDataPtrArray.h"

// Makes the element at the index the current and only selected one; with
// onlyIfChanged nothing happens when it is already current.
inline void SelectOnly(CBaseDataPtrArray& array, int index, bool onlyIfChanged) {
    if (onlyIfChanged && array.GetCurrentIndex() == index) return;
    array.ClearCurrent();
    for (int i = 0; i < array.GetSize(); ++i) array.GetAt(i)->SetSelected(false);
    if (index >= 0 && index < array.GetSize()) array.SetCurrentIndex(index);
}
