// What lies under the cursor: picking a colour, the index a secondary window
// shows, the layers above covering a point, restoring covered pixels and
// picking the edit layer.
#include <cstring>

#include "core/CDrawBackColorInfo.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/CPaletteEditor.h"
#include "engine/IImageEditorHost.h"

namespace {

// Byte offset of a pixel in rows packed without padding: x 2, y 1 in an image 10 pixels wide with
// 3 bytes per pixel gives (10 + 2) * 3 = 36. Nothing is range-checked, and a negative coordinate
// would wrap to a huge size_t, so callers test or clip the point first.
size_t PixelOffset(CPoint point, int width, int bpp) {
    return (size_t(point.y) * size_t(width) + size_t(point.x)) * size_t(bpp);
}

// PtInRect leaves out the right and bottom edges, so x equal to the image width already counts as
// outside.
bool InImage(const CImageEditor& engine, CPoint point) {
    return CRect(CPoint(), engine.GetImageSize()).PtInRect(point);
}

// isBackground(pixel) says whether a pixel of the layers above lets the edit
// layer show.
template <int Bpp, class IsBackground>
void RestoreCovered(CImageEditor& engine, const CRect& rect, IsBackground isBackground) {
    const uint8_t* above = engine.GetAboveComposite();
    const uint8_t* backup = engine.GetBackupBuffer();
    uint8_t* pixels = engine.GetEditPixels();
    CRect clipped = rect;
    // The clip keeps the later offsets inside the three buffers, which are all addressed with the
    // image width as row length.
    if (!above || !backup || !pixels || !engine.ClipRectToImage(clipped)) return;
    const int width = engine.GetImageSize().cx;
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        for (int x = clipped.left; x < clipped.right; ++x) {
            const size_t at = PixelOffset(CPoint(x, y), width, Bpp);
            // Pixels hidden by the layers above get their backup bytes back, so an edit remains
            // only where the edit layer shows through.
            if (!isBackground(above + at)) std::memcpy(pixels + at, backup + at, Bpp);
        }
    }
}

// The topmost layer shown in the edit composite whose pixel under the cursor
// is not background.
template <int Bpp, class IsBackground>
int FindLayer(CImageEditor& engine, IsBackground isBackground) {
    const CPage* page = engine.GetPage();
    const CPoint point = engine.GetCursorImagePos();
    if (!engine.GetView()->IsCursorInView() || !page || !CRect(0, 0, page->GetWidth(), page->GetHeight()).PtInRect(point))
        return -1;
    // Index 0 is tested first and the first hit returns, so a lower index counts as further up in
    // the stack.
    for (int i = 0; i < page->GetLayerCount(); ++i) {
        const CLayer* layer = page->GetLayer(i);
        if (!layer || !layer->GetCompositedMark() || !layer->HasPixels()) continue;
        // The page width serves as the layer's row length, so layer pixels must have the page's
        // dimensions.
        if (!isBackground(layer->GetPixels() + PixelOffset(point, page->GetWidth(), Bpp))) return i;
    }
    return -1;
}

// The back colour as the three bytes of a true-colour pixel.
struct BackColorTest {
    // The colour is read once, on construction. Build a new test for each operation, since a later
    // change of the back colour does not reach an existing one.
    uint8_t back[3];
    explicit BackColorTest(const CImageEditor& engine) { engine.GetPaletteEditor()->GetBackColor(back); }
    bool operator()(const uint8_t* p) const { return p[0] == back[0] && p[1] == back[1] && p[2] == back[2]; }
};

}  // namespace

void CImageEditor::PickColor(CPoint point, bool drawColor, bool fromEditLayer) {
    // An empty result, from a missing image or a point outside it, leaves the palette untouched.
    if (const std::optional<CDrawBackColorInfo> color = ReadColor(point, fromEditLayer)) TakeColor(drawColor, *color);
}

