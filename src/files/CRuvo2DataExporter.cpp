/*
 * Writes a document to image files in several ways: as it is, merged, cut to the selection, one
 * file per page or layer, as a sheet of cells, or as an animated GIF. Most routes build a
 * temporary document from the source, give it the palettes, colours and options of the original,
 * and pass it to the serializer chosen by the path; the animations go to the GIF classes directly.
 * Layer exports first turn layers into pages and then reuse the page routes. Failures return
 * false, with a message in m_errorText where there is one to show.
 */
#include "files/CRuvo2DataExporter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImage.h"
#include "core/CXMLWriter.h"
#include "core/MessageFunctions.h"
#include "files/CExportFileNamer.h"
#include "files/CGifFile.h"
#include "files/CGifInfo.h"
#include "files/CSerializerImageGif.h"
#include "files/ExportRoutines.h"
#include "files/LossySave.h"
#include "files/SerializerFunctions.h"

namespace {

const char kOutOfMemory[] = "メモリが不足しています。";
const char kTooLarge[] = "キャンバスサイズが上限を超えています。";
const char kMixedPalettes[] = "現バージョンでは、ページ毎に異なるパレットを使っている場合は書き出せません。";
const char kNoLayer[] = "アニメーションとして使用するレイヤが１つも有りません。";

// A value outside the range takes the nearest end, so FlattenVisibleLayers gets a kind between the
// two constants.
int LayerChoice(const CRuvo2DataExportOption& option) {
    return std::clamp<int>(option.m_mergeKind, kFlattenEditLayer, kFlattenAllLayers);
}

// Held to 1 to 8: a stored 0 becomes 1 and a 12 becomes 8.
int Zoom(const CRuvo2DataExportOption& option) { return std::clamp<int>(option.m_zoom, 1, 8); }

bool PageInformationOn(const CRuvo2DataExportOption& option) {
    return option.GetPageDrawInfo() && option.GetPageDrawInfo()->m_draw;
}

// The settings of a copy written as one image (merged or selection export).
void TakeImageSettings(CRuvo2Data& copy, const CRuvo2Data& data, const CRuvo2DataExportOption& option) {
    // The copy must already have its pages, whose frames the bounds come from. ResolvePagePalettes
    // goes last, after the palettes, their counter and the per-page setting have been taken over.
    copy.ComputeFrameBounds();
    copy.GetPalettes().CopyFrom(data.GetPalettes());
    copy.SetPaletteCounter(data.GetPaletteCounter());
    copy.SetPerPagePalettes(data.GetPerPagePalettes());
    copy.GetDrawColor() = data.GetDrawColor();
    copy.GetBackColor() = data.GetBackColor();
    copy.GetSaveOption().InitForExport(option);
    copy.ResolvePagePalettes();
}

// A page of the copy: the source page merged, with its frame and palette.
bool AddMergedPage(CRuvo2Data& copy, const CRuvo2Data& data, const CPage& source, int layerChoice) {
    CPage* page = AddExportPage(copy, data, source.GetWidth(), source.GetHeight());
    if (!page) return false;
    page->GetFrame() = source.GetFrame();
    page->GetPaletteLink() = source.GetPaletteLink();
    // The merged pixels go straight into layer 0 of the new page, with the page width as the row
    // length. Callers report a false from here as lack of memory.
    return FlattenVisibleLayers(page->GetLayer(0)->GetPixels(), page->GetWidth(), source, layerChoice,
                                data.GetBackColor());
}

// What the XML index says of one page of a sheet.
struct SheetPage {
    std::string name;
    CRect rect;  // where it was copied to in the sheet
    CPoint destination;
    int delay = 0;
    uint8_t transparent = 0;
    uint8_t afterMode = 0;
};

// Only opening and closing report failure here, so the result of Close decides whether the index
// counts as written.
bool WriteSheetXml(const std::string& path, const CRuvo2Data& work, const std::vector<SheetPage>& pages) {
    CXMLWriter xml;
    if (!xml.Open(path)) return false;
    xml.BeginElement("ExportedPages");
    xml.WriteInt("Coordinate", work.GetFrameCoordinateSystem().GetMode());
    xml.WriteInt("DelayUnit", work.GetDelayUnit());
    for (const SheetPage& page : pages) {
        xml.BeginElement("Page");
        xml.WriteElement("Name", page.name);
        xml.WriteRect("ExportRect", page.rect);
        xml.WriteDestPos(page.destination);
        xml.WriteInt("Delay", page.delay);
        xml.WriteByte("Transparent", page.transparent);
        xml.WriteByte("AfterMode", page.afterMode);
        xml.EndElement();
    }
    xml.EndElement();
    return xml.Close();
}

// Every used page of work copied whole into its cell of the sheet, layer by
// layer; the records of the XML index.
std::vector<SheetPage> ComposeSheet(const CRuvo2Data& work, CPage& sheet, int columns, CSize cell) {
    std::vector<SheetPage> records;
    const CRect bounds = work.GetFrameBounds();
    int cellIndex = 0;
    for (int i = 0; i < work.GetPageCount(); ++i) {
        const CPage& page = *work.GetPage(i);
        const CPageFrame& frame = page.GetFrame();
        // Unused pages take neither a cell nor a record; cellIndex counts used pages alone and so
        // can fall behind i.
        if (!frame.GetUse()) continue;
        const CRect rect =
            work.GetFrameCoordinateSystem().GetRect(frame.GetDestPoint(), CSize(page.GetWidth(), page.GetHeight()));
        // Subtracting the corner of the bounds keeps each page where it lies within the common
        // frame area, not at the corner of its cell. With 3 columns and cells of 100 x 80, the
        // fifth used page has cellIndex 4, so its cell starts at 4 % 3 * 100 = 100 across and 4 /
        // 3 * 80 = 80 down.
        const int x = rect.left - bounds.left + (cellIndex % columns) * cell.cx;
        const int y = rect.top - bounds.top + (cellIndex / columns) * cell.cy;
        // Layers pair up by index. Where a page has fewer layers than the sheet, the sheet's
        // remaining layers keep the background in that cell.
        for (int j = 0; j < page.GetLayerCount() && j < sheet.GetLayerCount(); ++j)
            CopyPixelRect(sheet.GetLayer(j)->GetPixels(), x, y, sheet.GetWidth(), page.GetWidth(), page.GetHeight(),
                          page.GetLayer(j)->GetPixels(), 0, 0, page.GetWidth(), page.GetLayer(j)->GetBytesPerPixel());
        records.push_back({page.GetName(), CRect(x, y, x + page.GetWidth(), y + page.GetHeight()), frame.GetDestPoint(),
                           frame.GetDelay(work.GetDelayUnit()), frame.GetTransparent(), frame.GetAfterMode()});
        ++cellIndex;
    }
    return records;
}

// The sheet: a page of columns x rows cells of the frame bounds' size, every
// layer in the background colour and the used pages copied into their cells.
bool ComposePageSheet(CRuvo2Data& work, const CRuvo2Palette* palette, const CRuvo2DataExportOption& option,
                      CRuvo2Data& sheet, std::vector<SheetPage>& records, std::string& errorText) {
    // Must run before GetFrameBounds, which gives the cell size here and the origin in
    // ComposeSheet.
    work.ComputeFrameBounds();
    const CSize cell = work.GetFrameBounds().Size();
    const int count = work.CountUsedFramePages();
    const int columns = std::max<int>(option.m_columns, 1);
    // Rounded up: 7 pages in 3 columns give 2 full rows and a third for the last page.
    const int rows = count / columns + (count % columns ? 1 : 0);
    // Multiplied in 64 bits because the column count has no upper limit of its own. Once this has
    // passed, the int products given to AddExportPage cannot overflow.
    if (int64_t(columns) * cell.cx > CPage::kMaxSize || int64_t(rows) * cell.cy > CPage::kMaxSize) {
        errorText = kTooLarge;
        return false;
    }
    CPage* page = AddExportPage(sheet, work, columns * cell.cx, rows * cell.cy);
    bool ok = page != nullptr;
    // Starts at 1, as the page comes with layer 0. The sheet gets as many layers as the used page
    // that has the most, so that no page loses one.
    for (int j = 1; ok && j < GetMaxUsedLayerCount(work); ++j) ok = page->AddLayer(j);
    if (!ok) {
        errorText = kOutOfMemory;
        return false;
    }
    if (palette) sheet.GetPalette(0)->CopyFrom(*palette, false);
    // Filled before any copying, so the background shows in empty cells of the last row and around
    // pages smaller than their cell.
    for (int j = 0; j < page->GetLayerCount(); ++j)
        FillLayerWithBackColor(*page->GetLayer(j), work.GetBackColor(), work.GetColorCount());
    records = ComposeSheet(work, *page, columns, cell);
    return true;
}

}  // namespace

