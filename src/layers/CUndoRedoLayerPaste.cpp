/*
 * Pastes layers or pages from the clipboard into the document, with undo and redo. The payload is
 * read into a temporary document, and each item is created anew at the document's bit depth,
 * filled with the background and then given the converted clip pixels. The indices used are
 * recorded: Undo takes the items out from last to first into snapshots, and Redo puts them back
 * from first to last. An inner command moves the edit position to the first pasted item, so it
 * runs after the insertions and is undone before the removals.
 */
#include "layers/CUndoRedoLayerPaste.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/CBaseDataPtrArray.h"
#include "core/CLayer.h"
#include "core/CLayerCompData.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/ChipBaseIndices.h"
#include "core/ClipboardFormats.h"
#include "engine/CDibSection.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/LayerSection.h"
#include "engine/PixelCopy.h"
#include "layers/CUndoRedoLayerChangeEdit.h"
#include "layers/CUndoRedoPageChangeEdit.h"
#include "layers/LayerPageClipboard.h"
#include "undo/CEngineSnapshotView.h"
#include "undo/CPageCompData.h"
#include "undo/CUndoRedoImagePaste.h"
#include "undo/IUndoRedoView.h"

namespace {

constexpr const char* kRestoreFailed = "貼り付けたレイヤを戻せませんでした。";

// Gives the area that a smaller clip does not cover a defined content. In chip mode with one byte
// per pixel the indices come from the chip bases and just the low byte of the colour is used.
// Without an engine the other case writes nothing.
void FillBack(CLayer& layer, const CPage& page, const CRuvo2Data& data, CImageEditor* engine, uint32_t backColor) {
    if (data.IsChipMode() && layer.GetBytesPerPixel() == 1) {
        FillChipBaseIndices(layer.GetPixels(), CSize(layer.GetWidth(), layer.GetHeight()), CPoint(0, 0), page, data,
                            uint8_t(backColor));
    } else if (engine) {
        engine->FillRectMasked(layer.GetPixels(), layer.GetWidth(), 0, 0, layer.GetWidth(), layer.GetHeight(),
                               backColor, nullptr, false);
    }
}

// The converted pixels (rows top-down, width w) into the layer from its
// top-left corner, cut at the layer's border.
void PutConverted(CLayer& layer, const std::vector<uint8_t>& pixels, int w, int h) {
    const int bpp = layer.GetBytesPerPixel();
    const int cw = std::min(layer.GetWidth(), w), ch = std::min(layer.GetHeight(), h);
    // Source and target rows have their own strides. For a layer 100 wide and a clip 64 wide at
    // one byte per pixel, row 2 is read from byte 128 and written to byte 200, 64 bytes long.
    for (int y = 0; y < ch; ++y)
        std::memcpy(layer.GetPixels() + size_t(y) * size_t(layer.GetWidth()) * size_t(bpp),
                    pixels.data() + size_t(y) * size_t(w) * size_t(bpp), size_t(cw) * size_t(bpp));
}

}  // namespace

// ---- Layers ----

CUndoRedoLayerPaste::CUndoRedoLayerPaste(IUndoRedoView* view) : CUndoRedoLayer(view) {}

CUndoRedoLayerPaste::~CUndoRedoLayerPaste() = default;

// The section takes the clip's own depth and palette; conversion to the document comes later. The
// steps stop at the first failure, so a clip without pixels creates no section.
bool CUndoRedoLayerPaste::ClipLayerToDib(CDibSection& dib, const CLayer& clip, const CRuvo2Palette* clipPalette) {
    return clip.HasPixels() &&
           CreateLayerSection(dib, clip.GetWidth(), clip.GetHeight(), clip.GetBitDepth(), clipPalette) &&
           PixelsToSection(dib, LayerPixels(clip));
}

