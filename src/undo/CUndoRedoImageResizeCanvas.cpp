/*
 * Changes the canvas size of one page or of the current and selected pages, keeping the old
 * picture at one of nine anchor positions. Execute settles size, anchor and fill colour, asking
 * for them if no size was given; Apply then resizes each page and keeps what undo needs. Undo
 * computes the same rectangles from the stored sizes and anchor and runs the move backwards. Saves
 * are matched to target pages by order, so the choice of pages must be the same at undo.
 */
#include "undo/CUndoRedoImageResizeCanvas.h"

#include <algorithm>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "undo/IUndoRedoView.h"
#include "undo/PageResize.h"

namespace {

// One axis of ComputeRects: kept length, source and destination offsets.
void Axis(int newLength, int oldLength, int anchor, int& kept, int& source, int& destination) {
    // Only one offset can be nonzero: growing moves the destination, shrinking the source. From 60
    // to 100 with anchor 1 the slack is 40, so 60 cells are kept and land at 20; from 100 to 60
    // they are read from 20 instead. An odd slack rounds down, 5 giving 2.
    source = destination = 0;
    kept = std::min(newLength, oldLength);
    const int slack = newLength > oldLength ? newLength - oldLength : oldLength - newLength;
    const int offset = anchor == 0 ? 0 : anchor == 1 ? slack / 2 : slack;
    (newLength > oldLength ? destination : source) = offset;
}

ICanvasSizeAsker*& CanvasAsker() {
    static ICanvasSizeAsker* asker = nullptr;
    return asker;
}

}  // namespace

// Returns the previous asker so that a caller can put it back. The pointer is only stored, so the
// object must outlive its registration.
ICanvasSizeAsker* SetCanvasSizeAsker(ICanvasSizeAsker* asker) {
    ICanvasSizeAsker* previous = CanvasAsker();
    CanvasAsker() = asker;
    return previous;
}

ICanvasSizeAsker* GetCanvasSizeAsker() { return CanvasAsker(); }

CUndoRedoImageResizeCanvas::CUndoRedoImageResizeCanvas(int page, CSize size, int anchor, CSize limits,
                                                       IUndoRedoView* view)
    : CUndoRedoImage(view), m_page(page), m_size(size), m_anchor(std::clamp(anchor, 0, 8)), m_limits(limits) {}

// The anchor counts a 3 x 3 grid row by row: 5 gives column 2 and row 1, the right edge at middle
// height. The constructor's clamp to 0..8 keeps both parts within 0..2.
CUndoRedoImageResizeCanvas::Rects CUndoRedoImageResizeCanvas::ComputeRects(CSize newSize, CSize oldSize, int anchor) {
    int w, h, sx, sy, dx, dy;
    Axis(newSize.cx, oldSize.cx, anchor % 3, w, sx, dx);
    Axis(newSize.cy, oldSize.cy, anchor / 3, h, sy, dy);
    return {CRect(CPoint(dx, dy), CSize(w, h)), CRect(CPoint(sx, sy), CSize(w, h))};
}

// Page -1 stands for the current page and the selected ones. Apply and Undo both choose pages by
// this test.
bool CUndoRedoImageResizeCanvas::IsTargetPage(int index) const {
    if (m_page != -1) return index == m_page;
    const CRuvo2Data& data = GetData();
    return index == data.GetCurrentPageIndex() || data.GetPage(index)->IsSelected();
}

bool CUndoRedoImageResizeCanvas::Execute() {
    if (!CheckSelectedPagesUnlocked()) return false;
    // Only 0 x 0 means ask; with a single zero that side becomes 1. The limit is raised to at
    // least 1 because std::clamp requires its lower bound not to exceed the upper.
    if (m_size.cx != 0 || m_size.cy != 0) {
        m_size.cx = std::clamp(m_size.cx, 1, std::max(m_limits.cx, 1));
        m_size.cy = std::clamp(m_size.cy, 1, std::max(m_limits.cy, 1));
    } else {
        std::vector<CSize> pages;
        const CRuvo2Data& data = GetData();
        for (int i = 0; i < data.GetPageCount(); ++i)
            if (IsTargetPage(i)) pages.emplace_back(data.GetPage(i)->GetWidth(), data.GetPage(i)->GetHeight());
        ICanvasSizeAsker* asker = m_asker ? m_asker : GetCanvasSizeAsker();
        std::optional<CanvasSizeRequest> asked;
        if (asker && !pages.empty()) asked = asker->AskCanvasSize(pages);
        // No asker, no target page or a cancelled question ends without an error text.
        if (!asked) {
            LastError().clear();
            return false;
        }
        m_size = CSize(std::clamp(asked->size.cx, 1, std::max(m_limits.cx, 1)),
                       std::clamp(asked->size.cy, 1, std::max(m_limits.cy, 1)));
        m_anchor = std::clamp(asked->anchor, 0, 8);
    }
    // Kept in the command so that Apply does not depend on the palette editor's colour at the time
    // it runs.
    m_backColor = GetView()->GetPaletteEditor()->GetBackPixel();
    return Apply();
}

