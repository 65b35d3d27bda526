// The capture property dialogs, the element pickers and the all-delays and
// interpolation dialogs, driven as a user would on the offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "../CaptureCommandHost.h"
#include "CommandImagesGuard.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CCaptureBatchDlgs.h"
#include "capture/ui/CCaptureElementComboBox.h"
#include "capture/ui/CCapturePropertyDlgs.h"
#include "capture/ui/CCapturePropertyPages.h"
#include "controls/CCommandImageList.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "layers/ui/CLayerComboBox.h"
#include "layers/ui/CPageComboBox.h"
#include "palette/ui/CPaletteComboBox.h"
#include "view/ui/CViewComboBox.h"

namespace {

// Opens the property dialogs on a small document, types and clicks in them, and compares the
// document afterwards. The fixture builds one pattern of four frames and connects it to the
// command host. The property dialogs take no document argument and start from what is selected
// there, so the selection has to be set before a dialog is constructed. Edits are gathered while a
// dialog is open and reach the document on OK, as one undo step or none. Settings go to a
// temporary folder, so what one test's dialogs remember does not reach the next.
class PropertyDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "Dialog" / "Capture");
        CIniFile::SetRootFolder(dir.Path().string());
        // The property dialogs are constructed without arguments, so this pointer is how they
        // reach the document.
        host.data = &data;
        CCapturePattern& pattern = *data.GetPattern(data.AddPattern());
        for (int f = 0; f < 4; ++f) {
            auto* frame = new CCaptureFrame;
            pattern.AppendFrame(frame);
            frame->m_name = pattern.NextFrameName();
            // 500 raw is 5 units of 1/60 s (100 raw each) or 8.33 units of 1/100 s (60 raw each).
            frame->SetDelayRaw(500);
            // The last frame stays without parts, for the tests of a hidden parts page and of a
            // picker item with nothing to draw.
            if (f == 3) continue;
            for (int k = 0; k < 2; ++k) {
                auto* part = new CCapturePart;
                frame->AppendPart(part);
                part->m_srcRect = CRect(10 * k, f, 10 * k + 8, f + 4);
                part->m_path = "/nowhere/sprite.png";
            }
        }
        data.SelectPattern(0, false);
        pattern.SelectFrame(1, false);
        data.SetDelayUnit(0);
    }
    // The root folder belongs to the class, not to an object, and would outlive the test. gtest
    // calls TearDown before the members are destroyed, so the root is let go before dir is.
    void TearDown() override { CIniFile::SetRootFolder({}); }

    CCapturePattern& Pattern() { return *data.GetPattern(0); }
    CCaptureFrame& Frame(int i) { return *Pattern().GetFrame(i); }
    size_t Steps() const { return data.GetCommandList().GetUndoCount(); }
    // Replaces the whole text by key events, which also emit textEdited; setText would not.
    // keyClicks with an empty text sends no key at all, so clearing needs the Delete key on the
    // selection.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    // Looks the unit up by item data, not by position. An unknown unit gives -1, which leaves the
    // combo with no current item.
    static void SelectUnit(QComboBox* combo, int unit) { combo->setCurrentIndex(combo->findData(unit)); }
    static void Click(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }
    void SelectFrames(std::initializer_list<int> frames) {
        for (int f : frames) Frame(f).SetSelected(true);
    }

    TempDir dir;
    RecordingHost messages;
    CCaptureData data;
    CommandHost host;
};

TEST_F(PropertyDialogTest, SingleFrameDialogKeepsEditsAcrossFramesAndCommitsOneStep) {
    CommandImagesGuard images;
    CCaptureFramePropertySingleDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.GetPrevButton().GetImageIndex(), 206);
    EXPECT_EQ(dialog.GetNextButton().GetImageIndex(), 207);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("フレームプロパティ"));
    ASSERT_EQ(dialog.GetShownIndex(), 1);
    SelectUnit(dialog.m_page->m_unit, 1);
    Type(dialog.m_page->m_delay, "3");
    Click(dialog.GetNextButton());
    ASSERT_EQ(dialog.GetShownIndex(), 2);
    // Going back has to show the typed 3 and not the frame's own delay: leaving a frame keeps its
    // pending edit.
    Click(dialog.GetPrevButton());
    EXPECT_EQ(dialog.m_page->m_delay->text(), "3");
    Click(dialog.GetNextButton());
    Type(dialog.m_page->m_delay, "4");
    Click(dialog.GetOkButton());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // In 1/100 s a unit is 60 raw: 3 * 60 = 180 and 4 * 60 = 240. Frame 0 was not edited and keeps
    // 500.
    EXPECT_EQ(Frame(1).GetDelayRaw(), 180);
    EXPECT_EQ(Frame(2).GetDelayRaw(), 240);
    EXPECT_EQ(Frame(0).GetDelayRaw(), 500);
    EXPECT_EQ(Steps(), 1u);
    EXPECT_EQ(data.GetDelayUnit(), 1);
    ASSERT_TRUE(data.GetCommandList().Undo());
    EXPECT_EQ(Frame(1).GetDelayRaw(), 500);
    EXPECT_EQ(Frame(2).GetDelayRaw(), 500);
    EXPECT_TRUE(messages.boxes.empty());
}

