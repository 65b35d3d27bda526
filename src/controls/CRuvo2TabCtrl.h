#pragma once
// The tab control of the program's dialogs and panels: always in the classic
// look, also where the application's style is themed.
#include <QTabBar>

class CRuvo2TabCtrl : public QTabBar {
    Q_OBJECT
public:
    explicit CRuvo2TabCtrl(QWidget* parent = nullptr);
};
