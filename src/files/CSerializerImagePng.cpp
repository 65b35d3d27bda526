/*
 * Reads and writes PNG images through CPngDecoder and CPngEncoder, both for documents and for the
 * DIB sections behind the program's own pictures. ReadFrom checks signature, header and size,
 * creates the document, sets its palette and transparency, and only then decodes rows straight
 * into the layer, or through ReadPngFlattened when the file has an alpha channel. WriteTo sends
 * header, rows and end in that order from the edit layer of the current page. The DIB loaders
 * share DecodePngToDib, which takes fewer colour types and differs between callers only in the
 * size limits.
 */
#include "files/CSerializerImagePng.h"

#include <algorithm>
#include <vector>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/IResourceProvider.h"
#include "engine/CDibSection.h"
#include "files/AlphaChannel.h"
#include "files/CPageWarmer.h"
#include "files/PngCodec.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"
#include "platform/Host.h"

namespace {
const char kNotPng[] = "PNGファイルではありません。";
const char kOpenFailed[] = "ファイルをオープン出来ませんでした。";
const char kCreateFailed[] = "PNG構造体を作成出来ませんでした。";
const char kInitFailed[] = "PNG構造体を初期化出来ませんでした。";
const char kDeepImage[] = "8ビットを超えるPNG画像には現在対応していません。";
const char kColorType[] = "このカラータイプには対応していません。";
const char kAlphaQuestion[] =
    "このファイルはアルファチャンネル付きPNG形式ですが、\nRUVO2はアルファチャンネルに対応していないため、\n"
    "指定した加工を行ってから開きます。";
const char kReadError[] = "PNGファイル読み込み中にエラーが発生しました。\n原文：";
const char kWriteInitFailed[] = "PNG構造体の初期化に失敗しました。";
const char kWriteError[] = "PNGファイル書き込み中にエラーが発生しました。\n原文：";
const char kNothingToWrite[] = "保存する画像がありません。";

// Looks at the first four bytes and then puts the position back, whatever the result, because the
// decoder must start at the signature itself.
bool HasPngSignature(CFile& file) {
    const uint64_t start = file.GetPosition();
    uint8_t signature[4] = {};
    const bool ok = file.Read(signature, 4) == 4 && png_sig_cmp(signature, 0, 4) == 0;
    file.Seek(int64_t(start), CFile::begin);
    return ok;
}

// A palette image can hold indices past its PLTE; the document's pixels must
// stay inside its palette, so such a palette grows to 256 entries (black).
void SetPalette(CRuvo2Palette& palette, const std::vector<png_color>& colors) {
    // Stops at the shorter of the two lists. The growing is not done here: it has to wait for the
    // pixels, so ReadFrom calls CoverPaletteIndices after decoding.
    for (size_t i = 0; i < colors.size() && int(i) < palette.GetColorCount(); ++i) {
        uint8_t* bgr = palette.GetColor(int(i));
        bgr[0] = colors[i].blue;
        bgr[1] = colors[i].green;
        bgr[2] = colors[i].red;
    }
    palette.RebuildColorTable();
}

// Entry i becomes grey level i, so a decoded grey value serves directly as an index. The palette
// must have 256 entries, which ReadFrom ensures by leaving colorCount at 256 for grey files.
void SetGreyPalette(CRuvo2Palette& palette) {
    for (int i = 0; i < 256; ++i) {
        uint8_t* bgr = palette.GetColor(i);
        bgr[0] = bgr[1] = bgr[2] = uint8_t(i);
    }
    palette.RebuildColorTable();
}

bool ReadRows(CPngDecoder& decoder, uint8_t* pixels, size_t rowBytes, int height) {
    // An interlaced image arrives in several passes that come back to the same rows, so the
    // decoder needs the addresses of the whole image at once. Other files are read one row at a
    // time.
    if (decoder.IsInterlaced()) {
        std::vector<uint8_t*> rows(static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) rows[size_t(y)] = pixels + size_t(y) * rowBytes;
        return decoder.ReadImage(rows.data());
    }
    CPageWarmer warmer(pixels, rowBytes * size_t(height));
    for (int y = 0; y < height; ++y) {
        // The warmer is given the end offset of the row about to be decoded, so this call must
        // come before ReadRow writes there.
        warmer.Reach(size_t(y + 1) * rowBytes);
        if (!decoder.ReadRow(pixels + size_t(y) * rowBytes)) return false;
    }
    return true;
}

// One row of the document's pixels in the file's packing.
void PackRow(const uint8_t* in, int width, int bitDepth, uint8_t* out) {
    if (bitDepth == 8) {
        std::copy(in, in + width, out);
        return;
    }
    // The packing works for depths that divide 8. At depth 4 a byte takes two pixels, and 3
    // followed by 10 gives 0x3A.
    const int perByte = 8 / bitDepth;
    const uint8_t mask = uint8_t((1 << bitDepth) - 1);
    // The loop below only ORs bits in, so bytes left from the previous row must be cleared first.
    // The count rounds up: 9 pixels at depth 1 take 2 bytes.
    std::fill(out, out + (width + perByte - 1) / perByte, uint8_t(0));
    for (int x = 0; x < width; ++x) {
        // The leftmost pixel goes to the highest bits: at depth 1, x = 10 has place 2 in byte 1
        // and is shifted by 8 - 3 = 5.
        const int shift = 8 - bitDepth * (x % perByte + 1);
        out[x / perByte] |= uint8_t((in[x] & mask) << shift);
    }
}
}  // namespace

