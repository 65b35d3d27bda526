/*
 * Connects an image pane to Qt: events go into the pane, and the pane's requests for bars, timers,
 * cursor and repaint come back through the window interface. The constructor registers the widget
 * with the pane and the destructor still uses the pane, so the pane must outlive the widget. Mouse
 * buttons and moves share one delivery routine, which records the position before the pane runs.
 * Capture is a flag kept here, and its loss is reported to the pane once.
 */
#include "view/ui/CGeneralImageWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "engine/CDibSection.h"
#include "view/CCursorManager.h"
#include "view/CGeneralImageWnd.h"
#include "view/ViewMessages.h"
#include "view/ui/CQtCursorPlatform.h"
#include "view/ui/MouseKeyFlags.h"

namespace {

// A part of a 24- or 32-bit section as an image, inverted on request.
QImage CopyPart(const CDibSection& dib, const CRect& part, bool inverted) {
    QImage image(part.Width(), part.Height(), QImage::Format_RGB32);
    const int bytes = dib.GetBytesPerPixel();
    for (int y = 0; y < part.Height(); ++y) {
        // The row is looked up afresh for every y, so the copy does not depend on how the section
        // orders or pads its rows.
        const uint8_t* source = dib.GetRow(part.top + y) + size_t(part.left) * size_t(bytes);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < part.Width(); ++x, source += bytes) {
            const QRgb rgb = qRgb(source[2], source[1], source[0]);
            // Inverting also flips the alpha byte, so it is set again: 0xFF102030 becomes
            // 0x00EFDFCF and then 0xFFEFDFCF.
            line[x] = inverted ? (~rgb | 0xFF000000u) : rgb;
        }
    }
    return image;
}

// Lets the pane paint through a QPainter without knowing Qt. It keeps only a reference, so it must
// not outlive the painter.
class QtPaintTarget : public IImagePaintTarget {
public:
    explicit QtPaintTarget(QPainter& painter) : m_painter(painter) {}
    void Blit(const CDibSection& buffer, const CRect& source, CPoint dest, bool inverted) override {
        CRect part;
        // CopyPart reads three colour bytes per pixel without bounds checks, so shallower buffers
        // are skipped and the source is first clipped to the buffer.
        if (buffer.GetBytesPerPixel() < 3 ||
            !part.IntersectRect(source, CRect(0, 0, buffer.GetWidth(), buffer.GetHeight())))
            return;
        // The destination moves by as much as the clipping cut off: a source starting at -3 with
        // dest.x 0 is drawn from x 3, which keeps the visible pixels in place.
        m_painter.drawImage(QPoint(dest.x + part.left - source.left, dest.y + part.top - source.top),
                            CopyPart(buffer, part, inverted));
    }
    void Fill(const CRect& rect, const RGBTRIPLE& color) override {
        m_painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                           QColor(color.rgbtRed, color.rgbtGreen, color.rgbtBlue));
    }

private:
    QPainter& m_painter;
};

}  // namespace

CGeneralImageWidget::CGeneralImageWidget(CGeneralImageWnd& pane, QWidget* parent)
    : QAbstractScrollArea(parent), m_pane(pane) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // The bars are switched by policy alone, never by Qt's own judgement of need; HasScrollBar
    // relies on this and reads the policy back.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, Qt reports moves only while a button is held.
    viewport()->setMouseTracking(true);
    // Qt does not clear the background before painting, so the pane has to cover the whole
    // viewport itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(SB_HORZ, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(SB_VERT, action); });
    m_pane.SetWindow(this);
}

CGeneralImageWidget::~CGeneralImageWidget() {
    // The pane may have been given another window meanwhile; only this widget's own registration
    // is withdrawn.
    if (m_pane.GetWindow() == this) m_pane.SetWindow(nullptr);
    m_timers.StopAll();
}

CSize CGeneralImageWidget::GetClientSize() { return CSize(viewport()->width(), viewport()->height()); }

void CGeneralImageWidget::SetTimer(unsigned id, unsigned milliseconds) { m_timers.Start(id, milliseconds); }

void CGeneralImageWidget::KillTimer(unsigned id) { m_timers.Stop(id); }

