/*
 * Turns the images of an icon file into document data and a document page back into an icon image.
 * Reading parses the bytes into a CIconFile, asks GetIconImageLayout where an image's parts lie,
 * then decodes a PNG block or unpacks the bitmap block into a fresh one-layer document. Writing
 * flattens the current page, packs its rows bottom-up and marks background pixels in the AND mask.
 * Transparency travels as one extra palette colour: reading adds it for masked pixels, and writing
 * drops it again where the image then fits a smaller depth.
 */
#include "files/CSerializerImageIcon.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CDib.h"
#include "files/AlphaChannel.h"
#include "files/PngCodec.h"
#include "files/SerializerFunctions.h"
#include "platform/Bitmap.h"
#include "platform/CFile.h"

namespace {

using bitmap_le::Write16;

const char kDamaged[] = "ファイルが壊れているか、読み込めない形式です。";
const char kNothingToWrite[] = "保存する画像がありません。";
const char kAlphaQuestion[] =
    "このアイコンファイルには32ビット（アルファチャンネル付き）の画像が含まれてますが、\n"
    "RUVO2はアルファチャンネルに対応していないため、\n指定した加工を行ってから開きます。";

using CIconImage = CIconFile::CIconImage;

// The smallest icon depth that holds the colours: 2 give 1 bit, 3 to 16 give 4 bits, and 17
// already needs 8.
int IndexedDepth(int colorCount) { return colorCount <= 2 ? 1 : colorCount <= 16 ? 4 : 8; }

// The size is checked before the document is allocated, because it comes from the file. The
// decoder is switched to RGBA, and each row is flattened to the layer's three bytes per pixel.
bool PngBlockToData(const std::vector<uint8_t>& block, CRuvo2Data& data, std::string& errorText, int alphaMode) {
    CMemFile file(block.data(), block.size());
    CPngDecoder decoder(file);
    if (!decoder.ReadHeader()) {
        errorText = kDamaged;
        return false;
    }
    if (!CheckCanvasSize(decoder.GetWidth(), decoder.GetHeight(), &errorText)) return false;
    const int width = int(decoder.GetWidth()), height = int(decoder.GetHeight());
    decoder.SetRgba();
    const size_t rgbaRow = size_t(width) * 4;
    // The flattening below is told rows of width x 4 bytes, so a decoder that would deliver
    // another row size is refused before any pixel is read.
    if (decoder.GetRowBytes() != rgbaRow) {
        errorText = kDamaged;
        return false;
    }
    if (!CreateImageData(data, width, height, 24, 256, errorText)) return false;
    data.SetLoadDefaultPalette(true);
    uint8_t* pixels = data.GetCurrentPage()->GetEditLayer()->GetPixels();
    const size_t layerRow = size_t(width) * 3;
    CAlphaKeyCheck key(alphaMode);
    const bool ok = ReadPngFlattened(decoder, rgbaRow, pixels, layerRow, width, height, alphaMode, key);
    if (!ok) {
        errorText = kDamaged;
        return false;
    }
    KeepClearPixels(key, data);
    return true;
}

// The XOR bitmap's rows (bottom-up) into the layer's top-down rows.
void UnpackXorBitmap(const uint8_t* block, const IconImageLayout& in, CLayer& layer, int alphaMode,
                     CAlphaKeyCheck& key) {
    const int width = in.width, height = in.height;
    const ptrdiff_t stride = ptrdiff_t(in.xorStride);
    const ptrdiff_t dstStep = ptrdiff_t(width) * layer.GetBytesPerPixel();
    // The file's last stored row is the picture's top row, so unpacking starts there and steps
    // back by the stride. With 32 rows of 4 bytes it starts 124 bytes after xorOffset.
    const uint8_t* last = block + in.xorOffset + ptrdiff_t(height - 1) * stride;
    uint8_t* dst = layer.GetPixels();
    switch (in.bitCount) {
    case 1: CDib::Unpack1BitRows(dst, dstStep, width, height, last, -stride); break;
    case 4: CDib::Unpack4BitRows(dst, dstStep, width, height, last, -stride); break;
    case 16:
        if (in.fields565)
            CDib::Convert565RowsTo24Bit(dst, dstStep, width, height, last, -stride);
        else
            CDib::Convert555RowsTo24Bit(dst, dstStep, width, height, last, -stride);
        break;
    case 32: {
        std::vector<uint8_t> rgba(size_t(width) * 4);
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = last - ptrdiff_t(y) * stride;
            for (int x = 0; x < width; ++x) {
                // The file stores blue, green, red, alpha; the flattening takes red first, so
                // bytes 0 and 2 change places.
                rgba[size_t(x) * 4] = src[x * 4 + 2];
                rgba[size_t(x) * 4 + 1] = src[x * 4 + 1];
                rgba[size_t(x) * 4 + 2] = src[x * 4];
                rgba[size_t(x) * 4 + 3] = src[x * 4 + 3];
            }
            // The key check is given the same row before and after flattening, so it has to run
            // before the next row overwrites rgba.
            FlattenAlphaPixels(rgba.data(), dst + y * dstStep, size_t(width), alphaMode);
            key.Add(rgba.data(), dst + y * dstStep, size_t(width));
        }
        break;
    }
    // dstStep is the row without its padding, so the fill bytes at the end of a stored row are
    // left behind.
    default:  // 8 and 24 bits: the bytes as they are
        for (int y = 0; y < height; ++y) std::memcpy(dst + y * dstStep, last - ptrdiff_t(y) * stride, size_t(dstStep));
        break;
    }
}

