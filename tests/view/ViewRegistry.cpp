// The registry of open views: parking and restoring tools, temporary tools,
// the active view and the searches.
#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "view/CImageToolPalm.h"
#include "view/CImageToolRoupe.h"

namespace {

// Checks how the manager hands one tool prototype to the open views as separate clones, and what
// becomes of it when views or temporary tools come and go. Destroying a harness object in the
// views list closes that view, so tests change the list and then ask the manager. The probe's
// shared record gathers the calls of the prototype and its clones in one sequence, which makes the
// order across views visible.
class ViewRegistryTest : public ViewTest {
protected:
    std::unique_ptr<ProbeTool> Probe(int index) {
        auto probe = std::make_unique<ProbeTool>(shared);
        // The index lives in the shared record and not in the tool, so setting it after
        // construction works. It also changes the index of probes made earlier in the same test.
        shared->index = index;
        return probe;
    }
    std::shared_ptr<ProbeTool::Shared> shared = std::make_shared<ProbeTool::Shared>();
};

TEST_F(ViewRegistryTest, NoViewMeansNoToolAndThePanelsDetached) {
    StartRegistry();
    EXPECT_EQ(manager->GetPrototype()->GetToolIndex(), kToolNone);
    // Without a view the real tool waits in the parked slot and a kToolNone prototype stands in
    // its place.
    EXPECT_EQ(manager->GetParkedPrototype()->GetToolIndex(), kToolRoupe);
    EXPECT_EQ(GetViewManager(), manager.get());

    HarnessView& a = Open("a");
    // The first view takes the tool out of the parked slot, so the slot is empty while an ordinary
    // tool is in use.
    EXPECT_EQ(manager->GetParkedPrototype(), nullptr);
    EXPECT_EQ(a.Tool().GetToolIndex(), kToolRoupe);
    EXPECT_EQ(a.Tool().GetView(), &a.view);
    EXPECT_EQ(manager->GetActiveView(), &a.view);
    ASSERT_FALSE(shell.layouts.empty());
    EXPECT_EQ(shell.layouts.back(), (std::vector<int>{137, 138, 166, 167, 196, 207, 226}));

    views.clear();
    EXPECT_EQ(manager->GetActiveView(), nullptr);
    // Closing the last view reverses this: the tool is parked again and the empty one takes over.
    EXPECT_EQ(manager->GetParkedPrototype()->GetToolIndex(), kToolRoupe);
    EXPECT_EQ(manager->GetPrototype()->GetToolIndex(), kToolNone);
    EXPECT_TRUE(shell.layouts.back().empty());  // every option-bar control hidden
    EXPECT_EQ(std::count(shell.log.begin(), shell.log.end(), "detach"), 1);
}

TEST_F(ViewRegistryTest, ToolChangeReachesEveryViewInOrder) {
    HarnessView& a = Open("a");
    HarnessView& b = Open("b");
    manager->SetTool(Probe(kToolDrawLine), false);
    EXPECT_EQ(a.Tool().GetToolIndex(), kToolDrawLine);
    EXPECT_EQ(b.Tool().GetToolIndex(), kToolDrawLine);
    EXPECT_NE(&a.Tool(), &b.Tool());
    // Clones are activated; the prototype lays out the bar; the active
    // view's clone fills it.
    EXPECT_EQ(shared->calls, (std::vector<std::string>{"activate @0,0", "activate @0,0", "build", "refresh @0,0"}));
    shared->calls.clear();
    // Each view's tool finishes its pending work before it is deactivated, one view after the
    // other. Two pairs for two views also show that the prototype gets neither call.
    manager->SetTool(std::make_unique<CImageToolPalm>(nullptr), false);
    EXPECT_EQ(shared->calls,
              (std::vector<std::string>{"finish @0,0", "deactivate @0,0", "finish @0,0", "deactivate @0,0"}));
    // An ordinary change replaces the tool for good, so nothing is kept to return to.
    EXPECT_EQ(manager->GetParkedPrototype(), nullptr);
}

TEST_F(ViewRegistryTest, TemporaryToolsParkTheOrdinaryOne) {
    HarnessView& a = Open("a");
    manager->SetTool(std::make_unique<CImageToolPalm>(nullptr), false);
    // The true marks the tool as temporary, which moves the hand to the parked slot instead of
    // dropping it.
    manager->SetTool(Probe(kToolStamp), true);
    EXPECT_EQ(a.Tool().GetToolIndex(), kToolStamp);
    EXPECT_EQ(manager->GetParkedPrototype()->GetToolIndex(), kToolPalm);
    // A second temporary tool replaces the first; the hand stays parked.
    manager->SetTool(std::make_unique<CImageToolRoupe>(), true);
    EXPECT_EQ(a.Tool().GetToolIndex(), kToolRoupe);
    EXPECT_EQ(manager->GetParkedPrototype()->GetToolIndex(), kToolPalm);
    // A null tool stands for going back to the parked one.
    manager->SetTool(nullptr, false);
    EXPECT_EQ(a.Tool().GetToolIndex(), kToolPalm);
    EXPECT_EQ(manager->GetParkedPrototype(), nullptr);
    // Nothing parked: refused with a message, nothing changes.
    manager->SetTool(nullptr, false);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "えらー");
    EXPECT_EQ(a.Tool().GetToolIndex(), kToolPalm);
}

