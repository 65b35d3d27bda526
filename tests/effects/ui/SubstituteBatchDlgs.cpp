// The substitution dialogs that work through lists, on real widgets over a
// test view: colour pairs, colours to image tiles and two-colour rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../../undo/UndoTestView.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Palette.h"
#include "core/ui/CPresetComboBox.h"
#include "effects/FilterEffectCommands.h"
#include "effects/ui/CEffectDialogs.h"
#include "effects/ui/CImageEffectSubstituteBatchDlgs.h"
#include "engine/EditorServices.h"

namespace {

// Runs the list-based substitution dialogs against an UndoTestView and checks both the widgets and
// the resulting pixels. ActiveView makes a view the active one for its lifetime and then restores
// the previous source. A modal run is scripted in advance: OnModal queues a check, Execute opens
// the dialog, the check fills in the rows and presses OK, and the command then changes the layer.
// Settings live under a temporary root folder, so a dialog built later in the same test sees what
// an earlier one stored.
struct ActiveView : IActiveViewSource {
    explicit ActiveView(IUndoRedoView& view) : view(&view) { previous = SetActiveViewSource(this); }
    ~ActiveView() override { SetActiveViewSource(previous); }
    IUndoRedoView* GetActiveUndoRedoView() override { return view; }
    IUndoRedoView* view;
    IActiveViewSource* previous = nullptr;
};

// A file named "pal" gives a 2 x 1 tile of indices 3 and 4, "rgb" a 2 x 1 full-colour tile.
struct TileLoader : ISimpleImageLoader {
    // Each request is noted before the outcome is decided, so opened also lists failed loads.
    // "pal" is matched by file name alone and works inside a folder; "rgb" must be the whole path.
    bool LoadImageFile(const std::string& path, CSimpleImage& image) override {
        opened.push_back(path);
        // Fifteen bytes make five entries of three bytes, just enough for the tile's highest
        // index, 4.
        const uint8_t palette[15] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
        if (std::filesystem::path(path).filename() == "pal") return image.SetIndexed(2, 1, {3, 4}, palette, 5);
        if (path == "rgb") return image.SetTrueColor(2, 1, {1, 2, 3, 4, 5, 6});
        return false;
    }
    bool ChooseImageFile(std::string& path) override {
        // The path is overwritten even when chosen is empty; the false result then stands for a
        // cancelled choice.
        path = chosen;
        return !chosen.empty();
    }
    std::string chosen;
    std::vector<std::string> opened;
};

class SubstituteBatchDlgsTest : public ::testing::Test {
protected:
    SubstituteBatchDlgsTest() {
        std::filesystem::create_directories(dir.Path() / "Dialog" / "Image" / "Effect");
        CIniFile::SetRootFolder(dir.Path().string());
        SetFilterEffectDialogs(&dialogs);
    }
    // The body runs before the members are destroyed, so the global pointer to dialogs is cleared
    // while the object still exists.
    ~SubstituteBatchDlgsTest() override {
        SetFilterEffectDialogs(nullptr);
        CIniFile::SetRootFolder({});
    }
    // Must be called before the command that opens the dialog, because that call does not return
    // until the dialog closes. The zero timer fires once an event loop runs; if the active modal
    // widget is not yet a T, the function queues itself again. The check is captured by value, so
    // it outlives this call, and it has to close the dialog itself.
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
    // Copies from the start of the layer without a size check, so the list must not be longer than
    // the pixel buffer. A shorter list leaves the remaining bytes as they were.
    static void Fill(UndoTestView& view, std::vector<uint8_t> pixels) {
        CLayer& layer = view.Layer(0);
        std::copy(pixels.begin(), pixels.end(), layer.GetPixels());
    }
    // Returns a copy, so a state taken before a command can still be compared after it.
    static std::vector<uint8_t> Pixels(UndoTestView& view) {
        CLayer& layer = view.Layer(0);
        return std::vector<uint8_t>(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes());
    }