// Asks first and writes only after a yes. A refusal returns false with the error text empty, which
// sets it apart from a failure that has a message.
bool CRuvo2DataExporter::ExportDocument(CRuvo2Data& data, const std::string& path) {
    m_errorText.clear();
    return AskDocumentSave(data, path) && WriteDocument(data, path);
}

// A path with no serializer passes without a question; WriteDocument is the one that then returns
// false for it.
bool CRuvo2DataExporter::AskDocumentSave(const CRuvo2Data& data, const std::string& path) {
    const CSerializerImage* format = GetSerializer(path);
    return !format || ConfirmLossySave(data, *format);
}

bool CRuvo2DataExporter::WriteDocument(CRuvo2Data& data, const std::string& path) {
    m_errorText.clear();
    CSerializerImage* format = GetSerializer(path);
    if (!format) return false;
    constexpr unsigned kKeepsAll = CSerializerImage::kSaveLayers | CSerializerImage::kSavePages;
    const unsigned features = format->GetSaveFeatures();
    // Both bits must be set for the document to be written directly. A format that keeps just
    // layers or just pages goes through BuildSaveCopy, which gets the feature bits to fit the copy
    // to.
    if ((features & kKeepsAll) == kKeepsAll) return WriteImage(data, path, *format);
    CRuvo2Data copy;
    if (!BuildSaveCopy(data, features, copy, m_errorText)) return false;
    return WriteImage(copy, path, *format);
}