bool BitmapBlockToData(const CIconImage& image, const IconImageLayout& in, CRuvo2Data& data, std::string& errorText,
                       int alphaMode) {
    // Width and height come from the file, so they are checked before anything is allocated from
    // them.
    if (!CheckCanvasSize(in.width, in.height, &errorText)) return false;
    const bool indexed = in.bitCount <= 8;
    const int colorCount = indexed ? in.colorCount : 256;
    // Masked pixels get a palette entry of their own, which needs a free index below 256. With 256
    // colours, or above 8 bits, the AND mask is not read.
    const bool maskColor = indexed && colorCount < 256 && image.HasMask();
    const int count = colorCount + (maskColor ? 1 : 0);
    // The depth follows the count including the mask colour: a 16-colour icon with a mask becomes
    // a 17-colour document of 8 bits. A 32-bit image becomes 24 bits, as its alpha is flattened
    // away.
    const int depth = indexed             ? IndexedDepth(count)
                      : in.bitCount == 16 ? (in.fields565 ? 16 : 15)
                      : in.bitCount == 32 ? 24
                                          : in.bitCount;
    if (!CreateImageData(data, in.width, in.height, depth, count, errorText)) return false;
    const uint8_t* block = image.GetBlock().data();
    CRuvo2Palette& palette = *data.GetCurrentPalette();
    if (indexed) {
        // Table entries are four bytes long, of which blue, green and red are taken.
        for (int i = 0; i < colorCount && i < palette.GetColorCount(); ++i)
            std::memcpy(palette.GetColor(i), block + in.tableOffset + size_t(i) * 4, 3);
        if (maskColor) {
            uint8_t* bgr = palette.GetColor(colorCount);
            bgr[0] = 128;
            bgr[1] = 128;
            bgr[2] = 0;
        }
        palette.RebuildColorTable();
    } else {
        data.SetLoadDefaultPalette(true);
    }
    CLayer& layer = *data.GetCurrentPage()->GetEditLayer();
    CAlphaKeyCheck key(alphaMode);
    UnpackXorBitmap(block, in, layer, alphaMode, key);
    if (maskColor) {
        for (int y = 0; y < in.height; ++y) {
            // The mask is stored bottom-up like the picture, one bit per pixel with the leftmost
            // in the highest bit: x = 10 is bit 0x20 of byte 1. This runs after unpacking, since
            // it overwrites the unpacked indices.
            const uint8_t* mask = block + in.andOffset + size_t(in.height - 1 - y) * in.andStride;
            uint8_t* row = layer.GetPixels() + size_t(y) * size_t(in.width);
            for (int x = 0; x < in.width; ++x)
                if (mask[x / 8] & (0x80 >> (x % 8))) row[x] = uint8_t(colorCount);
        }
        // Making the added colour the transparent background lets WriteTo turn these pixels back
        // into mask bits on saving.
        data.GetBackColor().m_index = uint8_t(colorCount);
        data.GetSaveOption().m_transparent = 1;
    }
    // Unpacking takes the indices from the file without comparing them with the colour count, so
    // this runs once both the picture and the mask have written the layer.
    if (indexed) CoverPaletteIndices(data, layer);
    if (in.bitCount == 32) KeepClearPixels(key, data);
    return true;
}

