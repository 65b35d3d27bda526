#pragma once
// The engine of indexed documents (1, 4 or 8 bits): every pixel buffer holds
// one palette index a pixel. What both depths share is in CImageEditorDepth.
#include <array>
#include <vector>

#include "engine/CImageEditorDepth.h"
#include "engine/PaletteMapping.h"

class CDibSection8Bit;

class CImageEditor8Bit : public CImageEditorDepth<IndexedPixels> {
public:
    explicit CImageEditor8Bit(IImageEditorHost* view) : CImageEditorDepth(view) {}
    ~CImageEditor8Bit() override;

    void FreeEffectTable() override;
    void BuildEffectTable() override;
    bool HasEffectTable(int kind, bool& twoD) override;
    void RemapIndices(uint8_t* buffer, const uint8_t* map, int rowLength, int w, int h,
                      CWaitProgressBar* progress) override;
    void PutPixels(uint8_t* dst, CRect& rect, const uint8_t* source, int sourceWidth, CPoint sourceOrigin,
                   const uint8_t* mask, const CRect& maskRect, uint16_t flags, const CPage* page) override;
    void RenderRect(int x, int y, int w, int h, bool mainGridShown) override;
    void RenderRectComposited(int x, int y, int w, int h, bool mainGridShown) override;
    void RenderRectOverlays(int x, int y, int w, int h, bool mainGridShown) override;
    // 8-bit back buffers get the indices, 24-bit ones the page's colours.
    void RenderPageToDib(IImageWindow& window, int x, int y, int w, int h, int pageIndex, int layerIndex,
                         bool useDisplayImage, bool mainGridShown) override;
    // Kind 0: the palette entry nearest to the colour; kind 1: the record's
    // index; otherwise index 0.
    void InitBackColor(CInitBGColorInfo initial) override;

    // 256 bytes, 0 for an index that counts as background: in chip mode every
    // index whose low four bits are 0, otherwise the back colour's index (the
    // table follows the back colour on every call).
    const uint8_t* GetBackgroundIndexTable();
    // The search of the nearest palette colours as the document steers it
    // (colour count, approximate-colour search range); palette none = the
    // current palette.
    PaletteSearchInput GetSearchInput(const CRuvo2Palette* palette) const;
    // The source's colours as the nearest indices of the palette (none: the
    // current one); with create the destination is made here.
    bool MapDibToPalette(bool create, CDibSection8Bit& destination, const CDibSection& source,
                         const CRuvo2Palette* palette);

    // The effect table (GetEffectTable) as built: plane 0 (first choices), then,
    // built with dithering, plane 1 (second choices) and plane 2 (dither levels).
    void FreeBlurIndexMap() { m_blurIndexMap.clear(); }

    // Pens, fills, picking and colour selection (CImageEditorPens.cpp,
    // CImageEditorFill.cpp, CImageEditorPicking.cpp, CImageEditorMasks.cpp).
    void SetPixel(int x, int y) override;
    void BlurDot(int x, int y) override;
    void ScrapeDot(int x, int y) override;
    void BeginBlurStroke() override { PrepareBlurColorTable(); }
    void EndBlurStroke() override { FreeBlurIndexMap(); }
    std::optional<CDrawBackColorInfo> ReadColor(CPoint point, bool fromEditLayer) override;
    void TakeColor(bool drawColor, const CDrawBackColorInfo& color) override;
    bool IsCoveredByUpperLayers(CPoint point) override;
    void RestoreCoveredPixels(const CRect& rect) override;
    int FindLayerAtCursor() override;
    std::vector<uint8_t> MaskLayerDifference(bool compareIndices, int layer1, int layer2) override;
    void FilterSelection(uint8_t* mask, int width, int height, const CImageSelector& selector) override;
    void StoreDib(CDibSection& destination, const CDibSection& source, CPoint phase, const CPage* page) override;
    // Gives work DIBs 1 and 4 the colour table of the nearest-colour search
    // and keeps its index map for the blur and smudge pens' stroke.
    void PrepareBlurColorTable();
    // Work DIB 2's colours as palette indices in work DIB 1, dithered where
    // the pen covers the rectangle (x, y, w, h; pen-square offsets ox, oy).
    void MapWorkDibToPalette(int x, int y, int w, int h, int ox, int oy);

