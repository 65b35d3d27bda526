#pragma once
// The window of the draw and background colour box: paints the box's bitmap
// with the palette numbers and hands the mouse to CPaletteDBColorWnd.
#include <QWidget>
#include <functional>

#include "controls/MouseCapture.h"
#include "palette/CPaletteDBColorWnd.h"

class CPaletteDBColorWidget : public QWidget, public IColorBoxWindow, public ICaptureHolder {
    Q_OBJECT
public:
    CPaletteDBColorWidget(CPalettePanel& panel, QWidget* parent);

    CPaletteDBColorWnd& GetBox() { return m_box; }
    // The grid cell under a global point (-1: none) and command 32825.
    void SetGridHitTest(std::function<int(QPoint)> hitTest) { m_hitTest = std::move(hitTest); }
    void SetToggleColorInfo(std::function<void()> toggle) { m_toggle = std::move(toggle); }
    void SetBoxSize(int width, int height);

    // ---- IColorBoxWindow ----
    void SetCapture(bool capture) override;
    void SetDragCursor(int cursor) override;
    int HitTestGridCell(CPoint boxPoint) override;
    void ToggleColorInfo() override;
    void Repaint() override { update(); }

    // ---- ICaptureHolder ----
    void EndCapture() override { m_box.EndCapture(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CPaletteDBColorWnd m_box;
    std::function<int(QPoint)> m_hitTest;
    std::function<void()> m_toggle;
};
