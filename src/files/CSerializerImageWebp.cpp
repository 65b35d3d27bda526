/*
 * Decodes a WebP image into a 24-bit document. ReadFrom loads the rest of the stream and hands it
 * to ReadFromMemory, which checks the size given in the header, decodes to RGBA and flattens that
 * into the edit layer. A cancelled alpha question also returns false, but with m_errorText empty,
 * so callers can tell it from an error.
 */
#include "files/CSerializerImageWebp.h"

#include <memory>
#include <vector>

#include <webp/decode.h>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "files/AlphaChannel.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"

namespace {
const char kSizeFailed[] = "ファイルサイズの取得に失敗しました。";
const char kReadFailed[] = "ファイルの読み込みに失敗しました。";
const char kDecodeFailed[] = "Webのデコードに失敗しました。";
const char kAlphaQuestion[] =
    "このファイルはアルファチャンネル付きWEBP形式ですが、\nRUVO2はアルファチャンネルに対応していないため、\n"
    "指定した加工を行ってから開きます。";
// No WebP is larger than this (the container's size field is 32 bits).
constexpr uint64_t kMaxFileSize = 0xFFFFFFFFull;

// The decoder's buffer is allocated by libwebp and has to be released with WebPFree, not delete.
struct WebpFree {
    void operator()(uint8_t* p) const { WebPFree(p); }
};

bool AllOpaque(const uint8_t* rgba, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}
}  // namespace

bool CSerializerImageWebp::ReadFrom(CFile& file, CRuvo2Data& data, bool interactive) {
    m_errorText.clear();
    uint64_t length = 0;
    try {
        length = file.GetLength() - file.GetPosition();
    } catch (...) {
        m_errorText = kSizeFailed;
        return false;
    }
    // This limit also keeps the cast of length to uint32_t below from losing bits.
    if (length > kMaxFileSize) {
        m_errorText = kDecodeFailed;
        return false;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size_t(length));
        // A short read is thrown into the same handler as a failed allocation, so both give the
        // read error.
        if (file.Read(bytes.data(), uint32_t(length)) != length) throw std::exception();
    } catch (...) {
        m_errorText = kReadFailed;
        return false;
    }
    return ReadFromMemory(bytes.data(), bytes.size(), data, interactive);
}

bool CSerializerImageWebp::ReadFromMemory(const uint8_t* bytes, size_t size, CRuvo2Data& data, bool interactive) {
    m_errorText.clear();
    int width = 0, height = 0;
    if (!WebPGetInfo(bytes, size, &width, &height)) {
        m_errorText = kDecodeFailed;
        return false;
    }
    // The size is checked before anything is decoded.
    if (!CheckCanvasSize(width, height, &m_errorText)) return false;
    std::unique_ptr<uint8_t, WebpFree> rgba(WebPDecodeRGBA(bytes, size, &width, &height));
    if (!rgba) {
        m_errorText = kDecodeFailed;
        return false;
    }
    const size_t count = size_t(width) * size_t(height);
    // An image whose alpha is 255 throughout keeps this mode and raises no question. Otherwise a
    // non-interactive read blends onto white.
    int mode = kAlphaDrop;
    if (!AllOpaque(rgba.get(), count)) {
        mode = interactive ? AskAlphaChannelMode(kAlphaQuestion, m_question) : kAlphaBlendWhite;
        if (mode < 0) return false;  // cancelled: nothing to report
    }
    // Created only after the question, so cancelling leaves the caller's document as it was.
    if (!CreateImageData(data, width, height, 24, 256, m_errorText)) return false;
    data.SetLoadDefaultPalette(true);
    uint8_t* pixels = data.GetCurrentPage()->GetEditLayer()->GetPixels();
    FlattenAlphaPixels(rgba.get(), pixels, count, mode);
    CAlphaKeyCheck key(mode);
    // Takes the decoded and the flattened pixels together, so it must follow FlattenAlphaPixels
    // while rgba is still alive.
    key.Add(rgba.get(), pixels, count);
    KeepClearPixels(key, data);
    return true;
}
