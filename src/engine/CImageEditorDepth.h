#pragma once
// What the two pixel depths of the engine share: the operations whose bodies
// differ only in the bytes a pixel and the key value. A depth class derives
// from CImageEditorDepth<its traits> and overrides only what it does its own
// way. The members are defined beside their kernels in the CImageEditor*.cpp
// files and instantiated there for both traits.
#include <cstdint>
#include <vector>

#include "engine/CImageEditor.h"

class CRuvo2Data;

// One palette index a pixel; the key is an index (chip mode: the low four bits 0).
struct IndexedPixels {
    static constexpr int kBytes = 1;
    static PixelKey Key(const CRuvo2Data& data, const uint32_t* key);
};

// Blue, green, red; the key is a packed colour, blue in the low byte.
struct TrueColorPixels {
    static constexpr int kBytes = 3;
    static PixelKey Key(const CRuvo2Data& data, const uint32_t* key);
};

template <class Traits>
class CImageEditorDepth : public CImageEditor {
public:
    using Pixels = Traits;
    explicit CImageEditorDepth(IImageEditorHost* view) : CImageEditor(view) {}

    int GetImageBitsPerPixel() const override { return Traits::kBytes * 8; }
    // The given value, or with none the back colour's.
    PixelKey GetPixelKey(const uint32_t* key) const override { return Traits::Key(GetData(), key); }
    const std::vector<uint8_t>& GetEffectTable() const { return m_effectTable; }

    // CImageEditorPens.cpp, CImageEditorFill.cpp, CImageEditorMasks.cpp.
    void PenDot(int x, int y, bool swap) override;
    void SprayDot(int x, int y, bool swap) override;
    void BeginScrape(int x, int y) override;
    void ScanFillRegion(CPoint point, uint8_t* mask, const CRect& clip, const uint8_t* judge, CRect& bounds,
                        bool honourSelection) override;
    std::vector<uint8_t> SelectByColor(const uint8_t* buffer, CRect& rect) override;
    std::vector<uint8_t> MaskNonBackColor() override;
    std::vector<uint8_t> MaskHoles() override;

    // CImageEditorTransform.cpp; a shift fills with the back colour's key.
    void FlipHorizontal(uint8_t* buffer, CSize size, uint8_t* mask) override;
    void FlipVertical(uint8_t* buffer, CSize size, uint8_t* mask) override;
    void Rotate(double angle, const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask,
                std::vector<uint8_t>& buffer, CSize size, std::vector<uint8_t>& mask,
                CWaitProgressBar* progress) override;
    void ResampleNearest(const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask,
                         std::vector<uint8_t>& buffer, CSize size, std::vector<uint8_t>& mask,
                         CWaitProgressBar* progress) override;
    void DotRotate(uint8_t* buffer, CSize size, const uint8_t* mask, CPoint offset) override;
    void DotShift(uint8_t* buffer, CSize size, const uint8_t* mask, CPoint offset) override;

protected:
    // The pen and range effect table as the depth builds it.
    std::vector<uint8_t> m_effectTable;
};

extern template class CImageEditorDepth<IndexedPixels>;
extern template class CImageEditorDepth<TrueColorPixels>;
