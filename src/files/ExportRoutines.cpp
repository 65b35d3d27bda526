/*
 * Prepares documents for export. Flattening and spreading layers into pages build a new document
 * through AddExportPage and copy the settings over once the pages exist, page labels are drawn on
 * a full copy, and magnifying changes the given document in place. Pixel rows are packed without
 * padding, as 1-byte palette indices or 3-byte blue, green, red, so a row's offset is its number
 * times the width times the bytes per pixel.
 */
#include "files/ExportRoutines.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/CDrawBackColorInfo.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CRuvo2Palette.h"
#include "core/TextFunctions.h"
#include "files/IExportTextRenderer.h"
#include "files/SerializerFunctions.h"

namespace {

const char kTooLarge[] = "キャンバスサイズが上限を超えています。";
const char kOutOfMemory[] = "メモリが不足しています。";

// The colour as the bytes of one pixel: the palette index (kept below the
// colour count) or blue, green, red.
void ColorBytes(const CDrawBackColorInfo& color, int bytesPerPixel, int colorCount, uint8_t out[3]) {
    if (bytesPerPixel == 1) {
        // With 16 colours an index of 20 becomes 15; a colour count of 0 still gives index 0,
        // since the upper bound never drops below the lower one.
        out[0] = uint8_t(std::clamp<int>(color.m_index, 0, std::max(colorCount - 1, 0)));
        return;
    }
    out[0] = color.m_color.rgbtBlue;
    out[1] = color.m_color.rgbtGreen;
    out[2] = color.m_color.rgbtRed;
}

void FillPixels(uint8_t* pixels, size_t count, const uint8_t color[3], int bytesPerPixel) {
    if (bytesPerPixel == 1) {
        std::memset(pixels, color[0], count);
        return;
    }
    for (size_t i = 0; i < count; ++i) std::memcpy(pixels + i * 3, color, 3);
}

int LayerChoiceOf(const CRuvo2Data& data) {
    // The stored number is brought into the range of known choices before it reaches the
    // flattening.
    return std::clamp<int>(GetExportOptionOf(data).m_mergeKind, kFlattenEditLayer, kFlattenAllLayers);
}

// The page's layers take the height; their pixels stay in the top rows.
bool GrowPage(CPage& page, int newHeight) {
    const int width = page.GetWidth(), height = page.GetHeight();
    std::vector<CPixelBuffer> old;
    // Taking the pixels out first keeps them alive across Resize. The width does not change, so
    // one copy of the old byte count puts every old row back at its place.
    for (int j = 0; j < page.GetLayerCount(); ++j) old.push_back(page.GetLayer(j)->ReleasePixels());
    page.Resize(width, newHeight, true);
    for (int j = 0; j < page.GetLayerCount(); ++j) {
        CLayer& layer = *page.GetLayer(j);
        // A failure leaves the page partly done; DrawPageInfo then drops its whole copy.
        if (!layer.HasPixels()) return false;
        if (old[size_t(j)])
            std::memcpy(layer.GetPixels(), old[size_t(j)].get(),
                        size_t(width) * size_t(height) * size_t(layer.GetBytesPerPixel()));
    }
    return true;
}

}  // namespace

void TakeDocumentSettings(CRuvo2Data& target, const CRuvo2Data& source) {
    target.GetPalettes().CopyFrom(source.GetPalettes());
    target.SetPaletteCounter(source.GetPaletteCounter());
    target.GetSaveOption() = source.GetSaveOption();
    // When the source has no export option, the target's is left alone.
    if (const CRuvo2DataExportOption* option = source.FindExportOption()) target.GetExportOption().CopyFrom(*option);
    target.GetFrameCoordinateSystem() = source.GetFrameCoordinateSystem();
    target.SetPerPagePalettes(source.GetPerPagePalettes());
    target.GetDrawColor() = source.GetDrawColor();
    target.GetBackColor() = source.GetBackColor();
    target.SetDelayUnit(source.GetDelayUnit());
    // Run after everything above is copied, and with the pages already in the target, because both
    // work on the finished document.
    target.ComputeFrameBounds();
    target.ResolvePagePalettes();
}

