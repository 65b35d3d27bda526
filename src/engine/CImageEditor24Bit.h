#pragma once
// The engine of true-colour documents (15, 16 or 24 bits): every pixel
// buffer holds three bytes a pixel, blue, green, red. What both depths share
// is in CImageEditorDepth.
#include <vector>

#include "engine/CImageEditorDepth.h"

class CImageEditor24Bit : public CImageEditorDepth<TrueColorPixels> {
public:
    explicit CImageEditor24Bit(IImageEditorHost* view) : CImageEditorDepth(view) {}
    ~CImageEditor24Bit() override;

    void FreeEffectTable() override;
    void BuildEffectTable() override;
    bool HasEffectTable(int kind, bool& twoD) override;
    void PutPixels(uint8_t* dst, CRect& rect, const uint8_t* source, int sourceWidth, CPoint sourceOrigin,
                   const uint8_t* mask, const CRect& maskRect, uint16_t flags, const CPage* page) override;
    void RenderRect(int x, int y, int w, int h, bool mainGridShown) override;
    void RenderRectComposited(int x, int y, int w, int h, bool mainGridShown) override;
    void RenderRectOverlays(int x, int y, int w, int h, bool mainGridShown) override;
    // 24-bit back buffers only.
    void RenderPageToDib(IImageWindow& window, int x, int y, int w, int h, int pageIndex, int layerIndex,
                         bool useDisplayImage, bool mainGridShown) override;
    // Kind 0: the record's colour; kind 1: black.
    void InitBackColor(CInitBGColorInfo initial) override;

    // Pens, fills, picking and colour selection (CImageEditorPens.cpp,
    // CImageEditorFill.cpp, CImageEditorPicking.cpp, CImageEditorMasks.cpp).
    void SetPixel(int x, int y) override;
    void BlurDot(int x, int y) override;
    void ScrapeDot(int x, int y) override;
    std::optional<CDrawBackColorInfo> ReadColor(CPoint point, bool fromEditLayer) override;
    void TakeColor(bool drawColor, const CDrawBackColorInfo& color) override;
    bool IsCoveredByUpperLayers(CPoint point) override;
    void RestoreCoveredPixels(const CRect& rect) override;
    int FindLayerAtCursor() override;
    std::vector<uint8_t> MaskLayerDifference(bool compareIndices, int layer1, int layer2) override;
    void FilterSelection(uint8_t* mask, int width, int height, const CImageSelector& selector) override;
    void StoreDib(CDibSection& destination, const CDibSection& source, CPoint phase, const CPage* page) override;

    // Transforms, effects, substitution and part compositing
    // (CImageEditorTransform.cpp, CImageEditorEffects.cpp, CImageEditorSubstitute.cpp,
    // CImageEditorCompositePart.cpp).
    void MakeMaskImage(uint8_t* buffer, CSize size) override;
    void SubstituteColors(uint8_t* buffer, CSize size, const uint8_t* mask, const uint32_t* before,
                          const uint32_t* after, int count, CWaitProgressBar* progress) override;
    void DotEdge(uint8_t* buffer, CSize size, const uint8_t* mask, uint32_t target, uint32_t edge, int width, int shape,
                 int opacity, CWaitProgressBar* progress, CPoint phase, const CPage* page) override;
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

private:
    // The effect table is one table for blue, green and red alike.
    void FillTranslucentTable();
    void FillLevelTable(int delta);
    void FillAddSubtractTable(bool add);
};
