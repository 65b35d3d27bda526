// The gradation settings dialog with its RGB and index editors, driven with
// the mouse and keys over a real view and a fresh settings folder.
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "../../view/ViewHarness.h"
#include "CommandImagesGuard.h"
#include "TestFiles.h"
#include "controls/CButtonFlat.h"
#include "controls/CColorScrollBarDlg.h"
#include "controls/CNumericEdit.h"
#include "controls/SystemColors.h"
#include "core/CRuvo2Palette.h"
#include "core/IResourceProvider.h"
#include "core/ui/CQtResourceProvider.h"
#include "core/ui/DialogFunctions.h"
#include "controls/CChildEditDlg.h"
#include "effects/ui/CGradationColorPosWnd.h"
#include "effects/ui/CGradationDlg.h"
#include "effects/ui/CIndexGradationDlg.h"
#include "effects/ui/CRgbGradationDlg.h"
#include "effects/ui/CRgbGradationListCtrl.h"
#include "effects/ui/CRgbGradationPresetComboBox.h"

namespace {

QStringList Captions(const QAbstractScrollArea& list) {
    QStringList captions;
    if (auto* header = list.findChild<QHeaderView*>())
        for (int i = 0; i < header->count(); ++i) captions << header->model()->headerData(i, Qt::Horizontal).toString();
    return captions;
}

// One wheel turn over the list's rows.
void Wheel(QAbstractScrollArea& list, int delta) {
    // A scroll area takes its wheel events through the viewport, so the event is sent there and
    // not to the list itself.
    QWidget* rows = list.viewport();
    const QPointF at(rows->width() / 2, rows->height() / 2);
    // An angle delta of 120 is one notch of an ordinary wheel, and a negative one scrolls towards
    // the end. The pixel delta stays null, which leaves the list only the angle to go by.
    QWheelEvent event(at, rows->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(rows, &event);
}

// Records what the dialog asks of its refresh timer and fires nothing by itself. A test looks at
// active and delay, then calls OnRefreshTimer when the wait should be over, so no test sleeps or
// depends on the clock.
class FakeTimer : public IGradationRefreshTimer {
public:
    void Start(int ms) override { active = true, delay = ms; }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    bool active = false;
    int delay = 0;
};

// Holds one dialog at a time, together with what it needs around it: the settings folders, the
// resource provider and the timer. Tests reach the controls by numeric id and compare the working
// copy, which already carries an edit before OK is pressed.
class GradationDlgTest : public ViewTest {
protected:
    void SetUp() override {
        // The base fixture is set up before dir and the resource provider are touched; TearDown
        // undoes the steps in the opposite order.
        ViewTest::SetUp();
        std::filesystem::create_directories(dir.Path() / "ini" / "Dialog");
        // The provider is global, so the one found here is kept and put back afterwards; otherwise
        // later tests would hold a pointer to this fixture's destroyed member.
        previous = SetResourceProvider(&resources);
    }
    void TearDown() override {
        // The dialog goes first, while the resource provider and the base fixture it was opened
        // with are still in place. From here on timer points to nothing valid.
        dialog.reset();
        SetResourceProvider(previous);
        ViewTest::TearDown();
    }

    // Opens a dialog on the record and makes it the current one. References and the timer pointer
    // from an earlier call die with the dialog they came from, so a test that opens twice has to
    // use the new ones.
    CGradationDlg& OpenDialog(const CImageGradationData& record, bool indexSources = true) {
        // The new dialog is constructed before the assignment destroys the old one. Settings that
        // are to be found again must therefore be written when the old dialog closes; its
        // destructor would be too late.
        dialog = std::make_unique<CGradationDlg>(record, indexSources);
        auto fake = std::make_unique<FakeTimer>();
        // The dialog takes ownership of the timer in the next step, so the plain pointer is saved
        // first for the tests to look at.
        timer = fake.get();
        dialog->SetRefreshTimer(std::move(fake));
        // Shown without an event loop of its own, so the test keeps control. The visibility checks
        // depend on this, since a child of a hidden dialog does not count as visible.
        dialog->show();
        return *dialog;
    }
    CGradationDlg& OpenRgb(std::vector<std::pair<int, CRgb>> stops) {
        CImageGradationData record;
        record.UseColorMode = CImageGradationData::kCustomRgb;
        record.Kind = CImageGradationData::kLinear;
        // A fresh record already comes with stops (the Cancel test counts two), so they are
        // cleared to leave just the ones passed in.
        record.GetRgbGradation().Clear();
        for (auto& [p, c] : stops) record.GetRgbGradation().AddStop(p, c);
        return OpenDialog(record);
    }
    CRgbGradationDlg& Rgb() { return *dialog->RgbEditor(); }
    const CRgbGradationData& Stops() { return dialog->Working().GetRgbGradation(); }
    // Copies the positions into a plain int vector, which compares directly with a literal list
    // and prints its values when a check fails.
    std::vector<int> Positions() {
        std::vector<int> p(Stops().GetPositions().begin(), Stops().GetPositions().end());
        return p;
    }
    void Click(QWidget* parent, int id) {
        auto* button = GetDlgItem(parent, id);
        // A fatal assertion leaves only this helper, not the calling test; the id in the message
        // tells which control was not found.
        ASSERT_NE(button, nullptr) << id;
        // A check box reacts on its box and text, at the left.
        if (qobject_cast<QCheckBox*>(button))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        else
            QTest::mouseClick(button, Qt::LeftButton);
    }
    void ClickListRow(CRgbGradationListCtrl* list, int row) {
        // The cell rectangle is in viewport coordinates and moves with scrolling, so the row has
        // to be in view before it is clicked.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->PositionCell(row).center());
    }
    // Types into the list's cell editor: the first key opens it.
    template <class List>
    void TypeIntoList(List& list, const QString& text) {
        // The opening key counts as the first character: for "90" the list gets the 9, the editor
        // it opens gets the 0, and Return commits 90. The text must not be empty, and a row must
        // already be current.
        QTest::keyClick(&list, text[0].toLatin1());
        ASSERT_NE(list.Editor(), nullptr);
        QTest::keyClicks(list.Editor()->Edit(), text.mid(1));
        QTest::keyClick(list.Editor()->Edit(), Qt::Key_Return);
    }

    CQtResourceProvider resources{QString::fromStdString(SourceResourcesDir())};
    IResourceProvider* previous = nullptr;
    std::unique_ptr<CGradationDlg> dialog;
    // Owned by the dialog; valid until the next OpenDialog or the end of the test.
    FakeTimer* timer = nullptr;
};

// The components run blue, green, red, which is why red has its 255 in the last place.
const CRgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{0, 0, 255}, kGreen{0, 255, 0}, kBlue{255, 0, 0};

TEST_F(GradationDlgTest, FreshFolderGetsBuiltInPresetsListedByName) {
    OpenRgb({{0, kBlack}, {100, kWhite}});
    // The folder starts without a preset file, so opening the dialog must have written it, byte
    // for byte the same as the resource.
    const auto written = ReadAllBytes(dir.File("ini/GradPreset.ini"));
    EXPECT_EQ(written, ReadAllBytes(SourceResourcesDir() + "/INI/399"));
    QComboBox& combo = Rgb().PresetCombo();
    QStringList names;
    for (int i = 0; i < combo.count(); ++i) names << combo.itemText(i);
    // This is the order in the list, not in storage: 炎 stands second here, while the test that
    // overwrites it finds it at Presets()[3]. The item data links the two.
    EXPECT_EQ(names, QStringList({"[SYS] 地表", "[SYS] 炎", "[SYS] 虹", "[SYS] 鉄", "[SYS] 鉄 - 青"}));

    // Choosing one takes its stops.
    combo.setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand. Without it the dialog would not take the preset's stops.
    emit combo.activated(1);
    // After the name come the number of stops and then position and colour in turn, the colour as
    // red, green, blue in hex: 0 ffffff, 30 edffa9, 68 ff6b00, 100 890000. The name is cut off by
    // its length.
    EXPECT_EQ(Stops().ToText().substr(Stops().name.size()), ",4,0,ffffff,30,edffa9,68,ff6b00,100,890000");
}

TEST_F(GradationDlgTest, AHugePresetCountReadsAtMostAThousand) {
    // The file is prepared before the dialog opens, because the presets are read while it is being
    // built.
    CIniFile ini(CRgbGradationPresetComboBox::kFileName);
    ini.WriteInt("General", "Count", 2000000000);
    ini.WriteString("General", "Preset_001", "one,2,0,000000,100,ffffff");
    ini.WriteInt("IndexGrad", "Count", 2000000000);
    OpenRgb({{0, kBlack}});
    // The count in the file is limited to 1000 slots, so a wild number cannot make the dialog
    // allocate two thousand million of them. Slots without an entry stay nameless and are left out
    // of the list: one item for Preset_001, none for the index presets.
    EXPECT_EQ(Rgb().PresetCombo().Presets().size(), 1000u);
    EXPECT_EQ(Rgb().PresetCombo().count(), 1);
    ASSERT_NE(dialog->IndexEditor(), nullptr);
    EXPECT_EQ(dialog->IndexEditor()->PresetCombo().Presets().size(), 1000u);
    EXPECT_EQ(dialog->IndexEditor()->PresetCombo().count(), 0);
}

TEST_F(GradationDlgTest, AddColorBetweenTheLastTwoStopsOrAtTheEnd) {
    OpenRgb({{0, kBlack}, {100, kWhite}});
    Click(&Rgb(), 1065);
    // The new stop goes halfway between the last two, (0 + 100) / 2 = 50, with the mean of their
    // colours: 255 / 2 is 127 in whole numbers.
    ASSERT_EQ(Positions(), std::vector<int>({0, 50, 100}));
    EXPECT_TRUE(Stops().GetColor(1).IsEqual(CRgb{127, 127, 127}));
    // The strip and the list each keep a selection of their own, and both have to move to the new
    // stop.
    EXPECT_EQ(Rgb().Stops().GetSelection(), 1);
    EXPECT_EQ(Rgb().List().GetCurrent(), 1);
    EXPECT_TRUE(timer->active);

    // With a single stop there is no pair to go between, so the new one goes to the end at 100 and
    // is black instead of a mixture.
    OpenRgb({{20, kRed}});
    Click(&Rgb(), 1065);
    ASSERT_EQ(Positions(), std::vector<int>({20, 100}));
    EXPECT_TRUE(Stops().GetColor(1).IsEqual(kBlack));
}

TEST_F(GradationDlgTest, ReverseKeepsTheSelectedStop) {
    OpenRgb({{0, kRed}, {30, kGreen}, {100, kBlue}});
    ClickListRow(&Rgb().List(), 1);
    Click(&Rgb(), 1067);
    // Reversing turns a position p into 100 - p and the order around, so 30 becomes 70. Of three
    // stops the middle one keeps index 1, and the colour bars still show its green.
    EXPECT_EQ(Positions(), std::vector<int>({0, 70, 100}));
    EXPECT_TRUE(Stops().GetColor(0).IsEqual(kBlue));
    EXPECT_TRUE(Stops().GetColor(2).IsEqual(kRed));
    EXPECT_EQ(Rgb().Stops().GetSelection(), 1);
    EXPECT_TRUE(Rgb().ColorBars().color.IsEqual(kGreen));
}

TEST_F(GradationDlgTest, TypedPositionMovesTheStopPastItsNeighbour) {
    OpenRgb({{0, kBlack}, {30, kRed}, {60, kGreen}, {100, kWhite}});
    CRgbGradationListCtrl& list = Rgb().List();
    ClickListRow(&list, 1);
    TypeIntoList(list, "90");
    // The stop typed to 90 passes the one at 60, and the stops are kept in order of position, so
    // it changes from index 1 to 2. Selection and current row have to follow it, or the next edit
    // would hit the green stop.
    EXPECT_EQ(Positions(), std::vector<int>({0, 60, 90, 100}));
    EXPECT_TRUE(Stops().GetColor(2).IsEqual(kRed));
    EXPECT_EQ(list.GetCurrent(), 2);
    EXPECT_EQ(Rgb().Stops().GetSelection(), 2);

    // Out of range is clamped, text is ignored.
    TypeIntoList(list, "250");
    // 250 becomes 100, where a stop already stands; two stops may share a position and both stay.
    EXPECT_EQ(Positions(), std::vector<int>({0, 60, 100, 100}));
    ClickListRow(&list, 1);
    // A letter opens the editor just as a digit does. Only the commit finds no number in it and
    // leaves the position alone.
    QTest::keyClick(&list, 'x');
    ASSERT_NE(list.Editor(), nullptr);
    QTest::keyClick(list.Editor()->Edit(), Qt::Key_Return);
    EXPECT_EQ(Positions(), std::vector<int>({0, 60, 100, 100}));
}

// A press on the stop strip ends the typed position first, so it moves the
// stop it was typed for; an Alt chord opens no editor.
TEST_F(GradationDlgTest, APressOnTheStripEndsTheTypedPositionFirst) {
    OpenRgb({{0, kBlack}, {30, kRed}, {60, kGreen}, {100, kWhite}});
    CRgbGradationListCtrl& list = Rgb().List();
    ClickListRow(&list, 1);
    QTest::keyClick(&list, 'x', Qt::AltModifier);
    EXPECT_EQ(list.Editor(), nullptr);
    QTest::keyClick(&list, '4');
    ASSERT_NE(list.Editor(), nullptr);
    // The editor now holds 45 and Return is not pressed, so the press on the strip is what has to
    // commit it.
    QTest::keyClicks(list.Editor()->Edit(), "5");
    CGradationColorPosWnd& strip = Rgb().Stops();
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(strip.width() - 8, strip.height() - 8));
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(strip.width() - 8, strip.height() - 8));
    // The editor may still exist right after the press, so having ended counts as much as being
    // gone.
    EXPECT_TRUE(list.Editor() == nullptr || list.Editor()->IsEnded());
    // Had the press changed the selection first, the 45 could have gone to another stop. Instead
    // red moves from 30 to 45, and the press adds no stop.
    EXPECT_EQ(Positions(), std::vector<int>({0, 45, 60, 100}));
    EXPECT_TRUE(Stops().GetColor(1).IsEqual(kRed));
}

