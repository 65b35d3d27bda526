// The capture undo history: budget, discarded redo, refused and throwing
// commands, menu and status texts, and the refresh host.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "RecordingHost.h"
#include "capture/CCaptureBaseData.h"
#include "capture/CCaptureCommand.h"
#include "capture/CCaptureCommandList.h"
#include "capture/ICaptureHost.h"
#include "core/CBaseDataPtrArray.h"
#include "undo/CUndoRedoList.h"

namespace {

// Drives the capture undo history with a scripted command that succeeds, refuses or throws on
// demand, logs its calls and counts its own deletion. Run hands a new command to the list and
// checks the reported change count, while two recording hosts collect message boxes, status texts
// and view refreshes. The fixture sets the undo budget before each test and puts the default
// settings back afterwards. The last tests do without the fixture and check a document's modified
// mark and a command's selection snapshot.
constexpr int64_t kMB = 1048576;

struct Log {
    std::vector<std::string> calls;
    int deleted = 0;
};

class RecordingCaptureHost : public ICaptureHost {
public:
    // Registers itself and keeps the host that was there; the destructor puts that one back, so
    // nested hosts must be destroyed in reverse order of creation.
    RecordingCaptureHost() { m_previous = SetCaptureHost(this); }
    ~RecordingCaptureHost() override { SetCaptureHost(m_previous); }
    void UpdateCaptureViews(uint8_t kind) override { kinds.push_back(kind); }
    CRuvo2View* OpenImageView(const std::string&) override { return nullptr; }
    std::vector<int> kinds;

private:
    ICaptureHost* m_previous = nullptr;
};

enum class Fault { none, refuse, refuseWithText, throwExecute, throwUndo, throwRedo };

class TestCommand : public CCaptureCommand {
public:
    TestCommand(Log& log, std::string name, int64_t size, Fault fault = Fault::none)
        : m_log(log), m_name(std::move(name)), m_size(size), m_fault(fault) {}
    // The tests never delete a command themselves, so this count proves that the list did.
    ~TestCommand() override { ++m_log.deleted; }

    // The call is logged before a fault strikes, but the views are refreshed only on success, so
    // kinds gets its 0, 2 or 3 just for completed calls.
    bool Execute() override {
        m_log.calls.push_back("exec " + m_name);
        if (m_fault == Fault::throwExecute) throw std::runtime_error("broken");
        if (m_fault == Fault::refuseWithText) CaptureErrorText() = "基準は変更されません。";
        if (m_fault == Fault::refuse || m_fault == Fault::refuseWithText) return false;
        UpdateViews(0);
        return true;
    }
    void Undo() override {
        m_log.calls.push_back("undo " + m_name);
        if (m_fault == Fault::throwUndo) throw std::runtime_error("broken");
        UpdateViews(2);
    }
    void Redo() override {
        m_log.calls.push_back("redo " + m_name);
        if (m_fault == Fault::throwRedo) throw std::runtime_error("broken");
        UpdateViews(3);
    }
    int64_t GetSize() const override { return m_size; }
    std::string GetName() const override { return m_name; }

private:
    Log& m_log;
    std::string m_name;
    int64_t m_size;
    Fault m_fault;
};

class CommandListTest : public ::testing::Test {
protected:
    void SetUp() override { GetUndoSettings().undoRedoBuffer = 10; }
    void TearDown() override { GetUndoSettings() = UndoSettings(); }

    bool Run(const std::string& name, int64_t size, Fault fault = Fault::none, bool showError = true) {
        // Starts at -1, which is never an expected result, so a count that Execute leaves unset
        // fails the check below.
        int changes = -1;
        const bool done = list.Execute(new TestCommand(log, name, size, fault), showError, &changes);
        EXPECT_EQ(changes, done ? 1 : 0);
        return done;
    }

