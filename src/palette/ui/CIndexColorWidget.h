#pragma once
// The window of a colour grid (CIndexColorWnd, owned elsewhere): shows the
// back buffer with the row and column headers and hands the mouse to the
// grid's tool. Losing the capture ends a drag as a left, then right release.
#include <QWidget>

#include "palette/CIndexColorWnd.h"

class CIndexColorWidget : public QWidget, public IIndexColorScreen {
public:
    explicit CIndexColorWidget(CIndexColorWnd& grid, QWidget* parent = nullptr);
    ~CIndexColorWidget() override;

    CIndexColorWnd& GetGrid() const { return m_grid; }
    // Sizes the widget for every cell and the headers.
    void FitToCells();

    // ---- IIndexColorScreen ----
    void CopyToScreen(const CRect& bufferRect) override;
    void SetCapture() override { m_captured = true; }
    void ReleaseCapture() override { m_captured = false; }
    bool HasCapture() const override { return m_captured; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PaintHeaders(QPainter& painter);
    void LoseCapture();

    CIndexColorWnd& m_grid;
    bool m_captured = false;
};
