#pragma once
// A GIF image set: the logical screen with its global colour table, the
// images in file order, the animation loop count and a comment (UTF-8; code
// page 932 in the file).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/CGifImageInfo.h"
#include "platform/Bitmap.h"

class CGifInfo {
public:
    enum : uint8_t { kVersion87a = 1, kVersion89a = 2 };

    CGifInfo() = default;
    virtual ~CGifInfo() = default;
    CGifInfo(const CGifInfo&) = delete;
    CGifInfo& operator=(const CGifInfo&) = delete;

    void SetGlobalPalette(std::vector<RGBQUAD> table, uint8_t sortFlag);
    bool HasGlobalPalette() const { return !m_globalTable.empty(); }
    // Appends a new image record (every field 0) and returns it.
    CGifImageInfo& AddImage();
    int GetImageCount() const { return int(m_images.size()); }
    CGifImageInfo& GetImage(int index) { return *m_images[size_t(index)]; }
    const CGifImageInfo& GetImage(int index) const { return *m_images[size_t(index)]; }

    uint8_t m_version = 0;  // 0 when new; written as 89a
    int m_screenWidth = 0;  // 0 x 0: the writer takes the union of the images
    int m_screenHeight = 0;
    uint8_t m_colorResolution = 0;  // bits per primary, 1-8; 0: computed
    uint8_t m_globalSort = 0;
    std::vector<RGBQUAD> m_globalTable;
    uint8_t m_backgroundIndex = 0;
    uint8_t m_aspectRatio = 0;
    std::vector<std::unique_ptr<CGifImageInfo>> m_images;
    std::string m_comment;
    // Writing a set of several images: 1 writes no loop block, 0 a block of 0
    // (endless), n > 1 a block of n - 1. Reading: the block's value.
    uint16_t m_loopCount = 0;
};
