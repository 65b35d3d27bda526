#pragma once
// A round dial the user turns with the mouse to pick a whole-degree angle
// (0 right, counter-clockwise). Shift or the snap flag keeps it on multiples
// of 45.
#include <QImage>
#include <QWidget>

#include "controls/AngleDial.h"
#include "controls/MouseCapture.h"

class CAngleWndEvent {
public:
    virtual ~CAngleWndEvent() = default;
    // After a mouse action changed the angle; the owner reads m_angle.
    virtual void OnAngleChanged() = 0;
};

class CAngleWnd : public QWidget, public ICaptureHolder {
public:
    explicit CAngleWnd(QWidget* parent = nullptr);

    // Takes the place of the dialog's placeholder widget, which is hidden.
    void Create(QWidget* placeholder, CAngleWndEvent* sink);
    void SetAngle(int degrees);
    const QImage& Bitmap() const { return m_bitmap; }
    const AngleDialGeometry& Geometry() const { return m_dial; }
    // A track held now ends at the angle it reached.
    void EndCapture() override { m_tracking = false; }

    bool m_snap = false;
    int m_angle = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawDial();
    void TakeAngle(QPoint point, Qt::KeyboardModifiers modifiers);

    QImage m_bitmap;
    AngleDialGeometry m_dial;
    CAngleWndEvent* m_sink = nullptr;
    bool m_tracking = false;
};

void PlaceAngleWndOverPlaceholder(QWidget* wnd, QWidget* placeholder);