std::string CSerializerImagePng::GetOpenFailedText(const std::string& path) const {
    return IsPngFile(path) ? kOpenFailed : kNotPng;
}

bool CSerializerImagePng::ReadFrom(CFile& file, CRuvo2Data& data, bool interactive) {
    m_errorText.clear();
    if (!HasPngSignature(file)) {
        m_errorText = kNotPng;
        return false;
    }
    CPngDecoder decoder(file);
    if (!decoder.ReadHeader()) {
        // Only the last case has a decoder message to append; creation failures 1 and 2 have fixed
        // texts of their own.
        m_errorText = decoder.GetCreateFailure() == 1   ? kCreateFailed
                      : decoder.GetCreateFailure() == 2 ? kInitFailed
                                                        : kReadError + decoder.GetError();
        return false;
    }
    if (decoder.GetBitDepth() > 8) {
        m_errorText = kDeepImage;
        return false;
    }
    if (!CheckCanvasSize(decoder.GetWidth(), decoder.GetHeight(), &m_errorText)) return false;
    const int width = int(decoder.GetWidth());
    const int height = int(decoder.GetHeight());
    const int colorType = decoder.GetColorType();
    int bitDepth = 8;
    int colorCount = 256;
    // A value of -1 means that there is no alpha channel to flatten. The later tests for alphaMode
    // >= 0 choose the row size and the reading path by it.
    int alphaMode = -1;
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: break;
    case PNG_COLOR_TYPE_PALETTE:
        colorCount = int(decoder.GetPalette().size());
        if (colorCount < 1 || colorCount > 256) {
            m_errorText = kColorType;
            return false;
        }
        break;
    case PNG_COLOR_TYPE_RGB: bitDepth = 24; break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        bitDepth = 24;
        // Without a user to ask, kAlphaBlendWhite is taken, so a non-interactive read is never
        // held up by the question.
        alphaMode = interactive ? AskAlphaChannelMode(kAlphaQuestion, m_question) : kAlphaBlendWhite;
        if (alphaMode < 0) return false;  // cancelled: nothing to report
        break;
    default: m_errorText = kColorType; return false;
    }
    // From here on the document is changed; the refusals above come first and leave it as it was.
    if (!CreateImageData(data, width, height, bitDepth, colorCount, m_errorText)) return false;
    CRuvo2Palette& palette = *data.GetCurrentPalette();
    if (colorType == PNG_COLOR_TYPE_GRAY) SetGreyPalette(palette);
    if (colorType == PNG_COLOR_TYPE_PALETTE) SetPalette(palette, decoder.GetPalette());
    if (bitDepth == 24) data.SetLoadDefaultPalette(true);

    const std::vector<uint8_t>& alpha = decoder.GetPaletteAlpha();
    // Reset first, so that a file without a clear palette entry does not keep an earlier setting.
    data.GetSaveOption().m_transparent = 0;
    if (!alpha.empty()) {
        // The document has a single background index, so only the first fully clear entry counts;
        // partly transparent ones are ignored. Alpha values 255, 128, 0, 0 give index 2.
        const auto clear = std::find(alpha.begin(), alpha.end(), uint8_t(0));
        if (clear != alpha.end()) {
            data.GetBackColor().m_index = uint8_t(clear - alpha.begin());
            data.GetSaveOption().m_transparent = 1;
        }
    }

    CLayer& layer = *data.GetCurrentPage()->GetEditLayer();
    uint8_t* pixels = layer.GetPixels();
    const size_t layerRow = size_t(width) * size_t(layer.GetBytesPerPixel());
    // The conversions are requested before GetRowBytes, so that the size compared below is that of
    // the converted rows. SetBgr is left out for alpha files, whose rows go through
    // ReadPngFlattened.
    decoder.SetUnpack();
    if (colorType == PNG_COLOR_TYPE_RGB) decoder.SetBgr();
    // A row with alpha has four bytes per pixel while the layer has its own pixel size, so the two
    // row lengths are kept apart.
    const size_t fileRow = alphaMode >= 0 ? size_t(width) * 4 : layerRow;
    const size_t rowBytes = decoder.GetRowBytes();
    // Rows are decoded straight into the layer, so a length other than the expected one would
    // shift pixels or run past the end. A size of 0 stands for a decoder failure and takes its
    // message.
    if (rowBytes != fileRow) {
        m_errorText = kReadError + (rowBytes ? std::string("row size") : decoder.GetError());
        return false;
    }
    bool ok = true;
    CAlphaKeyCheck key(alphaMode);
    if (alphaMode < 0) {
        ok = ReadRows(decoder, pixels, layerRow, height);
    } else {
        ok = ReadPngFlattened(decoder, fileRow, pixels, layerRow, width, height, alphaMode, key);
    }
    if (!ok) {
        m_errorText = kReadError + decoder.GetError();
        return false;
    }
    // Every pixel is in; a damaged chunk after them costs nothing.
    decoder.ReadEnd();
    if (colorType == PNG_COLOR_TYPE_PALETTE) CoverPaletteIndices(data, layer);
    if (alphaMode >= 0) KeepClearPixels(key, data);
    return true;
}

