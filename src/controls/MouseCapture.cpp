#include "controls/MouseCapture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

// The buttons the last mouse event of the program's windows reported. The
// application's own button state misses a release that lands outside every
// window once the pressed one was hidden; the next move over a window then
// tells the buttons are up.
class ButtonWatcher : public QObject {
public:
    explicit ButtonWatcher(QObject* parent) : QObject(parent) {}
    Qt::MouseButtons held;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: held = static_cast<QMouseEvent*>(event)->buttons(); break;
        default: break;
        }
        return false;
    }
};

ButtonWatcher* g_watcher = nullptr;

void WatchButtons() {
    g_watcher = new ButtonWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_watcher);
    QObject::connect(g_watcher, &QObject::destroyed, [] { g_watcher = nullptr; });
}
Q_COREAPP_STARTUP_FUNCTION(WatchButtons)

}  // namespace

bool IsMouseCaptured() {
    if (QWidget::mouseGrabber()) return true;
    return QApplication::mouseButtons() != Qt::NoButton && (!g_watcher || g_watcher->held != Qt::NoButton);
}

void EndCapturesIn(QWidget& root) {
    if (auto* holder = dynamic_cast<ICaptureHolder*>(&root)) holder->EndCapture();
    for (QWidget* child : root.findChildren<QWidget*>())
        if (auto* holder = dynamic_cast<ICaptureHolder*>(child)) holder->EndCapture();
}
