/*
 * Translates between the image list of a GIF and a document of 8-bit pages, leaving the file
 * coding to CGifFile. Reading turns each image into a page with its own size, position, delay and,
 * where needed, palette; writing builds the list again from the pages in use. A document has a
 * single transparent index, its background index, so images that use another are recoded on the
 * way in. RestoreOptimizedGif is a separate way in: it plays the images onto a screen-sized
 * picture and stores each resulting state as a full page.
 */
#include "files/CSerializerImageGif.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataSaveOption.h"
#include "core/CRuvo2Palette.h"
#include "files/CGifFile.h"
#include "files/CGifInfo.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"
#include "platform/Host.h"

namespace {

constexpr int kDelayUnit100 = 1;  // 1/100 s, the unit of GIF delays
const char kOutOfMemory[] = "メモリが不足しています。";

// Copies as many entries as both sides have; further palette colours keep their values. The lookup
// table is rebuilt last because the colours were changed in place.
void CopyTableToPalette(const std::vector<RGBQUAD>& table, CRuvo2Palette& palette) {
    const int count = std::min<int>(int(table.size()), palette.GetColorCount());
    for (int i = 0; i < count; ++i) {
        uint8_t* bgr = palette.GetColor(i);
        bgr[0] = table[size_t(i)].rgbBlue;
        bgr[1] = table[size_t(i)].rgbGreen;
        bgr[2] = table[size_t(i)].rgbRed;
    }
    palette.RebuildColorTable();
}

// Spreads the greys evenly from black to white: four colours give 0, 85, 170 and 255. A single
// colour is set to 0, which avoids dividing by zero.
void SetGreyPalette(CRuvo2Palette& palette) {
    const int count = palette.GetColorCount();
    for (int i = 0; i < count; ++i) {
        uint8_t* bgr = palette.GetColor(i);
        bgr[0] = bgr[1] = bgr[2] = uint8_t(count > 1 ? i * 255 / (count - 1) : 0);
    }
    palette.RebuildColorTable();
}

// Returns 0 for an image without pixels, so it never raises the colour count.
uint8_t LargestPixel(const CGifImageInfo& image) {
    const uint8_t* pixels = image.GetPixels();
    return pixels ? *std::max_element(pixels, pixels + image.GetPixelCount()) : 0;
}

// The colour count a document needs for the set: the global table's, raised
// to the largest local table's, and to 256 when a pixel or the extra index
// lies past it (every pixel of a document must name one of its colours).
int ColorCountFor(const CGifInfo& set, int extraIndex) {
    int count = int(set.m_globalTable.size());
    if (count < 256)
        for (int i = 0; i < set.GetImageCount(); ++i) count = std::max(count, int(set.GetImage(i).m_localTable.size()));
    count = std::min(count, 256);
    // Starting from the extra index makes sure it gets a colour too. With a 16-entry table, a
    // pixel of value 20 gives 256 colours. A set without tables has a count of 0 and also ends at
    // 256.
    int largest = extraIndex;
    for (int i = 0; i < set.GetImageCount() && largest < count; ++i)
        largest = std::max<int>(largest, LargestPixel(set.GetImage(i)));
    return largest >= count ? 256 : count;
}

// The index a file treats as transparent: the first transparent image's.
int FirstTransparentIndex(const CGifInfo& set) {
    for (int i = 0; i < set.GetImageCount(); ++i)
        if (set.GetImage(i).m_transparent) return set.GetImage(i).m_transparentIndex;
    return -1;
}

// Places the page at an absolute position. After modes above 3 are stored as 3, and the delay is
// taken in 1/100 s.
void SetPageFrame(CPage& page, CPoint destination, int afterMode, int delay, uint8_t transparent) {
    CPageFrame& frame = page.GetFrame();
    frame.GetDestX().SetValue(destination.x);
    frame.GetDestX().SetRelative(false);
    frame.GetDestY().SetValue(destination.y);
    frame.GetDestY().SetRelative(false);
    frame.SetAfterMode(std::min(afterMode, 3));
    frame.SetDelay(delay, kDelayUnit100);
    frame.SetTransparent(transparent);
}

// A document has one transparent index for all pages. An image that uses
// another one gets a colour table of its own in which the two entries trade
// places, and its pixels trade the two values: it shows the same colours and
// its transparent pixels now hold the document's index.
void MoveTransparentIndex(const CGifInfo& set, CGifImageInfo& image, uint8_t target, int colorCount) {
    // Works on a copy, because other images may still show their colours through the global table.
    std::vector<RGBQUAD> table = image.HasLocalPalette() ? image.m_localTable : set.m_globalTable;
    if (table.empty()) {
        // With no table at all the image would have been shown in the grey ramp of SetGreyPalette,
        // so the same ramp is built here before two of its entries are swapped.
        table.resize(static_cast<size_t>(colorCount));
        for (int i = 0; i < colorCount; ++i) {
            const uint8_t v = uint8_t(colorCount > 1 ? i * 255 / (colorCount - 1) : 0);
            table[size_t(i)] = RGBQUAD{v, v, v, 0};
        }
    }
    // Both indexes must have an entry before the swap. They lie below colorCount because BuildData
    // includes the largest transparent index when it asks for the count.
    table.resize(std::max(table.size(), static_cast<size_t>(colorCount)));
    const uint8_t from = image.m_transparentIndex;
    std::swap(table[from], table[target]);
    image.SetLocalPalette(std::move(table), 0);
    uint8_t* pixels = image.GetPixels();
    for (size_t i = 0, n = image.GetPixelCount(); i < n; ++i) {
        // With from 3 and target 7, pixels of 3 become 7 and pixels of 7 become 3, matching the
        // swapped entries. The two tests must exclude each other, or a pixel just changed would be
        // changed back.
        if (pixels[i] == from)
            pixels[i] = target;
        else if (pixels[i] == target)
            pixels[i] = from;
    }
    image.m_transparentIndex = target;
}

// A new page of the size at the end of the document.
CPage* AppendPage(CRuvo2Data& data, int width, int height) {
    const int index = data.GetPageCount();
    if (!data.InsertNewPage(index, width, height)) return nullptr;
    return data.GetPage(index);
}

}  // namespace