// False means that the layer could not be created and nothing was inserted. Once it is in the page
// the result is true, even if the pixels cannot be converted; the layer then shows just the
// background fill. The page paste uses this method too.
bool CUndoRedoLayerPaste::MakeLayerFromClip(CPage& page, const CRuvo2Data& data, int index, const CLayer& clip,
                                            const CRuvo2Palette* clipPalette, CImageEditor* engine,
                                            uint32_t backColor) {
    auto made = std::make_unique<CLayer>();
    if (!made->Create(page.GetWidth(), page.GetHeight(), data.GetBitDepth(), page.GetNextLayerNumber())) return false;
    // The number is used up only after Create has succeeded, so a failed layer leaves no gap.
    page.SetNextLayerNumber(page.GetNextLayerNumber() + 1);
    // Reference taken before release() gives the pointer away, as the code below still fills the
    // layer.
    CLayer& layer = *made;
    page.GetLayers().InsertElement(index, made.release(), true, true);
    FillBack(layer, page, data, engine, backColor);
    layer.SetName(clip.GetName());
    layer.SetVisible(clip.IsVisible());
    layer.GetFrame() = clip.GetFrame();
    layer.SetLock(clip.IsLocked());
    layer.SetListColor(clip.GetListColor());
    // A layer at index 0 is not grouped, whatever the clip says.
    layer.SetGrouped(index > 0 && clip.IsGrouped());
    CDibSection source;
    if (!engine || !ClipLayerToDib(source, clip, clipPalette)) return true;
    CDibSection converted;
    engine->StoreDib(converted, source, CPoint(0, 0), &page);
    // The size comes from the converted section, which PutConverted then cuts to the layer.
    const int w = converted.GetWidth(), h = converted.GetHeight(), bpp = layer.GetBytesPerPixel();
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * size_t(bpp));
    if (!converted.IsCreated() || !SectionToPixels(converted, PixelView::Packed(pixels.data(), w, h, bpp))) return true;
    // Concerns one-byte pixels, which are palette indices. A clip without a palette counts as
    // having 0 colours.
    if (bpp == 1 && engine->GetPalette())
        ApplyIndexPriority(pixels.data(), w, w, h, source, clipPalette ? clipPalette->GetColorCount() : 0,
                           *engine->GetPalette());
    PutConverted(layer, pixels, w, h);
    return true;
}

bool CUndoRedoLayerPaste::Execute() {
    CPage* page = GetEditPage();
    if (!page) return false;
    CRuvo2Data clip;
    // The reader receives LastError() directly, so no message is set here.
    if (!ReadLayerPagePayload(kCfLayer, clip, LastError())) return false;
    const CPage& source = *clip.GetPage(0);
    const CRuvo2Palette* palette = clip.GetPalette(0);
    // The pasted layers take the place of the edit layer and push it down. With edit index 2 and
    // three clip layers they land on 2, 3 and 4, and the old edit layer moves to 5. A negative
    // edit index counts as 0.
    const int at = std::max(page->GetEditLayerIndex(), 0);
    const uint32_t back = GetBackColor();
    for (int i = 0; i < source.GetLayerCount(); ++i) {
        // A failure ends the loop but keeps the layers made so far; the command fails when there
        // are none.
        if (!MakeLayerFromClip(*page, GetData(), at + i, *source.GetLayer(i), palette, GetImageEditor(), back)) break;
        m_indices.push_back(at + i);
    }
    if (m_indices.empty()) {
        LastError() = "クリップボードからレイヤ情報の取得が出来ませんでした。";
        return false;
    }
    // Makes the topmost pasted layer the edit layer. Its own refresh is off because one follows
    // for the whole paste.
    m_inner = std::make_unique<CUndoRedoLayerChangeEditSingle>(at, GetView());
    m_inner->SetRefresh(false);
    m_inner->Execute();
    RefreshAfterLayerChange(true);
    return true;
}

