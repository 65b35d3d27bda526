/*
 * Shows a gradient band with a row of draggable stop markers and turns mouse input into changes of
 * those stops. CreateAt sets up the working parts: m_drag keeps the selection and the drag state
 * and does the hit testing, m_strip is the pixel buffer of the band, and m_sink supplies the
 * count, positions and colours of the stops. Mouse events go to m_drag, and the repaint that
 * follows reads the stops back through the sink. Until CreateAt has succeeded m_drag is null, so
 * painting ends after the background and mouse events are ignored.
 */
#include "effects/ui/CGradationColorPosWnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "core/ui/DialogFunctions.h"
#include "core/ui/WindowFunctions.h"

namespace {

constexpr int kPlaceholder = 1080;

QColor ToQColor(const CRgb& c) { return QColor(c.red, c.green, c.blue); }

// An upward tip with its apex at (x, top): rows widening by one pixel a side.
void DrawTip(QPainter& painter, int x, int top, const std::vector<int>& widths, bool hollow, const QColor& color) {
    for (size_t row = 0; row < widths.size(); ++row) {
        const int half = widths[row] / 2, y = top + int(row);
        // A hollow tip gets two edge pixels per row, except in the last row, which is filled to
        // close the base. Width 9 gives half 4, so that row runs from x - 4 to x + 4.
        if (hollow && row + 1 < widths.size()) {
            painter.fillRect(x - half, y, 1, 1, color);
            painter.fillRect(x + half, y, 1, 1, color);
        } else {
            painter.fillRect(x - half, y, widths[row], 1, color);
        }
    }
}

}  // namespace

CGradationColorPosWnd::CGradationColorPosWnd(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

CGradationColorPosWnd::~CGradationColorPosWnd() = default;

bool CGradationColorPosWnd::Create(QWidget* dialog, CGradationColorPosWndEvent* sink, int bits) {
    const CRect r = GetDlgItemRect(dialog, kPlaceholder, true);
    return CreateAt(dialog, QRect(r.left, r.top, r.Width(), r.Height()), sink, bits);
}

bool CGradationColorPosWnd::CreateAt(QWidget* parent, const QRect& rect, CGradationColorPosWndEvent* sink, int bits) {
    if (!sink) return false;
    setParent(parent);
    setGeometry(rect);
    m_sink = sink;
    m_drag = std::make_unique<CGradationStopDrag>(*sink);
    m_drag->SetClientSize(CSize(rect.width(), rect.height()));
    // A selection made before m_drag existed was kept in m_pendingSelection and is handed over
    // here.
    m_drag->SetSelection(m_pendingSelection);
    const CSize strip = m_drag->GetStripSize();
    // A rectangle with no room for the strip creates no band; paintEvent checks IsCreated before
    // it draws one.
    if (strip.cx > 0 && strip.cy > 0) m_strip.CreateEx(strip.cx, strip.cy, bits, 256);
    // setParent hides a widget, so it has to be shown again explicitly.
    show();
    return true;
}

void CGradationColorPosWnd::SetSelection(int index, bool redraw) {
    if (index == GetSelection()) return;
    m_pendingSelection = index;
    if (m_drag) m_drag->SetSelection(index);
    if (redraw) Redraw();
}

int CGradationColorPosWnd::GetSelection() const { return m_drag ? m_drag->GetSelection() : m_pendingSelection; }

bool CGradationColorPosWnd::SetEnabled(bool enabled) {
    // Compared before setEnabled, since afterwards the two would no longer differ.
    const bool changed = enabled != isEnabled();
    setEnabled(enabled);
    Redraw();
    return changed;
}

void CGradationColorPosWnd::Redraw() { update(); }

void CGradationColorPosWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.color(QPalette::Button));
    if (!m_drag) return;
    const CSize strip = m_drag->GetStripSize();
    const int left = CGradationStopDrag::kStripLeft, top = CGradationStopDrag::kStripTop;
    // The black frame just outside the strip, the sunken one outside that.
    painter.setPen(Qt::black);
    // drawRect covers one pixel more than the width it is given: for cx = 100 the frame runs from
    // left - 1 to left + 100, just clear of the strip on both sides.
    painter.drawRect(left - 1, top - 1, strip.cx + 1, strip.cy + 1);
    painter.setPen(colors.color(QPalette::Dark));
    painter.drawLine(left - 2, top - 2, left + strip.cx, top - 2);
    painter.drawLine(left - 2, top - 2, left - 2, top + strip.cy);
    painter.setPen(colors.color(QPalette::Light));
    painter.drawLine(left - 2, top + strip.cy + 1, left + strip.cx + 1, top + strip.cy + 1);
    painter.drawLine(left + strip.cx + 1, top - 2, left + strip.cx + 1, top + strip.cy + 1);
    if (!isEnabled() || !m_strip.IsCreated()) return;
    // The sink fills the band anew on each paint, so a changed stop needs no more than Redraw to
    // show.
    m_sink->DrawStrip(m_strip);
    painter.drawImage(left, top, DibSectionToImage(m_strip));

    const int ch = height(), count = m_sink->GetStopCount(), selected = m_drag->GetSelection();
    auto colorOf = [&](int i) {
        CRgb c;
        return ToQColor(m_sink->GetStopColor(c, i));
    };
    for (int i = 0; i < count; ++i) {
        if (i == selected) continue;
        const int x = m_drag->StopX(m_sink->GetStopPosition(i));
        // With ch = 60 the tip takes rows 38 to 42, row 43 stays background and the box takes 44
        // to 59. The colour is inset by one pixel, which leaves a thin black border.
        painter.fillRect(x - 7, ch - 16, 15, 16, Qt::black);
        painter.fillRect(x - 6, ch - 15, 13, 14, colorOf(i));
        DrawTip(painter, x, ch - 22, {1, 3, 5, 7, 9}, true, Qt::black);
    }
    // The range check covers both no selection (-1) and an index beyond the current stop count.
    if (selected >= 0 && selected < count) {
        const int x = m_drag->StopX(m_sink->GetStopPosition(selected));
        painter.fillRect(x - 7, ch - 16, 15, 16, Qt::red);
        painter.fillRect(x - 5, ch - 14, 11, 12, colorOf(selected));
        DrawTip(painter, x, ch - 22, {1, 3, 5, 7, 9}, false, Qt::red);
    }
}

void CGradationColorPosWnd::mousePressEvent(QMouseEvent* event) {
    if (!m_drag) return;
    const CPoint at(event->position().toPoint().x(), event->position().toPoint().y());
    if (event->button() == Qt::RightButton) {
        if (m_drag->IsDragging()) {
            m_drag->Cancel();
            Redraw();
        }
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (m_drag->Press(at, event->modifiers() & Qt::ShiftModifier)) Redraw();
}

void CGradationColorPosWnd::mouseMoveEvent(QMouseEvent* event) {
    if (!m_drag) return;
    const QPoint p = event->position().toPoint();
    // Mouse tracking delivers moves without a button too; those only update the cursor.
    if (m_drag->IsDragging()) {
        m_drag->Move(p.x());
        Redraw();
    }
    setCursor(m_drag->HitTest(CPoint(p.x(), p.y())) >= 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void CGradationColorPosWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) EndCapture();
}

void CGradationColorPosWnd::EndCapture() {
    // The check makes a left release without a running drag harmless, for instance after a press
    // that hit no marker.
    if (m_drag && m_drag->IsDragging()) m_drag->Release();
}
