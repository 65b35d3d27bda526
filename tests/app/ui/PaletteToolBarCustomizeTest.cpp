// The palette panel's seven bars in the tool-bar customising dialog: offered
// in the panel's order, kept in the panel's own layout files (apart from the
// main frame's bars of the same names) and hidden when emptied.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QToolBar>
#include <filesystem>

#include "AppFixture.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarCustomizeDlg.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "palette/ui/CPaletteDlg.h"

namespace {

using apptest::AppFrameTest;

constexpr int kCustomize = 32857, kViewEditBar = 33081;

class PaletteToolBarCustomize : public AppFrameTest {
protected:
    // The index follows the panel's own bar order, which is also the order of the dialog's bar
    // selector, so 1 means the edit bar in both.
    CRuvo2ToolBar* PanelBar(int index) const {
        return dynamic_cast<CRuvo2ToolBar*>(CPaletteDlg::GetInstance()->GetToolBars()[size_t(index)]);
    }
    // Also records the item's text, which the caption checks below need.
    struct State : CDummyCmdUI {
        using CDummyCmdUI::CDummyCmdUI;
        void SetText(const std::string& text) override { m_text = text; }
        std::string m_text;
    };
    // Asks the panel anew on each call and returns a copy, so states from before and after a
    // command can be compared.
    State StateOf(int id) const {
        State ui(id);
        CPaletteDlg::GetInstance()->UpdateCommandUI(ui);
        return ui;
    }
};

TEST_F(PaletteToolBarCustomize, ThePanelsBarsAreCustomisedAndKeptInThePanelsFolder) {
    Start();
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetToolBars().size(), 7u);
    EXPECT_TRUE(StateOf(kCustomize).m_enabled);
    // File paths are made by plain joining, so the folder must end with its separator.
    const std::string folder = CIniFile::GetSettingsFolder();

    // Registered before the command is sent, because the command runs the dialog and the handler
    // has to answer it while it is open.
    OnModal<CToolBarCustomizeDlg>([](CToolBarCustomizeDlg& dialog) {
        QStringList captions;
        for (int i = 0; i < dialog.GetBarSelector()->count(); ++i) captions << dialog.GetBarSelector()->itemText(i);
        EXPECT_EQ(captions,
                  (QStringList{"メインツールバー", "エディットツールバー", "パレットツールバー", "カラーツールバー",
                               "近似色の検索範囲ツールバー", "ユーザー定義ツールバー1", "ユーザー定義ツールバー2"}));
        QStringList categories;
        for (int i = 0; i < dialog.GetCategorySelector()->count(); ++i)
            categories << dialog.GetCategorySelector()->itemText(i);
        EXPECT_EQ(categories.first(), QStringLiteral("ファイル"));
        EXPECT_EQ(categories.last(), QStringLiteral("全てのコマンド"));
        // The bar is chosen first, since the caption goes to the bar that is selected.
        dialog.GetBarSelector()->setCurrentIndex(1);
        dialog.SetCaption("mine");
        dialog.accept();
    });
    ASSERT_TRUE(panel->OnCommand(kCustomize));
    EXPECT_EQ(PanelBar(1)->GetCaption(), "mine");
    // The caption takes the place of the text only; the item's mnemonic "(&E)" is added after it.
    EXPECT_EQ(StateOf(kViewEditBar).m_text, "mine(&E)") << "the View item shows the bar's new caption";
    // Both places use the same file name, so only the folder keeps the panel's edit bar apart from
    // the frame's.
    EXPECT_TRUE(std::filesystem::exists(folder + "FloatWnd/Palette/EditToolBar.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder + "CustomToolBar/EditToolBar.dat"));
    EXPECT_NE(frame->GetToolBar(1)->GetCaption(), "mine") << "the frame's bar of the same name is untouched";

    OnModal<CToolBarCustomizeDlg>([](CToolBarCustomizeDlg& dialog) {
        dialog.GetBarSelector()->setCurrentIndex(1);
        // Emptying the list and accepting stores a bar with no buttons, which is a customised
        // state of its own and not a reset.
        dialog.GetBarList()->clear();
        dialog.accept();
    });
    ASSERT_TRUE(panel->OnCommand(kCustomize));
    EXPECT_TRUE(PanelBar(1)->actions().empty());
    EXPECT_FALSE(StateOf(kViewEditBar).m_enabled);
    EXPECT_FALSE(StateOf(kViewEditBar).m_checked) << "an emptied bar is marked hidden";
    // In Qt isHidden() tells that the bar itself was hidden, where a false isVisible() could also
    // come from a hidden parent.
    EXPECT_TRUE(PanelBar(1)->isHidden());

    OnModal<CToolBarCustomizeDlg>([](CToolBarCustomizeDlg& dialog) {
        dialog.GetBarSelector()->setCurrentIndex(1);
        // Undoes both earlier rounds at once: the caption "mine" and the emptied button list.
        dialog.ResetBar();
        dialog.accept();
    });
    ASSERT_TRUE(panel->OnCommand(kCustomize));
    // A reset bar is kept as no file at all, not as a file holding the default contents.
    EXPECT_FALSE(std::filesystem::exists(folder + "FloatWnd/Palette/EditToolBar.dat"));
    EXPECT_EQ(PanelBar(1)->GetCaption(), "エディットツールバー");
    EXPECT_EQ(StateOf(kViewEditBar).m_text, "エディットツールバー(&E)");
    EXPECT_FALSE(PanelBar(1)->actions().empty());
}

}  // namespace
