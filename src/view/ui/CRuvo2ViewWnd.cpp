/*
 * Carries a CRuvo2View inside a Qt scroll area and translates in both directions. Qt's mouse,
 * wheel, timer and scroll events become the view's own messages, with the key state kept in the
 * shared MouseKeys(). The view in turn asks this window for timers, scroll bars, frame geometry
 * and repaints. Pixels are not drawn on request: PresentScreen() marks an area, and paintEvent()
 * later copies it from the engine's screen section. Size changes reach the view directly from
 * resizeEvent(), or through the event queue when a scroll bar was switched.
 */
#include "view/ui/CRuvo2ViewWnd.h"
#include "view/ui/MouseKeyFlags.h"

#include "view/ui/CQtCursorPlatform.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ui/VirtualKeyCodes.h"
#include "engine/CDibSection.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"
#include "view/MouseKeys.h"
#include "view/ViewMessages.h"

// Combines the held buttons and modifiers into one set of bits: the left button with Shift gives
// MK_LBUTTON | MK_SHIFT.
uint16_t MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uint16_t flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

namespace {

ViewMouseMessage Message(const QMouseEvent& event) {
    const QPoint p = event.position().toPoint();
    // Qt's buttons() is the state after the event, so the message for a release no longer contains
    // the released button.
    return {CPoint(p.x(), p.y()), MouseKeyFlags(event.buttons(), event.modifiers())};
}

// Alt is not among a mouse message's flags; the event knows it.
void SyncAlt(Qt::KeyboardModifiers modifiers) { MouseKeys().OnKey(VK_MENU, (modifiers & Qt::AltModifier) != 0); }

// Qt must read the section's bytes unchanged, so 24 bits maps to the format with blue first. An
// unlisted depth gives Format_Invalid, for which CopyRect() returns a null image.
QImage::Format FormatOf(const CDibSection& dib) {
    switch (dib.GetBits()) {
    case 8: return QImage::Format_Indexed8;
    case 16: return QImage::Format_RGB16;
    case 15: return QImage::Format_RGB555;
    case 24: return QImage::Format_BGR888;
    case 32: return QImage::Format_RGB32;
    default: return QImage::Format_Invalid;
    }
}

// The rows of a rectangle of a bottom-up section, top-down in a new image.
QImage CopyRect(const CDibSection& dib, const QRect& rect) {
    // The rectangle must lie within the section, as nothing here checks it; paintEvent() cuts it
    // to the bounds first.
    const QImage::Format format = FormatOf(dib);
    if (format == QImage::Format_Invalid) return QImage();
    QImage image(rect.size(), format);
    const int bytes = dib.GetBytesPerPixel();
    // Rows are copied singly because the two images may pad their lines differently. At 3 bytes a
    // pixel, a left edge of 10 starts 30 bytes into the row.
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(image.scanLine(y), dib.GetRow(rect.top() + y) + size_t(rect.left()) * size_t(bytes),
                    size_t(rect.width()) * size_t(bytes));
    if (format == QImage::Format_Indexed8) {
        // Indexed pixels mean nothing without their palette, so the section's table is copied
        // along with them.
        std::vector<RGBQUAD> table(size_t(dib.GetTableSize()));
        dib.GetColorTable(0, int(table.size()), table.data());
        QList<QRgb> colors;
        for (const RGBQUAD& q : table) colors.push_back(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
        image.setColorTable(colors);
    } else if (format == QImage::Format_RGB32) {
        // The section's high byte is 0; Qt reads it as alpha.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) line[x] |= 0xFF000000u;
        }
    }
    return image;
}

}  // namespace

CRuvo2ViewWnd::CRuvo2ViewWnd(CRuvo2Doc& document, QWidget* parent)
    : QAbstractScrollArea(parent), m_view(std::make_unique<CRuvo2View>(document, *this)) {
    setFrameShape(QFrame::NoFrame);
    // Both bars start switched off; ShowScrollBar() turns them on when asked.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves would arrive only while a button is held, and the cursor shape could
    // not follow the pointer.
    viewport()->setMouseTracking(true);
    // paintEvent() covers every pixel of the exposed area itself, so Qt need not clear the
    // background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // actionTriggered is used rather than valueChanged because setValue() does not emit it, so
    // positions set by the engine do not come back as scroll requests.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(SB_HORZ, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(SB_VERT, action); });
}