TEST_F(GradationDlgTest, PresetSavedUnderAnExistingNameInOtherCaseReplacesItsStops) {
    OpenRgb({{0, kRed}, {100, kGreen}});
    CRgbGradationPresetComboBox& combo = Rgb().PresetCombo();
    const size_t before = combo.Presets().size();
    // Differs from the stored name only in the case of "sys". Names are matched without regard to
    // case, and the stored spelling survives the overwrite.
    combo.lineEdit()->setText("[sys] 炎");
    Click(&Rgb(), 1063);
    ASSERT_EQ(combo.Presets().size(), before);
    const CRgbGradationData& fire = combo.Presets()[3];
    EXPECT_EQ(fire.name, "[SYS] 炎");
    EXPECT_EQ(fire.GetStopCount(), 2);
    EXPECT_TRUE(fire.GetColor(0).IsEqual(kRed));

    // A new name is appended; an unknown one cannot be deleted; an empty one
    // cannot be saved.
    combo.lineEdit()->setText("mine");
    Click(&Rgb(), 1063);
    EXPECT_EQ(combo.Presets().size(), before + 1);
    combo.lineEdit()->setText("nothing");
    Click(&Rgb(), 1064);
    combo.lineEdit()->clear();
    Click(&Rgb(), 1063);
    // Just the two failures raise a box: the deletion of an unknown name and the save without a
    // name. Overwriting, appending and deleting a known preset pass without a question.
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "指定された名前を持つデータが見つかりませんでした。");
    EXPECT_EQ(host.boxes[1].text, "プリセット名を入力してください。");
    combo.lineEdit()->setText("[SYS] 虹");
    Click(&Rgb(), 1064);
    EXPECT_EQ(combo.Presets().size(), before);
    EXPECT_EQ(combo.findText("[SYS] 虹"), -1);
    // Item data holds the index into Presets(). "mine" was appended at index before; removing 虹
    // from in front of it moves it down by one, so the item data has to be renumbered or it would
    // point past its preset.
    EXPECT_EQ(combo.itemData(combo.findText("mine")).toInt(), int(before) - 1);
}

