#include "undo/CUndoRedoImageDraw.h"

#include <cmath>
#include <vector>

#include "core/BufferFunctions.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "view/ImageToolSettings.h"

namespace {

// The rectangle lies inside the layer, and the engine's backup is the
// layer's size and format, so the swap reads and writes within both.
bool BackupMatches(const CImageEditor& engine, const CLayer& layer, const CRect& rect) {
    const CRect bounds(0, 0, layer.GetWidth(), layer.GetHeight());
    CRect inside;
    return layer.HasPixels() && engine.GetBackupBuffer() && engine.GetBackupSize() == CSize(bounds.right, bounds.bottom) &&
           engine.GetBytesPerPixel() == layer.GetBytesPerPixel() && !rect.IsRectEmpty() &&
           inside.IntersectRect(rect, bounds) && inside == rect;
}

// Compresses the rectangle of a layer-sized buffer.
void CompressRect(CCompData& block, const uint8_t* source, int sourceWidth, const CRect& rect, int bpp) {
    const int rowBytes = rect.Width() * bpp;
    std::vector<uint8_t> buffer(size_t(rowBytes) * size_t(rect.Height()));
    CopyBlock(buffer.data(), rowBytes, 0, 0, rowBytes, rect.Height(), source, sourceWidth * bpp, rect.left * bpp,
              rect.top);
    block.Compress(buffer.data(), buffer.size());
}

// The entry of the sub-palette n nearest in RGB to the colour; -1 when the
// palette has none of its entries. Ties go to the lower index.
int NearestInSubPalette(const CRuvo2Palette& palette, const uint8_t* bgr, int n) {
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = n * 16; i < n * 16 + 16 && i < palette.GetColorCount(); ++i) {
        const uint8_t* c = palette.GetColor(i);
        const int db = int(c[0]) - bgr[0], dg = int(c[1]) - bgr[1], dr = int(c[2]) - bgr[2];
        const float distance = std::sqrt(float(db * db + dg * dg + dr * dr));
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

CUndoRedoImageDraw::CUndoRedoImageDraw(const CRect& rect, bool text, IUndoRedoView* view)
    : CUndoRedoImage(view), m_rect(rect), m_text(text ? 1 : 0) {}

bool CUndoRedoImageDraw::Execute() {
    CImageEditor& engine = *GetImageEditor();
    CLayer* layer = GetEditLayer();
    if (!layer || !engine.ClipRectToDrawArea(m_rect) || !BackupMatches(engine, *layer, m_rect)) return false;
    const int bpp = layer->GetBytesPerPixel();
    CompressRect(m_block, engine.GetBackupBuffer(), layer->GetWidth(), m_rect, bpp);
    if (GetImageToolSettings().noDrawToCoveredPixels) engine.RestoreCoveredPixels(m_rect);
    if (GetData().IsChipMode()) {
        CorrectChipColors();
        Redraw();
    }
    engine.SaveToBackup(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
    RefreshLayerListItems(0);
    return true;
}

void CUndoRedoImageDraw::Swap() {
    CImageEditor& engine = *GetImageEditor();
    CLayer* layer = GetEditLayer();
    // A block already lost (a failed inflation) brings nothing back.
    if (!layer || m_block.IsEmpty() || !BackupMatches(engine, *layer, m_rect)) return;
    const int bpp = layer->GetBytesPerPixel(), rowBytes = m_rect.Width() * bpp;
    std::vector<uint8_t> pixels;
    const bool fits = size_t(m_block.GetUncompressedSize()) == size_t(rowBytes) * size_t(m_rect.Height()) &&
                      m_block.Decompress(pixels, true);
    if (!fits) {
        m_block.Free();
        return;
    }
    CopyBlock(layer->GetPixels(), layer->GetWidth() * bpp, m_rect.left * bpp, m_rect.top, rowBytes, m_rect.Height(),
              pixels.data(), rowBytes, 0, 0);
    // The backup still holds the layer as it was before this swap.
    CompressRect(m_block, engine.GetBackupBuffer(), layer->GetWidth(), m_rect, bpp);
    engine.SaveToBackup(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
    Redraw();
    RefreshLayerListItems(0);
}

void CUndoRedoImageDraw::Redraw() {
    GetImageEditor()->RedrawImageRect(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), true, true, true,
                                      false, false);
}

void CUndoRedoImageDraw::CorrectChipColors() {
    CImageEditor& engine = *GetImageEditor();
    const CRuvo2Data& data = GetData();
    CPage* page = GetEditPage();
    CLayer* layer = GetEditLayer();
    const CRuvo2Palette* palette = engine.GetPalette();
    const int chipWidth = data.GetChipWidth(), chipHeight = data.GetChipHeight();
    if (!page || !page->HasChipMap() || !palette || layer->GetBytesPerPixel() != 1 || chipWidth <= 0 ||
        chipHeight <= 0)
        return;
    const CImageSelection& selection = layer->GetSelection();
    const bool masked = GetEngineSettings().enableSelMaskAtDrawTool && selection.HasMask();
    const CRect& selected = selection.GetRect();
    uint8_t* pixels = layer->GetPixels();
    for (int y = m_rect.top; y < m_rect.bottom; ++y) {
        const int row = y / chipHeight;
        for (int x = m_rect.left; x < m_rect.right; ++x) {
            if (masked && (!selected.PtInRect(CPoint(x, y)) ||
                           !selection.GetMask()[size_t(y - selected.top) * size_t(selected.Width()) +
                                                size_t(x - selected.left)]))
                continue;
            const int column = x / chipWidth;
            if (row >= page->GetChipRows() || column >= page->GetChipColumns()) continue;
            const int n = page->GetChipMap()[size_t(row) * size_t(page->GetChipColumns()) + size_t(column)];
            uint8_t& index = pixels[size_t(y) * size_t(layer->GetWidth()) + size_t(x)];
            if (n >= 16 || index >> 4 == n || index >= palette->GetColorCount()) continue;
            const int nearest = NearestInSubPalette(*palette, palette->GetColor(index), n);
            if (nearest >= 0) index = uint8_t(nearest);
        }
    }
}
