#include "controls/MouseCapture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The buttons the last mouse event of the program's windows reported. The
// application's own button state misses a release that lands outside every
// window once the pressed one was hidden; the next move over a window then
// tells the buttons are up. It also ends the drags a modal box or a hide
// would leave without their release.
class ButtonWatcher : public QObject {
public:
    explicit ButtonWatcher(QObject* parent) : QObject(parent) {}
    Qt::MouseButtons held;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: held = static_cast<QMouseEvent*>(event)->buttons(); break;
        case QEvent::Show:
            if (IsModalWindow(watched)) EndMouseHoldsInAllWindows();
            break;
        case QEvent::Hide:
            if (auto* holder = dynamic_cast<ICaptureHolder*>(watched)) holder->EndCapture();
            break;
        default: break;
        }
        return false;
    }

private:
    static bool IsModalWindow(QObject* object) {
        auto* widget = qobject_cast<QWidget*>(object);
        return widget && widget->isWindow() && widget->isModal();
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

namespace {
// A drag may end in a step whose notices rebuild or close windows.
void EndEach(const QList<QWidget*>& widgets, void (ICaptureHolder::*end)()) {
    QList<QPointer<QWidget>> guarded;
    for (QWidget* widget : widgets) guarded.append(widget);
    for (const QPointer<QWidget>& widget : guarded)
        if (auto* holder = dynamic_cast<ICaptureHolder*>(widget.data())) (holder->*end)();
}
}  // namespace

void EndCapturesIn(QWidget& root) {
    QList<QWidget*> widgets{&root};
    widgets.append(root.findChildren<QWidget*>());
    EndEach(widgets, &ICaptureHolder::EndCapture);
}

void EndMouseHoldsInAllWindows() {
    QList<QWidget*> widgets;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        widgets.append(window);
        widgets.append(window->findChildren<QWidget*>());
    }
    EndEach(widgets, &ICaptureHolder::EndMouseHold);
}
