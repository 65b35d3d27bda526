#include "files/CSerializerImageAseprite.h"

#include <algorithm>
#include <cstring>
#include <memory>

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

constexpr int kDelayUnitMilliseconds = 2;
constexpr int kMaxSpriteSize = 0xFFFF;
const char kOpenFailed[] = "ファイルのオープンに失敗しました。";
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
    const int count = sprite.GetColorCount();
    int largest = sprite.m_transparentIndex;
    for (const auto& layer : sprite.m_layers)
        for (const auto& cel : layer->m_cels)
            if (cel && !cel->m_link && !cel->m_pixels.empty() && largest < count)
                largest = std::max<int>(largest, *std::max_element(cel->m_pixels.begin(), cel->m_pixels.end()));
    return largest >= count ? 256 : count;
}

// The part of the cel's picture inside the canvas, into the layer.
void DrawCel(const CAsepriteCel& cel, CLayer& layer) {
    const CRect& r = cel.m_rect;
    const int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, layer.GetWidth());
    const int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, layer.GetHeight());
    if (left >= right || top >= bottom) return;
    for (int y = top; y < bottom; ++y)
        std::memcpy(layer.GetPixels() + size_t(y) * size_t(layer.GetWidth()) + size_t(left),
                    cel.m_pixels.data() + size_t(y - r.top) * size_t(r.Width()) + size_t(left - r.left),
                    size_t(right - left));
}

void FillLayer(const CAsepriteLayer& source, size_t frame, uint8_t background, CLayer& layer) {
    layer.SetName(source.m_name);
    layer.SetVisible(source.m_flags & CAsepriteLayer::kVisible);
    layer.SetLock(!(source.m_flags & CAsepriteLayer::kEditable));
    std::memset(layer.GetPixels(), background, layer.GetPixelBytes());
    if (const CAsepriteCel* cel = source.GetCel(frame)) DrawCel(cel->GetImageCel(), layer);
}

// The smallest rectangle holding every pixel that is not the index; empty
// when there is none.
CRect BoundsWithout(const CLayer& layer, uint8_t index) {
    const int width = layer.GetWidth(), height = layer.GetHeight();
    CRect box(width, height, 0, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = layer.GetPixels() + size_t(y) * size_t(width);
        const uint8_t* end = row + width;
        const uint8_t* first = std::find_if(row, end, [index](uint8_t p) { return p != index; });
        if (first == end) continue;
        const uint8_t* last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                                           [index](uint8_t p) { return p != index; }).base();
        box.left = std::min<int32_t>(box.left, int32_t(first - row));
        box.right = std::max<int32_t>(box.right, int32_t(last - row));
        box.top = std::min<int32_t>(box.top, y);
        box.bottom = y + 1;
    }
    return box.left < box.right ? box : CRect();
}

std::shared_ptr<CAsepriteCel> MakeCel(const CLayer& layer, const CRect& box, CPoint offset) {
    auto cel = std::make_shared<CAsepriteCel>();
    cel->m_rect = box;
    cel->m_rect.OffsetRect(offset.x, offset.y);
    cel->m_pixels.resize(size_t(box.Width()) * size_t(box.Height()));
    for (int y = box.top; y < box.bottom; ++y)
        std::memcpy(cel->m_pixels.data() + size_t(y - box.top) * size_t(box.Width()),
                    layer.GetPixels() + size_t(y) * size_t(layer.GetWidth()) + size_t(box.left), size_t(box.Width()));
    return cel;
}

}  // namespace

bool CSerializerImageAseprite::GetFilter(int index, std::string& description, std::string& extensions) const {
    if (index != 0) return false;
    description = "ASEPRITE - Aseprite";
    extensions = "aseprite";
    return true;
}

bool CSerializerImageAseprite::Read(const std::string& path, CRuvo2Data& data, bool) {
    m_errorText.clear();
    CFile file;
    if (!OpenFileForReading(file, path)) {
        m_errorText = kOpenFailed;
        return false;
    }
    return ReadFrom(file, data);
}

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

bool CSerializerImageAseprite::BuildData(const CAsepriteSprite& sprite, CRuvo2Data& data) {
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
    if (!CheckCanvasSize(sprite.m_width, sprite.m_height, &m_errorText) ||
        !CheckPixelBudget(uint64_t(layerCount) * sprite.m_frames.size(), sprite.m_width, sprite.m_height,
                          &m_errorText))
        return false;
    if (!CreateImageData(data, sprite.m_width, sprite.m_height, 8, ColorCountFor(sprite), m_errorText)) return false;
    const uint8_t background = sprite.m_transparentIndex;
    data.GetBackColor().m_index = background;
    CRuvo2Palette& palette = *data.GetCurrentPalette();
    std::memcpy(palette.GetColors(), sprite.m_palette.data(), sprite.m_palette.size());
    palette.RebuildColorTable();
    for (size_t f = 0; f < sprite.m_frames.size(); ++f) {
        if (f > 0 && !data.InsertNewPage(int(f), sprite.m_width, sprite.m_height)) {
            m_errorText = kNoMemory;
            return false;
        }
        CPage& page = *data.GetPage(int(f));
        page.GetFrame().SetDelay(sprite.m_frames[f].m_duration, kDelayUnitMilliseconds);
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
    data.ComputeFrameBounds();
    const CRect bounds = data.GetFrameBounds();
    const int pageCount = std::min(data.GetPageCount(), 0xFFFF);
    int largest = 0;
    for (int p = 0; p < pageCount; ++p) largest = std::max(largest, data.GetPage(p)->GetLayerCount());
    if (bounds.Width() > kMaxSpriteSize || bounds.Height() > kMaxSpriteSize || largest > 0x10000) {
        m_errorText = kTooLarge;
        return false;
    }
    sprite.SetSize(CAsepriteSprite::kIndexed, bounds.Width(), bounds.Height());
    const uint8_t transparent = data.GetBackColor().m_index;
    sprite.m_transparentIndex = transparent;
    if (const CRuvo2Palette* palette = data.GetCurrentPalette())
        sprite.m_palette.assign(palette->GetColors(), palette->GetColors() + size_t(palette->GetColorCount()) * 3);
    // File order runs from the bottom: layer index largest - 1 comes first.
    for (int i = largest - 1; i >= 0; --i) {
        CAsepriteLayer& layer = sprite.AddLayer();
        for (int p = 0; p < pageCount; ++p)
            if (i < data.GetPage(p)->GetLayerCount()) {
                layer.m_name = data.GetPage(p)->GetLayer(i)->GetName();
                break;
            }
    }
    for (int p = 0; p < pageCount; ++p) {
        const CPage& page = *data.GetPage(p);
        sprite.m_frames.push_back(
            CAsepriteFrame{std::clamp(page.GetFrame().GetDelay(kDelayUnitMilliseconds), 1, 65535)});
        const CRect rect = data.GetFrameCoordinateSystem().GetRect(page.GetFrame().GetDestPoint(),
                                                                   CSize(page.GetWidth(), page.GetHeight()));
        const CPoint offset(rect.left - bounds.left, rect.top - bounds.top);
        for (int i = 0; i < page.GetLayerCount(); ++i) {
            const CLayer& layer = *page.GetLayer(i);
            const CRect box = BoundsWithout(layer, transparent);
            if (box.IsRectEmpty()) continue;
            sprite.m_layers[size_t(largest - 1 - i)]->SetCel(size_t(p), MakeCel(layer, box, offset));
        }
    }
    return true;
}