// Two kinds of edit are pending when the dialog is rejected: a name, which would become an undo
// step, and the unit, which is set outside the undo list.
TEST_F(PropertyDialogTest, CancelChangesNothing) {
    CCaptureFramePropertySingleDlg dialog;
    dialog.show();
    Type(dialog.m_page->m_name, "renamed");
    SelectUnit(dialog.m_page->m_unit, 2);
    dialog.reject();
    EXPECT_EQ(Frame(1).m_name, "F002");
    EXPECT_EQ(data.GetDelayUnit(), 0);
    EXPECT_EQ(Steps(), 0u);
}

TEST_F(PropertyDialogTest, NavigationStopsAtTheEndsAndThePickerSelectsLikeTheButtons) {
    CCaptureFramePropertySingleDlg dialog;
    dialog.show();
    QComboBox* picker = dialog.GetPicker();
    ASSERT_EQ(picker->count(), 4);
    dialog.SelectElement(0);
    EXPECT_FALSE(dialog.GetPrevButton().isEnabled());
    EXPECT_TRUE(dialog.GetNextButton().isEnabled());
    // setCurrentIndex emits no activated signal; Qt sends that for a user's choice only. The test
    // emits it by hand to stand for picking the item.
    picker->setCurrentIndex(3);
    emit picker->activated(3);
    EXPECT_EQ(dialog.GetShownIndex(), 3);
    EXPECT_FALSE(dialog.GetNextButton().isEnabled());
    EXPECT_EQ(dialog.m_page->m_name->text(), "F004");
}

TEST_F(PropertyDialogTest, DelayShowsInTheChosenUnitAndClampsToItsMaximum) {
    CCaptureFramePropertySingleDlg dialog;
    dialog.show();
    CCaptureFramePropertySingleChild& page = *dialog.m_page;
    EXPECT_EQ(page.m_delay->text(), "5");  // 1/60 s
    const CUpDown* spin = page.findChild<CUpDown*>("spin1108");
    ASSERT_NE(spin, nullptr);
    // The ceiling is the same duration in either unit: 65535 * 60 = 3932100 raw, and 3932100 / 100
    // = 39321.
    EXPECT_EQ(spin->GetMaximum(), 39321);
    SelectUnit(page.m_unit, 1);
    EXPECT_EQ(page.m_delay->text(), "8");  // 1/100 s
    EXPECT_EQ(spin->GetMaximum(), 65535);
    // The 8 shown in between is only 480 raw, 4.8 units of 1/60 s, yet the field has to come back
    // to 5.
    SelectUnit(page.m_unit, 0);
    EXPECT_EQ(page.m_delay->text(), "5");
    Type(page.m_delay, "99999");
    EXPECT_EQ(page.m_delay->m_value, 39321);
    SelectUnit(page.m_unit, 1);
    Type(page.m_delay, "99999");
    EXPECT_EQ(page.m_delay->m_value, 65535);
    Click(dialog.GetOkButton());
    EXPECT_EQ(Frame(1).GetDelayRaw(), 3932100);
}

