// The substitution dialogs that end in one colour, on real widgets over a
// test view: colour texts, continuous use, presets and the mark grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "../../undo/UndoTestView.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "controls/ColorPickers.h"
#include "core/CIniFile.h"
#include "core/ui/CPresetComboBox.h"
#include "effects/FilterEffectCommands.h"
#include "effects/ui/CEffectDialogs.h"
#include "effects/ui/CImageEffectSubstituteDlgs.h"

namespace {

// Exercises the dialogs that replace one or more colours with a single one, checking their texts,
// stored settings, presets and effect on an UndoTestView. ActiveView supplies the document a
// dialog reads when it is built, so it is set up first. For modal runs the script is queued with
// OnModal, then the command is executed and blocks until the script closes the dialog. PickerSpy
// replaces the colour pickers to observe the layer at the moment a picker opens.
struct ActiveView : IActiveViewSource {
    explicit ActiveView(IUndoRedoView& view) : view(&view) { previous = SetActiveViewSource(this); }
    ~ActiveView() override { SetActiveViewSource(previous); }
    IUndoRedoView* GetActiveUndoRedoView() override { return view; }
    IUndoRedoView* view;
    IActiveViewSource* previous = nullptr;
};

class SubstituteDlgsTest : public ::testing::Test {
protected:
    // The settings folders are created before the root is switched, so the dialogs can store their
    // files there from the start.
    SubstituteDlgsTest() {
        std::filesystem::create_directories(dir.Path() / "Dialog" / "Image" / "Effect");
        CIniFile::SetRootFolder(dir.Path().string());
        SetFilterEffectDialogs(&dialogs);
    }
    ~SubstituteDlgsTest() override {
        SetFilterEffectDialogs(nullptr);
        CIniFile::SetRootFolder({});
    }
    // Clicks 6 pixels from the left edge, where a check box has its indicator. The centre of a
    // check box stretched wider than its label may lie outside the part that reacts.
    static void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // Keeps queuing itself until the active modal widget is a T. The cast also accepts derived
    // classes, so one script can serve several dialogs through their common base.
    template <class T>
    static void OnModal(std::function<void(T&)> check) {
        QTimer::singleShot(0, [check] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                check(*dialog);
                return;
            }
            OnModal<T>(check);
        });
    }

    TempDir dir;
    RecordingHost host;
    // CIniFile and the command layer are reset in the destructor body, before this object and the
    // temporary folder go away.
    CEffectDialogs dialogs;
};

TEST_F(SubstituteDlgsTest, IndexedDocumentsHideTheValuesButtonAndShowTheIndex) {
    {
        // The block ends this view and its ActiveView before the true-colour pair below is set up,
        // so the two documents do not overlap.
        UndoTestView view(4, 4, 8, 16);
        ActiveView active(view);
        CImageEffectSubstituteOneToOneDlg dlg(nullptr);
        dlg.SetAfter(CRgbi::FromIndex(5));
        // FromIndex supplies only a number; Fit completes it from the document's palette, as a
        // picked colour would be.
        dlg.SetAfter(dlg.Fit(dlg.GetAfter()));
        EXPECT_TRUE(dlg.Button(1190)->isHidden());
        EXPECT_TRUE(dlg.Button(1194)->isHidden());
        EXPECT_TRUE(dlg.Button(1187)->isHidden()) << "no palette picker yet";
        // Only the ending is compared, because the levels before it depend on the view's palette.
        EXPECT_TRUE(dlg.Text(1195)->text().endsWith("\n色番号: 5")) << dlg.Text(1195)->text().toStdString();
    }
    UndoTestView view(4, 4, 24);
    ActiveView active(view);
    CImageEffectSubstituteOneToOneDlg dlg(nullptr);
    dlg.SetAfter(CRgbi::FromRgb(10, 20, 30));
    EXPECT_FALSE(dlg.Button(1194)->isHidden());
    EXPECT_EQ(dlg.Text(1195)->text(), "R: 10 G: 20 B: 30");
}