    RecordingHost host;
    RecordingCaptureHost captureHost;
    // Declared before list and so destroyed after it: commands still in the history write to the
    // log from their destructors.
    Log log;
    CCaptureCommandList list;
};

TEST_F(CommandListTest, BudgetKeepsOneOversizedCommandUntilTheNext) {
    ASSERT_TRUE(Run("big", 20 * kMB));
    EXPECT_EQ(list.GetUndoCount(), 1u);
    EXPECT_EQ(list.GetTotalSize(), 20 * kMB);
    // 20 MB alone stays although the buffer is 10. Adding 1 MB would make 21 MB, so the older
    // command is deleted and only 1 MB remains.
    ASSERT_TRUE(Run("small", 1 * kMB));
    EXPECT_EQ(list.GetUndoCount(), 1u);
    EXPECT_EQ(list.GetTotalSize(), 1 * kMB);
    EXPECT_EQ(log.deleted, 1);
    EXPECT_EQ(list.GetUndoMenuText(), "元に戻す(&U) - small");
}

TEST_F(CommandListTest, ExecutingAfterTwoUndosDropsBoth) {
    Run("a", 100);
    Run("b", 200);
    Run("c", 400);
    // Undo takes c, then b, which makes b the next redo. Executing d deletes both, and the total
    // of 100 + 800 = 900 shows that a and d are left.
    EXPECT_TRUE(list.Undo());
    EXPECT_TRUE(list.Undo());
    EXPECT_EQ(list.GetRedoMenuText(), "やり直す(&R) - b");
    EXPECT_EQ(host.statusTexts.back(), "元に戻しました。 - b");
    Run("d", 800);
    EXPECT_EQ(list.GetRedoCount(), 0u);
    EXPECT_EQ(log.deleted, 2);
    EXPECT_EQ(list.GetTotalSize(), 900);
    EXPECT_EQ(captureHost.kinds, (std::vector<int>{0, 0, 0, 2, 2, 0}));
}

TEST_F(CommandListTest, EmptyHistoryTextsAndUndoLeaveStatusAlone) {
    EXPECT_EQ(list.GetUndoMenuText(), "元に戻す(&U)");
    EXPECT_EQ(list.GetRedoMenuText(), "やり直す(&R)");
    EXPECT_FALSE(list.Undo());
    EXPECT_FALSE(list.Redo());
    EXPECT_TRUE(host.statusTexts.empty());
    EXPECT_FALSE(list.IsUsed());
}

TEST_F(CommandListTest, RefusedCommandsAreDeletedAndShowOnlyAReason) {
    EXPECT_FALSE(Run("quiet", 10, Fault::refuse, true));
    EXPECT_TRUE(host.boxes.empty());
    // A box needs both a reason text and showError: the call above has no text, this one passes
    // false, and the next has both.
    EXPECT_FALSE(Run("why", 10, Fault::refuseWithText, false));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_FALSE(Run("why", 10, Fault::refuseWithText, true));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "基準は変更されません。");
    EXPECT_EQ(log.deleted, 3);
    EXPECT_EQ(list.GetUndoCount(), 0u);
    // Refused attempts alone already count as use.
    EXPECT_TRUE(list.IsUsed());
    EXPECT_FALSE(list.Execute(nullptr, true));
}

TEST_F(CommandListTest, ThrowingExecuteIsReportedAndDiscarded) {
    Run("keep", 10);
    EXPECT_FALSE(Run("壊れた", 10, Fault::throwExecute));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "コマンド「壊れた」を実行中に例外が発生しました。\n\nお手数ですが、再現手順などをご報告いただけますと幸い"
              "です。");
    EXPECT_EQ(list.GetUndoCount(), 1u);
    EXPECT_EQ(log.deleted, 1);
    EXPECT_EQ(list.GetTotalSize(), 10);
}

