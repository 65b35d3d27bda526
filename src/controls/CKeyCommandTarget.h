#pragma once
// A window's own key table reaching only the window's commands: the command
// target and the update rule the table asks, made of the window's two
// functions. Every command counts as the window's; RunByRule on one is the
// window's command road given beside its menus, bars and keys.
#include <functional>
#include <utility>

#include "core/CommandState.h"
#include "platform/CommandTarget.h"

class CKeyCommandTarget : public ICommandTarget, public CUpdateCommandUI {
public:
    CKeyCommandTarget(std::function<bool(int id)> run, std::function<void(CCmdUI& ui)> update)
        : m_run(std::move(run)), m_update(std::move(update)) {}
    bool OnCommand(int id) override { return m_run(id); }
    bool OnUpdateCommand(CCmdUI& ui) override {
        m_update(ui);
        return true;
    }
    bool HasCommand(int) const override { return true; }
    void UpdateCommandUI(CCmdUI* ui) override { m_update(*ui); }

private:
    std::function<bool(int id)> m_run;
    std::function<void(CCmdUI& ui)> m_update;
};
