// The undo manager: recording, the memory budget, refusals, exceptions in
// every phase, merges, and the settings; with scripted commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <stdexcept>
#include <utility>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "UndoTestView.h"
#include "core/CIniFile.h"
#include "core/CommandRoad.h"
#include "undo/CUndoRedoCommandOptimize.h"

namespace {

// A command whose every phase is scripted: "state" stands for the document,
// which Execute and Redo raise by delta and Undo lowers again.
struct Script {
    // Raised by Execute and Redo, lowered by Undo. EditItemCommand overwrites it with an absolute
    // number instead, so a test that mixes both kinds has to follow the value step by step.
    int state = 0;
    // Counts destructor calls, which is how a test sees that the list let go of a command it can
    // no longer reach itself.
    int deleted = 0;
};

// The public switches have to be set between Make and Run, because Run hands the command over to
// the list.
class ScriptedCommand : public CUndoRedoCommand {
public:
    ScriptedCommand(IUndoRedoView* view, Script& script, std::string name, int64_t size = 100)
        : CUndoRedoCommand(view), m_script(script), m_name(std::move(name)), m_size(size) {}
    ~ScriptedCommand() override { ++m_script.deleted; }

    bool CancelsToolFirst() override { return cancelsTool; }
    bool IsRecorded() override { return recorded; }
    // The order matters: a scripted exception comes first, then a refusal, and the state changes
    // last. A failed first run therefore leaves the state as it was.
    bool Execute() override {
        if (throwIn == "execute") throw std::runtime_error("execute");
        // A non-empty refusal is enough to refuse. The separate flag exists for a refusal without
        // a message, which an empty string alone could not express.
        if (!refusal.empty() || refuseSilently) {
            // Written for the silent refusal too, so that an empty text replaces whatever message
            // an earlier failure left behind.
            LastError() = refusal;
            return false;
        }
        m_script.state += delta;
        return true;
    }
    void Undo() override {
        m_script.state -= delta;
        // Thrown after the state was lowered, so the exception meets a half-finished step: the
        // change is undone, but the size is not updated.
        if (throwIn == "undo") throw std::runtime_error("undo");
        m_size = sizeAfterMove;
    }
    void Redo() override {
        // Throws an int, not a std::exception, and does so before the state changes. A handler for
        // std::exception alone would let it through.
        if (throwIn == "redo") throw 42;
        m_script.state += delta;
    }
    std::string GetName() const override { return m_name; }
    int64_t GetSize(bool) override { return m_size; }
    // Lets a merge enlarge a command that is already recorded, so its size changes without an undo
    // or redo.
    void Grow(int64_t bytes) { m_size += bytes; }

