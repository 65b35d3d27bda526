#pragma once
// The program's style: the platform's own, except that each standard icon
// asked without an option or with a plain one is made once for each
// direction. Qt's styles decode the icon's image files again for every tool
// bar's and menu bar's extension button.
#include <QHash>
#include <QIcon>
#include <QProxyStyle>

class CIconCachingStyle : public QProxyStyle {
public:
    explicit CIconCachingStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<quint64, QIcon> m_icons;
};
