// Automatic backups: timers, names, "only when changed" and failures, with a
// fixed clock and the timer fired by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ViewHarness.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CSerializerImageRuvo2.h"
#include "core/PathFunctions.h"
#include "engine/CPaletteEditor.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoList.h"
#include "view/CBackupManager.h"
#include "view/CImageToolDrawPolygon.h"
#include "view/CImageToolStamp.h"
#include "view/CStampShareInfo.h"
#include "view/ImageToolFactory.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own CBackupManager and folder. The timer is fired by hand and the clock
// stands still, so the file names and the files on disk can be compared exactly.
class Backups : public ViewTest {
protected:
    // The base class must be set up first, because manager, shell and dir come from it. The folder
    // is created here because a backup into a folder that doesn't exist fails.
    void SetUp() override {
        ViewTest::SetUp();
        StartRegistry();
        backups = std::make_unique<CBackupManager>(*manager);
        // tm_year counts from 1900 and tm_mon from 0, so this is 31 January 2024, 09:05, which
        // dated names show as 20240131_0905.
        backups->SetClock([] {
            std::tm t{};
            t.tm_year = 2024 - 1900;
            t.tm_mon = 0;
            t.tm_mday = 31;
            t.tm_hour = 9;
            t.tm_min = 5;
            return t;
        });
        shell.services.backups = backups.get();
        folder = dir.File("backups");
        fs::create_directories(folder);
    }
    // shell.services holds a plain pointer to the backup manager, so the views are closed while
    // the manager still exists, and only then is it destroyed.
    void TearDown() override {
        views.clear();
        backups.reset();
        ViewTest::TearDown();
    }
    // Changes the settings in place through the reference. It arms no timer itself: views opened
    // afterwards get theirs on opening, views already open through ArmAllTimers.
    void Enable(uint8_t nameMode = 0, bool dataChanged = false) {
        BackupSettings& s = backups->GetSettings();
        s.enabled = true;
        s.nameMode = nameMode;
        s.saveFolder = folder;
        s.dataChanged = dataChanged;
    }
    // Calls the timer handler directly, whether or not the window has the timer armed, so a test
    // can also send a tick that comes too late.
    static void Fire(HarnessView& v) { v.view.OnTimer(CBackupManager::kTimerId); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<CBackupManager> backups;
    // Handed to the manager as the save folder by Enable. Tests that run several cases empty it
    // between them.
    std::string folder;
};

// Sets one pixel; undo puts the old value back.
class PixelCommand : public CUndoRedoCommand {
public:
    // Keeps a reference to the layer, so the command must not outlive the document whose history
    // holds it.
    PixelCommand(CLayer& layer, uint8_t value) : m_layer(layer), m_value(value) {}
    // The old value has to be read before the new one is written, since Undo has nothing else to
    // restore from.
    bool Execute() override {
        m_old = Pixel();
        Pixel() = m_value;
        return true;
    }
    void Undo() override { Pixel() = m_old; }
    void Redo() override { Pixel() = m_value; }

private:
    // Returns a reference into the layer's buffer, so the same helper reads and writes the pixel.
    uint8_t& Pixel() { return m_layer.GetPixels()[0]; }
    CLayer& m_layer;
    uint8_t m_value;
    uint8_t m_old = 0;
};

TEST_F(Backups, TimerFollowsTheSettings) {
    HarnessView& off = Open("off");
    EXPECT_EQ(off.window.timers.count(CBackupManager::kTimerId), 0u);
    Enable();
    backups->GetSettings().interval = 3;
    HarnessView& on = Open("on");
    // The interval is in minutes and the timer in milliseconds: 3 * 60000 = 180000.
    EXPECT_EQ(on.window.timers[CBackupManager::kTimerId], 180000u);
    // The first view was opened while backups were off and had no timer; this call gives it one
    // without reopening it.
    backups->ArmAllTimers();
    EXPECT_EQ(off.window.timers[CBackupManager::kTimerId], 180000u);
    backups->GetSettings().enabled = false;
    backups->ArmAllTimers();
    // Asks with count, because operator[] would add an entry for a timer that isn't there.
    EXPECT_TRUE(off.window.timers.empty() || !off.window.timers.count(CBackupManager::kTimerId));
    EXPECT_EQ(on.window.timers.count(CBackupManager::kTimerId), 0u);
    // A tick that arrives after backups were switched off must write nothing, so the handler has
    // to check the setting itself.
    Fire(on);
    EXPECT_TRUE(Files().empty());
}

TEST_F(Backups, SettingsLoadAndSave) {
    CIniFile ini("Config\\Backup.ini");
    ini.WriteBool("General", "Enable", true);
    ini.WriteInt("General", "Interval", 25);
    // False loads and true saves. The name mode was not written to the file, so it comes back as
    // 0.
    backups->LoadSaveSettings(false);
    EXPECT_TRUE(backups->GetSettings().enabled);
    EXPECT_EQ(backups->GetSettings().interval, 25);
    EXPECT_EQ(backups->GetSettings().nameMode, 0);
    backups->GetSettings().saveFolder = "/x";
    backups->LoadSaveSettings(true);
    EXPECT_EQ(ini.GetString("General", "SaveFolder"), "/x");
}

TEST_F(Backups, NameModesAndUntitledDocuments) {
    Enable(0);
    HarnessView& v = Open("無題1");
    // The path now decides the name: folder and extension are dropped, and sample.png is backed up
    // as sample.ruv.
    v.document.SetPathName("/somewhere/sample.png");
    Fire(v);
    // In mode 0 the second backup replaces the first, so only one file is expected.
    Fire(v);
    EXPECT_EQ(Files(), std::vector<std::string>{"sample.ruv"});
    EXPECT_EQ(host.statusTexts.back(), "バックアップしました - " + folder + "/sample.ruv");
    // Mode 1 adds the clock's date and time, so this backup lands beside the earlier sample.ruv
    // and doesn't replace it.
    backups->GetSettings().nameMode = 1;
    Fire(v);
    HarnessView& untitled = Open("無題2");
    Fire(untitled);
    // The order is by bytes: "." sorts before "_", and the UTF-8 bytes of the Japanese title come
    // after both.
    EXPECT_EQ(Files(), (std::vector<std::string>{"sample.ruv", "sample_20240131_0905.ruv", "無題2_20240131_0905.ruv"}));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Backups, OnlyWhenChangedComparesTheHistoryPosition) {
    Enable(0, true);
    HarnessView& v = Open("doc");
    const std::string path = folder + "/doc.ruv";
    CUndoRedoList& undo = v.view.GetUndoRedoList();
    // Removes the file as it reports it, so each check sees only what the last tick wrote.
    auto backedUp = [&] {
        const bool there = fs::exists(path);
        fs::remove(path);
        return there;
    };
    // Nothing has changed yet, but there is no earlier backup to compare with, so the first tick
    // writes one.
    Fire(v);
    EXPECT_TRUE(backedUp());
    Fire(v);
    EXPECT_FALSE(backedUp());
    ASSERT_TRUE(undo.Execute(std::make_unique<PixelCommand>(v.Layer(), 1), false));
    Fire(v);
    EXPECT_TRUE(backedUp());
    // Undo and redo end at the position of the last backup, so nothing is due although the pixel
    // was written twice.
    undo.Undo();
    undo.Redo();
    Fire(v);
    EXPECT_FALSE(backedUp()) << "undo + redo";
    undo.Undo();
    Fire(v);
    EXPECT_TRUE(backedUp()) << "one undo";
    // The last backup was made one step back. The new command moves the history forward again, now
    // with value 2 where the undone command had 1.
    ASSERT_TRUE(undo.Execute(std::make_unique<PixelCommand>(v.Layer(), 2), false));
    Fire(v);
    EXPECT_TRUE(backedUp()) << "undo + another command";
}

// The stamp's preview lives in the layer until the tool finishes: the
// backup takes it away first, as saving does.
TEST_F(Backups, AToolPreviewIsNotBackedUp) {
    Enable();
    HarnessView& v = Open("doc", 32, 32, 8, CSize(116, 116));
    uint8_t* pixels = v.Layer().GetPixels();
    // Neighbouring pixels differ, so a drawn preview shows up in a comparison. The cast wraps at
    // 256: pixel 40 is 280 + 1 = 281, stored as 25.
    for (int i = 0; i < 32 * 32; ++i) pixels[i] = uint8_t(i * 7 + i / 32);
    v.Engine().ResetAll(false);
    // A copy, because the pointer leads into the live layer that the preview is about to change.
    const std::vector<uint8_t> before(pixels, pixels + 32 * 32);
    bool temporary = false;
    manager->SetTool(CreateImageTool(ToolIndexFromCommand(33231), temporary), temporary);
    ASSERT_EQ(v.Tool().GetToolIndex(), kToolStamp);
    const CPoint at = v.Engine().ImageRectToClient(20, 20, 1, 1).TopLeft();
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(at.x, at.y));
    // Without this check the test would pass even if no preview had been drawn.
    ASSERT_NE(std::vector<uint8_t>(pixels, pixels + 32 * 32), before) << "the preview is in the layer";