TEST_F(SubstituteDlgsTest, OneToOneContinuousUseRecordsEachRunAndKeepsTheSetting) {
    UndoTestView view(4, 4, 24);
    ActiveView active(view);
    CLayer& layer = view.Layer(0);
    // Every byte starts at 10, so the first pair of the run below matches the whole layer.
    for (size_t i = 0; i < layer.GetPixelBytes(); ++i) layer.GetPixels()[i] = 10;
    bool stayed = false;
    OnModal<CImageEffectSubstituteOneToOneDlg>([&](CImageEffectSubstituteOneToOneDlg& dlg) {
        // Continuous use turns button 1 into a run button: it applies the pair and leaves the
        // dialog open, so several runs can follow.
        Click(dlg.ContinueCheck());
        EXPECT_EQ(dlg.Button(1)->text(), "実行");
        // Each run begins with the result of the one before: 10 becomes 20, then 30, then 40. The
        // layer ends at 40 with three undo steps, which also shows that the previews are not
        // recorded.
        for (int value : {10, 20, 30}) {
            dlg.SetBefore(CRgbi::FromRgb(uint8_t(value), uint8_t(value), uint8_t(value)));
            dlg.SetAfter(CRgbi::FromRgb(uint8_t(value + 10), uint8_t(value + 10), uint8_t(value + 10)));
            Click(dlg.Button(CSubstituteDlgBase::kPreview));
            Click(dlg.Button(1));
        }
        stayed = dlg.isVisible();
        Click(dlg.Button(2));
    });
    // Returns false because the dialog is closed with button 2; the three runs were already
    // recorded while it was open.
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoImageEffectSubstituteOneToOne>(&view), true));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(view.undoList.GetUndoCount(), 3) << "closing adds nothing";
    EXPECT_EQ(view.history.calls, std::vector<std::string>(3, "add 1色 → 1色 置換"));
    EXPECT_EQ(layer.GetPixels()[0], 40);

    OnModal<CImageEffectSubstituteOneToOneDlg>([](CImageEffectSubstituteOneToOneDlg& dlg) {
        EXPECT_TRUE(dlg.ContinueCheck()->isChecked());
        EXPECT_EQ(dlg.GetBefore().rgb.red, 30) << "the last pair comes back";
        // The option is switched off and the dialog cancelled, to see whether the setting is
        // stored regardless of how the dialog ends.
        Click(dlg.ContinueCheck());
        Click(dlg.Button(2));
    });
    view.undoList.Execute(std::make_unique<CUndoRedoImageEffectSubstituteOneToOne>(&view), true);
    // The default passed is true, so false can only come from the file.
    EXPECT_FALSE(CIniFile("Dialog\\Image\\Effect\\SubstituteOneToOne.ini").GetBool("General", "Continue", true))
        << "kept after Cancel";
}

TEST_F(SubstituteDlgsTest, SeveralToOnePresetsAndTheirSubsections) {
    UndoTestView view(4, 4, 24);
    ActiveView active(view);
    const CIniFile ini("Dialog\\Image\\Effect\\SubstituteManyToOne.ini");
    ini.WriteInt("Default", "Count", -4);
    ini.WriteInt("Default", "Count", 2000000000);
    {
        CImageEffectSubstituteManyToOneDlg huge(nullptr);
        // A stored count of two thousand million is cut to kMaxCount, so a damaged setting cannot
        // make the list grow without limit.
        EXPECT_EQ(huge.List()->topLevelItemCount(), CImageEffectSubstituteManyToOneDlg::kMaxCount);
    }
    ini.WriteInt("Default", "Count", -4);
    CImageEffectSubstituteManyToOneDlg dlg(nullptr);
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 0) << "a negative count reads nothing";
    for (int v : {1, 2, 3}) dlg.AddColor(CRgbi::FromRgb(uint8_t(v), 0, 0));
    // Three colours were added, yet only one row is selected: each addition replaces the previous
    // selection.
    EXPECT_EQ(dlg.List()->selectedItems().size(), 1);
    dlg.SetAfter(CRgbi::FromRgb(0, 0, 9));
    dlg.Presets()->setEditText("a[1]");
    dlg.SavePreset();
    // Square brackets delimit section names in an INI file, so they are replaced in the section: [
    // becomes ___SECST___ and ] becomes ___SECED___. The preset box goes on showing the plain name
    // a[1].
    const std::string section = "Preset\\a___SECST___1___SECED___";
    EXPECT_EQ(ini.GetInt(section, "Count", 0), 3);
    EXPECT_EQ(dlg.Presets()->findText("a[1]"), 0);

    // Row 2 is still selected from the last addition, so selecting row 1 as well deletes two rows
    // and leaves one colour.
    dlg.List()->topLevelItem(1)->setSelected(true);
    dlg.DeleteSelected();
    EXPECT_EQ(dlg.GetBeforeColors().size(), 1u);
    dlg.Presets()->setCurrentIndex(0);
    // Setting the index from code does not emit activated, so the signal that loads the preset is
    // sent explicitly.
    emit dlg.Presets()->activated(0);
    const std::vector<CRgbi> colors = dlg.GetBeforeColors();
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[2].rgb.red, 3);
    EXPECT_EQ(dlg.GetAfter().rgb.blue, 9);

    // This dialog keeps no Horz part of its own; one is planted by hand so that deleting the
    // preset has a sub-section to remove.
    ini.WriteInt(section + "\\Horz", "Count", 1);
    dlg.Presets()->setEditText("a[1]");
    dlg.DeletePreset();
    EXPECT_EQ(ini.GetInt(section, "Count", -1), -1);
    EXPECT_EQ(ini.GetInt(section + "\\Horz", "Count", -1), -1) << "its sub-sections go too";
    EXPECT_EQ(dlg.Presets()->count(), 0);
}