TEST_F(GradationDlgTest, DeletingTheOnlyStopDisablesItsControls) {
    OpenRgb({{40, kRed}});
    // The same four controls are checked enabled first, so finding them disabled later proves that
    // the deletion did it.
    for (int id : {1066, 1067, 1074, 1075}) EXPECT_TRUE(GetDlgItem(&Rgb(), id)->isEnabled()) << id;
    Click(&Rgb(), 1066);
    EXPECT_EQ(Stops().GetStopCount(), 0);
    // -1 stands for no selection, the only value that fits when no stop is left.
    EXPECT_EQ(Rgb().Stops().GetSelection(), -1);
    for (int id : {1066, 1067, 1074, 1075}) EXPECT_FALSE(GetDlgItem(&Rgb(), id)->isEnabled()) << id;
    EXPECT_FALSE(Rgb().ColorBars().isEnabled());
    // Adding stays possible, as it is the way back from an empty gradation.
    EXPECT_TRUE(GetDlgItem(&Rgb(), 1065)->isEnabled());
}

TEST_F(GradationDlgTest, TwentySecondStopIsRefused) {
    std::vector<std::pair<int, CRgb>> stops;
    // 21 stops at 0, 5, 10 up to 100 fill the gradation to its limit.
    for (int i = 0; i < 21; ++i) stops.push_back({i * 5, kRed});
    OpenRgb(stops);
    Click(&Rgb(), 1065);
    EXPECT_EQ(Stops().GetStopCount(), 21);
    // Fatal on purpose: without a recorded box the next line would read past the end of the list.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "これ以上色を追加する事は出来ません。");
}

// The stop list of 21 stops scrolls to its last stop under its captions.
TEST_F(GradationDlgTest, StopListScrollsToTheLastOfTwentyOneStops) {
    std::vector<std::pair<int, CRgb>> stops;
    for (int i = 0; i < 21; ++i) stops.push_back({i * 5, kRed});
    OpenRgb(stops);
    CRgbGradationListCtrl& list = Rgb().List();
    EXPECT_EQ(Captions(list), QStringList({"色", "位置"}));
    // The viewport rectangle stays fixed while PositionCell moves with the scrolling, so
    // containment tells whether a row is in view.
    const QRect shown = list.viewport()->rect();
    ASSERT_FALSE(shown.contains(list.PositionCell(20)));
    // At most 21 turns are made, so a list that does not scroll fails the next check instead of
    // looping for ever.
    for (int notch = 0; notch < 21 && !shown.contains(list.PositionCell(20)); ++notch) Wheel(list, -120);
    ASSERT_TRUE(shown.contains(list.PositionCell(20)));
    ClickListRow(&list, 20);
    EXPECT_EQ(list.GetCurrent(), 20);
    EXPECT_EQ(Rgb().Stops().GetSelection(), 20);

    // Down wraps to the first stop and brings it back into view.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.GetCurrent(), 0);
    EXPECT_TRUE(shown.contains(list.PositionCell(0)));
    // Wrapping works in both directions: Up from row 0 leads back to row 20, which is also
    // scrolled into view.
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.GetCurrent(), 20);
    EXPECT_TRUE(shown.contains(list.PositionCell(20)));
}

TEST_F(GradationDlgTest, ColourBarsRecolourTheSelectedStop) {
    OpenRgb({{0, kBlack}, {100, kWhite}});
    ClickListRow(&Rgb().List(), 0);
    CColorScrollBarDlg& bars = Rgb().ColorBars();
    bars.Field(0).setFocus();
    // Everything is selected so that the typed digits replace the old value of black's component
    // instead of joining it.
    bars.Field(0).selectAll();
    QTest::keyClicks(&bars.Field(0), "200");
    // Return was not pressed: the field passes its value on while it is being typed. Field 0 is
    // the red component.
    EXPECT_EQ(Stops().GetColor(0).red, 200);
}

TEST_F(GradationDlgTest, NoShapeSelectsNothingAndPaintsNothing) {
    CImageGradationData record;
    record.Kind = CImageGradationData::kNone;
    CGradationDlg& dlg = OpenDialog(record);
    auto* shape = static_cast<QComboBox*>(GetDlgItem(&dlg, 1085));
    // A record without a shape matches no entry of the shape box. The angle controls stay enabled
    // all the same, whereas the centre fields are disabled, the centre sliders hidden and the
    // preview left unpainted.
    EXPECT_EQ(shape->currentIndex(), -1);
    EXPECT_TRUE(GetDlgItem(&dlg, 1073)->isEnabled());
    EXPECT_TRUE(dlg.Dial().isEnabled());
    for (int id : {1466, 1134, 1135}) EXPECT_FALSE(GetDlgItem(&dlg, id)->isEnabled()) << id;
    for (int id : {1464, 1463}) EXPECT_FALSE(GetDlgItem(&dlg, id)->isVisible()) << id;
    EXPECT_FALSE(dlg.Preview().painted);
}

