/*
 * Holds one picture, with or without a palette, and replaces it only as a whole. A load lets the
 * loader fill a temporary image through one of the two setters, which check the size against the
 * data before they change anything. Only Load records the path, so the next file dialog starts
 * from the last picture that loaded.
 */
#include "engine/CSimpleImage.h"

#include <algorithm>
#include <utility>

#include "core/CColorPrecision.h"

namespace {
bool SizeFits(int width, int height, size_t bytes, size_t bytesPerPixel) {
    return width > 0 && height > 0 && width <= CSimpleImage::kMaxSize && height <= CSimpleImage::kMaxSize &&
           bytes == size_t(width) * size_t(height) * bytesPerPixel;
}
}  // namespace

bool CSimpleImage::Load(const std::string& path, ISimpleImageLoader& loader) {
    CSimpleImage loaded;
    if (!loader.LoadImageFile(path, loaded) || loaded.IsEmpty()) return false;
    loaded.m_path = path;
    *this = std::move(loaded);
    return true;
}

bool CSimpleImage::ChooseAndLoad(ISimpleImageLoader& loader) {
    std::string path = m_path;
    if (!loader.ChooseImageFile(path)) return false;
    return Load(path, loader);
}

bool CSimpleImage::SetIndexed(int width, int height, std::vector<uint8_t> indices, const uint8_t* paletteBgr,
                              int paletteCount) {
    if (!SizeFits(width, height, indices.size(), 1) || !paletteBgr || paletteCount < 0) return false;
    m_palette.assign(256 * 3, 0);
    // A 16-colour palette fills 48 bytes and the other 720 stay black, so GetColor finds an entry
    // for every index byte.
    std::copy_n(paletteBgr, size_t(std::min(paletteCount, 256)) * 3, m_palette.begin());
    m_pixels = std::move(indices);
    m_width = width;
    m_height = height;
    m_indexed = true;
    return true;
}

bool CSimpleImage::SetTrueColor(int width, int height, std::vector<uint8_t> pixels) {
    if (!SizeFits(width, height, pixels.size(), 3)) return false;
    m_palette.clear();
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    m_indexed = false;
    return true;
}

void CSimpleImage::Quantize(const CColorPrecision& precision) {
    // An indexed picture changes colour through its palette alone; the pixels keep their indices.
    if (m_indexed) return precision.QuantizeRgbArray(m_palette.data(), int(m_palette.size() / 3));
    for (int y = 0; y < m_height; ++y) precision.QuantizeRgbArray(&m_pixels[size_t(y) * size_t(m_width) * 3], m_width);
}
