/*
 * One shared manager maps theme calls onto Qt styles. A caller opens a handle for a widget, passes
 * it to the drawing and measuring calls, and releases it; the handle is the widget's own style, so
 * closing frees nothing. A widget switched to the classic style gets no handle from then on, which
 * sends its owner to the classic drawing.
 */
#include "controls/CThemeManager.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionToolButton>
#include <QWidget>

namespace {

constexpr const char* kClassicStyle = "Windows";

bool IsClassic(const QStyle* style) { return style && style->name().compare(kClassicStyle, Qt::CaseInsensitive) == 0; }

}  // namespace

CThemeManager::CThemeManager() {
    // The result is kept for the whole run, so the application's style has to be set before the
    // first GetThemeManager call.
    available = QApplication::style() && !IsClassic(QApplication::style());
    newStyle = true;
}

HTHEME CThemeManager::OpenThemeData(QWidget* window, const char* classList) const {
    (void)classList;
    if (!available || !window || IsClassic(window->style())) return nullptr;
    return window->style();
}

int CThemeManager::CloseThemeData(HTHEME theme) const { return available && theme ? S_OK : E_FAIL; }

int CThemeManager::DrawThemeBackground(HTHEME theme, QPainter& painter, int part, int state, const QRect& rect,
                                       const QWidget* widget) const {
    (void)part;
    if (!available || !theme) return E_FAIL;
    QStyleOptionToolButton option;
    option.rect = rect;
    option.state = QStyle::State_AutoRaise;
    // State 6 ends up enabled, raised, under the mouse and on, while 4 keeps only the auto-raise
    // flag.
    if (state != 4) option.state |= QStyle::State_Enabled;
    if (state == 2 || state == 6) option.state |= QStyle::State_MouseOver | QStyle::State_Raised;
    if (state == 3) option.state |= QStyle::State_Sunken;
    if (state == 5 || state == 6) option.state |= QStyle::State_On;
    theme->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, widget);
    return S_OK;
}

int CThemeManager::GetThemeBackgroundContentRect(HTHEME theme, int state, const QRect& bounds, QRect& content,
                                                 const QWidget* widget) const {
    (void)state;
    if (!available || !theme) return E_FAIL;
    const int margin = theme->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
    content = bounds.adjusted(margin, margin, -margin, -margin);
    return S_OK;
}

bool CThemeManager::IsThemeBackgroundPartiallyTransparent(HTHEME theme, int state) const {
    (void)state;
    return available && theme;
}

int CThemeManager::DisableWindowTheme(QWidget* window) const {
    if (!available || !window) return E_FAIL;
    // All the widgets share one classic style object, because setStyle does not take ownership of
    // it.
    static QStyle* classic = QStyleFactory::create(kClassicStyle);
    if (!classic) return E_FAIL;
    window->setStyle(classic);
    return S_OK;
}

CThemeManager& GetThemeManager() {
    static CThemeManager manager;
    return manager;
}

void ReleaseThemeHandle(HTHEME& theme) {
    if (!theme) return;
    GetThemeManager().CloseThemeData(theme);
    // Clearing the caller's variable makes a second release do nothing.
    theme = nullptr;
}