// What the take-in windows use: the active view's tool index and the silent
// end of a temporary tool.
TEST_F(ViewRegistryTest, RestoringTheParkedToolEndsATemporaryToolSilently) {
    StartRegistry();
    // -1 means that no view is active, which differs from any tool index, and it comes back once
    // the views are closed.
    EXPECT_EQ(manager->GetActiveToolIndex(), -1);
    Open("a");
    manager->SetTool(std::make_unique<CImageToolPalm>(nullptr), false);
    manager->SetTool(Probe(kToolStamp), true);
    EXPECT_EQ(manager->GetActiveToolIndex(), kToolStamp);
    EXPECT_TRUE(manager->RestoreParkedTool());
    EXPECT_EQ(manager->GetActiveToolIndex(), kToolPalm);
    // The slot was emptied by the first call, so the second reports false and changes nothing.
    // Unlike SetTool with a null tool it shows no box.
    EXPECT_FALSE(manager->RestoreParkedTool());
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(manager->GetActiveToolIndex(), kToolPalm);
    views.clear();
    EXPECT_EQ(manager->GetActiveToolIndex(), -1);
}

TEST_F(ViewRegistryTest, ClosingTheLastViewDropsATemporaryTool) {
    Open("a");
    manager->SetTool(std::make_unique<CImageToolPalm>(nullptr), false);
    manager->SetTool(Probe(kToolStamp), true);
    // The hand is already parked at this point. Closing must drop the stamp rather than park it
    // over the hand, or the next view would open with the temporary tool.
    views.clear();
    HarnessView& b = Open("b");
    EXPECT_EQ(b.Tool().GetToolIndex(), kToolPalm);
}

TEST_F(ViewRegistryTest, ClosingAnInactiveViewKeepsTheCombosOnTheActiveOne) {
    Open("a");
    Open("b");
    HarnessView& c = Open("c");
    EXPECT_EQ(manager->GetActiveIndex(), 2);
    shell.comboSelections.clear();
    views.erase(views.begin());  // "a" closes
    EXPECT_EQ(manager->GetActiveView(), &c.view);
    // "c" was at index 2 and moves to 1 because a view before it is gone. The combos select by
    // index, so they need the new one although the active view is the same.
    EXPECT_EQ(manager->GetActiveIndex(), 1);
    EXPECT_EQ(shell.comboSelections, std::vector<int>{1});
    // The active view closing leaves none active until the next activation.
    views.pop_back();
    // The manager does not choose a successor itself; a remaining view becomes active only through
    // its own activation.
    EXPECT_EQ(manager->GetActiveView(), nullptr);
    EXPECT_EQ(manager->GetActiveUndoRedoView(), nullptr);
    views.front()->view.OnActivateView(true);
    EXPECT_EQ(manager->GetActiveView(), &views.front()->view);
    EXPECT_EQ(GetActiveUndoRedoView(), &views.front()->view);
}

