#pragma once
// A multi-line text in a style turned into a picture the text tool stamps:
// a coverage mask (0 transparent, 255 opaque) with a colour for every pixel,
// and optionally a blurred shadow pair, each placed relative to the top-left
// of the whole rendering (both positions at least 0, one of them 0 on each
// axis). One renderer holds one rendering; callers make a new one for every
// change of text or style.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CColor.h"
#include "platform/Geometry.h"

class CDibSection;
class CTextRendererStyle;
class ITextRasterizer;

// A mask and its colours, rows top down without padding.
struct TextPlane {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> mask;
    std::vector<CRgb> color;

    void Create(int w, int h);
    bool IsEmpty() const { return width == 0 || height == 0; }
    uint8_t& At(int x, int y) { return mask[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t At(int x, int y) const { return mask[size_t(y) * size_t(width) + size_t(x)]; }
};

class CTextRenderer {
public:
    // None: the installed rasterizer.
    explicit CTextRenderer(ITextRasterizer* rasterizer = nullptr);
    virtual ~CTextRenderer() = default;
    CTextRenderer(const CTextRenderer&) = delete;
    CTextRenderer& operator=(const CTextRenderer&) = delete;

    // A UTF-8 text; both forms take the UTF-16 path.
    void RenderText(const std::string& text, const CTextRendererStyle& style);
    void RenderTextW(const std::u16string& text, const CTextRendererStyle& style);
    // Shadow, then text, blended at (x, y) plus their positions; nothing on a
    // target that is not 24 bits.
    void DrawTo(CDibSection& target, int x, int y) const;
    // The union of the text and shadow rectangles; 0 x 0 when empty.
    CSize GetSize() const;
    // GetSize() bytes, rows top down: the shadow mask, then the text mask
    // where that is still 0; empty when the rendering is.
    std::vector<uint8_t> CreateCoverageMask() const;

    const TextPlane& GetText() const { return m_text; }
    const TextPlane& GetShadow() const { return m_shadow; }
    CPoint GetTextPosition() const { return m_textPos; }
    CPoint GetShadowPosition() const { return m_shadowPos; }

private:
    bool Layout(const std::u16string& text, const CTextRendererStyle& style);
    void ApplyEffects(const CTextRendererStyle& style);
    void FillColor(const CTextRendererStyle& style);
    void RenderBorder(const CTextRendererStyle& style, int factor);
    void Downsample(int factor);
    void Crop();
    void MakeShadow(const CTextRendererStyle& style);

    ITextRasterizer* m_rasterizer;
    TextPlane m_text;
    TextPlane m_shadow;
    CPoint m_textPos;
    CPoint m_shadowPos;
};

// An n x n map, row-major, of a filled disc (1 inside); a plus sign for n = 3.
std::vector<uint8_t> CreateDiscKernel(int n);
