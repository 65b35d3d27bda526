/*
 * Moves pixels between an engine-format buffer and a 24-bit work section. MakeWorkImage fills the
 * section for a computation; PutWorkImage converts the result into a separate section first and
 * touches the buffer only once that has proved usable.
 */
#include "engine/WorkImage.h"

#include "engine/CDibSection.h"
#include "engine/CImageEditor.h"

void MakeWorkImage(CImageEditor& engine, CDibSection& work, const uint8_t* buffer, CSize bufferSize, const CRect* rect,
                   const CPage* page) {
    // A true-colour engine's own section already has 24 bits: one page-sized
    // section fewer to make and fill.
    if (engine.GetBytesPerPixel() == 3) {
        engine.BufferToDib(work, buffer, bufferSize, rect, page);
        // The direct result is kept only if it really has 24 bits; otherwise the conversion below
        // fills work again.
        if (work.IsCreated() && work.GetBits() == 24) return;
    }
    engine.BufferToDib24(work, buffer, bufferSize, rect, page);
}

bool PutWorkImage(CImageEditor& engine, const CDibSection& work, CPoint phase, const CPage* page, uint8_t* buffer,
                  int bufferWidth, CPoint at, const uint8_t* changed) {
    if (!work.IsCreated()) return false;
    CDibSection stored;
    engine.StoreDib(stored, work, phase, page);
    const int w = work.GetWidth(), h = work.GetHeight();
    // The copy uses the engine's pixel size and work's dimensions for both sides, so a stored
    // section differing in either would be read wrongly.
    if (!stored.IsCreated() || stored.GetBytesPerPixel() != engine.GetBytesPerPixel() || stored.GetWidth() != w ||
        stored.GetHeight() != h)
        return false;
    // The stored section is bottom-up: its top row walked with a negative stride.
    const int bpp = engine.GetBytesPerPixel();
    const PixelView target(buffer, ptrdiff_t(bufferWidth) * bpp, CSize(bufferWidth, 0), bpp);
    const ConstPixelView source(stored.GetRow(0), -ptrdiff_t(stored.GetStride()), CSize(w, h), bpp);
    const PixelClip clip{CRect(at, CSize(w, h)), {}, {}};
    // The mask holds one byte a pixel in packed rows of w bytes.
    if (changed)
        CopyPixelsMasked(target, source, ConstPixelView::Packed(changed, w, h, 1), clip, false);
    else
        CopyPixels(target, source, clip);
    return true;
}