    // Transforms, effects, substitution and part compositing
    // (CImageEditorTransform.cpp, CImageEditorEffects.cpp, CImageEditorSubstitute.cpp,
    // CImageEditorCompositePart.cpp).
    void MakeMaskImage(uint8_t* buffer, CSize size) override;
    void SubstituteColors(uint8_t* buffer, CSize size, const uint8_t* mask, const uint32_t* before,
                          const uint32_t* after, int count, CWaitProgressBar* progress) override;
    void DotEdge(uint8_t* buffer, CSize size, const uint8_t* mask, uint32_t target, uint32_t edge, int width, int shape,
                 int opacity, CWaitProgressBar* progress, CPoint phase, const CPage* page) override;
    // Opaque, hard-edged edges and shadows write indices directly
    // (CImageEditorEdgeEffects.cpp); the rest goes through the base bodies.
    void EdgeOutside(CLayer& layer, uint32_t color, int width, int shape, int opacity,
                     CWaitProgressBar* progress) override;
    void EdgeInside(CLayer& layer, uint32_t color, int width, int shape, int opacity,
                    CWaitProgressBar* progress) override;
    void Shadow(CLayer& layer, uint32_t color, int blur, int opacity, int offsetX, int offsetY, const uint8_t* map,
                const CRect& mapRect, CWaitProgressBar* progress) override;
    void Cutout(CLayer& layer, uint32_t shadowColor, uint32_t fillColor, bool fill, int blur, int opacity, int offsetX,
                int offsetY, const uint8_t* map, const CRect& mapRect, CWaitProgressBar* progress) override;
    void Antialias(uint8_t* buffer, CSize size, const uint8_t* mask, uint32_t line, int strength,
                   CWaitProgressBar* progress, CPoint phase, const CPage* page) override;
    void SubstituteColorToImage(uint8_t* buffer, CSize size, const uint8_t* mask, const IColorTileList& list,
                                CWaitProgressBar* progress, CPoint phase, const CPage* page) override;
    void SubstituteTwoToTwo(uint8_t* buffer, CSize size, const uint8_t* mask, const IColorPairLists& pairs,
                            CWaitProgressBar* progress) override;
    void CompositePart(uint8_t* dst, CSize dstSize, uint8_t* written, CPoint& position, const uint8_t* src,
                       int srcStride, int srcWidth, int srcHeight, int mirror, int turn, int blend, int opacity,
                       bool transparent, const CRuvo2Palette* palette,
                       const CFrameCoordinateSystem& coordinates) override;
    void DrawBufferScaled(CDibSection& dib, const CRect& rect, const uint8_t* buffer, int width, int pitch, int height,
                          const CRuvo2Palette* palette) override;

protected:
    void GetDisplayColor(CPoint point, uint8_t* bgr) const override;

    std::vector<uint8_t> m_blurIndexMap;

private:
    // Effect table builders; exact colours are laid out as a bitmap (row p,
    // column e) and mapped onto the palette.
    void BuildTranslucentTable(CDibSection& colors, int n);
    void BuildAddSubtractTable(CDibSection& colors, int n, bool add);
    void BuildLevelTable(int n, bool dither);
    void BuildIndexStepTable(int n, int step);
    void BuildReplaceTable(int n);
    void MapTableColors(const CDibSection& colors, int n);
    void MapTableRow(const CDibSection& colors, int n);
    // Planes 1 and 2 for the exact colours whose first choices plane 0 holds.
    void AddDitherPlanes(const CDibSection& colors, int n, size_t planeSize);
    void AddDitherPlanesRow(const CDibSection& colors, int n);

    std::array<uint8_t, 256> m_backgroundTable{};
    std::array<uint8_t, 256> m_chipBackgroundTable{};
    int m_lastBackIndex = -1;
};
