/*
 * Reads a list of image files and joins them into one new document, either as the layers of a
 * single page or as separate pages. The first usable file creates the document and fixes its size,
 * depth and palette; later files are measured against it and then skipped, converted or taken as
 * they are, as the options say. Reasons for skipping go to the log and the run continues with the
 * next file. Colours are reduced to the document's precision once, after the last file. Two
 * helpers for sorting and moving the rows of the file list close the code.
 */
#include "files/MultiFileImport.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "core/CColorPrecision.h"
#include "core/CImageSelection.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImage.h"
#include "core/CSerializerList.h"
#include "core/PaletteComparison.h"
#include "engine/CDibSection.h"
#include "engine/LayerSection.h"
#include "engine/PixelCopy.h"
#include "files/CStringLog.h"
#include "files/SerializerFunctions.h"

namespace {

const char kSizeLayer[] = "%s\nサイズが最初のレイヤと異なるため、読み飛ばします。\n\n";
const char kSizePage[] = "%s\nサイズが最初のページと異なるため、読み飛ばします。\n\n";
const char kColors[] = "%s\n色数が最初のページと異なるため、読み飛ばします。\n\n";
const char kPalette[] = "%s\nパレットが異なるため、読み飛ばします。\n\n";

std::string FileStem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // Only the last extension goes: "/a/b.tar.gz" gives "b.tar". A name whose only dot comes
    // first, such as ".png", is kept whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

bool SameColors(const CRuvo2Palette* a, const CRuvo2Palette* b) {
    // Two missing palettes count as the same, one missing palette as different.
    if (!a || !b) return a == b;
    return HasSameColors(*a, *b, false);
}

// Indexed pages of any depth form one class.
int DepthClass(int bitDepth) { return bitDepth <= 8 ? 8 : bitDepth; }

// Source drawn into the target from the top-left corner; an indexed target
// takes the nearest colours of its table.
bool BlitInto(CDibSection& target, const CDibSection& source) {
    if (target.GetBits() != 8 || source.GetBits() != 8) {
        target.CopyFrom(source);
        return true;
    }
    // With two indexed images the source first becomes a 24-bit image, so that the final copy
    // starts from real colours and matches them against the target's table. The source's index
    // numbers mean nothing in another palette.
    CDibSection full;
    if (!full.CreateEx(source.GetWidth(), source.GetHeight(), 24)) return false;
    full.CopyFrom(source);
    target.CopyFrom(full);
    return true;
}

// Makes the document with one page of the given page's size and the file's depth, colour count and
// precision. The palette and pixels are left to the callers.
bool CreateFromFile(CRuvo2Data& document, const CRuvo2Data& file, const CPage& page) {
    if (!document.Create(page.GetWidth(), page.GetHeight(), file.GetBitDepth(), file.GetColorCount(),
                         file.GetColorPrecision().GetMode(), true))
        return false;
    document.GetDrawColor() = file.GetDrawColor();
    document.GetBackColor() = file.GetBackColor();
    document.SetDelayUnit(file.GetDelayUnit());
    return true;
}

// The layer's pixels from the file's current page: converted to the
// document's colours, flattened straight in, or the overlap of two sizes.
bool FillLayer(CLayer& layer, const CRuvo2Data& document, const CRuvo2Data& file, bool convert) {
    const CPage& page = *file.GetCurrentPage();
    // Clearing first matters when the file is smaller than the layer: the part it does not reach
    // stays 0.
    std::memset(layer.GetPixels(), 0, size_t(layer.GetWidth()) * layer.GetHeight() * layer.GetBytesPerPixel());
    if (convert) {
        CDibSection drawing, target;
        return DrawPageToDib(drawing, page, file.GetCurrentPalette(), file.GetBackColor()) &&
               CreateLayerSection(target, layer.GetWidth(), layer.GetHeight(), document.GetBitDepth(),
                                  document.GetPalette(0)) &&
               BlitInto(target, drawing) && SectionToPixels(target, LayerPixels(layer));
    }
    // From here on the file has the layer's depth, because callers ask for conversion otherwise.
    // The pixels can be flattened without a change of format.
    if (page.GetWidth() == layer.GetWidth() && page.GetHeight() == layer.GetHeight())
        return FlattenVisibleLayers(layer.GetPixels(), layer.GetWidth(), page, kFlattenVisibleLayers,
                                    file.GetBackColor());
    const size_t bpp = size_t(layer.GetBytesPerPixel());
    std::vector<uint8_t> flat(size_t(page.GetWidth()) * page.GetHeight() * bpp);
    if (!FlattenVisibleLayers(flat.data(), page.GetWidth(), page, kFlattenVisibleLayers, file.GetBackColor()))
        return false;
    // Only the common area is copied, row by row, since the two row lengths differ. A 100 x 50
    // page in an 80 x 60 layer gives 80 pixels of each of its 50 rows; rows 50 to 59 stay 0.
    const size_t width = size_t(std::min(page.GetWidth(), layer.GetWidth())) * bpp;
    for (int y = 0; y < std::min(page.GetHeight(), layer.GetHeight()); ++y)
        std::memcpy(layer.GetPixels() + size_t(y) * layer.GetWidth() * bpp, &flat[size_t(y) * page.GetWidth() * bpp],
                    width);
    return true;
}

// The files were read at their own precision; a deeper document keeps only
// what its own precision can show.
void QuantizeToPrecision(CRuvo2Data& data) {
    const CColorPrecision& precision = data.GetColorPrecision();
    // Indexed pixels are palette positions, not colours, and must not be rounded; at k888 there is
    // nothing to reduce.
    if (data.GetBitDepth() <= 8 || precision.GetMode() == CColorPrecision::k888) return;
    const auto quantize = [&precision](uint8_t* pixels, int width, int height) {
        if (pixels) precision.QuantizeImageRect(pixels, width, 0, 0, width, height);
    };
    for (int p = 0; p < data.GetPageCount(); ++p) {
        CPage& page = *data.GetPage(p);
        for (int l = 0; l < page.GetLayerCount(); ++l) {
            CLayer& layer = *page.GetLayer(l);
            quantize(layer.GetPixels(), layer.GetWidth(), layer.GetHeight());
            CImageSelection& selection = layer.GetSelection();
            // A selection holds pixel buffers of its own beside the layer's. Both are the size of
            // its rectangle and either may be null, which the lambda skips.
            quantize(selection.GetFloatingPixels(), selection.GetRect().Width(), selection.GetRect().Height());
            quantize(selection.GetUnderPixels(), selection.GetRect().Width(), selection.GetRect().Height());
        }
    }
    data.RequantizePalettes();
}

// Adds the file's current page to the document's only page as one layer. Both refusals come before
// AddLayer, so a skipped file leaves no empty layer behind. The file must have a current page and
// palette, which ImportReadFile ensures.
void AddFileAsLayer(CRuvo2Data& document, const CRuvo2Data& file, const std::string& path,
                    const ImportLayerOptions& options, CStringLog& log) {
    const CPage& filePage = *file.GetCurrentPage();
    CPage& page = *document.GetPage(0);
    if ((filePage.GetWidth() != page.GetWidth() || filePage.GetHeight() != page.GetHeight()) && options.diffSize == 0) {
        WriteFormatted(log, kSizeLayer, path.c_str());
        return;
    }
    // Above 8 bits equal depth is enough. Indexed files must also agree in colour count and
    // palette, or their index numbers would show other colours.
    const bool sameColors =
        file.GetBitDepth() == document.GetBitDepth() &&
        (file.GetBitDepth() > 8 || (file.GetColorCount() == document.GetColorCount() &&
                                    SameColors(file.GetCurrentPalette(), document.GetCurrentPalette())));
    if (!sameColors && options.diffColor == 0) {
        WriteFormatted(log, kColors, path.c_str());
        return;
    }
    // Each file goes in at index 0 and pushes the earlier ones back: files a, b, c end up as
    // layers c, b, a.
    if (!page.AddLayer(0)) return;
    CLayer& layer = *page.GetLayer(0);
    FillLayer(layer, document, file, !sameColors);
    if (options.setFilename) layer.SetName(FileStem(path));
}

}  // namespace

