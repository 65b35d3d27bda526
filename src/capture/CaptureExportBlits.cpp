/*
 * Draws one part by giving ForEachPartPixel a callback that copies a single pixel. The callback
 * receives the target position x, y and the matching source position sx, sy, so flip, turn and
 * clipping are settled before it runs. What remains here is the background test and the addressing
 * of both buffers.
 */
#include "capture/CaptureExportBlits.h"

#include <cstring>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/PartOrientation.h"
#include "view/CRuvo2View.h"

void BlitCapturePart8Bit(uint8_t* dst, int dstWidth, int dstHeight, CPoint position, const uint8_t* src,
                         int srcRowLength, int width, int height, int flip, int rotate, bool transparent,
                         CRuvo2View* sourceView, const CFrameCoordinateSystem& coordinates) {
    if (!dst || !src) return;
    const uint8_t* background = nullptr;
    if (transparent) {
        auto* engine = sourceView ? dynamic_cast<CImageEditor8Bit*>(sourceView->GetImageEditor()) : nullptr;
        if (!engine) return;
        background = engine->GetBackgroundIndexTable();
    }
    ForEachPartPixel(CSize(dstWidth, dstHeight), position, width, height, flip, rotate, coordinates,
                     [&](int x, int y, int sx, int sy) {
                         const uint8_t index = src[size_t(sy) * size_t(srcRowLength) + size_t(sx)];
                         // An entry of 0 marks a background index; with a null table, as for an
                         // opaque part, every pixel is copied.
                         if (background && background[index] == 0) return;
                         // Rows follow each other without padding: in an image 10 wide, pixel (3,
                         // 2) is byte 23.
                         dst[size_t(y) * size_t(dstWidth) + size_t(x)] = index;
                     });
}

void BlitCapturePart24Bit(uint8_t* dst, int dstWidth, int dstHeight, CPoint position, const uint8_t* src,
                          int srcRowLength, int width, int height, int flip, int rotate, bool transparent,
                          CRuvo2View* sourceView, const CFrameCoordinateSystem& coordinates) {
    if (!dst || !src) return;
    if (transparent && !sourceView) return;
    RGBTRIPLE back{};
    if (transparent) back = sourceView->GetDocument().GetData().GetBackColor().m_color;
    ForEachPartPixel(CSize(dstWidth, dstHeight), position, width, height, flip, rotate, coordinates,
                     [&](int x, int y, int sx, int sy) {
                         const uint8_t* s = src + (size_t(sy) * size_t(srcRowLength) + size_t(sx)) * 3;
                         // The flag is tested first because back stays black for an opaque part,
                         // whose black pixels must still be drawn.
                         if (transparent && s[0] == back.rgbtBlue && s[1] == back.rgbtGreen && s[2] == back.rgbtRed)
                             return;
                         std::memcpy(dst + (size_t(y) * size_t(dstWidth) + size_t(x)) * 3, s, 3);
                     });
}
