/*
 * Checks how CCommandRouter walks a chain of command targets to run a command, decide whether it
 * is enabled and fill its UI state. The fixture chains three registries, and their handlers append
 * to one shared list, so a test reads off which target ran and in what order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CCommandRegistry.h"
#include "app/CCommandRouter.h"

namespace {

class Routing : public ::testing::Test {
protected:
    // The callback rebuilds the chain when the router asks for it, so clearing active takes the
    // view out at once; its slot then holds null, which the router skips.
    Routing() : router([this] { return std::vector<ICommandTarget*>{active ? &view : nullptr, &frame, &app}; }) {}

    CCommandRegistry view, frame, app;
    bool active = true;
    std::vector<std::string> ran;
    CCommandRouter router;
};

TEST_F(Routing, FirstHandlerInTheChainRuns) {
    view.Add(1, [&](int) { ran.push_back("view"); });
    frame.Add(1, [&](int) { ran.push_back("frame"); });
    frame.Add(2, [&](int) { ran.push_back("frame"); });
    app.Add(3, [&](int id) { ran.push_back("app " + std::to_string(id)); });
    EXPECT_TRUE(router.Execute(1));
    EXPECT_TRUE(router.Execute(2));
    EXPECT_TRUE(router.Execute(3));
    active = false;
    EXPECT_TRUE(router.Execute(1));
    EXPECT_EQ(ran, (std::vector<std::string>{"view", "frame", "app 3", "frame"}));
}

TEST_F(Routing, CommandWithoutHandlerIsDisabledAndDoesNotRun) {
    EXPECT_FALSE(router.IsEnabled(4));
    EXPECT_FALSE(router.Execute(4));
    frame.Add(4, [&](int) { ran.push_back("frame"); });
    EXPECT_TRUE(router.IsEnabled(4));
    EXPECT_TRUE(router.HasCommand(4));
}

TEST_F(Routing, FirstRuleDecidesAndADisabledCommandNeverRuns) {
    bool enabled = false;
    frame.Add(
        5, [&](int) { ran.push_back("frame"); },
        [&](CCmdUI& ui) {
            ui.Enable(enabled);
            ui.SetCheck(1);
        });
    // This rule would enable the command, but the frame comes earlier and its rule says no, so
    // neither handler runs while enabled is false.
    app.Add(
        5, [&](int) { ran.push_back("app"); }, [](CCmdUI& ui) { ui.Enable(true); });
    EXPECT_FALSE(router.Execute(5));
    EXPECT_TRUE(ran.empty());
    enabled = true;
    EXPECT_TRUE(router.Execute(5));
    EXPECT_EQ(ran, std::vector<std::string>{"frame"});
    CDummyCmdUI ui(5);
    router.Update(ui);
    EXPECT_TRUE(ui.m_checked);
}

TEST_F(Routing, RuleOnOneTargetHandlerOnAnother) {
    // The view decides the state, the frame runs it.
    view.Add(6, {}, [](CCmdUI& ui) { ui.Enable(true); });
    frame.Add(
        6, [&](int) { ran.push_back("frame"); }, [](CCmdUI& ui) { ui.Enable(false); });
    EXPECT_TRUE(router.Execute(6));
    EXPECT_EQ(ran, std::vector<std::string>{"frame"});
}

TEST_F(Routing, RangesAndRemoval) {
    frame.AddRange(10, 12, [&](int id) { ran.push_back(std::to_string(id)); });
    EXPECT_TRUE(router.Execute(11));
    // Takes one id out of the range 10 to 12; 12 still runs.
    frame.Remove(11);
    EXPECT_FALSE(router.Execute(11));
    EXPECT_TRUE(router.Execute(12));
    EXPECT_EQ(ran, (std::vector<std::string>{"11", "12"}));
}

}  // namespace
