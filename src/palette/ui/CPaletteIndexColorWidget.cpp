/*
 * Joins the palette colour grid to Qt: timer, mouse and tool tip events become calls on
 * paletteGrid, and what the grid has no use for goes on to CIndexColorWidget. The grid calls back
 * for timers and cursors through the window pointer that the constructor sets and the destructor
 * clears. Attaching or detaching an editor and switching the headers are each followed by
 * FitToCells, so the widget follows the grid.
 */
#include "palette/ui/CPaletteIndexColorWidget.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QToolTip>
#include <optional>

#include "controls/ProgramCursors.h"
#include "palette/CPaletteTool.h"
#include "palette/ui/PaletteColorChooser.h"

CPaletteIndexColorWidget::CPaletteIndexColorWidget(QWidget* parent)
    : CIndexColorWidget(paletteGrid, parent), m_panel(paletteGrid) {
    paletteGrid.SetWindow(this);
    InstallPaletteColorDialog();
    // Without tracking, Qt reports moves only while a button is held, and the cursor and tool tip
    // would not follow the pointer.
    setMouseTracking(true);
    FitToCells();
}

CPaletteIndexColorWidget::~CPaletteIndexColorWidget() {
    m_timers.StopAll();
    // The grid lives in a base class and outlives this destructor's body, so it must not keep a
    // pointer to the widget.
    paletteGrid.SetWindow(nullptr);
}

void CPaletteIndexColorWidget::AttachEditor(IUndoRedoView& view) {
    paletteGrid.AttachEditor(view);
    FitToCells();
}

void CPaletteIndexColorWidget::DetachEditor() {
    paletteGrid.DetachEditor();
    FitToCells();
}

void CPaletteIndexColorWidget::SetToolKind(int kind) {
    paletteGrid.CreateTool(kind);
    if (CIndexColorTool* tool = paletteGrid.GetTool()) tool->OnSetCursor();
}

void CPaletteIndexColorWidget::SetHeadersVisible(bool visible) {
    paletteGrid.SetHeaders(visible);
    FitToCells();
    update();
}

void CPaletteIndexColorWidget::timerEvent(QTimerEvent* event) {
    if (const auto id = m_timers.Find(event->timerId()))
        paletteGrid.OnTimer(*id);
    else
        CIndexColorWidget::timerEvent(event);
}

void CPaletteIndexColorWidget::SetCursorNumber(int number) {
    std::optional<QCursor> cursor;
    if (number == kMoveCursor) cursor = QCursor(Qt::SizeAllCursor);
    if (number >= 0) cursor = FindProgramCursor(number);
    // A number without a cursor ends as the arrow, so the cursor set before does not linger.
    setCursor(cursor ? *cursor : QCursor(Qt::ArrowCursor));
}

bool CPaletteIndexColorWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QPoint p = static_cast<QHelpEvent*>(event)->pos();
        const std::string text = m_toolTip ? paletteGrid.GetToolTipText(CPoint(p.x(), p.y())) : std::string();
        if (text.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromStdString(text), this);
        return true;
    }
    return CIndexColorWidget::event(event);
}

void CPaletteIndexColorWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Only a tip already on screen is moved along; the first one comes from the ToolTip event.
    // Comparing with m_lastMove skips events that bring no movement.
    if (m_toolTip && QToolTip::isVisible() && p != m_lastMove) {
        const std::string text = paletteGrid.GetToolTipText(CPoint(p.x(), p.y()));
        if (text.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPosition().toPoint(), QString::fromStdString(text), this);
    }
    m_lastMove = p;
    // During a capture the cursor is left as it is, so a drag keeps the one it began with.
    if (!HasCapture())
        if (CIndexColorTool* tool = paletteGrid.GetTool()) tool->OnSetCursor();
    CIndexColorWidget::mouseMoveEvent(event);
}