// Stores or loads the choices of the layer import. DiffSize 0 skips a file of another size and 1
// takes the overlap; DiffColor 0 skips a file with other colours and 1 converts it.
void ImportLayerOptions::LoadSave(bool save) {
    const CIniFile ini("Dialog\\Image\\ImportMultiFileLayer.ini");
    if (save) {
        ini.WriteInt("General", "DiffSize", diffSize);
        ini.WriteInt("General", "DiffColor", diffColor);
        ini.WriteInt("General", "SetFilename", setFilename);
        return;
    }
    // The present value serves as the default for a missing entry, and clamping keeps a value
    // edited by hand within the known choices.
    diffSize = std::clamp(ini.GetInt("General", "DiffSize", diffSize), 0, 1);
    diffColor = std::clamp(ini.GetInt("General", "DiffColor", diffColor), 0, 1);
    setFilename = ini.GetInt("General", "SetFilename", setFilename) != 0;
}

// DiffSize and DiffBit are 0 to skip and 1 to accept. DiffPal decides about another palette: 0
// skips the page, 1 converts it to the document's colours, 2 uses an equal palette or adds it, 3
// adds the palette every time, even an equal one.
void ImportPageOptions::LoadSave(bool save) {
    const CIniFile ini("Dialog\\Image\\ImportMultiFilePage.ini");
    if (save) {
        ini.WriteInt("General", "DiffSize", diffSize);
        ini.WriteInt("General", "DiffBit", diffBit);
        ini.WriteInt("General", "DiffPal", diffPal);
        ini.WriteInt("General", "SetFilename", setFilename);
        return;
    }
    diffSize = std::clamp(ini.GetInt("General", "DiffSize", diffSize), 0, 1);
    diffBit = std::clamp(ini.GetInt("General", "DiffBit", diffBit), 0, 1);
    diffPal = std::clamp(ini.GetInt("General", "DiffPal", diffPal), 0, 3);
    setFilename = ini.GetInt("General", "SetFilename", setFilename) != 0;
}

