/*
 * Declares the widget-based implementation of the display commands' dialog interface, which keeps
 * just the parent widget.
 */
#pragma once
// The dialogs the view's display commands open.
#include "view/ViewDisplayCommands.h"

class QWidget;

class CViewDisplayDialogs : public IViewDisplayDialogs {
public:
    explicit CViewDisplayDialogs(QWidget* parent) : m_parent(parent) {}

    std::optional<int> AskPercent(const std::string& title, const std::string& label, int value) override;
    bool EditOnionPages(OnionskinSettings& settings) override;
    void OpenSettingsPage(int page) override;
    void EditGridPresets() override;

private:
    // Not owned; it must stay valid as long as dialogs are opened here.
    QWidget* m_parent;
};