    bool cancelsTool = true;
    bool recorded = true;
    bool refuseSilently = false;
    std::string refusal;
    std::string throwIn;
    int delta = 1;
    // Replaces the size on every undo that does not throw. A command made with 250 bytes reports
    // 100 after its first undo unless this is set as well.
    int64_t sizeAfterMove = 100;

private:
    Script& m_script;
    std::string m_name;
    int64_t m_size;
};

// A change of the edit item from one number to another ("state"): it
// cancels out against a last change of its own kind that it returns from,
// and otherwise folds into one, which then grows by its size.
class EditItemCommand : public ScriptedCommand, public CUndoRedoCommandOptimize {
public:
    EditItemCommand(IUndoRedoView* view, Script& script, int from, int to)
        : ScriptedCommand(view, script, "edit layer"), m_script(script), m_from(from), m_to(to) {}
    // Execute, Undo and Redo all set an absolute number and bypass the base class's switches, so
    // delta, refusal and throwIn have no effect here. Absolute numbers also let a merge change
    // m_to without any further bookkeeping.
    bool Execute() override { return Set(m_to); }
    void Undo() override { Set(m_from); }
    void Redo() override { Set(m_to); }
    // Asked of the new command, with the recorded one as the argument. After 1 to 2, a new change
    // 2 to 1 ends where the recorded one began (m_from 1 equals m_to 1), so the pair has no net
    // effect.
    bool CancelsOut(const CUndoRedoCommand& last) const override {
        // The cast yields null for a command of another kind, which makes the answer false and
        // keeps unrelated steps apart.
        const auto* change = dynamic_cast<const EditItemCommand*>(&last);
        return change && change->m_from == m_to;
    }
    // Changes the recorded command, not this one: it keeps its start and takes over the new end,
    // so 0 to 1 followed by 1 to 2 becomes 0 to 2. Returning false leaves both commands untouched.
    bool MergeWith(CUndoRedoCommand& last) override {
        auto* change = dynamic_cast<EditItemCommand*>(&last);
        if (!change) return false;
        change->m_to = m_to;
        // Ten more bytes make the merge visible in the total, which comes out wrong if the list
        // does not count the merged command again.
        change->Grow(10);
        return true;
    }

private:
    bool Set(int value) {
        m_script.state = value;
        return true;
    }
    // The base class keeps its own reference private, so this class needs a second one to the same
    // script.
    Script& m_script;
    int m_from;
    int m_to;
};

// The unit of undoRedoBuffer: a setting of 1 allows 1,048,576 bytes.
constexpr int64_t kMegabyte = int64_t(1) << 20;

class UndoRedoListTest : public ::testing::Test {
protected:
    // The last error and the settings are shared by the whole process, so a message or budget from
    // an earlier test would otherwise leak into this one.
    void SetUp() override {
        CUndoRedoCommand::LastError().clear();
        GetUndoSettings() = UndoSettings();
    }
    void TearDown() override { GetUndoSettings() = UndoSettings(); }

    std::unique_ptr<ScriptedCommand> Make(const std::string& name, int64_t size = 100) {
        return std::make_unique<ScriptedCommand>(&view, script, name, size);
    }
    // Takes ownership. Afterwards a test can reach the command through the list, or see its end in
    // script.deleted.
    bool Run(std::unique_ptr<CUndoRedoCommand> command, bool showError = true) {
        return view.undoList.Execute(std::move(command), showError);
    }

