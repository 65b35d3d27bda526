/*
 * Sums the record's fixed size and its lists, plus the chip map when one exists.
 */
#include "effects/CImageEffectPageCompData.h"

size_t CImageEffectPageCompData::GetMemorySize() const {
    size_t bytes = kRecordSize + pixels.GetMemorySize(true) + masks.GetMemorySize(true) + selections.GetMemorySize();
    if (chips) bytes += chips->GetMemorySize();
    return bytes;
}
