/*
 * Turns text into a coverage mask with colours, then blends it into a 24-bit image. RenderTextW
 * cleans the text and clamps a copy of the style, Layout has the rasterizer draw the lines into a
 * mask enlarged by the antialias factor, and ApplyEffects colours, borders, shrinks, crops and
 * shadows it in that order. The steps hand over their work through m_text; m_shadow and the two
 * positions are filled last. GetSize, CreateCoverageMask and DrawTo only read these members, so
 * they come after a render call.
 */
#include "effects/CTextRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/CUnicodeString.h"
#include "core/CanvasLimits.h"
#include "effects/CTextRendererStyle.h"
#include "effects/ITextRasterizer.h"
#include "effects/RenderGradation.h"
#include "engine/CDibSection.h"
#include "engine/CPaletteEditor.h"
#include "platform/CWaitProgressBar.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ViewImageCommands.h"

namespace {

ITextRasterizer* g_rasterizer = nullptr;

// Starts with one line, so the result has at least one element, which Layout needs for
// max_element. A closing line feed adds an empty last line.
std::vector<std::u16string> SplitLines(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (char16_t c : text) {
        if (c == u'\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

void ScaleMask(TextPlane& plane, int percent) {
    if (percent >= 100) return;
    for (uint8_t& m : plane.mask) m = uint8_t(m * percent / 100);
}

// The limit is 127 rather than 128, so full coverage at 50 percent alpha, 255 * 50 / 100 = 127,
// still turns opaque.
void ThresholdMask(TextPlane& plane) {
    for (uint8_t& m : plane.mask) m = m >= 127 ? 255 : 0;
}

// The rectangle starts inside out and grows around each non-zero pixel, with right and bottom
// exclusive: a lone pixel at (3, 2) gives 3, 2, 4, 3. An empty mask leaves left beyond right and
// yields a default CRect.
CRect GetMaskBounds(const TextPlane& plane) {
    CRect r(plane.width, plane.height, 0, 0);
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x)
            if (plane.At(x, y)) {
                r.left = std::min(r.left, x);
                r.right = std::max(r.right, x + 1);
                r.top = std::min(r.top, y);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.left < r.right ? r : CRect();
}

void BlendMasked(const TextPlane& plane, CDibSection& target, int x, int y) {
    CRect placed(x, y, x + plane.width, y + plane.height);
    placed.IntersectRect(placed, CRect(0, 0, target.GetWidth(), target.GetHeight()));
    for (int ty = placed.top; ty < placed.bottom; ++ty) {
        uint8_t* row = target.GetRow(ty);
        for (int tx = placed.left; tx < placed.right; ++tx) {
            // Indexed from the unclipped x and y, so a plane hanging over the left or top edge
            // still shows its matching part.
            const size_t at = size_t(ty - y) * size_t(plane.width) + size_t(tx - x);
            const int m = plane.mask[at];
            if (!m) continue;
            const CRgb& s = plane.color[at];
            uint8_t* d = row + tx * 3;
            // The signed difference lets one formula brighten and darken. m = 255 gives exactly
            // the source; m = 127 over 200 with source 100 gives 200 - 49 = 151.
            d[0] = uint8_t(d[0] - m * (d[0] - s.blue) / 255);
            d[1] = uint8_t(d[1] - m * (d[1] - s.green) / 255);
            d[2] = uint8_t(d[2] - m * (d[2] - s.red) / 255);
        }
    }
}

}  // namespace

// The previous pointer is returned so that a caller can put it back. Ownership is not taken, and
// renderers already constructed keep the one they picked.
ITextRasterizer* SetTextRasterizer(ITextRasterizer* rasterizer) {
    ITextRasterizer* previous = g_rasterizer;
    g_rasterizer = rasterizer;
    return previous;
}

ITextRasterizer* GetTextRasterizer() { return g_rasterizer; }

void TextPlane::Create(int w, int h) {
    width = w;
    height = h;
    mask.assign(size_t(w) * size_t(h), 0);
    color.assign(size_t(w) * size_t(h), CRgb{});
}

// Each column i is filled over the height of the circle at the column's centre. For n = 5, r is
// 2.5; column 0 has half = 1.5, start = 1.5 and end = 4, so rows 1 to 3 are set, while columns 1
// to 3 get all five rows.
std::vector<uint8_t> CreateDiscKernel(int n) {
    std::vector<uint8_t> kernel(size_t(n) * size_t(n), 0);
    // The general formula would set all nine cells at this size, a square instead of a plus.
    if (n == 3) {
        for (int cell : {1, 3, 4, 5, 7}) kernel[size_t(cell)] = 1;
        return kernel;
    }
    const float r = float(n) / 2;
    for (int i = 0; i < n; ++i) {
        const float dy = 0.5f - r + float(i);
        const float half = std::sqrt(std::max(0.0f, r * r - dy * dy));
        const float start = r - half + 0.5f;
        const float end = float(int(2 * half + start));
        for (float y = start; y < end; y += 1.0f)
            if (int(y) >= 0 && int(y) < n) kernel[size_t(int(y)) * size_t(n) + size_t(i)] = 1;
    }
    return kernel;
}

CTextRenderer::CTextRenderer(ITextRasterizer* rasterizer)
    : m_rasterizer(rasterizer ? rasterizer : GetTextRasterizer()) {}

void CTextRenderer::RenderText(const std::string& text, const CTextRendererStyle& style) {
    RenderTextW(CUnicodeString::FromUtf8(text).Str(), style);
}

void CTextRenderer::RenderTextW(const std::u16string& source, const CTextRendererStyle& given) {
    std::u16string text;
    // Drops the CR of each CR LF pair, as SplitLines breaks at the line feed alone; a CR elsewhere
    // stays in the text.
    for (size_t i = 0; i < source.size(); ++i)
        if (!(source[i] == u'\r' && i + 1 < source.size() && source[i + 1] == u'\n')) text.push_back(source[i]);
    if (text.empty() || !m_rasterizer) return;
    // Clamping a copy leaves the caller's style alone and gives the later steps their ranges, such
    // as a border of at least 1 and spacings that fit the sums in Layout.
    CTextRendererStyle style(given);
    style.Clamp();
    m_text = TextPlane();
    m_shadow = TextPlane();
    m_textPos = m_shadowPos = CPoint();
    if (!Layout(text, style)) {
        m_text = TextPlane();
        return;
    }
    ApplyEffects(style);
}

// Measures all lines first, sizes the plane from that, then draws. Everything is multiplied by f,
// and Downsample later divides it out. m_text is assigned only on success.
bool CTextRenderer::Layout(const std::u16string& text, const CTextRendererStyle& style) {
    const int f = style.IsAntialiased() ? style.antialias : 1;
    TextFont font;
    font.face = style.fontName;
    font.height = style.height * f;
    font.width = style.width * f;
    font.bold = style.bold, font.italic = style.italic, font.underline = style.underline;
    font.strikeOut = style.strikeOut, font.vertical = style.vertical;
    m_rasterizer->SelectFont(font);
    const int64_t lineSpace = int64_t(style.lineSpace) * f, charSpace = int64_t(style.charSpace) * f;
    const int64_t t = m_rasterizer->GetTextHeight();

    // Per line: the width and, with a character spacing, each character's start.
    const std::vector<std::u16string> lines = SplitLines(text);
    std::vector<int64_t> widths;
    std::vector<std::vector<int64_t>> starts(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (charSpace == 0) {
            widths.push_back(m_rasterizer->MeasureText(lines[i]));
            continue;
        }
        // Spacing goes between characters, not after the last: two advances of 10 with a spacing
        // of 2 start at 0 and 12 and give a width of 22. The pen is held at 0 or more, so a
        // strongly negative spacing cannot push characters off to the left.
        int64_t pen = 0, width = 0;
        for (char16_t c : lines[i]) {
            const int64_t advance = m_rasterizer->GetCharAdvance(c);
            starts[i].push_back(pen);
            width = std::max(width, pen + advance);
            pen = std::max<int64_t>(0, pen + advance + charSpace);
        }
        widths.push_back(width);
    }
    const int64_t textWidth = *std::max_element(widths.begin(), widths.end());
    // Follows the same steps as `d` in the drawing loop, so the two must change together. With t =
    // 20 and lineSpace = 4, three lines end at 20, 44 and 68. The maximum matters when a negative
    // spacing pulls later lines up.
    int64_t y = t, textHeight = t;
    for (size_t i = 1; i < lines.size(); ++i) {
        y = std::max<int64_t>(0, y + lineSpace) + t;
        textHeight = std::max(textHeight, y);
    }
    const int64_t border = style.borderEnable ? int64_t(style.borderSize) * f : 0;
    // Besides the border on both sides there are a few spare pixels, and one text height more for
    // the slant of italic letters.
    int64_t w = textWidth + 5 + (style.italic ? t : 0) + 2 * border;
    int64_t h = textHeight + 5 + 2 * border;
    // Rounded up to a multiple of f so that Downsample divides without a remainder: 103 with f = 4
    // becomes 104.
    w = (w + f - 1) / f * f;
    h = (h + f - 1) / f * f;
    const CSize limits = GetCanvasLimits().Size();
    const int64_t vertical = style.vertical ? 1 : 0;
    const int64_t outW = vertical ? h : w, outH = vertical ? w : h;
    // The canvas limit applies to the final size, after shrinking and turning; the second limit
    // caps the enlarged plane, before its memory is allocated.
    if (outW / f > limits.cx || outH / f > limits.cy || w * h > (int64_t(1) << 31)) return false;

    TextPlane plane;
    plane.width = int(w);
    plane.height = int(h);
    plane.mask.assign(size_t(w) * size_t(h), 0);
    int64_t d = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int64_t top = border + d;
        const int64_t left = border, right = border + textWidth;
        const int align = style.GetAlignFlags();
        // With a border of 4, a text width of 100 and a line of 60, left is 4 and right is 104:
        // centred starts at (108 - 60) / 2 = 24, right-aligned at 44.
        const int64_t start = align == 1 ? (left + right - widths[i]) / 2 : align == 2 ? right - widths[i] : left;
        if (charSpace == 0) {
            if (!lines[i].empty())
                m_rasterizer->DrawText(plane.mask.data(), plane.width, plane.height, lines[i], int(start), int(top));
        } else {
            for (size_t k = 0; k < lines[i].size(); ++k)
                m_rasterizer->DrawText(plane.mask.data(), plane.width, plane.height, lines[i].substr(k, 1),
                                       int(start + starts[i][k]), int(top));
        }
        d = std::max<int64_t>(0, d + t + lineSpace);
        if (d > h) break;
    }
    if (style.vertical) {
        TextPlane turned;
        turned.width = plane.height;
        turned.height = plane.width;
        turned.mask.resize(plane.mask.size());
        // A clockwise quarter turn: source (0, 0) lands at (plane.height - 1, 0), so the first
        // line stands at the right and reads downwards. The colours are assigned afterwards, so
        // only the mask has to be turned.
        for (int ty = 0; ty < turned.height; ++ty)
            for (int tx = 0; tx < turned.width; ++tx) turned.At(tx, ty) = plane.At(ty, plane.height - 1 - tx);
        plane = std::move(turned);
    }
    plane.color.assign(plane.mask.size(), CRgb{});
    m_text = std::move(plane);
    return true;
}

// Layout left the colours at their default, and an early return here keeps them so. Running before
// RenderBorder makes the gradation's bounds those of the letters alone.
void CTextRenderer::FillColor(const CTextRendererStyle& style) {
    if (style.colorMode == CTextRendererStyle::kSingleColor) {
        std::fill(m_text.color.begin(), m_text.color.end(), style.simpleColor);
    } else if (style.colorMode == CTextRendererStyle::kGradation) {
        const CRect bounds = GetMaskBounds(m_text);
        if (bounds.IsRectEmpty() || !style.gradation) return;
        CDibSection dib;
        if (!dib.CreateEx(m_text.width, m_text.height, 24)) return;
        if (!RenderGradation(nullptr, dib, CSize(), *style.gradation, &bounds, true, CPoint())) return;
        for (int y = 0; y < m_text.height; ++y) {
            const uint8_t* row = dib.GetRow(y);
            for (int x = 0; x < m_text.width; ++x)
                m_text.color[size_t(y) * size_t(m_text.width) + size_t(x)] =
                    CRgb{row[x * 3], row[x * 3 + 1], row[x * 3 + 2]};
        }
    } else if (style.colorMode == CTextRendererStyle::kDrawColor) {
        CRuvo2ViewManager* views = GetViewManager();
        CRuvo2View* view = views ? views->GetActiveView() : nullptr;
        if (!view || !view->GetPaletteEditor()) return;
        CRgb draw;
        view->GetPaletteEditor()->GetDrawColor(&draw.blue);
        std::fill(m_text.color.begin(), m_text.color.end(), draw);
    }
}

// Stamps the disc around each outline pixel of the letters and fills only pixels still empty, so
// letters keep their colour and coverage. A border of 3 at factor 4 has r = 12 and n = 25, and is
// 3 wide again after Downsample.
void CTextRenderer::RenderBorder(const CTextRendererStyle& style, int factor) {
    const int r = style.borderSize * factor;
    const int n = 2 * r + 1;
    const std::vector<uint8_t> kernel = CreateDiscKernel(n);
    const int w = m_text.width, h = m_text.height;
    std::vector<uint8_t> letters(m_text.mask.size());
    // A snapshot, because the loop writes border pixels into the mask; testing the mask itself
    // would let the border grow from its own pixels.
    for (size_t i = 0; i < letters.size(); ++i) letters[i] = m_text.mask[i] != 0;
    auto letter = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && letters[size_t(y) * size_t(w) + size_t(x)];
    };
    CWaitProgressBar bar("縁レンダリング", h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Letter pixels with four letter neighbours are skipped to save stamping. Outside the
            // plane counts as no letter, so pixels at its edge are outline too.
            if (!letter(x, y) || (letter(x - 1, y) && letter(x + 1, y) && letter(x, y - 1) && letter(x, y + 1)))
                continue;
            for (int ky = 0; ky < n; ++ky) {
                const int py = y + ky - r;
                if (py < 0 || py >= h) continue;
                for (int kx = 0; kx < n; ++kx) {
                    const int px = x + kx - r;
                    if (px < 0 || px >= w || !kernel[size_t(ky) * size_t(n) + size_t(kx)]) continue;
                    const size_t at = size_t(py) * size_t(w) + size_t(px);
                    if (m_text.mask[at] || letters[at]) continue;
                    m_text.mask[at] = 255;
                    m_text.color[at] = style.borderColor;
                }
            }
        }
        bar.Step();
    }
    // Letters and border have separate alphas, so both are applied here and ApplyEffects leaves
    // out its own ScaleMask. An alpha of 0 with a borderAlpha of 100 leaves only the outline.
    if (style.alpha == 100 && style.borderAlpha == 100) return;
    for (size_t i = 0; i < m_text.mask.size(); ++i)
        if (m_text.mask[i])
            m_text.mask[i] = uint8_t(m_text.mask[i] * (letters[i] ? style.alpha : style.borderAlpha) / 100);
}