CRuvo2ViewWnd::~CRuvo2ViewWnd() {
    // The view is told and deleted while this window is still whole, since it holds a reference to
    // it. The timers are stopped last, which also catches those the view started or left running
    // on its way out.
    m_view->OnDestroy();
    m_view.reset();
    m_timers.StopAll();
}

// ---- IHostedView ----

ICommandTarget* CRuvo2ViewWnd::GetCommandTarget() { return m_view.get(); }

bool CRuvo2ViewWnd::OnToolKey(unsigned key, bool down) { return m_view->OnKey(key, down); }

void CRuvo2ViewWnd::OnInitialUpdate() { m_view->OnInitialUpdate(); }

void CRuvo2ViewWnd::OnActivateView(bool active) {
    // The capture is given up first, so the view hears of its loss before it hears of the
    // deactivation.
    if (!active) LoseCapture();
    m_view->OnActivateView(active);
}

int CRuvo2ViewWnd::GetZoom() const { return m_view->GetZoom(); }
bool CRuvo2ViewWnd::HasUnfinishedOperation() const { return m_view->HasUnfinishedOperation(); }
void CRuvo2ViewWnd::FinishOperation() { m_view->FinishOperation(); }

void CRuvo2ViewWnd::SetPreviewAside() { m_view->SetPreviewAside(); }

void CRuvo2ViewWnd::PutPreviewBack() { m_view->PutPreviewBack(); }
void CRuvo2ViewWnd::OnDocumentTitleChanged(const std::string& title) { SetTitle(title); }

// ---- IRuvo2ViewWindow ----

CSize CRuvo2ViewWnd::GetClientSize() { return CSize(viewport()->width(), viewport()->height()); }

void CRuvo2ViewWnd::PresentScreen(const CDibSection&, const CRect& rect, bool) {
    // Only marks the area, so several requests may merge into one paint. The section passed in is
    // not used: paintEvent() takes the engine's section as it stands then.
    viewport()->update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void CRuvo2ViewWnd::SetTimer(unsigned id, unsigned milliseconds) { m_timers.Start(id, milliseconds); }

void CRuvo2ViewWnd::KillTimer(unsigned id) { m_timers.Stop(id); }

MouseCapture CRuvo2ViewWnd::GetMouseCapture() {
    // The view's own capture is answered first; a Qt grab by this window or its viewport does not
    // count as another window's.
    if (m_captured) return MouseCapture::View;
    QWidget* grabber = QWidget::mouseGrabber();
    return grabber && grabber != viewport() && grabber != this ? MouseCapture::OtherWindow : MouseCapture::None;
}

bool CRuvo2ViewWnd::IsCursorInView() { return isVisible() && rect().contains(mapFromGlobal(QCursor::pos())); }

// The point is relative to the viewport and may be negative or beyond its size when the pointer is
// elsewhere.
CPoint CRuvo2ViewWnd::GetCursorClientPos() {
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    return CPoint(p.x(), p.y());
}

// What a pointer put back at its own place brings: the cursor is asked for
// again once the current message is done, so its shape follows a key or a
// paste without a move.
void CRuvo2ViewWnd::NudgeCursor() {
    // Giving this as the context object drops the queued call if the window is destroyed first.
    // The position test runs on delivery, when the pointer may already have left.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (IsCursorInView()) m_view->OnSetCursor(true);
        },
        Qt::QueuedConnection);
}

// Only where the platform lets a program move the pointer (X11); elsewhere
// the move is skipped rather than faked.
void CRuvo2ViewWnd::SetCursorClientPos(CPoint point) {
    CQtCursorPlatform::MovePointer(viewport(), QPoint(point.x, point.y));
}

