/*
 * Switches chip mode on or off and replaces a page's chip map, keeping what is needed to move
 * either change back and forth. When chip mode goes off, the maps and any altered index buffers
 * are stored in traversal order, and Undo consumes them in that same order. The palette command
 * has two ways of working: with an unchanged chip unit it swaps one rectangle of one page's map,
 * otherwise it exchanges the unit and replaces the map of every page.
 */
#include "undo/CUndoRedoImageTip.h"

#include <cstring>
#include <functional>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/NumericFunctions.h"
#include "engine/CImageEditor.h"
#include "engine/IImageEditorHost.h"
#include "undo/IUndoRedoView.h"

namespace {

// Every index buffer of every page: the layers' own and their selections'.
void ForEachIndexBuffer(CRuvo2Data& data, const std::function<void(uint8_t*, size_t)>& visit) {
    for (int p = 0; p < data.GetPageCount(); ++p) {
        CPage& page = *data.GetPage(p);
        for (int l = 0; l < page.GetLayerCount(); ++l) {
            CLayer& layer = *page.GetLayer(l);
            const bool indexed = layer.GetBytesPerPixel() == 1;
            // A buffer that is not indexed is still visited, as null, so the number and order of
            // visits do not depend on pixel formats. Undo needs this to match its stored copies by
            // counting.
            visit(indexed ? layer.GetPixels() : nullptr, size_t(layer.GetWidth()) * size_t(layer.GetHeight()));
            CImageSelection& s = layer.GetSelection();
            if (!s.HasMask()) continue;
            const bool selectionIndexed = s.GetBytesPerPixel() == 1;
            visit(selectionIndexed ? s.GetFloatingPixels() : nullptr, s.GetCellCount());
            visit(selectionIndexed ? s.GetUnderPixels() : nullptr, s.GetCellCount());
        }
    }
}

}  // namespace

CUndoRedoImageTipEnable::CUndoRedoImageTipEnable(bool enable, IUndoRedoView* view)
    : CUndoRedoImageTip(view), m_enable(enable) {}

bool CUndoRedoImageTipEnable::Execute() {
    // Undo always sets the opposite of m_enable, which is only right if the mode really changed
    // here. The error text is cleared so that the refusal shows no message.
    if (GetData().IsChipMode() == m_enable) {
        LastError().clear();
        return false;
    }
    Redo();
    return true;
}

void CUndoRedoImageTipEnable::Redo() {
    CRuvo2Data& data = GetData();
    data.SetChipMode(m_enable);
    if (m_enable) {
        for (int i = 0; i < data.GetPageCount(); ++i)
            data.GetPage(i)->BuildChipMap(data.GetChipWidth(), data.GetChipHeight());
    } else {
        m_rowStarts.clear();
        if (m_keepTransparency && data.GetBitDepth() <= 8) {
            const uint8_t back = data.GetBackColor().m_index;
            ForEachIndexBuffer(data, [&](uint8_t* pixels, size_t count) {
                // One entry is added per visit, even for a null or unchanged buffer, to keep the
                // positions in step with the traversal in Undo.
                std::vector<uint8_t>& old = m_rowStarts.emplace_back();
                if (!pixels) return;
                for (size_t i = 0; i < count; ++i)
                    if (pixels[i] % 16 == 0 && pixels[i] != back) {
                        // The copy is taken at the first cell about to change, so it still holds
                        // the whole buffer unaltered. With back index 5, cells of 0, 16 or 32
                        // become 5 while 33 stays; a buffer without such cells costs no copy.
                        if (old.empty()) old.assign(pixels, pixels + count);
                        pixels[i] = back;
                    }
            });
        }
        m_maps = std::make_unique<CImageTipCompDataPtrList>();
        for (int i = 0; i < data.GetPageCount(); ++i) {
            CPage& page = *data.GetPage(i);
            // The map must be stored before FreeChipMap discards it; the list ends up in page
            // order.
            m_maps->AddTail(std::make_unique<CImageTipCompData>())->Store(page);
            page.FreeChipMap();
        }
    }
    Refresh();
}