    // Declared before the view, so it is in place while the view and its undo list are being
    // built.
    RecordingHost host;
    UndoTestView view{4, 4, 8};
    CUndoRedoList& list = view.undoList;
    Script script;
};

TEST_F(UndoRedoListTest, RecordsCommandsAndTellsDocumentHistoryAndPanels) {
    ASSERT_TRUE(Run(Make("A", 100)));
    ASSERT_TRUE(Run(Make("B", 250)));
    EXPECT_EQ(list.GetUndoCount(), 2);
    EXPECT_EQ(list.GetUndoCommand()->GetName(), "B");
    EXPECT_EQ(list.GetUndoCommand(1)->GetName(), "A");
    EXPECT_EQ(list.GetUndoCommand(2), nullptr);
    // The sum of both sizes, 100 + 250.
    EXPECT_EQ(list.GetTotalSize(), 350);
    EXPECT_EQ(list.GetStepCount(), 2);
    EXPECT_EQ(view.modifiedSteps, 2);
    EXPECT_EQ(view.Edits(), 2);
    EXPECT_EQ(view.history.calls, (std::vector<std::string>{"add A", "add B"}));
    EXPECT_EQ(view.finishes, 2);  // the tool is finished before each command
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(UndoRedoListTest, BudgetOfOneMegabyteKeepsOnlyTheNewestOfTwoLargeCommands) {
    GetUndoSettings().undoRedoBuffer = 1;
    ASSERT_TRUE(Run(Make("first", 2 * kMegabyte)));
    EXPECT_EQ(list.GetUndoCount(), 1);  // a single command larger than the budget stays
    ASSERT_TRUE(Run(Make("second", 2 * kMegabyte)));
    // The two commands add up to 4 MB against a budget of 1 MB, so the oldest goes. The remaining
    // 2 MB are still too much, but the last command is kept, so the newest step can be undone.
    EXPECT_EQ(list.GetUndoCount(), 1);
    EXPECT_EQ(list.GetUndoCommand()->GetName(), "second");
    EXPECT_EQ(list.GetTotalSize(), 2 * kMegabyte);
    EXPECT_EQ(script.deleted, 1);
    // The new command is announced before the oldest is removed, so the history briefly shows both
    // rows.
    EXPECT_EQ(view.history.calls, (std::vector<std::string>{"add first", "add second", "remove oldest"}));
}

TEST_F(UndoRedoListTest, BudgetIsExceededOnlyWhenStrictlyGreater) {
    GetUndoSettings().undoRedoBuffer = 1;
    ASSERT_TRUE(Run(Make("a", kMegabyte / 2)));
    ASSERT_TRUE(Run(Make("b", kMegabyte / 2)));
    EXPECT_EQ(list.GetUndoCount(), 2);  // exactly the budget
    // One byte takes the total to 1,048,577, over the budget. Dropping "a" brings it down to
    // 524,289, and the trimming stops there.
    ASSERT_TRUE(Run(Make("c", 1)));
    EXPECT_EQ(list.GetUndoCount(), 2);
    EXPECT_EQ(list.GetUndoCommand(1)->GetName(), "b");
}

TEST_F(UndoRedoListTest, UndoAndRedoMoveCommandsAndReportThem) {
    ASSERT_TRUE(Run(Make("A")));
    ASSERT_TRUE(Run(Make("B")));
    EXPECT_EQ(script.state, 2);
    list.Undo();
    EXPECT_EQ(script.state, 1);
    EXPECT_EQ(list.GetUndoCount(), 1);
    EXPECT_EQ(list.GetRedoCount(), 1);
    EXPECT_EQ(list.GetStepCount(), 1);
    EXPECT_EQ(host.statusTexts.back(), "元に戻しました。 - B");
    // The menu names the step that would move next: A is now on top of the undo list, while B
    // waits to be redone.
    EXPECT_EQ(list.GetUndoMenuText(), "元に戻す(&U) - A");
    EXPECT_EQ(list.GetRedoMenuText(), "やり直す(&R) - B");
    list.Redo();
    EXPECT_EQ(script.state, 2);
    EXPECT_EQ(host.statusTexts.back(), "やり直しました。 - B");
    EXPECT_EQ(list.GetRedoMenuText(), "やり直す(&R)");
    EXPECT_EQ(list.GetStepCount(), 2);
    // Two first runs, one undo and one redo are published as an edit each.
    EXPECT_EQ(view.Edits(), 4);
    EXPECT_EQ(view.history.calls, (std::vector<std::string>{"add A", "add B", "undone", "redone"}));
    // The document's count moves with the view's undo and redo commands, not here.
    EXPECT_EQ(view.modifiedSteps, 2);
}

// A value still being typed (a comment waiting for its timer) is recorded
// when a step is about to move, whoever asked for it: the undo takes the
// value back, and the redo finds the redo list it emptied.
TEST_F(UndoRedoListTest, APendingValueIsItsOwnStepBeforeAnUndoOrRedoMoves) {
    ASSERT_TRUE(Run(Make("A")));
    ASSERT_TRUE(Run(Make("B")));
    bool pending = true;
    const COpenEditsSubscription typed([&] {
        // The flag is cleared before the command runs, so a repeated or nested call of this
        // callback records nothing more.
        if (std::exchange(pending, false)) {
            // A failed ASSERT leaves just the lambda, not the test, so the checks after it still
            // run.
            ASSERT_TRUE(Run(Make("typed")));
        }
    });
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(list.GetRedoCommand()->GetName(), "typed");
    EXPECT_EQ(list.GetUndoCommand()->GetName(), "B");
    // Recording "typed" raised the state from 2 to 3, and the undo took exactly that step back.
    EXPECT_EQ(script.state, 2);

    pending = true;
    // The redo list held the first "typed" when the call began. Recording the second one discards
    // it, so nothing is left to redo and the call reports false.
    EXPECT_FALSE(list.Redo()) << "the recorded value emptied the redo list";
    EXPECT_EQ(list.GetUndoCommand()->GetName(), "typed");
    EXPECT_EQ(list.GetRedoCount(), 0);
    EXPECT_EQ(script.state, 3);
    EXPECT_EQ(view.history.calls,
              (std::vector<std::string>{"add A", "add B", "add typed", "undone", "remove after current", "add typed"}));
}

TEST_F(UndoRedoListTest, EmptyListsDoNothing) {
    list.Undo();
    list.Redo();
    EXPECT_EQ(list.GetStepCount(), 0);
    EXPECT_EQ(view.Edits(), 0);
    // With nothing to move, not even the active tool is disturbed.
    EXPECT_EQ(view.finishes, 0);
    EXPECT_EQ(list.GetUndoMenuText(), "元に戻す(&U)");
}

TEST_F(UndoRedoListTest, NewCommandAfterUndosDeletesTheUndoneOnes) {
    for (const char* name : {"A", "B", "C", "D"}) ASSERT_TRUE(Run(Make(name)));
    list.Undo();
    list.Undo();
    list.Undo();
    ASSERT_TRUE(Run(Make("E")));
    // Three undos leave A done and B, C and D waiting. Running E deletes those three, which leaves
    // A and E at 100 bytes apiece.
    EXPECT_EQ(script.deleted, 3);
    EXPECT_EQ(list.GetRedoCount(), 0);
    EXPECT_EQ(list.GetUndoCount(), 2);
    EXPECT_EQ(list.GetTotalSize(), 200);
}

TEST_F(UndoRedoListTest, SizesAreCountedAgainOnEveryMove) {
    auto command = Make("grows", 100);
    // The size jumps from 100 to 5000 during the undo. A list that took off the new size without
    // having counted the old one correctly would drift away from the real sum.
    command->sizeAfterMove = 5000;
    ASSERT_TRUE(Run(std::move(command)));
    list.Undo();
    // The command is on the redo list now, so the total covers both lists.
    EXPECT_EQ(list.GetTotalSize(), 5000);
    list.Redo();
    EXPECT_EQ(list.GetTotalSize(), 5000);
    list.DeleteAll(CUndoRedoList::Which::undo);
    // Reaching exactly zero shows that what was added for the command matches what is taken off
    // when it is deleted.
    EXPECT_EQ(list.GetTotalSize(), 0);
}

TEST_F(UndoRedoListTest, RefusalShowsItsMessageOnlyWhenAskedAndWhenThereIsOne) {
    struct Case {
        std::string refusal;
        bool show;
        size_t boxes;
    };
    for (const Case& c : {Case{"レイヤがロックされています。", true, 1}, Case{"レイヤがロックされています。", false, 0},
                          Case{"", true, 0}}) {
        host.boxes.clear();
        auto command = Make("refused");
        command->refusal = c.refusal;
        // Needed for the case with an empty text, since Execute would otherwise succeed.
        command->refuseSilently = c.refusal.empty();
        EXPECT_FALSE(Run(std::move(command), c.show));
        // Asserted rather than expected, because the next check reads the first box.
        ASSERT_EQ(host.boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(host.boxes[0].text, c.refusal);
        }
    }
    EXPECT_EQ(script.deleted, 3);
    EXPECT_EQ(list.GetUndoCount(), 0);
    EXPECT_EQ(view.modifiedSteps, 0);
    EXPECT_EQ(view.Edits(), 0);
    EXPECT_TRUE(view.history.calls.empty());
}

TEST_F(UndoRedoListTest, RefusalDoesNotTouchTheRedoList) {
    ASSERT_TRUE(Run(Make("A")));
    list.Undo();
    auto command = Make("refused");
    command->refusal = "x";
    EXPECT_FALSE(Run(std::move(command)));
    // A must stay available: the redo list may be emptied only once the new command has succeeded.
    EXPECT_EQ(list.GetRedoCount(), 1);
}

TEST_F(UndoRedoListTest, UnrecordedCommandRunsButLeavesNoTrace) {
    ASSERT_TRUE(Run(Make("A")));
    list.Undo();
    auto copy = Make("copy");
    copy->recorded = false;
    EXPECT_TRUE(Run(std::move(copy)));
    // A raised the state to 1, its undo lowered it to 0, and the unrecorded copy raised it again.
    EXPECT_EQ(script.state, 1);
    EXPECT_EQ(list.GetUndoCount(), 0);
    EXPECT_EQ(list.GetRedoCount(), 1);  // nor does it drop the redo list
    EXPECT_EQ(view.modifiedSteps, 1);
    // These two come from A's run and its undo; the copy adds none.
    EXPECT_EQ(view.Edits(), 2);
    // The copy is deleted after running, while A still waits on the redo list.
    EXPECT_EQ(script.deleted, 1);
}

TEST_F(UndoRedoListTest, ToolIsFinishedOnlyForCommandsThatAskAndBeforeUndoOnlyWhenPending) {
    auto draw = Make("draw");
    draw->cancelsTool = false;
    ASSERT_TRUE(Run(std::move(draw)));
    EXPECT_EQ(view.finishes, 0);
    list.Undo();
    EXPECT_EQ(view.finishes, 0);
    // A pending stroke is what makes the following redo finish the tool; the undo above had
    // nothing to finish and left the count at 0.
    view.unfinished = true;
    list.Redo();
    EXPECT_EQ(view.finishes, 1);
}

TEST_F(UndoRedoListTest, PendingStrokeCommittedByUndoIsTheStepUndone) {
    ASSERT_TRUE(Run(Make("A")));
    view.unfinished = true;
    view.onFinish = [&] {
        auto stroke = Make("stroke");
        // Keeps this command from asking for the tool to be finished again while the tool is
        // already finishing.
        stroke->cancelsTool = false;
        list.Execute(std::move(stroke), true);
    };
    list.Undo();
    EXPECT_EQ(list.GetUndoCommand()->GetName(), "A");
    EXPECT_EQ(list.GetRedoCommand()->GetName(), "stroke");
    // A and the stroke bring the state to 2, and undoing the stroke brings it back to 1. The step
    // to undo must therefore be chosen after the tool has finished.
    EXPECT_EQ(script.state, 1);
}

TEST_F(UndoRedoListTest, ExceptionInFirstRunIsReportedAndNothingIsRecorded) {
    auto command = Make("塗りつぶし");
    command->throwIn = "execute";
    EXPECT_FALSE(Run(std::move(command)));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "コマンド「塗りつぶし」を実行中に例外が発生しました。\n\nお手数ですが、再現手順などをご報告いただけますと"
              "幸いです。");
    EXPECT_EQ(script.deleted, 1);
    EXPECT_EQ(list.GetUndoCount(), 0);
    EXPECT_TRUE(view.history.calls.empty());
    EXPECT_EQ(view.modifiedSteps, 0);
}

// The rows the window shows equal the rows rebuilt from the lists.
void ExpectHistoryMatches(const CHistoryRows& shown, const CUndoRedoList& list) {
    // Compares the rows built up by single notifications with a fresh build from the lists, so a
    // missed or misplaced notification shows up as a difference.
    CHistoryRows rebuilt;
    rebuilt.Rebuild(list);
    // The loop below indexes both sets of rows with one counter, so their counts have to agree
    // first.
    ASSERT_EQ(shown.GetCount(), rebuilt.GetCount());
    EXPECT_EQ(shown.GetSelected(), rebuilt.GetSelected());
    for (int i = 0; i < shown.GetCount(); ++i) {
        EXPECT_EQ(shown.GetRow(i).command, rebuilt.GetRow(i).command) << i;
        EXPECT_EQ(shown.GetRow(i).done, rebuilt.GetRow(i).done) << i;
    }
}

// A step that threw no longer fits any state: it is reported by name and
// deleted, and the list it would have joined goes with it.
TEST_F(UndoRedoListTest, ExceptionInUndoDeletesTheCommandAndClearsTheRedoList) {
    ASSERT_TRUE(Run(Make("A")));
    ASSERT_TRUE(Run(Make("C")));
    auto failing = Make("描画");
    failing->throwIn = "undo";
    ASSERT_TRUE(Run(std::move(failing)));
    ASSERT_TRUE(Run(Make("D")));
    list.Undo();  // D waits to be redone, 描画 is next to undo
    ASSERT_EQ(list.GetRedoCount(), 1);
    // Deletions are measured from here, so that just those caused by the failing step are counted.
    const int deletedBefore = script.deleted;

    EXPECT_FALSE(list.Undo());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "コマンド「描画」をアンドゥ中に例外が発生しました。\n\nお手数ですが、再現手順などをご報告いただけますと幸"
              "いです。");
    EXPECT_EQ(script.deleted - deletedBefore, 2) << "the command and the redo list's D";
    EXPECT_EQ(list.GetRedoCount(), 0);
    ASSERT_EQ(list.GetUndoCount(), 2);
    EXPECT_EQ(list.GetUndoCommand()->GetName(), "C");
    EXPECT_EQ(list.GetTotalSize(), 200);
    ExpectHistoryMatches(view.history.rows, list);
    // The list must remain usable after the failure, so C, which the exception did not touch, can
    // still be undone.
    EXPECT_TRUE(list.Undo());
    ExpectHistoryMatches(view.history.rows, list);
}