// The mask is averaged over all f * f pixels, but the colour only over covered ones, or empty
// pixels would darken the edges. With f = 2 and one opaque red pixel of four, the mask is 255 / 4
// = 63 and the colour stays full red.
void CTextRenderer::Downsample(int f) {
    TextPlane out;
    out.Create(m_text.width / f, m_text.height / f);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sum = 0, covered = 0, b = 0, g = 0, r = 0;
            for (int sy = y * f; sy < y * f + f; ++sy)
                for (int sx = x * f; sx < x * f + f; ++sx) {
                    const size_t at = size_t(sy) * size_t(m_text.width) + size_t(sx);
                    sum += m_text.mask[at];
                    if (!m_text.mask[at]) continue;
                    ++covered;
                    b += m_text.color[at].blue, g += m_text.color[at].green, r += m_text.color[at].red;
                }
            const size_t at = size_t(y) * size_t(out.width) + size_t(x);
            out.mask[at] = uint8_t(sum / (f * f));
            if (covered) out.color[at] = CRgb{uint8_t(b / covered), uint8_t(g / covered), uint8_t(r / covered)};
        }
    m_text = std::move(out);
}

void CTextRenderer::Crop() {
    const CRect b = GetMaskBounds(m_text);
    if (b.IsRectEmpty()) {
        m_text = TextPlane();
        return;
    }
    if (b == CRect(0, 0, m_text.width, m_text.height)) return;
    TextPlane out;
    out.Create(b.Width(), b.Height());
    for (int y = 0; y < out.height; ++y) {
        const size_t from = size_t(y + b.top) * size_t(m_text.width) + size_t(b.left);
        const size_t to = size_t(y) * size_t(out.width);
        std::copy_n(m_text.mask.begin() + ptrdiff_t(from), out.width, out.mask.begin() + ptrdiff_t(to));
        std::copy_n(m_text.color.begin() + ptrdiff_t(from), out.width, out.color.begin() + ptrdiff_t(to));
    }
    m_text = std::move(out);
}

