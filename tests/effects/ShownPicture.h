#pragma once
// Whether the view shows its current page as the layers compose afresh: a
// preview that changed or restored pixels without redrawing them leaves the
// shown picture behind.
#include <gtest/gtest.h>

#include <vector>

#include "../undo/UndoTestView.h"

inline ::testing::AssertionResult ShowsItsLayers(UndoTestView& view) {
    CImageEditor& engine = *view.engine;
    const CSize size = engine.GetImageSize();
    const size_t bytes = size_t(size.cx) * size_t(size.cy) * size_t(engine.GetBytesPerPixel());
    const std::vector<uint8_t> shown(engine.GetDisplayImage(), engine.GetDisplayImage() + bytes);
    engine.RedrawImageRect(0, 0, size.cx, size.cy, false, true, false, true, true);
    const uint8_t* fresh = engine.GetDisplayImage();
    size_t differing = 0, first = bytes;
    for (size_t i = 0; i < bytes; ++i)
        if (shown[i] != fresh[i]) {
            ++differing;
            if (first == bytes) first = i;
        }
    if (differing == 0) return ::testing::AssertionSuccess();
    const size_t cell = first / size_t(engine.GetBytesPerPixel());
    return ::testing::AssertionFailure() << differing << " bytes differ, the first at cell (" << cell % size_t(size.cx)
                                         << ", " << cell / size_t(size.cx) << ")";
}
