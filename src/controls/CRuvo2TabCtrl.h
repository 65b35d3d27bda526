#pragma once
// The tab control of the program's dialogs and panels: always in the classic
// look, also where the application's style is themed.
#include <QTabBar>

#include "controls/MouseCapture.h"

class CRuvo2TabCtrl : public QTabBar {
    Q_OBJECT
public:
    explicit CRuvo2TabCtrl(QWidget* parent = nullptr);
};

// A tab control that drags its own tabs: a tab added or removed moves the
// pressed tab's place, so the drag held then ends.
class CTabDragHolder : public CRuvo2TabCtrl, public ICaptureHolder {
public:
    using CRuvo2TabCtrl::CRuvo2TabCtrl;

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
};

#include <functional>

// Runs picked with the new index whenever the user changes the tab, by a
// click, the mouse wheel or a key; a tab the program selects runs nothing.
void ConnectTabPick(QTabBar& tabs, std::function<void(int)> picked);
