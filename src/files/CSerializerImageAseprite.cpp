/*
 * Turns indexed Aseprite sprites into documents and back, with CAsepriteSprite as the halfway form
 * in both directions. Reading parses the stream into a sprite, and BuildData checks its palette,
 * size and memory need before it creates the document and fills pages and layers. Writing runs
 * BuildSprite first and then hands the finished sprite to CAsepriteWriter. Pixel buffers may move
 * from the sprite into the document on reading and are lent to the sprite on writing, so a built
 * sprite is usable only while the document's layers stay as they are.
 */
#include "files/CSerializerImageAseprite.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "files/CAsepriteReader.h"
#include "files/CAsepriteSprite.h"
#include "files/CAsepriteWriter.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"

namespace {

// Handed to SetDelay on reading and to GetDelay on writing; the two must agree, or frame times
// would change between a load and a save.
constexpr int kDelayUnitMilliseconds = 2;
constexpr int kMaxSpriteSize = 0xFFFF;
const char kNoMemory[] = "メモリが不足しています。";
const char kDepthRefused[] = "現在のRUVO2では256以下のみ保存可能です。";
const char kTooLarge[] = "キャンバスサイズが上限を超えています。";
const char kNoPalette[] = "パレットが見つかりません。";
const char kNoImage[] = "画像を含むレイヤがありません。";

int CountImageLayers(const CAsepriteSprite& sprite) {
    return int(std::count_if(sprite.m_layers.begin(), sprite.m_layers.end(),
                             [](const auto& layer) { return layer->m_type == CAsepriteLayer::kImage; }));
}

// Every pixel of a document names one of its colours: a file whose pixels
// (or transparent index) reach past its palette gets 256.
int ColorCountFor(const CAsepriteSprite& sprite) {
    // With a palette of 16 colours and a pixel of value 20 the result is 256; with no value above
    // 15 it stays 16. Once one value past the palette is found, the remaining cels are not
    // scanned.
    const int count = sprite.GetColorCount();
    int largest = sprite.m_transparentIndex;
    for (const auto& layer : sprite.m_layers)
        for (const auto& cel : layer->m_cels)
            if (cel && cel->GetPixels() && largest < count) {
                const uint8_t* pixels = cel->GetPixels();
                largest = std::max<int>(largest, *std::max_element(pixels, pixels + cel->GetPixelCount()));
            }
    return largest >= count ? 256 : count;
}

// The part of the cel's picture inside the canvas, into the layer.
void DrawCel(const CAsepriteCel& cel, CLayer& layer) {
    const CRect& r = cel.m_rect;
    // A cel 10 pixels wide at x = -3 on a canvas 8 wide gives left 0 and right 7, so each row
    // copies 7 bytes starting at the cel's column 3.
    const int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, layer.GetWidth());
    const int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, layer.GetHeight());
    // Without this return a cel wholly outside the canvas would give a negative width, which
    // becomes a huge count as size_t.
    if (left >= right || top >= bottom) return;
    for (int y = top; y < bottom; ++y)
        std::memcpy(layer.GetPixels() + size_t(y) * size_t(layer.GetWidth()) + size_t(left),
                    cel.GetPixels() + size_t(y - r.top) * size_t(r.Width()) + size_t(left - r.left),
                    size_t(right - left));
}

// A cel that covers the canvas exactly and that no link shows again gives
// its buffer to the layer; any other is drawn over the background index.
void FillLayer(CAsepriteLayer& source, size_t frame, uint8_t background, CLayer& layer) {
    layer.SetName(source.m_name);
    layer.SetVisible(source.m_flags & CAsepriteLayer::kVisible);
    layer.SetLock(!(source.m_flags & CAsepriteLayer::kEditable));
    CAsepriteCel* cel = source.GetCel(frame);
    if (cel && cel->m_pixels && !source.IsCelShared(frame) &&
        cel->m_rect == CRect(0, 0, layer.GetWidth(), layer.GetHeight())) {
        // The move takes the buffer out of the sprite, so BuildData uses the sprite up and must
        // not be run on it a second time.
        layer.AttachPixels(std::move(cel->m_pixels));
        return;
    }
    // The fill comes first because a cel may cover only part of the canvas, and a frame without a
    // cel has to become a plain background layer.
    std::memset(layer.GetPixels(), background, layer.GetPixelBytes());
    if (cel) DrawCel(cel->GetImageCel(), layer);
}

