// The rows of the history window kept by the undo manager's row
// operations: adding after undos, trimming, merges, texts and the steps a
// click asks for, and a value still being typed when a row is clicked.
#include <gtest/gtest.h>

#include <regex>
#include <utility>

#include "RecordingHost.h"
#include "UndoTestView.h"
#include "core/CommandRoad.h"
#include "undo/CHistoryRows.h"
#include "undo/CUndoRedoCommandOptimize.h"

namespace {

// Drives an undo list through a view whose history window is a real CHistoryRows, and checks that
// the rows stay in step with the list. A test executes NamedCommand objects, the list reports
// through IUndoHistoryWindow, RowsWindow passes the call on, and the test reads names, selection
// and step counts from the rows. Rows refer to commands by plain pointer while the list takes
// ownership, so a row must go before its command does. Where a drift could hide, a second
// CHistoryRows rebuilt from the list serves as the reference.
class NamedCommand : public CUndoRedoCommand {
public:
    NamedCommand(IUndoRedoView* view, std::string name, int64_t size = 100)
        : CUndoRedoCommand(view), m_name(std::move(name)), m_size(size) {}
    std::string GetName() const override { return m_name; }
    // The size is fixed at construction and the flag ignored, so a test picks exact byte counts
    // for trimming and for rounding.
    int64_t GetSize(bool) override { return m_size; }

private:
    std::string m_name;
    int64_t m_size;
};

// The manager's history window: the rows, kept by the manager.
struct RowsWindow : IUndoHistoryWindow {
    void AddCommand(const CUndoRedoCommand& command) override {
        // The rows take a non-const command and hand it out again through GetRow, where a test
        // sets its comment; the interface passes it const, hence the cast.
        rows.AddCommand(const_cast<CUndoRedoCommand&>(command));
    }
    void RemoveOldest() override { rows.RemoveOldest(); }
    void OnUndone() override { rows.OnUndone(); }
    void OnRedone() override { rows.OnRedone(); }
    void RemoveFromCurrentRow() override { rows.RemoveFromCurrentRow(); }
    void RemoveAfterCurrentRow() override { rows.RemoveAfterCurrentRow(); }
    void RedrawCurrentRow() override {}
    CHistoryRows rows;
};

class RowsView : public UndoTestView {
public:
    RowsView() : UndoTestView(8, 8, 8) {}
    IUndoHistoryWindow* GetHistoryWindow() override { return &window; }
    // Destroyed before the base class part that holds the undo list, so the rows are gone before
    // the commands they point to.
    RowsWindow window;
};

class HistoryRowsTest : public ::testing::Test {
protected:
    // The settings are shared by all tests in the process. Resetting them on both sides keeps a
    // small buffer or a merge option from leaking into another test.
    void SetUp() override { GetUndoSettings() = UndoSettings(); }
    void TearDown() override { GetUndoSettings() = UndoSettings(); }
    void Run(const std::string& name, int64_t size = 100) {
        // A failed ASSERT in a helper returns from the helper alone; the calling test carries on
        // with the command missing.
        ASSERT_TRUE(view.undoList.Execute(std::make_unique<NamedCommand>(&view, name, size), true));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < rows().GetCount(); ++i) names.push_back(rows().GetText(i, CHistoryRows::kName));
        return names;
    }
    const CHistoryRows& rows() const { return view.window.rows; }

    RecordingHost host;
    RowsView view;
};

TEST_F(HistoryRowsTest, EmptyHistoryIsTheInitialStateSelected) {
    view.window.rows.Rebuild(view.undoList);
    EXPECT_EQ(Names(), std::vector<std::string>{"（初期状態）"});
    EXPECT_EQ(rows().GetSelected(), 0);
    // Row 0 stands for no command, so it has a name but no time, size or comment.
    for (int column : {CHistoryRows::kTime, CHistoryRows::kSize, CHistoryRows::kComment})
        EXPECT_EQ(rows().GetText(0, column), "");
    EXPECT_EQ(rows().StepsTo(0), 0);
}

TEST_F(HistoryRowsTest, ANewCommandAfterUndosDropsTheUndoneRows) {
    view.window.rows.Rebuild(view.undoList);
    Run("a");
    Run("b");
    Run("c");
    for (int i = 0; i < 3; ++i) view.undoList.Undo();
    EXPECT_EQ(Names(), (std::vector<std::string>{"（初期状態）", "a", "b", "c"}));
    EXPECT_EQ(rows().GetSelected(), 0);
    EXPECT_FALSE(rows().GetRow(1).done);
    // The three undone rows go before the new one is added, so d lands at row 1 and not at row 4.
    Run("d");
    EXPECT_EQ(Names(), (std::vector<std::string>{"（初期状態）", "d"}));
    EXPECT_EQ(rows().GetSelected(), 1);
    EXPECT_TRUE(rows().GetRow(1).done);
}