TEST_F(SubstituteDlgsTest, MarkAllSendsOnlyTheDocumentsColours) {
    UndoTestView view(4, 4, 8, 16);
    ActiveView active(view);
    CLayer& layer = view.Layer(0);
    // The sixteen pixels take the values 0 to 15, so each palette entry is used once and a missed
    // mark would leave a visible pixel behind.
    for (size_t i = 0; i < layer.GetPixelBytes(); ++i) layer.GetPixels()[i] = uint8_t(i % 16);
    OnModal<CImageEffectSubstitutePaletteToOneDlg>([](CImageEffectSubstitutePaletteToOneDlg& dlg) {
        QTest::mouseClick(dlg.Button(CImageEffectSubstitutePaletteToOneDlg::kMarkAll), Qt::LeftButton);
        // The grid has 256 marks whatever the document's palette size. Marking all sets every one,
        // but GetMarkedIndices returns only the 16 that the document has, ending at 15.
        EXPECT_EQ(dlg.Colors().GetMarks()[255], 1);
        const std::vector<uint8_t> marked = dlg.GetMarkedIndices();
        ASSERT_EQ(marked.size(), 16u);
        EXPECT_EQ(marked.back(), 15);
        dlg.SetAfter(CRgbi::FromIndex(7));
        QTest::mouseClick(dlg.Button(1), Qt::LeftButton);
    });
    EXPECT_TRUE(view.undoList.Execute(
        std::make_unique<CUndoRedoImageEffectSubstitutePaletteToOne>(SubstitutePaletteToOneParams(), &view), true));
    for (size_t i = 0; i < layer.GetPixelBytes(); ++i) ASSERT_EQ(layer.GetPixels()[i], 7) << i;
    std::array<uint8_t, 256> stored{};
    ASSERT_TRUE(CIniFile("Dialog\\Image\\Effect\\SubstitutePaletteToOne.ini")
                    .GetStruct("Default", "Before", stored.data(), stored.size()));
    // The full set of marks is stored, not just the usable part: entry 200 is beyond this
    // document's 16 colours and is still saved as 1.
    EXPECT_EQ(stored[200], 1);

    CImageEffectSubstitutePaletteToOneDlg again(nullptr);
    EXPECT_EQ(again.GetMarkedIndices().size(), 16u) << "the marks come back";
    // Reset clears the marks that were read back from the settings, not only those set by hand in
    // this dialog.
    QTest::mouseClick(again.Button(CImageEffectSubstitutePaletteToOneDlg::kReset), Qt::LeftButton);
    EXPECT_TRUE(again.GetMarkedIndices().empty());
}

