/*
 * Keeps one integer in 0..maximum and draws it as a bar with two arrows, a thumb and a colour
 * track. A resize computes the geometry and draws palette indices into an 8-bit bitmap; later
 * colour changes replace table entries and leave the pixels alone. Mouse input goes through Press,
 * mouseMoveEvent and EndPress, with a timer for auto-repeat, and the value is changed through
 * SetPos. The sink hears OnScrollBegin before the value moves, OnScrollChange during the press and
 * OnScrollEnd last.
 */
#include "controls/CColorScrollBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "controls/SystemColors.h"
#include "core/CIniFile.h"
#include "core/DpiInfo.h"

namespace {

// Entries 0 to 5 hold system colours, so gradient colour c sits at entry 6 + c. The order must
// match the array in BuildBitmap.
enum : uint8_t { kThumbIndex, kFaceIndex, kLightIndex, kHighlightIndex, kShadowIndex, kDarkIndex, kFirstGradient };

RGBQUAD Quad(const QColor& c) { return RGBQUAD{uint8_t(c.blue()), uint8_t(c.green()), uint8_t(c.red()), 0}; }

}  // namespace

bool& ColorBarStepOption() {
    static bool step = false;
    return step;
}

void ExchangeColorBarOption(bool save) {
    const CIniFile ini("FloatWnd\\Palette\\Palette.ini");
    ini.ExchangeBool(save, "General", "ClrBarDragRuvo1", ColorBarStepOption());
}

CColorScrollBar::CColorScrollBar(QWidget* parent, CColorScrollBarEvent* sink, int index)
    : QWidget(parent), m_sink(sink), m_index(index) {
    setWindowTitle("name");
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CColorScrollBar::OnTimer);
}

// The signal must follow BuildBitmap, which loads just the six fixed colours; the owner answers it
// by sending the gradient again.
void CColorScrollBar::resizeEvent(QResizeEvent*) {
    if (width() <= 0 || height() <= 0) return;
    BuildBitmap(width(), height());
    emit bitmapRebuilt();
}

void CColorScrollBar::BuildBitmap(int width, int height) {
    m_geometry = ComputeColorBar(width, height, GetDpiInfo().screenDpi);
    const ColorBarGeometry& g = m_geometry;
    if (!m_bitmap.CreateEx(width, height, 8, 256)) return;
    const RGBQUAD fixed[kFirstGradient] = {Quad(SysColor(COLOR_WINDOWTEXT)), Quad(SysColor(COLOR_BTNFACE)),
                                           Quad(SysColor(COLOR_3DLIGHT)),    Quad(SysColor(COLOR_BTNHIGHLIGHT)),
                                           Quad(SysColor(COLOR_BTNSHADOW)),  Quad(SysColor(COLOR_3DDKSHADOW))};
    m_bitmap.SetColorTable(0, kFirstGradient, fixed);
    m_bitmap.FillRectIndex(0, 0, width, height, kFaceIndex);
    // A resize can arrive while an arrow is held, so the pushed look is taken from the press
    // state.
    DrawArrow(false, m_press == kLeftArrow && m_onArrow);
    DrawArrow(true, m_press == kRightArrow && m_onArrow);
    // The fresh bitmap holds no thumb, so the old position is dropped before drawing.
    m_thumbDrawn = -1;
    DrawThumb(false);
    const int left = g.margin + g.arrow, right = width - g.margin - g.arrow, bottom = height - g.thumb;
    // The two nested frames need 2 pixels on either side. A smaller bar keeps its arrows and thumb
    // but gets no track.
    if (right - left < 4 || bottom < 4) return;
    m_bitmap.Draw3dRectIndex(left, 0, right - left, bottom);
    m_bitmap.FrameRectIndex(left + 1, 1, right - left - 2, bottom - 2, kDarkIndex);
    const int w = g.GradientWidth();
    for (int i = 0; i < w; ++i)
        m_bitmap.DrawVLineIndex(g.gradientLeft + i, g.gradientTop, g.GradientRows(),
                                uint8_t(kFirstGradient + g.ColumnColor(i)));
}