CPoint CGeneralImageWidget::GetCursorClientPos() {
    // While a remembered position exists it wins over the live pointer, so the pane's answer
    // matches the message it is handling.
    const QPoint p = m_lastMouse ? *m_lastMouse : viewport()->mapFromGlobal(QCursor::pos());
    return CPoint(p.x(), p.y());
}

void CGeneralImageWidget::ShowToolCursor(int index) {
    static const Qt::CursorShape kFallback[] = {Qt::CrossCursor, Qt::OpenHandCursor, Qt::ClosedHandCursor,
                                                Qt::CrossCursor};
    const CCursorManager* manager = GetCursorManager();
    // A missing manager, a negative index or a cursor of another type all end as null here and
    // lead to the fallbacks: the four built-in shapes for 0 to 3, otherwise the inherited cursor.
    const auto* cursor = manager && index >= 0 ? dynamic_cast<const CQtCursor*>(manager->GetCursor(index)) : nullptr;
    if (cursor)
        viewport()->setCursor(cursor->GetCursor());
    else if (index >= 0 && index < 4)
        viewport()->setCursor(kFallback[index]);
    else
        viewport()->unsetCursor();
}

void CGeneralImageWidget::Invalidate() { viewport()->update(); }

// ---- IScrollBarWindow ----

QScrollBar* CGeneralImageWidget::Bar(int bar) const {
    return bar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
}

bool CGeneralImageWidget::HasScrollBar(int bar) const {
    return (bar == SB_HORZ ? horizontalScrollBarPolicy() : verticalScrollBarPolicy()) == Qt::ScrollBarAlwaysOn;
}

void CGeneralImageWidget::ShowScrollBar(int bar, bool show) {
    // The viewport changes size at once; the pane lays out again from here,
    // its render hold keeping the nested pass from rendering.
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // While the count is above zero, resizeEvent leaves the pane alone; the single OnSize below
    // covers the change, even when the policy caused no resize.
    ++m_togglingBar;
    if (bar == SB_HORZ)
        setHorizontalScrollBarPolicy(policy);
    else
        setVerticalScrollBarPolicy(policy);
    --m_togglingBar;
    m_pane.OnSize();
}

void CGeneralImageWidget::SetScrollInfo(int bar, int minimum, int maximum, int page, int position, bool) {
    QScrollBar* sb = Bar(bar);
    const QSignalBlocker block(sb);
    // The incoming maximum includes the page, whereas Qt's is the last reachable position: 0 to 99
    // with a page of 20 gives a Qt maximum of 80. The outer max keeps the range valid when the
    // page exceeds the content.
    sb->setRange(minimum, std::max(minimum, maximum - std::max(page, 1) + 1));
    sb->setPageStep(std::max(page, 1));
    sb->setValue(position);
}

void CGeneralImageWidget::SetScrollPos(int bar, int position, bool) {
    QScrollBar* sb = Bar(bar);
    // Blocked signals keep a position set by the pane from being announced as a change of the bar.
    const QSignalBlocker block(sb);
    sb->setValue(position);
}

bool CGeneralImageWidget::GetScrollTrackPos(int bar, int& position) {
    const QScrollBar* sb = Bar(bar);
    // There is a track position only while the user drags the slider; otherwise the caller's value
    // stays untouched.
    if (!sb->isSliderDown()) return false;
    position = sb->sliderPosition();
    return true;
}

int CGeneralImageWidget::GetVScrollBarWidth() const { return verticalScrollBar()->sizeHint().width(); }
int CGeneralImageWidget::GetHScrollBarHeight() const { return horizontalScrollBar()->sizeHint().height(); }

void CGeneralImageWidget::OnScrollAction(int bar, int action) {
    int code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    // Other actions, such as SliderNoAction, do not reach the pane.
    default: return;
    }
    QScrollBar* sb = Bar(bar);
    if (bar == SB_HORZ)
        m_pane.OnHScroll(code, sb->sliderPosition());
    else
        m_pane.OnVScroll(code, sb->sliderPosition());
    // Qt emits the action before it commits the value and then takes over the slider position.
    // Writing the pane's resulting position here makes the bar follow what the pane accepted, not
    // Qt's own step.
    sb->setSliderPosition(bar == SB_HORZ ? m_pane.HScroll().position : m_pane.VScroll().position);
}