TEST_F(UndoRedoListTest, ExceptionInRedoDeletesTheCommandAndClearsTheUndoList) {
    ASSERT_TRUE(Run(Make("A")));
    auto failing = Make("切り取り");
    failing->throwIn = "redo";
    ASSERT_TRUE(Run(std::move(failing)));
    ASSERT_TRUE(Run(Make("E")));
    list.Undo();
    list.Undo();
    // Two undos put the failing command on top of the redo list with E behind it, and leave A as
    // the one step still done.
    ASSERT_EQ(list.GetRedoCount(), 2);
    const int deletedBefore = script.deleted;

    EXPECT_FALSE(list.Redo());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "コマンド「切り取り」をリドゥ中に例外が発生しました。\n\nお手数ですが、再現手順などをご報告いただけますと"
              "幸いです。");
    EXPECT_EQ(script.deleted - deletedBefore, 2) << "the command and the undo list's A";
    EXPECT_EQ(list.GetUndoCount(), 0);
    // E was not part of the list that is cleared, so it stays and accounts for the remaining 100
    // bytes.
    ASSERT_EQ(list.GetRedoCount(), 1);
    EXPECT_EQ(list.GetRedoCommand()->GetName(), "E");
    EXPECT_EQ(list.GetTotalSize(), 100);
    ExpectHistoryMatches(view.history.rows, list);
}

