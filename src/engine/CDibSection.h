#pragma once
// A bitmap in memory that the program writes pixels into directly and then
// blits: the view's screen bitmap, the engine's work bitmaps, previews, list
// cells, colour grids and thumbnails. Rows are bottom-up (image row y is
// memory row height - 1 - y) and padded to 4 bytes; a 24-bit pixel is blue,
// green, red; a 32-bit pixel is the value 0x00RRGGBB; 16 bits are 5:6:5 and
// 15 bits 5:5:5. Subclasses fix the depth and draw in their pixel format.
//
// The header block (info header, then the colour table of an 8-bit section or
// the 5:6:5 masks) describes the pixels for whoever shows them; the Qt side
// wraps the pixels in a QImage of the header's width.
//
// Drawing takes image coordinates (row 0 at the top). Every drawing operation
// keeps to the section: the ...Clipped ones differ only in what they report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

class CDib;
class CDibSection;

// Where a section is blitted: a window's client area or a printer page on the
// user-interface side; the stand-in for a device context.
class IDibTarget {
public:
    virtual ~IDibTarget() = default;
    // Copies section.GetWidth() x section.GetHeight() pixels with their
    // top-left corner at (x, y).
    virtual void BlitDib(const CDibSection& section, int x, int y) = 0;
};

// The font text is drawn into a section with once SelectUIFont has run.
struct DibFont {
    std::string face;
    int pointSizeTenths = 0;
};

class CDibSection {
public:
    CDibSection() = default;
    virtual ~CDibSection();
    CDibSection(const CDibSection&) = delete;
    CDibSection& operator=(const CDibSection&) = delete;

    // Shares another section's header, pixels, sizes and font; the owner must
    // outlive the use. False when the other is not created.
    virtual bool Attach(const CDibSection& other);
    // At the class's depth; false in CDibSection and CDibSection8Bit.
    virtual bool Create(int width, int height);
    // Colours are blue, green, red; CDibSection and CDibSection8Bit ignore them.
    virtual void FillRect(int x, int y, int w, int h, const RGBTRIPLE& color);
    virtual void SetPixel(int x, int y, const RGBTRIPLE& color);
    // count pixels from (x, y) downward.
    virtual void DrawVLine(int x, int y, int count, const RGBTRIPLE& color);
    // count pixels from (x, y) to the right.
    virtual void DrawHLine(int x, int y, int count, const RGBTRIPLE& color);

    // Depths 8, 15 (made as 16 bits 5:5:5), 16 (5:6:5), 24, 32; new pixels are
    // 0 and an 8-bit table all black. A previous section is destroyed first.
    bool CreateEx(int width, int height, int bits, int colors = 256);
    // The same for a caller that writes every pixel next: only the row
    // padding is cleared.
    bool CreateUncleared(int width, int height, int bits, int colors = 256);
    void Destroy();
    // Entries [first, first + count) that exist in the table; returns how
    // many were set or read.
    int SetColorTable(int first, int count, const RGBQUAD* table);
    int GetColorTable(int first, int count, RGBQUAD* table) const;
    void Draw(IDibTarget& target) const { DrawAt(target, 0, 0); }
    void DrawAtPoint(IDibTarget& target, POINT point) const { DrawAt(target, point.x, point.y); }
    void DrawAt(IDibTarget& target, int x, int y) const;
    // The other's width x height to (0, 0), cut to this section; between
    // depths the pixels are converted, into 8 bits by the nearest entry of
    // this section's colour table.
    void CopyFrom(const CDibSection& other);
    // Same size and this 8-bit: nearest colours of the source; otherwise CopyFrom.
    void CopyNearest(const CDibSection& source);
    // This 8-bit section from a 24-bit source of the same size: each pixel the
    // nearest entry of this section's colour table, the lowest index on ties.
    void MapNearestColors(const CDibSection& source24);

    bool ClipRect(RECT& rect) const;
    bool ClipXYWH(int& x, int& y, int& w, int& h) const;
    bool FillRectClipped(int x, int y, int w, int h, const RGBTRIPLE& color);
    void DrawVLineClipped(int x, int y, int count, const RGBTRIPLE& color);
    void DrawHLineClipped(int x, int y, int count, const RGBTRIPLE& color);
    void FrameRect(int x, int y, int w, int h, const RGBTRIPLE& color);
    void FrameRectClipped(int x, int y, int w, int h, const RGBTRIPLE& color);
    // Top and left edges in color1, bottom and right in color2.
    void FrameRect3D(const RECT& rect, const RGBTRIPLE& color1, const RGBTRIPLE& color2);
    void SelectUIFont();
    bool CreateFromDib(const CDib& dib);
    // A new section of the same depth, size, colour table and pixels; none
    // when this one is not created.
    std::unique_ptr<CDibSection> Clone() const;

    bool IsCreated() const { return m_storage != nullptr; }
    bool IsBorrowed() const { return m_borrowed; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBits() const { return m_bits; }
    int GetBytesPerPixel() const { return m_bytesPerPixel; }
    // Pixels a row including the padding (the header's width).
    int GetRowWidth() const { return m_rowWidth; }
    int GetStride() const { return m_rowWidth * m_bytesPerPixel; }
    int GetImageSize() const { return m_imageSize; }
    int GetColorCount() const { return m_colorCount; }
    // First byte of the bottom row.
    uint8_t* GetPixels() { return m_pixels; }
    const uint8_t* GetPixels() const { return m_pixels; }
    // Image row y (0 at the top).
    uint8_t* GetRow(int y) { return m_pixels + ptrdiff_t(m_height - 1 - y) * GetStride(); }
    const uint8_t* GetRow(int y) const { return m_pixels + ptrdiff_t(m_height - 1 - y) * GetStride(); }
    const uint8_t* GetHeader() const;
    size_t GetHeaderSize() const;
    // Entries of the colour table (8-bit sections), 0 otherwise.
    int GetTableSize() const;
    const DibFont* GetFont() const;

protected:
    // Fills the part of the rectangle inside the section with one pixel value
    // of GetBytesPerPixel() bytes.
    void FillPixels(int x, int y, int w, int h, const uint8_t* pixel);
    // The same with a colour at this section's true-colour depth; nothing at 8 bits.
    void FillColor(int x, int y, int w, int h, const RGBTRIPLE& color);

private:
    // The pixel bytes of a colour at this section's depth (true colour only).
    void EncodeColor(const RGBTRIPLE& color, uint8_t* pixel) const;

    struct Storage;
    bool Make(int width, int height, int bits, int colors, bool clear);
    std::vector<RGBQUAD> ColorTable() const;
    void ConvertRows(const CDibSection& other, int w, int h);

    std::shared_ptr<Storage> m_storage;
    uint8_t* m_pixels = nullptr;
    bool m_borrowed = false;
    int m_width = 0;
    int m_height = 0;
    int m_bits = 0;
    int m_bytesPerPixel = 0;
    int m_rowWidth = 0;
    int m_imageSize = 0;
    int m_colorCount = 256;
};