// ---- Events ----

bool CGeneralImageWidget::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Leave:
        // Away from the pane the pointer is asked for where it is now: a
        // zoom key then finds it outside.
        m_lastMouse.reset();
        // Each request is good for one leave message; the flag is cleared first so that the pane
        // can ask again from within OnMouseLeave.
        if (m_leaveRequested) {
            m_leaveRequested = false;
            m_pane.OnMouseLeave();
        }
        break;
    case QEvent::Enter: m_pane.OnSetCursor(); break;
    case QEvent::UngrabMouse: LoseCapture(); break;
    default: break;
    }
    // The base class hands the viewport's paint, resize and mouse events to the handlers below, so
    // events seen above must still go on.
    return QAbstractScrollArea::viewportEvent(event);
}

void CGeneralImageWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    QtPaintTarget target(painter);
    m_pane.PaintToScreen(target);
}

void CGeneralImageWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (m_togglingBar == 0) m_pane.OnSize();
}

void CGeneralImageWidget::Deliver(int action, const QMouseEvent& event) {
    MouseButton button = MouseButton::none;
    switch (event.button()) {
    case Qt::LeftButton: button = MouseButton::left; break;
    case Qt::RightButton: button = MouseButton::right; break;
    case Qt::MiddleButton: button = MouseButton::middle; break;
    default:
        // A move carries no button and passes with none; a press or release of an unlisted button
        // is dropped before it changes the remembered position.
        if (action != int(MouseAction::move)) return;
    }
    const QPoint p = event.position().toPoint();
    m_lastMouse = p;
    m_pane.OnMouse(MouseAction(action), button, MouseKeyFlags(event.buttons(), event.modifiers()),
                   CPoint(p.x(), p.y()));
}

void CGeneralImageWidget::mousePressEvent(QMouseEvent* event) { Deliver(int(MouseAction::down), *event); }
void CGeneralImageWidget::mouseReleaseEvent(QMouseEvent* event) { Deliver(int(MouseAction::up), *event); }
void CGeneralImageWidget::mouseDoubleClickEvent(QMouseEvent* event) { Deliver(int(MouseAction::doubleClick), *event); }

void CGeneralImageWidget::mouseMoveEvent(QMouseEvent* event) {
    m_pane.OnSetCursor();
    Deliver(int(MouseAction::move), *event);
}

void CGeneralImageWidget::wheelEvent(QWheelEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    m_lastMouse = event->position().toPoint();
    // Clamping comes before the narrowing to 16 bits, where a value such as 40000 would wrap to a
    // negative one and reverse the direction.
    const int delta = std::clamp(event->angleDelta().y(), -32768, 32767);
    // A declined wheel goes on to the parent, as the editing view's does; the
    // scroll area's own handling would scroll the pane a second time.
    if (m_pane.OnMouseWheel(MouseKeyFlags(event->buttons(), event->modifiers()), int16_t(delta),
                            CPoint(global.x(), global.y())))
        event->accept();
    else
        event->ignore();
}

void CGeneralImageWidget::changeEvent(QEvent* event) {
    // This event comes on gaining activation as well; only losing it ends the capture.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) LoseCapture();
    QAbstractScrollArea::changeEvent(event);
}

// Skips the scroll area's key handling, which would scroll by arrows and page keys; QWidget leaves
// the key unaccepted, so it travels on to the parent.
void CGeneralImageWidget::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }

void CGeneralImageWidget::timerEvent(QTimerEvent* event) {
    // Qt's timer id is translated back to the pane's own id; timers not started through SetTimer
    // belong to the base class.
    if (const auto id = m_timers.Find(event->timerId()))
        m_pane.OnTimer(*id);
    else
        QAbstractScrollArea::timerEvent(event);
}

void CGeneralImageWidget::LoseCapture() {
    if (!m_captured) return;
    // Cleared before the pane is told, so a nested EndCapture finds nothing to lose and cannot
    // notify twice. ReleaseCapture, by contrast, clears the flag without any notice.
    m_captured = false;
    m_pane.OnCaptureChanged();
}