TEST_F(UndoRedoListTest, MergeCancelsAgainstItsPredecessorOnlyWithTheSettingOn) {
    ASSERT_TRUE(Run(std::make_unique<EditItemCommand>(&view, script, 0, 1)));
    ASSERT_TRUE(Run(std::make_unique<EditItemCommand>(&view, script, 1, 2)));
    // With the setting at its default, changes of the same kind stay separate steps.
    EXPECT_EQ(list.GetUndoCount(), 2);

    GetUndoSettings().optChangeEditObj = true;
    // The recorded change 1 to 2 is cancelled by 2 to 1. The new command still runs, setting the
    // state to 1, then both are deleted and 0 to 1 remains.
    ASSERT_TRUE(Run(std::make_unique<EditItemCommand>(&view, script, 2, 1)));
    EXPECT_EQ(script.state, 1);
    EXPECT_EQ(list.GetUndoCount(), 1);
    EXPECT_EQ(list.GetStepCount(), 1);
    // The count had reached 2 and must drop with the removed step, or the document would count a
    // change that no longer exists.
    EXPECT_EQ(view.modifiedSteps, 1);
    EXPECT_EQ(list.GetTotalSize(), 100);
    EXPECT_EQ(script.deleted, 2);
    EXPECT_EQ(view.history.calls.back(), "remove current");
    EXPECT_EQ(view.Edits(), 3);  // the cancelled change is published too
}

