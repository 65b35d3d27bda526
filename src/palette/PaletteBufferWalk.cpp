/*
 * Walks pages, layers and selections, handing each buffer to a callback, and counts rows through
 * the same walk, so the total matches a later walk as long as the pages, layers and selections
 * stay unchanged.
 */
#include "palette/PaletteBufferWalk.h"

#include <vector>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "engine/CImageEditor.h"

void ForEachPixelBuffer(CImageEditor& engine, const std::function<void(const PixelBuffer&)>& visit) {
    std::vector<CPage*> pages;
    engine.CollectPagesUsingPalette(pages);
    for (CPage* page : pages)
        for (int l = 0; l < page->GetLayerCount(); ++l) {
            CLayer& layer = *page->GetLayer(l);
            // A layer without pixels is passed over, but its selection is still looked at.
            if (layer.GetPixels())
                visit({layer.GetPixels(), size_t(page->GetWidth()) * size_t(page->GetHeight()), nullptr,
                       page->GetHeight()});
            CImageSelection& s = layer.GetSelection();
            if (!s.HasMask()) continue;
            // Both buffers share one mask and size, so a selection 10 rows high adds 20 to the row
            // count.
            visit({s.GetFloatingPixels(), s.GetCellCount(), s.GetMask(), s.GetRect().Height()});
            visit({s.GetUnderPixels(), s.GetCellCount(), s.GetMask(), s.GetRect().Height()});
        }
}

int CountPixelRows(CImageEditor& engine) {
    int rows = 0;
    ForEachPixelBuffer(engine, [&rows](const PixelBuffer& buffer) { rows += buffer.rows; });
    return rows;
}