    Fire(v);
    CRuvo2Data written;
    // Reads the file back from disk, since the layer in memory may show the preview again by now.
    ASSERT_TRUE(CSerializerImageRuvo2().Read(folder + "/doc.ruv", written, false));
    const CLayer& layer = *written.GetPage(0)->GetLayer(0);
    EXPECT_EQ(std::vector<uint8_t>(layer.GetPixels(), layer.GetPixels() + 32 * 32), before);
}

// What a tool has drawn and not committed stays out of the backup, and the
// tool goes on where it was: the polygon keeps its edges and vertices, the
// stamp its preview, the drawing tool its pen point.
class BackupsDuringWork : public Backups {
public:
    HarnessView& OpenPattern() {
        Enable();
        HarnessView& v = Open("doc", 32, 32, 8, CSize(116, 116));
        uint8_t* pixels = v.Layer().GetPixels();
        for (int i = 0; i < 32 * 32; ++i) pixels[i] = uint8_t(i * 7 + i / 32);
        v.view.GetPaletteEditor()->SetColorIndex(true, 250);
        v.Engine().ResetAll(false);
        // Taken before any tool is chosen, so it is what every backup in these tests must contain.
        picture = Layer(v);
        return v;
    }
    void Choose(int tool) {
        bool temporary = false;
        manager->SetTool(CreateImageTool(tool, temporary), temporary);
    }
    // Takes image pixels and converts them to client positions, so the tests don't depend on zoom
    // or on where the image lies in the window. The flags carry the buttons held during a move.
    void Mouse(HarnessView& v, MouseAction action, MouseButton button, CPoint image, uint16_t flags = 0) {
        const CPoint at = v.Engine().ImageRectToClient(image.x, image.y, 1, 1).TopLeft();
        v.view.OnMouse(action, button, At(at.x, at.y, flags));
    }
    // The move comes first, as with a real mouse. The release carries no MK_LBUTTON, since the
    // button is up by then.
    void Click(HarnessView& v, CPoint image) {
        Mouse(v, MouseAction::move, MouseButton::none, image);
        Mouse(v, MouseAction::down, MouseButton::left, image, MK_LBUTTON);
        Mouse(v, MouseAction::up, MouseButton::left, image);
    }
    static std::vector<uint8_t> Layer(HarnessView& v) {
        return {v.Layer().GetPixels(), v.Layer().GetPixels() + 32 * 32};
    }
    std::vector<uint8_t> Written() {
        CRuvo2Data written;
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns one.
        EXPECT_TRUE(CSerializerImageRuvo2().Read(folder + "/doc.ruv", written, false));
        const CLayer& layer = *written.GetPage(0)->GetLayer(0);
        return {layer.GetPixels(), layer.GetPixels() + 32 * 32};
    }

