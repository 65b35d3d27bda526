/*
 * Turns a gradation record into pixels by separating geometry from colour. RenderGradation settles
 * the section, the clipped rectangle and the colour source, then WithShape builds the shape object
 * for the record's kind. PaintRows walks the rectangle, calling BeginRow once per row and At for
 * each pixel, and hands the resulting position to a writer for RGB or index pixels. Shapes work in
 * coordinates relative to the rectangle, and At depends on state left by the latest BeginRow. The
 * two strip functions bypass the shapes and spread a gradation evenly over the columns.
 */
#include "effects/RenderGradation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "effects/CImageGradationData.h"
#include "engine/CDibSection.h"
#include "engine/IImageEditorHost.h"
#include "platform/CWaitProgressBar.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

const float kPi = 4.0f * std::atan(1.0f);

// What every shape shares: the rectangle's size, the divisors of the
// bilinear mixes, the rotation and the centre offset.
struct Frame {
    // A one-pixel side gets divisor 1 so the mixes do not divide by zero. The centre is a
    // percentage of the side and the offset is measured from the integer half: width 100 with
    // XCenter 75 gives ox = 25, while width 101 with XCenter 50 gives 0.5.
    Frame(int width, int height, uint16_t angle, const CImageGradationData& g)
        : w(width),
          h(height),
          dx(width == 1 ? 1.0f : float(width - 1)),
          dy(height == 1 ? 1.0f : float(height - 1)),
          cosT(std::cos(-float(angle) * kPi / 180.0f)),
          sinT(std::sin(-float(angle) * kPi / 180.0f)),
          ox(float(width) * g.XCenter / 100.0f - float(width / 2)),
          oy(float(height) * g.YCenter / 100.0f - float(height / 2)) {}
    int w, h;
    float dx, dy, cosT, sinT, ox, oy;
};

// Corner values of one rotated coordinate, mixed bilinearly over the rectangle.
struct Bilinear {
    // The digits name the x end and then the y end, so c10 is the top right corner. Row must run
    // before At, since it mixes the left and right edge values for that row. Fractions outside
    // 0..1 extrapolate, which Box relies on when its centre is moved.
    float c00 = 0, c10 = 0, c01 = 0, c11 = 0;
    float left = 0, right = 0;
    float Min() const { return std::min({c00, c10, c01, c11}); }
    float Max() const { return std::max({c00, c10, c01, c11}); }
    void Row(float v) {
        left = (1 - v) * c00 + v * c01;
        right = (1 - v) * c10 + v * c11;
    }
    float At(float s) const { return (1 - s) * left + s * right; }
};

template <class F>
Bilinear Corners(const Frame& f, F value) {
    const float x1 = float(f.w - 1), y1 = float(f.h - 1);
    // The order must match the member order c00, c10, c01, c11; left and right stay 0 until Row.
    return {value(0.0f, 0.0f), value(x1, 0.0f), value(0.0f, y1), value(x1, y1)};
}

// Each shape gives the lookup position 0..100 (not clamped) of pixel (j, i)
// after BeginRow(i).
class Linear {
public:
    Linear(const Frame& f) : m_f(f) {
        const float cx = float(f.w - 1) / 2, cy = float(f.h - 1) / 2;
        // Rotated x of each corner about the rectangle's middle. The rotation is linear in x and
        // y, so mixing the four corners gives every pixel's value without trigonometry per pixel.
        m_u = Corners(f, [&](float x, float y) { return (x - cx) * f.cosT + (y - cy) * f.sinT + cx; });
        m_min = m_u.Min();
        m_range = m_u.Max() - m_min;
    }
    void BeginRow(int i) { m_u.Row(float(i) / m_f.dy); }
    // Scales the rotated coordinate so the lowest corner is 0 and the highest 100. At angle 0 and
    // width 101, u runs from 0 to 100 and column 25 gives 25. A zero range, as with a single
    // pixel, gives 0.
    float At(int j) const { return m_range > 0 ? 100.0f * (m_u.At(float(j) / m_f.dx) - m_min) / m_range : 0.0f; }

private:
    const Frame& m_f;
    Bilinear m_u;
    float m_min, m_range;
};

