/*
 * Composes parts into one small 24-bit picture and keeps it until its inputs change.
 * BuildCaptureGroupThumbnail unites the parts' rectangles, draws the parts onto a canvas of that
 * size and fits the result into the box. The cache's Get describes the current inputs on each call
 * and rebuilds only if they differ from the stored description or the dirty flag is set.
 */
#include "capturegroup/CaptureGroupThumbnail.h"

#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "core/BufferFunctions.h"
#include "core/NumericFunctions.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"

namespace {
// Parts are composed at their own size before the reduction; beyond this a
// group is too large for a list picture.
constexpr int64_t kMaxComposedPixels = int64_t(4096) * 4096;
}  // namespace

std::unique_ptr<CCaptureGroupThumbnail> BuildCaptureGroupThumbnail(const CCaptureGroupGroupData& data,
                                                                   const std::vector<const CCaptureGroupPart*>& parts) {
    CRuvo2View* view = data.GetSourceView();
    CImageEditor* engine = view ? view->GetImageEditor() : nullptr;
    if (!engine) return nullptr;
    const CFrameCoordinateSystem& system = data.GetCoordinateSystem();
    CRect bounds;
    for (const CCaptureGroupPart* part : parts) bounds.UnionRect(bounds, part->GetRect(system));
    const int64_t width = bounds.Width(), height = bounds.Height();
    // The 64-bit product cannot wrap as a 32-bit one would for 65536 x 65536. Only the area is
    // limited, so 8192 x 2048 still passes; the canvas takes at most 50331648 bytes.
    if (bounds.IsRectEmpty() || width * height > kMaxComposedPixels) return nullptr;

    std::vector<uint8_t> canvas(size_t(width * height * 3), 0xFF);
    for (const CCaptureGroupPart* part : parts) {
        int row = 0;
        const uint8_t* pixels = part->GetSourcePixels(data, &row);
        // A part without pixels is skipped but has already widened the bounds, so its area stays
        // white.
        if (!pixels) continue;
        const CSize size = part->m_srcRect.Size();
        // Moves the part into canvas coordinates: with bounds starting at x 100, a part whose left
        // edge is at 130 is drawn at x 30.
        CPoint position = system.GetRect(part->m_dest, size).TopLeft() - bounds.TopLeft();
        engine->CompositePart(canvas.data(), CSize(int(width), int(height)), nullptr, position, pixels, row, size.cx,
                              size.cy, part->m_invert, part->m_rotate, part->m_bondMode, part->m_alpha,
                              part->m_transparent != 0, part->GetSourcePalette(data, false), system);
    }

    CRect placed;
    FitSizeInRect(&placed, CRect(0, 0, CCaptureGroupThumbnail::kBoxSize, CCaptureGroupThumbnail::kBoxSize),
                  CSize(int(width), int(height)), false);
    auto thumbnail = std::make_unique<CCaptureGroupThumbnail>();
    thumbnail->width = placed.Width();
    thumbnail->height = placed.Height();
    // A canvas that already fits, such as 30 x 20, is handed over without resampling; it is not
    // read again after the move.
    if (thumbnail->width == width && thumbnail->height == height) {
        thumbnail->pixels = std::move(canvas);
    } else {
        thumbnail->pixels.resize(size_t(thumbnail->width) * size_t(thumbnail->height) * 3);
        ResampleAreaAverage24(thumbnail->pixels.data(), thumbnail->width, thumbnail->height, thumbnail->width * 3,
                              canvas.data(), int(width), int(height), int(width) * 3);
    }
    return thumbnail;
}

CCaptureGroupThumbnailCache::Drawn CCaptureGroupThumbnailCache::Describe(
    const CCaptureGroupGroupData& data, const std::vector<const CCaptureGroupPart*>& parts) {
    // Records the fields that affect drawing, in part order, so a mere reordering also counts as a
    // change. Part and view pointers serve only as identities in the comparison. Source pixels are
    // not recorded, hence the need for MarkDirty.
    Drawn drawn;
    drawn.view = data.GetSourceView();
    drawn.coordinateMode = data.GetCoordinateSystem().GetMode();
    drawn.parts.reserve(parts.size());
    for (const CCaptureGroupPart* part : parts)
        drawn.parts.push_back({part, part->m_dest, part->m_srcRect, part->m_pageIndex, part->m_paletteIndex,
                               part->m_transparent, part->m_invert, part->m_rotate, part->m_bondMode, part->m_alpha});
    return drawn;
}

const CCaptureGroupThumbnail* CCaptureGroupThumbnailCache::Get(const CCaptureGroupGroupData& data,
                                                               const std::vector<const CCaptureGroupPart*>& parts) {
    Drawn drawn = Describe(data, parts);
    // A null result is remembered like a picture, so a failed build is not retried until the
    // inputs change or the cache is marked dirty. The returned pointer belongs to the cache and is
    // valid only until the next rebuild.
    if (m_dirty || !(drawn == m_drawn)) {
        m_dirty = false;
        m_thumbnail = BuildCaptureGroupThumbnail(data, parts);
        m_drawn = std::move(drawn);
    }
    return m_thumbnail.get();
}