TEST_F(UndoRedoListTest, MergeFoldsTheChangeIntoItsPredecessor) {
    GetUndoSettings().optChangeEditObj = true;
    ASSERT_TRUE(Run(Make("other")));
    ASSERT_TRUE(Run(std::make_unique<EditItemCommand>(&view, script, 0, 1)));  // nothing of its kind before
    ASSERT_TRUE(Run(std::make_unique<EditItemCommand>(&view, script, 1, 2)));
    ASSERT_TRUE(Run(std::make_unique<EditItemCommand>(&view, script, 2, 3)));
    EXPECT_EQ(list.GetUndoCount(), 2);
    EXPECT_EQ(list.GetStepCount(), 2);
    EXPECT_EQ(view.modifiedSteps, 2);
    // "other" keeps its 100 bytes. The edit command starts at 100 and grows by 10 in each of its
    // two merges.
    EXPECT_EQ(list.GetTotalSize(), 100 + 120);  // the merged command is counted again
    EXPECT_EQ(script.deleted, 2);
    EXPECT_EQ(view.history.calls,
              (std::vector<std::string>{"add other", "add edit layer", "redraw current", "redraw current"}));

    list.Undo();  // one step back to where the first change started
    // The merged command runs from 0 to 3, so a single undo returns to 0 and passes over 1 and 2.
    EXPECT_EQ(script.state, 0);
    list.Redo();
    EXPECT_EQ(script.state, 3);
    EXPECT_EQ(list.GetUndoCommand(1)->GetName(), "other");
}

