#include "controls/CRuvo2TabCtrl.h"

#include "controls/CThemeManager.h"

CRuvo2TabCtrl::CRuvo2TabCtrl(QWidget* parent) : QTabBar(parent) {
    const CThemeManager& theme = GetThemeManager();
    if (theme.available) theme.DisableWindowTheme(this);
}
