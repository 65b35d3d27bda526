// The one road of a command: every typed value still open is recorded first,
// each holder once even when its end runs a command; the command runs only
// when its rule (asked again after the values were recorded) enables it; an
// installed road takes every command given beside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommandRoad.h"
#include "platform/CCmdUI.h"
#include "platform/CommandTarget.h"

namespace {

struct RuleCmdUI : CCmdUI {
    explicit RuleCmdUI(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    bool enabled = true;
};

// Handles command 1 while enabled; command 2 has no rule and is handled.
struct Target : ICommandTarget {
    bool OnCommand(int id) override {
        if (!HasCommand(id)) return false;
        log.push_back("run " + std::to_string(id));
        return true;
    }
    bool OnUpdateCommand(CCmdUI& ui) override {
        if (ui.m_nID != 1) return false;
        log.push_back("rule");
        ui.Enable(enabled);
        return true;
    }
    bool HasCommand(int id) const override { return id == 1 || id == 2; }
    std::vector<std::string> log;
    bool enabled = true;
};

TEST(CommandRoad, EveryOpenValueIsRecordedOnceBeforeTheCommandRuns) {
    Target target;
    std::unique_ptr<COpenEditsSubscription> second;
    const COpenEditsSubscription first([&] {
        target.log.push_back("first");
        // Its step runs a command of its own, and drops the other holder.
        RunByRule(target, 2);
        second.reset();
    });
    second = std::make_unique<COpenEditsSubscription>([&] { target.log.push_back("second"); });
    EXPECT_TRUE(RunByRule(target, 1));
    EXPECT_EQ(target.log, (std::vector<std::string>{"rule", "first", "run 2", "rule", "run 1"}));
}

TEST(CommandRoad, AValueThatDisablesTheCommandStopsIt) {
    Target target;
    const COpenEditsSubscription typed([&] { target.enabled = false; });
    EXPECT_FALSE(RunByRule(target, 1));
    EXPECT_EQ(target.log, (std::vector<std::string>{"rule", "rule"}));
    EXPECT_FALSE(RunByRule(target, 3)) << "no rule, not handled";
}

TEST(CommandRoad, TheInstalledRoadTakesTheCommand) {
    Target target;
    std::vector<int> taken;
    SetCommandRoad([&](int id) {
        taken.push_back(id);
        return false;
    });
    EXPECT_TRUE(HasCommandRoad());
    EXPECT_FALSE(RunOnCommandRoad(target, 1));
    EXPECT_EQ(taken, std::vector<int>{1});
    EXPECT_TRUE(target.log.empty());
    SetCommandRoad({});
    EXPECT_FALSE(HasCommandRoad());
    EXPECT_TRUE(RunOnCommandRoad(target, 1));
    EXPECT_EQ(target.log, (std::vector<std::string>{"rule", "rule", "run 1"}));
}

}  // namespace