std::optional<CDrawBackColorInfo> CImageEditor8Bit::ReadColor(CPoint point, bool fromEditLayer) {
    const uint8_t* image = fromEditLayer ? GetEditPixels() : GetDisplayImage();
    if (!image || !InImage(*this, point)) return {};
    CDrawBackColorInfo record;
    // Only the index is filled in; TakeColor of this class reads nothing else.
    record.m_index = image[PixelOffset(point, GetImageSize().cx, 1)];
    return record;
}

void CImageEditor8Bit::TakeColor(bool drawColor, const CDrawBackColorInfo& color) {
    GetPaletteEditor()->SetColorIndex(drawColor, color.m_index);
}

std::optional<CDrawBackColorInfo> CImageEditor24Bit::ReadColor(CPoint point, bool fromEditLayer) {
    const uint8_t* image = fromEditLayer ? GetEditPixels() : GetDisplayImage();
    if (!image || !InImage(*this, point)) return {};
    const uint8_t* p = image + PixelOffset(point, GetImageSize().cx, 3);
    CDrawBackColorInfo record;
    // RGBTRIPLE starts with blue, matching the blue, green, red byte order of the pixels.
    record.m_color = RGBTRIPLE{p[0], p[1], p[2]};
    // A colour the palette does not hold keeps the index -1 (as a byte).
    record.m_index = uint8_t(GetPaletteEditor()->FindExactColor(p));
    return record;
}

void CImageEditor24Bit::TakeColor(bool drawColor, const CDrawBackColorInfo& color) {
    GetPaletteEditor()->SetColor(drawColor, color, true);
}

int CImageEditor::GetWindowPixelIndex(int pageIndex, int layerIndex, bool useDisplayImage, CPoint point) const {
    const CPage* page = nullptr;
    const uint8_t* pixels = nullptr;
    // The order of the tests matters: page is null until GetWindowSource succeeds. True-colour
    // pages and points off the page also give -1, which no byte index from 0 to 255 can equal.
    if (!GetWindowSource(pageIndex, layerIndex, useDisplayImage, page, pixels) || page->GetBytesPerPixel() != 1 ||
        !CRect(0, 0, page->GetWidth(), page->GetHeight()).PtInRect(point))
        return -1;
    return pixels[PixelOffset(point, page->GetWidth(), 1)];
}

bool CImageEditor8Bit::IsCoveredByUpperLayers(CPoint point) {
    const uint8_t* above = GetAboveComposite();
    if (!above || !InImage(*this, point)) return false;
    // A table entry of 0 marks a background index, so any other value means the point is covered.
    return GetBackgroundIndexTable()[above[PixelOffset(point, GetImageSize().cx, 1)]] != 0;
}

bool CImageEditor24Bit::IsCoveredByUpperLayers(CPoint point) {
    const uint8_t* above = GetAboveComposite();
    if (!above || !InImage(*this, point)) return false;
    return !BackColorTest(*this)(above + PixelOffset(point, GetImageSize().cx, 3));
}

void CImageEditor8Bit::RestoreCoveredPixels(const CRect& rect) {
    const uint8_t* table = GetBackgroundIndexTable();
    RestoreCovered<1>(*this, rect, [table](const uint8_t* p) { return table[*p] == 0; });
}

void CImageEditor24Bit::RestoreCoveredPixels(const CRect& rect) {
    RestoreCovered<3>(*this, rect, BackColorTest(*this));
}

// The edit layer itself is only scrolled into view.
void CImageEditor::TakeLayer(int index) {
    const CPage* page = GetPage();
    // The -1 that FindLayerAtCursor gives for no hit is dropped here, so its result can be passed
    // on unchecked.
    if (index < 0 || !page || index >= page->GetLayerCount()) return;
    if (index == page->GetEditLayerIndex())
        GetView()->EnsureLayerVisible(index);
    else
        GetView()->ChangeEditLayer(index);
}

int CImageEditor8Bit::FindLayerAtCursor() {
    const uint8_t* table = GetBackgroundIndexTable();
    return FindLayer<1>(*this, [table](const uint8_t* p) { return table[*p] == 0; });
}

int CImageEditor24Bit::FindLayerAtCursor() { return FindLayer<3>(*this, BackColorTest(*this)); }