// Where the first byte other than the index lies in [p, p + n); n when none.
int FirstOther(const uint8_t* p, int n, uint8_t index) {
    // The multiplication repeats the index in all eight bytes, so 5 gives 0x0505050505050505 and
    // eight pixels are compared at once. A word that differs ends the first loop, and the byte
    // loop then finds the exact place or handles the last n % 8 bytes.
    const uint64_t same = 0x0101010101010101ull * index;
    int i = 0;
    for (uint64_t word; i + 8 <= n; i += 8) {
        std::memcpy(&word, p + i, 8);
        if (word != same) break;
    }
    while (i < n && p[i] == index) ++i;
    return i;
}

// One past the last byte other than the index in [p, p + n); 0 when none.
int EndOfOthers(const uint8_t* p, int n, uint8_t index) {
    const uint64_t same = 0x0101010101010101ull * index;
    // Works like FirstOther from the other end: with n = 10 the first word covers bytes 2 to 9,
    // and bytes 1 and 0 are left to the byte loop.
    int i = n;
    for (uint64_t word; i >= 8; i -= 8) {
        std::memcpy(&word, p + i - 8, 8);
        if (word != same) break;
    }
    while (i > 0 && p[i - 1] == index) --i;
    return i;
}

// The smallest rectangle holding every pixel that is not the index; empty
// when there is none.
CRect BoundsWithout(const CLayer& layer, uint8_t index) {
    const int width = layer.GetWidth(), height = layer.GetHeight();
    // Starts inside out so that the first row with content sets every side. A single pixel at x =
    // 3, y = 2 gives left 3, top 2, right 4, bottom 3; if no row has content, left stays at the
    // width and the result is empty.
    CRect box(width, height, 0, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = layer.GetPixels() + size_t(y) * size_t(width);
        const int first = FirstOther(row, width, index);
        if (first == width) continue;
        box.left = std::min<int32_t>(box.left, first);
        box.right = std::max<int32_t>(box.right, EndOfOthers(row, width, index));
        box.top = std::min<int32_t>(box.top, y);
        box.bottom = y + 1;
    }
    return box.left < box.right ? box : CRect();
}

// A whole layer is written straight from its pixels; a part is copied out.
std::shared_ptr<CAsepriteCel> MakeCel(const CLayer& layer, const CRect& box, CPoint offset) {
    auto cel = std::make_shared<CAsepriteCel>();
    cel->m_rect = box;
    cel->m_rect.OffsetRect(offset.x, offset.y);
    // Compares the box in layer coordinates, not the shifted m_rect, so a full layer is borrowed
    // wherever its page is placed.
    if (box == CRect(0, 0, layer.GetWidth(), layer.GetHeight())) {
        cel->m_borrowed = layer.GetPixels();
        return cel;
    }
    cel->m_pixels.reset(static_cast<uint8_t*>(std::malloc(size_t(box.Width()) * size_t(box.Height()))));
    // malloc reports failure with null; the throw carries it out through AddFrames to BuildSprite,
    // which turns it into the error text.
    if (!cel->m_pixels) throw std::bad_alloc();
    for (int y = box.top; y < box.bottom; ++y)
        std::memcpy(cel->m_pixels.get() + size_t(y - box.top) * size_t(box.Width()),
                    layer.GetPixels() + size_t(y) * size_t(layer.GetWidth()) + size_t(box.left), size_t(box.Width()));
    return cel;
}