// Both sides are widened before multiplying: 65536 x 65536 would not fit in 32 bits.
uint64_t ImagePixels(const IconImageLayout& layout) { return uint64_t(layout.width) * uint64_t(layout.height); }

}  // namespace

bool IconImageToData(const CIconImage& image, CRuvo2Data& data, std::string& errorText, int alphaMode) {
    IconImageLayout layout;
    if (!GetIconImageLayout(image, layout)) {
        errorText = kDamaged;
        return false;
    }
    if (layout.png) return PngBlockToData(image.GetBlock(), data, errorText, alphaMode);
    return BitmapBlockToData(image, layout, data, errorText, alphaMode);
}

namespace {

// The pixel bits of one flattened row in the icon's packing.
void PackIconRow(const uint8_t* in, int width, int bits, int trueDepth, uint8_t* out) {
    // Pixels of 1 and 4 bits are ORed in from the high end, so out must start zeroed. At 4 bits, x
    // = 3 goes to the low half of byte 1.
    switch (bits) {
    case 1:
    case 4: {
        const int perByte = 8 / bits, mask = (1 << bits) - 1;
        for (int x = 0; x < width; ++x) out[x / perByte] |= uint8_t((in[x] & mask) << (8 - bits * (x % perByte + 1)));
        break;
    }
    case 8: std::memcpy(out, in, size_t(width)); break;
    case 16:
        for (int x = 0; x < width; ++x, in += 3) {
            const int b = in[0], g = in[1], r = in[2];
            // Blue 0, green 128, red 255 packs to 0x7E00 with five bits of green and to 0xFC00
            // with six.
            Write16(out + 2 * x, trueDepth == 15 ? uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
                                                 : uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)));
        }
        break;
    default: std::memcpy(out, in, size_t(width) * 3); break;
    }
}

// The search stops short of the entry about to be dropped, so the index returned stays valid in
// the shortened table. Returns -1 when there is no black.
int FirstBlackEntry(const CRuvo2Palette& palette, int before) {
    for (int i = 0; i < before && i < palette.GetColorCount(); ++i) {
        const uint8_t* bgr = palette.GetColor(i);
        if (bgr[0] == 0 && bgr[1] == 0 && bgr[2] == 0) return i;
    }
    return -1;
}

}  // namespace