TEST_F(UndoRedoListTest, DestructorDeletesEveryCommand) {
    {
        CUndoRedoList own(&view);
        own.Execute(Make("A"), true);
        own.Execute(Make("B"), true);
        // Leaves one command on each list, so the destructor has to empty both.
        own.Undo();
    }
    EXPECT_EQ(script.deleted, 2);
}

TEST(UndoSettingsTest, ExchangeWritesAndClampsWhatItReads) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Config");  // made at start-up
    CIniFile::SetRootFolder(dir.Path().string());
    GetUndoSettings() = {64, true};
    ExchangeUndoSettings(true);
    // Back to the defaults, so that the values checked below can come from nowhere but the file.
    GetUndoSettings() = UndoSettings();
    ExchangeUndoSettings(false);
    EXPECT_EQ(GetUndoSettings().undoRedoBuffer, 64);
    EXPECT_TRUE(GetUndoSettings().optChangeEditObj);
    for (auto [stored, read] : {std::pair{0, 1}, {-5, 1}, {5000, 1024}}) {
        // Written straight to the file, past ExchangeUndoSettings, to get values outside the range
        // 1 to 1024 in front of the reader.
        CIniFile("Config\\General.ini").WriteInt("General", "UndoRedoBuffer", stored);
        ExchangeUndoSettings(false);
        EXPECT_EQ(GetUndoSettings().undoRedoBuffer, read) << stored;
    }
    // The root folder is static and would otherwise still name the temporary folder in later
    // tests.
    CIniFile::SetRootFolder("");
    GetUndoSettings() = UndoSettings();
}

