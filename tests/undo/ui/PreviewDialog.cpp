/*
 * Checks when an effect dialog previews, what OK and Cancel do with that preview, and how a preset
 * box keeps its names and settings sections. A small dialog derived from the preview base drives a
 * command that only counts updates and restores. Tests call the timer handler by hand, so none of
 * them waits for a real delay.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "core/ui/CPresetComboBox.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "undo/ui/CPreviewDialog.h"

namespace {

struct SettingsRoot {
    SettingsRoot() { CIniFile::SetRootFolder(dir.Path().string()); }
    // The body runs before the member dir is destroyed, so the root is reset while the folder
    // still exists.
    ~SettingsRoot() { CIniFile::SetRootFolder({}); }
    TempDir dir;
};

struct CountingCommand : CPreviewCommand {
    bool IsPreviewing() const override { return previewing; }
    // Sets the flag and returns the assigned value, so a preview can always begin.
    bool BeginPreview() override { return previewing = true; }
    void EndPreview(bool redraw) override {
        previewing = false;
        // Only an end with redraw takes the picture back, so restores stays 0 when a preview is
        // kept.
        if (redraw) ++restores;
    }
    bool UpdatePreview() override { return ++updates > 0; }
    void ReadParams(const CPreviewParams&) override {}
    bool previewing = false;
    int updates = 0, restores = 0;
};

class EffectDialog : public CPreviewDialog {
public:
    EffectDialog(CPreviewCommand* command, const CIniFile* ini) : CPreviewDialog(command), m_ini(ini) {
        m_box = new QCheckBox("自動(&A)", this);
        // Called here and not in the base constructor, where the overrides below would not be
        // reached yet. The box must already exist, since GetAutoPreviewCheck returns it.
        InitPreview();
    }

protected:
    QCheckBox* GetAutoPreviewCheck() const override { return m_box; }
    const CIniFile* GetIniFile() const override { return m_ini; }
    bool GetAutoPreviewDefault() const override { return true; }

private:
    QCheckBox* m_box;
    const CIniFile* m_ini;
};

class PreviewDialogTest : public ::testing::Test {
protected:
    // Must be declared before ini, so the folder is set when the settings file is named.
    SettingsRoot root;
    CIniFile ini{"Effect.ini"};
    CountingCommand command;
};

TEST_F(PreviewDialogTest, ScheduledChangesPreviewOnceAndOnlyWhileVisible) {
    EffectDialog dlg(&command, &ini);
    EXPECT_TRUE(dlg.IsAutoPreviewOn());
    dlg.SchedulePreview();
    dlg.SchedulePreview();
    dlg.SchedulePreview(true);
    // Three requests leave one pending preview, and the last, quick one decides the delay.
    EXPECT_EQ(dlg.PendingDelay(), CPreviewDialog::kQuickDelayMs);
    dlg.OnPreviewTimer();  // hidden: waits
    EXPECT_EQ(command.updates, 0);
    EXPECT_TRUE(dlg.IsPreviewPending());
    dlg.show();
    dlg.OnPreviewTimer();
    EXPECT_EQ(command.updates, 1);
    EXPECT_FALSE(dlg.IsPreviewPending());
    dlg.reject();
    EXPECT_EQ(command.restores, 1);
    EXPECT_FALSE(command.previewing);
}

TEST_F(PreviewDialogTest, OkKeepsThePreviewAndStoresTheBox) {
    {
        EffectDialog dlg(&command, &ini);
        dlg.show();
        dlg.findChild<QCheckBox*>()->setChecked(false);
        dlg.SchedulePreview();
        // With the automatic box off a request is dropped, not kept for later.
        EXPECT_FALSE(dlg.IsPreviewPending());
        dlg.accept();
    }
    // No preview was pending, so accept itself started this one and left it in place.
    EXPECT_TRUE(command.previewing);
    EXPECT_EQ(command.restores, 0);
    EXPECT_FALSE(ini.GetBool("General", "AutoPreview", true));
    EffectDialog again(&command, &ini);
    EXPECT_FALSE(again.IsAutoPreviewOn());
    // Both helpers accept a null command: one does nothing and the other reports false.
    StopPreview(nullptr);
    EXPECT_FALSE(RefreshPreview(nullptr, CPreviewParams{}));
}

TEST_F(PreviewDialogTest, PresetComboAddsSortedAndDeletesItsOwnSection) {
    RecordingHost host;
    CPresetComboBox box;
    std::string section;
    // The backslash makes the third preset's section lie below that of "A", so deleting "A" must
    // not take it along.
    for (const char* name : {"b", "A", "A\\B"}) {
        box.setEditText(name);
        ASSERT_TRUE(box.AddPreset(section));
        ini.WriteInt("Preset\\" + section, "Level", 1);
    }
    box.SaveList(ini);
    box.LoadList(ini);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), "A");
    EXPECT_EQ(box.itemText(2), "b");
    // The name is matched without regard to case: "a" deletes "A".
    box.setEditText("a");
    ASSERT_TRUE(box.DeletePreset(ini, section));
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentText(), "");
    EXPECT_EQ(ini.GetInt("Preset\\A", "Level", 0), 0);
    EXPECT_EQ(ini.GetInt("Preset\\A\\B", "Level", 0), 1);
    box.setCurrentIndex(0);
    EXPECT_EQ(box.GetSelectedSection(), "A\\B");
    box.setEditText("zz");
    EXPECT_FALSE(box.DeletePreset(ini, section));
    // Over both deletions, the one that worked and the one with an unknown name, a single message
    // box appears.
    ASSERT_EQ(host.boxes.size(), 1u);
}

}  // namespace