// A box blur of b x b pixels on a plane widened by h on each side. It reads the finished text
// mask, so the text's alpha already weakens the shadow before shadowAlpha does.
void CTextRenderer::MakeShadow(const CTextRendererStyle& style) {
    const int b = style.shadowBlur;
    CPoint origin;
    if (b < 2) {
        m_shadow = m_text;
    } else {
        const int h = b / 2;
        m_shadow.Create(m_text.width + 2 * h, m_text.height + 2 * h);
        origin = CPoint(-h, -h);
        for (int y = 0; y < m_shadow.height; ++y)
            for (int x = 0; x < m_shadow.width; ++x) {
                int sum = 0;
                // The window is cut to the text, yet the sum is divided by the full b * b, which
                // makes the edges fade: with b = 5 the corner pixel sees one text pixel, 255 / 25
                // = 10.
                for (int sy = std::max(0, y - 2 * h); sy < std::min(m_text.height, y - 2 * h + b); ++sy)
                    for (int sx = std::max(0, x - 2 * h); sx < std::min(m_text.width, x - 2 * h + b); ++sx)
                        sum += m_text.At(sx, sy);
                m_shadow.At(x, y) = uint8_t(sum / (b * b));
            }
    }
    ScaleMask(m_shadow, style.shadowAlpha);
    std::fill(m_shadow.color.begin(), m_shadow.color.end(), style.shadowColor);
    m_shadowPos = CPoint(origin.x + style.shadowOffset.x, origin.y + style.shadowOffset.y);
    // Moves the text instead of allowing a negative shadow position, which CreateCoverageMask
    // could not index. A blur of 5 and an offset of -3 give -2 - 3 = -5, so the text goes to 5 and
    // the shadow to 0.
    if (m_shadowPos.x < 0) m_textPos.x = -m_shadowPos.x, m_shadowPos.x = 0;
    if (m_shadowPos.y < 0) m_textPos.y = -m_shadowPos.y, m_shadowPos.y = 0;
}