bool CSerializerImagePng::Write(const std::string& path, CRuvo2Data& data) {
    return WriteImageFileSafely(*this, path, [&](CFile& file) { return WriteTo(file, data); });
}

bool CSerializerImagePng::WriteTo(CFile& file, const CRuvo2Data& data) {
    m_errorText.clear();
    CPngEncoder encoder(file);
    if (!encoder.Create()) {
        m_errorText = kWriteInitFailed;
        return false;
    }
    const CPage* page = data.GetCurrentPage();
    const CLayer* layer = page ? page->GetEditLayer() : nullptr;
    if (!layer || !layer->HasPixels() || layer->GetWidth() != page->GetWidth() ||
        layer->GetHeight() != page->GetHeight()) {
        m_errorText = kNothingToWrite;
        return false;
    }
    const bool transparent = data.GetSaveOption().m_transparent != 0;
    const int depth = data.GetEffectiveBitDepth();
    const bool indexed = depth <= 8;
    const int width = layer->GetWidth();
    PngImageHeader header;
    header.width = uint32_t(width);
    header.height = uint32_t(layer->GetHeight());
    if (indexed) {
        header.bitDepth = depth;
        header.colorType = PNG_COLOR_TYPE_PALETTE;
        const CRuvo2Palette* palette = data.GetPagePalette(data.GetCurrentPageIndex());
        const int count = std::min(data.GetColorCount(), palette ? palette->GetColorCount() : 0);
        for (int i = 0; i < count; ++i) {
            const uint8_t* bgr = palette->GetColor(i);
            header.palette.push_back(png_color{bgr[2], bgr[1], bgr[0]});
        }
        // PNG requires a palette image to have at least one palette entry, so an empty palette
        // gets a black one.
        if (header.palette.empty()) header.palette.push_back(png_color{0, 0, 0});
        const int backIndex = data.GetBackColor().m_index;
        if (transparent && backIndex < int(header.palette.size())) {
            // The alpha list follows the palette order and may be shorter than the palette; PNG
            // takes the entries beyond it as opaque. Background index 3 gives 255, 255, 255, 0. An
            // index outside the palette leaves the image without transparency.
            header.paletteAlpha.assign(size_t(backIndex) + 1, 255);
            header.paletteAlpha[size_t(backIndex)] = 0;
        }
    } else {
        // True colour marks transparency per pixel, so the file needs a fourth channel; the row
        // loop and the channel count below must agree with this choice.
        header.colorType = transparent ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    }
    if (!encoder.WriteHeader(header)) {
        m_errorText = kWriteError + encoder.GetError();
        return false;
    }
    const RGBTRIPLE back = data.GetBackColor().m_color;
    const int channels = indexed ? 1 : transparent ? 4 : 3;
    // An indexed row is given a whole byte per pixel, which is enough for PackRow at any depth up
    // to 8.
    std::vector<uint8_t> row(size_t(width) * size_t(channels));
    const size_t layerRow = size_t(width) * size_t(layer->GetBytesPerPixel());
    for (int y = 0; y < layer->GetHeight(); ++y) {
        const uint8_t* in = layer->GetPixels() + size_t(y) * layerRow;
        if (indexed) {
            PackRow(in, width, depth, row.data());
        } else {
            uint8_t* out = row.data();
            for (int x = 0; x < width; ++x, in += 3, out += channels) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                // Transparency is an exact colour match: a pixel equal to the background colour
                // becomes clear wherever it stands, and all others are opaque. The clear pixel
                // keeps its colour bytes.
                if (transparent)
                    out[3] = (in[0] == back.rgbtBlue && in[1] == back.rgbtGreen && in[2] == back.rgbtRed) ? 0 : 255;
            }
        }
        if (!encoder.WriteRow(row.data())) {
            m_errorText = kWriteError + encoder.GetError();
            return false;
        }
    }
    if (!encoder.WriteEnd()) {
        m_errorText = kWriteError + encoder.GetError();
        return false;
    }
    return true;
}