bool DataToIconImage(const CRuvo2Data& data, CIconImage& image, bool transparent) {
    const CPage* page = data.GetCurrentPage();
    if (!page || page->GetWidth() <= 0 || page->GetHeight() <= 0) return false;
    const int width = page->GetWidth(), height = page->GetHeight();
    const CRuvo2Palette* palette = data.GetPagePalette(data.GetCurrentPageIndex());
    const bool indexed = data.GetBitDepth() <= 8;
    if (indexed && !palette) return false;
    int count = indexed ? std::clamp(data.GetColorCount(), 1, 256) : 0;
    int bits = indexed ? IndexedDepth(count) : data.GetBitDepth();
    const int back = data.GetBackColor().m_index;
    // A 17- or 3-colour document whose last colour is the transparent one
    // fits the 16- or 2-colour icon with the mask, its pixels drawn black.
    int dropped = -1, black = -1;
    if (indexed && transparent && ((count == 17 && back == 16) || (count == 3 && back == 2))) {
        // Windows ANDs the mask with the screen and then XORs the picture, so masked pixels must
        // be black to leave the screen unchanged. Without a black among the remaining colours
        // nothing is dropped, and 17 colours are stored at 8 bits.
        black = FirstBlackEntry(*palette, count - 1);
        if (black >= 0) {
            dropped = back;
            --count;
            bits = IndexedDepth(count);
        }
    }
    if (!image.Create(width, height, bits, count)) return false;
    IconImageLayout layout;
    if (!GetIconImageLayout(image, layout)) return false;

    const int bpp = page->GetBytesPerPixel();
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(bpp));
    if (!FlattenVisibleLayers(pixels.data(), width, *page, kFlattenAllLayers, data.GetBackColor())) return false;
    uint8_t* block = image.GetBlock().data();
    if (indexed) {
        const std::vector<RGBQUAD> table = PaletteToColorTable(*palette, count, size_t(count));
        for (int i = 0; i < count; ++i) {
            // When the background colour stays in the table, its entry is written as black instead
            // of its pixels being changed. That alters no opaque pixel, because every pixel of
            // that index is masked.
            const bool clear = transparent && dropped < 0 && i == back;
            uint8_t* entry = block + layout.tableOffset + size_t(i) * 4;
            entry[0] = clear ? 0 : table[size_t(i)].rgbBlue;
            entry[1] = clear ? 0 : table[size_t(i)].rgbGreen;
            entry[2] = clear ? 0 : table[size_t(i)].rgbRed;
        }
    }
    const RGBTRIPLE backRgb = data.GetBackColor().m_color;
    const size_t rowBytes = size_t(width) * size_t(bpp);
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = pixels.data() + size_t(y) * rowBytes;
        uint8_t* mask = block + layout.andOffset + size_t(height - 1 - y) * layout.andStride;
        std::memcpy(row.data(), in, rowBytes);
        for (int x = 0; transparent && x < width; ++x) {
            uint8_t* p = row.data() + size_t(x) * size_t(bpp);
            // Indexed pages compare the index, so another entry of the same colour stays opaque;
            // true-colour pages compare the colour itself.
            const bool clear = indexed
                                   ? p[0] == back
                                   : p[0] == backRgb.rgbtBlue && p[1] == backRgb.rgbtGreen && p[2] == backRgb.rgbtRed;
            if (!clear) continue;
            mask[x / 8] |= uint8_t(0x80 >> (x % 8));
            // The dropped index must be replaced before packing: 16 cut to four bits would become
            // colour 0, whatever that colour is.
            if (indexed && dropped >= 0) p[0] = uint8_t(black);
            if (!indexed) p[0] = p[1] = p[2] = 0;
        }
        PackIconRow(row.data(), width, layout.bitCount, data.GetBitDepth(),
                    block + layout.xorOffset + size_t(height - 1 - y) * layout.xorStride);
    }
    return true;
}

bool CSerializerImageIcon::ReadFromBytes(const uint8_t* file, size_t size, CRuvo2Data& data) {
    m_errorText.clear();
    CIconFile icon;
    if (!icon.ReadFromBytes(file, size)) {
        m_errorText = icon.GetErrorText();
        return false;
    }
    int best = -1;
    uint64_t bestSize = 0;
    for (int i = 0; i < icon.GetImageCount(); ++i) {
        IconImageLayout layout;
        if (!GetIconImageLayout(icon.GetImage(i), layout)) continue;
        // Depth counts as much as area: 32 x 32 at 32 bits gives 32768 and beats 48 x 48 at 8 bits
        // with 18432. Images without a usable layout are passed over.
        const uint64_t size = ImagePixels(layout) * uint64_t(layout.bitCount);
        if (best < 0 || size > bestSize) {
            best = i;
            bestSize = size;
        }
    }
    if (best < 0) {
        m_errorText = kDamaged;
        return false;
    }
    return IconImageToData(icon.GetImage(best), data, m_errorText, kAlphaBlendWhite);
}

