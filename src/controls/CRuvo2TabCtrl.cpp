#include "controls/CRuvo2TabCtrl.h"

#include <QEvent>

#include "controls/CThemeManager.h"

CRuvo2TabCtrl::CRuvo2TabCtrl(QWidget* parent) : QTabBar(parent) {
    const CThemeManager& theme = GetThemeManager();
    if (theme.available) theme.DisableWindowTheme(this);
}

void CTabDragHolder::tabInserted(int index) {
    EndCapture();
    CRuvo2TabCtrl::tabInserted(index);
}

void CTabDragHolder::tabRemoved(int index) {
    EndCapture();
    CRuvo2TabCtrl::tabRemoved(index);
}

namespace {

// Lets the tab bar handle each user input itself, so that a change of the
// current tab is known to come from the user while it does.
class TabPickFilter : public QObject {
public:
    TabPickFilter(QTabBar& tabs, std::function<void(int)> picked) : QObject(&tabs), m_picked(std::move(picked)) {
        tabs.installEventFilter(this);
        connect(&tabs, &QTabBar::currentChanged, this, [this](int index) {
            if (m_userInput && index >= 0) m_picked(index);
        });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            break;
        default: return false;
        }
        if (m_userInput) return false;
        // The event's accepted flag still decides whether the parent gets it.
        m_userInput = true;
        watched->event(event);
        m_userInput = false;
        return true;
    }

private:
    std::function<void(int)> m_picked;
    bool m_userInput = false;
};

}  // namespace

void ConnectTabPick(QTabBar& tabs, std::function<void(int)> picked) { new TabPickFilter(tabs, std::move(picked)); }