bool ExportDocumentWithFormats(const CSerializerList& formats, CRuvo2Data& data, const std::string& path,
                               std::string& errorText) {
    CRuvo2DataExporter exporter(formats);
    const bool ok = exporter.WriteDocument(data, path);
    // Copied out because the exporter, and the text with it, ends with this function.
    errorText = exporter.GetErrorText();
    return ok;
}

bool AskDocumentSaveWithFormats(const CSerializerList& formats, const CRuvo2Data& data, const std::string& path) {
    return CRuvo2DataExporter(formats).AskDocumentSave(data, path);
}

// Returns the document to export: data itself if nothing had to change, otherwise a copy held by
// owner, which must therefore live as long as the result is used. Page information is drawn before
// flattening, so it ends up in the merged pixels. Null means a copy failed and m_errorText is set.
CRuvo2Data* CRuvo2DataExporter::PrepareWorkData(CRuvo2Data& data, bool flatten, std::unique_ptr<CRuvo2Data>& owner) {
    CRuvo2Data* work = &data;
    if (PageInformationOn(GetExportOptionOf(data)) && m_textRenderer) {
        owner = DrawPageInfo(data, *m_textRenderer);
        if (!owner) {
            m_errorText = kOutOfMemory;
            return nullptr;
        }
        work = owner.get();
    }
    if (flatten) {
        bool failed = false;
        // *work may be the copy that owner holds, so owner is replaced only after the flat copy is
        // complete. A null result without failed means there is nothing to replace, and work stays
        // as it is.
        std::unique_ptr<CRuvo2Data> flat = FlattenUsedPages(*work, &failed);
        if (failed) {
            m_errorText = kOutOfMemory;
            return nullptr;
        }
        if (flat) {
            owner = std::move(flat);
            work = owner.get();
        }
    }
    return work;
}