bool CSerializerImageGif::ReadFrom(CFile& file, CRuvo2Data& data, bool interactive) {
    m_errorText.clear();
    CGifInfo set;
    CGifFile gif;
    if (!gif.Read(set, file, interactive)) {
        m_errorText = gif.GetErrorText();
        return false;
    }
    return BuildData(set, data);
}

// Uses up the set: transparent indexes and tables may be rewritten, and each image gives its pixel
// buffer away to a layer.
bool CSerializerImageGif::BuildData(CGifInfo& set, CRuvo2Data& data) {
    m_errorText.clear();
    const int transparentIndex = FirstTransparentIndex(set);
    int largestTransparent = std::max(transparentIndex, 0);
    // All transparent indexes count here, not just the first, because MoveTransparentIndex needs a
    // table entry for each one it replaces.
    for (int i = 0; i < set.GetImageCount(); ++i)
        if (set.GetImage(i).m_transparent)
            largestTransparent = std::max<int>(largestTransparent, set.GetImage(i).m_transparentIndex);
    const int colorCount = ColorCountFor(set, largestTransparent);
    for (int i = 0; i < set.GetImageCount(); ++i) {
        CGifImageInfo& image = set.GetImage(i);
        // A transparent image implies that FirstTransparentIndex found one, so transparentIndex is
        // not -1 here. The move comes before the palette is copied below, since it may give the
        // image a local table.
        if (image.m_transparent && image.m_transparentIndex != transparentIndex)
            MoveTransparentIndex(set, image, uint8_t(transparentIndex), colorCount);
        CPage* page = nullptr;
        // The first image creates the document and sets its size and shared palette; later images
        // add pages of their own size. Palette 0 thus holds the global table, or greys if there is
        // none.
        if (i == 0) {
            if (!CreateImageData(data, image.GetWidth(), image.GetHeight(), 8, colorCount, m_errorText)) return false;
            if (set.HasGlobalPalette())
                CopyTableToPalette(set.m_globalTable, *data.GetCurrentPalette());
            else
                SetGreyPalette(*data.GetCurrentPalette());
            page = data.GetPage(0);
        } else if (!(page = AppendPage(data, image.GetWidth(), image.GetHeight()))) {
            m_errorText = kOutOfMemory;
            return false;
        }
        // One local table switches the whole document to a palette per page. The new palette is
        // appended, and the page is linked to it by both number and index.
        if (image.HasLocalPalette()) {
            data.SetPerPagePalettes(true);
            const int paletteIndex = data.GetPaletteCount();
            if (!data.InsertNewPalette(paletteIndex)) {
                m_errorText = kOutOfMemory;
                return false;
            }
            CRuvo2Palette& palette = *data.GetPalette(paletteIndex);
            CopyTableToPalette(image.m_localTable, palette);
            page->GetPaletteLink().Set(palette.GetNumber(), paletteIndex);
        }
        SetPageFrame(*page, image.m_rect.TopLeft(), image.m_disposal, image.m_delay, image.m_transparent);
        // The decoded buffer becomes the layer's: same size, one byte a pixel.
        page->GetLayer(0)->AttachPixels(image.ReleasePixels());
    }
    // Pages whose image had no local table are still unlinked at this point. They are tied to
    // palette 0, which holds the shared colours, once all pages exist.
    if (data.GetPerPagePalettes()) {
        const CRuvo2Palette& first = *data.GetPalette(0);
        for (int i = 0; i < data.GetPageCount(); ++i) {
            CLinkToData& link = data.GetPage(i)->GetPaletteLink();
            if (!link.IsLinked()) link.Set(first.GetNumber(), 0);
        }
        data.GetPalettes().SetCurrentIndex(data.GetPagePaletteIndex(data.GetCurrentPageIndex()));
    }
    // The document's transparent colour is its background index: a file's
    // transparent index must become it, or saving would make another colour
    // transparent.
    int background = transparentIndex >= 0 ? transparentIndex : set.m_backgroundIndex;
    // A file may name a background outside its tables: index 200 with 16 colours becomes 0. A
    // transparent index is already covered by the colour count.
    if (background >= colorCount) background = 0;
    data.GetBackColor().m_index = uint8_t(background);
    data.GetSaveOption().m_transparent = data.GetPage(0)->GetFrame().GetTransparent();
    data.SetDelayUnit(kDelayUnit100);
    data.ComputeFrameBounds();
    return true;
}

