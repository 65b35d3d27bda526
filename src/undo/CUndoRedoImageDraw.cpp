/*
 * Records a finished drawing by keeping the touched rectangle's former pixels compressed. The
 * engine's backup still shows the layer before the drawing, so Execute takes the old pixels from
 * there and then saves the new ones into it. Swap exchanges the held block with the layer and
 * updates the backup again, so one block serves both undo and redo.
 */
#include "undo/CUndoRedoImageDraw.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/ChipColors.h"
#include "engine/EngineSettings.h"
#include "engine/PixelCopy.h"

namespace {

ConstPixelView BackupPixels(const CImageEditor& engine) {
    const CSize size = engine.GetBackupSize();
    return ConstPixelView::Packed(engine.GetBackupBuffer(), size.cx, size.cy, engine.GetBytesPerPixel());
}

// The rectangle lies inside the backup, which is the layer's size and format.
bool Fits(const CLayer& layer, ConstPixelView backup, const CRect& rect) {
    // The intersection must equal the rectangle itself: one from x = 90 to 110 on a backup 100
    // wide is cut at 100 and fails.
    CRect inside;
    return layer.HasPixels() && backup.data && backup.size == CSize(layer.GetWidth(), layer.GetHeight()) &&
           backup.bytesPerPixel == layer.GetBytesPerPixel() && inside.IntersectRect(rect, backup.Bounds()) &&
           inside == rect;
}

void Redraw(CImageEditor& engine, const CRect& r) {
    engine.RedrawImageRect(r.left, r.top, r.Width(), r.Height(), true, true, true, false, false);
}

}  // namespace

CUndoRedoImageDraw::CUndoRedoImageDraw(const CRect& rect, Options options, IUndoRedoView* view)
    : CUndoRedoImage(view), m_rect(rect), m_options(options) {}

bool CUndoRedoImageDraw::Execute() {
    CImageEditor& engine = *GetImageEditor();
    // The clip works on m_rect itself, so the block and later swaps cover the clipped area.
    if (!GetEditLayer() || !engine.ClipRectToDrawArea(m_rect)) return false;
    m_page = GetData().GetCurrentPageIndex();
    m_layer = GetEditPage()->GetEditLayerIndex();
    CLayer* layer = Target();
    if (!layer) return false;
    // Has to precede SaveToBackup below, which overwrites these old pixels.
    CompressPixels(m_block, BackupPixels(engine), m_rect);
    if (m_options.keepCoveredPixels) engine.RestoreCoveredPixels(m_rect);
    const CRuvo2Data& data = GetData();
    if (data.IsChipMode()) {
        const CImageSelection* mask = GetEngineSettings().enableSelMaskAtDrawTool ? &layer->GetSelection() : nullptr;
        if (engine.GetPalette())
            CorrectChipColors(LayerPixels(*layer), m_rect, *GetEditPage(), {data.GetChipWidth(), data.GetChipHeight()},
                              *engine.GetPalette(), mask);
        Redraw(engine, m_rect);
    }
    // Comes after the chip colour correction, so the backup includes the corrected pixels.
    engine.SaveToBackup(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
    return true;
}

CLayer* CUndoRedoImageDraw::Target() const {
    CLayer* layer = GetEditLayer();
    // The block belongs to one page and layer index, so a swap does nothing while another is being
    // edited.
    if (!layer || GetData().GetCurrentPageIndex() != m_page || GetEditPage()->GetEditLayerIndex() != m_layer)
        return nullptr;
    return Fits(*layer, BackupPixels(*GetImageEditor()), m_rect) ? layer : nullptr;
}

void CUndoRedoImageDraw::Swap() {
    CLayer* layer = Target();
    // A block already lost (a failed inflation) brings nothing back.
    if (!layer || m_block.IsEmpty()) return;
    CImageEditor& engine = *GetImageEditor();
    // The backup still holds the layer as it was before this swap.
    CCompData previous;
    CompressPixels(previous, BackupPixels(engine), m_rect);
    if (!ExpandPixels(m_block, LayerPixels(*layer), m_rect)) {
        m_block.Free();
        return;
    }
    // Replaced only once the expansion succeeded; a failure empties the block, and later swaps
    // then stop at the check above.
    m_block = std::move(previous);
    engine.SaveToBackup(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
    Redraw(engine, m_rect);
}
