// The capture-group window's property dialogs on the real frame: 33798 opens
// the single dialog for one element of the active list and the multi dialog
// for several, and each OK is one undo step of the current document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "AppFixture.h"
#include "capture/CCaptureCommandList.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ui/CCaptureGroupElementComboBox.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "capturegroup/ui/CCaptureGroupPartPages.h"
#include "capturegroup/ui/CCaptureGroupPropertyDlgs.h"
#include "controls/CNumericEdit.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImageRuvo2.h"
#include "core/CommandState.h"
#include "layers/ui/CPageComboBox.h"
#include "palette/ui/CPaletteComboBox.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// Works in sequence mode, where ID_PROPERTY acts on the selected frames. Each test changes frames
// through a dialog, then reads the sequence data directly to see what OK wrote and what one undo
// takes back.
class CaptureGroupProperties : public AppFrameTest {
protected:
    // Two groups; three frames showing groups 7 (none), 0 and 1.
    void SetUp() override {
        AppFrameTest::SetUp();
        Start();
        dlg = CCaptureGroupFrameDlg::GetInstance();
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
        CCaptureGroupGroupData& groups = *dlg->GetDocuments().GetCurrentGroupData();
        while (groups.GetGroupCount() < 2) groups.AddGroup();
        // The mode has to change before the ID_ADD commands below, since ID_ADD adds to the list
        // that is shown: frames here, groups in group mode.
        QTest::mouseClick(&dlg->GetModeTabs(), Qt::LeftButton, Qt::NoModifier, dlg->GetModeTabs().tabRect(1).center());
        ASSERT_TRUE(dlg->GetDocuments().IsSequenceShown());
        for (int i = 0; i < 3; ++i) dlg->OnCommand(CCaptureGroupFrameDlg::ID_ADD);
        ASSERT_EQ(Sequence().GetFrameCount(), 3);
        // Only groups 0 and 1 are sure to exist, so 7 stands for a frame whose group is missing.
        // The indices are written directly and therefore add no undo step.
        const int shown[] = {7, 0, 1};
        for (int i = 0; i < 3; ++i) Frame(i).m_groupIndex = shown[i];
        // Leaves frame 0 current with nothing else selected, whatever the ID_ADD commands
        // selected, so that ID_PROPERTY opens the single dialog.
        Sequence().GetFrames().DeselectAll();
        Sequence().GetFrames().SetCurrentIndex(0);
        dlg->RefreshAll();
    }
    CCaptureGroupSequenceData& Sequence() { return *dlg->GetDocuments().GetCurrentSequenceData(); }
    CCaptureGroupFrame& Frame(int i) { return *Sequence().GetFrame(i); }
    // Counts the undo steps of the sequence; the groups have a command list of their own. Tests
    // compare it with an earlier reading because the setup already ran commands.
    size_t Steps() { return Sequence().GetCommandList().GetUndoCount(); }
    // The dialog is modal, so OnCommand does not return until it is closed. The work on the dialog
    // is therefore passed in as a callback that runs while it is open. Callers name the dialog
    // class they expect and assert the result.
    template <typename Dialog>
    bool WithDialog(const std::function<void(Dialog&)>& action) {
        return apptest::WithModal<Dialog>(action, [&] { dlg->OnCommand(CCaptureGroupFrameDlg::ID_PROPERTY); });
    }
    // Selecting the old text first makes the typed digits replace it. Sending keys takes the path
    // of real input through the edit's own key handling.
    static void Type(CEditInt* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    CCaptureGroupFrameDlg* dlg = nullptr;
};

TEST_F(CaptureGroupProperties, SingleDialogKeepsAMissingGroupAndTakesUnitAndAfterMode) {
    // Asks whether the command is enabled for a single current frame before using it.
    CDummyCmdUI ui(CCaptureGroupFrameDlg::ID_PROPERTY);
    dlg->UpdateCommandUI(ui);
    EXPECT_TRUE(ui.m_enabled);
    const size_t before = Steps();
    ASSERT_TRUE(WithDialog<CCaptureGroupFramePropertySingleDlg>([](CCaptureGroupFramePropertySingleDlg& d) {
        // Group 7 matches neither of the two entries, so the box shows no choice. OK must then
        // leave the stored 7 alone and not write -1 or the first entry.
        EXPECT_EQ(d.m_page->m_group->currentIndex(), -1);
        EXPECT_EQ(d.m_page->m_group->count(), 2);
        Type(d.m_page->m_x, QStringLiteral("12"));
        // The unit is found by the value stored with its entry, so the order of the entries does
        // not matter here. The after mode below is chosen by position.
        d.m_page->m_unit->setCurrentIndex(d.m_page->m_unit->findData(2));
        d.m_page->m_after->setCurrentIndex(2);
        QTest::mouseClick(&d.GetOkButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(Frame(0).m_groupIndex, 7);
    EXPECT_EQ(Frame(0).m_x.GetValue(), 12);
    EXPECT_EQ(Frame(0).GetAfterMode(), 2);
    // A newly built CFrame reports the chosen mode too, so the value is not tied to frame 0.
    EXPECT_EQ(CFrame().GetAfterMode(), 2);
    EXPECT_EQ(Sequence().GetDelayUnit(), 2);
    EXPECT_TRUE(Sequence().IsModified());
    EXPECT_EQ(Steps(), before + 1);
    // Undo takes x back to 0, but the delay unit stays 2: the unit is set on the sequence and is
    // not part of the undo step.
    dlg->OnCommand(CCaptureGroupFrameDlg::ID_UNDO);
    EXPECT_EQ(Frame(0).m_x.GetValue(), 0);
    EXPECT_EQ(Sequence().GetDelayUnit(), 2);
}

TEST_F(CaptureGroupProperties, MultiDialogKeepsDifferentGroupsUntilOneIsChosen) {
    // With more than one frame selected, ID_PROPERTY opens the multi dialog.
    dlg->OnCommand(CCaptureGroupFrameDlg::ID_SELECT_ALL);
    ASSERT_TRUE(WithDialog<CCaptureGroupFramePropertyMultiDlg>([](CCaptureGroupFramePropertyMultiDlg& d) {
        // The frames show groups 7, 0 and 1, so there is no common value to display.
        EXPECT_EQ(d.m_page->m_group->currentIndex(), -1);
        // Only y is touched. Each field left alone must keep every frame's own value, which the
        // three group checks after the dialog confirm.
        Type(d.m_page->m_y, QStringLiteral("-5"));
        QTest::mouseClick(&d.GetOkButton(), Qt::LeftButton);
    }));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(i).m_y.GetValue(), -5);
    EXPECT_EQ(Frame(0).m_groupIndex, 7);
    EXPECT_EQ(Frame(1).m_groupIndex, 0);
    EXPECT_EQ(Frame(2).m_groupIndex, 1);

    const size_t before = Steps();
    ASSERT_TRUE(WithDialog<CCaptureGroupFramePropertyMultiDlg>([](CCaptureGroupFramePropertyMultiDlg& d) {
        // Once an entry is chosen, it applies to all selected frames, including frame 0 with its
        // missing group and frame 2, which already shows group 1.
        d.m_page->m_group->setCurrentIndex(1);
        QTest::mouseClick(&d.GetOkButton(), Qt::LeftButton);
    }));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(i).m_groupIndex, 1);
    EXPECT_EQ(Steps(), before + 1);
    // The single step has to remember a separate old value for each frame, as 7 and 0 come back
    // and not one common index.
    dlg->OnCommand(CCaptureGroupFrameDlg::ID_UNDO);
    EXPECT_EQ(Frame(0).m_groupIndex, 7);
    EXPECT_EQ(Frame(1).m_groupIndex, 0);
}

// Group mode: Group00 and Group01 with two parts each, Group02 without.
class CaptureGroupPartProperties : public AppFrameTest {
protected:
    // The parts are appended directly to the data, before the refresh, so they add no undo steps.
    void SetUp() override {
        AppFrameTest::SetUp();
        Start();
        dlg = CCaptureGroupFrameDlg::GetInstance();
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
        CCaptureGroupGroupData& groups = Groups();
        while (groups.GetGroupCount() < 3) groups.AddGroup();
        for (int g = 0; g < 2; ++g)
            for (int p = 0; p < 2; ++p) {
                auto* part = new CCaptureGroupPart;
                // Gives each part its own position, for example (10, 1) for the second part of
                // group 1, so a value written to the wrong part can be told apart.
                part->m_dest = CPoint(10 * g, p);
                // Page 3 and palette 2 are the last ones in the four-page, three-palette image
                // that the chooser test writes. In tests without a source image, they show whether
                // OK keeps indices the boxes cannot display.
                part->m_pageIndex = 3;
                part->m_paletteIndex = 2;
                groups.GetGroup(g)->AppendPart(part);
            }
        // The part list shows the current group, so ClickRow on parts reaches those of group 0.
        groups.SelectGroup(0, false);
        dlg->RefreshAll();
    }
    CCaptureGroupGroupData& Groups() { return *dlg->GetDocuments().GetCurrentGroupData(); }
    CCaptureGroupPart& Part(int g, int p) { return *Groups().GetGroup(g)->GetPart(p); }
    // Counts steps in the command list of the groups, which also covers edits to their parts.
    size_t Steps() { return Groups().GetCommandList().GetUndoCount(); }
    // Clicks the middle of the row's first column; the row must have a cell rectangle, or the
    // helper fails. A plain click selects one row, and Ctrl adds another to the selection, which
    // decides between the single and the multi dialog.
    void ClickRow(CaptureGroupListKind kind, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        CCaptureGroupListWnd& list = dlg->GetList(kind);
        CRect r;
        ASSERT_TRUE(list.GetCellRect(r, row, 0));
        QTest::mouseClick(&list, Qt::LeftButton, modifiers, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    template <typename Dialog>
    bool WithDialog(const std::function<void(Dialog&)>& action) {
        return apptest::WithModal<Dialog>(action, [&] { dlg->OnCommand(CCaptureGroupFrameDlg::ID_PROPERTY); });
    }

    CCaptureGroupFrameDlg* dlg = nullptr;
};

TEST_F(CaptureGroupPartProperties, GroupDialogsRenameAndLockPartsInOneStep) {
    ClickRow(CaptureGroupListKind::group, 0);
    ClickRow(CaptureGroupListKind::group, 1, Qt::ControlModifier);
    ASSERT_TRUE(WithDialog<CCaptureGroupGroupPropertyMultiDlg>([](CCaptureGroupGroupPropertyMultiDlg& d) {
        // Only the name is changed, so the parts must keep their positions and stay unlocked
        // although the dialog also has a parts page.
        d.m_page->m_name->setText(QStringLiteral("Same"));
        QTest::mouseClick(&d.GetOkButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(Groups().GetGroup(0)->m_name, "Same");
    EXPECT_EQ(Groups().GetGroup(1)->m_name, "Same");
    EXPECT_EQ(Part(1, 0).m_dest, CPoint(10, 0));
    EXPECT_EQ(Part(1, 1).m_lock, 0);

    // One group: the lock on the parts tab and a new name are one step; the tab is remembered.
    ClickRow(CaptureGroupListKind::group, 0);
    const size_t before = Steps();
    ASSERT_TRUE(WithDialog<CCaptureGroupGroupPropertySingleDlg>([](CCaptureGroupGroupPropertySingleDlg& d) {
        // Switches to the parts tab, which is also the tab that the last dialog of this test
        // expects to find again.
        d.GetTabs().setCurrentIndex(1);
        EXPECT_TRUE(d.m_partsPage->isVisibleTo(&d));
        d.m_partsPage->m_lock->click();
        // Makes sure that one click on the box ended in the checked state, since the page also
        // uses boxes with a partial state.
        ASSERT_EQ(d.m_partsPage->m_lock->checkState(), Qt::Checked);
        d.m_page->m_name->setText(QStringLiteral("Locked"));
        QTest::mouseClick(&d.GetOkButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(Groups().GetGroup(0)->m_name, "Locked");
    // A locked part counts as 1, so a sum of 2 means both parts of the group are locked. Group 1
    // was not selected and must stay at 0.
    EXPECT_EQ(Part(0, 0).m_lock + Part(0, 1).m_lock, 2);
    EXPECT_EQ(Part(1, 0).m_lock, 0);
    // One undo has to restore both the name and the locks, since they were applied together.
    dlg->OnCommand(CCaptureGroupFrameDlg::ID_UNDO);
    EXPECT_EQ(Groups().GetGroup(0)->m_name, "Same");
    EXPECT_EQ(Part(0, 0).m_lock + Part(0, 1).m_lock, 0);

    // A group without parts shows an empty parts tab, on the tab stored last time.
    ClickRow(CaptureGroupListKind::group, 2);
    ASSERT_TRUE(WithDialog<CCaptureGroupGroupPropertySingleDlg>([](CCaptureGroupGroupPropertySingleDlg& d) {
        EXPECT_EQ(d.GetTabs().currentIndex(), 1);
        // Neither page shows: the parts page is hidden because the group has no parts, and the
        // other because its tab is not the current one.
        EXPECT_FALSE(d.m_partsPage->isVisibleTo(&d));
        EXPECT_FALSE(d.m_page->isVisibleTo(&d));
    }));
}

TEST_F(CaptureGroupPartProperties, GroupingOverSeveralGroupsSetsEveryUnlockedPart) {
    // Set directly on the data, so the undo at the end does not touch this lock.
    Part(1, 1).m_lock = 1;
    ClickRow(CaptureGroupListKind::group, 0);
    ClickRow(CaptureGroupListKind::group, 1, Qt::ControlModifier);
    ASSERT_TRUE(WithDialog<CCaptureGroupGroupPropertyMultiDlg>([](CCaptureGroupGroupPropertyMultiDlg& d) {
        // The box can pass through a partial state, so it is clicked until it is checked rather
        // than a fixed number of times.
        auto* grouped = d.m_partsPage->m_grouped;
        while (grouped->checkState() != Qt::Checked) grouped->click();
        QTest::mouseClick(&d.GetOkButton(), Qt::LeftButton);
    }));
    // The checks use second parts because the first part of a group has nothing above it to be
    // grouped with. The locked part must be skipped even though its group is selected.
    EXPECT_TRUE(Part(0, 1).IsGrouped());
    EXPECT_FALSE(Part(1, 1).IsGrouped());
    dlg->OnCommand(CCaptureGroupFrameDlg::ID_UNDO);
    EXPECT_FALSE(Part(0, 1).IsGrouped());
}

TEST_F(CaptureGroupPartProperties, PartDialogsFollowTheLock) {
    Part(0, 0).m_lock = 1;
    ClickRow(CaptureGroupListKind::part, 0);
    ASSERT_TRUE(WithDialog<CCaptureGroupPartPropertySingleDlg>([](CCaptureGroupPartPropertySingleDlg& d) {
        CCaptureGroupPartPropertySingleChild& page = *d.m_page;
        // The lock box has to stay usable on a locked part, or the part could not be unlocked from
        // this dialog.
        EXPECT_TRUE(page.m_lock->isEnabled());
        for (QWidget* field : std::initializer_list<QWidget*>{page.m_use, page.m_destX, page.m_alpha, page.m_width,
                                                              page.m_invert, page.m_source})
            EXPECT_FALSE(field->isEnabled());
        // Clearing the lock frees the other fields at once, before OK is pressed.
        page.m_lock->click();
        EXPECT_TRUE(page.m_destX->isEnabled());
        EXPECT_FALSE(page.m_grouped->isEnabled());  // the first part has nothing above it
        // No source image: the page and palette combos stay empty and disabled.
        EXPECT_FALSE(page.m_page->isEnabled());
        EXPECT_FALSE(page.m_palette->isEnabled());
        // Moves on to the second part inside the same dialog. The cleared lock of the first part
        // must survive the move, and OK then applies the edits of both parts.
        d.GetNextButton().click();
        EXPECT_TRUE(page.m_grouped->isEnabled());
        page.m_grouped->click();
        QTest::mouseClick(&d.GetOkButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(Part(0, 0).m_lock, 0);
    EXPECT_TRUE(Part(0, 1).IsGrouped());
    // The empty, disabled boxes have no entry to offer, so OK must not overwrite the stored page
    // and palette with a missing choice.
    EXPECT_EQ(Part(0, 1).m_pageIndex, 3);
    EXPECT_EQ(Part(0, 1).m_paletteIndex, 2);
    // One undo reverts both parts, which shows that the edits made before and after Next form a
    // single step. It also locks the first part again, as the multi dialog below needs.
    dlg->OnCommand(CCaptureGroupFrameDlg::ID_UNDO);
    EXPECT_FALSE(Part(0, 1).IsGrouped());
    EXPECT_EQ(Part(0, 0).m_lock, 1);

    // One locked, one unlocked: the box is indeterminate and only the unlocked part moves.
    ClickRow(CaptureGroupListKind::part, 0);
    ClickRow(CaptureGroupListKind::part, 1, Qt::ControlModifier);
    ASSERT_TRUE(WithDialog<CCaptureGroupPartPropertyMultiDlg>([](CCaptureGroupPartPropertyMultiDlg& d) {
        EXPECT_EQ(d.m_page->m_lock->checkState(), Qt::PartiallyChecked);
        EXPECT_TRUE(d.m_page->m_destX->isEnabled());
        d.m_page->m_destX->selectAll();
        QTest::keyClicks(d.m_page->m_destX, QStringLiteral("40"));
        QTest::mouseClick(&d.GetOkButton(), Qt::LeftButton);
    }));
    // The first part stays at its initial x of 10 * 0 = 0 because it is locked, while the second
    // takes the typed 40.
    EXPECT_EQ(Part(0, 0).m_dest.x, 0);
    EXPECT_EQ(Part(0, 1).m_dest.x, 40);
}

// With a source image the page and palette boxes list its pages and palettes
// by their own indices, each with its picture.
TEST_F(CaptureGroupPartProperties, ThePageAndPaletteChoosersListTheSourceImageWithPictures) {
    const std::string path = dir.File("source.ruv");
    {
        // The block ends the life of this data before the application opens the written file, so
        // the test works with the loaded document only.
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(8, 6, 8, 16, 0, true));
        // Insertion starts at 1 because Create already made page 0 and palette 0. The loops add
        // pages 1 to 3 and palettes 1 and 2, which gives four pages and three palettes.
        for (int i = 1; i < 4; ++i) ASSERT_TRUE(data.InsertNewPage(i, 8, 6));
        for (int i = 1; i < 3; ++i) ASSERT_TRUE(data.InsertNewPalette(i));
        for (int i = 0; i < 4; ++i) data.GetPage(i)->SetName("Page" + std::to_string(i));
        for (int i = 0; i < 3; ++i) data.GetPalette(i)->SetName("Palette" + std::to_string(i));
        ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));
    }
    app->OpenDocumentFile(path);
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    // Binds the groups to the opened view directly on the data, hence the refresh that follows.
    Groups().SetSource(&window->GetView(), std::string());
    dlg->RefreshAll();

    // Shared by the single part page and the parts page of the group dialog, which have this base
    // in common. Both are opened on parts that still have page 3 and palette 2, so the same
    // expected entries hold for each.
    const auto checkChoosers = [](CCaptureGroupPartPageBase& page) {
        EXPECT_NE(qobject_cast<CPageComboBox*>(page.m_page), nullptr) << "the page chooser with its thumbnails";
        EXPECT_NE(qobject_cast<CPaletteComboBox*>(page.m_palette), nullptr)
            << "the palette chooser with its miniatures";
        ASSERT_EQ(page.m_page->count(), 4);
        EXPECT_EQ(page.m_page->itemText(3), QStringLiteral("Page3"));
        EXPECT_EQ(page.m_page->currentIndex(), 3) << "the parts' page 3";
        // The palette box has one entry more than the image has palettes, because entry 0 stands
        // for no palette. An entry is therefore the palette index plus 1: palette 2 is entry 3.
        // The page box has no such entry, so page 3 is entry 3 directly.
        ASSERT_EQ(page.m_palette->count(), 4);
        EXPECT_EQ(page.m_palette->itemText(0), QString::fromUtf8("未指定"));
        EXPECT_EQ(page.m_palette->currentIndex(), 3) << "the parts' palette 2";
        EXPECT_TRUE(page.m_page->isEnabled());
        EXPECT_TRUE(page.m_palette->isEnabled());
    };
    ClickRow(CaptureGroupListKind::part, 1);
    ASSERT_TRUE(WithDialog<CCaptureGroupPartPropertySingleDlg>([&](CCaptureGroupPartPropertySingleDlg& d) {
        checkChoosers(*d.m_page);
        d.m_page->m_page->setCurrentIndex(1);
        // Entry 0 must be stored as -1, following the same shift by one.
        d.m_page->m_palette->setCurrentIndex(0);
        QTest::mouseClick(&d.GetOkButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(Part(0, 1).m_pageIndex, 1);
    EXPECT_EQ(Part(0, 1).m_paletteIndex, -1) << "未指定";

    // Group 1 was not changed by the dialog above, so its two parts still have the indices that
    // checkChoosers expects.
    ClickRow(CaptureGroupListKind::group, 1);
    ASSERT_TRUE(WithDialog<CCaptureGroupGroupPropertySingleDlg>([&](CCaptureGroupGroupPropertySingleDlg& d) {
        checkChoosers(*d.m_partsPage);
        d.m_partsPage->m_page->setCurrentIndex(0);
        QTest::mouseClick(&d.GetOkButton(), Qt::LeftButton);
    }));
    // The chosen page goes to both parts of the group, while the palette box was left alone and
    // the stored palette 2 stays.
    EXPECT_EQ(Part(1, 0).m_pageIndex, 0);
    EXPECT_EQ(Part(1, 1).m_pageIndex, 0);
    EXPECT_EQ(Part(1, 1).m_paletteIndex, 2);
}

}  // namespace