CPage* AddExportPage(CRuvo2Data& target, const CRuvo2Data& source, int width, int height) {
    // The first call creates the document with the source's depth and colour count, and its page 0
    // is the result. Later calls append, so pages end up in the order of the calls; null means the
    // page could not be made.
    if (!target.IsValid()) {
        if (!target.Create(width, height, source.GetBitDepth(), source.GetColorCount(),
                           source.GetColorPrecision().GetMode(), true))
            return nullptr;
        return target.GetPage(0);
    }
    const int index = target.GetPageCount();
    return target.InsertNewPage(index, width, height) ? target.GetPage(index) : nullptr;
}

const CRuvo2DataExportOption& GetExportOptionOf(const CRuvo2Data& data) {
    // One shared, read-only default object lets the function return a reference even when the
    // document has no option.
    static const CRuvo2DataExportOption defaults;
    const CRuvo2DataExportOption* option = data.FindExportOption();
    return option ? *option : defaults;
}

void CopyPixelRect(uint8_t* dst, int dstX, int dstY, int dstPitch, int width, int height, const uint8_t* src, int srcX,
                   int srcY, int srcPitch, int bytesPerPixel) {
    if (bytesPerPixel != 1 && bytesPerPixel != 3) return;
    // Pitches and x positions count pixels, not bytes: x 2, y 3 with pitch 10 and 3 bytes per
    // pixel starts at byte (30 + 2) * 3 = 96. Nothing is clipped, so the caller must keep both
    // rectangles inside their buffers, and they must not overlap.
    const size_t bpp = size_t(bytesPerPixel), row = size_t(width) * bpp;
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + (ptrdiff_t(dstY + y) * dstPitch + dstX) * ptrdiff_t(bpp),
                    src + (ptrdiff_t(srcY + y) * srcPitch + srcX) * ptrdiff_t(bpp), row);
}

void FillLayerWithBackColor(CLayer& layer, const CDrawBackColorInfo& color, int colorCount) {
    FillLayerRows(layer, 0, layer.GetWidth(), layer.GetHeight(), color, colorCount);
}

void FillLayerRows(CLayer& layer, int firstRow, int width, int rowCount, const CDrawBackColorInfo& color,
                   int colorCount) {
    const int bpp = layer.GetBytesPerPixel();
    if (!layer.HasPixels() || (bpp != 1 && bpp != 3)) return;
    firstRow = std::max(firstRow, 0);
    // In a layer of 100 rows, 20 rows from row 90 are cut to 10. A first row past the end makes
    // the count negative, and the loop does not run.
    rowCount = std::min(rowCount, layer.GetHeight() - firstRow);
    width = std::min(width, layer.GetWidth());
    uint8_t bytes[3] = {};
    ColorBytes(color, bpp, colorCount, bytes);
    // The step between rows is the layer's full width, even when a narrower width is filled.
    for (int y = firstRow; y < firstRow + rowCount; ++y)
        FillPixels(layer.GetPixels() + size_t(y) * size_t(layer.GetWidth()) * size_t(bpp), size_t(std::max(width, 0)),
                   bytes, bpp);
}

int GetMaxUsedLayerCount(const CRuvo2Data& data) {
    // Starting at 1 gives a document without used pages a count of 1.
    int count = 1;
    for (int i = 0; i < data.GetPageCount(); ++i)
        if (data.GetPage(i)->GetFrame().GetUse()) count = std::max(count, data.GetPage(i)->GetLayerCount());
    return count;
}

