// The effect option dialogs on real widgets: their timers fired by the test,
// their fields typed into, and real effect commands on a test view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include "../../undo/UndoTestView.h"
#include "../ShownPicture.h"
#include "CommandImagesGuard.h"
#include "core/ui/CPresetComboBox.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "controls/CButtonFlat.h"
#include "controls/CNumericEdit.h"
#include "controls/ColorPickers.h"
#include "core/CIniFile.h"
#include "effects/DecorationEffects.h"
#include "effects/EffectDialogRules.h"
#include "effects/FilterEffects.h"
#include "effects/GeometricEffects.h"
#include "effects/ui/CEffectDialogs.h"
#include "effects/ui/CImageEffectDecorationDlgs.h"
#include "effects/ui/CImageEffectFilterDlgs.h"
#include "effects/ui/CImageEffectGeometryDlgs.h"
#include "undo/ui/CIndexColorWidget.h"

namespace {

// Registers itself as the source of the active view for its scope and puts the previous source
// back on destruction. It does not own the view, so tests declare it after the view and it goes
// first.
struct ActiveView : IActiveViewSource {
    explicit ActiveView(IUndoRedoView& view) : view(&view) { previous = SetActiveViewSource(this); }
    ~ActiveView() override { SetActiveViewSource(previous); }
    IUndoRedoView* GetActiveUndoRedoView() override { return view; }
    IUndoRedoView* view;
    IActiveViewSource* previous = nullptr;
};

// What a dialog asks of its command.
struct CountingCommand : CPreviewCommand {
    bool IsPreviewing() const override { return previewing; }
    bool BeginPreview() override { return previewing = true; }
    // A stop counts only when the dialog asks for a redraw, so ending a preview without one leaves
    // the counter alone.
    void EndPreview(bool redraw) override {
        previewing = false;
        if (redraw) ++stops;
    }
    bool UpdatePreview() override { return true; }
    void ReadParams(const CPreviewParams&) override { ++reads; }
    bool previewing = false;
    int reads = 0, stops = 0;
};

class EffectDialogsTest : public ::testing::Test {
protected:
    // The folder and the ini root are set before a test builds a dialog, because the dialogs load
    // their stored settings from below that root and write them back there.
    EffectDialogsTest() {
        std::filesystem::create_directories(dir.Path() / "Dialog" / "Image" / "Effect");
        CIniFile::SetRootFolder(dir.Path().string());
        SetFilterEffectDialogs(&dialogs);
        SetEffectDialogs(&dialogs);
    }
    // This body runs before the members are destroyed, so the global pointers are cleared while
    // the dialogs object still exists.
    ~EffectDialogsTest() override {
        SetFilterEffectDialogs(nullptr);
        SetEffectDialogs(nullptr);
        CIniFile::SetRootFolder({});
    }
    // Selecting the old text first makes the typing replace it. The keys arrive one by one, so
    // "123" changes the field three times and "-5" passes through a lone minus sign.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Boxes take clicks on their mark and text only.
    static void Click(QAbstractButton* button) {
        // Without a position the click would land in the centre, which on a wide check box can lie
        // right of its text. Six pixels from the left edge at half height hits the mark, and push
        // buttons as well.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // Runs check on the modal dialog of type T once it shows.
    template <class T>
    static void OnModal(std::function<void(T&)> check) {
        // The check is copied into the timer's function because the parameter is gone by the time
        // the timer fires.
        QTimer::singleShot(0, [check] {
            // The cast gives null both when no modal widget is up yet and when it is of another
            // type. In either case the check is queued again for the next pass of the event loop.
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                check(*dialog);
                return;
            }
            OnModal<T>(check);
        });
    }
    // Fills the layer with a pattern that differs from byte to byte (0, 37, 74, and byte 7 is 259
    // % 251 = 8), so that an effect moving or averaging pixels shows up in a comparison.
    static void Paint(UndoTestView& view) {
        CLayer& l = view.Layer(0);
        for (size_t i = 0; i < l.GetPixelBytes(); ++i) l.GetPixels()[i] = uint8_t(i * 37 % 251);
    }
    // The mask has one byte for each pixel of the rectangle, and setting them all to 1 selects it
    // completely.
    static void Select(UndoTestView& view, const CRect& rect) {
        std::vector<uint8_t> mask(size_t(rect.Width() * rect.Height()), 1);
        view.Layer(0).GetSelection().Create(rect, mask.data(), view.Layer(0).GetBytesPerPixel());
    }
    // The number of undoable entries, which the tests compare to see whether a command was
    // recorded.
    static int Rows(UndoTestView& view) { return view.undoList.GetUndoCount(); }