// The widget whose geometry stands for the view's frame: the view itself when it is a top-level
// window, otherwise its parent.
QWidget* CRuvo2ViewWnd::Frame() const {
    return window() == this ? const_cast<CRuvo2ViewWnd*>(this) : parentWidget() ? parentWidget() : window();
}

bool CRuvo2ViewWnd::IsFrameNormal() {
    const QWidget* frame = Frame();
    return !frame->isMaximized() && !frame->isMinimized();
}

FrameBorders CRuvo2ViewWnd::GetFrameBorders() {
    QWidget* frame = Frame();
    const QPoint origin = viewport()->mapTo(frame, QPoint(0, 0));
    FrameBorders borders;
    borders.left = origin.x();
    borders.top = origin.y();
    // Visible bars are left out of the extra size, so it holds the fixed surroundings alone. A
    // frame of 500 with a viewport of 470 and a bar of 16 gives 14.
    const int bars = (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0);
    const int barsH = (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0);
    borders.extraWidth = frame->width() - viewport()->width() - bars;
    borders.extraHeight = frame->height() - viewport()->height() - barsH;
    return borders;
}

CRect CRuvo2ViewWnd::GetFrameRect() {
    const QRect r = Frame()->geometry();
    // QRect::right() is left + width - 1, so the edges are computed from the size to give a right
    // and bottom just outside the rectangle.
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

CRect CRuvo2ViewWnd::GetMdiClientRect() {
    const QWidget* frame = Frame();
    const QWidget* client = frame->parentWidget();
    // A frame with no parent is measured against the free area of its screen, and against an empty
    // size if it has none.
    const QSize size = client ? client->size() : frame->screen() ? frame->screen()->availableSize() : QSize(0, 0);
    return CRect(0, 0, size.width(), size.height());
}

// With move false only the size is applied and the frame stays where it is.
void CRuvo2ViewWnd::SetFrameRect(const CRect& rect, bool move) {
    QWidget* frame = Frame();
    if (move)
        frame->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    else
        frame->resize(rect.Width(), rect.Height());
}

void CRuvo2ViewWnd::ShowFrameMaximized() { Frame()->showMaximized(); }

void CRuvo2ViewWnd::SetTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

// ---- IScrollBarWindow ----

QScrollBar* CRuvo2ViewWnd::Bar(int bar) const { return bar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar(); }

bool CRuvo2ViewWnd::HasScrollBar(int bar) const {
    // Asks the policy instead of the bar's visibility, so the answer is right even while the
    // window itself is hidden.
    return (bar == SB_HORZ ? horizontalScrollBarPolicy() : verticalScrollBarPolicy()) == Qt::ScrollBarAlwaysOn;
}

void CRuvo2ViewWnd::ShowScrollBar(int bar, bool show) {
    // The client area changes at once; the view hears of it once the engine
    // has finished the layout that showed or hid the bar.
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // Changing the policy can resize the viewport within the call; the flag stops resizeEvent()
    // from calling the view in the middle of the engine's layout.
    m_togglingBar = true;
    if (bar == SB_HORZ)
        setHorizontalScrollBarPolicy(policy);
    else
        setVerticalScrollBarPolicy(policy);
    m_togglingBar = false;
    PostSize();
}

void CRuvo2ViewWnd::SetScrollInfo(int bar, int minimum, int maximum, int page, int position, bool) {
    QScrollBar* sb = Bar(bar);
    // Blocking the signals keeps the scroll area from reacting to valueChanged with a scroll of
    // its own.
    const QSignalBlocker block(sb);
    // The given maximum counts the whole range, while Qt's is the last reachable position: 0 to
    // 999 with a page of 200 gives 999 - 200 + 1 = 800. A page larger than the range would fall
    // below the minimum, so the result is raised to it; a page of 0 counts as 1.
    sb->setRange(minimum, std::max(minimum, maximum - std::max(page, 1) + 1));
    sb->setPageStep(std::max(page, 1));
    sb->setValue(position);
}

void CRuvo2ViewWnd::SetScrollPos(int bar, int position, bool) {
    QScrollBar* sb = Bar(bar);
    const QSignalBlocker block(sb);
    sb->setValue(position);
}

bool CRuvo2ViewWnd::GetScrollTrackPos(int bar, int& position) {
    const QScrollBar* sb = Bar(bar);
    // Only a slider held by the user has a track position; otherwise position is left untouched.
    if (!sb->isSliderDown()) return false;
    position = sb->sliderPosition();
    return true;
}

// The size hint is valid for a hidden bar too, so the engine can reckon with a bar before it is
// shown.
int CRuvo2ViewWnd::GetVScrollBarWidth() const { return verticalScrollBar()->sizeHint().width(); }
int CRuvo2ViewWnd::GetHScrollBarHeight() const { return horizontalScrollBar()->sizeHint().height(); }

// One set of codes serves both directions, as the horizontal SB_ codes have the same values as the
// vertical ones. An action with no code is dropped.
void CRuvo2ViewWnd::OnScrollAction(int bar, int action) {
    int code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    // When Qt reports an action, sliderPosition() already holds the new place but value() does
    // not, so the former is what the view receives.
    QScrollBar* sb = Bar(bar);
    if (bar == SB_HORZ)
        m_view->OnHScroll(code, sb->sliderPosition());
    else
        m_view->OnVScroll(code, sb->sliderPosition());
    // The slider ends where the view put it, not where Qt would.
    if (const CImageEditor* engine = m_view->GetImageEditor())
        sb->setSliderPosition(bar == SB_HORZ ? engine->GetHScroll().position : engine->GetVScroll().position);
}

QSize CRuvo2ViewWnd::sizeHint() const {
    const CSize client = const_cast<CRuvo2ViewWnd*>(this)->GetClientSize();
    // Neither side of the hint falls below 64, even when the client area is still empty.
    return QSize(std::max(client.cx, 64), std::max(client.cy, 64));
}

// ---- Events ----

bool CRuvo2ViewWnd::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Leave:
        // A leave is reported once for each request; the flag is cleared before the call so that
        // the view can ask again from within it.
        if (m_leaveRequested) {
            m_leaveRequested = false;
            m_view->OnMouse(MouseAction::leave, MouseButton::none, {});
        }
        break;
    // Qt reports here that the grab was taken away, so the view must be told that its capture has
    // ended.
    case QEvent::UngrabMouse: LoseCapture(); break;
    case QEvent::Enter: m_view->OnSetCursor(true); break;
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CRuvo2ViewWnd::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    CImageEditor* engine = m_view->GetImageEditor();
    // Before the engine has a screen section there is nothing to copy, so the exposed area gets
    // the window colour.
    if (!engine || !engine->GetScreenDib().IsCreated()) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    const CDibSection& dib = engine->GetScreenDib();
    const QRect bounds(0, 0, dib.GetWidth(), dib.GetHeight());
    // Each exposed rectangle is split at the section's edge. With a section 300 wide, an area from
    // 0 to 400 has 300 columns copied and the last 100 filled.
    for (const QRect& area : event->region()) {
        const QRect part = area.intersected(bounds);
        if (!part.isEmpty()) painter.drawImage(part.topLeft(), CopyRect(dib, part));
        for (const QRect& outside : QRegion(area).subtracted(QRegion(bounds)))
            painter.fillRect(outside, palette().window());
    }
}

