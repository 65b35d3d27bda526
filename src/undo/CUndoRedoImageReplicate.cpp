/*
 * Copies the floating pixels of each matching target layer's selection over its under pixels,
 * after compressing the old under pixels for undo. Execute only checks and then calls Redo, which
 * fills the list of blocks; Undo expands them and empties it. Blocks are matched to target layers
 * by order, so these must be the same at undo.
 */
#include "undo/CUndoRedoImageReplicate.h"

#include <cstring>

#include "core/CPage.h"
#include "engine/CImageEditor.h"
#include "engine/PixelCopy.h"

namespace {

// The under pixels of a selection as a view of its rectangle's size.
PixelView UnderPixels(CImageSelection& s, int bpp) {
    return PixelView::Packed(s.GetUnderPixels(), s.GetRect().Width(), s.GetRect().Height(), bpp);
}

}  // namespace

bool CUndoRedoImageReplicate::Rects(CRect& selection, CRect& inside) const {
    const CImageEditor& engine = *GetImageEditor();
    const CImageSelection* s = engine.GetEditSelection();
    if (!s || !s->HasMask()) return false;
    selection = s->GetRect();
    inside = selection;
    return engine.ClipRectToImage(inside);
}

bool CUndoRedoImageReplicate::Execute() {
    if (!CheckEditLayerUnlocked() || !CheckSelectionExists()) return false;
    CRect selection, inside;
    if (!Rects(selection, inside)) {
        LastError() = "選択範囲が画像内に存在しません。";
        return false;
    }
    Redo();
    return true;
}

void CUndoRedoImageReplicate::Redo() {
    CImageEditor& engine = *GetImageEditor();
    CRect selection, inside;
    if (!Rects(selection, inside)) return;
    engine.PickUpFloatingPixels();
    m_blocks.clear();
    const int bpp = engine.GetBytesPerPixel();
    // The part inside the image, relative to the selection: a 10 x 10 selection at (-3, 2) leaves
    // 7 x 10 cells inside, starting at (3, 0) of its buffer.
    const CRect part(inside.TopLeft() - selection.TopLeft(), inside.Size());
    for (unsigned index : engine.GetTargetLayers()) {
        CImageSelection& s = engine.GetPage()->GetLayer(int(index))->GetSelection();
        // Added even for a layer that is skipped, to keep blocks and layers in step; Undo passes
        // over the empty block.
        CCompData& block = m_blocks.emplace_back();
        if (!s.HasMask() || s.GetRect() != selection) continue;
        // Must precede the copy below, which overwrites these pixels.
        CompressPixels(block, UnderPixels(s, bpp), part);
        std::memcpy(s.GetUnderPixels(), s.GetFloatingPixels(), s.GetCellCount() * size_t(bpp));
    }
}

void CUndoRedoImageReplicate::Undo() {
    CImageEditor& engine = *GetImageEditor();
    CRect selection, inside;
    if (!Rects(selection, inside)) return;
    const int bpp = engine.GetBytesPerPixel();
    const CRect part(inside.TopLeft() - selection.TopLeft(), inside.Size());
    size_t next = 0;
    for (unsigned index : engine.GetTargetLayers()) {
        if (next >= m_blocks.size()) break;
        CImageSelection& s = engine.GetPage()->GetLayer(int(index))->GetSelection();
        CCompData& block = m_blocks[next++];
        if (s.HasMask() && s.GetRect() == selection && !block.IsEmpty()) ExpandPixels(block, UnderPixels(s, bpp), part);
    }
    // Redo compresses the under pixels afresh, so the blocks are not needed after an undo.
    m_blocks.clear();
}

int64_t CUndoRedoImageReplicate::GetSize(bool recompute) {
    if (recompute) {
        m_size = 48;
        for (const CCompData& block : m_blocks) m_size += int64_t(block.GetMemorySize(true));
    }
    return m_size;
}