// The order matters: colours before the border, so it can set its own; shrinking before the crop
// and the shadow, as both work in final pixels; thresholding last, so the blur still starts from
// soft edges.
void CTextRenderer::ApplyEffects(const CTextRendererStyle& style) {
    const int f = style.IsAntialiased() ? style.antialias : 1;
    FillColor(style);
    if (style.borderEnable)
        RenderBorder(style, f);
    else
        ScaleMask(m_text, style.alpha);
    if (f > 1) Downsample(f);
    Crop();
    if (m_text.IsEmpty()) return;
    if (style.shadowEnable) MakeShadow(style);
    if (style.noUseAlpha) {
        ThresholdMask(m_text);
        ThresholdMask(m_shadow);
    }
}

CSize CTextRenderer::GetSize() const {
    if (m_text.IsEmpty()) return CSize();
    CSize size(m_textPos.x + m_text.width, m_textPos.y + m_text.height);
    if (!m_shadow.IsEmpty()) {
        size.cx = std::max(size.cx, m_shadowPos.x + m_shadow.width);
        size.cy = std::max(size.cy, m_shadowPos.y + m_shadow.height);
    }
    return size;
}

std::vector<uint8_t> CTextRenderer::CreateCoverageMask() const {
    const CSize size = GetSize();
    if (size.cx == 0 || size.cy == 0) return {};
    std::vector<uint8_t> mask(size_t(size.cx) * size_t(size.cy), 0);
    // The index stays inside the mask because both positions are at least 0 and GetSize spans both
    // planes.
    auto put = [&](const TextPlane& plane, CPoint at, bool onlyEmpty) {
        for (int y = 0; y < plane.height; ++y)
            for (int x = 0; x < plane.width; ++x) {
                uint8_t& m = mask[size_t(y + at.y) * size_t(size.cx) + size_t(x + at.x)];
                if (!onlyEmpty || m == 0) m = plane.At(x, y);
            }
    };
    put(m_shadow, m_shadowPos, false);
    put(m_text, m_textPos, true);
    return mask;
}

void CTextRenderer::DrawTo(CDibSection& target, int x, int y) const {
    if (target.GetBits() != 24 || m_text.IsEmpty()) return;
    if (!m_shadow.IsEmpty()) BlendMasked(m_shadow, target, x + m_shadowPos.x, y + m_shadowPos.y);
    BlendMasked(m_text, target, x + m_textPos.x, y + m_textPos.y);
}