TEST_F(GradationDlgTest, CircleTakesTheCentreFromAPreviewClick) {
    CImageGradationData record;
    record.Kind = CImageGradationData::kLinear;
    CGradationDlg& dlg = OpenDialog(record);
    auto* shape = static_cast<QComboBox*>(GetDlgItem(&dlg, 1085));
    shape->setCurrentIndex(3);
    // As with the presets, activated has to be sent by hand for the dialog to notice the choice.
    // Entry 3 is the circle, which has a centre but no angle, so the two groups of controls swap
    // their state.
    emit shape->activated(3);
    EXPECT_EQ(dlg.Working().Kind, CImageGradationData::kCircle);
    EXPECT_FALSE(GetDlgItem(&dlg, 1073)->isEnabled());
    EXPECT_FALSE(dlg.Dial().isEnabled());
    EXPECT_TRUE(GetDlgItem(&dlg, 1134)->isEnabled());
    EXPECT_TRUE(GetDlgItem(&dlg, 1464)->isVisible());

    // Counted after the shape change, which may itself render, so that the difference belongs to
    // the press alone.
    const int renders = dlg.Preview().renders;
    // QTest takes a null point for the centre.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), dlg.Preview().mapToGlobal(QPointF(0, 0)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dlg.Preview(), &press);
    EXPECT_EQ(dlg.Working().XCenter, 0.0f);
    EXPECT_EQ(dlg.Working().YCenter, 0.0f);
    // A click in the preview renders at once, exactly one time, and leaves no refresh waiting;
    // typing in a field goes through the timer instead.
    EXPECT_EQ(dlg.Preview().renders, renders + 1);
    EXPECT_FALSE(timer->active);
    EXPECT_TRUE(dlg.Preview().painted);
    EXPECT_EQ(static_cast<QSlider*>(GetDlgItem(&dlg, 1464))->value(), 0);
    // The right button puts the centre back to the middle, whatever point was clicked.
    QTest::mouseClick(&dlg.Preview(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(dlg.Working().XCenter, 50.0f);
}

// The vertical centre slider runs down the preview: the part of its groove
// above the thumb is the upper part of the preview, both ways.
TEST_F(GradationDlgTest, VerticalCentreSliderRunsDownLikeThePreview) {
    CImageGradationData record;
    record.Kind = CImageGradationData::kCircle;
    CGradationDlg& dlg = OpenDialog(record);
    auto* slider = static_cast<QSlider*>(GetDlgItem(&dlg, 1463));
    ASSERT_TRUE(slider->isVisible());
    ASSERT_EQ(dlg.Working().YCenter, 50.0f);

    // Two pixels from the top is above the thumb, which stands in the middle at 50. By default a
    // vertical Qt slider has its minimum at the bottom, so this fails if the slider is not turned
    // round.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, 2));
    EXPECT_LT(dlg.Working().YCenter, 50.0f) << "a click above the thumb moves the centre up";
    // One pixel below the preview's top gives a centre close to 0, which should take the thumb to
    // the top of the groove.
    QTest::mouseClick(&dlg.Preview(), Qt::LeftButton, {}, QPoint(48, 1));
    ASSERT_LT(dlg.Working().YCenter, 2.0f);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, 2));
    EXPECT_LT(dlg.Working().YCenter, 2.0f) << "the thumb already stands at the top";
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() - 3));
    EXPECT_GT(dlg.Working().YCenter, 2.0f);

    const float before = dlg.Working().YCenter;
    slider->setFocus();
    // By default Up adds a step to a Qt slider. Here it has to take one away, since a smaller
    // value means higher up.
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_LT(dlg.Working().YCenter, before) << "Up moves the thumb and the centre up";
}

// The centre sliders run along the preview's lower and right sides, as long
// as the preview, and the step buttons keep their own width.
TEST_F(GradationDlgTest, CentreSlidersRunAlongThePreviewAndStepButtonsKeepTheirWidth) {
    CImageGradationData record;
    record.Kind = CImageGradationData::kRectangle;
    CGradationDlg& dlg = OpenDialog(record);
    const QRect preview = dlg.Preview().geometry();
    const QRect across = GetDlgItem(&dlg, 1464)->geometry(), down = GetDlgItem(&dlg, 1463)->geometry();
    // Positions are relative to the parent widget, so these comparisons hold only while the
    // preview and both sliders share one parent.
    EXPECT_EQ(across.left(), preview.left());
    EXPECT_EQ(across.width(), preview.width());
    EXPECT_GE(across.top(), preview.bottom());
    EXPECT_EQ(down.top(), preview.top());
    EXPECT_EQ(down.height(), preview.height());
    EXPECT_GE(down.left(), preview.right());
    EXPECT_LE(down.left() - preview.right(), 16) << "beside the preview";
    for (int id : {1043, 1040, 1041}) {
        QWidget* upDown = GetDlgItem(&dlg, id);
        // A layout that stretched the step buttons would make them wider than their size hint.
        EXPECT_EQ(upDown->width(), upDown->sizeHint().width()) << id;
    }
}

// Beside the wide index editor the shape group narrows; the centre fields
// still show their whole numbers.
TEST_F(GradationDlgTest, CentreFieldsShowWholeNumbersBesideTheIndexEditor) {
    // The index editor is what takes the width here, so an 8-bit image is opened and index colours
    // are chosen before the layout is measured.
    Open("a", 16, 16, 8);
    CImageGradationData record;
    record.Kind = CImageGradationData::kCircle;
    record.UseColorMode = CImageGradationData::kCustomIndices;
    CGradationDlg& dlg = OpenDialog(record);
    // 100 in both directions gives "100.00", a longer text than the default 50 would need.
    dlg.SetCentre(100, 100, true);
    for (int id : {1134, 1135}) {
        auto* edit = static_cast<QLineEdit*>(GetDlgItem(&dlg, id));
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        EXPECT_EQ(edit->text(), "100.00") << id;
        // The text gets the field's width less the frame on both sides and four more pixels;
        // anything wider would be cut off.
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width() - 2 * frame - 4) << id;
    }
}

TEST_F(GradationDlgTest, TypedAngleRefreshesWhenTheTimerFires) {
    CImageGradationData record;
    record.Kind = CImageGradationData::kLinear;
    CGradationDlg& dlg = OpenDialog(record);
    auto* angle = static_cast<CEditInt*>(GetDlgItem(&dlg, 1073));
    angle->setFocus();
    angle->selectAll();
    // Taken before typing, to show that the keys alone render nothing.
    const int renders = dlg.Preview().renders;
    QTest::keyClicks(angle, "90");
    // Typing updates the working copy and the dial straight away. Only the costly preview waits,
    // 300 ms after the timer was started.
    EXPECT_EQ(dlg.Working().AngleLineShape, 90);
    EXPECT_EQ(dlg.Dial().m_angle, 90);
    EXPECT_EQ(dlg.Preview().renders, renders);
    EXPECT_TRUE(timer->active);
    EXPECT_EQ(timer->delay, 300);
    dlg.OnRefreshTimer();
    EXPECT_EQ(dlg.Preview().renders, renders + 1);
    // The fake becomes inactive only through Stop(), so the dialog itself must stop the timer when
    // it fires.
    EXPECT_FALSE(timer->active);

    Click(&dlg, 1071);
    EXPECT_EQ(dlg.Working().AngleLineShape, 0);
    EXPECT_EQ(angle->m_value, 0);
}