    TempDir dir;
    RecordingHost host;
    CEffectDialogs dialogs;
};

// The timer slot is called by hand throughout, so the results depend on what was scheduled and not
// on how much time has passed.
TEST_F(EffectDialogsTest, AutomaticPreviewWaitsForTheSlowOrQuickTimerOrTheButton) {
    CountingCommand command;
    CImageEffectMosaicDlg mosaic(&command);
    mosaic.show();
    ASSERT_TRUE(mosaic.IsPreviewPending()) << "the first preview is scheduled";
    mosaic.OnPreviewTimer();
    EXPECT_EQ(command.reads, 1);
    Type(mosaic.Field(1002), "123");
    EXPECT_TRUE(mosaic.IsPreviewPending());
    EXPECT_EQ(mosaic.PendingDelay(), CPreviewDialog::kDelayMs);
    EXPECT_EQ(command.reads, 1) << "nothing before the timer";
    mosaic.OnPreviewTimer();
    EXPECT_EQ(command.reads, 2) << "three keystrokes, one preview";
    // Only field 1002 was typed into. Field 1004 follows it as long as the dialog keeps the cells
    // square.
    EXPECT_EQ(mosaic.FieldValue(1004), 123) << "square";

    // With the automatic preview unticked, typing schedules nothing, and the preview button
    // becomes the way to have the values read.
    Click(mosaic.Check(CEffectOptionDlg::kAutoPreview));
    Type(mosaic.Field(1002), "7");
    EXPECT_FALSE(mosaic.IsPreviewPending());
    Click(mosaic.Button(CEffectOptionDlg::kPreview));
    EXPECT_EQ(command.reads, 3);
    Click(mosaic.Button(CEffectOptionDlg::kRelease));
    // The release button ends the preview with a redraw. The count of 1 also shows that none of
    // the earlier previews was ended that way.
    EXPECT_EQ(command.stops, 1);

    // A choice from a list is a finished input, unlike a keystroke, and is expected to use the
    // quick delay where the typing above used the normal one.
    CImageEffectDotEdgeDlg edge(&command);
    edge.show();
    edge.OnPreviewTimer();
    edge.ShapeCombo()->setCurrentIndex(1);
    EXPECT_EQ(edge.PendingDelay(), CPreviewDialog::kQuickDelayMs);
    QComboBox* choice = edge.Chooser(1191)->Combo();
    choice->setCurrentIndex(1);
    // Setting the index from code does not make Qt emit activated, which is reserved for choices
    // by the user, so the test emits it itself.
    emit choice->activated(1);
    EXPECT_TRUE(edge.IsPreviewPending());
    EXPECT_EQ(edge.PendingDelay(), CPreviewDialog::kQuickDelayMs);
}

// A preview scheduled before "自動(&A)" is unticked never runs when its
// timer fires.
TEST_F(EffectDialogsTest, UntickingAutomaticPreviewDropsTheScheduledOne) {
    CountingCommand command;
    CImageEffectMosaicDlg mosaic(&command);
    CImageEffectRectButtonDlg button(&command);
    // The casts give both pointers the common base type, which the braced list needs to have a
    // single element type.
    for (CEffectOptionDlg* dialog :
         {static_cast<CEffectOptionDlg*>(&mosaic), static_cast<CEffectOptionDlg*>(&button)}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        dialog->OnPreviewTimer();
        // The command is shared by both dialogs and its count runs on, so the expectations are
        // relative to this snapshot.
        const int reads = command.reads;
        Type(dialog->Field(1002), "5");
        ASSERT_TRUE(dialog->IsPreviewPending());
        Click(dialog->Check(CEffectOptionDlg::kAutoPreview));
        ASSERT_FALSE(dialog->IsAutoPreviewOn());
        // Plays a timer event that arrives after the box was unticked: it must neither read the
        // values nor leave a preview pending.
        dialog->OnPreviewTimer();
        EXPECT_EQ(command.reads, reads);
        EXPECT_FALSE(dialog->IsPreviewPending());
        Click(dialog->Button(CEffectOptionDlg::kPreview));
        EXPECT_EQ(command.reads, reads + 1) << "the button still previews";
    }
}

// The image picker shows the picture without the preview, and a preview
// scheduled just before "画" does not land while the picker is open.
struct PreviewWatchingPicker : IColorPickers {
    bool IsAvailable() const override { return true; }
    bool PickFromImage(QWidget*, const ColorPickRequest&, PickedColor& picked) override {
        ++picks;
        pendingWhilePicking = dialog->IsPreviewPending();
        previewingWhilePicking = command->previewing;
        // A fixed colour and a true result make this a completed pick, whereas the palette picker
        // below reports that nothing was picked.
        picked.color = CRgb{1, 2, 3};
        return true;
    }
    bool PickFromPalette(QWidget*, const ColorPickRequest&, PickedColor&) override { return false; }
    // Both pointers are borrowed and must be set before the button is clicked, because the pick
    // follows them unchecked.
    CPreviewDialog* dialog = nullptr;
    const CountingCommand* command = nullptr;
    int picks = 0;
    // Both start as true, the failing value, so the test cannot pass on flags that no pick has
    // written.
    bool pendingWhilePicking = true, previewingWhilePicking = true;
};

TEST_F(EffectDialogsTest, ThePickerStopsTheScheduledPreviewToo) {
    CountingCommand command;
    PreviewWatchingPicker picker;
    SetColorPickers(&picker);
    // Used as a scope guard: the deleter frees nothing and only uninstalls the picker, also when a
    // failed ASSERT leaves the test early. Standing between the picker and the dialog, it runs
    // after the dialog is gone and before the picker is.
    const std::unique_ptr<IColorPickers, void (*)(IColorPickers*)> installed(&picker,
                                                                           [](IColorPickers*) { SetColorPickers(nullptr); });
    CImageEffectDotEdgeDlg edge(&command);
    picker.dialog = &edge;
    picker.command = &command;
    edge.show();
    edge.OnPreviewTimer();
    // A preview is running here and the typing below schedules another, so both conditions the
    // picker looks for are true just before the click.
    ASSERT_TRUE(command.previewing);
    Type(edge.Field(1160), "3");
    ASSERT_TRUE(edge.IsPreviewPending()) << "typed within the delay";
    Click(edge.Chooser(1375)->Button(CChooseColorComboDlg::kFromImage));
    ASSERT_EQ(picker.picks, 1);
    EXPECT_FALSE(picker.previewingWhilePicking);
    EXPECT_FALSE(picker.pendingWhilePicking);
}

// Runs the real command twice on the same layer, first cancelled and then confirmed. The callbacks
// are queued before each Execute, which returns false for the cancelled dialog and true for the
// confirmed one.
TEST_F(EffectDialogsTest, CancelLeavesTheLayerAndOkWithoutPreviewAppliesOnce) {
    UndoTestView view(8, 8, 24);
    ActiveView active(view);
    Paint(view);
    const std::vector<uint8_t> before = view.Pixels(0);
    OnModal<CImageEffectMosaicDlg>([](CImageEffectMosaicDlg& dlg) {
        Type(dlg.Field(1002), "4");
        // Repeated previews must each start from the untouched layer. If they built on one
        // another, cancelling could fail to bring the original pixels back.
        for (int i = 0; i < 3; ++i) Click(dlg.Button(CEffectOptionDlg::kPreview));
        Click(dlg.Button(CEffectOptionDlg::kCancel));
    });
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoImageEffectMosaic>(1, 1, &view), true));
    EXPECT_EQ(view.Pixels(0), before);
    EXPECT_EQ(Rows(view), 0);

    std::vector<uint8_t> previewed;
    OnModal<CImageEffectMosaicDlg>([&](CImageEffectMosaicDlg& dlg) {
        // Nothing is typed in this second dialog, so the preview uses the width the dialog opened
        // with. Its pixels are kept as the reference for what OK has to produce.
        dlg.OnPreviewTimer();
        previewed = view.Pixels(0);
        // Taking the preview back first means OK finds the original layer and has to apply the
        // effect itself instead of keeping pixels already shown.
        Click(dlg.Button(CEffectOptionDlg::kRelease));
        EXPECT_EQ(view.Pixels(0), before) << "プレビュー解除 restores the layer";
        Click(dlg.Button(CEffectOptionDlg::kOk));
    });
    EXPECT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoImageEffectMosaic>(1, 1, &view), true));
    EXPECT_NE(view.Pixels(0), before);
    EXPECT_EQ(view.Pixels(0), previewed) << "applied once, width 4 kept";
    EXPECT_EQ(Rows(view), 1);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.Pixels(0), before);
}