// The glyph is a row of n vertical lines that shrink by 2 towards the tip. With an arrow size of
// 16, n is 4 and the lines are 7, 5, 3 and 1 pixels long; the right arrow places them left to
// right, the left arrow right to left. A pushed arrow has a flat frame and its glyph moves 1 pixel
// right and down.
void CColorScrollBar::DrawArrow(bool right, bool pushed) {
    const ColorBarGeometry& g = m_geometry;
    const int a = g.arrow, x = right ? g.width - a : 0;
    if (a <= 2 || !m_bitmap.IsCreated()) return;
    m_bitmap.FillRectIndex(x, 0, a, a, kFaceIndex);
    if (pushed) {
        m_bitmap.FrameRectIndex(x, 0, a, a, kShadowIndex);
    } else {
        m_bitmap.FrameRectIndex(x, 0, a, a, kDarkIndex);
        m_bitmap.DrawHLineIndex(x, 0, a - 1, kHighlightIndex);
        m_bitmap.DrawVLineIndex(x, 0, a - 1, kHighlightIndex);
    }
    const uint8_t ink = m_enabled ? kThumbIndex : kShadowIndex;
    const int cx = x + a / 2 + (pushed ? 1 : 0), cy = a / 2 + (pushed ? 1 : 0), n = std::max(2, a / 4);
    for (int k = 0; k < n; ++k) {
        const int col = right ? cx - n / 2 + k : cx + n / 2 - k;
        m_bitmap.DrawVLineIndex(col, cy - (n - 1 - k), 2 * (n - 1 - k) + 1, ink);
    }
}

// Erasing uses the position stored at the last drawing, because m_value has already changed by
// then. The cleared box is 2 * thumb - 1 wide, 11 pixels for a thumb of 6. A disabled bar has its
// old thumb erased and gets no new one.
void CColorScrollBar::DrawThumb(bool erase) {
    const ColorBarGeometry& g = m_geometry;
    if (!m_bitmap.IsCreated() || g.thumb < 2) return;
    if (erase && m_thumbDrawn >= 0)
        m_bitmap.FillRectIndex(g.arrow + m_thumbDrawn, g.height - g.thumb, 2 * g.thumb - 1, g.thumb, kFaceIndex);
    m_thumbDrawn = -1;
    if (!m_enabled) return;
    const int p = g.ThumbPos(m_value, maximum);
    m_bitmap.DrawTriangleIndex(g.gradientLeft + p, g.height - g.thumb, g.thumb);
    m_thumbDrawn = p;
}

// Returns true when the value changed or force was set. Force is for a changed maximum, where the
// same value belongs at another thumb position. The inner max keeps the clamp bounds in order when
// maximum is negative.
bool CColorScrollBar::SetPos(int value, bool repaintNow, bool force) {
    value = std::clamp(value, 0, std::max(0, maximum));
    if (value == m_value && !force) return false;
    m_value = value;
    DrawThumb(true);
    if (repaintNow)
        repaint();
    else
        update();
    return true;
}

// Colours are packed with blue in the low byte: 0x112233 gives red 0x11, green 0x22, blue 0x33.
// The shorter of the list and the bar's colour count decides how many entries are loaded; nothing
// happens before the bitmap exists.
void CColorScrollBar::SetGradient(const std::vector<uint32_t>& packed, bool repaintNow) {
    const int n = std::min<int>(GetColorCount(), int(packed.size()));
    if (n <= 0 || !m_bitmap.IsCreated()) return;
    std::vector<RGBQUAD> table(n);
    for (int i = 0; i < n; ++i)
        table[i] = RGBQUAD{uint8_t(packed[i]), uint8_t(packed[i] >> 8), uint8_t(packed[i] >> 16), 0};
    m_bitmap.SetColorTable(kFirstGradient, n, table.data());
    if (repaintNow)
        repaint();
    else
        update();
}