// Records, as each picker opens, what the layer shows and whether the
// picker offers other open images.
struct PickerSpy : IColorPickers {
    explicit PickerSpy(const CLayer& layer) : layer(layer) {}
    bool IsAvailable() const override { return true; }
    bool PickFromImage(QWidget*, const ColorPickRequest& request, PickedColor&) override { return Note(request); }
    bool PickFromPalette(QWidget*, const ColorPickRequest& request, PickedColor&) override { return Note(request); }
    // Notes the first layer byte and the request's option at the moment of opening. Returning
    // false means nothing was picked, so the dialog's colours stay as they were.
    bool Note(const ColorPickRequest& request) {
        shown.push_back(layer.GetPixels()[0]);
        otherImages.push_back(request.showViewChoice);
        return false;
    }
    // Held by reference so that each opening reads the layer's current pixels; the layer must
    // outlive the spy.
    const CLayer& layer;
    std::vector<int> shown;
    std::vector<bool> otherImages;
};

// Only the image picker takes the preview back first, but in the
// palette-to-one dialog, whose pickers stop it alike and keep to the current
// image; elsewhere a true-colour document may pick from other images.
TEST_F(SubstituteDlgsTest, PickersStopThePreviewAndOfferOtherImagesAsEachDialogSays) {
    // The kind decides both the command to execute and the first column of the table, where stops
    // says whether the preview is undone before the picker opens.
    enum Kind { oneToOne, manyToOne, paletteToOne };
    const struct {
        Kind kind;
        int button;
        bool stops, otherImages;
    } cases[] = {
        {oneToOne, 1187, false, true},     {oneToOne, 1197, false, true},     {oneToOne, 1189, true, true},
        {oneToOne, 1193, true, true},      {manyToOne, 1187, false, true},    {manyToOne, 1197, false, true},
        {manyToOne, 1189, true, true},     {manyToOne, 1193, true, true},     {paletteToOne, 1197, true, false},
        {paletteToOne, 1193, true, false},
    };
    // Ten cases at two depths give twenty runs, each with its own view, spy and dialog;
    // SCOPED_TRACE names the combination if one fails.
    for (const auto& c : cases)
        for (int depth : {8, 24}) {
            SCOPED_TRACE(::testing::Message() << "dialog " << c.kind << " button " << c.button << " depth " << depth);
            UndoTestView view(4, 4, depth, 16);
            ActiveView active(view);
            CLayer& layer = view.Layer(0);
            // Filling every byte with 3 works at both depths: it is index 3 in the paletted layer
            // and the grey 3, 3, 3 in the true-colour one.
            std::fill_n(layer.GetPixels(), layer.GetPixelBytes(), uint8_t(3));
            PickerSpy pickers(layer);
            SetColorPickers(&pickers);
            // Stays at -1 if the script never runs, which cannot match either expected value.
            int previewed = -1;
            OnModal<CSubstituteDlgBase>([&](CSubstituteDlgBase& dlg) {
                // Both colours carry levels and an index that agree, so the same pair fits the
                // 8-bit and the 24-bit document.
                const CRgbi from{{3, 3, 3}, 3}, to{{7, 7, 7}, 7};
                // The script sees only the base class, so the casts find out which dialog opened
                // and how its source colours are given.
                if (auto* one = dynamic_cast<CImageEffectSubstituteOneToOneDlg*>(&dlg)) one->SetBefore(from);
                if (auto* many = dynamic_cast<CImageEffectSubstituteManyToOneDlg*>(&dlg)) many->AddColor(from);
                if (auto* marks = dynamic_cast<CImageEffectSubstitutePaletteToOneDlg*>(&dlg)) marks->MarkAll(true);
                dlg.SetAfter(to);
                Click(dlg.Button(CSubstituteDlgBase::kPreview));
                // Read between the two clicks: first what the preview did, then what the picker
                // finds. Button 2 then cancels, so nothing is left on the view.
                previewed = layer.GetPixels()[0];
                Click(dlg.Button(c.button));
                Click(dlg.Button(2));
            });
            std::unique_ptr<CUndoRedoCommand> command;
            if (c.kind == oneToOne) command = std::make_unique<CUndoRedoImageEffectSubstituteOneToOne>(&view);
            if (c.kind == manyToOne)
                command =
                    std::make_unique<CUndoRedoImageEffectSubstituteManyToOne>(SubstituteManyToOneParams(), &view);
            if (c.kind == paletteToOne)
                command = std::make_unique<CUndoRedoImageEffectSubstitutePaletteToOne>(SubstitutePaletteToOneParams(),
                                                                                       &view);
            view.undoList.Execute(std::move(command), true);
            // The spy lives only for this pass, so the global pointer is cleared before it goes
            // out of scope.
            SetColorPickers(nullptr);
            // Marked entries carry no colour bytes, which true colour compares.
            EXPECT_EQ(previewed, c.kind == paletteToOne && depth == 24 ? 3 : 7);
            ASSERT_EQ(pickers.shown.size(), 1u);
            // A stopped preview shows the original 3 again and a running one still shows 7. Where
            // the preview changed nothing, both states read 3.
            EXPECT_EQ(pickers.shown[0], c.stops ? 3 : 7);
            // A paletted document is not offered other images in any of the dialogs; in true
            // colour the table decides.
            EXPECT_EQ(pickers.otherImages[0], depth == 24 && c.otherImages);
        }
}

}  // namespace

