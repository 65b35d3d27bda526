/*
 * Compares what a document holds with the feature bits of a save format, words the differences for
 * the user, and builds the reduced document such a format can write. ListSaveLosses and
 * BuildSaveCopy read the same page and layer bits, so the warning and the copy have to be changed
 * together. ConfirmLossySave only asks; it builds nothing. The source document is const
 * throughout, and all changes go to the copy.
 */
#include "files/LossySave.h"

#include <memory>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CSerializerImage.h"
#include "files/SerializerFunctions.h"
#include "platform/Host.h"

namespace {
const char kPagesLost[] = "ページは編集ページのみ保存されます。";
const char kLayersMerged[] = "レイヤは全て重なった状態で保存されます。";
const char kTransparencyLost[] = "背景色の透過は保存されません。";
const char kPalettesLost[] = "パレットは編集パレットのみ保存されます。";
const char kNoMemory[] = "メモリが不足しています。";

// Counts layers without looking at their visibility, in keeping with AppendMergedPage, which
// merges all of them.
bool AnyPageHasLayers(const CRuvo2Data& data) {
    for (int i = 0; i < data.GetPageCount(); ++i)
        if (data.GetPage(i)->GetLayerCount() >= 2) return true;
    return false;
}

// Appends a full copy of the page (with its number, flags, palette link and
// chip map).
CPage* AppendPageCopy(CRuvo2Data& copy, const CPage& source) {
    auto page = std::make_unique<CPage>();
    if (!page->CopyFrom(source, true)) return nullptr;
    CPage* added = page.get();
    // The unique_ptr gives the page up here, so the pointer to return had to be taken beforehand.
    copy.GetPages().InsertElement(copy.GetPageCount(), page.release(), true, true);
    return added;
}

// Appends a page of one layer: every layer of the source merged.
bool AppendMergedPage(CRuvo2Data& copy, const CPage& source, const CRuvo2Data& data) {
    if (!copy.InsertNewPage(copy.GetPageCount(), source.GetWidth(), source.GetHeight())) return false;
    CPage& page = *copy.GetPage(copy.GetPageCount() - 1);
    // The new page starts with settings of its own, so the palette link and frame are carried over
    // by hand; only the pixels come from the flattening.
    page.GetPaletteLink() = source.GetPaletteLink();
    page.GetFrame() = source.GetFrame();
    CLayer* layer = page.GetEditLayer();
    return layer &&
           FlattenVisibleLayers(layer->GetPixels(), page.GetWidth(), source, kFlattenAllLayers, data.GetBackColor());
}
}  // namespace

std::string ListSaveLosses(const CRuvo2Data& data, unsigned saveFeatures) {
    const bool keepsPages = saveFeatures & CSerializerImage::kSavePages;
    const bool keepsLayers = saveFeatures & CSerializerImage::kSaveLayers;
    std::string lines;
    auto add = [&lines](const char* line) { lines += std::string("　　・") + line + "\n"; };
    if (!keepsPages) {
        if (data.GetPageCount() >= 2) add(kPagesLost);
        const CPage* edit = data.GetCurrentPage();
        // When only the edit page is written, only its layers can be lost. With three pages and a
        // single layer on the edit page, the list names the lost pages but no merging, even if the
        // other pages have layers.
        if (!keepsLayers && edit && edit->GetLayerCount() >= 2) add(kLayersMerged);
    } else if (!keepsLayers && AnyPageHasLayers(data)) {
        add(kLayersMerged);
    }
    // A format that keeps pages and layers writes the document itself, whose
    // transparent background it keeps in its own way (the native file's save
    // option, the sprite's transparent index).
    const bool writesDocument = keepsPages && keepsLayers;
    if (data.GetSaveOption().m_transparent && !writesDocument &&
        !(saveFeatures & CSerializerImage::kSaveTransparentColor))
        add(kTransparencyLost);
    // This loss is listed only for a format that writes all pages: with one page written there are
    // no other pages whose palettes could differ.
    if ((saveFeatures & CSerializerImage::kSaveEditPaletteOnly) && keepsPages && data.GetPerPagePalettes() &&
        data.GetPaletteCount() >= 2)
        add(kPalettesLost);
    return lines;
}

bool ConfirmLossySave(const CRuvo2Data& data, const CSerializerImage& format) {
    const std::string lines = ListSaveLosses(data, format.GetSaveFeatures());
    if (lines.empty()) return true;
    const std::string text = "この形式では一部の情報を保存する事が出来ません。\n\n" + lines + "\n\n保存しますか？";
    return AfxMessageBox(text, MB_YESNO | MB_ICONWARNING) == IDYES;
}

bool BuildSaveCopy(const CRuvo2Data& data, unsigned saveFeatures, CRuvo2Data& copy, std::string& errorText) {
    const bool keepsPages = saveFeatures & CSerializerImage::kSavePages;
    const bool keepsLayers = saveFeatures & CSerializerImage::kSaveLayers;
    errorText.clear();
    // The copy starts without a page. Page i of the document therefore becomes page i of the copy,
    // which lets the current index be carried over unchanged further down.
    if (!copy.Create(0, 0, data.GetBitDepth(), data.GetColorCount(), data.GetColorPrecision().GetMode(), false,
                     &errorText))
        return false;
    bool ok = true;
    if (keepsPages) {
        for (int i = 0; ok && i < data.GetPageCount(); ++i)
            ok = keepsLayers ? AppendPageCopy(copy, *data.GetPage(i)) != nullptr
                             : AppendMergedPage(copy, *data.GetPage(i), data);
        if (ok && data.GetCurrentPageIndex() >= 0) copy.GetPages().SetCurrentIndex(data.GetCurrentPageIndex());
    } else if (const CPage* edit = data.GetCurrentPage()) {
        if (keepsLayers) {
            CPage* page = AppendPageCopy(copy, *edit);
            ok = page != nullptr;
            // The full copy brought along the number the page had in the document; as the only
            // page it gets 0.
            if (ok) page->SetNumber(0);
        } else {
            ok = AppendMergedPage(copy, *edit, data);
        }
    }
    // On failure the copy may already hold some pages, so the caller must not use it. The memory
    // message stands in when no step has given a reason.
    if (!ok) {
        if (errorText.empty()) errorText = kNoMemory;
        return false;
    }
    copy.GetPalettes().CopyFrom(data.GetPalettes());
    copy.SetPaletteCounter(data.GetPaletteCounter());
    copy.GetSaveOption() = data.GetSaveOption();
    copy.GetFrameCoordinateSystem() = data.GetFrameCoordinateSystem();
    copy.SetPerPagePalettes(data.GetPerPagePalettes());
    copy.GetDrawColor() = data.GetDrawColor();
    copy.GetBackColor() = data.GetBackColor();
    copy.ComputeFrameBounds();
    // Comes last because it works on the pages' palette links, which need the pages, the palettes
    // and the per-page setting in place.
    copy.ResolvePagePalettes();
    return true;
}