bool CSerializerImageGif::Write(const std::string& path, CRuvo2Data& data) {
    // With several pages each page's own transparency setting is used; a single page follows the
    // save option.
    return WriteAnimation(path, data, data.GetPageCount() > 1, data.GetSaveOption(), 0, 1);
}

bool CSerializerImageGif::WriteAnimation(const std::string& path, CRuvo2Data& data, bool perPageTransparency,
                                         const CRuvo2DataSaveOption& saveOption, uint16_t loopCount,
                                         int magnification) {
    CGifInfo set;
    if (!BuildAnimation(set, data, perPageTransparency, saveOption, loopCount)) return false;
    CGifFile gif;
    if (gif.Write(set, path, magnification)) return true;
    m_errorText = gif.GetErrorText();
    return false;
}

// Adds one image for each page that is in use and has pixels. Only one layer of a page is written,
// the edit layer or else layer 0; layers are not merged.
bool CSerializerImageGif::BuildAnimation(CGifInfo& set, CRuvo2Data& data, bool perPageTransparency,
                                         const CRuvo2DataSaveOption& saveOption, uint16_t loopCount) {
    m_errorText.clear();
    if (data.GetBitDepth() > 8) {
        m_errorText = "GIF形式は256以下のみ保存可能です。";
        return false;
    }
    const int colorCount = data.GetColorCount();
    const uint8_t background = data.GetBackColor().m_index;
    set.m_backgroundIndex = background;
    set.m_loopCount = loopCount;
    set.m_version = CGifInfo::kVersion89a;
    // A global table is set only while the pages share one palette; otherwise each image gets a
    // local table below.
    if (!data.GetPerPagePalettes() && data.GetCurrentPalette())
        set.SetGlobalPalette(PaletteToColorTable(*data.GetCurrentPalette(), colorCount), 0);
    // The bounds must be up to date before their corner is used as the origin. If that corner is
    // at x = -5, a frame at x = 10 lands at 15 in the file.
    data.ComputeFrameBounds();
    const CPoint origin = data.GetFrameBounds().TopLeft();
    for (int i = 0; i < data.GetPageCount(); ++i) {
        const CPage& page = *data.GetPage(i);
        const CPageFrame& frame = page.GetFrame();
        if (!frame.GetUse()) continue;
        const CLayer* layer = page.GetEditLayer() ? page.GetEditLayer() : page.GetLayer(0);
        if (!layer || !layer->HasPixels()) continue;
        CGifImageInfo& image = set.AddImage();
        // A page whose link is broken shows the current palette; so does its image.
        if (data.GetPerPagePalettes())
            if (const CRuvo2Palette* palette = data.GetPagePalette(i))
                image.SetLocalPalette(PaletteToColorTable(*palette, colorCount), 0);
        image.m_rect =
            data.GetFrameCoordinateSystem().GetRect(frame.GetDestPoint(), CSize(page.GetWidth(), page.GetHeight()));
        image.m_rect.OffsetRect(-origin.x, -origin.y);
        image.m_disposal = frame.GetAfterMode();
        // The file's delay field has 16 bits, so longer delays are held at 65535 instead of
        // wrapping.
        image.m_delay = uint16_t(std::clamp(frame.GetDelay(kDelayUnit100), 0, 65535));
        image.m_transparent = perPageTransparency ? frame.GetTransparent() : saveOption.m_transparent;
        // Every image uses the background index as its transparent one, the counterpart of
        // BuildData making the transparent index the background.
        image.m_transparentIndex = background;
        if (!image.SetPixels(layer->GetPixels())) {
            m_errorText = kOutOfMemory;
            return false;
        }
    }
    return true;
}