// X and Y start out linked, so typing -5 into X fills Y too. Unlinked, Y can be 3 beside an X of
// -5, and linking again overwrites that 3 from X.
TEST_F(EffectDialogsTest, XequalsYCopiesAndOkStoresBoth) {
    CountingCommand command;
    CImageEffectCutoutDlg cutout(&command);
    cutout.show();
    Type(cutout.Field(CImageEffectShadowBaseDlg::kX), "-5");
    EXPECT_EQ(cutout.FieldValue(CImageEffectShadowBaseDlg::kY), -5);
    Click(cutout.Check(CImageEffectShadowBaseDlg::kXequalY));
    Type(cutout.Field(CImageEffectShadowBaseDlg::kY), "3");
    EXPECT_EQ(cutout.FieldValue(CImageEffectShadowBaseDlg::kX), -5) << "unlinked";
    Click(cutout.Check(CImageEffectShadowBaseDlg::kXequalY));
    EXPECT_EQ(cutout.FieldValue(CImageEffectShadowBaseDlg::kY), -5) << "checking copies X into Y";
    // The box starts ticked, so this click clears it, and the chooser for the inside colour is
    // disabled with it.
    Click(cutout.Check(CImageEffectCutoutDlg::kFillInside));
    EXPECT_FALSE(cutout.Chooser(CImageEffectCutoutDlg::kInsideColor)->Combo()->isEnabled());
    Click(cutout.Button(CEffectOptionDlg::kOk));
    EXPECT_EQ(cutout.result(), QDialog::Accepted);
    const CIniFile& ini = cutout.Ini();
    // The fallback values passed here differ from the expected ones, so a key that was not written
    // fails the test.
    EXPECT_EQ(ini.GetInt("General", "X", 0), -5);
    EXPECT_EQ(ini.GetInt("General", "Y", 0), -5);
    EXPECT_FALSE(ini.GetBool("General", "FillInside", true));
    // The preview timer was not fired in this test, so the single read comes from OK.
    EXPECT_EQ(command.reads, 1) << "OK applies the final values";
}

