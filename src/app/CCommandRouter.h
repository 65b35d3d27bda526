#pragma once
// Where a command goes: along a chain of targets (the active view, its
// document, its frame, the main frame, the application), each asked in
// turn. The first target with an update rule for a command decides its
// state; a command without any rule is enabled exactly when some target
// handles it (a combo box without a rule keeps its state). A command runs only when enabled, so a key can never run what
// the menu shows disabled.
#include <functional>
#include <vector>

#include "core/CommandState.h"
#include "platform/CommandTarget.h"

class CCommandRouter : public ICommandTarget, public CUpdateCommandUI {
public:
    using Chain = std::function<std::vector<ICommandTarget*>()>;

    explicit CCommandRouter(Chain chain) : m_chain(std::move(chain)) {}

    // Sets the item's state through the chain.
    void Update(CCmdUI& ui);
    bool IsEnabled(int id);
    // Runs the command when it is enabled; true when it ran.
    bool Execute(int id);

    bool OnCommand(int id) override { return Execute(id); }
    bool OnUpdateCommand(CCmdUI& ui) override {
        Update(ui);
        return true;
    }
    bool HasCommand(int id) const override;
    void UpdateCommandUI(CCmdUI* ui) override { Update(*ui); }

private:
    Chain m_chain;
};