TEST_F(PropertyDialogTest, OkWithoutChangesAddsNoStepAndAUnitAloneMarksTheDocument) {
    {
        CCaptureFramePropertySingleDlg dialog;
        dialog.show();
        Click(dialog.GetOkButton());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Steps(), 0u);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_FALSE(data.IsModified());
    CCaptureFramePropertySingleDlg dialog;
    dialog.show();
    SelectUnit(dialog.m_page->m_unit, 1);
    Click(dialog.GetOkButton());
    // The unit is changed outside the undo list, so the step count stays 0 while the document
    // still becomes modified.
    EXPECT_EQ(Steps(), 0u);
    EXPECT_EQ(data.GetDelayUnit(), 1);
    EXPECT_TRUE(data.IsModified());
    EXPECT_EQ(data.GetTitle(true).substr(data.GetTitle(false).size()), " *");
}

TEST_F(PropertyDialogTest, TheTabIsRememberedAndThePartsTabEditsTheShownFrameOnly) {
    {
        CCaptureFramePropertySingleDlg dialog;
        dialog.show();
        dialog.GetTabs().setCurrentIndex(1);
        EXPECT_TRUE(dialog.m_partsPage->isVisible());
        Type(dialog.m_partsPage->m_alpha, "40");
        // Next is pressed before OK, so frame 2 is the one shown at the end. The alpha must still
        // go to both parts of frame 1 and not to frame 2.
        Click(dialog.GetNextButton());
        Click(dialog.GetOkButton());
    }
    EXPECT_EQ(Frame(1).GetPart(0)->m_alpha, 40);
    EXPECT_EQ(Frame(1).GetPart(1)->m_alpha, 40);
    EXPECT_EQ(Frame(2).GetPart(0)->m_alpha, 100);
    EXPECT_EQ(Steps(), 1u);
    Pattern().SelectFrame(3, false);
    CCaptureFramePropertySingleDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.GetTabs().currentIndex(), 1);
    EXPECT_FALSE(dialog.m_partsPage->isVisible());  // the frame has no parts
}

TEST_F(PropertyDialogTest, MultiFrameNamesAndFlagsChangeOnlyWhenTouched) {
    SelectFrames({0, 1, 2});
    {
        CCaptureFramePropertyMultiDlg dialog;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("複数フレームのプロパティ"));
        EXPECT_FALSE(dialog.GetPicker());
        // F001, F002 and F003 differ, so the field starts blank; an untouched blank means keep,
        // not clear.
        EXPECT_TRUE(dialog.m_page->m_name->text().isEmpty());
        Click(dialog.GetOkButton());
    }
    EXPECT_EQ(Frame(0).m_name + Frame(1).m_name + Frame(2).m_name, "F001F002F003");
    EXPECT_EQ(Steps(), 0u);
    {
        // Set directly, without a command, so it adds no step. Mixed flags give the partly checked
        // state, which on OK leaves each flag as it is.
        Frame(1).m_use = 0;
        CCaptureFramePropertyMultiDlg dialog;
        dialog.show();
        EXPECT_EQ(dialog.m_page->m_use->checkState(), Qt::PartiallyChecked);
        Type(dialog.m_page->m_name, "Walk");
        Click(dialog.GetOkButton());
    }
    EXPECT_EQ(Frame(0).m_name + Frame(1).m_name + Frame(2).m_name, "WalkWalkWalk");
    EXPECT_EQ(Frame(1).m_use, 0);
    {
        CCaptureFramePropertyMultiDlg dialog;
        dialog.show();
        EXPECT_EQ(dialog.m_page->m_name->text(), "Walk");
        // Deleting a shared name is an edit, unlike the untouched blank above, so all three names
        // become empty.
        Type(dialog.m_page->m_name, "");
        Click(*dialog.m_page->m_use);
        EXPECT_EQ(dialog.m_page->m_use->checkState(), Qt::Checked);
        Click(dialog.GetOkButton());
    }
    EXPECT_EQ(Frame(0).m_name + Frame(1).m_name + Frame(2).m_name, "");
    EXPECT_EQ(Frame(0).m_use + Frame(1).m_use + Frame(2).m_use, 3);
    EXPECT_EQ(Steps(), 2u);
}

// 500 and 600 raw have no common value to show. With a blank field a unit change has nothing to
// convert, so OK leaves both raw delays alone.
TEST_F(PropertyDialogTest, MultiDelaysThatDifferStayBlankAcrossAUnitChange) {
    Frame(2).SetDelayRaw(600);
    SelectFrames({1, 2});
    CCaptureFramePropertyMultiDlg dialog;
    dialog.show();
    EXPECT_TRUE(dialog.m_page->m_delay->text().isEmpty());
    SelectUnit(dialog.m_page->m_unit, 1);
    EXPECT_TRUE(dialog.m_page->m_delay->text().isEmpty());
    Click(dialog.GetOkButton());
    EXPECT_EQ(Frame(1).GetDelayRaw(), 500);
    EXPECT_EQ(Frame(2).GetDelayRaw(), 600);
    EXPECT_EQ(Steps(), 0u);
}

