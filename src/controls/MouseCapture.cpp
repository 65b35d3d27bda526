#include "controls/MouseCapture.h"

#include <QApplication>
#include <QWidget>

bool IsMouseCaptured() { return QWidget::mouseGrabber() != nullptr || QApplication::mouseButtons() != Qt::NoButton; }

void EndCapturesIn(QWidget& root) {
    if (auto* holder = dynamic_cast<ICaptureHolder*>(&root)) holder->EndCapture();
    for (QWidget* child : root.findChildren<QWidget*>())
        if (auto* holder = dynamic_cast<ICaptureHolder*>(child)) holder->EndCapture();
}
