// The effect dialogs' embedded colour setting on a real widget, over the
// document of a registered active view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "../../undo/UndoTestView.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "controls/CButtonFlat.h"
#include "controls/CChooseColorByScrollBarDlg.h"
#include "controls/CColorWnd.h"
#include "core/CIniFile.h"
#include "effects/ui/CChooseColorComboDlg.h"

namespace {

struct ActiveView : IActiveViewSource {
    explicit ActiveView(IUndoRedoView& view) : view(&view) { previous = SetActiveViewSource(this); }
    ~ActiveView() override { SetActiveViewSource(previous); }
    IUndoRedoView* GetActiveUndoRedoView() override { return view; }
    IUndoRedoView* view;
    IActiveViewSource* previous = nullptr;
};

struct Sink : CChooseColorComboEvent {
    void OnComboColorChanged(CChooseColorComboDlg&) override { ++changes; }
    void OnBeforePickFromImage(CChooseColorComboDlg&) override { ++beforePicks; }
    int changes = 0, beforePicks = 0;
};

// Set before the settings file is named.
struct SettingsRoot {
    SettingsRoot() {
        std::filesystem::create_directories(dir.Path() / "Dialog");
        CIniFile::SetRootFolder(dir.Path().string());
    }
    ~SettingsRoot() { CIniFile::SetRootFolder({}); }
    TempDir dir;
};

class ComboTest : public ::testing::Test {
protected:
    // A host dialog with a placeholder at (10, 20), the setting made on it.
    CChooseColorComboDlg& Make(int defaultChoice = 0) {
        host.resize(300, 200);
        placeholder = new QWidget(&host);
        placeholder->setGeometry(10, 20, 100, 60);
        combo = new CChooseColorComboDlg;
        EXPECT_TRUE(combo->Create(&host, &sink, placeholder, &ini, "TargetColorKind", "TargetColor", defaultChoice));
        host.show();
        return *combo;
    }
    void Choose(int index) {
        combo->Combo()->setCurrentIndex(index);
        emit combo->Combo()->activated(index);
    }
    std::string Text() const { return combo->ValueText()->text().toStdString(); }

    SettingsRoot root;
    RecordingHost recording;
    CIniFile ini{"Dialog\\Effect.ini"};
    QWidget host;
    QWidget* placeholder = nullptr;
    CChooseColorComboDlg* combo = nullptr;
    Sink sink;
};

TEST_F(ComboTest, AStoredIndexBeyondTheColourCountShowsEntryZero) {
    UndoTestView view(4, 4, 4, 16);
    ActiveView active(view);
    ini.WriteColorRgba("General", "TargetColor", 0xC8102030);  // index 200
    ini.WriteInt("General", "TargetColorKind", 4);
    CChooseColorComboDlg& c = Make();
    EXPECT_EQ(c.GetChoice(), 4);
    EXPECT_EQ(c.GetColorRecord().index, 0);
    EXPECT_EQ(c.Swatch()->GetColor(), QColor(0, 0, 0)) << "entry 0 of the grey ramp";
    EXPECT_EQ(Text(), "R: 0 G: 0 B: 0\n色番号: 0");
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_EQ(c.pos(), QPoint(10, 20));
}

TEST_F(ComboTest, WhiteTakesTheNearestEntryInAnIndexedDocumentAndTheValuesButtonHides) {
    UndoTestView view(4, 4, 8, 16);  // grey ramp 0..15: entry 15 is nearest to white
    ActiveView active(view);
    CChooseColorComboDlg& c = Make(2);
    EXPECT_EQ(c.GetChoice(), 2);
    EXPECT_EQ(c.GetColorRecord().index, 1) << "the drawing colour's index";
    Choose(1);
    EXPECT_EQ(sink.changes, 1);
    EXPECT_EQ(c.GetColorRecord().index, 15);
    EXPECT_EQ(c.Swatch()->GetColor(), QColor(15, 15, 15));
    EXPECT_EQ(Text(), "R: 15 G: 15 B: 15\n色番号: 15");
    EXPECT_FALSE(c.Button(CChooseColorComboDlg::kByValues)->isVisible());
    c.SaveSettings();
    EXPECT_EQ(ini.GetInt("General", "TargetColorKind", -1), 1);
    EXPECT_EQ(ini.GetColorRgba("General", "TargetColor", 0), 0x0F0F0F0Fu) << "RRGGBB and the index";
}

TEST_F(ComboTest, TrueColourChoicesAndTheValuesButtonSpecifyAColour) {
    UndoTestView view(4, 4, 24);
    ActiveView active(view);
    CChooseColorComboDlg& c = Make(1);
    EXPECT_EQ(c.Swatch()->GetColor(), QColor(255, 255, 255));
    EXPECT_EQ(Text(), "R: 255 G: 255 B: 255");
    Choose(3);
    EXPECT_EQ(c.Swatch()->GetColor(), QColor(0, 0, 0)) << "the background colour";
    CButtonFlat* values = c.Button(CChooseColorComboDlg::kByValues);
    ASSERT_TRUE(values->isVisible());

    QTimer::singleShot(0, [] {
        auto* chooser = qobject_cast<CChooseColorByScrollBarDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        EXPECT_TRUE(chooser->GetColor().IsEqual(CRgb{0, 0, 0}));
        chooser->SetColor(CRgb{30, 20, 10});
        chooser->accept();
    });
    QTest::mouseClick(values, Qt::LeftButton);
    EXPECT_EQ(c.GetChoice(), 4);
    EXPECT_EQ(sink.changes, 2);
    EXPECT_EQ(c.Swatch()->GetColor(), QColor(10, 20, 30));

    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    Choose(0);
    QTest::mouseClick(values, Qt::LeftButton);
    EXPECT_EQ(c.GetChoice(), 4) << "a cancelled chooser still makes the colour the specified one";
    EXPECT_EQ(c.Swatch()->GetColor(), QColor(0, 0, 0));
    EXPECT_EQ(sink.changes, 4);

    c.EnableControls(false);
    EXPECT_FALSE(c.Combo()->isEnabled());
    EXPECT_FALSE(values->isEnabled());
}

TEST_F(ComboTest, WithoutAViewTheSettingShowsTheStoredColour) {
    ini.WriteColorRgba("General", "TargetColor", 0x00405060);
    CChooseColorComboDlg& c = Make(4);
    EXPECT_EQ(c.Swatch()->GetColor(), QColor(0x40, 0x50, 0x60));
}

}  // namespace
