// The view's file-menu commands through a scripted dialog host: which items
// are enabled, the frame checks, the order of dialog, tool and export, and
// repeating the last export.
#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "core/CPage.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CommandRoad.h"
#include "platform/CCmdUI.h"
#include "undo/IUndoRedoView.h"
#include "view/ExportCommands.h"

namespace {

using namespace ExportCommandId;

// Records only the enabled state. It starts as true, so a false result proves that the handler
// disabled the item.
struct ItemUI : CCmdUI {
    explicit ItemUI(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    bool enabled = true;
};

// Plays the dialogs and exports without showing or writing anything. Calls are logged as text in
// the order they arrive, so one comparison checks both which steps ran and their sequence. The
// answer and result fields decide whether the user confirms the dialog and whether the export
// succeeds.
struct ScriptedHost : IViewDialogHost {
    bool HasExportDialog() const override { return true; }
    bool ShowExportDialog(CRuvo2View& view, const ExportDialogRequest& request) override {
        log.push_back("dialog " + std::to_string(request.kind) + (request.gifOnly ? " gif" : ""));
        last = request;
        // Only a confirmed dialog stores its kind in the document's export option. That stored
        // kind is what the repeat command goes by later, so a cancelled dialog leaves nothing new
        // to repeat.
        if (answer) view.GetData().GetExportOption().m_kind = request.kind;
        return answer;
    }
    bool RunExport(CRuvo2View&, int kind) override {
        // The count is forced into the entry, so an export logs "finishes 0" even in tests that
        // have no probe tool.
        log.push_back("export " + std::to_string(kind) + Finishes(true));
        return result;
    }
    void ReportExport(CRuvo2View&, bool success) override { log.push_back(success ? "report ok" : "report failed"); }
    void UpdateRepeatExport(CRuvo2View& view, CCmdUI& ui) override {
        // Repeat needs both an existing export option and a kind other than 0; a document that has
        // never been exported may have no option at all.
        ui.Enable(view.GetData().FindExportOption() && view.GetData().FindExportOption()->m_kind != 0);
    }
    bool HasIconExportDialog() const override { return true; }
    void ShowIconExportDialog(CRuvo2View&) override { log.push_back("icon" + Finishes()); }
    bool HasPrintDialog() const override { return print; }
    void ShowPrintDialog(CRuvo2View&) override { log.push_back("print" + Finishes()); }
    // The tool's finishes and, with a preview, the first pixel of every view's edit layer.
    std::string Finishes(bool always = false) const {
        if (!shared && !always) return {};
        std::string text = " finishes " + std::to_string(shared ? shared->finishes : 0);
        if (!shared || !shared->preview) return text;
        text += " pixels";
        for (int i = 0; i < GetViewManager()->GetViewCount(); ++i)
            text +=
                " " + std::to_string(GetViewManager()->GetView(i)->GetImageEditor()->GetEditLayer()->GetPixels()[0]);
        return text;
    }
    void OpenFolder(const std::string& folder) override { log.push_back("open " + folder); }

    std::vector<std::string> log;
    ExportDialogRequest last;
    bool answer = true;
    bool result = true;
    bool print = false;
    // The same state object the probe tool holds, so the host can read the tool's counters and
    // preview. It stays null in tests without such a tool.
    std::shared_ptr<ProbeTool::Shared> shared;
};

// Installs the scripted host for the length of one test and puts the earlier one back before the
// base teardown, since the scripted host is a member and dies with the fixture.
class ExportMenu : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        previous = SetViewDialogHost(&dialogs);
    }
    void TearDown() override {
        SetViewDialogHost(previous);
        ViewTest::TearDown();
    }
    bool Enabled(HarnessView& v, int id) {
        ItemUI ui(id);
        EXPECT_TRUE(v.view.OnUpdateCommand(ui)) << id;
        return ui.enabled;
    }

    ScriptedHost dialogs;
    IViewDialogHost* previous = nullptr;
};

TEST_F(ExportMenu, ItemsNeedTheirDialogsTheSelectionAndAPath) {
    HarnessView& v = Open();
    EXPECT_TRUE(Enabled(v, kMerged));
    EXPECT_FALSE(Enabled(v, kMergedSelection)) << "no selection";
    EXPECT_FALSE(Enabled(v, kPrint)) << "no print dialog yet";
    dialogs.print = true;
    EXPECT_TRUE(Enabled(v, kPrint));
    EXPECT_FALSE(Enabled(v, kOpenFolder));
    EXPECT_FALSE(Enabled(v, kRepeat));
    // The folder comes from the document's path, so the item is disabled until there is one. The
    // log then shows the path without the file name.
    v.document.SetPathName("/tmp/work/a.r2");
    EXPECT_TRUE(Enabled(v, kOpenFolder));
    ASSERT_TRUE(v.view.OnCommand(kOpenFolder));
    ASSERT_TRUE(v.view.OnCommand(kIcon));
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"open /tmp/work", "icon"}));

    // With no host there is nothing to show a dialog, so the export items go disabled too, not
    // just print.
    SetViewDialogHost(nullptr);
    EXPECT_FALSE(Enabled(v, kMerged));
    EXPECT_FALSE(Enabled(v, kIcon));
}

