#pragma once
// The value dialogs of the view's onion-skin and pale-display items.
#include "view/ViewDisplayCommands.h"

class QWidget;

class CViewDisplayDialogs : public IViewDisplayDialogs {
public:
    explicit CViewDisplayDialogs(QWidget* parent) : m_parent(parent) {}

    std::optional<int> AskPercent(const std::string& title, const std::string& label, int value) override;
    bool EditOnionPages(OnionskinSettings& settings) override;

private:
    QWidget* m_parent;
};
