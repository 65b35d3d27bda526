/*
 * Turns the upper layers of a one-page document into pages, and single-layer pages into layers of
 * the first page. Both directions copy the pixels to their new home, zero the old buffers and let
 * an inner remove command take the old layers or pages away. Undo runs the other way: the inner
 * command brings the emptied items back first, then their pixels are copied home and the added
 * items are dropped. Layer 0 is the top one, so the loops count layers and pages in opposite
 * directions.
 */
#include "layers/CUndoRedoLayerPageConvert.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/CBaseDataPtrArray.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "layers/CUndoRedoLayerEdit.h"
#include "layers/CUndoRedoPageEdit.h"

namespace {

constexpr const char* kAddFailed = "ページの追加に失敗しました。";
constexpr const char* kPerPage = "「ページ毎にパレット指定」をオフにしてから実行してください。";

void CopyFrameValues(CFrame& to, const CFrame& from) {
    to.SetDelayRaw(from.GetDelayRaw());
    to.SetTransparent(from.GetTransparent());
    to.SetAfterMode(from.GetAfterMode());
}

// Buffers of different size are left as they are, since a whole-buffer copy would overrun one of
// them.
void CopyPixels(CLayer& to, const CLayer& from) {
    if (to.HasPixels() && from.HasPixels() && to.GetPixelBytes() == from.GetPixelBytes())
        std::memcpy(to.GetPixels(), from.GetPixels(), from.GetPixelBytes());
}

void ZeroPixels(CLayer& layer) {
    if (layer.HasPixels()) std::memset(layer.GetPixels(), 0, layer.GetPixelBytes());
}

}  // namespace

// ---- Layers to pages ----

CUndoRedoLayerConvertToPage::CUndoRedoLayerConvertToPage(IUndoRedoView* view) : CUndoRedoPage(view) {}

// Defined here because the header just forward-declares the remove command, and unique_ptr needs
// the full type to delete it.
CUndoRedoLayerConvertToPage::~CUndoRedoLayerConvertToPage() = default;

bool CUndoRedoLayerConvertToPage::InsertPage(int index, int width, int height) {
    return GetData().InsertNewPage(index, width, height);
}

bool CUndoRedoLayerConvertToPage::Execute() {
    CRuvo2Data& data = GetData();
    const CPage* page = GetEditPage();
    if (data.GetPageCount() > 1) {
        LastError() = "複数ページが存在しているため、変換出来ません。";
        return false;
    }
    if (data.GetPerPagePalettes()) {
        LastError() = kPerPage;
        return false;
    }
    // Fewer than two layers leave nothing to convert. The message is cleared so that an older one
    // is not taken for the reason.
    if (!page || page->GetLayerCount() < 2) {
        LastError().clear();
        return false;
    }
    // The bottom layer is left out of the lock test because it stays where it is. With three
    // layers, 0 and 1 are tested.
    for (int i = 0; i + 1 < page->GetLayerCount(); ++i) {
        if (page->GetLayer(i)->IsLocked()) {
            LastError() = "レイヤがロックされています。";
            return false;
        }
    }
    if (Convert()) return true;
    LastError() = kAddFailed;
    return false;
}

void CUndoRedoLayerConvertToPage::Redo() {
    // Redo has no return value, so a failure can be reported only by throwing.
    if (!Convert()) throw std::runtime_error(kAddFailed);
}

// A page that cannot be made takes every page made before it away again,
// so the document is as it was.
bool CUndoRedoLayerConvertToPage::Convert() {
    CRuvo2Data& data = GetData();
    CPage& page = *data.GetPage(0);
    const int n = page.GetLayerCount();
    const int32_t counter = data.GetPageCounter();
    // With three layers, layer 1 becomes page 1 and layer 0 becomes page 2.
    for (int layer = n - 2, index = 1; layer >= 0; --layer, ++index) {
        // Can still be rolled back by dropping pages, because no layer has been zeroed or removed
        // yet.
        if (!InsertPage(index, page.GetWidth(), page.GetHeight())) {
            while (data.GetPageCount() > 1) data.GetPages().RemoveElement(data.GetPageCount() - 1, true);
            data.SetPageCounter(counter);
            return false;
        }
        CPage& made = *data.GetPage(index);
        CopyPixels(*made.GetLayer(0), *page.GetLayer(layer));
        CopyFrameValues(made.GetFrame(), page.GetLayer(layer)->GetFrame());
        if (data.IsChipMode()) made.BuildChipMap(data.GetChipWidth(), data.GetChipHeight());
        if (CImageEditor* engine = GetImageEditor()) engine->UpdatePageComposite(made, false, false);
    }
    std::vector<unsigned> upper;
    for (int i = 0; i + 1 < n; ++i) {
        // The pixels now live in the new pages and Undo fetches them from there, so the inner
        // command keeps emptied layers.
        ZeroPixels(*page.GetLayer(i));
        upper.push_back(unsigned(i));
    }
    CLayer& bottom = *page.GetLayer(n - 1);
    // Remembered for Undo, as the flag is cleared on the next line.
    m_bottomSelected = bottom.IsSelected();
    bottom.SetSelected(false);
    m_remove = std::make_unique<CUndoRedoLayerRemove>(std::move(upper), 0, GetView());
    m_remove->SetRefresh(false);
    m_remove->Execute();
    RefreshAfterPageChange(true, true);
    return true;
}

