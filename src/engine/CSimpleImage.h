#pragma once
// A picture loaded from a file for the onion skin's image mode: its path,
// size, and either palette indices with a 256-entry palette or three bytes a
// pixel (blue, green, red), rows top-down without padding. The image formats
// live above the engine: they fill it through ISimpleImageLoader.
#include <cstdint>
#include <string>
#include <vector>

class CColorPrecision;
class CSimpleImage;

// What loading a picture asks of the image formats and the file dialog; the
// view hands the Qt side's implementation to the engine.
class ISimpleImageLoader {
public:
    virtual ~ISimpleImageLoader() = default;
    // Reads the file into the image (SetIndexed or SetTrueColor); false on
    // failure, after the reader's own message.
    virtual bool LoadImageFile(const std::string& path, CSimpleImage& image) = 0;
    // The program's file dialog for images, starting from the path; false
    // when cancelled.
    virtual bool ChooseImageFile(std::string& path) = 0;
};

class CSimpleImage {
public:
    // Larger pictures are refused (the overlay is only ever page-sized).
    static constexpr int kMaxSize = 0xFFFF;

    // Loads through the loader; on failure the image keeps what it had.
    bool Load(const std::string& path, ISimpleImageLoader& loader);
    // Asks for a file (prefilled with the current path) and loads it.
    bool ChooseAndLoad(ISimpleImageLoader& loader);

    // False (and nothing changed) when the sizes do not match the data.
    bool SetIndexed(int width, int height, std::vector<uint8_t> indices, const uint8_t* paletteBgr, int paletteCount);
    bool SetTrueColor(int width, int height, std::vector<uint8_t> pixels);

    const std::string& GetPath() const { return m_path; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsIndexed() const { return m_indexed; }
    bool IsEmpty() const { return m_pixels.empty(); }
    // One index or three bytes a pixel; the palette is 256 x 3 bytes, blue first, or empty.
    const std::vector<uint8_t>& GetPixels() const { return m_pixels; }
    const std::vector<uint8_t>& GetPalette() const { return m_palette; }
    // Brings the palette, or every pixel of a picture without one, to the precision.
    void Quantize(const CColorPrecision& precision);
    // The colour of a pixel inside the picture, blue first.
    const uint8_t* GetColor(int x, int y) const {
        const size_t i = size_t(y) * size_t(m_width) + size_t(x);
        return m_indexed ? &m_palette[size_t(m_pixels[i]) * 3] : &m_pixels[i * 3];
    }

private:
    std::string m_path;
    int m_width = 0;
    int m_height = 0;
    bool m_indexed = false;
    std::vector<uint8_t> m_pixels;
    std::vector<uint8_t> m_palette;  // 256 x 3 when indexed
};
