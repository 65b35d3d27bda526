/*
 * Renders one page of a document into a 24-bit back buffer and reads palette indices from it, both
 * through the attached view's engine. Without a view, sizes are empty, indices are -1 and
 * rendering does nothing.
 */
#include "view/CRuvo2ImageWnd.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "view/CRuvo2View.h"

CSize CRuvo2ImageWnd::GetImageSize() const {
    // A page index that no longer fits the document gives an empty size instead of a page lookup.
    if (!m_view || m_pageIndex < 0 || m_pageIndex >= m_view->GetData().GetPageCount()) return CSize();
    const CPage* page = m_view->GetData().GetPage(m_pageIndex);
    return page ? CSize(page->GetWidth(), page->GetHeight()) : CSize();
}

int CRuvo2ImageWnd::GetPaletteIndexAt(CPoint image) const {
    if (!m_view || !m_view->GetImageEditor()) return -1;
    // Lives until the return, so the index is read while the previews are aside.
    const CRuvo2Doc::PreviewsAside aside(m_view->GetDocument());
    return m_view->GetImageEditor()->GetWindowPixelIndex(m_pageIndex, m_layerIndex, m_merged, image);
}

const CRuvo2Palette* CRuvo2ImageWnd::GetShownPalette() const {
    return m_view ? m_view->GetPaletteEditor()->GetPaletteByPageIndex(m_pageIndex) : nullptr;
}

// 24 bits whatever the document: every engine renders a page into it, the
// indexed one through the page's palette.
void CRuvo2ImageWnd::RebuildBackBuffer() { CreateBackBuffer(24); }

void CRuvo2ImageWnd::Render(bool paint) {
    // The engine draws into m_buffer, which therefore has to exist first.
    if (!CanRender() || !m_view || !m_buffer.IsCreated()) return;
    CRect rect(CPoint(), GetImageSize());
    if (ClipToVisibleImage(rect)) {
        // Ends with this block, before the base class goes on with the rendering.
        const CRuvo2Doc::PreviewsAside aside(m_view->GetDocument());
        m_view->GetImageEditor()->RenderPageToDib(*this, rect.left, rect.top, rect.Width(), rect.Height(), m_pageIndex,
                                                  m_layerIndex, m_merged, false);
    }
    CGeneralImageWnd::Render(paint);
}

void CRuvo2ImageWnd::PaintToScreen(IImagePaintTarget& target) { PaintBufferAndMargins(target, DefaultMarginColor()); }