void CUndoRedoLayerPaste::Undo() {
    CPage* page = GetEditPage();
    if (!page) return;
    // Undone while the pasted layers are still in place, so the indices it works with still fit.
    m_inner->Undo();
    CImageEditor* engine = GetImageEditor();
    std::unique_ptr<CEngineSnapshotView> view = engine ? std::make_unique<CEngineSnapshotView>(*engine) : nullptr;
    m_snapshots.clear();
    m_snapshots.resize(m_indices.size());
    // Last to first, so that a removal does not shift the indices still to come: 4, 3, then 2.
    for (size_t i = m_indices.size(); i-- > 0;) {
        std::unique_ptr<CLayer> layer(page->RemoveLayer(m_indices[i], false));
        m_snapshots[i] = std::make_unique<CLayerCompData>();
        m_snapshots[i]->Store(std::move(layer), view.get());
    }
    // Gives the numbers back, and Redo takes them again, so layers made after an undo do not skip
    // any.
    page->SetNextLayerNumber(page->GetNextLayerNumber() - int32_t(m_indices.size()));
    RefreshAfterLayerChange(true);
}

void CUndoRedoLayerPaste::Redo() {
    CPage* page = GetEditPage();
    if (!page) throw std::runtime_error(kRestoreFailed);
    // First to last, the reverse of Undo, so each index exists when its layer is inserted.
    for (size_t i = 0; i < m_indices.size(); ++i) {
        std::unique_ptr<CLayer> layer = m_snapshots[i] ? m_snapshots[i]->Restore() : nullptr;
        if (!layer) throw std::runtime_error(kRestoreFailed);
        page->GetLayers().InsertElement(m_indices[i], layer.release(), true, false);
    }
    // The layers are in the page again, so the snapshots are no longer needed.
    m_snapshots.clear();
    page->SetNextLayerNumber(page->GetNextLayerNumber() + int32_t(m_indices.size()));
    m_inner->Redo();
    RefreshAfterLayerChange(true);
}

int64_t CUndoRedoLayerPaste::GetSize(bool recompute) {
    // Counts a flat 16 bytes per pasted layer. Snapshots exist between Undo and Redo, so the size
    // is larger while the paste is undone.
    int64_t size = int64_t(sizeof(*this)) + int64_t(m_indices.size()) * 16;
    for (const auto& snapshot : m_snapshots)
        if (snapshot) size += int64_t(snapshot->GetSize());
    return size + (m_inner ? m_inner->GetSize(recompute) : 0);
}

// ---- Pages ----

CUndoRedoPagePaste::CUndoRedoPagePaste(IUndoRedoView* view) : CUndoRedoPage(view) {}

CUndoRedoPagePaste::~CUndoRedoPagePaste() = default;

// The first page of the document is not grouped, as with layers.
void CUndoRedoPagePaste::CopyPageAttributes(CPage& page, const CPage& clip, int index) {
    page.SetName(clip.GetName());
    page.SetVisibleMode(clip.GetVisibleMode());
    page.GetFrame() = clip.GetFrame();
    page.SetListColor(clip.GetListColor());
    page.SetGrouped(index > 0 && clip.IsGrouped());
}

// Wraps the refresh in the inner command's carry, so m_inner must exist. Execute and Redo come
// through here, while Undo refreshes directly.
void CUndoRedoPagePaste::Refresh(bool scroll) {
    m_inner->BeginCarry();
    RefreshAfterPageChange(true, scroll);
    m_inner->EndCarry();
}

