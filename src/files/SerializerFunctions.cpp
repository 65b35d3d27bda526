/*
 * Holds the helpers that file formats share: size checks, flattening a page's layers, thumbnails,
 * reading files whole and setting up documents. An image thumbnail runs through most of them:
 * MakeThumbnail picks the way by the format's interfaces, MakeImageThumbnail reads the document,
 * DrawDataToDib flattens its current page with the palette that page is shown with, and
 * StretchToThumbnail scales the result. The helpers keep no state between calls; failures come
 * back as false, some with a text for the user.
 */
#include "files/SerializerFunctions.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "core/CBaseDataPtrArray.h"
#include "core/CDrawBackColorInfo.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImage.h"
#include "core/NumericFunctions.h"
#include "engine/CDibSection.h"
#include "engine/LayerSection.h"
#include "files/CSerializerPalette.h"
#include "palette/IPaletteFileReader.h"
#include "palette/PaletteFileHelpers.h"
#include "platform/CFile.h"

namespace {
const char kCanvasTooLarge[] = "キャンバスサイズが上限を超えています。";
const char kCanvasAbnormal[] = "キャンバスサイズが異常です。";

// The indices run from the top layer to the bottom one, as FlattenVisibleLayers expects. No edit
// layer gives an empty list, and a choice other than the two named ones takes all layers.
std::vector<int> CollectLayers(const CPage& page, int layerChoice) {
    std::vector<int> indices;
    switch (layerChoice) {
    case kFlattenEditLayer:
        if (page.GetEditLayer()) indices.push_back(page.GetEditLayerIndex());
        break;
    case kFlattenVisibleLayers: page.GetVisibleLayers(indices); break;
    default:
        for (int i = 0; i < page.GetLayerCount(); ++i) indices.push_back(i);
        break;
    }
    return indices;
}

// Flattening copies rows by the page's width and pixel size without looking at the layer again, so
// a layer that differs would be read out of step or past its end.
bool LayerFits(const CLayer* layer, const CPage& page) {
    return layer && layer->HasPixels() && layer->GetWidth() == page.GetWidth() &&
           layer->GetHeight() == page.GetHeight() && layer->GetBytesPerPixel() == page.GetBytesPerPixel();
}
}  // namespace

bool CheckCanvasSize(int64_t width, int64_t height, const CanvasLimits& limits, std::string* errorText) {
    const char* message = nullptr;
    // The upper limits are tested first, so a width of 0 with too great a height is reported as
    // too large.
    if (width > limits.width || height > limits.height)
        message = kCanvasTooLarge;
    else if (width < 1 || height < 1)
        message = kCanvasAbnormal;
    if (!message) return true;
    if (errorText) *errorText = message;
    return false;
}

bool CheckCanvasSize(int64_t width, int64_t height, std::string* errorText) {
    return CheckCanvasSize(width, height, GetCanvasLimits(), errorText);
}

bool CheckPixelBudget(uint64_t count, int64_t width, int64_t height, std::string* errorText) {
    const uint64_t plane = uint64_t(std::max<int64_t>(width, 0)) * uint64_t(std::max<int64_t>(height, 0));
    // Dividing the limit avoids a product of count and plane that could overflow. If the limit
    // were 1000 and the plane 300, 1000 / 300 = 3 would let 3 planes pass and refuse 4. An empty
    // plane passes here; refusing such sizes is CheckCanvasSize's part.
    if (plane == 0 || count <= kMaxFilePixels / plane) return true;
    if (errorText) *errorText = kCanvasTooLarge;
    return false;
}