bool IsPngFile(const std::string& path) {
    CFile file;
    return OpenFileForReading(file, path) && HasPngSignature(file);
}

namespace {
// Decodes into a local section and attaches it to dib as the last step, so the earlier failures
// leave the caller's section alone. Grey images and those with an alpha channel are refused, and
// no error text is produced.
bool DecodePngToDib(CFile& file, CDibSection& dib, const CanvasLimits& limits) {
    if (!HasPngSignature(file)) return false;
    CPngDecoder decoder(file);
    if (!decoder.ReadHeader() || decoder.GetBitDepth() > 8) return false;
    const int type = decoder.GetColorType();
    if (type != PNG_COLOR_TYPE_PALETTE && type != PNG_COLOR_TYPE_RGB) return false;
    if (!CheckCanvasSize(decoder.GetWidth(), decoder.GetHeight(), limits, nullptr)) return false;
    const int width = int(decoder.GetWidth()), height = int(decoder.GetHeight());
    CDibSection section;
    if (!section.CreateEx(width, height, type == PNG_COLOR_TYPE_PALETTE ? 8 : 24)) return false;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        // All 256 entries start as black, so a pixel index beyond the file's palette still has a
        // defined colour.
        std::vector<RGBQUAD> table(256);
        const auto& colors = decoder.GetPalette();
        for (size_t i = 0; i < colors.size() && i < 256; ++i)
            table[i] = RGBQUAD{colors[i].blue, colors[i].green, colors[i].red, 0};
        section.SetColorTable(0, 256, table.data());
    } else {
        decoder.SetBgr();
    }
    decoder.SetUnpack();
    // The row pointers below give the decoder no length, so a mismatch has to be caught before it
    // writes.
    if (decoder.GetRowBytes() != size_t(width) * size_t(section.GetBytesPerPixel())) return false;
    std::vector<uint8_t*> rows(static_cast<size_t>(height));
    // Row addresses come from GetRow rather than from width times pixel size, so the section's own
    // row layout is respected.
    for (int y = 0; y < height; ++y) rows[size_t(y)] = section.GetRow(y);
    if (!decoder.ReadImage(rows.data())) return false;
    decoder.ReadEnd();
    return dib.Attach(section);
}
}  // namespace

// Uses the limits from GetCanvasLimits, unlike ReadPngFromMemory, and shows no message; the caller
// has only the result to go by.
bool LoadPngToDib(const std::string& path, CDibSection& dib) {
    CFile file;
    return OpenFileForReading(file, path) && DecodePngToDib(file, dib, GetCanvasLimits());
}

// The program's own images are bounded by the built-in limits: a user's smaller
// "WidthLimit" must not keep the tool bars from loading.
bool ReadPngFromMemory(const void* bytes, size_t size, CDibSection& dib) {
    CMemFile file(bytes, size);
    return DecodePngToDib(file, dib, CanvasLimits{});
}

// A missing provider, a missing resource and a failed decode all end in the same message box and a
// false result.
bool LoadPngResourceToDib(int id, CDibSection& dib) {
    const IResourceProvider* provider = ResourceProvider();
    const auto bytes = provider ? provider->GetResource(id, "PNG") : std::nullopt;
    if (bytes && ReadPngFromMemory(bytes->data(), bytes->size(), dib)) return true;
    AfxMessageBox("内部画像の読み込みに失敗", MB_OK);
    return false;
}