class Box {
public:
    Box(const Frame& f, bool square) : m_f(f) {
        const float cx = float(f.w) / 2, cy = float(f.h) / 2;
        m_u = Corners(f, [&](float x, float y) { return (x - cx) * f.cosT + (y - cy) * f.sinT + cx; });
        // The second axis, perpendicular to m_u; together they measure the distance to all four
        // sides of the rotated box.
        m_v = Corners(f, [&](float x, float y) { return (y - cy) * f.cosT - (x - cx) * f.sinT + cy; });
        m_umin = m_u.Min(), m_umax = m_u.Max(), m_vmin = m_v.Min(), m_vmax = m_v.Max();
        // Widens the shorter extent equally at both ends until it matches the longer one. With u
        // spanning 0..100 and v spanning 0..50, widen is 25 and v becomes -25..75, so m_r grows
        // from 25 to 50.
        if (square) {
            const float du = m_umax - m_umin, dv = m_vmax - m_vmin;
            float& lo = du < dv ? m_umin : m_vmin;
            float& hi = du < dv ? m_umax : m_vmax;
            const float widen = std::abs(du - dv) / 2;
            lo -= widen;
            hi += widen;
        }
        // Half the shorter extent is the greatest distance a point can have from its nearest side,
        // so the position does not fall below 0 apart from rounding.
        m_r = std::min(m_umax - m_umin, m_vmax - m_vmin) / 2;
    }
    void BeginRow(int i) {
        // Subtracting the offset moves the pattern towards the chosen centre. The fraction can
        // then leave 0..1.
        const float v = (float(i) - m_f.oy) / m_f.dy;
        m_u.Row(v);
        m_v.Row(v);
    }
    float At(int j) const {
        if (!(m_r > 0)) return 0.0f;
        const float s = (float(j) - m_f.ox) / m_f.dx;
        const float u = m_u.At(s), v = m_v.At(s);
        // d is the distance to the nearest side, negative outside the box. With m_r = 25, d = 25
        // gives 0, d = 12.5 gives 50, d = 0 gives 100 and d = -5 gives 120.
        const float d = std::min({u - m_umin, m_umax - u, v - m_vmin, m_vmax - v});
        return 100.0f - 100.0f * d / m_r;
    }

private:
    const Frame& m_f;
    Bilinear m_u, m_v;
    float m_umin, m_umax, m_vmin, m_vmax, m_r;
};

class Circle {
public:
    Circle(const Frame& f) {
        const float hw = float(f.w) / 2, hh = float(f.h) / 2;
        // The radius is half the diagonal, so a centred circle reaches 100 at the corners: 80 by
        // 60 gives 50, and a pixel 25 away from the centre gets 50. A moved centre can push far
        // corners above 100.
        m_r = std::sqrt(hw * hw + hh * hh);
        m_cx = hw + f.ox;
        m_cy = hh + f.oy;
    }
    // The vertical part of the distance is constant along a row, so it is squared once here.
    void BeginRow(int i) { m_dy2 = (float(i) - m_cy) * (float(i) - m_cy); }
    float At(int j) const {
        const float dx = float(j) - m_cx;
        return 100.0f * std::sqrt(dx * dx + m_dy2) / m_r;
    }

private:
    float m_r, m_cx, m_cy, m_dy2 = 0;
};

class Radial {
public:
    Radial(const Frame& f, uint16_t angle)
        : m_cx(float(f.w) / 2 + f.ox), m_cy(float(f.h) / 2 + f.oy), m_angle(float(angle % 360)) {}
    // Rows count downwards, so the difference is flipped to make angles grow counter-clockwise.
    void BeginRow(int i) { m_up = m_cy - float(i); }
    float At(int j) const {
        // atan2 yields -180..180 degrees; after subtracting the start angle the loops bring the
        // result back into 0..360.
        float a = std::atan2(m_up, float(j) - m_cx) * (180.0f / kPi) - m_angle;
        while (a < 0) a += 360;
        while (a > 360) a -= 360;
        // Folds the turn so both sides mirror each other: 100 along the start angle, 0 opposite.
        // With angle 90, a pixel to the right of the centre gives -90, then 270, folded to 90,
        // hence position 50.
        if (a >= 180) a = 360 - a;
        return 100.0f - 100.0f * a / 180.0f;
    }

private:
    float m_cx, m_cy, m_angle, m_up = 0;
};