bool ImportReadFile(CRuvo2Data& data, const std::string& path, const CSerializerList& formats, CStringLog& log) {
    // The cast gives null both when no format matches the path and when the match is not an image
    // format, so one message covers the two cases.
    auto* format = dynamic_cast<CSerializerImage*>(formats.FindByPath(path, CSerializer::kCapsRead));
    if (!format) {
        WriteFormatted(log, "%s\nこのファイル形式には対応していません。\n\n", path.c_str());
        return false;
    }
    // A file without a current page or palette counts as unreadable. The import functions rely on
    // this and use both without checking again.
    if (format->Read(path, data, true) && data.GetCurrentPage() && data.GetCurrentPalette()) return true;
    const std::string reason =
        format->GetErrorText().empty() ? "ファイルの読み込みに失敗しました。" : format->GetErrorText();
    WriteFormatted(log, "%s\n%s\n\n", path.c_str(), reason.c_str());
    return false;
}

std::unique_ptr<CRuvo2Data> ImportFilesAsLayers(const std::vector<std::string>& paths,
                                                const ImportLayerOptions& options, const CSerializerList& formats,
                                                CStringLog& log) {
    std::unique_ptr<CRuvo2Data> document;
    for (const std::string& path : paths) {
        // Each file is read into a fresh document of its own, so nothing of a failed read reaches
        // the next one.
        CRuvo2Data file;
        if (!ImportReadFile(file, path, formats, log)) continue;
        if (document) {
            AddFileAsLayer(*document, file, path, options, log);
            continue;
        }
        auto created = std::make_unique<CRuvo2Data>();
        // Until a file has passed every step the document stays null, and the next file is tried
        // as the first. If none succeeds, the result is null.
        if (!CreateFromFile(*created, file, *file.GetCurrentPage())) continue;
        CLayer& layer = *created->GetPage(0)->GetLayer(0);
        if (!FillLayer(layer, *created, file, false)) continue;
        created->GetCurrentPalette()->CopyFrom(*file.GetCurrentPalette(), false);
        if (options.setFilename) layer.SetName(FileStem(path));
        document = std::move(created);
    }
    if (document) QuantizeToPrecision(*document);
    return document;
}