// Merges each page into a single layer. A format that stores pages gets all of them, used in the
// animation or not; any other gets the current page alone.
bool CRuvo2DataExporter::ExportMergedLayers(CRuvo2Data& data) {
    m_errorText.clear();
    const CRuvo2DataExportOption& option = GetExportOptionOf(data);
    CSerializerImage* format = GetSerializer(option.m_path);
    if (!format) return false;
    CRuvo2Data copy;
    bool ok = true;
    if (format->GetSaveFeatures() & CSerializerImage::kSavePages) {
        for (int i = 0; ok && i < data.GetPageCount(); ++i)
            ok = AddMergedPage(copy, data, *data.GetPage(i), LayerChoice(option));
    } else if (const CPage* edit = data.GetCurrentPage()) {
        ok = AddMergedPage(copy, data, *edit, LayerChoice(option));
    } else {
        return false;
    }
    if (!ok) {
        m_errorText = kOutOfMemory;
        return false;
    }
    TakeImageSettings(copy, data, option);
    if (!MagnifyPages(copy, Zoom(option), &m_errorText)) return false;
    return WriteImage(copy, option.m_path, *format);
}

// Cuts the selected pixels out of the merged current page. The image has the size of the
// selection's rectangle clipped to the page, and pixels inside it that are not selected show the
// background colour. Without a mask, or with a selection wholly off the page, it returns false and
// sets no message.
bool CRuvo2DataExporter::ExportSelection(CRuvo2Data& data) {
    m_errorText.clear();
    const CRuvo2DataExportOption& option = GetExportOptionOf(data);
    const CPage* page = data.GetCurrentPage();
    const CLayer* layer = page ? page->GetEditLayer() : nullptr;
    if (!layer || !layer->GetSelection().HasMask()) return false;
    const CImageSelection& selection = layer->GetSelection();
    CRect area;
    if (!area.IntersectRect(selection.GetRect(), CRect(0, 0, page->GetWidth(), page->GetHeight()))) return false;
    CSerializerImage* format = GetSerializer(option.m_path);
    if (!format) return false;

    const int bpp = page->GetBytesPerPixel();
    // The whole page is merged, not just the area, so the copy loop below can index it with page
    // coordinates.
    std::vector<uint8_t> merged(size_t(page->GetWidth()) * size_t(page->GetHeight()) * size_t(bpp));
    CRuvo2Data copy;
    CPage* target = AddExportPage(copy, data, area.Width(), area.Height());
    if (!target ||
        !FlattenVisibleLayers(merged.data(), page->GetWidth(), *page, LayerChoice(option), data.GetBackColor())) {
        m_errorText = kOutOfMemory;
        return false;
    }
    target->GetFrame() = page->GetFrame();
    target->GetPaletteLink() = page->GetPaletteLink();
    CLayer& out = *target->GetLayer(0);
    // Has to come before the copy loop, which skips unselected pixels and leaves this colour in
    // them.
    FillLayerWithBackColor(out, data.GetBackColor(), data.GetColorCount());
    const CRect& maskRect = selection.GetRect();
    const uint8_t* mask = selection.GetMask();
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            // The mask has one byte per pixel and is laid out over the unclipped selection
            // rectangle, so its index counts from maskRect and not from area. For a selection with
            // left at -3, page column 0 is mask column 3.
            if (!mask[size_t(y - maskRect.top) * size_t(maskRect.Width()) + size_t(x - maskRect.left)]) continue;
            std::memcpy(
                out.GetPixels() + (size_t(y - area.top) * size_t(area.Width()) + size_t(x - area.left)) * size_t(bpp),
                merged.data() + (size_t(y) * size_t(page->GetWidth()) + size_t(x)) * size_t(bpp), size_t(bpp));
        }
    TakeImageSettings(copy, data, option);
    if (!MagnifyPages(copy, Zoom(option), &m_errorText)) return false;
    return WriteImage(copy, option.m_path, *format);
}

