#include "engine/CImageEditor24Bit.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/RectCopy.h"

namespace {
uint32_t Pack(const RGBTRIPLE& c) {
    return uint32_t(c.rgbtBlue) | uint32_t(c.rgbtGreen) << 8 | uint32_t(c.rgbtRed) << 16;
}
bool SameColor(const uint8_t* pixel, const uint8_t* key) {
    return pixel[0] == key[0] && pixel[1] == key[1] && pixel[2] == key[2];
}
}  // namespace

CImageEditor24Bit::~CImageEditor24Bit() { FreeEffectTable(); }

void CImageEditor24Bit::FillRectMasked(uint8_t* buffer, int width, int x, int y, int w, int h, uint32_t value,
                                       const uint8_t* mask, bool invert) {
    RectCopy::Fill<3>(buffer, width, x, y, w, h, value, mask, invert);
}

void CImageEditor24Bit::CopyRectMasked(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src,
                                       int srcWidth, int srcX, int srcY, const uint8_t* mask, int maskWidth,
                                       int maskX, int maskY, bool invert) {
    RectCopy::CopyIf<3>(dst, dstWidth, x, y, w, h, src, srcWidth, srcX, srcY, mask, maskWidth, maskX, maskY,
                        [invert](const uint8_t*, uint8_t m) { return (m != 0) != invert; });
}

void CImageEditor24Bit::CopyRectKeyedReplace(uint8_t* dst, int dstWidth, int x, int y, int w, int h,
                                             const uint8_t* src, int srcWidth, int srcX, int srcY,
                                             const uint32_t* key) {
    const uint32_t value = key ? *key : Pack(GetData().GetBackColor().m_color);
    const uint8_t k[3] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)};
    RectCopy::CopyIf<3>(dst, dstWidth, x, y, w, h, src, srcWidth, srcX, srcY, nullptr, 0, 0, 0,
                        [&k](const uint8_t* s, uint8_t) { return !SameColor(s, k); });
}

void CImageEditor24Bit::CopyRectKeyed(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src,
                                      int srcWidth, int srcX, int srcY, const uint8_t* mask, int maskWidth,
                                      int maskX, int maskY) {
    const uint32_t value = Pack(GetData().GetBackColor().m_color);
    const uint8_t k[3] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)};
    RectCopy::CopyIf<3>(dst, dstWidth, x, y, w, h, src, srcWidth, srcX, srcY, mask, maskWidth, maskX, maskY,
                        [&k](const uint8_t* s, uint8_t m) { return m != 0 && !SameColor(s, k); });
}

void CImageEditor24Bit::CopyRect(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src,
                                 int srcWidth, int srcX, int srcY) {
    RectCopy::Copy<3>(dst, dstWidth, x, y, w, h, src, srcWidth, srcX, srcY);
}

void CImageEditor24Bit::InitBackColor(CInitBGColorInfo initial) {
    CRuvo2Data& data = GetData();
    const RGBTRIPLE color = initial.m_kind == CInitBGColorInfo::kFillColor ? initial.m_color : RGBTRIPLE{};
    data.GetBackColor().m_color = color;
    CPage* page = data.GetCurrentPage();
    CLayer* layer = page ? page->GetEditLayer() : nullptr;
    if (layer && layer->HasPixels())
        FillRectMasked(layer->GetPixels(), layer->GetWidth(), 0, 0, layer->GetWidth(), layer->GetHeight(),
                       Pack(color), nullptr, false);
}