std::unique_ptr<CRuvo2Data> FlattenUsedPages(const CRuvo2Data& data, bool* failed) {
    if (failed) *failed = false;
    bool layered = false;
    for (int i = 0; i < data.GetPageCount(); ++i)
        if (data.GetPage(i)->GetFrame().GetUse() && data.GetPage(i)->GetLayerCount() > 1) layered = true;
    // Null without the failed flag means that no used page has more than one layer, so there is
    // nothing to flatten. Callers need the flag to tell this from an error.
    if (!layered) return nullptr;
    auto flat = std::make_unique<CRuvo2Data>();
    const int choice = LayerChoiceOf(data);
    for (int i = 0; i < data.GetPageCount(); ++i) {
        const CPage& source = *data.GetPage(i);
        // Skipped pages close up: if pages 0 and 2 are used, they become pages 0 and 1 of the
        // result.
        if (!source.GetFrame().GetUse()) continue;
        CPage* page = AddExportPage(*flat, data, source.GetWidth(), source.GetHeight());
        if (!page || !FlattenVisibleLayers(page->GetLayer(0)->GetPixels(), page->GetWidth(), source, choice,
                                           data.GetBackColor())) {
            if (failed) *failed = true;
            return nullptr;
        }
        page->SetName(source.GetName());
        page->GetFrame() = source.GetFrame();
        // The link must be in place before TakeDocumentSettings, which ends by resolving the
        // pages' palettes.
        page->GetPaletteLink() = source.GetPaletteLink();
    }
    TakeDocumentSettings(*flat, data);
    return flat;
}

std::unique_ptr<CRuvo2Data> DrawPageInfo(const CRuvo2Data& data, IExportTextRenderer& renderer) {
    auto copy = std::make_unique<CRuvo2Data>();
    // All drawing goes into this copy, so the caller's document stays as it was even when null is
    // returned.
    copy->CopyFrom(data);
    const CExportPageDrawInfo& info = copy->GetExportOption().GetOrCreatePageDrawInfo();
    const int colorCount = copy->GetColorCount();
    for (int i = 0; i < copy->GetPageCount(); ++i) {
        CPage& page = *copy->GetPage(i);
        // Page 0 with a first number of 5 is labelled 5. A text kind other than name or number
        // leaves the text empty, and the renderer's height then decides whether a strip is added.
        std::string text;
        if (info.m_textKind == CExportPageDrawInfo::kTextPageName)
            text = page.GetName();
        else if (info.m_textKind == CExportPageDrawInfo::kTextNumber)
            text = std::to_string(i + info.m_firstNumber);
        const int width = page.GetWidth(), height = page.GetHeight();
        const int strip = std::max(renderer.GetTextHeight(text, info.m_fontFace, info.m_fontSize), 0);
        if (strip == 0) continue;
        // One page that would grow past the size limit fails the whole result, not just its own
        // label.
        if (height + strip > CPage::kMaxSize || !GrowPage(page, height + strip)) return nullptr;
        // The rows gained by growing get the back colour in the layers that were already there,
        // before the label's layer is added.
        for (int j = 0; j < page.GetLayerCount(); ++j)
            FillLayerRows(*page.GetLayer(j), height, width, strip, copy->GetBackColor(), colorCount);

        // One byte per pixel of the strip; the renderer marks the text with non-zero bytes.
        std::vector<uint8_t> mask(size_t(width) * size_t(strip), 0);
        renderer.DrawText(text, info.m_fontFace, info.m_fontSize, mask.data(), width, strip);
        if (!page.AddLayer(0)) return nullptr;
        CLayer& label = *page.GetLayer(0);
        // The whole new layer starts in the back colour, so only the ink pixels written below can
        // differ from it.
        FillLayerWithBackColor(label, copy->GetBackColor(), colorCount);
        const int bpp = label.GetBytesPerPixel();
        uint8_t ink[3] = {};
        ColorBytes(copy->GetDrawColor(), bpp, colorCount, ink);
        // The old page height is the index of the strip's first row. Mask and layer share the
        // width, so positions match one to one: at width 10, mask byte 23 is row 2, column 3 of
        // the strip.
        uint8_t* bottom = label.GetPixels() + size_t(height) * size_t(width) * size_t(bpp);
        for (size_t p = 0; p < mask.size(); ++p)
            if (mask[p]) std::memcpy(bottom + p * size_t(bpp), ink, size_t(bpp));
    }
    copy->ComputeFrameBounds();
    return copy;
}

