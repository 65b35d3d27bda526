#pragma once
// The window of a colour grid (CIndexColorWnd, owned elsewhere): shows the
// back buffer with the row and column headers and hands the mouse to the
// grid's tool. Losing the capture ends a drag as a left, then right release.
#include <QWidget>

#include "controls/MouseCapture.h"
#include "core/ui/CWindowTimers.h"
#include "palette/CIndexColorWnd.h"

// At start, before any grid exists: the grid colour defaults to the button
// face, then the stored cell metrics are read.
void LoadIndexColorCellSettings();

class CIndexColorWidget : public QWidget, public IIndexColorScreen, public ICaptureHolder {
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
    void StartTimer(unsigned id, unsigned milliseconds) override { m_gridTimers.Start(id, milliseconds); }
    void StopTimer(unsigned id) override { m_gridTimers.Stop(id); }
    bool IsGridTimerRunning(unsigned id) const { return m_gridTimers.IsRunning(id); }
    void EndCapture() override { LoseCapture(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void PaintHeaders(QPainter& painter);
    void LoseCapture();

    CIndexColorWnd& m_grid;
    bool m_captured = false;
    CWindowTimers m_gridTimers{*this};
};
