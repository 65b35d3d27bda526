/*
 * Connects a Qt widget to a CIndexColorWnd, which does not draw to the window itself. The widget
 * registers as the grid's screen on construction and takes itself off on destruction, so the grid
 * must outlive it. Presses and releases go to the tool the grid has at that moment, while moves,
 * leaving and timer ticks go to the grid. Changed areas come back through CopyToScreen and are
 * drawn from the back buffer in paintEvent. The capture is only the flag m_captured, and
 * LoseCapture turns its loss into button releases.
 */
#include "undo/ui/CIndexColorWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include "core/ui/WindowFunctions.h"
#include "palette/CIndexColorTool.h"
#include "palette/FormatColorIndex.h"
#include "view/ViewMessages.h"

namespace {
// Packs buttons and modifiers into one mask. During a release Qt no longer counts the released
// button among the pressed ones, so its bit is absent then.
uint16_t KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uint16_t flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

CPoint Point(const QMouseEvent& event) {
    const QPoint p = event.position().toPoint();
    return CPoint(p.x(), p.y());
}
}  // namespace

void LoadIndexColorCellSettings() {
    const QColor face = QApplication::palette().color(QPalette::Button);
    uint8_t* grid = GetIndexColorCellMetrics().gridColor;
    // The channels are stored in the order blue, green, red. They are set before the settings are
    // read, so that a stored colour can replace this default.
    grid[0] = uint8_t(face.blue());
    grid[1] = uint8_t(face.green());
    grid[2] = uint8_t(face.red());
    CIndexColorWnd::ExchangeCellSettings(false);
}

CIndexColorWidget::CIndexColorWidget(CIndexColorWnd& grid, QWidget* parent) : QWidget(parent), m_grid(grid) {
    m_grid.SetScreen(this);
    // Qt then does not clear the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FitToCells();
}

CIndexColorWidget::~CIndexColorWidget() {
    // Timers stop before the grid loses its screen, so no tick reaches it from here afterwards.
    m_gridTimers.StopAll();
    m_grid.SetScreen(nullptr);
}

void CIndexColorWidget::timerEvent(QTimerEvent* event) {
    // Translates Qt's timer id back to the grid's own; a timer that is not the grid's goes to the
    // base class.
    if (const auto id = m_gridTimers.Find(event->timerId()))
        m_grid.OnTimer(*id);
    else
        QWidget::timerEvent(event);
}

void CIndexColorWidget::FitToCells() {
    const CSize size = m_grid.GetRequiredClientSize(true, true);
    // The size is fixed, so layouts cannot stretch it, and this must be called again when the cell
    // sizes change.
    setFixedSize(size.cx, size.cy);
}

void CIndexColorWidget::CopyToScreen(const CRect& bufferRect) {
    // Buffer coordinates start at the first cell, widget coordinates at the headers. With an
    // offset of 20 a buffer x of 32 becomes 52. The drawing itself happens later, in paintEvent.
    const CPoint offset = m_grid.GetHeaderOffset();
    update(QRect(bufferRect.left + offset.x, bufferRect.top + offset.y, bufferRect.Width(), bufferRect.Height()));
}

bool CIndexColorWidget::event(QEvent* event) {
    if (event->type() == QEvent::UngrabMouse) LoseCapture();
    return QWidget::event(event);
}

void CIndexColorWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    const CPoint offset = m_grid.GetHeaderOffset();
    // A buffer of zero width has nothing to show, and only the background and headers are painted.
    if (m_grid.GetBackBuffer().GetWidth() > 0)
        painter.drawImage(QPoint(offset.x, offset.y), DibSectionToImage(m_grid.GetBackBuffer()));
    if (m_grid.HasHeaders()) PaintHeaders(painter);
}

void CIndexColorWidget::PaintHeaders(QPainter& painter) {
    const IndexColorCellMetrics& m = GetIndexColorCellMetrics();
    const bool hex = IsColorIndexHexadecimal();
    const QColor shadow = palette().color(QPalette::Dark);
    const int pitch = m_grid.GetRowPitch();
    QFont font = painter.font();
    // Scales the font with the header: a height of 13 gives 10 pixels. The minimum of 1 is needed
    // because Qt rejects a pixel size of 0.
    font.setPixelSize(std::max(1, m.columnHeaderHeight * 10 / 13));
    painter.setFont(font);
    painter.setPen(shadow);
    painter.drawLine(m.rowHeaderWidth, m.columnHeaderHeight - 1, m.rowHeaderWidth + 16 * m.cellWidth,
                     m.columnHeaderHeight - 1);
    painter.drawLine(m.rowHeaderWidth - 1, m.columnHeaderHeight, m.rowHeaderWidth - 1,
                     m.columnHeaderHeight + 16 * pitch);
    // Column labels count 0 to 15 and row labels go up in sixteens, so their sum is the cell's
    // index: row 2, column 5 is 32 + 5 = 37.
    for (int i = 0; i < 16; ++i) {
        const int x = m.rowHeaderWidth + i * m.cellWidth, y = m.columnHeaderHeight + i * pitch;
        painter.setPen(shadow);
        painter.drawLine(x, 0, x, m.columnHeaderHeight - 2);
        painter.drawLine(0, y, m.rowHeaderWidth - 2, y);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x + 2, 0, m.cellWidth - 2, m.columnHeaderHeight), Qt::AlignCenter,
                         QString::fromStdString(FormatHeaderNumber(i, hex)));
        painter.drawText(QRect(1, y, m.rowHeaderWidth - 2, pitch), Qt::AlignCenter,
                         QString::fromStdString(FormatHeaderNumber(16 * i, hex)));
    }
}

void CIndexColorWidget::mousePressEvent(QMouseEvent* event) {
    CIndexColorTool* tool = m_grid.GetTool();
    if (!tool) return;
    const uint16_t flags = KeyFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) tool->OnLButtonDown(flags, Point(*event));
    if (event->button() == Qt::RightButton) tool->OnRButtonDown(flags, Point(*event));
}

void CIndexColorWidget::mouseReleaseEvent(QMouseEvent* event) {
    CIndexColorTool* tool = m_grid.GetTool();
    if (!tool) return;
    const uint16_t flags = KeyFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) tool->OnLButtonUp(flags, Point(*event));
    if (event->button() == Qt::RightButton) tool->OnRButtonUp(flags, Point(*event));
}

// The second press of a double click arrives here instead of in mousePressEvent.
void CIndexColorWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    CIndexColorTool* tool = m_grid.GetTool();
    if (!tool) return;
    const uint16_t flags = KeyFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) tool->OnLButtonDblClk(flags, Point(*event));
    if (event->button() == Qt::RightButton) tool->OnRButtonDblClk(flags, Point(*event));
}

void CIndexColorWidget::mouseMoveEvent(QMouseEvent* event) {
    m_grid.OnMouseMove(KeyFlags(event->buttons(), event->modifiers()), Point(*event));
}

void CIndexColorWidget::leaveEvent(QEvent* event) {
    m_grid.OnMouseLeave();
    QWidget::leaveEvent(event);
}

// The flag is cleared first, so a further call made while the tool handles the releases returns at
// once. Both buttons are released because the flag does not tell which one was held. The position
// comes from the cursor, as no mouse event is at hand.
void CIndexColorWidget::LoseCapture() {
    if (!m_captured) return;
    m_captured = false;
    CIndexColorTool* tool = m_grid.GetTool();
    if (!tool) return;
    const QPoint p = mapFromGlobal(QCursor::pos());
    tool->OnLButtonUp(0, CPoint(p.x(), p.y()));
    tool->OnRButtonUp(0, CPoint(p.x(), p.y()));
}