// Disabling blackens the gradient and resets the value to 0, and enabling restores neither, so the
// owner must set both again. m_enabled has to change first because DrawThumb and DrawArrow read
// it.
void CColorScrollBar::Enable(bool enable) {
    m_enabled = enable;
    if (!enable) {
        SetGradient(std::vector<uint32_t>(std::max(0, GetColorCount()), 0u), false);
        m_value = 0;
        DrawThumb(true);
    } else {
        DrawThumb(false);
    }
    DrawArrow(false, false);
    DrawArrow(true, false);
    update();
}

void CColorScrollBar::paintEvent(QPaintEvent*) {
    if (!m_bitmap.IsCreated()) return;
    // The section keeps its rows bottom-up.
    QImage image(m_bitmap.GetPixels(), m_bitmap.GetWidth(), m_bitmap.GetHeight(), m_bitmap.GetStride(),
                 QImage::Format_Indexed8);
    std::vector<RGBQUAD> table(256);
    m_bitmap.GetColorTable(0, 256, table.data());
    QList<QRgb> colors;
    for (const RGBQUAD& q : table) colors.append(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
    image.setColorTable(colors);
    // Flipped to top-down rows and converted to 32 bits, which yields a separate image. The marker
    // is drawn into that copy, so the stored bitmap never needs it erased.
    QImage shown = image.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
    const ColorBarGeometry& g = m_geometry;
    if (m_enabled && g.GradientWidth() > 0) {
        // The marker inverts the gradient it crosses.
        const int x = g.TrackStart() + g.ThumbPos(m_value, maximum);
        for (int y = g.border; y < g.height - g.thumb - g.border && x < shown.width(); ++y) {
            // Inverting also clears the alpha byte, so it is set again: 0xFF102030 becomes
            // 0xFFEFDFCF.
            auto* row = reinterpret_cast<QRgb*>(shown.scanLine(y));
            row[x] = ~row[x] | 0xFF000000u;
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, shown);
}

// The thumb is tested before the track because their x ranges overlap. The track test ignores y,
// so a point beside the thumb in the bottom rows counts as track too.
int CColorScrollBar::HitTest(QPoint pt) const {
    const ColorBarGeometry& g = m_geometry;
    const int a = g.arrow, p = g.ThumbPos(m_value, maximum);
    if (pt.x() >= 0 && pt.x() < a && pt.y() >= 0 && pt.y() < a) return kLeftArrow;
    if (pt.x() >= g.width - a && pt.x() < g.width && pt.y() >= 0 && pt.y() < a) return kRightArrow;
    if (pt.x() >= a + p && pt.x() < a + p + 2 * g.thumb - 1 && pt.y() >= g.height - g.thumb && pt.y() < g.height)
        return kThumb;
    if (pt.x() >= g.TrackStart() && pt.x() <= g.TrackStart() + g.GradientWidth()) return kTrack;
    return kNone;
}

int CColorScrollBar::ValueAtX(int x) const { return m_geometry.ValueAt(x - m_geometry.TrackStart(), maximum); }

// Meaningful while an arrow is pressed; any state other than kLeftArrow is compared with the right
// arrow.
bool CColorScrollBar::OnArrow(QPoint pt) const {
    return HitTest(pt) == (m_press == kLeftArrow ? kLeftArrow : kRightArrow);
}

bool CColorScrollBar::StepBy(int delta) {
    const bool changed = SetPos(m_value + delta, true);
    return changed;
}

void CColorScrollBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_enabled) return;
    Press(event->position().toPoint());
}