// Starts from stored settings that cannot be used as they are, then corrects them, and carries a
// full matrix through a preset and through the ini file.
TEST_F(EffectDialogsTest, CustomFilterPresetsDivisorZeroAndStoredMatrix) {
    CountingCommand command;
    const CIniFile ini("Dialog\\Image\\Effect\\CustomFilter.ini");
    std::string pieces48;
    // Builds "9,9,...,9" with 48 values, one short of the 49 weights. The list is dropped as a
    // whole, so the first box shows 0 and not 9.
    for (int i = 0; i < 48; ++i) pieces48 += (i ? ",9" : "9");
    ini.WriteString("Default", "Matrix", pieces48);
    ini.WriteString("Default", "Div", "0");
    // Larger than the dialog accepts, so the field is expected to open with the limit
    // kFilterAddendMax.
    ini.WriteString("Default", "Add", "99999999");
    {
        CImageEffectCustomFilterDlg filter(&command);
        filter.show();
        EXPECT_EQ(filter.WeightBox(0)->text(), "0") << "48 pieces are ignored";
        EXPECT_EQ(filter.FieldValue(CImageEffectCustomFilterDlg::kAddend), kFilterAddendMax);
        // The divisor is checked before the command is involved: the host gets one message for the
        // preview button and a second for OK, and the read count stays 0.
        Click(filter.Button(CEffectOptionDlg::kPreview));
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, "0で割る事は出来ません。");
        Click(filter.Button(CEffectOptionDlg::kOk));
        EXPECT_EQ(host.boxes.size(), 2u);
        EXPECT_TRUE(filter.isVisible()) << "a stored divisor 0 blocks OK";
        EXPECT_EQ(command.reads, 0);

        Type(filter.Field(CImageEffectCustomFilterDlg::kDivisor), "2");
        // Gives the boxes the values -24 to 24, all different, so that a weight saved or loaded at
        // the wrong position is noticed.
        for (int i = 0; i < 49; ++i) filter.WeightBox(i)->setText(QString::number(i - 24));
        // The brackets are deliberate: they delimit section names in an ini file, so the preset's
        // section is stored with a replacement for each, while the list goes on showing "a[1]".
        filter.Presets()->setEditText("a[1]");
        filter.SavePreset();
        EXPECT_EQ(ini.GetString("Preset\\a___SECST___1___SECED___", "Div"), "2");
        // This button sets the weights to 0, box 48 going from 24 to 0, so the values checked
        // further down can only have come from the preset.
        Click(filter.findChild<QPushButton*>("1120"));
        EXPECT_EQ(filter.WeightBox(48)->text(), "0");
        const int index = filter.Presets()->findText("a[1]");
        ASSERT_GE(index, 0);
        filter.Presets()->setCurrentIndex(index);
        emit filter.Presets()->activated(index);
        for (int i = 0; i < 49; ++i) ASSERT_EQ(filter.WeightBox(i)->text(), QString::number(i - 24)) << i;
        Click(filter.Button(CEffectOptionDlg::kOk));
        EXPECT_EQ(filter.result(), QDialog::Accepted);
        EXPECT_EQ(command.reads, 1);
    }
    std::array<int32_t, 49> stored{};
    // The dialog is closed and destroyed by now, so this reads what OK stored. Parsing fails
    // unless the text forms a complete matrix.
    ASSERT_TRUE(ParseFilterMatrix(ini.GetString("Default", "Matrix"), stored));
    EXPECT_EQ(stored[0], -24);
    EXPECT_EQ(stored[48], 24);
    EXPECT_EQ(ini.GetInt("Default", "Div", 0), 2);
}

