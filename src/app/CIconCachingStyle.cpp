#include "app/CIconCachingStyle.h"

#include <QGuiApplication>
#include <QStyleOption>
#include <QWidget>

QIcon CIconCachingStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // Of a plain option the styles read only the direction; a richer one, or a
    // widget with a direction of its own, is asked afresh.
    if ((option && option->type != QStyleOption::SO_Default) ||
        (!option && widget && widget->layoutDirection() != QGuiApplication::layoutDirection()))
        return QProxyStyle::standardIcon(icon, option, widget);
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    const quint64 key = (quint64(icon) << 1) | (direction == Qt::RightToLeft ? 1 : 0);
    const auto found = m_icons.constFind(key);
    if (found != m_icons.constEnd()) return *found;
    return m_icons.insert(key, QProxyStyle::standardIcon(icon, option, widget)).value();
}
