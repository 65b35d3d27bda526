// Undo and redo as the view's commands: the document's step count follows
// them, so the modified state is right across a save, and a step that throws
// leaves the document modified.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ViewHarness.h"
#include "undo/CUndoRedoCommand.h"

namespace {

class StepCommand : public CUndoRedoCommand {
public:
    StepCommand(IUndoRedoView* view, bool throwsOnUndo) : CUndoRedoCommand(view), m_throws(throwsOnUndo) {}
    bool Execute() override { return true; }
    void Undo() override {
        if (m_throws) throw std::runtime_error("undo");
    }
    void Redo() override {}
    std::string GetName() const override { return "step"; }
    int64_t GetSize(bool) override { return 1; }

private:
    bool m_throws;
};

using ViewUndoCommands = ViewTest;

TEST_F(ViewUndoCommands, ModifiedStateFollowsUndoAndRedoAcrossASave) {
    HarnessView& v = Open();
    CUndoRedoList& list = v.view.GetUndoRedoList();
    ASSERT_TRUE(list.Execute(std::make_unique<StepCommand>(&v.view, false), true));
    ASSERT_TRUE(v.document.IsModified());
    v.document.SetModifiedStep(false, 0);  // saved here

    EXPECT_TRUE(v.view.OnCommand(CRuvo2View::ID_EDIT_UNDO));
    EXPECT_TRUE(v.document.IsModified()) << "undone past the save";
    EXPECT_TRUE(v.view.OnCommand(CRuvo2View::ID_EDIT_REDO));
    EXPECT_FALSE(v.document.IsModified()) << "back at the saved state";
}

TEST_F(ViewUndoCommands, AStepThatThrowsLeavesTheDocumentModified) {
    HarnessView& v = Open();
    CUndoRedoList& list = v.view.GetUndoRedoList();
    ASSERT_TRUE(list.Execute(std::make_unique<StepCommand>(&v.view, true), true));
    ASSERT_EQ(list.GetUndoCount(), 1);
    // Counted once, the failed undo would land exactly on the unmodified state.
    EXPECT_TRUE(v.view.OnCommand(CRuvo2View::ID_EDIT_UNDO));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(list.GetUndoCount(), 0);
    EXPECT_EQ(list.GetRedoCount(), 0);
    EXPECT_TRUE(v.document.IsModified());
}

}  // namespace
