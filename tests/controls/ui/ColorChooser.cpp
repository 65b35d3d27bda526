/*
 * Tests the colour chooser from the single gradient bar up to the whole modal dialog. A bar turns
 * mouse input and timer ticks into positions and reports begin, change and end to a sink; a panel
 * joins the bars to numeric fields and tabs for the colour models; the dialog adds the stored
 * mode, OK and Cancel, and external pickers. The fixtures set up global state, such as the step
 * option and the ini root folder, and put it back after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>

#include "CommandImagesGuard.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "controls/CButtonFlat.h"
#include "controls/CChooseColorByScrollBarDlg.h"
#include "controls/CColorScrollBar.h"
#include "controls/CColorScrollBarDlg.h"
#include "controls/CColorWnd.h"
#include "controls/CNumericEdit.h"
#include "controls/CRuvo2TabCtrl.h"
#include "controls/ColorPickers.h"
#include "core/CColorPrecision.h"
#include "core/CIniFile.h"

namespace {

struct RecordingSink : CColorScrollBarEvent {
    void OnScrollBegin(int) override { ++begins; }
    void OnScrollChange(int) override { ++changes; }
    void OnScrollEnd(int, int, bool c) override {
        ++ends;
        changed = c;
    }
    int begins = 0, changes = 0, ends = 0;
    bool changed = false;
};

class ColorBarTest : public ::testing::Test {
protected:
    // A track of 250 columns.
    ColorBarTest() : bar(nullptr, &sink, 0) {
        // Forty pixels of the width belong to the parts outside the track, so 290 leaves 250
        // columns.
        bar.resize(250 + 40, 18);
        bar.show();
    }
    // The option is global and would carry over into later tests; the destructor resets it even
    // when an assertion ends the test early.
    ~ColorBarTest() override { ColorBarStepOption() = false; }
    int Y() const { return 6; }

    RecordingSink sink;
    CColorScrollBar bar;
};

TEST_F(ColorBarTest, ClicksOnTheTrackGiveTheValueUnderThePointer) {
    ASSERT_EQ(bar.Geometry().GradientWidth(), 250);
    // The first column already stands for 1, not 0, while the last one reaches the maximum 255.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.ColumnX(0), Y()));
    EXPECT_EQ(bar.GetPos(), 1);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.ColumnX(249), Y()));
    EXPECT_EQ(bar.GetPos(), 255);
    // Each click is one complete begin, change, end sequence, so two clicks give two of each.
    EXPECT_EQ(sink.begins, 2);
    EXPECT_EQ(sink.changes, 2);
    EXPECT_EQ(sink.ends, 2);
    EXPECT_TRUE(sink.changed);
    EXPECT_FALSE(bar.IsRepeating());
}

TEST_F(ColorBarTest, AnArrowHeldStepsAfterAPauseThenRepeats) {
    bar.SetPos(100, false);
    // The press itself makes the first step, 100 to 99, and starts the timer with the long delay.
    // The ticks are then made by calling OnTimer directly, so the test needn't wait; the first of
    // them switches to the short interval.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(bar.GetPos(), 99);
    EXPECT_EQ(bar.RepeatInterval(), CColorScrollBar::kFirstDelayMs);
    bar.OnTimer();
    EXPECT_EQ(bar.GetPos(), 98);
    EXPECT_EQ(bar.RepeatInterval(), CColorScrollBar::kRepeatMs);
    // Off the arrow the stepping pauses but the timer keeps running.
    QTest::mouseMove(&bar, QPoint(150, 4));
    bar.OnTimer();
    EXPECT_EQ(bar.GetPos(), 98);
    EXPECT_TRUE(bar.IsRepeating());
    QTest::mouseMove(&bar, QPoint(4, 4));
    bar.OnTimer();
    EXPECT_EQ(bar.GetPos(), 97);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(bar.IsRepeating());
    // The whole press, with its pauses and repeats, is one scroll and ends once.
    EXPECT_EQ(sink.ends, 1);
}

TEST_F(ColorBarTest, StepOptionRaisesByTenUntilThePointerIsReached) {
    ColorBarStepOption() = true;
    bar.SetPos(0, false);
    const QPoint at(bar.ColumnX(24), Y());  // value 26 under the pointer
    QTest::mousePress(&bar, Qt::LeftButton, {}, at);
    EXPECT_EQ(bar.GetPos(), 10);
    EXPECT_EQ(bar.RepeatInterval(), CColorScrollBar::kFirstDelayMs);
    bar.OnTimer();
    EXPECT_EQ(bar.GetPos(), 20);
    EXPECT_EQ(bar.RepeatInterval(), CColorScrollBar::kRepeatMs);
    // The position is 20, still below the 26 under the pointer, so one more full step follows and
    // overshoots to 30. No step is shortened to land on 26.
    bar.OnTimer();
    EXPECT_EQ(bar.GetPos(), 30);
    bar.OnTimer();
    EXPECT_EQ(bar.GetPos(), 30);  // passed the pointer: it waits
    EXPECT_TRUE(bar.IsRepeating());
    QTest::mouseMove(&bar, QPoint(bar.ColumnX(200), Y()));
    EXPECT_EQ(bar.GetPos(), 30);  // no dragging
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
    EXPECT_EQ(sink.changes, 3);
}

// Ranges and widths that could lead to a division by zero or an index past the gradient. The grabs
// have no assertion of their own where the only demand is that painting completes.
TEST(ColorBarDegenerate, MaximumZeroAndOneColumnRunClean) {
    RecordingSink sink;
    CColorScrollBar bar(nullptr, &sink, 0);
    bar.maximum = 0;
    bar.resize(290, 18);
    bar.show();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.ColumnX(100), 6));
    EXPECT_EQ(bar.GetPos(), 0);
    bar.grab();
    CColorScrollBar one(nullptr, &sink, 1);
    // 41 - 40 leaves a track of one column.
    one.resize(41, 18);
    one.show();
    ASSERT_EQ(one.GetColorCount(), 1);
    one.SetGradient({0xFF0000u}, true);
    QTest::mouseClick(&one, Qt::LeftButton, {}, QPoint(one.ColumnX(0), 6));
    // A single column is both the first and the last; it gives the maximum.
    EXPECT_EQ(one.GetPos(), 255);
    EXPECT_EQ(one.grab().toImage().pixelColor(one.ColumnX(0), 5), QColor(0, 255, 255));  // under the marker
    CColorScrollBar tiny(nullptr, &sink, 2);
    // Narrower than the 40 pixels outside the track, so no column is left for the three colours
    // that follow.
    tiny.resize(20, 18);
    tiny.show();
    tiny.SetGradient({1, 2, 3}, true);
    tiny.grab();
}

// Sends ini access to a temporary folder. The dir member exists before the constructor body uses
// its path, and the destructor body resets the root before dir is destroyed.
struct SettingsRoot {
    SettingsRoot() {
        std::filesystem::create_directories(dir.Path() / "Dialog");
        CIniFile::SetRootFolder(dir.Path().string());
    }
    ~SettingsRoot() { CIniFile::SetRootFolder({}); }
    TempDir dir;
};

class ChooserTest : public ::testing::Test {
protected:
    // CRgb is initialised in the order blue, green, red; this helper takes the usual order. Being
    // static, it can also be called from the lambdas below that capture nothing.
    static CRgb Rgb(int r, int g, int b) { return CRgb{uint8_t(b), uint8_t(g), uint8_t(r)}; }

    // Declared first so that the folder is set before ini is built and is reset only after ini is
    // gone.
    SettingsRoot root;
    RecordingHost host;
    CIniFile ini{CChooseColorByScrollBarDlg::kIniName};
};

TEST_F(ChooserTest, PanelKeepsHueSpectrumAndColourAcrossModels) {
    CColorScrollBarDlg panel(nullptr, nullptr, nullptr, 0, nullptr);
    panel.resize(360, 130);
    panel.color = Rgb(128, 64, 32);
    panel.show();
    // The colour was assigned directly to the member; this carries it into the fields and bars.
    panel.UpdateControls();
    EXPECT_EQ(panel.Caption(0), "R");
    EXPECT_EQ(panel.Field(0).m_value, 128);
    panel.Tabs().setCurrentIndex(1);
    EXPECT_EQ(panel.GetModeId(), 1);
    EXPECT_EQ(panel.Caption(1), "S");
    // For (128, 64, 32) the largest part is 128 and the smallest 32: hue 60 * (64 - 32) / 96 = 20,
    // saturation 255 * 96 / 128 = 191, value 128.
    EXPECT_EQ(panel.Field(0).m_value, 20);
    EXPECT_EQ(panel.Field(1).m_value, 191);
    EXPECT_EQ(panel.Field(2).m_value, 128);
    // Changing the model must not round the colour by converting it there and back.
    EXPECT_TRUE(panel.color.IsEqual(Rgb(128, 64, 32)));
    const QImage hueBefore = panel.Bar(0).grab().toImage();
    const QImage valueBefore = panel.Bar(2).grab().toImage();
    CColorScrollBar& saturation = panel.Bar(1);
    QTest::mouseClick(&saturation, Qt::LeftButton, {}, QPoint(saturation.ColumnX(10), 6));
    EXPECT_LT(panel.Field(1).m_value, 40);
    // The hue bar keeps its full spectrum whatever the saturation, while the value bar's gradient
    // is built from the current colour and has to follow.
    EXPECT_EQ(panel.Bar(0).grab().toImage(), hueBefore);
    EXPECT_NE(panel.Bar(2).grab().toImage(), valueBefore);
}

TEST_F(ChooserTest, PrecisionFieldsRunOverLevels) {
    const CColorPrecision p565(CColorPrecision::k565);
    CColorScrollBarDlg panel(nullptr, nullptr, nullptr, 0, &p565);
    panel.show();
    // Five bits give levels 0 to 31, and the six bits of green give 0 to 63.
    EXPECT_EQ(panel.Field(0).GetMaximum(), 31);
    EXPECT_EQ(panel.Field(1).GetMaximum(), 63);
    EXPECT_EQ(panel.Bar(2).maximum, 31);
}

TEST_F(ChooserTest, AnUnknownStoredModeSaysSoAndTakesRgb) {
    ini.WriteInt("GENERAL", "Mode", 7);
    CChooseColorByScrollBarDlg dlg(true, nullptr, true);
    EXPECT_EQ(dlg.Panel().GetModeId(), 0);
    // The host records message boxes instead of showing them, so the constructor doesn't block
    // here.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "色調節方法の定義がされていません。");
    // An unknown mode set at run time takes the same path as a stored one: a second box, then RGB.
    dlg.Panel().SetMode(9);
    EXPECT_EQ(dlg.Panel().GetModeId(), 0);
    EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(ChooserTest, CancelKeepsTheColourAndOkRemembersTheModel) {
    CColorWnd swatch;
    swatch.SetColor(QColor(10, 20, 30));
    // PickColor runs a modal loop, so the input is queued first and finds the dialog as the active
    // modal widget.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CChooseColorByScrollBarDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dlg->Panel().Tabs().setCurrentIndex(2);
        dlg->Panel().Field(1).setText("200");
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_FALSE(swatch.PickColor());
    EXPECT_EQ(swatch.GetColor(), QColor(10, 20, 30));
    // Both the colour and the tab were changed before Escape; neither may be kept, so no ini file
    // is written.
    EXPECT_FALSE(ini.Exists());

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CChooseColorByScrollBarDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        EXPECT_TRUE(dlg->GetColor().IsEqual(Rgb(10, 20, 30)));
        dlg->Panel().Tabs().setCurrentIndex(2);
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    EXPECT_TRUE(swatch.PickColor());
    // The colour went through the third model untouched and comes back exactly, without a
    // conversion error.
    EXPECT_EQ(swatch.GetColor(), QColor(10, 20, 30));
    EXPECT_EQ(ini.GetInt("GENERAL", "Mode", -1), 2);
    CChooseColorByScrollBarDlg next(true, nullptr, true);
    EXPECT_EQ(next.Panel().GetModeId(), 2);
}

// Hands a different colour from each picker and remembers what it was asked.
struct FakePickers : IColorPickers {
    bool IsAvailable() const override { return true; }
    bool PickFromImage(QWidget*, const ColorPickRequest& request, PickedColor& picked) override {
        calls.push_back('i');
        fullValues = request.showFullValues;
        // The colour is filled in even when the answer is false, which lets the test show that the
        // dialog ignores it then.
        picked.color = CRgb{1, 2, 3};
        return chosen;
    }
    bool PickFromPalette(QWidget*, const ColorPickRequest& request, PickedColor& picked) override {
        calls.push_back('p');
        fullValues = request.showFullValues;
        picked.color = CRgb{7, 8, 9};
        return chosen;
    }
    std::string calls;
    bool fullValues = false;
    bool chosen = true;
};

TEST_F(ChooserTest, PickerButtonsTakeTheColourOfTheirOwnPicker) {
    // The buttons carry their command id, written as a decimal number, as object name.
    auto button = [](QWidget& dlg, int id) { return dlg.findChild<QPushButton*>(QString::number(id)); };
    {
        // No pickers are set at this point, so the click has nothing to ask and the colour stays.
        CChooseColorByScrollBarDlg without(false, nullptr, true);
        without.SetColor(Rgb(10, 20, 30));
        ASSERT_TRUE(button(without, CChooseColorByScrollBarDlg::kFromImage));
        button(without, CChooseColorByScrollBarDlg::kFromImage)->click();
        EXPECT_TRUE(without.GetColor().IsEqual(Rgb(10, 20, 30)));
    }
    FakePickers pickers;
    SetColorPickers(&pickers);
    CommandImagesGuard images;
    CChooseColorByScrollBarDlg dlg(true, nullptr, true);
    dlg.SetColor(Rgb(10, 20, 30));
    for (auto [id, image] : {std::pair{CChooseColorByScrollBarDlg::kFromPalette, 9},
                             std::pair{CChooseColorByScrollBarDlg::kFromImage, 36}}) {
        auto* flat = qobject_cast<CButtonFlat*>(button(dlg, id));
        ASSERT_NE(flat, nullptr) << id;
        EXPECT_EQ(flat->GetImageIndex(), image) << id;
        EXPECT_FALSE(flat->toolTip().isEmpty()) << id;
    }
    button(dlg, CChooseColorByScrollBarDlg::kFromImage)->click();
    EXPECT_TRUE(dlg.GetColor().IsEqual(CRgb{1, 2, 3}));
    EXPECT_TRUE(pickers.fullValues);
    button(dlg, CChooseColorByScrollBarDlg::kFromPalette)->click();
    EXPECT_TRUE(dlg.GetColor().IsEqual(CRgb{7, 8, 9}));
    pickers.chosen = false;
    button(dlg, CChooseColorByScrollBarDlg::kFromImage)->click();
    // The refused pick offered (1, 2, 3), yet the palette's colour remains.
    EXPECT_TRUE(dlg.GetColor().IsEqual(CRgb{7, 8, 9}));
    EXPECT_EQ(pickers.calls, "ipi");
    // The pickers are a local object, so the registration is withdrawn before they go out of
    // scope.
    SetColorPickers(nullptr);
}

}  // namespace