// The arrows beside the angle and centre fields step them like typing does,
// and grey out with their fields.
TEST_F(GradationDlgTest, ArrowsStepTheAngleAndTheCentre) {
    const auto clickArrow = [](QWidget* upDown, bool up) {
        ASSERT_NE(upDown, nullptr);
        ASSERT_TRUE(upDown->isVisible());
        ASSERT_GT(upDown->width(), 0);
        // The upper arrow is hit a quarter of the way down and the lower one three quarters down.
        // The click goes to the child found there, because the step control is a container for the
        // two arrows.
        const QPoint at(upDown->width() / 2, up ? upDown->height() / 4 : upDown->height() * 3 / 4);
        QWidget* arrow = upDown->childAt(at);
        ASSERT_NE(arrow, nullptr);
        QTest::mouseClick(arrow, Qt::LeftButton);
    };
    CImageGradationData record;
    record.Kind = CImageGradationData::kLinear;
    record.AngleLineShape = 90;
    CGradationDlg& dlg = OpenDialog(record);
    clickArrow(GetDlgItem(&dlg, 1043), true);
    EXPECT_EQ(dlg.Working().AngleLineShape, 91);
    EXPECT_EQ(dlg.Dial().m_angle, 91);
    EXPECT_TRUE(timer->active);

    auto* shape = static_cast<QComboBox*>(GetDlgItem(&dlg, 1085));
    shape->setCurrentIndex(3);
    emit shape->activated(3);
    EXPECT_FALSE(GetDlgItem(&dlg, 1043)->isEnabled());
    for (int id : {1040, 1041}) EXPECT_TRUE(GetDlgItem(&dlg, id)->isEnabled()) << id;
    // Cleared by hand, since the angle step has left it set; otherwise the check below would pass
    // without the centre arrow doing anything.
    timer->active = false;
    clickArrow(GetDlgItem(&dlg, 1040), true);
    EXPECT_EQ(dlg.Working().XCenter, 51.0f);
    EXPECT_EQ(static_cast<QSlider*>(GetDlgItem(&dlg, 1464))->value(), 51);
    EXPECT_TRUE(timer->active);
    // The lower arrow subtracts, 50 to 49, like the one for the horizontal centre would. On screen
    // that moves the centre up, as the vertical value grows downwards.
    clickArrow(GetDlgItem(&dlg, 1041), false);
    EXPECT_EQ(dlg.Working().YCenter, 49.0f);
    EXPECT_EQ(static_cast<QSlider*>(GetDlgItem(&dlg, 1463))->value(), 49);

    shape->setCurrentIndex(0);
    emit shape->activated(0);
    for (int id : {1040, 1041}) EXPECT_FALSE(GetDlgItem(&dlg, id)->isEnabled()) << id;
}

TEST_F(GradationDlgTest, CancelKeepsTheRecordButSavesPresetsAndSnap) {
    CImageGradationData record;
    record.Kind = CImageGradationData::kLinear;
    record.UseColorMode = CImageGradationData::kCustomRgb;
    CGradationDlg& dlg = OpenDialog(record);
    EXPECT_TRUE(dlg.SnapButton().checked);
    EXPECT_TRUE(dlg.Dial().m_snap);
    QTest::mouseClick(&dlg.SnapButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg.Dial().m_snap);
    // Saves a preset first and then adds a stop, so that one change is meant to outlive Cancel and
    // the other is not.
    Rgb().PresetCombo().lineEdit()->setText("kept");
    Click(&Rgb(), 1063);
    Click(&Rgb(), 1065);
    Click(&dlg, 2);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // The dialog edits a copy; the caller's record still has its two stops although a third was
    // added in the dialog.
    EXPECT_EQ(record.GetRgbGradation().GetStopCount(), 2);

    // Opening again reads the settings from disk, which shows that the snap state and the preset
    // were stored although the dialog was cancelled.
    CGradationDlg& again = OpenDialog(record);
    EXPECT_FALSE(again.SnapButton().checked);
    EXPECT_NE(Rgb().PresetCombo().findText("kept"), -1);
}

TEST_F(GradationDlgTest, TrueColourOffersTwoSourcesAndDropsAStoredIndexSource) {
    CImageGradationData record;
    record.Kind = CImageGradationData::kLinear;
    record.UseColorMode = CImageGradationData::kCustomIndices;
    // With index sources refused the source box has two entries, the index editor is not created,
    // and a stored index source falls back to entry 0. OK then passes that 0 on to the result.
    CGradationDlg& dlg = OpenDialog(record, false);
    auto* source = static_cast<QComboBox*>(GetDlgItem(&dlg, 1062));
    EXPECT_EQ(source->count(), 2);
    EXPECT_EQ(source->currentIndex(), 0);
    EXPECT_EQ(dlg.IndexEditor(), nullptr);
    EXPECT_TRUE(GetDlgItem(&dlg, 1412)->isVisible());
    Click(&dlg, 1);
    CImageGradationData result;
    dlg.GetResult(result);
    EXPECT_EQ(result.UseColorMode, 0);

    CGradationDlg& again = OpenDialog(record, false);
    auto* sources = static_cast<QComboBox*>(GetDlgItem(&again, 1062));
    // Choosing entry 1 swaps what the group shows: the RGB editor appears and control 1412,
    // visible for entry 0, gives way.
    sources->setCurrentIndex(1);
    emit sources->activated(1);
    EXPECT_TRUE(Rgb().isVisible());
    EXPECT_FALSE(GetDlgItem(&again, 1412)->isVisible());
}

// ---- index editor over an 8-bit view

class IndexEditorTest : public GradationDlgTest {
protected:
    CIndexGradationDlg& OpenIndex(std::vector<int> entries, std::vector<int> positions = {}) {
        // A view opened by the test beforehand is kept, so a palette it has prepared is the one
        // the dialog uses. A second call in the same test shares the view too.
        if (views.empty()) Open("a", 16, 16, 8);
        CImageGradationData record;
        record.Kind = CImageGradationData::kLinear;
        record.UseColorMode = CImageGradationData::kCustomIndices;
        CIndexGradationData& g = record.GetIndexGradation();
        for (size_t i = 0; i < entries.size(); ++i) g.AddIndex(int(i), uint8_t(entries[i]));
        if (!positions.empty()) {
            // Custom positions are switched on before the single positions are set. Without a list
            // of positions the flag stays as it is and the entries keep the places AddIndex gave
            // them.
            g.SetCustomPositions(true);
            for (size_t i = 0; i < positions.size(); ++i) g.SetPosition(int(i), positions[i]);
        }
        OpenDialog(record);
        return *dialog->IndexEditor();
    }
    const CIndexGradationData& Entries() { return dialog->Working().GetIndexGradation(); }
    std::vector<int> Indices() { return {Entries().GetEntries().begin(), Entries().GetEntries().end()}; }
    std::vector<int> EntryPositions() { return {Entries().GetPositions().begin(), Entries().GetPositions().end()}; }
    // Column 0 is the colour, 1 the index and 2 the position; the click also decides which of
    // these the keys typed next will edit.
    void ClickRow(CIndexGradationDlg& editor, int row, Qt::KeyboardModifiers modifiers = {}, int column = 1) {
        CIndexGradationListCtrl& list = editor.List();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.CellRect(row, column).center());
    }
};

