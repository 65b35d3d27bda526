#pragma once
// What a click-to-focus window manager does and the offscreen platform does
// not, for tests of which window is active:
// - a press in a window activates it before the press reaches it, unless
//   the window refuses the focus (the input hint of X11);
// - a window shown without activation, refusing the focus, or a popup never
//   takes the focus it is shown with: the window that had it keeps it (the
//   offscreen platform activates every window it shows);
// - a window that goes while it has the focus hands it to its owner when
//   the owner takes the focus (the offscreen platform leaves none active).
// A window the program itself activates after it is shown is activated.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

class WindowManagerStandIn : public QObject {
public:
    WindowManagerStandIn() {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) { OnFocus(now); });
    }
    ~WindowManagerStandIn() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        if (event->type() == QEvent::Show && widget->isWindow() && TakesNoFocusOnShow(*widget))
            m_shown.emplace_back(widget->windowHandle(), QGuiApplication::focusWindow());
        if (event->type() == QEvent::Hide && widget->isWindow() && widget->windowHandle() &&
            widget->windowHandle() == QGuiApplication::focusWindow() && widget->parentWidget()) {
            QWindow* owner = widget->parentWidget()->window()->windowHandle();
            if (owner && owner->isVisible() && !(owner->flags() & Qt::WindowDoesNotAcceptFocus))
                QMetaObject::invokeMethod(
                    this,
                    [owner = QPointer<QWindow>(owner)] {
                        if (owner && !QGuiApplication::focusWindow()) owner->requestActivate();
                    },
                    Qt::QueuedConnection);
        }
        if (event->type() == QEvent::MouseButtonPress && event->spontaneous()) {
            QWindow* window = widget->window()->windowHandle();
            if (window && window != QGuiApplication::focusWindow() &&
                !(window->flags() & Qt::WindowDoesNotAcceptFocus) && window->type() != Qt::Popup) {
                window->requestActivate();
                QCoreApplication::processEvents();
            }
        }
        return false;
    }

private:
    static bool TakesNoFocusOnShow(const QWidget& window) {
        return window.testAttribute(Qt::WA_ShowWithoutActivating) ||
               (window.windowFlags() & Qt::WindowDoesNotAcceptFocus) || window.windowType() == Qt::Popup;
    }
    // The focus the platform gave a window with its show goes back.
    void OnFocus(QWindow* now) {
        for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
            if (it->first != now) continue;
            const QPointer<QWindow> before = it->second;
            m_shown.erase(it);
            if (before && before != now) before->requestActivate();
            return;
        }
    }

    std::vector<std::pair<QPointer<QWindow>, QPointer<QWindow>>> m_shown;
};