// Paints from the bottom layer upwards. dst is the first byte of the top row, and pitch counts
// pixels and may be negative for bitmaps stored bottom-up. The checks come before the first write,
// so dst is untouched when the result is false.
bool FlattenVisibleLayers(uint8_t* dst, int pitch, const CPage& page, int layerChoice,
                          const CDrawBackColorInfo& backColor) {
    const int bpp = page.GetBytesPerPixel();
    if (bpp != 1 && bpp != 3) return false;
    const int width = page.GetWidth();
    const int height = page.GetHeight();
    const size_t rowBytes = size_t(width) * size_t(bpp);
    // Signed, so that a negative pitch survives: -8 pixels of 3 bytes are -24 bytes a row.
    const ptrdiff_t dstPitch = ptrdiff_t(pitch) * bpp;
    const std::vector<int> indices = CollectLayers(page, layerChoice);
    for (int index : indices)
        if (!LayerFits(page.GetLayer(index), page)) return false;
    // With nothing to show, the output becomes index 0 or black; the back colour is not used for
    // it.
    if (indices.empty()) {
        for (int y = 0; y < height; ++y) std::memset(dst + y * dstPitch, 0, rowBytes);
        return true;
    }
    // The bottom layer is copied whole, back-coloured pixels included, because nothing lies under
    // it to show through.
    const uint8_t* bottom = page.GetLayer(indices.back())->GetPixels();
    for (int y = 0; y < height; ++y) std::memcpy(dst + y * dstPitch, bottom + y * rowBytes, rowBytes);
    const bool chips = page.HasChipMap();
    const uint8_t backIndex = backColor.m_index;
    const uint8_t back[3] = {backColor.m_color.rgbtBlue, backColor.m_color.rgbtGreen, backColor.m_color.rgbtRed};
    // Starts just above the bottom layer: with 3 layers n runs 1, 0, and with a single layer the
    // body is never entered.
    for (size_t n = indices.size() - 1; n-- > 0;) {
        const uint8_t* src = page.GetLayer(indices[n])->GetPixels();
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = src + y * rowBytes;
            uint8_t* out = dst + y * dstPitch;
            if (bpp == 1) {
                for (int x = 0; x < width; ++x) {
                    // With a chip map the low four bits decide, so 0x20 is transparent and 0x21 is
                    // not, and the back colour's index plays no part.
                    const bool transparent = chips ? (in[x] & 0x0F) == 0 : in[x] == backIndex;
                    if (!transparent) out[x] = in[x];
                }
            } else {
                for (int x = 0; x < width; ++x, in += 3, out += 3)
                    if (in[0] != back[0] || in[1] != back[1] || in[2] != back[2]) std::memcpy(out, in, 3);
            }
        }
    }
    return true;
}

std::vector<RGBQUAD> PaletteToColorTable(const CRuvo2Palette& palette, int count, size_t tableSize) {
    // The count is held to what the palette has. A table larger than that is filled up with black:
    // 16 colours with a tableSize of 256 leave 240 black entries.
    const size_t used = palette.HasTables() ? size_t(std::clamp(count, 0, palette.GetColorCount())) : 0;
    std::vector<RGBQUAD> table(std::max(used, tableSize), RGBQUAD{0, 0, 0, 0});
    for (size_t i = 0; i < used; ++i) {
        const uint8_t* bgr = palette.GetColor(int(i));
        table[i] = RGBQUAD{bgr[0], bgr[1], bgr[2], 0};
    }
    return table;
}

bool DrawPageToDib(CDibSection& dib, const CPage& page, const CRuvo2Palette* palette,
                   const CDrawBackColorInfo& backColor, int layerChoice) {
    if (!CreateLayerSection(dib, page.GetWidth(), page.GetHeight(), page.GetBitDepth(), palette)) return false;
    // Row 0 is the top row and lies last in memory, so the pitch is negated to walk towards the
    // following rows.
    return FlattenVisibleLayers(dib.GetRow(0), -dib.GetRowWidth(), page, layerChoice, backColor);
}

bool DrawDataToDib(CDibSection& dib, const CRuvo2Data& data, int layerChoice) {
    const CPage* page = data.GetCurrentPage();
    if (!page) return false;
    // The palette the page is shown with: with a palette per page that is
    // its own, not the current one.
    return DrawPageToDib(dib, *page, data.GetPagePalette(data.GetCurrentPageIndex()), data.GetBackColor(),
                         layerChoice);
}

bool CreateThumbnailBitmap(CDibSection& bitmap, CSize size) { return bitmap.CreateEx(size.cx, size.cy, 24); }

