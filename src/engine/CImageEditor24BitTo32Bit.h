#pragma once
// The true-colour engine rendering into a 32-bit screen bitmap.
#include "engine/CImageEditor24Bit.h"

class CImageEditor24BitTo32Bit : public CImageEditor24Bit {
public:
    explicit CImageEditor24BitTo32Bit(IImageEditorHost* view) : CImageEditor24Bit(view) {}
    int GetScreenBitsPerPixel() const override { return 32; }
    // 32-bit back buffers; any other depth as the true-colour engine without cell gaps.
    void RenderPageToDib(IImageWindow& window, int x, int y, int w, int h, int pageIndex, int layerIndex,
                         bool useDisplayImage, bool mainGridShown) override;
};