bool CSerializerImageIcon::ReadAll(const std::string& path, CRuvo2Data& data, const FurtherImage& further) {
    // Loads the whole file into memory; the path is handed on just to name the further documents.
    m_errorText.clear();
    CFile file;
    if (!OpenFileForReading(file, path)) {
        m_errorText = GetOpenFailedText(path);
        return false;
    }
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    if (!ReadWholeFile(file, bytes, size, m_errorText)) return false;
    return ReadAllFromBytes(bytes.get(), size, path, data, further);
}

// The first image fills data and decides success; later ones go to further as documents of their
// own. Layouts are gathered beforehand, so the alpha question comes before any decoding and its
// answer serves the whole file.
bool CSerializerImageIcon::ReadAllFromBytes(const uint8_t* file, size_t size, const std::string& path, CRuvo2Data& data,
                                            const FurtherImage& further) {
    m_errorText.clear();
    CIconFile icon;
    if (!icon.ReadFromBytes(file, size)) {
        m_errorText = icon.GetErrorText();
        return false;
    }
    std::vector<IconImageLayout> layouts(size_t(icon.GetImageCount()));
    std::vector<bool> sound(layouts.size());
    bool anyAlpha = false;
    for (size_t i = 0; i < layouts.size(); ++i) {
        sound[i] = GetIconImageLayout(icon.GetImage(int(i)), layouts[i]);
        anyAlpha = anyAlpha || (sound[i] && layouts[i].bitCount == 32);
    }
    int mode = -1;
    if (anyAlpha) {
        mode = AskAlphaChannelMode(kAlphaQuestion, m_question);
        // The error text is still empty here, which is how a caller can tell a cancel from a
        // failure.
        if (mode < 0) return false;  // cancelled: nothing to report
    }
    // Every image counts against one budget, so a small file of many large
    // entries cannot make the reader allocate without end.
    uint64_t budget = kMaxFilePixels;
    if (!IconImageToData(icon.GetImage(0), data, m_errorText, mode)) return false;
    // The first image is loaded whatever its size; the min keeps the unsigned budget from
    // wrapping, leaving 0 for the others.
    budget -= std::min(budget, ImagePixels(layouts[0]));
    const std::filesystem::path name(path);
    const std::string stem = name.stem().string(), extension = name.extension().string();
    for (size_t j = 1; j < layouts.size() && further; ++j) {
        // An image over the remaining budget is skipped rather than ending the loop, so a smaller
        // one after it can still open.
        if (!sound[j] || ImagePixels(layouts[j]) > budget) continue;
        budget -= ImagePixels(layouts[j]);
        auto image = std::make_unique<CRuvo2Data>();
        std::string ignored;
        // A further image that fails is left out silently. The number is the position in the file,
        // so skipped images leave gaps: the third image of app.ico is named app_(2).ico.
        if (IconImageToData(icon.GetImage(int(j)), *image, ignored, mode))
            further(std::move(image), stem + "_(" + std::to_string(j) + ")" + extension);
    }
    return true;
}

bool CSerializerImageIcon::Write(const std::string& path, CRuvo2Data& data) {
    return WriteImageFileSafely(*this, path, [&](CFile& file) { return WriteTo(file, data); });
}

bool CSerializerImageIcon::WriteTo(CFile& file, const CRuvo2Data& data) {
    m_errorText.clear();
    auto image = std::make_unique<CIconImage>();
    // The mask is written just when the document's save option asks for transparency, the same
    // option that reading a masked indexed icon switches on.
    if (!DataToIconImage(data, *image, data.GetSaveOption().m_transparent != 0)) {
        m_errorText = kNothingToWrite;
        return false;
    }
    CIconFile icon;
    icon.AddImage(std::move(image));
    if (icon.WriteTo(file)) return true;
    m_errorText = icon.GetErrorText();
    return false;
}