    // Declared first and therefore destroyed last: the folder outlasts the other members.
    TempDir dir;
    RecordingHost host;
    CEffectDialogs dialogs;
};

TEST_F(SubstituteBatchDlgsTest, PairListAppliesItsRowsAndKeepsThem) {
    UndoTestView view(4, 1, 8, 16);
    // Fitting an index takes on its palette entry's colour. With this entry changed, a new row
    // fitted to the palette would no longer have the value 0 that is expected below.
    view.data.GetCurrentPalette()->GetColors()[0] = 200;  // entry 0 is not black
    ActiveView active(view);
    Fill(view, {1, 2, 3, 1});
    OnModal<CImageEffectSubstituteManyToManyDlg>([](CImageEffectSubstituteManyToManyDlg& dlg) {
        EXPECT_TRUE(dlg.Button(1190)->isHidden());
        EXPECT_FALSE(dlg.Button(1196)->isEnabled()) << "nothing selected";
        dlg.AddRow();
        std::vector<CRgbi> before, after;
        ASSERT_TRUE(dlg.GetColorLists(before, after));
        EXPECT_EQ(before[0].ToValue(), 0u) << "black with index 0, not fitted";
        EXPECT_TRUE(dlg.Button(1196)->isEnabled());
        dlg.AddRow();
        // Adding the second row moves the selection to it instead of extending it.
        EXPECT_EQ(dlg.List()->selectedItems().size(), 1);
        // The rows form a chain, 1 to 2 and 2 to 5. Pixels 1, 2, 3, 1 must become 2, 5, 3, 2;
        // applying the rows one after the other would turn the first pixel into 2 and then into 5.
        dlg.SetRowColors(0, CRgbi::FromIndex(1), CRgbi::FromIndex(2));
        dlg.SetRowColors(1, CRgbi::FromIndex(2), CRgbi::FromIndex(5));
        QTest::mouseClick(dlg.Button(CSubstituteDlgBase::kOk), Qt::LeftButton);
    });
    ASSERT_TRUE(view.undoList.Execute(
        std::make_unique<CUndoRedoImageEffectSubstituteManyToMany>(SubstituteManyToManyParams(), &view), true));
    EXPECT_EQ(Pixels(view), (std::vector<uint8_t>{2, 5, 3, 2})) << "no replacement feeds another";
    EXPECT_EQ(view.history.calls.back(), "add 1色 → 1色 一括置換");

    // A fresh dialog gets its rows from the stored settings, which shows that OK saved both pairs
    // in order.
    CImageEffectSubstituteManyToManyDlg again(nullptr);
    std::vector<CRgbi> before, after;
    ASSERT_TRUE(again.GetColorLists(before, after));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].index, 5);
    again.List()->selectAll();
    again.DeleteSelected();
    // With no rows left the function reports false, so callers must check the result before they
    // index the lists.
    EXPECT_FALSE(again.GetColorLists(before, after));
}

TEST_F(SubstituteBatchDlgsTest, EmptyPairListStillRecordsAStepThatChangesNothing) {
    UndoTestView view(2, 1, 24);
    ActiveView active(view);
    const std::vector<uint8_t> pixels = Pixels(view);
    OnModal<CImageEffectSubstituteManyToManyDlg>([](CImageEffectSubstituteManyToManyDlg& dlg) {
        // OK is accepted with no rows: the dialog closes and the command still counts as executed.
        QTest::mouseClick(dlg.Button(CSubstituteDlgBase::kOk), Qt::LeftButton);
    });
    EXPECT_TRUE(view.undoList.Execute(
        std::make_unique<CUndoRedoImageEffectSubstituteManyToMany>(SubstituteManyToManyParams(), &view), true));
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    EXPECT_EQ(Pixels(view), pixels);
}