// The dialog takes its colour count from the active view's palette, so the view with 16 colours is
// installed before the dialog is built.
TEST_F(EffectDialogsTest, IndexShiftMarksAndButtonInvert) {
    UndoTestView view(4, 4, 8, 16);
    ActiveView active(view);
    CountingCommand command;
    CImageEffectIndexOffsetDlg shift(&command);
    shift.show();
    ASSERT_EQ(shift.GetColorCount(), 16);
    Type(shift.Field(1378), "3");
    EXPECT_FALSE(shift.PaletteGrid()->isVisibleTo(&shift));
    Click(shift.Check(CImageEffectIndexOffsetDlg::kShowPalette));
    ASSERT_TRUE(shift.PaletteGrid()->isVisible());
    const CRect cell = shift.PaletteGrid()->GetGrid().GetCellRect(14);
    // Cell rectangles do not include the grid's header, so its offset is added before aiming at
    // the middle of cell 14.
    const CPoint offset = shift.PaletteGrid()->GetGrid().GetHeaderOffset();
    QTest::mouseClick(shift.PaletteGrid(), Qt::LeftButton, {},
                      QPoint(offset.x + (cell.left + cell.right) / 2, offset.y + (cell.top + cell.bottom) / 2));
    EXPECT_EQ(shift.GetSourceIndex(), 14);
    // The shift wraps round the 16 colours: 14 + 3 = 17, and 17 - 16 = 1.
    EXPECT_EQ(shift.GetTargetIndex(), 1);
    // With this box ticked the target stops at the last index instead of wrapping, so 17 becomes
    // 15.
    Click(shift.Check(1377));
    EXPECT_EQ(shift.GetTargetIndex(), 15);
    EXPECT_FALSE(shift.Field(1380)->isVisibleTo(&shift));
    Click(shift.Check(1061));
    EXPECT_TRUE(shift.Field(1380)->isVisibleTo(&shift));
    // The offset's arrows and Up/Down keys move by the step while it is set.
    Type(shift.Field(1380), "5");
    auto* arrows = shift.findChild<QWidget*>(CImageEffectIndexOffsetDlg::UpDownName(1378));
    ASSERT_NE(arrows, nullptr);
    QToolButton* up = nullptr;
    // The arrow buttons are told apart by the direction they draw.
    for (QToolButton* b : arrows->findChildren<QToolButton*>())
        if (b->arrowType() == Qt::UpArrow) up = b;
    ASSERT_NE(up, nullptr);
    up->click();
    EXPECT_EQ(shift.FieldValue(1378), 8);
    QTest::keyClick(shift.Field(1378), Qt::Key_Down);
    EXPECT_EQ(shift.FieldValue(1378), 3);
    Click(shift.Check(1061));
    up->click();
    EXPECT_EQ(shift.FieldValue(1378), 4) << "one without the custom step";

    CImageEffectRectButtonDlg button(&command);
    const int first[4] = {button.FieldValue(1004), button.FieldValue(1006), button.FieldValue(1008),
                          button.FieldValue(1010)};
    EXPECT_EQ(first[0], 60);
    // Inverting flips the signs, so 60 in field 1004 becomes -60, and doing it twice must bring
    // the four values back exactly.
    button.Invert();
    EXPECT_EQ(button.FieldValue(1004), -60);
    EXPECT_EQ(button.FieldValue(1008), -40);
    button.Invert();
    const int back[4] = {button.FieldValue(1004), button.FieldValue(1006), button.FieldValue(1008),
                         button.FieldValue(1010)};
    EXPECT_TRUE(std::equal(first, first + 4, back));
}