TEST_F(ExportMenu, NoAnimationLayersShowsOnlyTheMessage) {
    HarnessView& v = Open();
    // Taking the layer out of the animation leaves no frame. The check comes before the dialog, so
    // the dialog log stays empty and the message goes to the message box host of the base fixture.
    v.Layer(0).GetFrame().SetUse(0);
    ASSERT_TRUE(v.view.OnCommand(kLayerGif));
    EXPECT_TRUE(dialogs.log.empty());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "アニメーションとして使用するレイヤが１つも有りません。");
}

TEST_F(ExportMenu, PageGifIsRepeatedWithItsDialog) {
    HarnessView& v = Open();
    ASSERT_GT(v.Data().CountUsedFramePages(), 0);
    ASSERT_TRUE(v.view.OnCommand(kPageGif));
    EXPECT_TRUE(Enabled(v, kRepeat));
    ASSERT_TRUE(v.view.OnCommand(kRepeat));
    // Repeating goes through the whole sequence again, dialog included, so the log holds the same
    // three entries twice. The second dialog is still limited to GIF.
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"dialog 302 gif", "export 302 finishes 0", "report ok",
                                                     "dialog 302 gif", "export 302 finishes 0", "report ok"}));
    EXPECT_EQ(RepeatCommandOfKind(201), kLayersNumbered);
    // A kind without a command gives 0, which is no command id.
    EXPECT_EQ(RepeatCommandOfKind(999), 0);
}

// The repeat runs the last export's command on the command road, which asks
// its rule: the merged selection's export, once the selection is gone, does
// nothing; for the active view the main frame's road takes it.
TEST_F(ExportMenu, RepeatTakesTheRepeatedCommandsRoadAndRule) {
    HarnessView& v = Open();
    // The kind is set directly, as if a selection had been exported earlier. Repeat is then
    // enabled although the command it leads to is not, so the rule has to be asked again when it
    // runs.
    v.Data().GetExportOption().m_kind = 204;
    ASSERT_EQ(RepeatCommandOfKind(204), kMergedSelection);
    ASSERT_TRUE(Enabled(v, kRepeat));
    ASSERT_FALSE(Enabled(v, kMergedSelection));
    ASSERT_TRUE(v.view.OnCommand(kRepeat));
    EXPECT_TRUE(dialogs.log.empty()) << "no selection, no dialog";

    ASSERT_EQ(GetActiveUndoRedoView(), &v.view);
    std::vector<int> road;
    // The road records the id and returns true to claim it, so the view does not go on to run the
    // export itself. The function refers to a local list and is removed as soon as the command has
    // run.
    SetCommandRoad([&road](int id) {
        road.push_back(id);
        return true;
    });
    ASSERT_TRUE(v.view.OnCommand(kRepeat));
    SetCommandRoad({});
    EXPECT_EQ(road, std::vector<int>{kMergedSelection});
    EXPECT_TRUE(dialogs.log.empty());
}

// A tool's preview over pixel (0, 0): 9 shown, 3 beneath.
void ShowProbePreview(ScriptedHost& dialogs, HarnessView& v) {
    // The shared state must already be set in the host, since it is used here without a check. The
    // pixel is written by hand to match what the tool claims to be showing.
    dialogs.shared->preview = true;
    dialogs.shared->beneath = 3;
    v.Layer(0).GetPixels()[0] = 9;
}

TEST_F(ExportMenu, SheetGetsItsFramesAndReadsThePictureWithoutTheToolsPreview) {
    HarnessView& v = Open("a", 20, 10);
    dialogs.shared = std::make_shared<ProbeTool::Shared>();
    // Unfinished work gives the tool something to finish, so the count of 0 in the log shows that
    // the export left it alone.
    dialogs.shared->unfinished = true;
    manager->SetTool(std::make_unique<ProbeTool>(dialogs.shared), false);
    ShowProbePreview(dialogs, v);
    ASSERT_TRUE(v.view.OnCommand(kLayerSheet));
    EXPECT_EQ(dialogs.last.cellSize, CSize(20, 10));
    EXPECT_EQ(dialogs.last.frames, 1);
    // Entry 0 is the dialog and entry 1 the export. The export reads 3, the pixel beneath the
    // preview, and the 9 is back once the command returns.
    EXPECT_EQ(dialogs.log[1], "export 202 finishes 0 pixels 3");
    EXPECT_EQ(v.Layer(0).GetPixels()[0], 9) << "the preview is back and the tool goes on";
}