TEST_F(SubstituteBatchDlgsTest, ColourToImageRefusesFullColourTilesWhenUsingColourNumbers) {
    UndoTestView view(4, 1, 8, 16);
    TileLoader loader;
    EditorServices services;
    // The dialog reaches the loader through the view's services, so these must be in place before
    // the command runs.
    services.imageLoader = &loader;
    view.context.services = &services;
    ActiveView active(view);
    Fill(view, {7, 7, 1, 7});
    // The refusing pass comes first because it leaves the pixels alone, so the second pass also
    // starts from 7, 7, 1, 7.
    for (const bool useIndex : {true, false}) {
        // Cleared on each pass, so the box count covers that pass only.
        host.boxes.clear();
        bool refused = false;
        OnModal<CImageEffectSubstituteManyToManyImageDlg>([&](CImageEffectSubstituteManyToManyImageDlg& dlg) {
            EXPECT_TRUE(dlg.UseIndexCheck()->isEnabled());
            dlg.AddRow();
            dlg.SetRowColor(0, CRgbi::FromIndex(7));
            EXPECT_FALSE(dlg.LoadTile("missing"));
            loader.chosen = "rgb";
            // The click asks the loader for a file and receives the name set on the line above, so
            // chosen has to be filled first.
            QTest::mouseClick(dlg.Button(CImageEffectSubstituteManyToManyImageDlg::kChangeImage), Qt::LeftButton);
            ASSERT_FALSE(dlg.GetItem(0)->tile.IsEmpty());
            EXPECT_EQ(dlg.List()->topLevelItem(0)->text(3), "rgb");
            dlg.UseIndexCheck()->setChecked(useIndex);
            QTest::mouseClick(dlg.Button(CSubstituteDlgBase::kPreview), Qt::LeftButton);
            QTest::mouseClick(dlg.Button(CSubstituteDlgBase::kOk), Qt::LeftButton);
            // A refused OK leaves the dialog open. It must then be rejected here, or Execute below
            // would keep waiting for it.
            refused = dlg.isVisible();
            if (refused) dlg.reject();
        });
        view.undoList.Execute(std::make_unique<CUndoRedoImageEffectSubstituteManyToManyImage>(nullptr, &view), true);
        EXPECT_EQ(refused, useIndex);
        if (useIndex) {
            ASSERT_EQ(host.boxes.size(), 2u) << "preview and OK each refuse";
            EXPECT_NE(host.boxes[0].text.find("256色以下のものを指定してください。\n\nrgb"), std::string::npos);
            EXPECT_EQ(Pixels(view), (std::vector<uint8_t>{7, 7, 1, 7}));
        } else {
            EXPECT_TRUE(host.boxes.empty());
            // Only a difference is required, since the full-colour tile has to be matched to the
            // document's palette. The pixel with index 1 is not in any row and must stay.
            EXPECT_NE(Pixels(view), (std::vector<uint8_t>{7, 7, 1, 7})) << "the tile's colours replace 7";
            EXPECT_EQ(Pixels(view)[2], 1);
        }
    }
    // The rows come back with their tiles; the paletted one gives its indices.
    const CIniFile ini("Dialog\\Image\\Effect\\SubstituteManyToManyImage.ini");
    const std::string pal = (dir.Path() / "pal").string();
    // The file's content does not matter, as TileLoader goes by the name; it only has to exist as
    // a file for the dialog to try it.
    std::ofstream(pal) << "x";
    ini.WriteString("Default", "After000", pal);
    // Stored paths that are not files are never opened.
    std::filesystem::create_directories(dir.Path() / "folder" / "pal");
    // This folder is also called pal, so the loader would accept it. Its absence from opened shows
    // that the dialog itself turned it away.
    ini.WriteString("Default", "After001", (dir.Path() / "folder" / "pal").string());
    ini.WriteInt("Default", "Count", 2);
    ini.WriteBool("Default", "UseIndex", true);
    // The full-colour pass has changed the layer, so the starting pixels are restored.
    Fill(view, {7, 7, 1, 7});
    loader.opened.clear();
    OnModal<CImageEffectSubstituteManyToManyImageDlg>([&](CImageEffectSubstituteManyToManyImageDlg& dlg) {
        ASSERT_EQ(dlg.List()->topLevelItemCount(), 2);
        EXPECT_EQ(loader.opened, (std::vector<std::string>{pal}));
        // A row whose tile cannot be read is kept with an empty tile, so the row count still
        // matches the stored Count.
        EXPECT_TRUE(dlg.GetItem(1)->tile.IsEmpty());
        dlg.SelectRows({1});
        dlg.DeleteSelected();
        EXPECT_TRUE(dlg.GetItem(0)->tile.IsIndexed());
        EXPECT_TRUE(dlg.UseIndexCheck()->isChecked());
        QTest::mouseClick(dlg.Button(CSubstituteDlgBase::kOk), Qt::LeftButton);
    });
    view.undoList.Execute(std::make_unique<CUndoRedoImageEffectSubstituteManyToManyImage>(nullptr, &view), true);
    // The 2 x 1 tile repeats along the row, giving 3, 4, 3, 4 for columns 0 to 3. Column 2 held 1
    // rather than 7, so it keeps its value and the result is 3, 4, 1, 4.
    EXPECT_EQ(Pixels(view), (std::vector<uint8_t>{3, 4, 1, 4}));
}