bool CRuvo2DataExporter::ExportLayersNumbered(CRuvo2Data& data) {
    CRuvo2Data pages;
    // Cleared here as well, since a failure in TakeLayersAsPages returns before
    // ExportNumberedFiles would do it.
    m_failedPath.clear();
    if (!TakeLayersAsPages(data, pages)) return false;
    // Switched off in the temporary document, where PrepareWorkData looks it up, so no page
    // information is drawn onto images that are really layers.
    if (CExportPageDrawInfo* info = pages.GetExportOption().GetPageDrawInfo()) info->m_draw = 0;
    return ExportNumberedFiles(pages);
}

// Writes each used page as a document of its own, under a name from the namer. The first failure
// ends the run: files already written stay, and m_failedPath keeps the name that failed for
// ReportResult.
bool CRuvo2DataExporter::ExportNumberedFiles(CRuvo2Data& data) {
    m_errorText.clear();
    m_failedPath.clear();
    const CRuvo2DataExportOption option = GetExportOptionOf(data);
    CSerializerImage* format = GetSerializer(option.m_path);
    std::unique_ptr<CRuvo2Data> owner;
    // Layers are merged when the format cannot store them or the option asks for it.
    const bool flatten =
        format && (!(format->GetSaveFeatures() & CSerializerImage::kSaveLayers) || option.m_mergeLayers);
    CRuvo2Data* work = format ? PrepareWorkData(data, flatten, owner) : nullptr;
    if (!work) return false;
    CExportFileNamer namer(option.m_path, option.m_nameFormat);
    for (int i = 0; i < work->GetPageCount(); ++i) {
        const CPage& source = *work->GetPage(i);
        // Skipped before namer.Next is called, so an unused page asks for no file name.
        if (!source.GetFrame().GetUse()) continue;
        CRuvo2Data single;
        CPage* page = AddExportPage(single, *work, source.GetWidth(), source.GetHeight());
        // Layer 0 comes with the new page and is only filled; the others have to be added first,
        // in order, so that each index matches the source.
        bool ok = page && page->GetLayer(0)->CopyFrom(*source.GetLayer(0), false);
        for (int j = 1; ok && j < source.GetLayerCount(); ++j)
            ok = page->AddLayer(j) && page->GetLayer(j)->CopyFrom(*source.GetLayer(j), false);
        if (!ok) {
            m_errorText = kOutOfMemory;
            return false;
        }
        page->SetName(source.GetName());
        if (source.GetEditLayerIndex() >= 0) page->GetLayers().SetCurrentIndex(source.GetEditLayerIndex());
        // Whichever palette the page uses becomes palette 0 of the single-page document.
        if (const CRuvo2Palette* palette = work->GetPagePalette(i)) single.GetPalette(0)->CopyFrom(*palette, false);
        single.GetSaveOption().InitForExport(option);
        single.GetFrameCoordinateSystem() = work->GetFrameCoordinateSystem();
        single.GetDrawColor() = work->GetDrawColor();
        single.GetBackColor() = work->GetBackColor();
        single.SetDelayUnit(work->GetDelayUnit());
        single.GetExportOption().CopyFrom(option);
        // The new name also replaces the path in the document's own export option, so that both
        // agree with the file being written.
        single.GetExportOption().m_path = namer.Next(source.GetName());
        single.ComputeFrameBounds();
        if (!WriteImage(single, single.GetExportOption().m_path, *format)) {
            m_failedPath = single.GetExportOption().m_path;
            return false;
        }
    }
    return true;
}