// In continuous use OK records a shadow and leaves the dialog open. Execute still returns false,
// because the dialog is finally closed by the cancel button, yet the three runs stay in the
// history.
TEST_F(EffectDialogsTest, ShadowContinuousUseRecordsEachRunAndStaysOpen) {
    UndoTestView view(12, 12, 24);
    ActiveView active(view);
    Paint(view);
    Select(view, CRect(3, 3, 7, 7));
    const std::vector<uint8_t> before = view.Pixels(0);
    int openAfterRuns = 0;
    OnModal<CImageEffectShadowDlg>([&](CImageEffectShadowDlg& dlg) {
        Click(dlg.Check(CImageEffectShadowDlg::kContinue));
        EXPECT_EQ(dlg.Button(CEffectOptionDlg::kOk)->text(), "実行");
        EXPECT_EQ(dlg.Button(CEffectOptionDlg::kCancel)->text(), "閉じる");
        for (int i = 0; i < 3; ++i) {
            Type(dlg.Field(CImageEffectShadowBaseDlg::kX), QString::number(i + 1));
            dlg.OnPreviewTimer();
            // Unticked just before the last run, so that this run is the one to store the setting.
            // The two runs before it had the box ticked.
            if (i == 2) Click(dlg.Check(CEffectOptionDlg::kAutoPreview));
            Click(dlg.Button(CEffectOptionDlg::kOk));
        }
        // Folds two facts into one number: it is 3 only if the dialog is still open and three rows
        // exist, and -1 if the dialog has closed.
        openAfterRuns = dlg.isVisible() ? Rows(view) : -1;
        Click(dlg.Button(CEffectOptionDlg::kCancel));
    });
    EXPECT_FALSE(
        view.undoList.Execute(std::make_unique<CUndoRedoImageEffectShadow>(ShadowParams(), true, &view), true));
    EXPECT_EQ(openAfterRuns, 3);
    EXPECT_EQ(Rows(view), 3) << "closing adds nothing";
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.Pixels(0), before);
    const CIniFile ini("Dialog\\Image\\Effect\\Shadow.ini");
    EXPECT_TRUE(ini.GetBool("General", "Continue", false));
    EXPECT_FALSE(ini.GetBool("General", "AutoPreview", true)) << "a run stores the automatic preview";
}

// 実行 while the preview of another offset is shown: what that preview
// covered beyond the new shadow is shown restored, the dialog still open.
TEST_F(EffectDialogsTest, ShadowRunAfterAPreviewOfAnotherOffsetLeavesNoGhost) {
    UndoTestView view(16, 16, 24);
    ActiveView active(view);
    Paint(view);
    view.AddLayer(90);
    Select(view, CRect(4, 4, 8, 8));
    view.engine->ResetAll(false);
    ::testing::AssertionResult afterRun = ::testing::AssertionFailure() << "not run";
    OnModal<CImageEffectShadowDlg>([&](CImageEffectShadowDlg& dlg) {
        Click(dlg.Check(CImageEffectShadowDlg::kContinue));
        Type(dlg.Field(CImageEffectShadowBaseDlg::kBlur), "0");
        // The selection spans columns 4 to 7, so this preview puts the shadow on 10 to 13. The run
        // at offset 1 covers 5 to 8, and the columns from 10 on have to be shown restored.
        Type(dlg.Field(CImageEffectShadowBaseDlg::kX), "6");
        dlg.OnPreviewTimer();
        // The timer is not fired after this change, so the preview at offset 6 is still on display
        // when OK is clicked.
        Type(dlg.Field(CImageEffectShadowBaseDlg::kX), "1");
        Click(dlg.Button(CEffectOptionDlg::kOk));
        // Taken before the dialog closes, because a redraw on closing could wipe out leftovers and
        // hide the difference.
        afterRun = ShowsItsLayers(view);
        Click(dlg.Button(CEffectOptionDlg::kCancel));
    });
    EXPECT_FALSE(
        view.undoList.Execute(std::make_unique<CUndoRedoImageEffectShadow>(ShadowParams(), true, &view), true));
    EXPECT_TRUE(afterRun);
    EXPECT_TRUE(ShowsItsLayers(view));
    EXPECT_EQ(Rows(view), 1);
}