void CUndoRedoLayerConvertToPage::Undo() {
    CRuvo2Data& data = GetData();
    // The layers must be back before their pixels can be copied into them and before the last
    // index means the bottom layer again.
    if (m_remove) m_remove->Undo();
    m_remove.reset();
    CPage& page = *data.GetPage(0);
    if (m_bottomSelected) page.GetLayer(page.GetLayerCount() - 1)->SetSelected(true);
    m_bottomSelected = false;
    // Going from the last page down keeps the remaining indices valid. With three pages, page 2
    // fills layer 0 and page 1 fills layer 1.
    for (int index = data.GetPageCount() - 1, layer = 0; index >= 1; --index, ++layer) {
        CopyPixels(*page.GetLayer(layer), *data.GetPage(index)->GetLayer(0));
        data.RemovePage(index, true);
        data.SetPageCounter(data.GetPageCounter() - 1);
    }
    RefreshAfterPageChange(true, true);
}

int64_t CUndoRedoLayerConvertToPage::GetSize(bool recompute) {
    return int64_t(sizeof(*this)) + (m_remove ? m_remove->GetSize(recompute) : 0);
}

// ---- Pages to layers ----

CUndoRedoPageConvertToLayer::CUndoRedoPageConvertToLayer(IUndoRedoView* view) : CUndoRedoPage(view) {}

CUndoRedoPageConvertToLayer::~CUndoRedoPageConvertToLayer() = default;

bool CUndoRedoPageConvertToLayer::Execute() {
    CRuvo2Data& data = GetData();
    if (data.GetPerPagePalettes()) {
        LastError() = kPerPage;
        return false;
    }
    if (data.GetPageCount() < 2) {
        LastError().clear();
        return false;
    }
    const CPage& first = *data.GetPage(0);
    for (int i = 0; i < data.GetPageCount(); ++i) {
        const CPage& page = *data.GetPage(i);
        if (page.GetLayerCount() > 1) {
            LastError() = "複数のレイヤが有る場合は変換出来ません。";
            return false;
        }
        // Equal sizes are needed because a page's buffer is copied whole into a layer of the first
        // page.
        if (page.GetWidth() != first.GetWidth() || page.GetHeight() != first.GetHeight()) {
            LastError() = "各ページのサイズが異なるため、変換出来ません。";
            return false;
        }
    }
    Redo();
    return true;
}

void CUndoRedoPageConvertToLayer::Redo() {
    CRuvo2Data& data = GetData();
    CPage& first = *data.GetPage(0);
    const int n = data.GetPageCount();
    std::vector<unsigned> pages;
    for (int i = 1; i < n; ++i) {
        CPage& page = *data.GetPage(i);
        // Each new layer goes on top and pushes the earlier ones down. With three pages, page 2
        // ends as layer 0, page 1 as layer 1 and the first page's own layer as 2.
        if (!first.AddLayer(0)) throw std::runtime_error("レイヤを追加出来ませんでした。");
        CopyPixels(*first.GetLayer(0), *page.GetLayer(0));
        CopyFrameValues(first.GetLayer(0)->GetFrame(), page.GetFrame());
        ZeroPixels(*page.GetLayer(0));
        pages.push_back(unsigned(i));
    }
    m_firstSelected = first.IsSelected();
    first.SetSelected(false);
    m_remove = std::make_unique<CUndoRedoPageRemove>(std::move(pages), GetView());
    m_remove->SetRefresh(false);
    m_remove->Execute();
}

void CUndoRedoPageConvertToLayer::Undo() {
    CRuvo2Data& data = GetData();
    if (m_remove) m_remove->Undo();
    m_remove.reset();
    CPage& first = *data.GetPage(0);
    if (m_firstSelected) first.SetSelected(true);
    m_firstSelected = false;
    for (int index = data.GetPageCount() - 1; index >= 1; --index) {
        // Layer 0 belongs to the last page still to be filled. Removing it brings the next page's
        // layer to the top, so the source index stays 0.
        CopyPixels(*data.GetPage(index)->GetLayer(0), *first.GetLayer(0));
        first.RemoveLayer(0, true);
        // Gives back the number taken by the layer that Redo added.
        first.SetNextLayerNumber(first.GetNextLayerNumber() - 1);
    }
    if (data.GetPages().GetCurrentIndex() != 0)
        if (CImageEditor* engine = GetImageEditor()) engine->UpdatePageComposite(first, false, false);
    RefreshAfterPageChange(true, true);
}

int64_t CUndoRedoPageConvertToLayer::GetSize(bool recompute) {
    return int64_t(sizeof(*this)) + (m_remove ? m_remove->GetSize(recompute) : 0);
}