void StretchToThumbnail(CDibSection& bitmap, const CDibSection& source, bool smooth) {
    const CDibSection* src24 = &source;
    CDibSection converted;
    // Means can only be taken of colours; the mean of two palette indices would be an unrelated
    // entry.
    if (source.GetBits() != 24) {
        if (!converted.CreateEx(source.GetWidth(), source.GetHeight(), 24)) return;
        converted.CopyFrom(source);
        src24 = &converted;
    }
    const int dw = bitmap.GetWidth(), dh = bitmap.GetHeight();
    const int sw = src24->GetWidth(), sh = src24->GetHeight();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // Each target pixel takes the mean of the source pixels it covers (at
    // least the one under its corner), so a flat area stays flat.
    auto span = [](int i, int target, int from) {
        // The product is formed in 64 bits so that large sizes do not overflow. From 10 to 4
        // pixels, target 1 covers 2 up to but not including 5; from 2 to 4, target 0 would cover
        // nothing and is widened to source pixel 0.
        const int first = int(int64_t(i) * from / target);
        const int end = int(int64_t(i + 1) * from / target);
        return std::pair<int, int>(first, std::max(end, first + 1));
    };
    for (int y = 0; y < dh; ++y) {
        // Without smoothing only y0 is used, and the second value is a filler.
        const auto [y0, y1] = smooth ? span(y, dh, sh) : std::pair<int, int>(int(int64_t(y) * sh / dh), 0);
        uint8_t* out = bitmap.GetRow(y);
        for (int x = 0; x < dw; ++x, out += 3) {
            if (!smooth) {
                // The division comes before the factor 3, so the offset falls on a pixel's first
                // byte: x = 1 from 10 to 4 pixels gives pixel 2, byte 6.
                std::memcpy(out, src24->GetRow(y0) + int64_t(x) * sw / dw * 3, 3);
                continue;
            }
            const auto [x0, x1] = span(x, dw, sw);
            uint64_t sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* in = src24->GetRow(sy) + x0 * 3;
                for (int sx = x0; sx < x1; ++sx, in += 3)
                    for (int k = 0; k < 3; ++k) sum[k] += in[k];
            }
            const uint64_t count = uint64_t(y1 - y0) * uint64_t(x1 - x0);
            // Adding half the count rounds to nearest: a sum of 7 over 2 pixels gives 4 instead of
            // 3.
            for (int k = 0; k < 3; ++k) out[k] = uint8_t((sum[k] + count / 2) / count);
        }
    }
}

bool OpenFileForReading(CFile& file, const std::string& path) {
    std::error_code ec;
    // Turns away folders and missing paths before opening; with the error code passed in, a failed
    // query gives false instead of an exception.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    return file.Open(path, CFile::modeRead | CFile::shareDenyWrite);
}

bool CreateImageData(CRuvo2Data& data, int width, int height, int bitDepth, int colorCount, std::string& errorText) {
    // Cleared first, so that a text found after the failure is known to come from Create;
    // otherwise lack of memory is assumed.
    errorText.clear();
    if (data.Create(width, height, bitDepth, colorCount, 0, true, &errorText)) return true;
    if (errorText.empty()) errorText = "メモリが不足しています。";
    return false;
}

bool MakeThumbnail(CSerializer& format, const std::string& path, CDibSection& bitmap, CSize box) {
    // The order matters for a format with several of these interfaces: its own thumbnail wins over
    // the palette swatch, and that over reading the full image.
    if (auto* source = dynamic_cast<IThumbnailSource*>(&format)) return source->MakeThumbnail(path, bitmap, box);
    // The palette formats live below this folder; their swatch is drawn here.
    if (auto* reader = dynamic_cast<IPaletteFileReader*>(&format)) {
        CBaseDataPtrArray palettes;
        return reader->Read(path, palettes, false) && MakePaletteSwatchThumbnail(palettes, bitmap, box);
    }
    if (auto* image = dynamic_cast<CSerializerImage*>(&format)) return MakeImageThumbnail(*image, path, bitmap, box);
    return false;
}