TEST_F(SubstituteBatchDlgsTest, TwoColourRulesKeepBothDirectionsTheirOrderAndPresets) {
    UndoTestView view(3, 2, 8, 16);
    ActiveView active(view);
    CImageEffectSubstituteTwoToTwoMultiDlg dlg(nullptr);
    EXPECT_EQ(dlg.Text(1399)->text(), "変更前左色(&L) :");
    EXPECT_EQ(dlg.List()->headerItem()->text(0), "変更前 左色");
    for (int i = 0; i < 3; ++i) dlg.AddRule();
    // The colour number sits in the top byte of the packed value. Tagging the rules 1, 2 and 3
    // there lets the later checks follow them as they move.
    for (int i = 0; i < 3; ++i) dlg.Rules(0)[size_t(i)].firstBefore = uint32_t(i + 1) << 24;
    dlg.SetDirection(1);
    EXPECT_EQ(dlg.Text(1402)->text(), "変更後下色(&M) :");
    // A rule is added to the direction being shown, so only the vertical count rises to 1 while
    // the horizontal rules stay at 3.
    dlg.AddRule();
    EXPECT_EQ(dlg.Tabs()->tabText(0), "→ 横方向 : 3");
    EXPECT_EQ(dlg.Tabs()->tabText(1), "↓ 縦方向 : 1");
    dlg.Tabs()->setCurrentIndex(0);
    EXPECT_EQ(dlg.GetDirection(), 0);
    ASSERT_EQ(dlg.List()->topLevelItemCount(), 3);

    // Rows 0 and 2 up: 0 stays, 2 goes to 1.
    dlg.SelectRows({0, 2});
    // The tags go from 1, 2, 3 to 1, 3, 2, and the selection follows the moved rules rather than
    // staying on the old row numbers.
    dlg.MoveSelected(true);
    EXPECT_EQ(dlg.Rules(0)[1].firstBefore >> 24, 3u);
    EXPECT_EQ(dlg.SelectedRows(), (std::vector<int>{0, 1}));
    // Each group's colour goes to its own place only.
    dlg.SelectRows({2});
    // The first argument picks one of the rule's four colours, counted from 0 in the order first
    // before, second before, first after, second after; 3 is therefore secondAfter.
    dlg.SetSelectedColor(3, CRgbi::FromIndex(9));
    EXPECT_EQ(dlg.Rules(0)[2].secondAfter >> 24, 9u);
    EXPECT_EQ(dlg.Rules(0)[2].firstAfter >> 24, 0u);
    for (const int values : {1398, 1192, 1195, 1198}) EXPECT_TRUE(dlg.Button(values)->isHidden()) << values;

    dlg.Presets()->setEditText("p");
    // Saved while the tags read 1, 3, 2, which is the order the preset has to bring back after the
    // rows are deleted.
    dlg.SavePreset();
    dlg.SelectRows({0, 1, 2});
    dlg.DeleteSelected();
    EXPECT_EQ(dlg.Tabs()->tabText(0), "→ 横方向 : 0");
    dlg.Presets()->setCurrentIndex(0);
    // Changing the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so the signal is sent by hand to load the preset.
    emit dlg.Presets()->activated(0);
    ASSERT_EQ(dlg.Rules(0).size(), 3u);
    EXPECT_EQ(dlg.Rules(0)[0].firstBefore >> 24, 1u);
    EXPECT_EQ(dlg.Rules(0)[1].firstBefore >> 24, 3u);
    EXPECT_EQ(dlg.Rules(1).size(), 1u);
    dlg.Presets()->setEditText("p");
    dlg.DeletePreset();
    const CIniFile ini("Dialog\\Image\\Effect\\SubstituteTwoToTwoMulti.ini");
    // The default of -1 cannot be mistaken for a stored count, so getting it back means that the
    // entry is gone.
    EXPECT_EQ(ini.GetInt("Preset\\p\\Horz", "Count", -1), -1) << "its directions go with it";

    // Rows 1 and 2 up go to 0 and 1; the last row down stays.
    ASSERT_EQ(dlg.GetDirection(), 0);
    dlg.SelectRows({1, 2});
    dlg.MoveSelected(true);
    EXPECT_EQ(dlg.SelectedRows(), (std::vector<int>{0, 1}));
    // Moving the last two rows up turns 1, 3, 2 into 3, 2, 1, which is 3 - row for each position.
    for (uint32_t row : {0u, 1u, 2u}) EXPECT_EQ(dlg.Rules(0)[row].firstBefore >> 24, 3u - row) << row;
    dlg.SelectRows({2});
    dlg.MoveSelected(false);
    EXPECT_EQ(dlg.SelectedRows(), (std::vector<int>{2}));
    EXPECT_EQ(dlg.Rules(0)[2].firstBefore >> 24, 1u);
}