bool CUndoRedoPagePaste::Execute() {
    CRuvo2Data& data = GetData();
    if (!GetEditPage()) return false;
    CRuvo2Data clip;
    if (!ReadLayerPagePayload(kCfPage, clip, LastError())) return false;
    // Pages go after the current page, unlike layers, which go in at the edit position.
    const int at = data.GetCurrentPageIndex() + 1;
    const CPaletteEditor* paletteEditor = GetView() ? GetView()->GetPaletteEditor() : nullptr;
    const uint32_t back = paletteEditor ? paletteEditor->GetBackPixel() : 0;
    CImageEditor* engine = GetImageEditor();
    for (int i = 0; i < clip.GetPageCount(); ++i) {
        const CPage& source = *clip.GetPage(i);
        const CRuvo2Palette* palette = clip.GetPagePalette(i);
        auto made = std::make_unique<CPage>();
        // The page keeps the clip's size but takes the document's depth.
        if (!made->Init(source.GetWidth(), source.GetHeight(), data.GetBitDepth(), data.GetPageCounter(), false)) break;
        data.SetPageCounter(data.GetPageCounter() + 1);
        CPage& page = *made;
        data.GetPages().InsertElement(at + i, made.release(), true, false);
        m_indices.push_back(at + i);
        // With palettes per page, the new page is linked to the document's current palette; the
        // clip's palette serves just to convert the pixels.
        if (data.GetPerPagePalettes() && data.GetCurrentPalette())
            page.GetPaletteLink().Set(data.GetCurrentPalette()->GetNumber(), data.GetCurrentPaletteIndex());
        // Built before the layers are made, because their chip-mode background fill works from
        // this page.
        if (data.IsChipMode()) page.BuildChipMap(data.GetChipWidth(), data.GetChipHeight());
        CopyPageAttributes(page, source, at + i);
        for (int j = 0; j < source.GetLayerCount(); ++j)
            CUndoRedoLayerPaste::MakeLayerFromClip(page, data, j, *source.GetLayer(j), palette, engine, back);
        // Ensures at least one layer where none came over. The clamp below needs this too: with no
        // layers its upper bound would be -1, below the lower one.
        if (page.GetLayerCount() == 0) page.AddLayer(0);
        page.GetLayers().SetCurrentIndex(std::clamp(source.GetEditLayerIndex(), 0, page.GetLayerCount() - 1));
        if (engine) engine->UpdatePageComposite(page, false, false);
    }
    if (m_indices.empty()) {
        LastError() = "クリップボードからページ情報の取得が出来ませんでした。";
        return false;
    }
    m_inner = std::make_unique<CUndoRedoPageChangeEditSingle>(at, GetView());
    m_inner->SetRefresh(false);
    m_inner->Execute();
    Refresh(true);
    return true;
}

void CUndoRedoPagePaste::Undo() {
    CRuvo2Data& data = GetData();
    m_inner->Undo();
    m_snapshots.clear();
    m_snapshots.resize(m_indices.size());
    // Last to first, as for layers. Passing false leaves the page to the caller, and the snapshot
    // takes it over.
    for (size_t i = m_indices.size(); i-- > 0;) {
        std::unique_ptr<CPage> page(static_cast<CPage*>(data.GetPages().RemoveElement(m_indices[i], false)));
        m_snapshots[i] = std::make_unique<CPageCompData>();
        m_snapshots[i]->Capture(std::move(page), GetImageEditor());
    }
    data.SetPageCounter(data.GetPageCounter() - int32_t(m_indices.size()));
    RefreshAfterPageChange(true, true);
}

void CUndoRedoPagePaste::Redo() {
    CRuvo2Data& data = GetData();
    for (size_t i = 0; i < m_indices.size(); ++i) {
        std::unique_ptr<CPage> page = m_snapshots[i] ? m_snapshots[i]->Restore(GetImageEditor(), false) : nullptr;
        if (!page) throw std::runtime_error("貼り付けたページを戻せませんでした。");
        data.GetPages().InsertElement(m_indices[i], page.release(), true, false);
    }
    m_snapshots.clear();
    data.SetPageCounter(data.GetPageCounter() + int32_t(m_indices.size()));
    // Runs once the pages are back, since it moves to one of them.
    m_inner->Redo();
    Refresh(true);
}

int64_t CUndoRedoPagePaste::GetSize(bool recompute) {
    int64_t size = int64_t(sizeof(*this)) + int64_t(m_indices.size()) * 16;
    for (const auto& snapshot : m_snapshots)
        if (snapshot) size += int64_t(snapshot->GetSize());
    return size + (m_inner ? m_inner->GetSize(recompute) : 0);
}