void CRuvo2ViewWnd::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (!m_togglingBar) m_view->OnSize();
}

void CRuvo2ViewWnd::PostSize() {
    // Requests made before the event loop runs again are merged, so switching both bars brings a
    // single OnSize().
    if (m_sizePosted) return;
    m_sizePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the call, so a bar switched during OnSize() can post another one.
            m_sizePosted = false;
            m_view->OnSize();
        },
        Qt::QueuedConnection);
}

namespace {

MouseButton ButtonOf(const QMouseEvent& event) {
    switch (event.button()) {
    case Qt::LeftButton: return MouseButton::left;
    case Qt::RightButton: return MouseButton::right;
    case Qt::MiddleButton: return MouseButton::middle;
    // Other buttons become none, and DeliverButton() does not pass those to the view.
    default: return MouseButton::none;
    }
}

void DeliverButton(CRuvo2View& view, MouseAction action, const QMouseEvent& event) {
    // The Alt state is brought up to date before the view handles the button, as the message
    // itself cannot carry it.
    SyncAlt(event.modifiers());
    const MouseButton button = ButtonOf(event);
    if (button != MouseButton::none) view.OnMouse(action, button, Message(event));
}

}  // namespace

void CRuvo2ViewWnd::mousePressEvent(QMouseEvent* event) { DeliverButton(*m_view, MouseAction::down, *event); }