TEST_F(PropertyDialogTest, PatternDialogsRenameInOneStep) {
    data.AddPattern();
    data.GetPattern(0)->m_name = "A";
    data.GetPattern(1)->m_name = "B";
    data.SelectPattern(0, false);
    {
        CCapturePatternPropertySingleDlg dialog;
        dialog.show();
        Type(dialog.m_page->m_name, "Run");
        Click(dialog.GetNextButton());
        Type(dialog.m_page->m_name, "Jump");
        Click(dialog.GetOkButton());
    }
    EXPECT_EQ(data.GetPattern(0)->m_name + data.GetPattern(1)->m_name, "RunJump");
    EXPECT_EQ(Steps(), 1u);
    data.GetPattern(1)->SetSelected(true);
    CCapturePatternPropertyMultiDlg dialog;
    dialog.show();
    EXPECT_TRUE(dialog.m_page->m_name->text().isEmpty());
    Type(dialog.m_page->m_name, "Same");
    Click(dialog.GetOkButton());
    EXPECT_EQ(data.GetPattern(0)->m_name + data.GetPattern(1)->m_name, "SameSame");
}

TEST_F(PropertyDialogTest, PartDialogShowsTheRotationAndKeepsAnUnboundSource) {
    CCapturePart& part = *Frame(1).GetPart(0);
    part.m_rotate = CCapturePart::kRight90;
    Frame(1).SelectPart(0);
    CCapturePartPropertySingleDlg dialog;
    dialog.show();
    CCapturePartPropertySingleChild& page = *dialog.m_page;
    EXPECT_EQ(page.m_rotate->currentText(), QString::fromUtf8("右90°"));
    // The source is a path with no open view, so there are no pages, layers or palettes to list.
    // The element type is spelled out so that pointers to derived combos convert to the base.
    for (QComboBox* combo : std::initializer_list<QComboBox*>{page.m_page, page.m_layer, page.m_palette}) {
        EXPECT_EQ(combo->count(), 0);
        EXPECT_FALSE(combo->isEnabled());
    }
    EXPECT_EQ(page.m_view->currentIndex(), -1);
    // A width of 0 is raised to 1, so the rectangle (0, 1, 8, 5) becomes (0, 1, 1, 5): the left
    // edge stays and the right one moves.
    Type(page.m_width, "0");
    EXPECT_EQ(page.m_width->m_value, 1);
    Click(dialog.GetOkButton());
    EXPECT_EQ(part.m_srcRect, CRect(0, 1, 1, 5));
    EXPECT_EQ(part.m_path, "/nowhere/sprite.png");
    EXPECT_EQ(part.m_rotate, CCapturePart::kRight90);
}

TEST_F(PropertyDialogTest, MultiPartWidthKeepsEachLeftAndTransparencyBecomesTheDefault) {
    CCaptureFrame& frame = Frame(1);
    frame.GetPart(1)->SetSelected(true);
    const uint8_t before = CCapturePart().m_transparent;
    {
        CCapturePartPropertySingleDlg dialog;
        dialog.show();
        // The single dialog changes the part but not the default for new parts; the multi dialog
        // below changes both.
        dialog.m_page->m_transparent->setChecked(!before);
        Click(dialog.GetOkButton());
    }
    EXPECT_EQ(CCapturePart().m_transparent, before);
    {
        CCapturePartPropertyMultiDlg dialog;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("複数パーツのプロパティ"));
        EXPECT_TRUE(dialog.m_page->m_left->text().isEmpty());
        // The lefts 0 and 10 differ and stay blank; the width is applied from each part's own
        // left: 0 to 5 and 10 to 15.
        Type(dialog.m_page->m_width, "5");
        dialog.m_page->m_transparent->setCheckState(before ? Qt::Unchecked : Qt::Checked);
        Click(dialog.GetOkButton());
    }
    EXPECT_EQ(frame.GetPart(0)->m_srcRect, CRect(0, 1, 5, 5));
    EXPECT_EQ(frame.GetPart(1)->m_srcRect, CRect(10, 1, 15, 5));
    EXPECT_EQ(CCapturePart().m_transparent, before ? 0 : 1);
    // Puts the shared default back, or later tests in the same process would create parts with the
    // changed one.
    CCapturePart().SetTransparent(before, true);
}

