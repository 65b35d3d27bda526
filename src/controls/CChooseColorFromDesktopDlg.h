#pragma once
// A screen magnifier: while the pointer is outside the window it holds the
// mouse and shows the 17 x 17 screen pixels around the pointer eight times
// enlarged; back over its own window it lets the mouse go and keeps the last
// picture. It returns nothing.
#include <QDialog>
#include <QImage>
#include <functional>

class QStatusBar;

class CChooseColorFromDesktopDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPixels = 17;
    static constexpr int kScale = 8;
    static constexpr int kSide = kPixels * kScale;
    // The screen pixels of a rectangle in global coordinates; a null image
    // where the platform gives none.
    using ScreenGrabber = std::function<QImage(const QRect&)>;

    explicit CChooseColorFromDesktopDlg(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

    // The pointer at a global position: tracking starts outside the window and
    // ends inside it; while tracking the picture follows the pointer.
    void OnPointer(const QPoint& global);
    bool IsTracking() const { return m_tracking; }
    bool IsTimerRunning() const { return m_timer != 0; }
    const QImage& Picture() const { return m_picture; }
    void SetScreenGrabber(ScreenGrabber grabber) { m_grab = std::move(grabber); }
    // Timer 103.
    void OnTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void Track(const QPoint& global);
    void Magnify(const QPoint& global);
    void StartTimer();
    void StopTracking();

    QStatusBar* m_status;
    QImage m_picture;
    ScreenGrabber m_grab;
    bool m_tracking = false;
    int m_timer = 0;
};
