#pragma once
// A secondary image pane that shows one page of a document (its merged image
// or one of its layers) through the engine of an editing view, each render
// and read with the tools' previews set aside; it keeps its
// own zoom and scroll records and offers no 1:1 toggle. Owners set the view,
// page and layer, then call Rebuild.
#include "view/CGeneralImageWnd.h"

class CRuvo2Palette;
class CRuvo2View;

class CRuvo2ImageWnd : public CGeneralImageWnd {
public:
    void AttachView(CRuvo2View* view) { m_view = view; }
    CRuvo2View* GetView() const { return m_view; }
    // Must name a page of the document.
    void SetPageIndex(int index) { m_pageIndex = index; }
    // -1: the page's edit layer.
    void SetLayerIndex(int index) { m_layerIndex = index; }
    void SetShowMergedImage(bool merged) { m_merged = merged; }
    // The palette index of the shown pixel at an image point, read from the
    // page rather than the 24-bit back buffer; -1 for a true-colour page.
    int GetPaletteIndexAt(CPoint image) const;
    // The palette the shown page is drawn with; null without a view.
    const CRuvo2Palette* GetShownPalette() const;

    void SetZoomFactor(int level) override { m_zoom = level; }
    int GetZoomFactor() const override { return m_zoom; }
    ScrollBarState& HScroll() override { return m_hScroll; }
    ScrollBarState& VScroll() override { return m_vScroll; }
    CSize GetImageSize() const override;
    bool HasImage() const override { return m_view != nullptr; }
    void RebuildBackBuffer() override;
    void Render(bool paint) override;
    void PaintToScreen(IImagePaintTarget& target) override;

private:
    ScrollBarState m_hScroll;
    ScrollBarState m_vScroll;
    CRuvo2View* m_view = nullptr;
    int m_pageIndex = 0;
    int m_layerIndex = 0;
    bool m_merged = true;
    int m_zoom = 1;
};