TEST_F(CommandListTest, ThrowingUndoDeletesTheCommandClearsRedoAndKeepsTheDocumentModified) {
    CCaptureBaseData document;
    CCaptureCommandList& history = document.GetCommandList();
    int changes = 0;
    history.Execute(new TestCommand(log, "a", 10), true, &changes);
    document.AddChange(changes);
    history.Execute(new TestCommand(log, "bad", 20, Fault::throwUndo), true, &changes);
    document.AddChange(changes);
    history.Execute(new TestCommand(log, "c", 40), true, &changes);
    document.AddChange(changes);
    document.ClearModified();  // saved with all three applied
    // Undoing c moves it to the redo list. When bad then throws, it is deleted together with c,
    // whose redo relies on the state bad had produced; of 10 + 20 + 40 only 10 remains.
    ASSERT_TRUE(history.Undo());
    document.AddChange(-1);
    EXPECT_FALSE(history.Undo());  // "bad" throws
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("コマンド「bad」をアンドゥ中に例外が発生しました。"), std::string::npos);
    EXPECT_EQ(history.GetRedoCount(), 0u);  // "c" no longer fits
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(log.deleted, 2);
    EXPECT_EQ(history.GetTotalSize(), 10);
    document.AddChange(1);  // back at counter 0, yet not the saved state
    EXPECT_TRUE(document.IsModified());
    document.SetName("a.anm");
    EXPECT_EQ(document.GetTitle(true), "a.anm *");
    document.ClearModified();
    EXPECT_FALSE(document.IsModified());
}

TEST_F(CommandListTest, ThrowingRedoClearsTheUndoList) {
    Run("a", 10);
    Run("bad", 20, Fault::throwRedo);
    list.Undo();
    // The failed redo leaves a state that a's undo was not made for, so a goes too and the total
    // falls to 0.
    EXPECT_FALSE(list.Redo());
    EXPECT_NE(host.boxes.back().text.find("コマンド「bad」をリドゥ中に例外が発生しました。"), std::string::npos);
    EXPECT_EQ(list.GetUndoCount(), 0u);
    EXPECT_EQ(list.GetRedoCount(), 0u);
    EXPECT_EQ(list.GetTotalSize(), 0);
    EXPECT_TRUE(list.IsDamaged());
}

TEST(CaptureBaseDataTitle, ModifiedMarkFollowsTheCounter) {
    CCaptureBaseData document;
    document.SetName("x.anm");
    EXPECT_EQ(document.GetTitle(true), "x.anm");
    EXPECT_TRUE(document.AddChange(-1));  // one undo after saving
    EXPECT_EQ(document.GetTitle(true), "x.anm *");
    EXPECT_EQ(document.GetTitle(false), "x.anm");
    // The result tells whether the modified state flipped, not what it is: going from -1 to 1
    // stays modified and gives false, going from 1 to 0 gives true.
    EXPECT_FALSE(document.AddChange(2));
    EXPECT_TRUE(document.AddChange(-1));
}

class Element : public CBaseData {};

class SelectionCommand : public CCaptureCommand {
public:
    explicit SelectionCommand(CBaseDataPtrArray& array) : m_array(array) {}
    CBaseDataPtrArray* GetTargetArray() override { return &m_array; }

private:
    CBaseDataPtrArray& m_array;
};

TEST(CaptureCommandSelection, SnapshotComesBackInsideTheArray) {
    CBaseDataPtrArray array;
    for (int i = 0; i < 4; ++i) array.InsertElement(i, new Element, true, true);
    array.GetAt(1)->SetSelected(true);
    array.GetAt(3)->SetSelected(true);
    array.ClearCurrent();
    array.SetCurrentIndex(3);
    SelectionCommand command(array);
    command.SaveSelection();
    EXPECT_GT(command.GetSelectionSize(), 0);
    array.ClearCurrent();
    array.DeselectAll();
    array.SetCurrentIndex(0);
    // The snapshot goes by index: 1 and 3 were selected and 3 was current. With three elements
    // left, 3 is out of range, so nothing becomes current, and the old element 3, now at index 2,
    // stays unselected.
    array.RemoveElement(2, true);  // the array shrank: index 3 is gone
    command.RestoreSelection(true);
    EXPECT_FALSE(command.HasSelection());
    EXPECT_EQ(array.GetCurrentIndex(), -1);
    EXPECT_FALSE(array.GetAt(0)->IsSelected());
    EXPECT_TRUE(array.GetAt(1)->IsSelected());
    EXPECT_EQ(array.GetSelectedCount(), 1);
}

}  // namespace