// Returns the index of the palette that a page of the given colours should link to. May switch the
// document to per-page palettes and raise its colour count and depth, so callers must read the
// depth again afterwards.
int AddImportPalette(CRuvo2Data& data, const CRuvo2Palette& palette, bool searchFirst) {
    if (searchFirst) {
        for (int i = 0; i < data.GetPaletteCount(); ++i) {
            const CRuvo2Palette& own = *data.GetPalette(i);
            if (HasSameColors(own, palette, true)) return i;
        }
    }
    // Until now the pages shared one palette. Linking each of them to palette 0 before another is
    // added keeps their colours as they are.
    if (!data.GetPerPagePalettes()) {
        data.SetPerPagePalettes(true);
        for (int i = 0; i < data.GetPageCount(); ++i)
            data.GetPage(i)->GetPaletteLink() = CLinkToData(data.GetPalette(0)->GetNumber(), 0);
    }
    const int index = data.GetPaletteCount();
    if (!data.InsertNewPalette(index)) return 0;
    data.GetPalette(index)->CopyFrom(palette, false);
    // All palettes of a document have the same number of colours, so the shorter ones are filled
    // up with black. Adding 256 colours to a document of 16 raises its old palettes to 256; adding
    // 16 to one of 256 extends the new palette instead.
    int largest = 0;
    for (int i = 0; i < data.GetPaletteCount(); ++i) largest = std::max(largest, data.GetPalette(i)->GetColorCount());
    const uint8_t black[3] = {0, 0, 0};
    for (int i = 0; i < data.GetPaletteCount(); ++i)
        if (data.GetPalette(i)->GetColorCount() != largest) data.GetPalette(i)->SetColorCount(largest, black);
    data.SetColorCount(largest);
    // A larger count deepens the document so every page's indices fit; a
    // smaller one keeps its depth, so later pages of that depth are copied
    // as they are rather than converted to the nearest colours.
    if (data.GetEffectiveBitDepth() > data.GetBitDepth()) data.ChangeBitDepth(data.GetEffectiveBitDepth());
    return index;
}

// Converts the file's page layer by layer, so the layers survive instead of being merged. Each
// layer's pixels go into a section with the file's palette, are drawn into one with the document's
// palette, and return as pixels of the new layer. The new page must already have the file page's
// size and its first layer. False leaves the page partly filled.
bool ConvertImportPage(CPage& newPage, const CRuvo2Palette* documentPalette, const CPage& filePage,
                       const CRuvo2Palette* filePalette) {
    for (int i = 0; i < filePage.GetLayerCount(); ++i) {
        // The new page comes with layer 0; only the further ones are added.
        if (i > 0 && !newPage.AddLayer(i)) return false;
        const CLayer& fileLayer = *filePage.GetLayer(i);
        CLayer& layer = *newPage.GetLayer(i);
        CDibSection target, source;
        if (!CreateLayerSection(target, layer.GetWidth(), layer.GetHeight(), layer.GetBitDepth(), documentPalette) ||
            !CreateLayerSection(source, fileLayer.GetWidth(), fileLayer.GetHeight(), fileLayer.GetBitDepth(),
                                filePalette) ||
            !PixelsToSection(source, LayerPixels(fileLayer)) || !BlitInto(target, source) ||
            !SectionToPixels(target, LayerPixels(layer)))
            return false;
        layer.SetName(fileLayer.GetName());
        layer.GetFrame() = fileLayer.GetFrame();
    }
    newPage.SetVisibleMode(filePage.GetVisibleMode());
    newPage.GetFrame() = filePage.GetFrame();
    return true;
}