TEST_F(PropertyDialogTest, PickersDrawTheMissingMarkWithTheNumber) {
    CCaptureFrameComboBox picker;
    // The selection field is as high as every owner-drawn combo's items.
    EXPECT_EQ(picker.minimumHeight(), GetComboItemHeight());
    picker.RefreshItems();
    ASSERT_EQ(picker.count(), 4);
    for (int item : {0, 3}) {  // an unbound part, no parts at all
        QImage image(200, CCaptureElementComboBox::kItemHeight, QImage::Format_RGB32);
        image.fill(Qt::green);
        {
            // The painter has to end before the image is read, hence the inner block.
            QPainter dc(&image);
            picker.DrawItem(dc, item, image.rect(), false);
        }
        EXPECT_EQ(image.pixelColor(2, 1), QColor(Qt::green));
        // White inside the box, the cross running from its corners.
        EXPECT_EQ(image.pixelColor(2, image.height() / 2), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 0, 0));
        int red = 0;
        for (int x = 2; x < 50; ++x)
            for (int y = 2; y < image.height() - 2; ++y) red += image.pixelColor(x, y) == QColor(255, 0, 0);
        EXPECT_GT(red, 40) << item;
        int dark = 0;
        for (int x = 52; x < 200; ++x)
            for (int y = 0; y < image.height(); ++y) dark += image.pixelColor(x, y).lightness() < 128;
        EXPECT_GT(dark, 0) << item;
    }
    Pattern().GetFrames().RemoveElement(3, true);
    picker.RefreshItems();
    EXPECT_EQ(picker.count(), 3);
}

TEST_F(PropertyDialogTest, InterpolationRefusesNeighboursAndAsksForAValue) {
    CCaptureFrameInterpolateDlg dialog;
    dialog.m_start = 1;
    dialog.m_end = 2;
    // exec blocks, so the steps are queued and run once its event loop starts. The first accept
    // fails as no frame lies between 1 and 2, the second as nothing is checked; the third, with Y
    // checked and frame 2 in between, closes the dialog.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.m_xBox->setChecked(true);
        dialog.accept();
        dialog.m_endPicker->setCurrentIndex(3);
        dialog.m_xBox->setChecked(false);
        dialog.accept();
        dialog.m_yBox->setChecked(true);
        dialog.accept();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[0].text, "補間対象のフレームがありません。\n範囲を確認してください。");
    EXPECT_EQ(messages.boxes[1].text, "補間するパラメータを選んでください。");
    EXPECT_EQ(dialog.m_start, 1);
    EXPECT_EQ(dialog.m_end, 3);
    EXPECT_TRUE(dialog.m_y);
    EXPECT_FALSE(dialog.m_x);
}

TEST_F(PropertyDialogTest, AllDelaysRememberTheLastValuePerSectionWithinRange) {
    {
        CDelayAllDlg dialog(8, 0, 100, "CaptureFrame");
        dialog.show();
        EXPECT_EQ(dialog.GetDelay(), 8);
        Type(dialog.m_delay, "25");
        // Mode 1 makes the next dialog start from the last accepted delay instead of the one
        // passed in, so 3 gives way to 25 below.
        dialog.m_mode->setCurrentIndex(1);
        dialog.accept();
    }
    EXPECT_EQ(CDelayAllDlg(3, 0, 100, "CaptureFrame").GetDelay(), 25);
    EXPECT_EQ(CDelayAllDlg(3, 0, 100, "Page").GetDelay(), 3);
    const CIniFile settings("Dialog\\DelayAll.ini");
    // A stored mode beyond the list ends as index 1, and the stored 5000 is cut to the maximum of
    // 100.
    settings.WriteInt("Page", "DefMode", 7);
    settings.WriteInt("Page", "LastDelay", 5000);
    CDelayAllDlg clamped(3, 0, 100, "Page");
    EXPECT_EQ(clamped.m_mode->currentIndex(), 1);
    EXPECT_EQ(clamped.GetDelay(), 100);
}

}  // namespace
