#pragma once
// Steps the capture commands share: walking a pattern's parts, binding pasted
// parts and placing pasted elements.
#include <memory>
#include <vector>

#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "core/CBaseDataPtrArray.h"

template <class Fn>
void ForEachPartIn(const CCaptureFrame& frame, Fn fn) {
    for (int i = 0; i < frame.GetPartCount(); ++i) fn(*frame.GetPart(i));
}

template <class Fn>
void ForEachPartIn(const CCapturePattern& pattern, Fn fn) {
    for (int f = 0; f < pattern.GetFrameCount(); ++f) ForEachPartIn(*pattern.GetFrame(f), fn);
}

inline void RelinkParts(const CCapturePattern* pattern) {
    if (pattern) ForEachPartIn(*pattern, [](CCapturePart& part) { part.Relink(nullptr); });
}

// Binds a pasted part to its image when that is open, and resolves its links.
inline void BindPastedPart(CCapturePart& part, CaptureViewCache& cache) {
    part.BindOpenSource(cache);
    part.Relink(nullptr);
}

// Inserts the elements at the array's current index (0 without one): the
// first becomes current, the others selected.
inline void InsertPasted(CBaseDataPtrArray& array, std::vector<std::unique_ptr<CBaseData>>& elements) {
    const int insertion = array.GetCurrentIndex() < 0 ? 0 : array.GetCurrentIndex();
    array.ClearCurrent();
    array.DeselectAll();
    for (size_t i = 0; i < elements.size(); ++i) {
        CBaseData* element = elements[i].release();
        array.InsertElement(insertion + int(i), element, false, true);
        element->SetSelected(i > 0);
    }
    elements.clear();
    array.SetCurrentIndex(insertion);
}
