#pragma once
// The window of a secondary image pane (CGeneralImageWnd): translates mouse,
// wheel, leave, capture loss, resizes, scroll-bar actions and the pane's
// timer into its messages and paints what the pane paints. The pane is owned
// elsewhere (usually beside the widget in the same panel). It has no keys of
// its own: arrows and page keys go on to its window, and never scroll it.
#include <QAbstractScrollArea>
#include <optional>

#include "controls/MouseCapture.h"
#include "core/ui/CWindowTimers.h"
#include "view/IGeneralImageWindow.h"

class CGeneralImageWnd;
class QScrollBar;

class CGeneralImageWidget : public QAbstractScrollArea, public IGeneralImageWindow, public ICaptureHolder {
public:
    CGeneralImageWidget(CGeneralImageWnd& pane, QWidget* parent = nullptr);
    ~CGeneralImageWidget() override;

    CGeneralImageWnd& GetPane() const { return m_pane; }

    // ---- IGeneralImageWindow ----
    CSize GetClientSize() override;
    void SetTimer(unsigned id, unsigned milliseconds) override;
    void KillTimer(unsigned id) override;
    CPoint GetCursorClientPos() override;
    void TrackMouseLeave() override { m_leaveRequested = true; }
    void ShowToolCursor(int index) override;
    void Invalidate() override;
    void SetCapture() override { m_captured = true; }
    void ReleaseCapture() override { m_captured = false; }
    bool HasCapture() const override { return m_captured; }
    void EndCapture() override { LoseCapture(); }

    // ---- IScrollBarWindow ----
    bool HasScrollBar(int bar) const override;
    void ShowScrollBar(int bar, bool show) override;
    void SetScrollInfo(int bar, int minimum, int maximum, int page, int position, bool redraw) override;
    void SetScrollPos(int bar, int position, bool redraw) override;
    bool GetScrollTrackPos(int bar, int& position) override;
    int GetVScrollBarWidth() const override;
    int GetHScrollBarHeight() const override;
    void RecalcFrame() override {}

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int, int) override {}

private:
    QScrollBar* Bar(int bar) const;
    void OnScrollAction(int bar, int action);
    void Deliver(int action, const QMouseEvent& event);
    void LoseCapture();

    CGeneralImageWnd& m_pane;
    CWindowTimers m_timers{*this};
    // Where the last mouse or wheel message put the cursor: what the pane
    // asks for while it handles one (the pointer may have moved on since).
    // None once the pointer has left the pane.
    std::optional<QPoint> m_lastMouse;
    bool m_captured = false;
    bool m_leaveRequested = false;
    int m_togglingBar = 0;
};
