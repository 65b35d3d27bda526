/*
 * Finds which palette indices are used in a chosen part of the document, and handles the choice of
 * that part. InitialTargetGroups turns the stored target into dialog groups,
 * TargetDialogClosesAtOnce tells whether the user needs to be asked, and ReadTargetGroups writes
 * the choice back. CollectUsedIndices then walks the target pages and their layers and marks each
 * index it meets. The dialog itself is a pointer registered from outside.
 */
#include "palette/ColorSearchTarget.h"

#include <vector>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "platform/CWaitProgressBar.h"

namespace {

// The one slot shared by the setter and getter below; it starts as null and does not own the
// dialog.
IColorSearchTargetDialog*& Dialog() {
    static IColorSearchTargetDialog* dialog = nullptr;
    return dialog;
}

std::vector<CPage*> TargetPages(const CRuvo2Data& data, uint8_t kind) {
    std::vector<CPage*> pages;
    const int current = data.GetCurrentPageIndex();
    for (int i = 0; i < data.GetPageCount(); ++i) {
        CPage* page = data.GetPage(i);
        bool take = false;
        switch (kind) {
        case CColorSearchUseColorTarget::kPagesEdit: take = i == current; break;
        case CColorSearchUseColorTarget::kPagesUsingPalette:
            // Without per-page palettes this kind matches no page, so the result stays empty.
            take = data.GetPerPagePalettes() && data.GetPagePaletteIndex(i) == data.GetCurrentPaletteIndex();
            break;
        case CColorSearchUseColorTarget::kPagesSelected: take = i == current || page->IsSelected(); break;
        // An unknown kind takes every page.
        default: take = true; break;
        }
        if (take) pages.push_back(page);
    }
    return pages;
}

// The edit layer is taken for every kind, even when it is not selected; an unknown kind gives the
// edit layer alone.
std::vector<CLayer*> TargetLayers(const CPage& page, uint8_t kind) {
    std::vector<CLayer*> layers;
    for (int i = 0; i < page.GetLayerCount(); ++i) {
        CLayer* layer = page.GetLayer(i);
        const bool edit = i == page.GetEditLayerIndex();
        if (kind == CColorSearchUseColorTarget::kLayersAll ||
            (kind == CColorSearchUseColorTarget::kLayersSelected && layer->IsSelected()) || edit)
            layers.push_back(layer);
    }
    return layers;
}

// Has to agree with the Step calls made while reading. On a page 480 high with a selection 32
// high, the whole image counts 512 rows and the selection alone 32; without a mask both count 480.
int RowsToRead(const CPage& page, const CLayer& layer, bool wholeImage) {
    const CImageSelection& s = layer.GetSelection();
    const int selectionRows = s.HasMask() ? s.GetRect().Height() : 0;
    return wholeImage || !s.HasMask() ? page.GetHeight() + selectionRows : selectionRows;
}

// The selected cells of a selection: from the first buffer outside the
// image, from the second inside (with insideFromFirst, all from the first).
void MarkSelection(const CPage& page, const CImageSelection& s, bool insideFromFirst, uint8_t* marks,
                   CWaitProgressBar& progress) {
    // The rectangle is in page coordinates and may reach over the edge, while mask and pixel
    // buffers are indexed from its own corner. With left = -2 and width 4 on a wide enough page,
    // columns 0 and 1 lie outside and 2 and 3 inside; row 1, column 2 is cell 1 * 4 + 2 = 6.
    const CRect& r = s.GetRect();
    const uint8_t* mask = s.GetMask();
    const uint8_t* first = s.GetFloatingPixels();
    const uint8_t* second = insideFromFirst ? first : s.GetUnderPixels();
    const int width = r.Width();
    for (int y = 0; y < r.Height(); ++y) {
        const int py = r.top + y;
        const bool rowInside = py >= 0 && py < page.GetHeight();
        for (int x = 0; x < width; ++x) {
            const size_t cell = size_t(y) * size_t(width) + size_t(x);
            if (!mask[cell]) continue;
            const int px = r.left + x;
            const bool inside = rowInside && px >= 0 && px < page.GetWidth();
            marks[(inside ? second : first)[cell]] = 1;
        }
        progress.Step();
    }
}

}  // namespace

