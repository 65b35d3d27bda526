// Automatic backups: timers, names, "only when changed" and failures, with a
// fixed clock and the timer fired by the test.
#include <gtest/gtest.h>

#include <filesystem>

#include "ViewHarness.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CSerializerImageRuvo2.h"
#include "core/PathFunctions.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoList.h"
#include "view/CBackupManager.h"
#include "view/ImageToolFactory.h"

namespace {

namespace fs = std::filesystem;

class Backups : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        StartRegistry();
        backups = std::make_unique<CBackupManager>(*manager);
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
    void TearDown() override {
        views.clear();
        backups.reset();
        ViewTest::TearDown();
    }
    void Enable(uint8_t nameMode = 0, bool dataChanged = false) {
        BackupSettings& s = backups->GetSettings();
        s.enabled = true;
        s.nameMode = nameMode;
        s.saveFolder = folder;
        s.dataChanged = dataChanged;
    }
    static void Fire(HarnessView& v) { v.view.OnTimer(CBackupManager::kTimerId); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<CBackupManager> backups;
    std::string folder;
};

// Sets one pixel; undo puts the old value back.
class PixelCommand : public CUndoRedoCommand {
public:
    PixelCommand(CLayer& layer, uint8_t value) : m_layer(layer), m_value(value) {}
    bool Execute() override {
        m_old = Pixel();
        Pixel() = m_value;
        return true;
    }
    void Undo() override { Pixel() = m_old; }
    void Redo() override { Pixel() = m_value; }

private:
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
    EXPECT_EQ(on.window.timers[CBackupManager::kTimerId], 180000u);
    backups->ArmAllTimers();
    EXPECT_EQ(off.window.timers[CBackupManager::kTimerId], 180000u);
    backups->GetSettings().enabled = false;
    backups->ArmAllTimers();
    EXPECT_TRUE(off.window.timers.empty() || !off.window.timers.count(CBackupManager::kTimerId));
    EXPECT_EQ(on.window.timers.count(CBackupManager::kTimerId), 0u);
    Fire(on);
    EXPECT_TRUE(Files().empty());
}

TEST_F(Backups, SettingsLoadAndSave) {
    CIniFile ini("Config\\Backup.ini");
    ini.WriteBool("General", "Enable", true);
    ini.WriteInt("General", "Interval", 25);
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
    v.document.SetPathName("/somewhere/sample.png");
    Fire(v);
    Fire(v);
    EXPECT_EQ(Files(), std::vector<std::string>{"sample.ruv"});
    EXPECT_EQ(host.statusTexts.back(), "バックアップしました - " + folder + "/sample.ruv");
    backups->GetSettings().nameMode = 1;
    Fire(v);
    HarnessView& untitled = Open("無題2");
    Fire(untitled);
    EXPECT_EQ(Files(), (std::vector<std::string>{"sample.ruv", "sample_20240131_0905.ruv", "無題2_20240131_0905.ruv"}));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Backups, OnlyWhenChangedComparesTheHistoryPosition) {
    Enable(0, true);
    HarnessView& v = Open("doc");
    const std::string path = folder + "/doc.ruv";
    CUndoRedoList& undo = v.view.GetUndoRedoList();
    auto backedUp = [&] {
        const bool there = fs::exists(path);
        fs::remove(path);
        return there;
    };
    Fire(v);
    EXPECT_TRUE(backedUp());
    Fire(v);
    EXPECT_FALSE(backedUp());
    ASSERT_TRUE(undo.Execute(std::make_unique<PixelCommand>(v.Layer(), 1), false));
    Fire(v);
    EXPECT_TRUE(backedUp());
    undo.Undo();
    undo.Redo();
    Fire(v);
    EXPECT_FALSE(backedUp()) << "undo + redo";
    undo.Undo();
    Fire(v);
    EXPECT_TRUE(backedUp()) << "one undo";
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
    for (int i = 0; i < 32 * 32; ++i) pixels[i] = uint8_t(i * 7 + i / 32);
    v.Engine().ResetAll(false);
    const std::vector<uint8_t> before(pixels, pixels + 32 * 32);
    bool temporary = false;
    manager->SetTool(CreateImageTool(ToolIndexFromCommand(33231), temporary), temporary);
    ASSERT_EQ(v.Tool().GetToolIndex(), kToolStamp);
    const CPoint at = v.Engine().ImageRectToClient(20, 20, 1, 1).TopLeft();
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(at.x, at.y));
    ASSERT_NE(std::vector<uint8_t>(pixels, pixels + 32 * 32), before) << "the preview is in the layer";

    Fire(v);
    CRuvo2Data written;
    ASSERT_TRUE(CSerializerImageRuvo2().Read(folder + "/doc.ruv", written, false));
    const CLayer& layer = *written.GetPage(0)->GetLayer(0);
    EXPECT_EQ(std::vector<uint8_t>(layer.GetPixels(), layer.GetPixels() + 32 * 32), before);
}

TEST_F(Backups, EmptyFolderIsTheProgramsFolder) {
    Enable();
    backups->GetSettings().saveFolder.clear();
    HarnessView& v = Open("doc");
    EXPECT_EQ(backups->GetBackupPath(v.document), GetExeFolder() + "doc.ruv");
}

TEST_F(Backups, UnwritableFolderReportsAndRetries) {
    Enable();
    backups->GetSettings().saveFolder = folder + "/missing";
    HarnessView& v = Open("doc");
    Fire(v);
    ASSERT_EQ(host.boxes.size(), 1u);
    const std::string& text = host.boxes[0].text;
    EXPECT_EQ(
        text.rfind("バックアップが正常に行われませんでした。\n\n保存先:\n" + folder + "/missing/doc.ruv\n\n理由:\n", 0),
        0u)
        << text;
    EXPECT_GT(text.size(), text.find("理由:\n") + 8);
    EXPECT_EQ(host.statusTexts.back(), "");
    fs::create_directories(folder + "/missing");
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
    EXPECT_EQ(Files(), (std::vector<std::string>{".._x_y.ruv", "sample.ruv", "sample_2.ruv"}));
}

}  // namespace