TEST_F(HistoryRowsTest, RebuildMatchesTheListsAndClicksCountSteps) {
    Run("a");
    Run("b");
    Run("c");
    view.undoList.Undo();
    view.window.rows.Rebuild(view.undoList);
    EXPECT_EQ(Names(), (std::vector<std::string>{"（初期状態）", "a", "b", "c"}));
    EXPECT_EQ(rows().GetSelected(), 2);
    EXPECT_TRUE(rows().GetRow(2).done);
    EXPECT_FALSE(rows().GetRow(3).done);
    // The result is the row minus the selected row: 0 - 2 = -2 undoes twice, 3 - 2 = 1 redoes
    // once. Rows 4 and -1 do not exist and ask for no step.
    EXPECT_EQ(rows().StepsTo(0), -2);
    EXPECT_EQ(rows().StepsTo(3), 1);
    EXPECT_EQ(rows().StepsTo(4), 0);
    EXPECT_EQ(rows().StepsTo(-1), 0);

    RunHistorySteps(view, -2);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
    EXPECT_EQ(rows().GetSelected(), 0);
    RunHistorySteps(view, 3);
    EXPECT_EQ(view.undoList.GetRedoCount(), 0);
    EXPECT_EQ(rows().GetSelected(), 3);
    // Three runs, then the steps of the clicks (the bare Undo above counts none).
    EXPECT_EQ(view.modifiedSteps, 3 - 2 + 3);
}

TEST_F(HistoryRowsTest, TrimmingKeepsTheInitialStateOnTop) {
    GetUndoSettings().undoRedoBuffer = 1;
    view.window.rows.Rebuild(view.undoList);
    // The setting of 1 holds one command of 600 * 1024 bytes but not two, so running b drops a.
    // The row taken out is row 1, since row 0 has to stay.
    Run("a", 600 * 1024);
    Run("b", 600 * 1024);
    EXPECT_EQ(Names(), (std::vector<std::string>{"（初期状態）", "b"}));
    EXPECT_EQ(rows().GetSelected(), 1);
    EXPECT_EQ(rows().GetText(1, CHistoryRows::kSize), "600KB");
    RunHistorySteps(view, rows().StepsTo(0));
    EXPECT_EQ(rows().GetSelected(), 0);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
}

TEST_F(HistoryRowsTest, CancelledMergeDropsTheCurrentRow) {
    // A change that undoes whatever came before it.
    struct Cancelling : NamedCommand, CUndoRedoCommandOptimize {
        using NamedCommand::NamedCommand;
        // Answers yes to whatever command came last, here b. Both b and the new c vanish, which
        // leaves a as row 1.
        bool CancelsOut(const CUndoRedoCommand&) const override { return true; }
    };
    GetUndoSettings().optChangeEditObj = true;
    view.window.rows.Rebuild(view.undoList);
    Run("a");
    Run("b");
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<Cancelling>(&view, "c"), true));
    EXPECT_EQ(Names(), (std::vector<std::string>{"（初期状態）", "a"}));
    EXPECT_EQ(rows().GetSelected(), 1);
}

// A change that merges into an edit change before it drops the undone rows
// with their commands, as a cancelling one does: no row keeps a freed command.
TEST_F(HistoryRowsTest, AMergeAfterAnUndoDropsTheUndoneRows) {
    struct Merging : NamedCommand, CUndoRedoCommandOptimize {
        Merging(IUndoRedoView* view, std::string name, bool cancels)
            : NamedCommand(view, std::move(name)), cancels(cancels) {}
        bool CancelsOut(const CUndoRedoCommand& last) const override {
            return cancels && dynamic_cast<const Merging*>(&last);
        }
        // Claims the merge without changing the older command, which stays in the list in place of
        // both.
        bool MergeWith(CUndoRedoCommand& last) override { return dynamic_cast<Merging*>(&last) != nullptr; }
        bool cancels;
    };
    GetUndoSettings().optChangeEditObj = true;
    for (const bool cancels : {false, true}) {
        SCOPED_TRACE(cancels ? "cancelled out" : "merged");
        RowsView own;
        own.window.rows.Rebuild(own.undoList);
        ASSERT_TRUE(own.undoList.Execute(std::make_unique<Merging>(&own, "edit layer", false), true));
        ASSERT_TRUE(own.undoList.Execute(std::make_unique<NamedCommand>(&own, "描画"), true));
        // The undo makes the first edit layer the newest done command, the one the next can merge
        // with, and leaves 描画 as a redo row: three rows in all.
        ASSERT_TRUE(own.undoList.Undo());
        ASSERT_EQ(own.window.rows.GetCount(), 3);
        ASSERT_TRUE(own.undoList.Execute(std::make_unique<Merging>(&own, "edit layer", cancels), true));
        EXPECT_EQ(own.undoList.GetRedoCount(), 0);
        // The expected rows come from the lists themselves: initial state and edit layer after a
        // merge, the initial state alone after a cancel. Pointers are compared, as names would not
        // reveal a row left on a freed command.
        CHistoryRows rebuilt;
        rebuilt.Rebuild(own.undoList);
        ASSERT_EQ(own.window.rows.GetCount(), rebuilt.GetCount());
        EXPECT_EQ(own.window.rows.GetSelected(), rebuilt.GetSelected());
        for (int i = 0; i < rebuilt.GetCount(); ++i)
            EXPECT_EQ(own.window.rows.GetRow(i).command, rebuilt.GetRow(i).command) << i;
    }
}