// A stored value out of range becomes -1, meaning nothing chosen: pages 4, layers 3 or area 2, for
// instance. The choice by palette is dropped as well when the document has no per-page palettes.
ColorSearchTargetGroups InitialTargetGroups(const CColorSearchUseColorTarget& target, bool perPagePalettes) {
    ColorSearchTargetGroups groups;
    groups.pages = target.m_targetPages <= 3 ? target.m_targetPages : -1;
    groups.layers = target.m_targetLayers <= 2 ? target.m_targetLayers : -1;
    groups.area = target.m_imageArea <= 1 ? target.m_imageArea : -1;
    groups.everyTime = target.m_useEveryTime == 1;
    if (!perPagePalettes && groups.pages == CColorSearchUseColorTarget::kPagesUsingPalette) groups.pages = -1;
    return groups;
}

// With one page, one layer and no selection mask, every choice comes to the same pixels, so asking
// is pointless. Otherwise the dialog is skipped only if the user wanted the choice kept and its
// page group is still valid.
bool TargetDialogClosesAtOnce(const ColorSearchTargetGroups& groups, const CRuvo2Data& data) {
    const CPage* page = data.GetPageCount() == 1 ? data.GetPage(0) : nullptr;
    if (page && page->GetLayerCount() == 1) {
        const CLayer* edit = page->GetEditLayer();
        if (!edit || !edit->GetSelection().HasMask()) return true;
    }
    return groups.everyTime && groups.pages >= 0;
}

bool ReadTargetGroups(const ColorSearchTargetGroups& groups, CColorSearchUseColorTarget& result) {
    // Tested before anything is written, so a refusal leaves result untouched; a -1 cast to
    // uint8_t would be stored as 255.
    if (groups.pages < 0 || groups.layers < 0 || groups.area < 0) return false;
    result.m_targetPages = uint8_t(groups.pages);
    result.m_targetLayers = uint8_t(groups.layers);
    result.m_imageArea = uint8_t(groups.area);
    result.m_useEveryTime = groups.everyTime ? 1 : 0;
    return true;
}

// The previous dialog is returned so that a caller can put it back later. Whoever registers a
// dialog must keep it alive until it is replaced.
IColorSearchTargetDialog* SetColorSearchTargetDialog(IColorSearchTargetDialog* dialog) {
    IColorSearchTargetDialog* previous = Dialog();
    Dialog() = dialog;
    return previous;
}

IColorSearchTargetDialog* GetColorSearchTargetDialog() { return Dialog(); }

std::array<uint8_t, 256> CollectUsedIndices(CRuvo2Data& data, CImageEditor* engine,
                                            const CColorSearchUseColorTarget& target) {
    std::array<uint8_t, 256> marks{};
    // Above 8 bits a pixel is no longer a one-byte palette index, so nothing is marked.
    if (data.GetBitDepth() > 8) return marks;
    const bool whole = target.m_imageArea != CColorSearchUseColorTarget::kAreaSelection;
    const std::vector<CPage*> pages = TargetPages(data, target.m_targetPages);
    // The progress bar takes its total when it is created, so the rows are counted in a pass of
    // their own first.
    int total = 0;
    for (const CPage* page : pages)
        for (const CLayer* layer : TargetLayers(*page, target.m_targetLayers))
            total += RowsToRead(*page, *layer, whole);
    CWaitProgressBar progress({}, total);
    for (CPage* page : pages) {
        // Done before the page's layers are read, since their selection buffers are used right
        // below.
        if (engine) engine->PickUpFloatingPixelsOfPage(*page);
        const size_t width = size_t(page->GetWidth());
        for (const CLayer* layer : TargetLayers(*page, target.m_targetLayers)) {
            const CImageSelection& s = layer->GetSelection();
            // A layer without a mask is read whole even when only the selection was asked for.
            if (whole || !s.HasMask()) {
                const uint8_t* pixels = layer->GetPixels();
                for (int y = 0; pixels && y < page->GetHeight(); ++y) {
                    // Rows follow each other without padding, one byte per pixel: at width 320,
                    // row 2 starts at byte 640.
                    const uint8_t* row = pixels + size_t(y) * width;
                    for (size_t x = 0; x < width; ++x) marks[row[x]] = 1;
                    progress.Step();
                }
                // The layer's own pixels are already marked, so inside the image the selection
                // adds the pixels under it, and outside the floating ones.
                if (s.HasMask()) MarkSelection(*page, s, false, marks.data(), progress);
            } else {
                // Here the layer's pixels are not read, so the floating pixels count inside the
                // image too, and those under them do not.
                MarkSelection(*page, s, true, marks.data(), progress);
            }
        }
    }
    return marks;
}
