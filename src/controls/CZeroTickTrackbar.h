#pragma once
// A horizontal trackbar with ticks at its two ends and at 0, below the groove,
// as a trackbar shows them with one tick set at 0.
#include <QSlider>

class CZeroTickTrackbar : public QSlider {
public:
    explicit CZeroTickTrackbar(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