// One frame per page, each layer's cel placed by the page's destination.
void AddFrames(const CRuvo2Data& data, int pageCount, const CRect& bounds, int largest, CAsepriteSprite& sprite) {
    const uint8_t transparent = sprite.m_transparentIndex;
    for (int p = 0; p < pageCount; ++p) {
        const CPage& page = *data.GetPage(p);
        // The format keeps a frame's duration in 16 bits, and the lower limit keeps a page without
        // delay from being written as 0.
        sprite.m_frames.push_back(
            CAsepriteFrame{std::clamp(page.GetFrame().GetDelay(kDelayUnitMilliseconds), 1, 65535)});
        const CRect rect = data.GetFrameCoordinateSystem().GetRect(page.GetFrame().GetDestPoint(),
                                                                   CSize(page.GetWidth(), page.GetHeight()));
        // Makes positions relative to the corner of the common bounds: with bounds starting at x =
        // -4 and a page at x = 2, its cels move by 6.
        const CPoint offset(rect.left - bounds.left, rect.top - bounds.top);
        for (int i = 0; i < page.GetLayerCount(); ++i) {
            const CLayer& layer = *page.GetLayer(i);
            const CRect box = BoundsWithout(layer, transparent);
            // A blank layer gets no cel; on reading, FillLayer fills such a layer with the
            // transparent index again.
            if (box.IsRectEmpty()) continue;
            // Document layers count from the top, sprite layers from the bottom. With largest = 3,
            // layer 0 goes to sprite layer 2, and a page with two layers leaves sprite layer 0
            // without a cel in its frame.
            sprite.m_layers[size_t(largest - 1 - i)]->SetCel(size_t(p), MakeCel(layer, box, offset));
        }
    }
}

}  // namespace

bool CSerializerImageAseprite::ReadFrom(CFile& file, CRuvo2Data& data) {
    m_errorText.clear();
    CAsepriteSprite sprite;
    CAsepriteReader reader;
    if (!reader.ReadSprite(sprite, file)) {
        m_errorText = reader.GetErrorText();
        return false;
    }
    return BuildData(sprite, data);
}

bool CSerializerImageAseprite::BuildData(CAsepriteSprite& sprite, CRuvo2Data& data) {
    m_errorText.clear();
    const int colorCount = sprite.GetColorCount();
    const int layerCount = CountImageLayers(sprite);
    if (colorCount < 1 || colorCount > 256) {
        m_errorText = kNoPalette;
        return false;
    }
    if (layerCount == 0 || sprite.m_frames.empty()) {
        m_errorText = kNoImage;
        return false;
    }
    // Every image layer takes a full canvas in every frame, whatever its cels cover: 3 layers over
    // 10 frames count as 30 canvases. The product is formed in 64 bits so that it cannot wrap.
    if (!CheckCanvasSize(sprite.m_width, sprite.m_height, &m_errorText) ||
        !CheckPixelBudget(uint64_t(layerCount) * sprite.m_frames.size(), sprite.m_width, sprite.m_height, &m_errorText))
        return false;
    if (!CreateImageData(data, sprite.m_width, sprite.m_height, 8, ColorCountFor(sprite), m_errorText)) return false;
    const uint8_t background = sprite.m_transparentIndex;
    data.GetBackColor().m_index = background;
    CRuvo2Palette& palette = *data.GetCurrentPalette();
    // ColorCountFor never returns less than the sprite's own colour count, so the document's
    // palette has room for this copy. The colours are written behind the palette's back, which is
    // why its table is rebuilt next.
    std::memcpy(palette.GetColors(), sprite.m_palette.data(), sprite.m_palette.size());
    palette.RebuildColorTable();
    for (size_t f = 0; f < sprite.m_frames.size(); ++f) {
        if (f > 0 && !data.InsertNewPage(int(f), sprite.m_width, sprite.m_height)) {
            m_errorText = kNoMemory;
            return false;
        }
        CPage& page = *data.GetPage(int(f));
        page.GetFrame().SetDelay(sprite.m_frames[f].m_duration, kDelayUnitMilliseconds);
        // The page already has one layer, which takes the bottom image layer; each later one is
        // added at index 0, above those before it. A file order of bottom, middle, top thus ends
        // as layers 2, 1, 0.
        bool first = true;
        for (const auto& source : sprite.m_layers) {
            if (source->m_type != CAsepriteLayer::kImage) continue;
            if (!first && !page.AddLayer(0)) {
                m_errorText = kNoMemory;
                return false;
            }
            first = false;
            FillLayer(*source, f, background, *page.GetLayer(0));
        }
    }
    data.ComputeFrameBounds();
    return true;
}