bool CRuvo2DataExporter::ExportLayerSheet(CRuvo2Data& data) {
    CRuvo2Data pages;
    return TakeLayersAsPages(data, pages) && ExportPageSheet(pages);
}

bool CRuvo2DataExporter::ExportPageSheet(CRuvo2Data& data) {
    m_errorText.clear();
    const CRuvo2DataExportOption option = GetExportOptionOf(data);
    CSerializerImage* format = GetSerializer(option.m_path);
    if (!format) return false;
    // A sheet is one image with one palette, so every used page is compared with the first used
    // one. Unused pages may differ, as they never reach the sheet.
    int firstUsed = -1;
    for (int i = 0; i < data.GetPageCount(); ++i) {
        if (!data.GetPage(i)->GetFrame().GetUse()) continue;
        if (firstUsed < 0)
            firstUsed = i;
        else if (data.GetPagePaletteIndex(i) != data.GetPagePaletteIndex(firstUsed)) {
            m_errorText = kMixedPalettes;
            return false;
        }
    }
    // With no used page there is nothing to lay out; the result is false without a message.
    if (firstUsed < 0) return false;
    // Nothing is written from a sheet that could not be finished.
    std::unique_ptr<CRuvo2Data> owner;
    // Declared outside the try block, as the index and the final settings below still read from
    // it.
    CRuvo2Data* work = nullptr;
    CRuvo2Data sheet;
    std::vector<SheetPage> records;
    try {
        const bool flatten = !(format->GetSaveFeatures() & CSerializerImage::kSaveLayers) || option.m_mergeLayers;
        work = PrepareWorkData(data, flatten, owner);
        // The used pages all show this palette (checked above).
        const CRuvo2Palette* palette = data.GetPagePalette(firstUsed);
        if (!work || !ComposePageSheet(*work, palette, option, sheet, records, m_errorText)) return false;
    } catch (const std::exception& e) {
        m_errorText = GetExceptionMessage(e);
        return false;
    }
    // The index goes next to the image, with out.png giving out.xml. It is written first, and if
    // that fails the image is not written at all.
    if (option.m_writeXml) {
        const std::string xmlPath = std::filesystem::path(option.m_path).replace_extension(".xml").string();
        if (!WriteSheetXml(xmlPath, *work, records)) return false;
    }
    sheet.GetSaveOption().InitForExport(option);
    sheet.GetFrameCoordinateSystem() = work->GetFrameCoordinateSystem();
    sheet.GetDrawColor() = work->GetDrawColor();
    sheet.GetBackColor() = work->GetBackColor();
    sheet.SetDelayUnit(work->GetDelayUnit());
    sheet.ComputeFrameBounds();
    return WriteImage(sheet, option.m_path, *format);
}

bool CRuvo2DataExporter::ExportLayerAnimationGif(CRuvo2Data& data) {
    CRuvo2Data pages;
    return TakeLayersAsPages(data, pages) && ExportAnimationGif(pages);
}

// Any failure of LayersToPages is reported as having no layer to use.
bool CRuvo2DataExporter::TakeLayersAsPages(CRuvo2Data& data, CRuvo2Data& pages) {
    m_errorText.clear();
    if (LayersToPages(pages, data)) return true;
    m_errorText = kNoLayer;
    return false;
}