TEST_F(IndexEditorTest, EmptyEntryLandsAfterTheFocusedRow) {
    CIndexGradationDlg& editor = OpenIndex({});
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.parentWidget(), GetDlgItem(dialog.get(), 1079)) << "in the customisation group";
    EXPECT_FALSE(Rgb().isVisible());
    // Switches custom positions on, so that the entry added next gets a position of its own to
    // check.
    Click(&editor, 1060);
    Click(&editor, 1065);
    EXPECT_EQ(Indices(), std::vector<int>({0}));
    EXPECT_EQ(EntryPositions(), std::vector<int>({0}));

    CIndexGradationDlg& spread = OpenIndex({1, 2, 3}, {0, 5000, 10000});
    ClickRow(spread, 0);
    // The new entry has index 0 and goes after the clicked row, halfway to the next one: (0 +
    // 5000) / 2 = 2500. It then becomes the only selected row.
    Click(&spread, 1065);
    EXPECT_EQ(Indices(), std::vector<int>({1, 0, 2, 3}));
    EXPECT_EQ(EntryPositions(), std::vector<int>({0, 2500, 5000, 10000}));
    EXPECT_EQ(spread.List().SelectedRows(), std::vector<int>({1}));
}

TEST_F(IndexEditorTest, RowsMoveUpTogether) {
    CIndexGradationDlg& editor = OpenIndex({0, 1, 2, 3});
    ClickRow(editor, 1);
    ClickRow(editor, 2, Qt::ControlModifier);
    Click(&editor, 1087);
    // Rows 1 and 2 move as a block over row 0, so 0 1 2 3 becomes 1 2 0 3, and the selection goes
    // along to rows 0 and 1. That is why a second press finds the block at the top and changes
    // nothing.
    EXPECT_EQ(Indices(), std::vector<int>({1, 2, 0, 3}));
    EXPECT_EQ(editor.List().SelectedRows(), std::vector<int>({0, 1}));
    Click(&editor, 1087);
    EXPECT_EQ(Indices(), std::vector<int>({1, 2, 0, 3}));
    Click(&editor, 1088);
    EXPECT_EQ(Indices(), std::vector<int>({0, 1, 2, 3}));

    // With custom positions on, the rows can no longer be moved by the buttons, while deleting
    // them still works.
    Click(&editor, 1060);
    EXPECT_FALSE(GetDlgItem(&editor, 1087)->isEnabled());
    EXPECT_FALSE(GetDlgItem(&editor, 1088)->isEnabled());
    EXPECT_TRUE(GetDlgItem(&editor, 1066)->isEnabled());
}

// Shift with a click or an arrow key selects the rows from the row clicked
// last, as a list of several selected rows does.
TEST_F(IndexEditorTest, ShiftSelectsTheRowsFromTheLastClickedOne) {
    CIndexGradationDlg& editor = OpenIndex({0, 1, 2, 3, 4, 5});
    CIndexGradationListCtrl& list = editor.List();
    ClickRow(editor, 1);
    ClickRow(editor, 3, Qt::ShiftModifier);
    EXPECT_EQ(list.SelectedRows(), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(list.GetFocused(), 3);
    QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(list.SelectedRows(), std::vector<int>({1, 2, 3, 4}));
    // The start of the range stays at row 1 although the focus has reached row 4, so a click on
    // row 0 selects 0 and 1 and drops the rest.
    ClickRow(editor, 0, Qt::ShiftModifier);
    EXPECT_EQ(list.SelectedRows(), std::vector<int>({0, 1}));
    Click(&editor, 1088);
    // The selected rows 0 and 1 move down together past row 2.
    EXPECT_EQ(Indices(), std::vector<int>({2, 0, 1, 3, 4, 5}));

    // A plain click starts a new range at row 5; two Shift+Up steps extend it to rows 3 to 5,
    // which are then deleted together.
    ClickRow(editor, 5);
    QTest::keyClick(&list, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&list, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(list.SelectedRows(), std::vector<int>({3, 4, 5}));
    Click(&editor, 1066);
    EXPECT_EQ(Indices(), std::vector<int>({2, 0, 1}));
}

TEST_F(IndexEditorTest, FewerPaletteColoursDropEntriesWithTheirPositions) {
    HarnessView& v = Open("a", 16, 16, 8);
    // The palette is reduced before the dialog opens. With 16 colours the indices run from 0 to
    // 15, so 20 is dropped along with its position 4000, and the others keep theirs.
    v.Data().SetColorCount(16);
    OpenIndex({3, 20, 5}, {0, 4000, 10000});
    EXPECT_EQ(Indices(), std::vector<int>({3, 5}));
    EXPECT_EQ(EntryPositions(), std::vector<int>({0, 10000}));
}

TEST_F(IndexEditorTest, TypedIndexIsClampedToThePalette) {
    CIndexGradationDlg& editor = OpenIndex({4, 7});
    ClickRow(editor, 1);
    // The palette has 256 colours, so the highest index is 255 and 300 is brought down to it.
    TypeIntoList(editor.List(), "300");
    EXPECT_EQ(Indices(), std::vector<int>({4, 255}));

    // Positions only with custom positions.
    ClickRow(editor, 0, {}, 2);
    QTest::keyClick(&editor.List(), '5');
    EXPECT_EQ(editor.List().Editor(), nullptr);
    Click(&editor, 1060);
    ClickRow(editor, 0, {}, 2);
    // Two entries start out at 0 and 10000, the ends of the range. 9999 is just below the
    // neighbour, so it is taken as typed; 20000 is limited to 10000, and the row keeps its place.
    TypeIntoList(editor.List(), "9999");
    EXPECT_EQ(Indices(), std::vector<int>({4, 255}));
    EXPECT_EQ(EntryPositions(), std::vector<int>({9999, 10000}));
    TypeIntoList(editor.List(), "20000");
    EXPECT_EQ(EntryPositions(), std::vector<int>({10000, 10000}));
}

// The entries of a palette range run past the list's height: under its
// column captions it scrolls to the last by wheel and keys, and a new entry
// is scrolled into view.
TEST_F(IndexEditorTest, LongListScrollsToItsLastEntry) {
    std::vector<int> entries(48);
    // Each entry holds its own row number, so an index of 0 further down can only be an added
    // entry.
    for (int i = 0; i < 48; ++i) entries[size_t(i)] = i;
    CIndexGradationDlg& editor = OpenIndex(entries);
    CIndexGradationListCtrl& list = editor.List();
    EXPECT_EQ(Captions(list), QStringList({"色", "色番号", "位置"}));
    QScrollBar* bar = list.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QRect shown = list.viewport()->rect();
    ASSERT_FALSE(shown.contains(list.CellRect(47, 1)));

    // Limited to 48 turns so that a list which ignores the wheel ends in a failed check.
    for (int notch = 0; notch < 48 && !shown.contains(list.CellRect(47, 1)); ++notch) Wheel(list, -120);
    ASSERT_TRUE(shown.contains(list.CellRect(47, 1))) << "the wheel reaches the last entry";
    ClickRow(editor, 47);
    EXPECT_EQ(list.SelectedRows(), std::vector<int>({47}));

    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(list.SelectedRows(), std::vector<int>({0}));
    EXPECT_TRUE(shown.contains(list.CellRect(0, 1)));
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.GetFocused(), 47);
    EXPECT_TRUE(shown.contains(list.CellRect(47, 1)));
    QTest::keyClick(&list, Qt::Key_PageUp);
    // How far a page goes depends on the height of the list, so only the direction and the
    // visibility of the new row are checked.
    EXPECT_LT(list.GetFocused(), 47);
    EXPECT_TRUE(shown.contains(list.CellRect(list.GetFocused(), 1)));
    QTest::keyClick(&list, Qt::Key_Home);
    for (int row = 1; row <= 47; ++row) QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.GetFocused(), 47);
    EXPECT_TRUE(shown.contains(list.CellRect(47, 1)));

    QTest::keyClick(&list, Qt::Key_Home);
    Wheel(list, -120);
    // Clicks whatever row now lies at the viewport's top edge. Row 0 supplies only the horizontal
    // place, which scrolling down does not change.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(list.CellRect(0, 1).center().x(), 2));
    const int top = list.GetFocused();
    EXPECT_GT(top, 0) << "the wheel moved the rows under the pointer";
    Click(&editor, 1065);
    EXPECT_EQ(Indices()[size_t(top) + 1], 0);
    EXPECT_EQ(list.GetFocused(), top + 1);
    QTest::keyClick(&list, Qt::Key_End);
    // 48 entries and the one added above make 49. Inserting after the last gives 50, with the
    // focus on row 49.
    EXPECT_TRUE(list.InsertEntry(7));
    EXPECT_EQ(Indices().size(), 50u);
    EXPECT_EQ(list.GetFocused(), 49);
    EXPECT_TRUE(shown.contains(list.CellRect(49, 1))) << "a new last entry shows";
}