// The dial turns the opposite way to the angle field, so the two add up to 360: 90 is shown as
// 270, and a dial at 45 gives 315.
TEST_F(EffectDialogsTest, RotationDialAndMoveOffset) {
    CountingCommand command;
    CImageEffectRotateDlg rotate(&command);
    rotate.show();
    Click(rotate.findChild<QRadioButton*>("1125"));
    Type(rotate.Double(CImageEffectRotateDlg::kAngle), "90");
    EXPECT_EQ(rotate.Dial()->m_angle, 270);
    rotate.Dial()->m_angle = 45;
    // Writing the dial's member notifies nobody, so the handler is called by hand.
    rotate.OnAngleChanged();
    EXPECT_DOUBLE_EQ(rotate.Double(CImageEffectRotateDlg::kAngle)->m_value, 315);
    EXPECT_FALSE(rotate.Field(CImageEffectRotateDlg::kMoveX)->isEnabled()) << "no selection";
    // The label and the separator go with the fields.
    for (int id : {CImageEffectRotateDlg::kMoveLabel, CImageEffectRotateDlg::kMoveSeparator}) {
        QLabel* label = rotate.findChild<QLabel*>(QString::number(id));
        ASSERT_NE(label, nullptr) << id;
        EXPECT_FALSE(label->isEnabled()) << id;
    }

    UndoTestView view(8, 8, 24);
    ActiveView active(view);
    Select(view, CRect(1, 1, 4, 4));
    // The move fields are enabled according to the selection found when the dialog is built, which
    // is why a second dialog is made after selecting.
    CImageEffectRotateDlg withSelection(&command);
    EXPECT_TRUE(withSelection.Field(CImageEffectRotateDlg::kMoveY)->isEnabled());
    for (int id : {CImageEffectRotateDlg::kMoveLabel, CImageEffectRotateDlg::kMoveSeparator})
        EXPECT_TRUE(withSelection.findChild<QLabel*>(QString::number(id))->isEnabled()) << id;
}

// Both edge dialogs show the shapes with their pictures of the shared icon list.
TEST_F(EffectDialogsTest, EdgeShapesShowTheirPictures) {
    // Declared ahead of the dialogs, so it is in place while they fill their lists and is
    // destroyed after them.
    CommandImagesGuard images;
    CountingCommand command;
    CImageEffectDotEdgeDlg dotEdge(&command);
    CImageEffectEdgeDlg edge(&command);
    for (QComboBox* shapes : {dotEdge.ShapeCombo(), edge.ShapeCombo()}) {
        ASSERT_EQ(shapes->count(), 2);
        ExpectItemPictures(*shapes, 100);
    }
}

// Of the end angle, the rotation per step and the count, the mode decides which is calculated. In
// mode 0 the step is the range divided by count - 1, here 90 / 3 = 30, and a count of 1 gives 0
// instead of dividing by zero.
TEST_F(EffectDialogsTest, ContinuousRotationModesAndTheModeComesBack) {
    CountingCommand command;
    {
        CImageEffectRotateContDlg cont(&command);
        cont.show();
        EXPECT_DOUBLE_EQ(cont.Double(CImageEffectRotateContDlg::kRotate)->m_value, 0) << "mode 0, count 1";
        Type(cont.Double(CImageEffectRotateContDlg::kEnd), "90");
        Type(cont.Field(CImageEffectRotateContDlg::kCount), "4");
        EXPECT_DOUBLE_EQ(cont.Double(CImageEffectRotateContDlg::kRotate)->m_value, 30);
        EXPECT_FALSE(cont.Double(CImageEffectRotateContDlg::kRotate)->isEnabled());
        Click(cont.findChild<QRadioButton*>("1215"));
        EXPECT_EQ(cont.Mode(), 1);
        Type(cont.Double(CImageEffectRotateContDlg::kStart), "10");
        Type(cont.Double(CImageEffectRotateContDlg::kRotate), "20");
        Type(cont.Field(CImageEffectRotateContDlg::kCount), "5");
        // Mode 1 calculates the end from the start and the steps between the copies: 10 + 20 * (5
        // - 1) = 90.
        EXPECT_DOUBLE_EQ(cont.Double(CImageEffectRotateContDlg::kEnd)->m_value, 90);
        Click(cont.Button(CEffectOptionDlg::kOk));
    }
    // A new dialog has nothing in common with the closed one but the ini file, so finding mode 1
    // shows that OK stored it.
    CImageEffectRotateContDlg again(&command);
    EXPECT_EQ(again.Mode(), 1);
    EXPECT_FALSE(again.IsPreviewPending()) << "automatic preview is off by default";
}