void CRuvo2ViewWnd::mouseReleaseEvent(QMouseEvent* event) { DeliverButton(*m_view, MouseAction::up, *event); }

// Qt delivers the second press of a double click here instead of to mousePressEvent().
void CRuvo2ViewWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    DeliverButton(*m_view, MouseAction::doubleClick, *event);
}

void CRuvo2ViewWnd::mouseMoveEvent(QMouseEvent* event) {
    SyncAlt(event->modifiers());
    // The cursor is asked for before the move is delivered, so its shape is settled first.
    m_view->OnSetCursor(true);
    m_view->OnMouse(MouseAction::move, MouseButton::none, Message(*event));
}

void CRuvo2ViewWnd::wheelEvent(QWheelEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    // The limits are those of the 16-bit field: 40000 becomes 32767, where a bare cast would turn
    // it into a negative turn of the wheel.
    const int delta = std::clamp(event->angleDelta().y(), -32768, 32767);
    const ViewWheelMessage message{MouseKeyFlags(event->buttons(), event->modifiers()), int16_t(delta),
                                   CPoint(global.x(), global.y())};
    if (m_view->OnMouseWheel(message))
        event->accept();
    else
        event->ignore();
}

void CRuvo2ViewWnd::keyPressEvent(QKeyEvent* event) {
    // A result of 0 means the key has no virtual key code, and nothing is recorded.
    if (const unsigned key = VirtualKeyFromQtKey(event->key(), event->modifiers())) MouseKeys().OnKey(key, true);
    // The view's keys are its tool's and the shortcut table's, both asked
    // before the key arrives here: an arrow or page key left over scrolls nothing.
    event->accept();
}

void CRuvo2ViewWnd::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat sends releases while the key is still held; recording them would make it look
    // released.
    if (!event->isAutoRepeat())
        if (const unsigned key = VirtualKeyFromQtKey(event->key(), event->modifiers())) MouseKeys().OnKey(key, false);
    QAbstractScrollArea::keyReleaseEvent(event);
}

void CRuvo2ViewWnd::focusOutEvent(QFocusEvent* event) {
    // Keys released elsewhere are never reported here.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        MouseKeys().ReleaseAllKeys();
        LoseCapture();
    }
    QAbstractScrollArea::focusOutEvent(event);
}

void CRuvo2ViewWnd::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) LoseCapture();
    QAbstractScrollArea::changeEvent(event);
}

void CRuvo2ViewWnd::timerEvent(QTimerEvent* event) {
    // Qt's timer number is turned back into the view's own id; a timer not found there belongs to
    // the base class.
    if (const auto id = m_timers.Find(event->timerId()))
        m_view->OnTimer(*id);
    else
        QAbstractScrollArea::timerEvent(event);
}

void CRuvo2ViewWnd::LoseCapture() {
    // Several events can report the same loss, such as focus and activation together. The flag is
    // cleared before the call, so the view hears of it once and sees the capture as gone if it
    // asks.
    if (!m_captured) return;
    m_captured = false;
    m_view->OnCaptureChanged();
}

IHostedView* CRuvo2ViewFactory::CreateView(CRuvo2Doc& document, QWidget* parent) {
    // A window given a parent is deleted by it under Qt's ownership rules; without one, the caller
    // has to delete it.
    return new CRuvo2ViewWnd(document, parent);
}
