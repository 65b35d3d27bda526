#pragma once
// Routines shared by the formats: the canvas-size check of the readers, the
// flattening of a page into one bitmap (thumbnails, the exporter, the simple
// image) and small path helpers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CanvasLimits.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"

class CDibSection;
class CFile;
class CLayer;
class CSerializer;
class CSerializerImage;
class CDrawBackColorInfo;
class CPage;
class CRuvo2Data;
class CRuvo2Palette;

// True when 1 <= width <= limit and 1 <= height <= limit; otherwise the
// message goes into *errorText when given. Without limits, the loaded ones.
bool CheckCanvasSize(int64_t width, int64_t height, const CanvasLimits& limits, std::string* errorText);
bool CheckCanvasSize(int64_t width, int64_t height, std::string* errorText);
// The pixels one file may bring in all its layers, pages and images
// together; a damaged header must not make the reader allocate gigabytes.
constexpr uint64_t kMaxFilePixels = uint64_t(1) << 30;
// True when count planes of width x height fit kMaxFilePixels; otherwise the
// canvas-limit message goes into *errorText when given.
bool CheckPixelBudget(uint64_t count, int64_t width, int64_t height, std::string* errorText);

// Which layers a flattening draws.
enum : int { kFlattenEditLayer = 0, kFlattenVisibleLayers = 1, kFlattenAllLayers = 2 };

// Draws layers of the page into dst (the page's size and bytes per pixel; the
// pitch counts pixels and may be negative for bottom-up rows, dst then being
// the last row). The top layer ends up on top; pixels of the background
// colour (the transparent colour) let the layers below show through.
bool FlattenVisibleLayers(uint8_t* dst, int pitch, const CPage& page, int layerChoice,
                          const CDrawBackColorInfo& backColor);
// The first count colours of the palette (at most its own count; none
// without colour tables) as a colour table, filled up with black to
// tableSize entries when that is larger.
std::vector<RGBQUAD> PaletteToColorTable(const CRuvo2Palette& palette, int count, size_t tableSize = 0);
// A new 8-bit (indexed) or 24-bit section of the page with the layers of the
// choice (kFlatten...) merged.
bool DrawPageToDib(CDibSection& dib, const CPage& page, const CRuvo2Palette* palette,
                   const CDrawBackColorInfo& backColor, int layerChoice = kFlattenVisibleLayers);
// The same for the data's current page and palette.
bool DrawDataToDib(CDibSection& dib, const CRuvo2Data& data, int layerChoice = kFlattenVisibleLayers);
// The 24-bit thumbnail bitmap of the size.
bool CreateThumbnailBitmap(CDibSection& bitmap, CSize size);
// Stretches a section into the thumbnail bitmap, averaging the pixels each
// target pixel covers (smooth) or taking the nearest (sharp cells).
void StretchToThumbnail(CDibSection& bitmap, const CDibSection& source, bool smooth);

// Opens a regular file for reading, denying writes to others (a pipe or a
// device is refused: reading it could block or never end).
bool OpenFileForReading(CFile& file, const std::string& path);
// CRuvo2Data::Create with one page of one layer and one palette; false with
// a message in errorText (also when the pixels could not be allocated).
bool CreateImageData(CRuvo2Data& data, int width, int height, int bitDepth, int colorCount, std::string& errorText);

// A format whose thumbnail is not the read-and-flatten one of the image
// formats (palette swatches, a format that can load its files faster).
class IThumbnailSource {
public:
    virtual ~IThumbnailSource() = default;
    virtual bool MakeThumbnail(const std::string& path, CDibSection& bitmap, CSize box) = 0;
};
// A 24-bit picture of the file that fits the box (0 x 0: the image's own
// size), made by the format; false, with the bitmap untouched, when none can
// be made. Shows no windows, so it may run on a worker thread.
bool MakeThumbnail(CSerializer& format, const std::string& path, CDibSection& bitmap, CSize box);
// The image formats' thumbnail: the file read (not interactive) into a
// temporary document whose current page is drawn, scaled down to fit.
bool MakeImageThumbnail(CSerializerImage& format, const std::string& path, CDibSection& bitmap, CSize box);

// Writes through a temporary file beside the target that replaces it only
// when the writer returns true. On failure the format's error text says why:
// the writer's own text when it set one, else the file layer's.
bool WriteImageFileSafely(CSerializer& format, const std::string& path, const std::function<bool(CFile&)>& writer);

// Reads a whole open file into memory (at most 0xFFFFFFFF bytes); false with
// the reader's message in errorText.
bool ReadWholeFile(CFile& file, std::vector<uint8_t>& bytes, std::string& errorText);
// The same into a buffer that is not cleared first, so a large file is not
// written twice before it is read.
bool ReadWholeFile(CFile& file, std::unique_ptr<uint8_t[]>& bytes, size_t& size, std::string& errorText);
// Widens the current palette to 256 colours when a pixel of the indexed layer
// names an entry past the colour count, so no pixel points outside it.
void CoverPaletteIndices(CRuvo2Data& data, const CLayer& layer);
