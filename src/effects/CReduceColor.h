#pragma once
// Colour reduction: a whole document becomes 8-bit indexed with 2 to 256
// colours. A survey of the colours feeds a palette builder (median cut, or a
// registered palette file), then every pixel of every layer and floating
// selection is mapped to the palette (nearest colour, a 4x4 ordered pattern
// or error diffusion). The caller takes the undo data first.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class CLayer;
class CPage;
class CRuvo2Data;
class CRuvo2Palette;
class CWaitProgressBar;

// Distinct colours counted exactly: bucket red * 256 + green, one node per
// blue value in order of first appearance.
class CReduceColorHistogramList {
public:
    struct Node {
        uint8_t red, green, blue;
        uint32_t count;
    };
    CReduceColorHistogramList() : m_buckets(65536) {}
    void Add(uint8_t red, uint8_t green, uint8_t blue);
    int GetDistinctCount() const { return m_distinct; }
    int64_t GetTotal() const { return m_total; }
    const std::vector<std::vector<Node>>& GetBuckets() const { return m_buckets; }

private:
    std::vector<std::vector<Node>> m_buckets;
    int m_distinct = 0;
    int64_t m_total = 0;
};

// The same colours flat, in bucket then chain order.
class CReduceColorHistogramArray {
public:
    explicit CReduceColorHistogramArray(const CReduceColorHistogramList& list);
    std::vector<CReduceColorHistogramList::Node> m_entries;
};

// Palette builders: colours are blue, green, red.
class CReduceColorPalette {
public:
    virtual ~CReduceColorPalette() = default;
    // False when no colour survey is wanted.
    virtual bool Init();
    virtual void AddColor(const uint8_t* /*bgr*/) {}
    virtual void Build() {}

    std::array<uint8_t, 256 * 3> m_colors{};
    int m_wanted = 256;
    int m_found = -1;  // -1: every wanted colour is valid
};

// Reads the palettes of a file (the reader shows its own messages); false
// when none was read.
using ReducePaletteReader =
    std::function<bool(const std::string& path, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes)>;

class CReduceColorPaletteLoad : public CReduceColorPalette {
public:
    CReduceColorPaletteLoad(std::string path, ReducePaletteReader reader)
        : m_path(std::move(path)), m_reader(std::move(reader)) {}
    bool Init() override;
    bool IsLoaded() const { return m_loaded; }

private:
    std::string m_path;
    ReducePaletteReader m_reader;
    bool m_loaded = false;
};

class CReduceColorPaletteMedianCut : public CReduceColorPalette {
public:
    bool Init() override;
    void AddColor(const uint8_t* bgr) override;
    void Build() override;

private:
    std::unique_ptr<CReduceColorHistogramList> m_histogram;
};

// Pixel mappers: source three bytes a pixel (blue, green, red), output one
// index a pixel; a zero mask byte leaves the pixel alone.
class CReduceColorImage {
public:
    CReduceColorImage();
    virtual ~CReduceColorImage() = default;
    virtual void Convert(uint8_t* output, const uint8_t* source, const uint8_t* mask, int width, int height,
                         const uint8_t* palette, int count, CWaitProgressBar* progress, CPoint position) = 0;
    void SetFirstEntry(int first) { m_first = first; }

protected:
    int FindNearest(int blue, int green, int red) const;

    const uint8_t* m_palette = nullptr;
    int m_count = 0;
    int m_first = 0;
    std::array<uint16_t, 512> m_squares{};
};

class CReduceColorImageBeta : public CReduceColorImage {
public:
    explicit CReduceColorImageBeta(bool speed) : m_speed(speed) {}
    void Convert(uint8_t* output, const uint8_t* source, const uint8_t* mask, int width, int height,
                 const uint8_t* palette, int count, CWaitProgressBar* progress, CPoint position) override;

private:
    bool m_speed;
};

class CReduceColorImagePattern : public CReduceColorImage {
public:
    void Convert(uint8_t* output, const uint8_t* source, const uint8_t* mask, int width, int height,
                 const uint8_t* palette, int count, CWaitProgressBar* progress, CPoint position) override;
};

class CReduceColorImageErrorDiffusion : public CReduceColorImage {
public:
    CReduceColorImageErrorDiffusion(bool wide, int level) : m_wide(wide), m_level(level) {}
    void Convert(uint8_t* output, const uint8_t* source, const uint8_t* mask, int width, int height,
                 const uint8_t* palette, int count, CWaitProgressBar* progress, CPoint position) override;

private:
    int FindNearestFloat(const float* target) const;

    bool m_wide;
    int m_level;
};

class CReduceColor {
public:
    struct Params {
        int count = 256;
        uint8_t paletteMode = 1;  // 0 keep, 1 median cut, 2 registered palette
        bool sortByLuminance = true;
        bool protectBackground = false;
        bool palettePerPage = false;
        std::string palettePath;
        uint8_t ditherKind = 0;  // 0 none, 1 pattern, 2 error diffusion
        bool speed = false;
        bool wideDiffusion = false;
        int level = 70;
    };

    explicit CReduceColor(const Params& params, ReducePaletteReader reader = {})
        : m_params(params), m_reader(std::move(reader)) {}
    virtual ~CReduceColor() = default;

    // Shows why it refuses; an indexed document already within the count is
    // refused silently.
    bool Validate(const CRuvo2Data& data) const;
    // False with nothing changed when refused or when the palette file could
    // not be read.
    bool Execute(CRuvo2Data& data);
    const Params& GetParams() const { return m_params; }

private:
    using Table = std::vector<uint8_t>;
    bool Protecting() const { return m_protect; }
    int CountPageRows(const CPage& page) const;
    void AddPageColors(const CPage& page, const CRuvo2Palette* palette, CWaitProgressBar& progress);
    std::vector<uint8_t> SourceOf(const uint8_t* pixels, int bytesPerPixel, size_t cells,
                                  const CRuvo2Palette* palette) const;
    bool IsBackground(const uint8_t* pixel, int bytesPerPixel) const;
    Table MakePaletteEntry(const uint8_t* background) const;
    void ConvertPage(CPage& page, const Table* table, const CRuvo2Palette* pagePalette, int colorCount,
                     CWaitProgressBar& progress);
    void ConvertLayer(CLayer& layer, const uint8_t* palette, const CRuvo2Palette* pagePalette,
                      CWaitProgressBar& progress);
    void FixUpIndexes(uint8_t* pixels, size_t cells, const uint8_t* palette, const uint8_t* old, int oldBytes) const;
    void ApplyPalettes(CRuvo2Data& data, const std::vector<Table>& tables) const;

    Params m_params;
    ReducePaletteReader m_reader;
    std::unique_ptr<CReduceColorPalette> m_builder;
    std::unique_ptr<CReduceColorImage> m_mapper;
    uint8_t m_backgroundRgb[3] = {};  // blue, green, red
    int m_backgroundIndex = 0;
    int m_make = 0;
    bool m_protect = false;
};