namespace {

// Copies the page keeping the target's own name.
void CopyPageKeepingName(CPage& target, const CPage& source) {
    // CopyFrom would overwrite the name the document gave the page, so it is put back afterwards.
    const std::string name = target.GetName();
    target.CopyFrom(source, false);
    target.SetName(name);
}

// Appends page j of the file, or logs why it is skipped. The checks run from size to depth to
// palette, and each refusal returns before a page is inserted.
void AddFilePage(CRuvo2Data& document, const CRuvo2Data& file, int j, const std::string& path,
                 const ImportPageOptions& options, CStringLog& log) {
    const CPage& filePage = *file.GetPage(j);
    const CPage& first = *document.GetPage(0);
    // Unlike a layer, an accepted page of another size is not cropped: it is inserted at its own
    // size.
    if ((filePage.GetWidth() != first.GetWidth() || filePage.GetHeight() != first.GetHeight()) &&
        options.diffSize == 0) {
        WriteFormatted(log, kSizePage, path.c_str());
        return;
    }
    bool convert = false;
    int paletteIndex = 0;
    const bool sameClass = DepthClass(document.GetBitDepth()) == DepthClass(file.GetBitDepth());
    if (!sameClass) {
        if (options.diffBit == 0) {
            WriteFormatted(log, kColors, path.c_str());
            return;
        }
        // Across depth classes the page is drawn with the document's palette 0, and the palette
        // option plays no part.
        convert = true;
    } else if (document.GetBitDepth() <= 8) {
        const CRuvo2Palette* palette = file.GetPagePalette(j);
        const bool same = SameColors(palette, document.GetCurrentPalette());
        if (options.diffPal == 0 && !same) {
            WriteFormatted(log, kPalette, path.c_str());
            return;
        }
        if (options.diffPal == 1 && !same) convert = true;
        if ((options.diffPal == 2 && !same) || options.diffPal == 3)
            paletteIndex = AddImportPalette(document, *palette, options.diffPal == 2);
        // Compared only after AddImportPalette, which may have deepened the document. An 8-bit
        // file can then match a document that was shallower before, and its page is copied instead
        // of converted.
        convert = convert || file.GetBitDepth() != document.GetBitDepth();
    }
    const int index = document.GetPageCount();
    if (!document.InsertNewPage(index, filePage.GetWidth(), filePage.GetHeight())) return;
    CPage& page = *document.GetPage(index);
    // A page with a palette of its own takes that palette's colours.
    if (convert)
        ConvertImportPage(page, document.GetPalette(paletteIndex), filePage, file.GetPagePalette(j));
    else
        CopyPageKeepingName(page, filePage);
    if (options.setFilename) page.SetName(FileStem(path));
    // A document that still shares one palette needs no links; otherwise the link names the
    // palette by both number and index.
    if (document.GetPerPagePalettes())
        page.GetPaletteLink() = CLinkToData(document.GetPalette(paletteIndex)->GetNumber(), paletteIndex);
}

}  // namespace

std::unique_ptr<CRuvo2Data> ImportFilesAsPages(const std::vector<std::string>& paths, const ImportPageOptions& options,
                                               const CSerializerList& formats, CStringLog& log) {
    std::unique_ptr<CRuvo2Data> document;
    for (const std::string& path : paths) {
        CRuvo2Data file;
        if (!ImportReadFile(file, path, formats, log)) continue;
        // Every page of a file is offered, but only its first can create the document, since a
        // failure there leaves the file at once. That is why page 0 is used below and the later
        // pages go through AddFilePage.
        for (int j = 0; j < file.GetPageCount(); ++j) {
            if (document) {
                AddFilePage(*document, file, j, path, options, log);
                continue;
            }
            auto created = std::make_unique<CRuvo2Data>();
            const CPage& filePage = *file.GetPage(0);
            if (!CreateFromFile(*created, file, filePage)) break;
            CopyPageKeepingName(*created->GetPage(0), filePage);
            // The copied page keeps its index numbers, so the new document needs the very palette
            // that page used in the file.
            if (const CRuvo2Palette* palette = file.GetPagePalette(0))
                created->GetCurrentPalette()->CopyFrom(*palette, false);
            if (options.setFilename) created->GetPage(0)->SetName(FileStem(path));
            document = std::move(created);
        }
    }
    if (document) QuantizeToPrecision(*document);
    return document;
}

// Upper and lower case count as equal, and rows that differ in nothing else keep their present
// order.
void SortImportRows(std::vector<std::string>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
}

// Moves the selected rows one place up or down and returns their new positions in ascending order,
// so the selection can follow them. Indices outside the list are dropped.
std::vector<int> MoveImportRows(std::vector<std::string>& rows, const std::vector<int>& selected, bool up) {
    std::vector<int> order = selected;
    std::sort(order.begin(), order.end());
    // The row nearest the edge it moves towards goes first. It frees its place for the next one,
    // so neighbouring rows move together as a block.
    if (!up) std::reverse(order.begin(), order.end());
    const int step = up ? -1 : 1;
    const int end = up ? -1 : int(rows.size());
    int blocked = end;  // where the previous selected row stayed or arrived
    std::vector<int> result;
    for (int row : order) {
        if (row < 0 || row >= int(rows.size())) continue;
        const int target = row + step;
        // A row stays where it is at the edge, or when the selected row before it could not move,
        // so selected rows never overtake each other. With rows a, b, c, d and 0, 1, 3 selected,
        // moving up leaves a and b, swaps d with c, and returns 0, 1, 2.
        if (target == end || target == blocked) {
            blocked = row;
        } else {
            std::swap(rows[size_t(row)], rows[size_t(target)]);
            blocked = target;
        }
        result.push_back(blocked);
    }
    std::sort(result.begin(), result.end());
    return result;
}