TEST_F(HistoryRowsTest, TextsOfACommandRow) {
    view.window.rows.Rebuild(view.undoList);
    Run("描画", 1025);
    EXPECT_TRUE(std::regex_match(rows().GetText(1, CHistoryRows::kTime), std::regex(R"(\d\d:\d\d:\d\d)")));
    // Sizes round up to whole kilobytes: 1025 bytes show as 2KB, 1024 as 1KB and 0 as 0KB.
    EXPECT_EQ(rows().GetText(1, CHistoryRows::kSize), "2KB");
    CUndoRedoCommand* command = rows().GetRow(1).command;
    command->SetComment("メモ");
    EXPECT_EQ(rows().GetText(1, CHistoryRows::kComment), "メモ");
    command->SetComment("");
    EXPECT_EQ(rows().GetText(1, CHistoryRows::kComment), "");
    NamedCommand small(&view, "x", 1024), none(&view, "x", 0);
    EXPECT_EQ(CHistoryRows::SizeText(small), "1KB");
    EXPECT_EQ(CHistoryRows::SizeText(none), "0KB");
}

TEST_F(HistoryRowsTest, UndoingPastTheFirstRowClearsTheSelection) {
    view.window.rows.Rebuild(view.undoList);
    // Called directly with nothing to undo, so the selection goes from 0 to -1. With no row
    // selected, StepsTo answers 0 even for a row that exists.
    view.window.rows.OnUndone();
    EXPECT_EQ(rows().GetSelected(), -1);
    EXPECT_EQ(rows().StepsTo(0), 0);
    view.window.rows.Clear();
    EXPECT_EQ(rows().GetCount(), 0);
    view.window.rows.RemoveOldest();
    EXPECT_EQ(rows().GetCount(), 0);
}

}  // namespace

// A value still being typed when a row is clicked: recorded first, as the
// newest step and row, then the click lands on the row it was given for. A
// redo row is gone once the value is recorded: nothing moves.
struct ClickCase {
    const char* name;
    int row;                          // of the rows init, a, b, c (c current) before the value is recorded
    std::vector<std::string> undone;  // the undo list afterwards, oldest first
    int selected;
};

class HistoryClickTest : public HistoryRowsTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(HistoryClickTest, TheTypedValueIsItsOwnRowBeforeTheClickMoves) {
    view.window.rows.Rebuild(view.undoList);
    for (const char* name : {"a", "b", "c", "d"}) Run(name);
    // Leaves c current at row 3 and d as the redo row 4.
    view.undoList.Undo();
    bool typing = true;
    const COpenEditsSubscription typed([&] {
        // The exchange clears the flag before Run starts, so the value is recorded once even if
        // the callback is called again.
        if (std::exchange(typing, false)) Run("typed");
    });
    // Recording drops d and puts typed at row 4. Row 1 is then 1 - 4 = -3 steps away, where
    // counting before the recording would give -2 and stop at b.
    GoToHistoryRow(view, rows(), GetParam().row);
    EXPECT_FALSE(typing);
    std::vector<std::string> undone;
    // Index 0 is the newest undo command, so counting down lists the oldest first.
    for (int n = view.undoList.GetUndoCount() - 1; n >= 0; --n)
        undone.push_back(view.undoList.GetUndoCommand(n)->GetName());
    EXPECT_EQ(undone, GetParam().undone);
    EXPECT_EQ(rows().GetSelected(), GetParam().selected);
    CHistoryRows fresh;
    fresh.Rebuild(view.undoList);
    ASSERT_EQ(fresh.GetCount(), rows().GetCount());
    for (int i = 0; i < fresh.GetCount(); ++i) EXPECT_EQ(fresh.GetRow(i).command, rows().GetRow(i).command) << i;
    EXPECT_EQ(fresh.GetSelected(), rows().GetSelected());
    // The value is the last step: redone to the end, one undo takes back the value only.
    while (view.undoList.GetRedoCount() > 0) view.undoList.Redo();
    EXPECT_EQ(view.undoList.GetUndoCommand(0)->GetName(), "typed");
}

INSTANTIATE_TEST_SUITE_P(Rows, HistoryClickTest,
                         testing::Values(ClickCase{"TwoStepsBack", 1, {"a"}, 1}, ClickCase{"FirstRow", 0, {}, 0},
                                         ClickCase{"OneStepBack", 2, {"a", "b"}, 2},
                                         ClickCase{"RedoRow", 4, {"a", "b", "c", "typed"}, 4}),
                         [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });
