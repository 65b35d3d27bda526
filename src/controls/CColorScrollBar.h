#pragma once
// CColorScrollBar: a horizontal bar setting one integer 0..maximum, its track
// showing the colours the values give. The pixels are a fixed pattern of
// colour-table indices, so a new gradient only reloads the table.
#include <QTimer>
#include <QWidget>
#include <vector>

#include "controls/ColorBarGeometry.h"
#include "controls/MouseCapture.h"
#include "engine/CDibSection8Bit.h"

class CColorScrollBarEvent {
public:
    virtual ~CColorScrollBarEvent() = default;
    virtual void OnScrollBegin(int /*index*/) {}
    virtual void OnScrollChange(int /*index*/) {}
    virtual void OnScrollEnd(int /*index*/, int /*unused*/, bool /*changed*/) {}
};

// The track-step option: a press on the track steps by 10 towards the
// pointer instead of jumping there. "ClrBarDragRuvo1" of the palette panel's
// settings file.
bool& ColorBarStepOption();
void ExchangeColorBarOption(bool save);

class CColorScrollBar : public QWidget, public ICaptureHolder {
    Q_OBJECT
public:
    enum Press : uint8_t { kNone, kLeftArrow, kRightArrow, kThumb, kTrack };
    static constexpr int kFirstDelayMs = 500;
    static constexpr int kRepeatMs = 40;

    CColorScrollBar(QWidget* parent, CColorScrollBarEvent* sink, int index);

    bool SetPos(int value, bool repaintNow, bool force = false);
    int GetPos() const { return m_value; }
    void SetGradient(const std::vector<uint32_t>& packed, bool repaintNow);
    int GetColorCount() const { return m_geometry.ColorCount(); }
    void Enable(bool enable);
    bool IsBarEnabled() const { return m_enabled; }
    const ColorBarGeometry& Geometry() const { return m_geometry; }
    const CDibSection8Bit& Bitmap() const { return m_bitmap; }
    // The auto-repeat step; the timer calls it, tests may call it directly.
    void OnTimer();
    bool IsRepeating() const { return m_timer.isActive(); }
    int RepeatInterval() const { return m_timer.interval(); }
    // Press state (Press) while the button is down.
    int GetPressState() const { return m_press; }
    // Pixel x of the centre of gradient column c.
    int ColumnX(int column) const { return m_geometry.gradientLeft + column; }
    // A press held now ends as its release would.
    void EndCapture() override { EndPress(); }

    int maximum = 255;

signals:
    // The pixels were laid out anew (a new size): the owner reloads the gradient.
    void bitmapRebuilt();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void BuildBitmap(int width, int height);
    void DrawArrow(bool right, bool pushed);
    void DrawThumb(bool erase);
    int HitTest(QPoint point) const;
    int ValueAtX(int x) const;
    void Press(QPoint point);
    bool StepBy(int delta);
    bool OnArrow(QPoint point) const;
    void EndPress();

    CColorScrollBarEvent* m_sink;
    int m_index;
    CDibSection8Bit m_bitmap;
    ColorBarGeometry m_geometry;
    QTimer m_timer;
    int m_value = 0;
    int m_pressValue = 0;
    uint8_t m_press = kNone;
    bool m_onArrow = false;
    bool m_enabled = true;
    bool m_upwards = false;
    int m_dragOffset = 0;
    int m_thumbDrawn = -1;
    QPoint m_lastPointer;
};