// The layer is 3 x 2, with 1, 1, 4 above 0, 0, 4. The horizontal rule turns the pair 1, 1 into 2,
// 3; the vertical one turns the right column from 4 over 4 into 6 over 7.
TEST_F(SubstituteBatchDlgsTest, TwoColourOkAppliesBothDirectionsAndKeepsTheTab) {
    UndoTestView view(3, 2, 8, 16);
    ActiveView active(view);
    Fill(view, {1, 1, 4, 0, 0, 4});
    // Takes colour numbers in the rule's own order: the two colours to find, then the two that
    // replace them.
    auto rule = [](int a, int b, int c, int d) -> ColorPairEntry {
        return {CRgbi::FromIndex(uint8_t(a)).ToValue(), CRgbi::FromIndex(uint8_t(b)).ToValue(),
                CRgbi::FromIndex(uint8_t(c)).ToValue(), CRgbi::FromIndex(uint8_t(d)).ToValue()};
    };
    OnModal<CImageEffectSubstituteTwoToTwoMultiDlg>([&](CImageEffectSubstituteTwoToTwoMultiDlg& dlg) {
        dlg.SetDirection(0);
        dlg.AddRule();
        dlg.Rules(0)[0] = rule(1, 1, 2, 3);
        // The vertical tab is left showing when OK is clicked, so it is the direction saved as Dir
        // and reopened by the next dialog.
        dlg.SetDirection(1);
        dlg.AddRule();
        dlg.Rules(1)[0] = rule(4, 4, 6, 7);
        QTest::mouseClick(dlg.Button(CSubstituteDlgBase::kOk), Qt::LeftButton);
    });
    ASSERT_TRUE(
        view.undoList.Execute(std::make_unique<CUndoRedoImageEffectSubstituteTwoToTwoMulti>(nullptr, &view), true));
    EXPECT_EQ(Pixels(view), (std::vector<uint8_t>{2, 3, 6, 0, 0, 7})) << "both directions, whichever tab shows";
    EXPECT_EQ(CIniFile("Dialog\\Image\\Effect\\SubstituteTwoToTwoMulti.ini").GetInt("General", "Dir", -1), 1);
    CImageEffectSubstituteTwoToTwoMultiDlg again(nullptr);
    EXPECT_EQ(again.GetDirection(), 1);
    EXPECT_EQ(again.Rules(0).size(), 1u);
}

}  // namespace

TEST_F(SubstituteBatchDlgsTest, TwoColourRuleRowsShowLevelsAndIndexOnTheirOwnLines) {
    // The fixture makes only the Dialog folders, so the palette panel's folder is added before its
    // settings are written.
    std::filesystem::create_directories(dir.Path() / "FloatWnd" / "Palette");
    CIniFile("FloatWnd\\Palette\\Palette.ini").WriteBool("General", "RgbiHex", true);
    UndoTestView view(3, 2, 8, 16);
    ActiveView active(view);
    CImageEffectSubstituteTwoToTwoMultiDlg dlg(nullptr);
    dlg.AddRule();
    dlg.SelectRows({0});
    // CRgb is filled in the order blue, green, red: 30, 20, 10 reads as R: a, G: 14, B: 1e in
    // hexadecimal, and index 12 as c.
    dlg.SetSelectedColor(2, CRgbi{CRgb{30, 20, 10}, 12});
    EXPECT_EQ(dlg.List()->topLevelItem(0)->text(2), "R: a\nG: 14\nB: 1e\nI: c");
}

// The colour of a selected row's cell, as the list draws it.
static QColor ShownColor(QTreeWidget& list, int row, int column) {
    const QRect cell = list.visualRect(list.model()->index(row, column));
    return list.viewport()->grab().toImage().pixelColor(cell.center());
}

TEST_F(SubstituteBatchDlgsTest, SelectedRowsShowTheColoursJustPicked) {
    // A 24-bit document has no palette to fit to, so the exact red and green can be expected in
    // the cells.
    UndoTestView view(3, 2, 24);
    ActiveView active(view);
    const CRgbi red = CRgbi::FromRgb(255, 0, 0), green = CRgbi::FromRgb(0, 160, 0);
    CImageEffectSubstituteManyToManyDlg pairs(nullptr);
    pairs.show();
    pairs.AddRow();
    pairs.SetRowColors(0, red, green);
    // The sample proves nothing about highlighting unless the row really is selected, hence the
    // assertion before it.
    ASSERT_TRUE(pairs.List()->topLevelItem(0)->isSelected());
    EXPECT_EQ(ShownColor(*pairs.List(), 0, 0), QColor(255, 0, 0)) << "before colour";
    EXPECT_EQ(ShownColor(*pairs.List(), 0, 2), QColor(0, 160, 0)) << "after colour";

    CImageEffectSubstituteManyToManyImageDlg tiles(nullptr);
    tiles.show();
    tiles.AddRow();
    tiles.SetRowColor(0, red);
    ASSERT_TRUE(tiles.List()->topLevelItem(0)->isSelected());
    EXPECT_EQ(ShownColor(*tiles.List(), 0, 0), QColor(255, 0, 0));
}
