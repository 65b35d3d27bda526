/*
 * Manages the pixel buffer and local palette of one image. Its size is computed from m_rect on
 * each call, so the rectangle must be set before allocating and keep its size while the buffer is
 * in use.
 */
#include "files/CGifImageInfo.h"

#include <cstdlib>
#include <cstring>

void CGifImageInfo::SetLocalPalette(std::vector<RGBQUAD> table, uint8_t sortFlag) {
    m_localTable = std::move(table);
    m_localSort = sortFlag;
}

size_t CGifImageInfo::GetPixelCount() const {
    // Empty or inverted rectangles count as 0 pixels, so a negative side never turns into a huge
    // unsigned size.
    if (m_rect.Width() <= 0 || m_rect.Height() <= 0) return 0;
    return size_t(m_rect.Width()) * size_t(m_rect.Height());
}

bool CGifImageInfo::AllocatePixels(bool zeroed) {
    // The old buffer goes first, so a failed call leaves the image without pixels.
    m_pixels.reset();
    if (GetPixelCount() == 0) return false;
    m_pixels = zeroed ? AllocatePixelBuffer(GetPixelCount())
                      : CPixelBuffer(static_cast<uint8_t*>(std::malloc(GetPixelCount())));
    return m_pixels != nullptr;
}

bool CGifImageInfo::SetPixels(const uint8_t* pixels) {
    // The source must not be this image's own buffer, which is released before the copy.
    if (!AllocatePixels(false)) return false;
    std::memcpy(m_pixels.get(), pixels, GetPixelCount());
    return true;
}
