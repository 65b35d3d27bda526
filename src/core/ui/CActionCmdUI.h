#pragma once
// The command-update object of a menu item or tool-bar button: what an
// update rule sets goes straight to the QAction.
#include <QAction>

#include "platform/CCmdUI.h"

class CActionCmdUI : public CCmdUI {
public:
    CActionCmdUI(QAction* action, int id, int index = 0) : CCmdUI(id, index), m_action(action) {}

    void Enable(bool on = true) override { m_action->setEnabled(on); }
    void SetCheck(int check = 1) override {
        if (check != 0) m_action->setCheckable(true);
        m_action->setChecked(check != 0);
    }
    void SetRadio(bool on = true) override { SetCheck(on ? 1 : 0); }
    // A text behind a tab (the key column of a menu) is kept.
    void SetText(const std::string& text) override {
        const QString old = m_action->text();
        const qsizetype tab = old.indexOf('\t');
        m_action->setText(QString::fromStdString(text) + (tab >= 0 ? old.mid(tab) : QString()));
    }

    QAction* GetAction() const { return m_action; }

private:
    QAction* m_action;
};