void CUndoRedoImageTipEnable::Undo() {
    CRuvo2Data& data = GetData();
    data.SetChipMode(!m_enable);
    if (m_enable) {
        // Switching on started from pages without stored maps, so undoing it only has to free
        // them.
        for (int i = 0; i < data.GetPageCount(); ++i) data.GetPage(i)->FreeChipMap();
    } else if (m_maps) {
        for (int i = 0; i < data.GetPageCount(); ++i) {
            CPage& page = *data.GetPage(i);
            std::unique_ptr<CImageTipCompData> map = m_maps->RemoveHead();
            page.FreeChipMap();
            // A page added since has no stored map: it starts unassigned.
            if (!map || !map->Restore(page)) page.BuildChipMap(data.GetChipWidth(), data.GetChipHeight());
        }
        m_maps.reset();
        size_t next = 0;
        if (!m_rowStarts.empty())
            ForEachIndexBuffer(data, [&](uint8_t* pixels, size_t count) {
                // The index advances for null buffers too, mirroring the entries Redo added.
                // Buffers beyond the recorded ones are left alone.
                if (next >= m_rowStarts.size()) return;
                const std::vector<uint8_t>& old = m_rowStarts[next++];
                // An unchanged buffer has an empty record and so fails the size test, as does one
                // whose cell count has changed since.
                if (pixels && old.size() == count) std::memcpy(pixels, old.data(), count);
            });
        m_rowStarts.clear();
    }
    Refresh();
}

void CUndoRedoImageTipEnable::Refresh() {
    CImageEditor* engine = GetImageEditor();
    if (m_refresh && engine) {
        engine->RebuildLayerComposites();
        engine->RedrawImage();
    }
    // The title is updated even with m_refresh off, since that flag only holds back the redrawing.
    if (engine) engine->GetView()->UpdateDocumentTitle();
}

int64_t CUndoRedoImageTipEnable::GetSize(bool recompute) {
    if (recompute) {
        m_size = 40 + (m_maps ? int64_t(m_maps->GetMemorySize()) : 0);
        for (const auto& old : m_rowStarts) m_size += int64_t(old.size());
    }
    return m_size;
}

// ---- Chip palettes of a page ----

namespace {

size_t MapBytes(const CPage& page, int chipWidth, int chipHeight) {
    // Guards the divisions below. Partial chips at the right and bottom edges count as whole ones:
    // a 100 x 50 page with 16 x 16 chips has 115 / 16 = 7 columns and 65 / 16 = 4 rows, so 28
    // bytes.
    if (chipWidth <= 0 || chipHeight <= 0) return 0;
    return size_t((page.GetWidth() + chipWidth - 1) / chipWidth) *
           size_t((page.GetHeight() + chipHeight - 1) / chipHeight);
}

}  // namespace

CUndoRedoImageTipChangePalette::CUndoRedoImageTipChangePalette(IUndoRedoView* view, int page, int chipWidth,
                                                               int chipHeight, const uint8_t* map)
    : CUndoRedoImageTip(view), m_chipWidth(chipWidth), m_chipHeight(chipHeight), m_page(page) {
    const CPage* target = Page();
    // A bad page number or a null map leaves m_map empty, and Execute then refuses the command.
    if (target && map) m_map.assign(map, map + MapBytes(*target, chipWidth, chipHeight));
}

CPage* CUndoRedoImageTipChangePalette::Page() const {
    const CRuvo2Data& data = GetData();
    return m_page >= 0 && m_page < data.GetPageCount() ? data.GetPage(m_page) : nullptr;
}

