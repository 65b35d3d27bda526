/*
 * Connects the colour box logic in m_box to a Qt widget. Mouse events are converted to box points
 * and passed to m_box, which answers through the window interface by asking for capture, cursors,
 * grid hit tests and repaints. SetBoxSize has to run before anything can be painted, because it
 * creates the bitmap that paintEvent copies. The two callbacks are optional; without them a hit
 * test gives -1 and the toggle does nothing.
 */
#include "palette/ui/CPaletteDBColorWidget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cstring>

#include "controls/ProgramCursors.h"
#include "controls/SystemColors.h"

namespace {

CPoint ToPoint(const QPoint& p) { return CPoint(p.x(), p.y()); }

// RGBTRIPLE keeps its bytes in the order blue, green, red.
RGBTRIPLE Triple(const QColor& c) { return RGBTRIPLE{uint8_t(c.blue()), uint8_t(c.green()), uint8_t(c.red())}; }

QColor TableColor(const CDibSection8Bit& dib, int entry) {
    RGBQUAD q{};
    dib.GetColorTable(entry, 1, &q);
    return QColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

}  // namespace

CPaletteDBColorWidget::CPaletteDBColorWidget(CPalettePanel& panel, QWidget* parent)
    : QWidget(parent), m_box(panel, *this) {
    setObjectName(QStringLiteral("colorBox"));
    // Without tracking, Qt sends moves only while a button is down, and the hand cursor could not
    // follow the pointer.
    setMouseTracking(true);
    setFont(QFont(QStringLiteral("IPAPGothic"), 9));
}

void CPaletteDBColorWidget::SetBoxSize(int width, int height) {
    setFixedSize(width, height);
    m_box.Create(width, height);
    m_box.SetInterfaceColors(Triple(SysColor(COLOR_BTNFACE)), Triple(SysColor(COLOR_BTNSHADOW)));
    update();
}

void CPaletteDBColorWidget::SetCapture(bool capture) {
    // The grab keeps moves and the release coming here when a drag leaves the widget.
    if (capture)
        grabMouse();
    else
        releaseMouse();
}

void CPaletteDBColorWidget::SetDragCursor(int cursor) {
    // Zero ends the drag cursor; the second argument below gives a standard Qt shape for the
    // cursor asked for.
    if (cursor == 0)
        unsetCursor();
    else
        setCursor(GetProgramCursor(
            cursor, cursor == CPaletteDBColorWnd::kCursorOnCell ? Qt::DragCopyCursor : Qt::ForbiddenCursor));
}

int CPaletteDBColorWidget::HitTestGridCell(CPoint boxPoint) {
    return m_hitTest ? m_hitTest(mapToGlobal(QPoint(boxPoint.x, boxPoint.y))) : -1;
}

void CPaletteDBColorWidget::ToggleColorInfo() {
    if (m_toggle) m_toggle();
}

void CPaletteDBColorWidget::paintEvent(QPaintEvent*) {
    const CDibSection8Bit& dib = m_box.GetBitmap();
    if (!dib.IsCreated()) return;
    QImage image(dib.GetWidth(), dib.GetHeight(), QImage::Format_Indexed8);
    QList<QRgb> table;
    // Only entries 0 to 9 are carried over, so the box's bitmap has to keep to these indices.
    for (int i = 0; i < 10; ++i) table.append(TableColor(dib, i).rgb());
    image.setColorTable(table);
    // Copied row by row because QImage pads each line to four bytes: a width of 50 takes 52.
    for (int y = 0; y < dib.GetHeight(); ++y) std::memcpy(image.scanLine(y), dib.GetRow(y), size_t(dib.GetWidth()));
    QPainter painter(this);
    painter.drawImage(0, 0, image);
    const int mode = m_box.GetNumberMode();
    for (bool draw : {true, false}) {
        const std::string text = m_box.GetNumberText(draw);
        if (text.empty()) continue;
        CRect r = draw ? m_box.GetDrawRect() : m_box.GetBackRect();
        // Two pixels less in height lift the centred number by one pixel.
        const QRect rect(r.left, r.top, r.Width(), r.Height() - 2);
        const QString label = QString::fromStdString(text);
        // Mode 2 puts black text on a white patch just the size of the text; other modes write
        // straight on the colour with entry 6 or 7.
        if (mode == 2) {
            const QRect box = painter.fontMetrics().boundingRect(rect, Qt::AlignCenter, label);
            painter.fillRect(box, Qt::white);
            painter.setPen(Qt::black);
        } else {
            painter.setPen(TableColor(dib, draw ? 6 : 7));
        }
        painter.drawText(rect, Qt::AlignCenter, label);
    }
}

void CPaletteDBColorWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_box.OnLButtonDown(ToPoint(event->position().toPoint()));
    else if (event->button() == Qt::RightButton)
        m_box.OnRButtonDown();
}

// Qt reports the second of two quick presses as a double click, so it is passed on as an ordinary
// press.
void CPaletteDBColorWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CPaletteDBColorWidget::mouseMoveEvent(QMouseEvent* event) {
    const CPoint point = ToPoint(event->position().toPoint());
    // During a drag the cursor is set through SetDragCursor, so the hover test below must not
    // replace it.
    if (m_box.HasCapture()) {
        m_box.OnMouseMove(point);
        return;
    }
    if (m_box.WantsHandCursor(point))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CPaletteDBColorWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_box.OnLButtonUp(ToPoint(event->position().toPoint()));
}