bool CSerializerImageAseprite::Write(const std::string& path, CRuvo2Data& data) {
    m_errorText.clear();
    CAsepriteSprite sprite;
    // Built before WriteImageFileSafely is called, so a document that is refused never gets as far
    // as the file.
    if (!BuildSprite(data, sprite)) return false;
    return WriteImageFileSafely(*this, path, [&](CFile& file) {
        CAsepriteWriter writer;
        if (writer.WriteSprite(sprite, file)) return true;
        m_errorText = writer.GetErrorText();
        return false;
    });
}

bool CSerializerImageAseprite::WriteTo(CFile& file, CRuvo2Data& data) {
    m_errorText.clear();
    CAsepriteSprite sprite;
    if (!BuildSprite(data, sprite)) return false;
    CAsepriteWriter writer;
    if (writer.WriteSprite(sprite, file)) return true;
    m_errorText = writer.GetErrorText();
    return false;
}

bool CSerializerImageAseprite::BuildSprite(CRuvo2Data& data, CAsepriteSprite& sprite) {
    m_errorText.clear();
    if (data.GetBitDepth() > 8) {
        m_errorText = kDepthRefused;
        return false;
    }
    // Has to run before GetFrameBounds, since the bounds become both the sprite's size and the
    // origin of its cels.
    data.ComputeFrameBounds();
    const CRect bounds = data.GetFrameBounds();
    const int pageCount = std::min(data.GetPageCount(), 0xFFFF);
    int largest = 0;
    for (int p = 0; p < pageCount; ++p) largest = std::max(largest, data.GetPage(p)->GetLayerCount());
    // Cels name their layer by a 16-bit index, so 0x10000 layers, numbered 0 to 65535, are the
    // most that fit.
    if (bounds.Width() > kMaxSpriteSize || bounds.Height() > kMaxSpriteSize || largest > 0x10000) {
        m_errorText = kTooLarge;
        return false;
    }
    sprite.SetSize(CAsepriteSprite::kIndexed, bounds.Width(), bounds.Height());
    sprite.m_transparentIndex = data.GetBackColor().m_index;
    if (const CRuvo2Palette* palette = data.GetCurrentPalette())
        sprite.m_palette.assign(palette->GetColors(), palette->GetColors() + size_t(palette->GetColorCount()) * 3);
    // File order runs from the bottom: layer index largest - 1 comes first.
    for (int i = largest - 1; i >= 0; --i) {
        CAsepriteLayer& layer = sprite.AddLayer();
        // A sprite layer has one name for all frames, while pages may name theirs differently; the
        // first page that has a layer at this index decides.
        for (int p = 0; p < pageCount; ++p)
            if (i < data.GetPage(p)->GetLayerCount()) {
                layer.m_name = data.GetPage(p)->GetLayer(i)->GetName();
                break;
            }
    }
    try {
        AddFrames(data, pageCount, bounds, largest, sprite);
    } catch (const std::bad_alloc&) {
        m_errorText = kNoMemory;
        return false;
    }
    return true;
}
