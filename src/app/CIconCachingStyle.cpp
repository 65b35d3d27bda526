#include "app/CIconCachingStyle.h"

#include <QGuiApplication>
#include <QWidget>

QIcon CIconCachingStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // An option, or a widget's own direction, can change the icon; only the plain question is kept.
    if (option || (widget && widget->layoutDirection() != QGuiApplication::layoutDirection()))
        return QProxyStyle::standardIcon(icon, option, widget);
    const quint64 key = (quint64(icon) << 1) | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? 1 : 0);
    const auto found = m_icons.constFind(key);
    if (found != m_icons.constEnd()) return *found;
    return m_icons.insert(key, QProxyStyle::standardIcon(icon, option, widget)).value();
}
