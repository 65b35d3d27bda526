/*
 * Builds clipboard payloads out of selected layers or pages and reads them back. A copy first
 * assembles a complete scratch document from the source, then opens the clipboard and writes that
 * document under the requested format, so a failed assembly never touches the clipboard. The
 * source is taken as const throughout. Reading runs the other way: the document is restored into
 * the caller's object, then its page count, palette count and page sizes are checked before it is
 * accepted.
 */
#include "layers/LayerPageClipboard.h"

#include <set>
#include <vector>

#include "core/CClipboard.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CanvasLimits.h"
#include "core/ClipboardFormats.h"
#include "platform/Host.h"
#include "undo/CUndoRedoImagePaste.h"

namespace {

constexpr const char* kLayerCopyFailed = "レイヤのコピーに失敗しました。";
constexpr const char* kPageCopyFailed = "ページのコピーに失敗しました。";
constexpr const char* kOpenFailed = "クリップボードのオープンに失敗しました。";
constexpr const char* kMemoryFailed = "クリップボード用のメモリ確保に失敗しました。";

// Bit depth, colour count and precision mode come from the source, so the copied items land in a
// document of their own kind. The error text is dropped on failure; the callers see only null and
// show their own message.
std::unique_ptr<CRuvo2Data> NewScratch(const CRuvo2Data& source, int width, int height) {
    auto scratch = std::make_unique<CRuvo2Data>();
    std::string error;
    if (!scratch->Create(width, height, source.GetBitDepth(), source.GetColorCount(),
                         source.GetColorPrecision().GetMode(), false, &error))
        return nullptr;
    return scratch;
}

// The palette copied with its number, not selected, appended.
bool AppendPalette(CRuvo2Data& scratch, const CRuvo2Palette& palette) {
    auto copy = std::make_unique<CRuvo2Palette>();
    if (!copy->CopyFrom(palette, true)) return false;
    copy->SetSelected(false);
    // The palette count is also the index just past the last palette, so the source order of
    // successive calls is kept. release() gives up the pointer here, after the copy is complete.
    scratch.GetPalettes().InsertElement(scratch.GetPaletteCount(), copy.release(), true, true);
    return true;
}

// Shows its own message on each failure, so the callers just pass the result on.
bool WritePayload(int formatId, CRuvo2Data& payload) {
    CClipboard clipboard;
    if (!clipboard.Open()) {
        AfxMessageBox(kOpenFailed, MB_OK);
        return false;
    }
    // Emptying comes after a successful open, so a failed open leaves the earlier contents in
    // place. Past this point they are gone, even if the write below fails.
    clipboard.Empty();
    if (!WriteDocumentToClipboard(clipboard, GetClipboardFormat(ClipboardFormatId(formatId)), payload)) {
        AfxMessageBox(payload.GetErrorText().empty() ? kMemoryFailed : payload.GetErrorText(), MB_OK);
        return false;
    }
    return true;
}

}  // namespace

// Returns null without an edit page or edit palette, or when a copy fails; a half-filled payload
// is never returned.
std::unique_ptr<CRuvo2Data> MakeLayerPayload(const CRuvo2Data& source) {
    const CPage* edit = source.GetCurrentPage();
    const CRuvo2Palette* palette = source.GetCurrentPalette();
    if (!edit || !palette) return nullptr;
    std::unique_ptr<CRuvo2Data> scratch = NewScratch(source, edit->GetWidth(), edit->GetHeight());
    if (!scratch) return nullptr;
    auto page = std::make_unique<CPage>();
    if (!page->Init(edit->GetWidth(), edit->GetHeight(), source.GetBitDepth(), 0, false)) return nullptr;
    // release() below leaves the unique_ptr null, so the reference is bound first; the layer loop
    // still needs the page.
    CPage& target = *page;
    scratch->GetPages().InsertElement(0, page.release(), false, true);
    scratch->GetPages().SetCurrentIndex(0);
    std::vector<unsigned> indices;
    edit->GetLayers().GetSelectedIndices(indices);
    for (unsigned index : indices) {
        auto layer = std::make_unique<CLayer>();
        if (!layer->CopyFrom(*edit->GetLayer(int(index)), true)) return nullptr;
        layer->SetSelected(false);
        // Inserting at the current count appends, so the layers keep the order in which their
        // indices were listed.
        target.GetLayers().InsertElement(target.GetLayerCount(), layer.release(), true, true);
    }
    if (!AppendPalette(*scratch, *palette)) return nullptr;
    return scratch;
}

