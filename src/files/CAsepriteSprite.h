#pragma once
// An Aseprite file in memory: its frames, layers (in file order, the first
// at the bottom), the cels of each layer per frame and the palette. The
// reader fills it from a file and the format turns it into pages and back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CLayer.h"
#include "platform/Geometry.h"

// One picture of a layer in one frame. A linked cel shares the picture of
// the image cel it links to (always an image cel, never another link).
class CAsepriteCel {
public:
    // The cel that holds the picture: the linked one, or this cel itself.
    const CAsepriteCel& GetImageCel() const { return m_link ? *m_link : *this; }
    // Palette indices, rows top-down, of m_rect's size; null for a link.
    const uint8_t* GetPixels() const { return m_borrowed ? m_borrowed : m_pixels.get(); }
    size_t GetPixelCount() const { return size_t(m_rect.Width()) * size_t(m_rect.Height()); }

    std::shared_ptr<const CAsepriteCel> m_link;
    int m_zIndex = 0;
    CRect m_rect;  // canvas coordinates
    CPixelBuffer m_pixels;
    // Instead of m_pixels: a layer's pixels, while the document that owns
    // them is written (the layer outlives the sprite).
    const uint8_t* m_borrowed = nullptr;
};

class CAsepriteLayer {
public:
    enum : int { kImage = 0, kGroup = 1, kTilemap = 2 };
    enum : int { kVisible = 1, kEditable = 2 };

    // The cel of the frame; null when the layer has none there.
    const CAsepriteCel* GetCel(size_t frame) const { return frame < m_cels.size() ? m_cels[frame].get() : nullptr; }
    CAsepriteCel* GetCel(size_t frame) { return frame < m_cels.size() ? m_cels[frame].get() : nullptr; }
    std::shared_ptr<CAsepriteCel> GetSharedCel(size_t frame) const {
        return frame < m_cels.size() ? m_cels[frame] : nullptr;
    }
    // Whether a linked cel shows this frame's cel too.
    bool IsCelShared(size_t frame) const { return frame < m_cels.size() && m_cels[frame].use_count() > 1; }
    // Replaces whatever cel the frame had.
    void SetCel(size_t frame, std::shared_ptr<CAsepriteCel> cel);

    int m_type = kImage;
    std::string m_name;  // UTF-8
    int m_childLevel = 0;
    int m_flags = kVisible | kEditable;
    std::vector<std::shared_ptr<CAsepriteCel>> m_cels;  // by frame
};

struct CAsepriteFrame {
    int m_duration = 100;  // milliseconds, 1 to 65535
};

class CAsepriteSprite {
public:
    enum : int { kRgba = 0, kGrayscale = 1, kIndexed = 2 };

    CAsepriteSprite() = default;
    virtual ~CAsepriteSprite() = default;
    CAsepriteSprite(const CAsepriteSprite&) = delete;
    CAsepriteSprite& operator=(const CAsepriteSprite&) = delete;

    void SetSize(int colorMode, int width, int height);
    // Deletes the layers and frames.
    void RemoveAll();
    int GetColorCount() const { return int(m_palette.size() / 3); }
    CAsepriteLayer& AddLayer();

    int m_width = 0;
    int m_height = 0;
    int m_colorMode = kIndexed;
    uint8_t m_transparentIndex = 0;
    std::vector<uint8_t> m_palette;  // blue, green, red per colour
    std::vector<std::unique_ptr<CAsepriteLayer>> m_layers;
    std::vector<CAsepriteFrame> m_frames;
};