TEST(UndoCommandTest, TimeFieldsAndComment) {
    uint8_t h = 0, m = 0, s = 0;
    // A time this large cannot be turned into calendar fields, so all three are set to 255, a
    // value no real hour, minute or second can have.
    CUndoRedoCommand::LocalTimeFields(std::numeric_limits<std::time_t>::max(), h, m, s);
    EXPECT_EQ(h, 255);
    EXPECT_EQ(m, 255);
    EXPECT_EQ(s, 255);
    CUndoRedoCommand::LocalTimeFields(0, h, m, s);
    // The exact hour depends on the time zone of the machine, so just the range is checked.
    EXPECT_LT(h, 24);
    EXPECT_LT(m, 60);

    CUndoRedoCommand command(nullptr);
    EXPECT_EQ(command.GetView(), nullptr);  // no registry, no active view
    EXPECT_EQ(command.GetName(), "指定してください");
    EXPECT_EQ(command.GetSize(true), 32);
    EXPECT_EQ(command.GetComment(), nullptr);
    command.SetComment("メモ");
    ASSERT_NE(command.GetComment(), nullptr);
    EXPECT_EQ(*command.GetComment(), "メモ");
    // An empty text removes the comment: the getter returns null again, not a pointer to an empty
    // string.
    command.SetComment("");
    EXPECT_EQ(command.GetComment(), nullptr);
}

TEST(UndoCommandTest, CommandWithoutViewTakesTheActiveOne) {
    struct Source : IActiveViewSource {
        IUndoRedoView* view = nullptr;
        IUndoRedoView* GetActiveUndoRedoView() override { return view; }
    } source;
    UndoTestView view(2, 2, 8);
    source.view = &view;
    IActiveViewSource* previous = SetActiveViewSource(&source);
    EXPECT_EQ(CUndoRedoCommand().GetView(), &view);
    // The source is a local object, so the previous one has to be restored before this test
    // returns.
    SetActiveViewSource(previous);
    EXPECT_EQ(CUndoRedoCommand().GetView(), nullptr);
}

TEST_F(UndoRedoListTest, ChecksRefuseWithTheirMessages) {
    // This command is not run; it just gives access to the checks, which leave their message in
    // the shared last error.
    CUndoRedoCommand command(&view);
    view.AddLayer(0);
    EXPECT_TRUE(command.CheckEditLayerUnlocked());
    EXPECT_TRUE(command.CheckSelectedPagesUnlocked());
    EXPECT_FALSE(command.CheckSelectionExists());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "選択範囲が存在しません。");

    view.Layer(1).SetLock(true);  // not a target layer, but a layer of a selected page
    EXPECT_TRUE(command.CheckEditLayerUnlocked());
    EXPECT_FALSE(command.CheckSelectedPagesUnlocked());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "ロックされているレイヤがあります。\n処理を中止します。");

    view.Layer(0).SetLock(true);
    // The locked layer is a target layer, so the target layers are collected again before the
    // check that depends on them.
    view.engine->CollectTargetLayers();
    EXPECT_FALSE(command.CheckEditLayerUnlocked());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "レイヤがロックされています。");
}

}  // namespace

// Stands outside the unnamed namespace, but can still use the fixture, because names from such a
// namespace are visible in the rest of the same source file.
TEST_F(UndoRedoListTest, HistoryPositionNamesTheStateNotTheStepCount) {
    const int32_t start = list.GetHistoryPosition();
    ASSERT_TRUE(Run(Make("A")));
    const int32_t afterA = list.GetHistoryPosition();
    EXPECT_NE(afterA, start);
    list.Undo();
    // Undo returns to the very same position, not a new one, and redo likewise leads back to the
    // position after A.
    EXPECT_EQ(list.GetHistoryPosition(), start);
    list.Redo();
    EXPECT_EQ(list.GetHistoryPosition(), afterA);
    list.Undo();
    ASSERT_TRUE(Run(Make("B")));
    // Same step count as after A, other pixels.
    EXPECT_EQ(list.GetStepCount(), 1);
    // B replaced the undone A, so its position must be new even though both states are one step
    // from the start.
    EXPECT_NE(list.GetHistoryPosition(), afterA);
    EXPECT_NE(list.GetHistoryPosition(), start);
}