bool LayersToPages(CRuvo2Data& target, const CRuvo2Data& source) {
    const CPage* edit = source.GetCurrentPage();
    if (!edit) return false;
    // Cleared only after the current page is known to exist; an earlier false leaves the target
    // untouched.
    target.Clear();
    // Runs from the highest layer index down, so of three usable layers, layer 2 becomes page 0
    // and layer 0 becomes page 2.
    for (int j = edit->GetLayerCount() - 1; j >= 0; --j) {
        const CLayer& layer = *edit->GetLayer(j);
        if (!layer.GetFrame().GetUse() || !layer.HasPixels()) continue;
        CPage* page = AddExportPage(target, source, layer.GetWidth(), layer.GetHeight());
        if (!page) return false;
        // The page was made with the layer's size and the source's bit depth, so the pixels fit as
        // one block.
        std::memcpy(page->GetLayer(0)->GetPixels(), layer.GetPixels(), layer.GetPixelBytes());
        page->SetName(layer.GetName());
        page->GetFrame().AssignFromLayerFrame(layer.GetFrame());
    }
    // Without a usable layer no page was ever made, and there is no palette 0 to fill below.
    if (target.GetPageCount() == 0) return false;
    // The layers show through their page's palette; it becomes palette 0.
    if (const CRuvo2Palette* palette = source.GetPagePalette(source.GetCurrentPageIndex()))
        target.GetPalette(0)->CopyFrom(*palette, false);
    // These match TakeDocumentSettings except for the palette list, the palette counter and the
    // per-page palettes, which are left out because the one palette needed was copied above.
    target.GetSaveOption() = source.GetSaveOption();
    if (const CRuvo2DataExportOption* option = source.FindExportOption()) target.GetExportOption().CopyFrom(*option);
    target.GetFrameCoordinateSystem() = source.GetFrameCoordinateSystem();
    target.GetDrawColor() = source.GetDrawColor();
    target.GetBackColor() = source.GetBackColor();
    target.SetDelayUnit(source.GetDelayUnit());
    target.ComputeFrameBounds();
    target.ResolvePagePalettes();
    return true;
}

bool MagnifyPages(CRuvo2Data& data, int factor, std::string* errorText) {
    if (factor <= 1) return true;
    const size_t n = size_t(factor);
    // Pages are enlarged in place one by one, so after a false return some may already have the
    // new size; the document should then not be exported.
    for (int i = 0; i < data.GetPageCount(); ++i) {
        CPage& page = *data.GetPage(i);
        const int width = page.GetWidth(), height = page.GetHeight();
        // The products are taken in 64 bits, so a large factor cannot overflow int and slip under
        // the limit.
        if (int64_t(width) * factor > CPage::kMaxSize || int64_t(height) * factor > CPage::kMaxSize) {
            if (errorText) *errorText = kTooLarge;
            return false;
        }
        // Declared per page, so the old pixels are freed before the next page is enlarged.
        std::vector<CPixelBuffer> old;
        for (int j = 0; j < page.GetLayerCount(); ++j) old.push_back(page.GetLayer(j)->ReleasePixels());
        page.Resize(width * factor, height * factor, true);
        for (int j = 0; j < page.GetLayerCount(); ++j) {
            CLayer& layer = *page.GetLayer(j);
            if (!layer.HasPixels() || !old[size_t(j)]) {
                if (errorText) *errorText = kOutOfMemory;
                return false;
            }
            // Width 4 at factor 3 with 3 bytes per pixel gives output rows of 36 bytes; source row
            // 2 then starts at output row 6, byte 216.
            const size_t bpp = size_t(layer.GetBytesPerPixel()), outRow = size_t(width) * n * bpp;
            for (int y = 0; y < height; ++y) {
                const uint8_t* src = old[size_t(j)].get() + size_t(y) * size_t(width) * bpp;
                uint8_t* dst = layer.GetPixels() + size_t(y) * n * outRow;
                // Builds one output row by repeating each source pixel factor times side by side.
                for (int x = 0; x < width; ++x)
                    for (size_t k = 0; k < n; ++k)
                        std::memcpy(dst + (size_t(x) * n + k) * bpp, src + size_t(x) * bpp, bpp);
                // The finished row is copied to the rows below it: at factor 3, two copies
                // complete the block.
                for (size_t k = 1; k < n; ++k) std::memcpy(dst + k * outRow, dst, outRow);
            }
        }
    }
    return true;
}
