#pragma once
// The tab control of the program's dialogs and panels: always in the classic
// look, also where the application's style is themed.
#include <QTabBar>

class CRuvo2TabCtrl : public QTabBar {
    Q_OBJECT
public:
    explicit CRuvo2TabCtrl(QWidget* parent = nullptr);
};

#include <functional>

// Runs picked with the new index whenever the user changes the tab, by a
// click, the mouse wheel or a key; a tab the program selects runs nothing.
void ConnectTabPick(QTabBar& tabs, std::function<void(int)> picked);
