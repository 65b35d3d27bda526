#pragma once
// The colour-stop strip at the top of the gradation editors: the band the
// editor paints, one marker per stop underneath (the selected one red, on
// top), picking a stop by its marker and dragging stops, one or, with Shift,
// all in proportion; a right click during a drag puts the positions back.
// Everything about stops goes through the editor's CGradationColorPosWndEvent.
#include <QWidget>
#include <memory>

#include "controls/MouseCapture.h"
#include "effects/CGradationStopDrag.h"
#include "engine/CDibSection.h"

class CGradationColorPosWnd : public QWidget, public ICaptureHolder {
    Q_OBJECT
public:
    explicit CGradationColorPosWnd(QWidget* parent = nullptr);
    ~CGradationColorPosWnd() override;

    // Takes the place of the dialog's placeholder 1080 (hidden), keeps the
    // sink and makes the band at the strip's size with the bits (8 or 24).
    bool Create(QWidget* dialog, CGradationColorPosWndEvent* sink, int bits);
    // The same at a rectangle of the parent's client area.
    bool CreateAt(QWidget* parent, const QRect& rect, CGradationColorPosWndEvent* sink, int bits);
    void SetSelection(int index, bool redraw);
    int GetSelection() const;
    // True when the state changed; redrawn in either case.
    bool SetEnabled(bool enabled);
    void Redraw();
    // The band; an 8-bit one gets its colour table from the editor.
    CDibSection& GetStrip() { return m_strip; }
    CGradationStopDrag* GetDrag() const { return m_drag.get(); }
    // A stop dragged now ends as its release would.
    void EndCapture() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CGradationColorPosWndEvent* m_sink = nullptr;
    std::unique_ptr<CGradationStopDrag> m_drag;
    CDibSection m_strip;
    int m_pendingSelection = -1;
};
