#pragma once
// The indexed engine rendering into a 32-bit screen bitmap.
#include "engine/CImageEditor8Bit.h"

class CImageEditor8BitTo32Bit : public CImageEditor8Bit {
public:
    explicit CImageEditor8BitTo32Bit(IImageEditorHost* view) : CImageEditor8Bit(view) {}
    int GetScreenBitsPerPixel() const override { return 32; }
    // 32-bit back buffers; any other depth as the indexed engine without cell gaps.
    void RenderPageToDib(IImageWindow& window, int x, int y, int w, int h, int pageIndex, int layerIndex,
                         bool useDisplayImage, bool mainGridShown) override;
};