// Works in three passes: copy the selected pages and note their palette numbers, copy those
// palettes, then repair the pages' palette links. The links must come last, because the final
// palette positions are known only after the second pass.
std::unique_ptr<CRuvo2Data> MakePagePayload(const CRuvo2Data& source) {
    // The scratch document has no size of its own here, as the pages are copied one by one and may
    // differ in size.
    std::unique_ptr<CRuvo2Data> scratch = NewScratch(source, 0, 0);
    if (!scratch) return nullptr;
    scratch->SetPerPagePalettes(source.GetPerPagePalettes());
    std::vector<unsigned> indices;
    source.GetPages().GetSelectedIndices(indices);
    // A set, so a palette shared by several pages is copied once.
    std::set<int> used;
    for (unsigned index : indices) {
        auto page = std::make_unique<CPage>();
        if (!page->CopyFrom(*source.GetPage(int(index)), true)) return nullptr;
        page->SetSelected(false);
        scratch->GetPages().InsertElement(scratch->GetPageCount(), page.release(), true, true);
        if (const CRuvo2Palette* palette = source.GetPagePalette(int(index))) used.insert(palette->GetNumber());
    }
    // Walking the source's palettes rather than the set gives the source's order. With source
    // palettes numbered 3, 5, 7 and pages using 7, 3 and 7, the payload holds 3 then 7.
    for (int i = 0; i < source.GetPaletteCount(); ++i) {
        const CRuvo2Palette& palette = *source.GetPalette(i);
        if (used.count(palette.GetNumber()) && !AppendPalette(*scratch, palette)) return nullptr;
    }
    // Links name their palettes by number; where each stands in the payload
    // differs from the source.
    for (int i = 0; i < scratch->GetPageCount(); ++i) {
        CLinkToData& link = scratch->GetPage(i)->GetPaletteLink();
        if (!link.IsLinked()) continue;
        // In the example of 3 and 7, a link to number 7 stood at index 2 in the source and gets
        // index 1 here.
        const int at = scratch->GetPalettes().FindIndexByNumber(link.GetNumber());
        // A number that was not copied falls back to the first palette, and the next line changes
        // the number too, so that index and number name the same palette.
        link.SetIndex(at >= 0 ? at : 0);
        if (at < 0 && scratch->GetPaletteCount() > 0) link.SetNumber(scratch->GetPalette(0)->GetNumber());
    }
    return scratch;
}

bool CopyLayersToClipboard(const CRuvo2Data& source) {
    std::unique_ptr<CRuvo2Data> payload = MakeLayerPayload(source);
    if (!payload) {
        AfxMessageBox(kLayerCopyFailed, MB_OK);
        return false;
    }
    return WritePayload(kCfLayer, *payload);
}

bool CopyPagesToClipboard(const CRuvo2Data& source) {
    std::unique_ptr<CRuvo2Data> payload = MakePagePayload(source);
    if (!payload) {
        AfxMessageBox(kPageCopyFailed, MB_OK);
        return false;
    }
    return WritePayload(kCfPage, *payload);
}

bool IsLayerPagePayloadAvailable(int formatId) {
    // Asks without opening the clipboard, which suits a menu update that may run often.
    const CClipboard clipboard;
    return clipboard.IsFormatAvailable(GetClipboardFormat(ClipboardFormatId(formatId)));
}

bool ReadLayerPagePayload(int formatId, CRuvo2Data& data, std::string& error) {
    // The failure message is set up front so that each early return carries it; it is cleared only
    // on success.
    error = formatId == kCfLayer ? "クリップボードからレイヤ情報の取得が出来ませんでした。"
                                 : "クリップボードからページ情報の取得が出来ませんでした。";
    CClipboard clipboard;
    if (!clipboard.Open()) return false;
    // The caller's document is filled before the checks below, so after a false result its
    // contents must not be used.
    if (!ReadDocumentFromClipboard(clipboard, GetClipboardFormat(ClipboardFormatId(formatId)), data)) return false;
    if (data.GetPageCount() < 1 || data.GetPaletteCount() < 1) return false;
    const CSize limit = GetCanvasLimits().Size();
    for (int i = 0; i < data.GetPageCount(); ++i) {
        const CPage& page = *data.GetPage(i);
        // One page too wide or too high refuses the whole payload; a page exactly at the limit
        // passes.
        if (page.GetWidth() > limit.cx || page.GetHeight() > limit.cy) return false;
    }
    error.clear();
    return true;
}