// Percentages and factors apply to the original 33 x 20, not to the size currently in the fields:
// 50 percent gives a width of 16 (16.5 cut off) although 66 was typed before, and a factor of 100
// gives 3300.
TEST_F(EffectDialogsTest, ScalingKeepsTheAspectAndAppliesPercentages) {
    CountingCommand command;
    CImageEffectScalingDlg scaling(&command, CSize(33, 20));
    scaling.show();
    Type(scaling.Field(CImageEffectScalingDlg::kWidth), "66");
    EXPECT_EQ(scaling.FieldValue(CImageEffectScalingDlg::kHeight), 40);
    scaling.ModeCombo()->setCurrentIndex(kScalePercent);
    emit scaling.ModeCombo()->activated(kScalePercent);
    EXPECT_TRUE(scaling.Field(CImageEffectScalingDlg::kPercent)->isVisible());
    EXPECT_FALSE(scaling.Double(CImageEffectScalingDlg::kFactor)->isVisible());
    Type(scaling.Field(CImageEffectScalingDlg::kPercent), "50");
    EXPECT_EQ(scaling.FieldValue(CImageEffectScalingDlg::kWidth), 16);
    EXPECT_EQ(scaling.FieldValue(CImageEffectScalingDlg::kHeight), 10);
    scaling.ModeCombo()->setCurrentIndex(kScaleTimes);
    emit scaling.ModeCombo()->activated(kScaleTimes);
    Type(scaling.Double(CImageEffectScalingDlg::kFactor), "100");
    EXPECT_EQ(scaling.FieldValue(CImageEffectScalingDlg::kWidth), 3300);
}

// The command is created with an empty size, so the new one comes from the dialog. Doubling the
// width from 10 to 20 takes the height from 6 to 12.
TEST_F(EffectDialogsTest, ScalingDialogResizesThePageThroughTheCommand) {
    UndoTestView view(10, 6, 24);
    ActiveView active(view);
    OnModal<CImageEffectScalingDlg>([](CImageEffectScalingDlg& dlg) {
        Type(dlg.Field(CImageEffectScalingDlg::kWidth), "20");
        Click(dlg.Button(CEffectOptionDlg::kOk));
    });
    EXPECT_TRUE(view.undoList.Execute(
        std::make_unique<CUndoRedoImageEffectScaling>(CUndoRedoImageEffectScaling::kToSize, CSize(), false, &view),
        true));
    EXPECT_EQ(view.Layer(0).GetWidth(), 20);
    EXPECT_EQ(view.Layer(0).GetHeight(), 12);
    EXPECT_EQ(Rows(view), 1);
}

// The panel is given its view directly and is not modal, so neither an active view nor OnModal is
// needed, and the clicks reach the undo list one at a time.
TEST_F(EffectDialogsTest, EachArrowClickIsOneHistoryRow) {
    UndoTestView view(6, 6, 24);
    Paint(view);
    const std::vector<uint8_t> before = view.Pixels(0);
    CImageEffectDotRotateDlg panel(view, false);
    panel.show();
    EXPECT_EQ(panel.windowTitle(), "ドットローテート");
    int rows = 0;
    // The order makes the moves cancel out, up against down and right against left. That restores
    // the layer because pixels pushed out at one edge come back in at the opposite one.
    for (int id : {CImageEffectDotRotateDlg::kUp, CImageEffectDotRotateDlg::kRight, CImageEffectDotRotateDlg::kDown,
                   CImageEffectDotRotateDlg::kLeft}) {
        Click(panel.findChild<QPushButton*>(QString::number(id)));
        EXPECT_EQ(Rows(view), ++rows);
    }
    EXPECT_EQ(view.Pixels(0), before) << "up, right, down, left rotate back";
    CImageEffectDotRotateDlg shift(view, true);
    EXPECT_EQ(shift.windowTitle(), "ドットシフト");
}

}  // namespace