bool MakeImageThumbnail(CSerializerImage& format, const std::string& path, CDibSection& bitmap, CSize box) {
    CRuvo2Data data;
    if (!format.Read(path, data, false)) return false;
    CDibSection page;
    if (!DrawDataToDib(page, data)) return false;
    const SIZE imageSize{page.GetWidth(), page.GetHeight()};
    RECT fitted{0, 0, imageSize.cx, imageSize.cy};
    // A box without a positive width and height sets no limit, and the thumbnail keeps the page's
    // size.
    if (box.cx > 0 && box.cy > 0) FitSizeInRect(&fitted, RECT{0, 0, box.cx, box.cy}, imageSize, false);
    CDibSection thumbnail;
    if (!CreateThumbnailBitmap(thumbnail, CSize(fitted.right - fitted.left, fitted.bottom - fitted.top))) return false;
    StretchToThumbnail(thumbnail, page, true);
    // The caller's bitmap is touched only in this last step, so an earlier failure leaves it as it
    // was.
    return bitmap.Attach(thumbnail);
}

bool WriteImageFileSafely(CSerializer& format, const std::string& path, const std::function<bool(CFile&)>& writer) {
    return palettefile::WriteSafely(format, path, palettefile::kCreateFailed, writer);
}

namespace {

// Reads the whole file into the buffer allocate gives for its length.
bool ReadAllInto(CFile& file, const std::function<uint8_t*(size_t)>& allocate, size_t& size, std::string& errorText) {
    size = 0;
    try {
        const uint64_t length = file.GetLength();
        // The read below takes a 32-bit count, so a longer file would have its length cut.
        if (length > UINT32_MAX) {
            errorText = "ファイルが大きすぎるため読み込むことができません。";
            return false;
        }
        uint8_t* buffer = allocate(size_t(length));
        // The length is that of the whole file while reading starts at the current position, so
        // the file must stand at its beginning, or the read comes up short and fails.
        if (file.Read(buffer, uint32_t(length)) != length) {
            errorText = "ファイルの読み込みに失敗しました。";
            return false;
        }
        // Set after the complete read, so size stays 0 on failure even when the buffer has already
        // been allocated.
        size = size_t(length);
    } catch (const std::bad_alloc&) {
        errorText = "メモリが不足しています。";
        return false;
    } catch (const CFileException&) {
        errorText = "ファイルの読み込みに失敗しました。";
        return false;
    }
    return true;
}

}  // namespace

bool ReadWholeFile(CFile& file, std::vector<uint8_t>& bytes, std::string& errorText) {
    bytes.clear();
    size_t size = 0;
    return ReadAllInto(
        file,
        [&](size_t length) {
            bytes.resize(length);
            return bytes.data();
        },
        size, errorText);
}

bool ReadWholeFile(CFile& file, std::unique_ptr<uint8_t[]>& bytes, size_t& size, std::string& errorText) {
    bytes.reset();
    return ReadAllInto(
        file,
        [&](size_t length) {
            // Skips the zero fill that the vector version pays for, as the read overwrites the
            // bytes anyway. An empty file still gets one byte, so success gives a non-null buffer
            // with size 0.
            bytes = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(length, 1));
            return bytes.get();
        },
        size, errorText);
}

void CoverPaletteIndices(CRuvo2Data& data, const CLayer& layer) {
    const uint8_t* pixels = layer.GetPixels();
    if (!pixels || layer.GetPixelBytes() == 0) return;
    const uint8_t top = *std::max_element(pixels, pixels + layer.GetPixelBytes());
    // Nothing changes while the highest index used has a colour. With 16 colours, index 15 returns
    // here, whereas index 20 extends the palette to 256, the new entries black.
    if (top < data.GetColorCount()) return;
    const uint8_t black[3] = {0, 0, 0};
    data.GetCurrentPalette()->SetColorCount(256, black);
    // The colour table is rebuilt after the count has changed, and the document's own count must
    // follow, so that palette and document agree on 256.
    data.GetCurrentPalette()->RebuildColorTable();
    data.SetColorCount(256);
}