TEST_F(ViewRegistryTest, ActivatingTheActiveViewAgainOnlyRestartsTheTimerAndPanes) {
    HarnessView& a = Open("a");
    const size_t attaches = std::count(shell.log.begin(), shell.log.end(), "attach a");
    EXPECT_EQ(attaches, 1u);
    a.view.OnActivateView(false);
    // Deactivation stops the outline timer, so the count of 1 at the end shows that the second
    // activation started it again.
    EXPECT_EQ(a.window.timers.count(CImageEditor::kTimerOutline), 0u);
    const int panes = shell.statusPaneUpdates;
    a.view.OnActivateView(true);
    // The panels are attached to this view already, so the count stays at 1 while the status panes
    // are updated once more.
    EXPECT_EQ(std::count(shell.log.begin(), shell.log.end(), "attach a"), 1);
    EXPECT_EQ(shell.statusPaneUpdates, panes + 1);
    EXPECT_EQ(a.window.timers.count(CImageEditor::kTimerOutline), 1u);
}

TEST_F(ViewRegistryTest, FindsViewsByExactPathAndNamesIgnoringCase) {
    HarnessView& a = Open("first.png");
    HarnessView& b = Open("second.png");
    a.document.SetPathName("/tmp/Pics/First.PNG");
    EXPECT_EQ(manager->FindViewByPath("/tmp/Pics/First.PNG"), &a.view);
    // Paths are compared after "x/.." and the doubled slash are resolved, so another spelling of
    // the same path finds the view, while letter case still counts.
    EXPECT_EQ(manager->FindViewByPath("/tmp/x/../Pics//First.PNG"), &a.view);
    EXPECT_EQ(manager->FindViewByPath("/tmp/pics/first.png"), nullptr);  // another file here
    EXPECT_FALSE(manager->IsPathOpen("/TMP/PICS/FIRST.PNG"));
    EXPECT_EQ(manager->FindViewByPath(""), nullptr);  // b has no path
    // The search by name ignores case, unlike the search by path above.
    EXPECT_EQ(manager->FindViewByFileName("SECOND.png"), &b.view);
    EXPECT_EQ(manager->FindViewByFileName("third.png"), nullptr);
}

TEST_F(ViewRegistryTest, LimitIs128Views) {
    StartRegistry();
    std::vector<std::unique_ptr<HarnessView>> many;
    for (int i = 0; i < CRuvo2ViewManager::kMaxViews; ++i) {
        EXPECT_TRUE(manager->CanAddView());
        // These views are added to the registry directly, without the initial update, and a 1 x 1
        // image keeps 128 of them small.
        many.push_back(std::make_unique<HarnessView>(docHost, "v", 1, 1, 8, CSize(10, 10)));
        manager->AddView(many.back()->view);
    }
    EXPECT_FALSE(manager->CanAddView());
    // Destroying a view takes it out of the registry, which frees its place for another.
    many.pop_back();
    EXPECT_TRUE(manager->CanAddView());
}

TEST_F(ViewRegistryTest, AViewWithoutAnEngineIsNotRegisteredAndIgnoresInput) {
    StartRegistry();
    auto broken = std::make_unique<HarnessView>(docHost, "bad", 8, 8, 8, CSize(50, 50));
    // The depth is changed before the initial update, because that is where the engine is created
    // and the failure has to show.
    broken->Data().ChangeBitDepth(2);  // no engine exists for this depth
    EXPECT_FALSE(broken->view.OnInitialUpdate());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "イメージエディタの作成に失敗しました。");
    EXPECT_EQ(manager->GetViewCount(), 0);
    EXPECT_EQ(broken->view.GetTool(), nullptr);
    // The view has neither tool nor engine now, so these messages must return without reaching for
    // either.
    broken->view.OnMouse(MouseAction::down, MouseButton::left, At(3, 3));
    broken->view.OnMouse(MouseAction::move, MouseButton::none, At(4, 4));
    broken->view.OnSize();
    EXPECT_FALSE(broken->view.OnMouseWheel({0, 120, {}}));
}

}  // namespace