// Print and the icon export stay open over the user's input: no preview is
// set aside across them (each of their reads sets them aside itself), and
// the tool is not finished.
TEST_F(ExportMenu, PrintAndIconExportHoldNoSetAsideAcrossTheirDialogs) {
    HarnessView& first = Open();
    HarnessView& other = Open("b");
    dialogs.print = true;
    dialogs.shared = std::make_shared<ProbeTool::Shared>();
    manager->SetTool(std::make_unique<ProbeTool>(dialogs.shared), false);
    dialogs.shared->unfinished = true;
    // Both views get a preview, so the two numbers in a log entry show that neither the view that
    // runs the command nor the other one was touched.
    ShowProbePreview(dialogs, first);
    ShowProbePreview(dialogs, other);
    ASSERT_TRUE(other.view.OnCommand(kPrint));
    ASSERT_TRUE(other.view.OnCommand(kIcon));
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"print finishes 0 pixels 9 9", "icon finishes 0 pixels 9 9"}));
    EXPECT_EQ(first.Layer(0).GetPixels()[0], 9);
    EXPECT_EQ(other.Layer(0).GetPixels()[0], 9);
}

TEST_F(ExportMenu, PageSheetCellIsTheFrameBoundsOfTheUsedPages) {
    HarnessView& v = Open("a", 20, 10);
    ASSERT_TRUE(v.Data().InsertNewPage(1, 30, 8));
    ASSERT_TRUE(v.Data().InsertNewPage(2, 40, 40));
    // The first page covers x 0 to 20 and y 0 to 10. The second, 30 by 8 moved to (5, -4), covers
    // x 5 to 35 and y -4 to 4. Their union is 35 wide and 14 high; the unused 40 by 40 page would
    // have made it larger.
    v.Data().GetPage(1)->GetFrame().GetDestX().SetValue(5);
    v.Data().GetPage(1)->GetFrame().GetDestY().SetValue(-4);
    v.Data().GetPage(2)->GetFrame().SetUse(0);  // unused pages add nothing
    ASSERT_TRUE(v.view.OnCommand(kPageSheet));
    EXPECT_EQ(dialogs.last.cellSize, CSize(35, 14)) << "x 0..35, y -4..10";
    EXPECT_EQ(dialogs.last.frames, 2);
}

TEST_F(ExportMenu, CancelExportsNothingAndEveryExportReportsOnceItIsOver) {
    HarnessView& v = Open();
    dialogs.answer = false;
    ASSERT_TRUE(v.view.OnCommand(kMerged));
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"dialog 200"}));
    dialogs.answer = true;
    // A failed export is still reported, and the report comes after the export. The two commands
    // run one after the other to show that each gets its own report.
    dialogs.result = false;
    dialogs.log.clear();
    ASSERT_TRUE(v.view.OnCommand(kPagesNumbered));
    ASSERT_TRUE(v.view.OnCommand(kMerged));
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"dialog 300", "export 300 finishes 0", "report failed",
                                                     "dialog 200", "export 200 finishes 0", "report failed"}));
}

TEST(DocumentFolderTest, PathWithoutItsFileName) {
    EXPECT_EQ(DocumentFolder("/home/u/pic/a.png"), "/home/u/pic");
    // A file in the root keeps the slash as its folder, while a name without any slash has no
    // folder and gives an empty string.
    EXPECT_EQ(DocumentFolder("/a.png"), "/");
    EXPECT_EQ(DocumentFolder("a.png"), "");
    EXPECT_EQ(DocumentFolder(""), "");
}

// Stands in for the capture windows and takes two different ways to a disabled item: 33999 is
// disabled through the item itself, while 34015 is first enabled and then answered with false,
// which the view must turn into disabled.
struct CaptureWindows : ICaptureExportWindows {
    bool UpdateCaptureExportCommand(CCmdUI& ui) override {
        updates.push_back(int(ui.m_nID));
        ui.Enable(ui.m_nID != 33999);
        return ui.m_nID != 34015;  // as if the capture-group window had gone
    }
    void RunCaptureExportCommand(int id) override { runs.push_back(id); }
    std::vector<int> updates, runs;
};

TEST_F(ExportMenu, CaptureExportItemsBelongToTheCaptureWindows) {
    HarnessView& v = Open();
    // Without capture windows the item is disabled, and running it is still claimed by the view
    // but has no effect.
    EXPECT_FALSE(Enabled(v, 33724)) << "no capture window";
    EXPECT_TRUE(v.view.OnCommand(33724));
    CaptureWindows windows;
    ICaptureExportWindows* before = SetCaptureExportWindows(&windows);
    EXPECT_TRUE(Enabled(v, 33777));
    EXPECT_FALSE(Enabled(v, 33999));
    EXPECT_FALSE(Enabled(v, 34015));
    // The id asked about before the windows were installed is absent, and the others arrive once
    // each in the order asked.
    EXPECT_EQ(windows.updates, (std::vector<int>{33777, 33999, 34015}));
    ASSERT_TRUE(v.view.OnCommand(34017));
    ASSERT_TRUE(v.view.OnCommand(34000));
    EXPECT_EQ(windows.runs, (std::vector<int>{34017, 34000}));
    EXPECT_TRUE(dialogs.log.empty()) << "the view's own exports are not run";
    // The windows object is local to the test, so the earlier pointer is put back before it goes
    // out of scope.
    SetCaptureExportWindows(before);
}

}  // namespace