// The palette panel shows values in hexadecimal: so do the colour texts, in
// the display and in the list rows.
TEST_F(SubstituteDlgsTest, ColourTextsFollowThePalettePanelsHexadecimalOption) {
    // CIniFile needs this folder for the palette panel's settings, and the fixture creates only
    // those for the dialogs.
    std::filesystem::create_directories(dir.Path() / "FloatWnd" / "Palette");
    CIniFile("FloatWnd\\Palette\\Palette.ini").WriteBool("General", "RgbiHex", true);
    {
        UndoTestView view(4, 4, 8, 16);
        ActiveView active(view);
        CImageEffectSubstituteOneToOneDlg dlg(nullptr);
        // Fitting index 13 gives the levels 13, 13, 13 in this view's palette, so all four numbers
        // read d in hexadecimal.
        dlg.SetAfter(dlg.Fit(CRgbi::FromIndex(13)));
        EXPECT_EQ(dlg.Text(1195)->text(), "R: d G: d B: d\n色番号: d");
        CImageEffectSubstituteManyToOneDlg many(nullptr);
        many.AddColor(many.Fit(CRgbi::FromIndex(12)));
        ASSERT_EQ(many.List()->topLevelItemCount(), 1);
        // List rows use a tighter format than the display, with no space after each colon, while
        // the index line stays the same.
        EXPECT_EQ(many.List()->topLevelItem(0)->text(1), "R:c G:c B:c\n色番号: c");
    }
    UndoTestView view(4, 4, 24);
    ActiveView active(view);
    CImageEffectSubstituteManyToOneDlg many(nullptr);
    many.AddColor(CRgbi::FromRgb(10, 20, 30));
    ASSERT_EQ(many.List()->topLevelItemCount(), 1);
    // True colour has no index to show, yet the row text keeps its line break, so the second line
    // is empty.
    EXPECT_EQ(many.List()->topLevelItem(0)->text(1), "R:a G:14 B:1e\n");
    // The same dialog stays open while the option changes. The next row comes out in decimal, so
    // the option is read when a row is added and not once when the dialog is built.
    CIniFile("FloatWnd\\Palette\\Palette.ini").WriteBool("General", "RgbiHex", false);
    many.AddColor(CRgbi::FromRgb(10, 20, 30));
    EXPECT_EQ(many.List()->topLevelItem(1)->text(1), "R:10 G:20 B:30\n");
}

TEST_F(SubstituteDlgsTest, SeveralToOneSelectedRowShowsItsColour) {
    UndoTestView view(3, 2, 24);
    ActiveView active(view);
    CImageEffectSubstituteManyToOneDlg dlg(nullptr);
    // The dialog has to be shown before the cell's rectangle and the grabbed image can be relied
    // on.
    dlg.show();
    dlg.AddColor(CRgbi::FromRgb(255, 0, 0));
    QTreeWidget& list = *dlg.List();
    // The new row must be selected, since the point is that its colour is not hidden by the
    // selection highlight.
    ASSERT_TRUE(list.topLevelItem(0)->isSelected());
    const QRect cell = list.visualRect(list.model()->index(0, 0));
    EXPECT_EQ(list.viewport()->grab().toImage().pixelColor(cell.center()), QColor(255, 0, 0));
}