bool RestoreOptimizedGif(CRuvo2Data& data, const std::string& path) {
    CGifInfo set;
    CGifFile gif;
    if (!gif.Read(set, path, true)) {
        AfxMessageBox(gif.GetErrorText(), MB_OK);
        return false;
    }
    std::string error;
    if (RestoreOptimizedGif(data, set, error)) return true;
    // An empty text means there is nothing to report, so no empty box is shown.
    if (!error.empty()) AfxMessageBox(error, MB_OK);
    return false;
}

// Replays the images in order on one picture, following each disposal mode, and copies the picture
// into a new page after each image is drawn.
bool RestoreOptimizedGif(CRuvo2Data& data, const CGifInfo& set, std::string& errorText) {
    errorText.clear();
    // The picture mixes pixels of several images, and an index keeps its colour from page to page
    // only if all of them use the global table.
    for (int i = 0; i < set.GetImageCount(); ++i)
        if (set.GetImage(i).HasLocalPalette()) {
            errorText = "ローカルパレットが使われているGIFは復元できません。";
            return false;
        }
    if (!set.HasGlobalPalette()) {
        errorText = "グローバルパレットが存在しないGIFは復元できません。";
        return false;
    }
    const int width = set.m_screenWidth, height = set.m_screenHeight;
    if (!CheckCanvasSize(width, height, &errorText)) return false;
    const size_t screenPixels = size_t(width) * size_t(height);
    // Every image becomes a page of the full screen size however small it is, so the total is the
    // screen's pixels times the image count, computed in 64 bits.
    if (uint64_t(screenPixels) * uint64_t(set.GetImageCount()) > CGifFile::kMaxTotalPixels) {
        errorText = "キャンバスサイズが上限を超えています。";
        return false;
    }
    const int transparentIndex = FirstTransparentIndex(set);
    const uint8_t background = uint8_t(transparentIndex >= 0 ? transparentIndex : set.m_backgroundIndex);
    const int colorCount = ColorCountFor(set, background);
    if (!CreateImageData(data, width, height, 8, colorCount, errorText)) return false;
    CopyTableToPalette(set.m_globalTable, *data.GetCurrentPalette());
    data.GetBackColor().m_index = background;

    // Which pixels no image has covered (or a disposal has cleared): viewers
    // show them clear, so a page holding any is transparent with the file's
    // transparent index, whatever its own image declares.
    std::vector<uint8_t> picture(screenPixels, background), saved;
    // Starts with all pixels marked 1, since nothing has been drawn yet; the picture itself starts
    // filled with the background index.
    std::vector<uint8_t> clear(screenPixels, 1), savedClear;
    for (int i = 0; i < set.GetImageCount(); ++i) {
        const CGifImageInfo& image = set.GetImage(i);
        const CRect& r = image.m_rect;
        // The loops below index picture and clear by this rectangle without further tests, so it
        // has to lie within the screen.
        if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height || !image.HasPixels()) {
            errorText = "画像の描画範囲が異常です。";
            return false;
        }
        CPage* page = i == 0 ? data.GetPage(0) : AppendPage(data, width, height);
        if (!page) {
            errorText = kOutOfMemory;
            return false;
        }
        // The state before drawing must be kept now, because this disposal brings it back after
        // the page has been copied. Modes above 3 are treated like 3.
        if (image.m_disposal >= 3) {
            saved = picture;
            savedClear = clear;
        }
        const uint8_t* source = image.GetPixels();
        for (int y = r.top; y < r.bottom; ++y) {
            const size_t row = size_t(y) * size_t(width);
            // The source pointer advances for transparent pixels too; they leave the picture as it
            // was but still take up a byte.
            for (int x = r.left; x < r.right; ++x, ++source)
                if (!image.m_transparent || *source != image.m_transparentIndex) {
                    picture[row + size_t(x)] = *source;
                    clear[row + size_t(x)] = 0;
                }
        }
        // The page is copied after drawing and before disposal, because disposal affects only what
        // the next image is drawn on.
        std::memcpy(page->GetLayer(0)->GetPixels(), picture.data(), screenPixels);
        const bool showsClear =
            transparentIndex >= 0 && std::find(clear.begin(), clear.end(), uint8_t(1)) != clear.end();
        // Each page holds the complete picture, so it sits at the origin whatever the image's own
        // position and disposal were.
        SetPageFrame(*page, CPoint(0, 0), 2, image.m_delay, image.m_transparent || showsClear);
        // Mode 2 wipes only the image's rectangle, back to the background index, and marks it
        // clear again for the following pages.
        if (image.m_disposal == 2) {
            for (int y = r.top; y < r.bottom; ++y) {
                const size_t row = size_t(y) * size_t(width) + size_t(r.left);
                std::fill_n(picture.data() + row, r.Width(), background);
                std::fill_n(clear.data() + row, r.Width(), uint8_t(1));
            }
        } else if (image.m_disposal >= 3) {
            // Swapping avoids a copy. What is left in saved and savedClear no longer matters,
            // since both are assigned again before their next use.
            picture.swap(saved);
            clear.swap(savedClear);
        }
    }
    // Takes the document's transparency from the first page, as BuildData does.
    data.GetSaveOption().m_transparent = data.GetPage(0)->GetFrame().GetTransparent();
    data.SetDelayUnit(kDelayUnit100);
    data.ComputeFrameBounds();
    return data.GetPageCount() > 0;
}