bool CUndoRedoImageTipChangePalette::Execute() {
    CRuvo2Data& data = GetData();
    if (!data.IsChipMode()) {
        LastError() = "チップモードが使用されていません。";
        return false;
    }
    CPage* page = Page();
    LastError().clear();
    // The size is checked again because the map was copied for the page's size at construction.
    // The memcpy calls below rely on this match.
    if (!page || m_map.empty() || m_map.size() != MapBytes(*page, m_chipWidth, m_chipHeight)) return false;
    if (m_chipWidth == data.GetChipWidth() && m_chipHeight == data.GetChipHeight()) {
        // GetDifferenceRect compares cell by cell, so the page first needs a map of exactly the
        // same number of cells.
        if (!page->HasChipMap() || size_t(page->GetChipColumns()) * size_t(page->GetChipRows()) != m_map.size())
            page->BuildChipMap(m_chipWidth, m_chipHeight);
        RECT r{};
        GetDifferenceRect(&r, page->GetChipMap(), m_map.data(), page->GetChipColumns(), page->GetChipRows());
        const CRect rect(r.left, r.top, r.right, r.bottom);
        // An identical map still counts as success. No snapshot is made, so SwapRect does nothing
        // later.
        if (rect.IsRectEmpty()) return true;
        m_snapshot = std::make_unique<CImageTipCompData>();
        m_snapshot->StoreRect(*page, rect);
        std::memcpy(page->GetChipMap(), m_map.data(), m_map.size());
    } else {
        m_unitChanged = true;
        // The document must have the new unit before the loop, which builds each map from the
        // document's values. Afterwards the members hold the old unit for Undo.
        SwapUnits();
        m_pages = std::make_unique<CImageTipCompDataPtrList>();
        for (int i = 0; i < data.GetPageCount(); ++i) {
            CPage& each = *data.GetPage(i);
            m_pages->AddTail(std::make_unique<CImageTipCompData>())->Store(each);
            each.FreeChipMap();
            each.BuildChipMap(data.GetChipWidth(), data.GetChipHeight());
        }
        std::memcpy(page->GetChipMap(), m_map.data(), m_map.size());
    }
    // The wanted map now lives in the page, and Undo captures it from there, so this copy is no
    // longer needed.
    m_map.clear();
    return true;
}

void CUndoRedoImageTipChangePalette::SwapUnits() {
    CRuvo2Data& data = GetData();
    const int width = data.GetChipWidth(), height = data.GetChipHeight();
    data.SetChipSize(m_chipWidth, m_chipHeight);
    m_chipWidth = width;
    m_chipHeight = height;
}

void CUndoRedoImageTipChangePalette::SwapRect() {
    CPage* page = Page();
    if (!page || !m_snapshot) return;
    auto now = std::make_unique<CImageTipCompData>();
    // The present cells of the same rectangle are saved before the stored ones replace them, which
    // makes the swap its own reverse.
    now->StoreRect(*page, m_snapshot->GetRect());
    m_snapshot->RestoreRect(*page);
    m_snapshot = std::move(now);
}

void CUndoRedoImageTipChangePalette::Undo() {
    if (!m_unitChanged) return SwapRect();
    CRuvo2Data& data = GetData();
    SwapUnits();
    for (int i = 0; i < data.GetPageCount(); ++i) {
        CPage& page = *data.GetPage(i);
        // Only the target page's map is kept for Redo. The other pages got freshly built maps from
        // Execute, and Redo can build those again.
        if (i == m_page) {
            m_snapshot = std::make_unique<CImageTipCompData>();
            m_snapshot->Store(page);
        }
        page.FreeChipMap();
        std::unique_ptr<CImageTipCompData> stored = m_pages ? m_pages->RemoveHead() : nullptr;
        // The old unit is already back in the document, so a page without a usable stored map gets
        // a map built for that unit.
        if (!stored || !stored->Restore(page)) page.BuildChipMap(data.GetChipWidth(), data.GetChipHeight());
    }
    m_pages.reset();
}

void CUndoRedoImageTipChangePalette::Redo() {
    if (!m_unitChanged) return SwapRect();
    CRuvo2Data& data = GetData();
    SwapUnits();
    m_pages = std::make_unique<CImageTipCompDataPtrList>();
    for (int i = 0; i < data.GetPageCount(); ++i) {
        CPage& page = *data.GetPage(i);
        m_pages->AddTail(std::make_unique<CImageTipCompData>())->Store(page);
        page.FreeChipMap();
        // The target page takes back the map saved by Undo. If that fails it falls through and
        // gets a newly built one like the other pages.
        if (i == m_page && m_snapshot && m_snapshot->Restore(page)) continue;
        page.BuildChipMap(data.GetChipWidth(), data.GetChipHeight());
    }
    m_snapshot.reset();
}

int64_t CUndoRedoImageTipChangePalette::GetSize(bool recompute) {
    if (recompute)
        m_size = 64 + int64_t(m_map.size()) + (m_pages ? int64_t(m_pages->GetMemorySize()) : 0) +
                 (m_snapshot ? int64_t(m_snapshot->GetMemorySize()) : 0);
    return m_size;
}