// Rows top down into the section's pixel memory; a progress bar when asked.
template <class Shape, class Put>
void PaintRows(CDibSection& dib, const CRect& r, Shape& shape, bool progress, Put put) {
    std::unique_ptr<CWaitProgressBar> bar;
    if (progress) bar = std::make_unique<CWaitProgressBar>("グラデーションレンダリング", r.Height());
    const int bpp = dib.GetBytesPerPixel();
    for (int i = 0; i < r.Height(); ++i) {
        shape.BeginRow(i);
        // The shape sees i and j from the rectangle's corner, while the address adds r.top and
        // r.left to reach the section's own pixel.
        uint8_t* row = dib.GetRow(r.top + i) + ptrdiff_t(r.left) * bpp;
        for (int j = 0; j < r.Width(); ++j) put(row + ptrdiff_t(j) * bpp, j, i, shape.At(j));
        if (bar) bar->Step();
    }
}

// A NaN fails the comparison and so becomes 0, as negative positions do.
float ClampPosition(float p) { return p >= 0.0f ? std::min(p, 100.0f) : 0.0f; }

template <class Shape>
void PaintRgb(CDibSection& dib, const CRect& r, Shape shape, const CRgbGradationData& stops, bool progress) {
    PaintRows(dib, r, shape, progress, [&](uint8_t* px, int, int, float p) {
        const CRgb c = stops.GetColorAt(ClampPosition(p));
        px[0] = c.blue, px[1] = c.green, px[2] = c.red;
    });
}

template <class Shape>
void PaintIndex(CDibSection& dib, const CRect& r, Shape shape, const CIndexGradationData& entries, CPoint origin,
                bool dither, bool progress) {
    // p == p is false only for NaN, which becomes 0. The division changes the scale from 0..100 to
    // the 0..1 used by GetIndexAt; values beyond the ends are passed on unclamped.
    PaintRows(dib, r, shape, progress, [&](uint8_t* px, int j, int i, float p) {
        *px = entries.GetIndexAt(origin.x + j, origin.y + i, (p == p ? p : 0.0f) / 100.0f, dither);
    });
}

// Calls paint(shape) with the record's shape; false for none.
template <class Paint>
bool WithShape(const CImageGradationData& g, const CRect& r, Paint paint) {
    // Linear and Box keep a reference to this frame, also in their copies, so paint must finish
    // with the shape before returning.
    const Frame f(r.Width(), r.Height(), g.GetAngle(), g);
    switch (g.Kind) {
    case CImageGradationData::kLinear: paint(Linear(f)); return true;
    case CImageGradationData::kRectangle: paint(Box(f, false)); return true;
    case CImageGradationData::kSquare: paint(Box(f, true)); return true;
    case CImageGradationData::kCircle: paint(Circle(f)); return true;
    case CImageGradationData::kRadial: paint(Radial(f, g.GetAngle())); return true;
    default: return false;
    }
}

IImageEditorHost* ViewOrActive(IImageEditorHost* view) {
    if (view) return view;
    CRuvo2ViewManager* views = GetViewManager();
    return views ? views->GetActiveView() : nullptr;
}

void SetPaletteTable(CDibSection& dib, IImageEditorHost& view) {
    const CRuvo2Palette* palette = view.GetData().GetCurrentPalette();
    if (!palette || !palette->HasTables()) return;
    std::vector<RGBQUAD> table(size_t(palette->GetColorCount()));
    for (int i = 0; i < palette->GetColorCount(); ++i) {
        const uint8_t* c = palette->GetColor(i);
        // RGBQUAD is ordered blue, green, red, reserved, and the palette bytes are taken in that
        // same order.
        table[size_t(i)] = RGBQUAD{c[0], c[1], c[2], 0};
    }
    dib.SetColorTable(0, int(table.size()), table.data());
}

}  // namespace

