/*
 * Drives the value slider dialogs by typing, clicking and key presses, and checks which values
 * they start from and store, when they preview, and how a slider is drawn. A recording command
 * writes one mark for each call into a string, so a test can compare the full order of calls in
 * one line. Previews are fired by calling the timer handler directly. The fixture points the
 * settings at a temporary folder before it names its file.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "controls/CButtonFlat.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "undo/CPreviewCommand.h"
#include "undo/ui/CValueSliderDlg.h"

namespace {

// Set before the settings files of a fixture are named.
struct SettingsRoot {
    SettingsRoot() { CIniFile::SetRootFolder(dir.Path().string()); }
    // Resets the root before the member dir, destroyed after this body, goes.
    ~SettingsRoot() { CIniFile::SetRootFolder({}); }
    TempDir dir;
};

// Records the calls a dialog makes; "applying" the effect stores the values.
struct RecordingCommand : CPreviewCommand {
    bool IsPreviewing() const override { return previewing; }
    // The marks in calls: R for reading the values, B for begin, U for update, E+ for an end that
    // takes the picture back and E- for one that does not.
    bool BeginPreview() override {
        previewing = true;
        calls += "B";
        return true;
    }
    void EndPreview(bool redraw) override {
        previewing = false;
        calls += redraw ? "E+" : "E-";
        // Only an end with redraw undoes the effect; otherwise the applied values stay, as they do
        // after OK.
        if (redraw) applied.clear();
    }
    bool UpdatePreview() override {
        calls += "U";
        applied = values;
        return true;
    }
    void ReadParams(const CPreviewParams& params) override {
        calls += "R";
        // The cast is to a reference, so parameters of another type throw std::bad_cast instead of
        // passing unnoticed.
        values = dynamic_cast<const CValueSliderParams&>(params).values;
    }
    bool previewing = false;
    std::string calls;
    std::vector<int> values, applied;
};

class ValueSliderTest : public ::testing::Test {
protected:
    static void Type(CEditInt& edit, const QString& text) {
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }

    SettingsRoot root;
    RecordingHost host;
    CIniFile ini{"Blur.ini"};
    RecordingCommand command;
};

TEST_F(ValueSliderTest, StoredValueOrInitialAndOkWritesIt) {
    {
        CValueSliderDlg dlg(nullptr, "Blur", "Radius", "px", 5, 1, 100, CValueSliderDlg::kTrackbar, &ini);
        dlg.show();
        EXPECT_EQ(dlg.GetValue(0), 5);
        // A dialog without a command has nothing to preview, so the button is hidden.
        EXPECT_FALSE(dlg.PreviewButton()->isVisible());
        Type(*dlg.Row(0).edit, "42");
        // The trackbar follows the typed number without waiting for Enter or a change of focus.
        EXPECT_EQ(dlg.Row(0).trackbar->value(), 42);
        dlg.accept();
    }
    EXPECT_EQ(ini.GetInt("General", "Value0", 0), 42);
    CValueSliderDlg again(nullptr, "Blur", "Radius", "px", 5, 1, 100, CValueSliderDlg::kTrackbar, &ini);
    again.show();
    // The stored 42 wins over the initial value 5 given to the constructor.
    EXPECT_EQ(again.GetValue(0), 42);
}

TEST_F(ValueSliderTest, ValueMemoryDecidesWhetherRowsUseTheFile) {
    ini.WriteInt("General", "Value0", 7);
    ini.WriteInt("General", "Value1", -9);
    {
        CTwoValueSliderDlg dlg(nullptr, "Offset", "Hue", "", -180, 180, "Lightness", &ini);
        dlg.valueMemory = true;
        dlg.show();
        EXPECT_TRUE(dlg.ValueMemoryCheck()->isVisible());
        EXPECT_FALSE(dlg.ValueMemoryCheck()->isChecked());
        // The file holds 7 and -9, but the box that allows their use is not ticked yet, so both
        // rows start at their initial 0.
        EXPECT_EQ(dlg.GetValue(0), 0);
        EXPECT_EQ(dlg.GetValue(1), 0);
        Type(*dlg.Row(0).edit, "30");
        // Ticked during this run, the box is stored on OK but the typed 30 is not; it takes effect
        // from the next dialog on.
        dlg.ValueMemoryCheck()->setChecked(true);
        dlg.accept();
    }
    EXPECT_TRUE(ini.GetBool("General", "SaveValue", false));
    EXPECT_EQ(ini.GetInt("General", "Value0", 0), 7);  // this run's values are not kept
    {
        CTwoValueSliderDlg dlg(nullptr, "Offset", "Hue", "", -180, 180, "Lightness", &ini);
        dlg.valueMemory = true;
        dlg.show();
        EXPECT_EQ(dlg.GetValue(0), 7);
        EXPECT_EQ(dlg.GetValue(1), -9);
        Type(*dlg.Row(1).edit, "12");
        // This dialog opened with the box already ticked, so OK now writes the rows: 12 replaces
        // -9.
        dlg.accept();
    }
    EXPECT_EQ(ini.GetInt("General", "Value1", 0), 12);
}

TEST_F(ValueSliderTest, QuickValueButtons) {
    CThreeValueSliderDlg dlg(nullptr, "RGB", "Red", "", -255, 255, "Green", "Blue", nullptr);
    // Added after the three built-in rows, so it becomes Row(3).
    dlg.AddRow("Opacity", "%", 50, 0, 100, CValueSliderDlg::kTrackbar);
    dlg.show();
    const auto& row = dlg.Row(0);
    EXPECT_EQ(row.minimumButton->text(), "-255");
    EXPECT_EQ(row.zeroButton->text(), "0");
    EXPECT_TRUE(row.zeroButton->isVisible());
    EXPECT_EQ(row.maximumButton->text(), "255");
    QTest::mouseClick(row.minimumButton, Qt::LeftButton);
    EXPECT_EQ(dlg.GetValue(0), -255);
    EXPECT_EQ(row.trackbar->value(), -255);
    QTest::mouseClick(row.zeroButton, Qt::LeftButton);
    EXPECT_EQ(dlg.GetValue(0), 0);
    // The range 0 to 100 begins at 0, where the minimum button already leads, so a separate zero
    // button is not shown.
    EXPECT_FALSE(dlg.Row(3).zeroButton->isVisible());
    EXPECT_EQ(dlg.Row(3).maximumButton->text(), "100");
}

TEST_F(ValueSliderTest, QuickChangesPreviewOnceAndCancelTakesItBack) {
    CValueSliderDlg dlg(&command, "Blur", "Radius", "px", 5, 1, 100, CValueSliderDlg::kTrackbar, &ini);
    dlg.show();
    EXPECT_TRUE(dlg.AutoPreviewCheck()->isChecked());
    Type(*dlg.Row(0).edit, "6");
    dlg.Row(0).trackbar->setValue(9);
    Type(*dlg.Row(0).edit, "11");
    EXPECT_TRUE(dlg.IsPreviewPending());
    // Three changes have been made, but the command hears nothing until the timer runs.
    EXPECT_EQ(command.calls, "");
    dlg.OnPreviewTimer();
    // The one run reads the parameters, begins and updates, with only the latest value, 11.
    EXPECT_EQ(command.calls, "RBU");
    EXPECT_EQ(command.applied, std::vector<int>{11});
    EXPECT_FALSE(dlg.IsPreviewPending());
    QTest::mouseClick(dlg.PreviewButton(), Qt::LeftButton);
    // A new preview first ends the running one without redraw, then goes through the same three
    // calls, so the old picture does not flash up in between.
    EXPECT_EQ(command.calls, "RBUE-RBU");
    dlg.reject();
    EXPECT_EQ(command.calls, "RBUE-RBUE+");
    EXPECT_TRUE(command.applied.empty());
    // The box state is stored on Cancel as well; the default passed here is false, so the true
    // must come from the file.
    EXPECT_TRUE(ini.GetBool("General", "AutoPreview", false));
}

// "プレビュー解除" takes the preview back for good: one scheduled before the
// click does not bring it back.
TEST_F(ValueSliderTest, ReleaseDropsTheScheduledPreview) {
    CValueSliderDlg dlg(&command, "Blur", "Radius", "px", 5, 1, 100, CValueSliderDlg::kTrackbar, &ini);
    dlg.show();
    // Starts a first preview, so that one is running and another is pending when the release
    // button is clicked.
    dlg.OnPreviewTimer();
    Type(*dlg.Row(0).edit, "7");
    ASSERT_TRUE(dlg.IsPreviewPending());
    QTest::mouseClick(dlg.ReleaseButton(), Qt::LeftButton);
    EXPECT_FALSE(command.previewing);
    EXPECT_FALSE(dlg.IsPreviewPending());
}

TEST_F(ValueSliderTest, OkKeepsTheFinalPreviewAndAutoOffSchedulesNothing) {
    CValueSliderDlg dlg(&command, "Hue", "Hue", "", 0, 0, 359, CValueSliderDlg::kHueBar, &ini);
    dlg.resize(500, 120);
    dlg.show();
    dlg.AutoPreviewCheck()->setChecked(false);
    CColorScrollBar* bar = dlg.Row(0).bar;
    // A hue row has a colour bar in place of a trackbar, so the other pointer is null.
    ASSERT_TRUE(bar);
    EXPECT_FALSE(dlg.Row(0).trackbar);
    // The last column of the gradient stands for the top of the range, 359.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->ColumnX(bar->Geometry().GradientWidth() - 1), 6));
    EXPECT_EQ(dlg.GetValue(0), 359);
    EXPECT_FALSE(dlg.IsPreviewPending());
    dlg.accept();
    // Nothing was pending, so OK runs the final preview itself. No E follows: the effect stays
    // applied.
    EXPECT_EQ(command.calls, "RBU");
    EXPECT_TRUE(command.previewing);
    EXPECT_EQ(command.applied, std::vector<int>{359});
    EXPECT_FALSE(ini.GetBool("General", "AutoPreview", true));
}

TEST(PenSizeSlider, OneArrowKeySetsTheWidthAndCloses) {
    std::vector<int> sizes;
    // The callback gets the new size; starting from 7, one step to the right reports 8 once.
    CPenSizeSliderDlg dlg(7, [&](int size) { sizes.push_back(size); });
    dlg.show();
    QTest::keyClick(dlg.Trackbar(), Qt::Key_Right);
    EXPECT_EQ(sizes, std::vector<int>{8});
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// A trackbar row marks its ends and 0 with ticks below the groove, and
// nowhere else.
TEST_F(ValueSliderTest, TheTrackbarHasTicksAtItsEndsAndAtZero) {
    // The range is uneven, so 0 lies at 100 / 160 of the way and not in the middle, where a tick
    // could be mistaken for a centre mark.
    CValueSliderDlg dlg(nullptr, "Brightness", "Amount", "", 0, -100, 60, CValueSliderDlg::kTrackbar, nullptr);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QSlider* slider = dlg.Row(0).trackbar;
    slider->setValue(slider->minimum());  // the handle out of the way of 0 and the top end
    const QImage picture = slider->grab().toImage();
    // The style is asked with the slider's own range and position, so the handle rectangle matches
    // what was drawn in the picture.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->minimum();
    option.tickPosition = slider->tickPosition();
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    // The columns with ink in the band between the handle and the bottom.
    std::vector<int> inked;
    for (int x = 0; x < picture.width(); ++x) {
        bool ink = false;
        // Starts below the handle, which leaves the handle and the groove out. Ink is anything
        // more than 40 grey levels darker than the window: on a background of 240, below 200.
        for (int y = handle.bottom() + 1; y < picture.height(); ++y)
            ink = ink || qGray(picture.pixel(x, y)) < qGray(slider->palette().color(QPalette::Window).rgb()) - 40;
        // A column right after a recorded one belongs to the same tick, so a tick on columns 10
        // and 11 counts once, at 10.
        if (ink && (inked.empty() || inked.back() < x - 1)) inked.push_back(x);
    }
    const auto at = [&](int value) {
        const int span = slider->style()->pixelMetric(QStyle::PM_SliderSpaceAvailable, &option, slider);
        // The style gives the handle's left edge within the free span; adding half the handle's
        // length gives its centre, where the tick belongs.
        return QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), value, span) +
               slider->style()->pixelMetric(QStyle::PM_SliderLength, &option, slider) / 2;
    };
    ASSERT_EQ(inked.size(), 3u);
    // One pixel of difference is allowed for rounding and for the width of the tick.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(inked[i], at(std::vector<int>{-100, 0, 60}[i]), 1) << i;
}

}  // namespace

// A row's "&" caption names its field, so the key moves the focus there and
// the "&" is not shown.
TEST(ValueSliderCaption, MnemonicCaptionIsTheFieldsBuddy) {
    CValueSliderDlg dlg(nullptr, "選択範囲を縮小", "サイズ(&S) :", "ドット", 1, 1, 100, CValueSliderDlg::kTrackbar,
                        nullptr);
    dlg.show();
    const QList<QLabel*> labels = dlg.findChildren<QLabel*>();
    // QLabel's text keeps the "&" that marks the key even though it is not drawn, so the caption
    // can be found by it.
    const auto caption = std::find_if(labels.begin(), labels.end(), [](QLabel* l) { return l->text().contains('&'); });
    ASSERT_NE(caption, labels.end());
    EXPECT_EQ((*caption)->buddy(), dlg.Row(0).edit);
}