    std::vector<uint8_t> picture;
};

TEST_F(BackupsDuringWork, AToolsPreviewStaysOutAndTheToolGoesOn) {
    struct Case {
        const char* name;
        int tool;
        std::function<void(BackupsDuringWork&, HarnessView&)> begin;
        // The tool still holds its work after the backup.
        std::function<bool(HarnessView&)> going;
    };
    const Case cases[] = {
        {"polygon with two edges and a rubber edge", kToolDrawPolygon,
         [](BackupsDuringWork& t, HarnessView& v) {
             // Three clicks make three vertices with two fixed edges between them; the move
             // afterwards pulls the rubber edge to (6, 20).
             t.Click(v, {4, 4});
             t.Click(v, {26, 6});
             t.Click(v, {24, 24});
             t.Mouse(v, MouseAction::move, MouseButton::none, {6, 20});
         },
         [](HarnessView& v) {
             // The cast gives null if another tool has taken over, which counts as the work being
             // lost.
             auto* polygon = dynamic_cast<CImageToolDrawPolygon*>(&v.Tool());
             return polygon && polygon->GetVertexCount() == 3;
         }},
        {"stamp preview", kToolStamp,
         [](BackupsDuringWork& t, HarnessView& v) { t.Mouse(v, MouseAction::move, MouseButton::none, {20, 20}); },
         [](HarnessView&) {
             const CStampShareInfo* share = CImageToolStamp::GetShareInfo();
             return share && share->shown;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HarnessView& v = OpenPattern();
        Choose(c.tool);
        c.begin(*this, v);
        const std::vector<uint8_t> shown = Layer(v);
        ASSERT_NE(shown, picture) << "the work is in the layer";
        // The backup must neither commit the unfinished work nor drop a step, so the undo count
        // has to stay the same.
        const int steps = v.view.GetUndoRedoList().GetUndoCount();

        Fire(v);
        EXPECT_EQ(Written(), picture);
        EXPECT_EQ(Layer(v), shown) << "the layer shows the work again";
        EXPECT_TRUE(c.going(v));
        EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), steps);
        // The second tick shows that the work put back after the first backup can be taken out and
        // put back once more.
        Fire(v);
        EXPECT_EQ(Written(), picture) << "a second backup";
        EXPECT_EQ(Layer(v), shown);
        // The views close first, then the folder is emptied, so the next case can't read this
        // case's doc.ruv.
        views.clear();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
}

// A drag (a selection, a stamp pressed and held) is left alone: the backup
// comes shortly after it ends, and then at the set interval again.
TEST_F(BackupsDuringWork, ADragPutsTheBackupOffUntilItEnds) {
    const struct {
        const char* name;
        int tool;
    } cases[] = {{"selection rectangle", kToolSelectRectangle}, {"stamp held down", kToolStamp}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HarnessView& v = OpenPattern();
        Choose(c.tool);
        Mouse(v, MouseAction::move, MouseButton::none, {4, 4});
        Mouse(v, MouseAction::down, MouseButton::left, {4, 4}, MK_LBUTTON);
        // A move reports no button of its own; MK_LBUTTON in the flags is what makes it part of
        // the drag.
        Mouse(v, MouseAction::move, MouseButton::none, {20, 16}, MK_LBUTTON);
        ASSERT_TRUE(v.Tool().IsDragging(CImageTool::kDragAny));
        const int steps = v.view.GetUndoRedoList().GetUndoCount();

        Fire(v);
        EXPECT_TRUE(Files().empty());
        // The timer is set to the short retry time in place of the full interval, so the backup
        // follows soon after the drag.
        EXPECT_EQ(v.window.timers[CBackupManager::kTimerId], unsigned(CBackupManager::kBusyRetryMs));
        EXPECT_TRUE(v.Tool().IsDragging(CImageTool::kDragAny)) << "the drag goes on";

        Mouse(v, MouseAction::up, MouseButton::left, {20, 16});
        EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), steps + 1) << "the drag ends as the user ended it";
        Fire(v);
        EXPECT_EQ(Files(), std::vector<std::string>{"doc.ruv"});
        // Enable leaves the interval alone, so this is the manager's starting value of 10 minutes.
        EXPECT_EQ(v.window.timers[CBackupManager::kTimerId], 10u * 60000u);
        views.clear();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
}