bool RenderGradation(IImageEditorHost* view, CDibSection& dib, CSize size, const CImageGradationData& gradation,
                     const CRect* rect, bool progress, CPoint ditherOrigin) {
    view = ViewOrActive(view);
    const bool made = size.cx != 0 || size.cy != 0;
    if (made && !dib.CreateEx(size.cx, size.cy, gradation.GetBitsPerPixel(), 256)) return false;
    if (!dib.IsCreated()) return false;
    CRect r = rect ? *rect : CRect(0, 0, dib.GetWidth(), dib.GetHeight());
    // The shape is laid out over the clipped rectangle, not the requested one: in a 30 by 30
    // section, (-10, 5, 40, 50) becomes (0, 5, 30, 30) and the gradient spans 30 by 25 pixels.
    r.IntersectRect(r, CRect(0, 0, dib.GetWidth(), dib.GetHeight()));
    if (r.IsRectEmpty()) return false;
    const uint8_t source = gradation.UseColorMode;
    // The order of the source constants matters: everything up to kCustomRgb is painted as RGB,
    // everything after it as indices.
    if (source <= CImageGradationData::kCustomRgb) {
        if (dib.GetBits() != 24) return false;
        CRgbGradationData drawBack;
        if (source == CImageGradationData::kDrawToBack) drawBack.SetFromDrawBackColors(view);
        const CRgbGradationData& stops =
            source == CImageGradationData::kCustomRgb ? gradation.GetRgbGradation() : drawBack;
        return WithShape(gradation, r, [&](auto shape) { PaintRgb(dib, r, shape, stops, progress); });
    }
    if (source > CImageGradationData::kCustomIndices || !view || view->GetData().GetBitDepth() > 8) return false;
    CIndexGradationData entries;
    if (source == CImageGradationData::kDrawBackIndices) {
        entries.SetFromDrawBackIndices(view);
    } else if (source == CImageGradationData::kIndexRange) {
        entries.SetFromIndexRange(view);
    } else {
        entries.CopyFrom(gradation.GetIndexGradation());
        // Invalid entries are dropped from a copy, so the caller's record is left unchanged.
        entries.DropInvalidIndices(view);
    }
    // Only a section created here receives the palette; a section passed in ready-made keeps its
    // own colour table.
    if (made) SetPaletteTable(dib, *view);
    if (dib.GetBits() != 8) return false;
    return WithShape(gradation, r, [&](auto shape) {
        PaintIndex(dib, r, shape, entries, ditherOrigin, gradation.UseTone, progress);
    });
}

void DrawRgbGradationStrip(CDibSection& dib, const CRgbGradationData& gradation) {
    const int w = dib.GetWidth();
    if (w <= 1 || dib.GetBits() != 24) return;
    for (int c = 0; c < w; ++c) {
        // Width 5 gives positions 0, 25, 50, 75 and 100. The colour depends on the column alone,
        // so it is looked up once and repeated down the rows.
        const CRgb color = gradation.GetColorAt(float(c) / float(w - 1) * 100.0f);
        for (int r = 0; r < dib.GetHeight(); ++r) {
            uint8_t* px = dib.GetRow(r) + ptrdiff_t(c) * 3;
            px[0] = color.blue, px[1] = color.green, px[2] = color.red;
        }
    }
}

void DrawIndexGradationStrip(CDibSection& dib, const CIndexGradationData& gradation, bool dither) {
    const int w = dib.GetWidth();
    if (w <= 1 || dib.GetBits() != 8) return;
    // Looked up for each pixel because column and row both take part in choosing the dither cell.
    // The position here is 0..1, not the 0..100 of the RGB strip.
    for (int r = 0; r < dib.GetHeight(); ++r)
        for (int c = 0; c < w; ++c) dib.GetRow(r)[c] = gradation.GetIndexAt(c, r, float(c) / float(w - 1), dither);
}
