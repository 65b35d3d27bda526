/*
 * Lets the style paint the groove and handle, then draws the ticks itself at the minimum, 0 and
 * the maximum.
 */
#include "controls/CZeroTickTrackbar.h"

#include <QStyleOptionSlider>
#include <QStylePainter>
#include <algorithm>

CZeroTickTrackbar::CZeroTickTrackbar(QWidget* parent) : QSlider(Qt::Horizontal, parent) { setTickPosition(TicksBelow); }

void CZeroTickTrackbar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The style's own tick marks are left out, while the tick position set in the constructor
    // still reserves their space.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    painter.drawComplexControl(QStyle::CC_Slider, option);
    const int span = style()->pixelMetric(QStyle::PM_SliderSpaceAvailable, &option, this);
    const int middle = style()->pixelMetric(QStyle::PM_SliderLength, &option, this) / 2;
    const int length = std::max(2, style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option, this) - 1);
    painter.setPen(palette().color(QPalette::WindowText));
    for (const int value : {minimum(), 0, maximum()}) {
        if (value < minimum() || value > maximum()) continue;
        // Half the handle's length lines the tick up with the handle's centre: for -100 to 100,
        // span 200 and handle 10, 0 lies at 105.
        const int x = QStyle::sliderPositionFromValue(minimum(), maximum(), value, span) + middle;
        painter.drawLine(x, height() - length, x, height() - 1);
    }
}