TEST_F(Backups, EmptyFolderIsTheProgramsFolder) {
    Enable();
    backups->GetSettings().saveFolder.clear();
    HarnessView& v = Open("doc");
    // Only the path is asked for and no tick is fired, so the test writes nothing into the
    // program's folder.
    EXPECT_EQ(backups->GetBackupPath(v.document), GetExeFolder() + "doc.ruv");
}

TEST_F(Backups, UnwritableFolderReportsAndRetries) {
    Enable();
    // The backup doesn't create a missing folder; it fails and reports it.
    backups->GetSettings().saveFolder = folder + "/missing";
    HarnessView& v = Open("doc");
    Fire(v);
    ASSERT_EQ(host.boxes.size(), 1u);
    const std::string& text = host.boxes[0].text;
    // rfind with position 0 can only match at the start, so this tests that the text begins with
    // the given words.
    EXPECT_EQ(
        text.rfind("バックアップが正常に行われませんでした。\n\n保存先:\n" + folder + "/missing/doc.ruv\n\n理由:\n", 0),
        0u)
        << text;
    // The heading takes 8 bytes in UTF-8: two characters of 3, the colon and the line break. More
    // text than that means a reason was given.
    EXPECT_GT(text.size(), text.find("理由:\n") + 8);
    EXPECT_EQ(host.statusTexts.back(), "");
    fs::create_directories(folder + "/missing");
    // The document hasn't changed, so this second try only writes a file if the failed one was not
    // recorded as done.
    backups->GetSettings().dataChanged = true;
    Fire(v);
    EXPECT_TRUE(fs::exists(folder + "/missing/doc.ruv"));
}

TEST_F(Backups, NamesAreSafeAndSharedNamesKeptApart) {
    Enable();
    HarnessView& first = Open("a");
    first.document.SetPathName("/one/sample.png");
    HarnessView& second = Open("b");
    second.document.SetPathName("/two/sample.png");
    HarnessView& odd = Open("../x/y");
    Fire(first);
    Fire(second);
    Fire(odd);
    // Slashes in a title become "_", so "../x/y" can't lead out of the folder. Two open documents
    // called sample get separate files, one with "_2" added.
    EXPECT_EQ(Files(), (std::vector<std::string>{".._x_y.ruv", "sample.ruv", "sample_2.ruv"}));
}

}  // namespace