// Counts the keys that reach a widget from its children.
class KeysReaching : public QObject {
public:
    // A key press that a child leaves unaccepted travels on to its parent, so a filter on the
    // parent sees exactly those keys the child let go.
    explicit KeysReaching(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) ++count;
        // Returning false lets the event continue, so counting does not change what the editor
        // does with the key.
        return false;
    }
};

// Left and Right switch between the index and position columns; they and the
// moving keys stay in the list also where there is nothing to move to.
TEST_F(IndexEditorTest, ColumnAndMovingKeysStayInTheList) {
    CIndexGradationDlg& editor = OpenIndex({1, 2});
    CIndexGradationListCtrl& list = editor.List();
    KeysReaching keys(editor);
    // At the outer columns the key stays where it is, 2 for Right and 1 for Left. After a click on
    // the colour cell there is no active column, which reads as -1, and neither key enters one.
    const struct {
        int clickedColumn;
        Qt::Key key;
        int column;
    } cases[] = {{1, Qt::Key_Right, 2}, {2, Qt::Key_Right, 2}, {2, Qt::Key_Left, 1},
                 {1, Qt::Key_Left, 1},  {0, Qt::Key_Left, -1}, {0, Qt::Key_Right, -1}};
    for (const auto& c : cases) {
        ClickRow(editor, 1, {}, c.clickedColumn);
        QTest::keyClick(&list, c.key);
        EXPECT_EQ(list.GetColumn(), c.column) << c.clickedColumn << " " << c.key;
        EXPECT_EQ(keys.count, 0) << c.clickedColumn << " " << c.key;
    }

    // The answer is queued before the click, because the question is asked and answered while the
    // click is still being handled.
    host.Answer(IDYES);
    Click(&editor, 1068);
    ASSERT_TRUE(Indices().empty());
    list.setFocus();
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                        Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Delete})
        QTest::keyClick(&list, key);
    EXPECT_EQ(keys.count, 0) << "an empty list keeps them too";
}

TEST_F(IndexEditorTest, InsertedRangeFollowsTheFocusedRow) {
    CIndexGradationDlg& editor = OpenIndex({1, 2});
    ClickRow(editor, 0);
    // Each insertion moves the focus to the new row, so the next one goes after it and the range
    // keeps its order. With the focus left on row 0 it would come out as 13, 12, 11, 10.
    for (int index : {10, 11, 12, 13}) EXPECT_TRUE(editor.List().InsertEntry(index));
    EXPECT_EQ(Indices(), std::vector<int>({1, 10, 11, 12, 13, 2}));
}

TEST_F(IndexEditorTest, DeleteAllAsksAndReverseFlips) {
    CIndexGradationDlg& editor = OpenIndex({1, 2, 3});
    Click(&editor, 1067);
    EXPECT_EQ(Indices(), std::vector<int>({3, 2, 1}));
    ClickRow(editor, 1);
    Click(&editor, 1066);
    EXPECT_EQ(Indices(), std::vector<int>({3, 1}));
    // Answering no keeps both entries; only the yes that follows empties the list, after which the
    // delete-all button has nothing to do and is disabled.
    host.Answer(IDNO);
    Click(&editor, 1068);
    EXPECT_EQ(Indices().size(), 2u);
    host.Answer(IDYES);
    Click(&editor, 1068);
    EXPECT_TRUE(Indices().empty());
    EXPECT_FALSE(GetDlgItem(&editor, 1068)->isEnabled());
}

}  // namespace

namespace {

TEST_F(IndexEditorTest, FlatButtonsShowTheirIconsAndKeepTheirTips) {
    CommandImagesGuard images;
    OpenIndex({1});
    // Ids repeat between the groups: 1077 has image 149 among the angle buttons and 36 in the
    // index editor. A button is therefore looked up from its own group and not from the dialog.
    QWidget* angles = GetDlgItem(dialog.get(), 1086);
    QWidget* rgb = dialog->RgbEditor();
    QWidget* index = dialog->IndexEditor();
    ASSERT_TRUE(angles && rgb && index);
    const struct {
        QWidget* owner;
        int id, image;
    } buttons[] = {{angles, 1077, 149}, {angles, 1070, 146}, {angles, 1071, 148}, {rgb, 1063, 2},    {rgb, 1064, 50},
                   {rgb, 1074, 9},      {rgb, 1075, 36},     {index, 1063, 2},    {index, 1064, 50}, {index, 1076, 9},
                   {index, 1077, 36},   {index, 1413, 9},    {index, 1414, 36}};
    for (const auto& b : buttons) {
        auto* button = qobject_cast<CButtonFlat*>(GetDlgItem(b.owner, b.id));
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->GetImageIndex(), b.image) << b.id;
        EXPECT_FALSE(button->toolTip().isEmpty()) << b.id;
    }
}

