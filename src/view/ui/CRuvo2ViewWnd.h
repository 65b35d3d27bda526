/*
 * Declares a scroll area that also serves as the hosted view, the engine view's window, its scroll
 * bars and the holder of the mouse capture, so one object hands itself out in each of these roles.
 * Calls run both ways: Qt events come in through the protected handlers, while the engine view
 * asks for timers, capture, scroll ranges and frame changes through the interface overrides.
 * Capture and the wish for a leave notice are kept as plain flags that both directions share.
 */
#pragma once
// The window of one editing view. It owns the Qt-free CRuvo2View and only
// translates: mouse, wheel, leave, capture loss (ungrab, deactivation),
// keys, resizes, scroll-bar actions and timers become the view's messages,
// and painting copies the engine's screen bitmap. The document window
// (MDI child) hosts it through the application's view interface.
#include <QAbstractScrollArea>
#include <memory>

#include "controls/MouseCapture.h"
#include "core/ui/CWindowTimers.h"
#include "core/ui/IViewFactory.h"
#include "engine/ZoomScrollBars.h"
#include "view/IRuvo2ViewWindow.h"

class CRuvo2View;
class QScrollBar;

class CRuvo2ViewWnd : public QAbstractScrollArea,
                      public IHostedView,
                      public IRuvo2ViewWindow,
                      public IScrollBarWindow,
                      public ICaptureHolder {
    Q_OBJECT
public:
    explicit CRuvo2ViewWnd(CRuvo2Doc& document, QWidget* parent = nullptr);
    // Defined out of line because m_view is a unique_ptr to a class that is only declared here,
    // and deleting it needs the full type.
    ~CRuvo2ViewWnd() override;

    // The window keeps ownership, so the reference must not outlive it.
    CRuvo2View& GetView() const { return *m_view; }

    // ---- IHostedView ----
    QWidget* GetWidget() override { return this; }
    ICommandTarget* GetCommandTarget() override;
    bool OnToolKey(unsigned key, bool down) override;
    void OnInitialUpdate() override;
    void OnActivateView(bool active) override;
    int GetZoom() const override;
    bool HasUnfinishedOperation() const override;
    void FinishOperation() override;
    void SetPreviewAside() override;
    void PutPreviewBack() override;
    void OnDocumentTitleChanged(const std::string& title) override;

    // ---- ICaptureHolder ----
    void EndCapture() override { LoseCapture(); }

    // ---- IRuvo2ViewWindow ----
    CSize GetClientSize() override;
    // The window is its own scroll-bar interface; calls on the result land in the IScrollBarWindow
    // overrides below.
    IScrollBarWindow& GetScrollBars() override { return *this; }
    void PresentScreen(const CDibSection& screen, const CRect& clientRect, bool validate) override;
    void SetTimer(unsigned id, unsigned milliseconds) override;
    void KillTimer(unsigned id) override;
    bool HasTimer(unsigned id) const { return m_timers.IsRunning(id); }
    // Only records the capture and takes no grab: Qt itself keeps sending moves and the release to
    // the widget in which a button was pressed.
    void SetCapture() override { m_captured = true; }
    void ReleaseCapture() override { m_captured = false; }
    MouseCapture GetMouseCapture() override;
    // Only notes the request; asking twice has the same effect as asking once.
    void TrackMouseLeave() override { m_leaveRequested = true; }
    bool IsCursorInView() override;
    CPoint GetCursorClientPos() override;
    void SetCursorClientPos(CPoint point) override;
    void NudgeCursor() override;
    bool IsFrameNormal() override;
    FrameBorders GetFrameBorders() override;
    CRect GetFrameRect() override;
    CRect GetMdiClientRect() override;
    void SetFrameRect(const CRect& rect, bool move) override;
    void ShowFrameMaximized() override;
    void SetTitle(const std::string& title) override;

    // ---- IScrollBarWindow ----
    bool HasScrollBar(int bar) const override;
    void ShowScrollBar(int bar, bool show) override;
    void SetScrollInfo(int bar, int minimum, int maximum, int page, int position, bool redraw) override;
    void SetScrollPos(int bar, int position, bool redraw) override;
    bool GetScrollTrackPos(int bar, int& position) override;
    int GetVScrollBarWidth() const override;
    int GetHScrollBarHeight() const override;
    // Empty because QAbstractScrollArea lays out its viewport again by itself when a bar appears
    // or disappears.
    void RecalcFrame() override {}

    QSize sizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // The base class would repaint the entire viewport whenever a bar moves. Nothing is done here,
    // since the picture comes from the engine's screen bitmap and a moved bar alone does not
    // change that.
    void scrollContentsBy(int, int) override {}

private:
    QWidget* Frame() const;
    QScrollBar* Bar(int bar) const;
    void OnScrollAction(int bar, int action);
    // The view's size message, once the current one has returned.
    void PostSize();
    // The capture is gone without a button release of the view.
    void LoseCapture();

    std::unique_ptr<CRuvo2View> m_view;
    // Declared after m_view, so when the members are destroyed the timers go before the view.
    CWindowTimers m_timers{*this};
    bool m_captured = false;
    bool m_leaveRequested = false;
    bool m_togglingBar = false;
    bool m_sizePosted = false;
};

class CRuvo2ViewFactory : public IViewFactory {
public:
    IHostedView* CreateView(CRuvo2Doc& document, QWidget* parent) override;
};