bool CUndoRedoImageResizeCanvas::Apply() {
    CRuvo2Data& data = GetData();
    CImageEditor& engine = *GetImageEditor();
    m_saves.clear();
    bool changed = false;
    for (int i = 0; i < data.GetPageCount(); ++i) {
        if (!IsTargetPage(i)) continue;
        CPage& page = *data.GetPage(i);
        // A page already of the right size gets an entry too, which keeps the order; Undo
        // recognises it by its unchanged size.
        CPageSave& save = m_saves.emplace_back();
        save.oldSize = CSize(page.GetWidth(), page.GetHeight());
        if (save.oldSize == m_size) continue;
        changed = true;
        // The floating pixels are taken off the layer and the pixels under them put back first, so
        // that the resize works on the plain layer.
        engine.PickUpFloatingPixelsOfPage(page);
        engine.RestoreUnderFloatingOfPage(page);
        const Rects rects = ComputeRects(m_size, save.oldSize, m_anchor);
        const KeptPart kept{rects.destination, rects.source.TopLeft()};
        save.layers.resize(size_t(page.GetLayerCount()));
        for (int l = 0; l < page.GetLayerCount(); ++l) {
            CLayer& layer = *page.GetLayer(l);
            ResizeLayerKeeping(layer, m_size, kept, m_backColor, 0, save.layers[size_t(l)]);
            // Moves the selection along with the kept pixels: a picture that lands at 20 shifts it
            // by 20, one read from 20 by -20.
            OffsetSelection(layer, rects.destination.TopLeft() - rects.source.TopLeft());
        }
        page.Resize(m_size.cx, m_size.cy, false);
        if (page.HasChipMap()) {
            // Stored before BuildChipMap replaces the map.
            save.chips = std::make_unique<CImageTipCompData>();
            save.chips->Store(page);
            page.BuildChipMap(data.GetChipWidth(), data.GetChipHeight());
        }
        engine.ResizeCanvas(page);
    }
    if (!changed) {
        m_saves.clear();
        LastError().clear();
        return false;
    }
    Refresh();
    return true;
}

void CUndoRedoImageResizeCanvas::Undo() {
    CRuvo2Data& data = GetData();
    CImageEditor& engine = *GetImageEditor();
    size_t next = 0;
    for (int i = 0; i < data.GetPageCount() && next < m_saves.size(); ++i) {
        if (!IsTargetPage(i)) continue;
        CPage& page = *data.GetPage(i);
        CPageSave& save = m_saves[next++];
        // Skips pages that Apply left alone and those whose layer count no longer fits the saved
        // blocks.
        if (save.oldSize == CSize(page.GetWidth(), page.GetHeight()) ||
            save.layers.size() != size_t(page.GetLayerCount()))
            continue;
        engine.PickUpFloatingPixelsOfPage(page);
        engine.RestoreUnderFloatingOfPage(page);
        const Rects rects = ComputeRects(m_size, save.oldSize, m_anchor);
        const KeptPart kept{rects.destination, rects.source.TopLeft()};
        for (int l = 0; l < page.GetLayerCount(); ++l) {
            CLayer& layer = *page.GetLayer(l);
            RestoreLayerKeeping(layer, save.oldSize, kept, save.layers[size_t(l)]);
            OffsetSelection(layer, rects.source.TopLeft() - rects.destination.TopLeft());
        }
        page.Resize(save.oldSize.cx, save.oldSize.cy, false);
        if (save.chips) {
            page.FreeChipMap();
            // If the saved map cannot be restored, a new one is built so that the page still has
            // one.
            if (!save.chips->Restore(page)) page.BuildChipMap(data.GetChipWidth(), data.GetChipHeight());
        }
        engine.ResizeCanvas(page);
    }
    m_saves.clear();
    Refresh();
}

void CUndoRedoImageResizeCanvas::Refresh() {
    // The view is told only when m_refresh is set; Apply and Undo both end here.
    if (m_refresh) GetView()->UpdateAfterPageChange(1);
}

int64_t CUndoRedoImageResizeCanvas::GetSize(bool recompute) {
    if (!recompute) return m_size64;
    int64_t total = 96;
    for (const CPageSave& save : m_saves) {
        total += 48;
        for (const CCompData& block : save.layers) total += int64_t(block.GetMemorySize(true));
        if (save.chips) total += int64_t(save.chips->GetMemorySize());
    }
    return m_size64 = total;
}