TEST_F(IndexEditorTest, PresetKeepsEntriesAndPositions) {
    CIndexGradationDlg& editor = OpenIndex({1, 2}, {0, 7000});
    CIndexGradationPresetComboBox& combo = editor.PresetCombo();
    combo.lineEdit()->setText("pair");
    Click(&editor, 1063);
    // Changes both things the preset has to restore: custom positions go off here, and the entries
    // are deleted below.
    Click(&editor, 1060);
    ASSERT_FALSE(Entries().IsCustomPositions());
    host.Answer(IDYES);
    Click(&editor, 1068);
    ASSERT_TRUE(Indices().empty());

    combo.setCurrentIndex(combo.findText("pair"));
    emit combo.activated(combo.currentIndex());
    EXPECT_EQ(Indices(), std::vector<int>({1, 2}));
    EXPECT_EQ(EntryPositions(), std::vector<int>({0, 7000}));
    // The preset also brings back the custom position setting, so the box is ticked again and the
    // strip can be used.
    EXPECT_TRUE(static_cast<QCheckBox*>(GetDlgItem(&editor, 1060))->isChecked());
    EXPECT_TRUE(editor.Stops().isEnabled());

    Click(dialog.get(), 2);
    // Read only after Cancel has closed the dialog, which is when the presets reach the file.
    const CIniFile ini(CRgbGradationPresetComboBox::kFileName);
    EXPECT_EQ(ini.GetInt("IndexGrad", "Count", 0), 1);
    // Presets are numbered from 000, and the entries follow the name with two digits apiece, so 1
    // and 2 become 0102. The index presets have a section of their own in the file they share with
    // the RGB ones.
    EXPECT_EQ(ini.GetString("IndexGrad", "Preset_000"), "pair,0102");
}

}  // namespace

namespace {

// A preset chooser's item as its dropped list draws it.
QImage DroppedItem(QComboBox& combo, const QString& name) {
    // The list is laid out and can be grabbed only while it is dropped. The name must be in the
    // list, or there is no item to measure.
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    const QRect item = list->visualRect(combo.model()->index(combo.findText(name), 0));
    // One fixed pixel format without alpha makes two grabs comparable as whole images.
    QImage image = list->viewport()->grab(item).toImage().convertToFormat(QImage::Format_RGB32);
    combo.hidePopup();
    return image;
}

// The strip lies one pixel inside a frame 3 pixels in from both sides, from
// 18 to 3 pixels above the item's bottom.
QImage ItemPicture(QComboBox& combo, const QString& name) {
    const QImage item = DroppedItem(combo, name);
    // The frame stands in columns 3 and w - 4 and in rows h - 18 and h - 4. Inside it are w - 8
    // columns from 4 and 13 rows from h - 17; for a height of 38 these are rows 21 to 33. The name
    // is left out, so items with different names can be compared.
    return item.copy(4, item.height() - 17, item.width() - 8, 13);
}

// Each preset is an item of 38 pixels: its name in the upper part and below
// it, in a band of its own, its strip in a frame.
TEST_F(IndexEditorTest, PresetItemsShowTheirStripBelowTheName) {
    HarnessView& v = Open("a", 16, 16, 8);
    CRuvo2Palette* palette = v.Data().GetCurrentPalette();
    ASSERT_TRUE(palette && palette->HasTables());
    // The first and last palette entries are set to black and white, and the table is rebuilt
    // before the dialog opens, so the ends of the index strip have known colours.
    std::fill_n(palette->GetColor(0), 3, uint8_t(0));
    std::fill_n(palette->GetColor(255), 3, uint8_t(255));
    palette->RebuildColorTable();
    CIndexGradationDlg& editor = OpenIndex({0, 255});
    editor.PresetCombo().lineEdit()->setText("dark to light");
    Click(&editor, 1063);
    const QColor window = SysColor(COLOR_WINDOW), text = SysColor(COLOR_WINDOWTEXT);
    const struct {
        QComboBox* combo;
        QString name;
        QColor first, last;
    } cases[] = {{&Rgb().PresetCombo(), "[SYS] 炎", QColor(255, 255, 255), QColor(0x89, 0, 0)},
                 {&editor.PresetCombo(), "dark to light", QColor(0, 0, 0), QColor(255, 255, 255)}};
    for (const auto& c : cases) {
        c.combo->setCurrentIndex(-1);  // no item drawn selected
        const QImage item = DroppedItem(*c.combo, c.name);
        ASSERT_EQ(item.height(), 38) << c.name.toStdString();
        const int w = item.width(), h = item.height();
        EXPECT_EQ(item.pixelColor(1, 1), window);
        for (const QPoint frame : {QPoint(3, h - 18), QPoint(w - 4, h - 18), QPoint(3, h - 4), QPoint(w - 4, h - 4)})
            EXPECT_EQ(item.pixelColor(frame), text) << c.name.toStdString() << " frame corner";
        // Columns 4 and w - 5 are the first and last inside the frame, so they show the first and
        // last stop without any mixing. For 炎 these are ffffff and 890000.
        EXPECT_EQ(item.pixelColor(4, h - 10), c.first) << c.name.toStdString();
        EXPECT_EQ(item.pixelColor(w - 5, h - 10), c.last) << c.name.toStdString();
        // Finds the top and bottom rows of the name by looking for pixels that differ from the
        // background above the frame. The start values are chosen so that an item without ink
        // leaves inkBottom at -1 and fails the first check.
        int inkTop = h, inkBottom = -1;
        for (int y = 0; y < h - 18; ++y)
            for (int x = 4; x < w - 4; ++x)
                if (item.pixelColor(x, y) != window) inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
        EXPECT_GE(inkBottom, 0) << c.name.toStdString() << " shows its name above the strip";
        // With a height of 38 the band for the name is 20 rows, so the middle of the ink should be
        // within 4 rows of row 10.
        EXPECT_NEAR((inkTop + inkBottom) / 2, (h - 18) / 2, 4) << c.name.toStdString();
    }
}

TEST_F(IndexEditorTest, OverwrittenPresetShowsItsNewStrip) {
    HarnessView& v = Open("a", 16, 16, 8);
    CRuvo2Palette* palette = v.Data().GetCurrentPalette();
    ASSERT_TRUE(palette && palette->HasTables());
    std::fill_n(palette->GetColor(255), 3, uint8_t(255));
    palette->RebuildColorTable();
    CIndexGradationDlg& editor = OpenIndex({0, 255});
    CIndexGradationPresetComboBox& combo = editor.PresetCombo();
    combo.lineEdit()->setText("a");
    Click(&editor, 1063);
    // Grabbed while the preset holds just two entries, so the list has already drawn the strip
    // once before the preset changes.
    const QImage before = ItemPicture(combo, "a");

    // The added entry changes the stops, which are then saved twice: over "a", and as "b", which
    // has never been drawn before.
    Click(&editor, 1065);
    ASSERT_NE(Indices(), std::vector<int>({0, 255}));
    combo.lineEdit()->setText("a");
    Click(&editor, 1063);
    combo.lineEdit()->setText("b");
    Click(&editor, 1063);
    // Two items show that the second save of "a" replaced the preset and did not add another.
    ASSERT_EQ(combo.count(), 2);
    // A strip remembered from the first drawing would still equal the earlier picture. The item
    // has to match "b", which was made from the same stops.
    EXPECT_NE(ItemPicture(combo, "a"), before);
    EXPECT_EQ(ItemPicture(combo, "a"), ItemPicture(combo, "b")) << "drawn from the stops it now holds";
}

}  // namespace
