#include "view/CStampShareInfo.h"

#include <cstring>

StampFlips& GetStampFlips() {
    static StampFlips flips;
    return flips;
}

void CStampShareInfo::AllocateSources(int count, CSize sourceSizeIn) {
    sources.clear();
    for (int i = 0; i < count; ++i) sources.push_back(std::make_unique<CDibSection>());
    layerCount = count;
    sourceSize = sourceSizeIn;
    sourceMask.assign(size_t(sourceSize.cx) * size_t(sourceSize.cy), 0);
}

namespace {

// A copy of source turned by the flips, colour table included.
std::unique_ptr<CDibSection> Flipped(const CDibSection& source, bool horizontal, bool vertical) {
    auto dib = std::make_unique<CDibSection>();
    const int w = source.GetWidth(), h = source.GetHeight(), bpp = source.GetBytesPerPixel();
    if (!source.IsCreated() || !dib->CreateEx(w, h, source.GetBits())) return dib;
    if (source.GetBits() <= 8) {
        std::vector<RGBQUAD> table(256);
        const int n = source.GetColorTable(0, 256, table.data());
        if (n > 0) dib->SetColorTable(0, n, table.data());
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = source.GetRow(vertical ? h - 1 - y : y);
        uint8_t* to = dib->GetRow(y);
        if (!horizontal) {
            std::memcpy(to, from, size_t(w) * size_t(bpp));
            continue;
        }
        for (int x = 0; x < w; ++x) std::memcpy(to + size_t(x) * bpp, from + size_t(w - 1 - x) * bpp, size_t(bpp));
    }
    return dib;
}

}  // namespace

void CStampShareInfo::RenderStamp() {
    const StampFlips& flips = GetStampFlips();
    rendered.clear();
    for (const auto& source : sources) rendered.push_back(Flipped(*source, flips.horizontal, flips.vertical));
    size = sourceSize;
    const int w = size.cx, h = size.cy;
    renderedMask.assign(sourceMask.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            renderedMask[size_t(y) * w + x] =
                sourceMask[size_t(flips.vertical ? h - 1 - y : y) * w + size_t(flips.horizontal ? w - 1 - x : x)];
}

void CStampShareInfo::AllocateConvertedImages() {
    converted.clear();
    for (int i = 0; i < layerCount; ++i) converted.push_back(std::make_unique<CDibSection>());
}

void CStampShareInfo::AllocatePreviewBackups(int bytesPerPixel) {
    backups.assign(size_t(layerCount), std::vector<uint8_t>(size_t(size.cx) * size_t(size.cy) * size_t(bytesPerPixel)));
}