// Qt delivers the second of two quick presses as a double click, so it is handled as a press to
// keep fast clicking on an arrow stepping.
void CColorScrollBar::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// Remembers the starting value so that EndPress can tell whether anything changed. A press outside
// all parts starts nothing and sends no notification.
void CColorScrollBar::Press(QPoint pt) {
    const int hit = HitTest(pt);
    if (hit == kNone) return;
    m_pressValue = m_value;
    m_lastPointer = pt;
    if (m_sink) m_sink->OnScrollBegin(m_index);
    m_press = uint8_t(hit);
    if (hit == kLeftArrow || hit == kRightArrow) {
        m_onArrow = true;
        DrawArrow(hit == kRightArrow, true);
        repaint();
        SetPos(m_value + (hit == kLeftArrow ? -1 : 1), true);
        // Sent even if the value was already at its end and did not move, unlike the repeats in
        // OnTimer.
        if (m_sink) m_sink->OnScrollChange(m_index);
        m_timer.start(kFirstDelayMs);
    } else if (hit == kThumb) {
        // Keeps the distance between pointer and thumb position so the thumb does not jump. With
        // the thumb at 50 and a press at x 70 the offset is 20; moving to x 75 asks for position
        // 55.
        m_dragOffset = pt.x() - m_geometry.ThumbPos(m_value, maximum);
    } else {
        const int v = ValueAtX(pt.x());
        if (ColorBarStepOption()) {
            // The direction is fixed here for the whole press; OnTimer goes on stepping that way.
            m_upwards = v > m_value;
            if (StepBy(m_upwards ? 10 : -10) && m_sink) m_sink->OnScrollChange(m_index);
            m_timer.start(kFirstDelayMs);
        } else if (SetPos(v, true) && m_sink) {
            m_sink->OnScrollChange(m_index);
        }
    }
}

void CColorScrollBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pt = event->position().toPoint();
    m_lastPointer = pt;
    if (m_press == kLeftArrow || m_press == kRightArrow) {
        const bool on = OnArrow(pt);
        // Redraws just when the pointer crosses the arrow's edge. Off the arrow the press stays
        // held but OnTimer does not step.
        if (on != m_onArrow) {
            m_onArrow = on;
            DrawArrow(m_press == kRightArrow, on);
            repaint();
        }
    } else if (m_press == kThumb || (m_press == kTrack && !ColorBarStepOption())) {
        const int v = m_press == kThumb ? m_geometry.ValueAt(pt.x() - m_dragOffset, maximum) : ValueAtX(pt.x());
        if (SetPos(v, true) && m_sink) m_sink->OnScrollChange(m_index);
    }
}

// Restarts itself for as long as an arrow or a stepping track press is held, even when no step was
// made, so moving back onto the arrow or further along the track resumes stepping.
void CColorScrollBar::OnTimer() {
    m_timer.stop();
    if (m_press == kLeftArrow || m_press == kRightArrow) {
        if (m_onArrow && StepBy(m_press == kLeftArrow ? -1 : 1) && m_sink) m_sink->OnScrollChange(m_index);
        m_timer.start(kRepeatMs);
    } else if (m_press == kTrack && ColorBarStepOption()) {
        const int v = ValueAtX(m_lastPointer.x());
        // Tested before the step, so the value may pass the pointer by less than 10: from 95 with
        // the pointer at 100 it goes to 105 and then rests.
        const bool reached = m_upwards ? m_value >= v : m_value <= v;
        if (!reached && StepBy(m_upwards ? 10 : -10) && m_sink) m_sink->OnScrollChange(m_index);
        m_timer.start(kRepeatMs);
    }
}

void CColorScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) EndPress();
}

// Shared by the button release and EndCapture. The first check makes a second call do nothing, so
// one press gives one OnScrollEnd. Its last argument compares start and end values, so a drag out
// and back reports no change.
void CColorScrollBar::EndPress() {
    if (m_press == kNone) return;
    if (m_press == kLeftArrow || m_press == kRightArrow) {
        const bool right = m_press == kRightArrow;
        m_press = kNone;
        m_onArrow = false;
        DrawArrow(right, false);
        repaint();
    }
    m_press = kNone;
    m_timer.stop();
    if (m_sink) m_sink->OnScrollEnd(m_index, 0, m_value != m_pressValue);
}