// Flattens in every case, since a GIF frame holds a single picture. The path's extension is not
// consulted, and the zoom is handed to the GIF writer instead of enlarging the pages first.
bool CRuvo2DataExporter::ExportAnimationGif(CRuvo2Data& data) {
    m_errorText.clear();
    const CRuvo2DataExportOption option = GetExportOptionOf(data);
    std::unique_ptr<CRuvo2Data> owner;
    CRuvo2Data* work = PrepareWorkData(data, true, owner);
    if (!work) return false;
    CRuvo2DataSaveOption saveOption;
    saveOption.InitForExport(option);
    CSerializerImageGif gif;
    if (gif.WriteAnimation(option.m_path, *work, true, saveOption, option.m_loopCount, Zoom(option))) return true;
    m_errorText = gif.GetErrorText();
    return false;
}

// Animates the colours and not the picture: the current page is merged once, and each palette adds
// a frame with those same pixels and its own local colour table. Three palettes give three frames.
bool CRuvo2DataExporter::ExportPaletteAnimationGif(CRuvo2Data& data) {
    m_errorText.clear();
    // The merged buffer below has one byte per pixel, which holds for depths up to 8 bits.
    if (data.GetBitDepth() > 8) {
        m_errorText = "256色以上の画像は書き出せません。";
        return false;
    }
    const CRuvo2DataExportOption& option = GetExportOptionOf(data);
    const CPage* page = data.GetCurrentPage();
    if (!page) return false;
    std::vector<uint8_t> merged(size_t(page->GetWidth()) * size_t(page->GetHeight()));
    if (!FlattenVisibleLayers(merged.data(), page->GetWidth(), *page, LayerChoice(option), data.GetBackColor()))
        return false;
    CGifInfo set;
    set.m_backgroundIndex = 0;
    set.m_loopCount = option.m_loopCount;
    for (int i = 0; i < data.GetPaletteCount(); ++i) {
        const CRuvo2Palette& palette = *data.GetPalette(i);
        CGifImageInfo& image = set.AddImage();
        image.m_rect = CRect(0, 0, page->GetWidth(), page->GetHeight());
        if (!image.SetPixels(merged.data())) {
            m_errorText = kOutOfMemory;
            return false;
        }
        image.SetLocalPalette(PaletteToColorTable(palette, data.GetColorCount()), 0);
        // Clamped to the 16-bit delay field before the cast: 70000 becomes 65535 instead of
        // wrapping to 4464.
        image.m_delay = uint16_t(std::clamp(palette.GetFrame().GetDelay(1), 0, 65535));
        // In GIF, disposal 2 clears the frame's area to the background before the next one is
        // drawn.
        image.m_disposal = 2;
    }
    CGifFile gif;
    if (gif.Write(set, option.m_path, 1)) return true;
    m_errorText = gif.GetErrorText();
    return false;
}

// Turns any standard exception from the export, such as a failed allocation, into an error text
// and a false result, so callers need no handler of their own for these.
bool CRuvo2DataExporter::Export(int kind, CRuvo2Data& data) {
    try {
        return ExportKind(kind, data);
    } catch (const std::exception& e) {
        m_errorText = GetExceptionMessage(e);
        return false;
    }
}

// An unknown kind returns false and writes nothing.
bool CRuvo2DataExporter::ExportKind(int kind, CRuvo2Data& data) {
    switch (kind) {
    case kMergedLayers: return ExportMergedLayers(data);
    case kLayersNumbered: return ExportLayersNumbered(data);
    case kLayerSheet: return ExportLayerSheet(data);
    case kLayerAnimationGif: return ExportLayerAnimationGif(data);
    case kSelection: return ExportSelection(data);
    case kNumberedFiles: return ExportNumberedFiles(data);
    case kPageSheet: return ExportPageSheet(data);
    case kAnimationGif: return ExportAnimationGif(data);
    case kPaletteAnimationGif: return ExportPaletteAnimationGif(data);
    default: return false;
    }
}

void CRuvo2DataExporter::ReportResult(bool success, const CRuvo2Data& data) {
    // Names the single numbered file that failed when one was recorded, otherwise the path from
    // the export option.
    ReportExportResult(success, m_failedPath.empty() ? GetExportOptionOf(data).m_path : m_failedPath, m_errorText);
}
