#include "engine/CImageEditor8Bit.h"

#include <cstring>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CPaletteEditor.h"
#include "engine/IImageEditorHost.h"
#include "engine/RectCopy.h"
#include "platform/CWaitProgressBar.h"

CImageEditor8Bit::~CImageEditor8Bit() {
    FreeEffectTable();
    FreeBlurIndexMap();
}

void CImageEditor8Bit::FillRectMasked(uint8_t* buffer, int width, int x, int y, int w, int h, uint32_t value,
                                      const uint8_t* mask, bool invert) {
    RectCopy::Fill<1>(buffer, width, x, y, w, h, value, mask, invert);
}

void CImageEditor8Bit::RemapIndices(uint8_t* buffer, const uint8_t* map, int rowLength, int w, int h,
                                    CWaitProgressBar* progress) {
    for (int row = 0; row < h; ++row) {
        uint8_t* p = buffer + ptrdiff_t(row) * rowLength;
        for (int col = 0; col < w; ++col) p[col] = map[p[col]];
        if (progress) progress->Step();
    }
}

void CImageEditor8Bit::CopyRectMasked(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src,
                                      int srcWidth, int srcX, int srcY, const uint8_t* mask, int maskWidth,
                                      int maskX, int maskY, bool invert) {
    RectCopy::CopyIf<1>(dst, dstWidth, x, y, w, h, src, srcWidth, srcX, srcY, mask, maskWidth, maskX, maskY,
                        [invert](const uint8_t*, uint8_t m) { return (m != 0) != invert; });
}

CImageEditor8Bit::KeyTest CImageEditor8Bit::MakeKeyTest(const uint32_t* key) const {
    const uint8_t index = key ? uint8_t(*key) : GetData().GetBackColor().m_index;
    return KeyTest{GetData().IsChipMode(), index};
}

void CImageEditor8Bit::CopyRectKeyedReplace(uint8_t* dst, int dstWidth, int x, int y, int w, int h,
                                            const uint8_t* src, int srcWidth, int srcX, int srcY,
                                            const uint32_t* key) {
    const KeyTest isKey = MakeKeyTest(key);
    RectCopy::CopyIf<1>(dst, dstWidth, x, y, w, h, src, srcWidth, srcX, srcY, nullptr, 0, 0, 0,
                        [isKey](const uint8_t* s, uint8_t) { return !isKey(*s); });
}

void CImageEditor8Bit::CopyRectKeyed(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src,
                                     int srcWidth, int srcX, int srcY, const uint8_t* mask, int maskWidth, int maskX,
                                     int maskY) {
    const KeyTest isKey = MakeKeyTest(nullptr);
    RectCopy::CopyIf<1>(dst, dstWidth, x, y, w, h, src, srcWidth, srcX, srcY, mask, maskWidth, maskX, maskY,
                        [isKey](const uint8_t* s, uint8_t m) { return m != 0 && !isKey(*s); });
}

void CImageEditor8Bit::CopyRect(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src,
                                int srcWidth, int srcX, int srcY) {
    RectCopy::Copy<1>(dst, dstWidth, x, y, w, h, src, srcWidth, srcX, srcY);
}

void CImageEditor8Bit::InitBackColor(CInitBGColorInfo initial) {
    CRuvo2Data& data = GetData();
    uint8_t index = 0;
    if (initial.m_kind == CInitBGColorInfo::kFillColor) {
        const uint8_t bgr[3] = {initial.m_color.rgbtBlue, initial.m_color.rgbtGreen, initial.m_color.rgbtRed};
        index = uint8_t(GetView()->GetPaletteEditor()->FindNearestColor(bgr));
    } else if (initial.m_kind == CInitBGColorInfo::kFillIndex) {
        index = initial.m_index;
    }
    data.GetBackColor().m_index = index;
    CPage* page = data.GetCurrentPage();
    CLayer* layer = page ? page->GetEditLayer() : nullptr;
    if (layer && layer->HasPixels()) std::memset(layer->GetPixels(), index, layer->GetPixelBytes());
}
