// The screen-tone state: cutting the patterns from a tone image, the empty
// tone that makes drawing tools refuse, the tone bar's commands through a
// view, and the start offset as the engine samples it.
#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "engine/CDibSection8Bit.h"
#include "platform/CCmdUI.h"
#include "view/CImageTone.h"
#include "view/CImageToolDrawFreeCurve.h"

namespace {

// Block 0 all index 0 (every cell on); every other block a checker.
void MakeToneImage(CDibSection& image, int bits) {
    // A failed ASSERT here leaves only this helper, not the calling test.
    ASSERT_TRUE(image.CreateEx(CImageTone::kImageWidth, CImageTone::kImageHeight, bits));
    for (int y = 0; y < CImageTone::kImageHeight; ++y)
        for (int x = 0; x < CImageTone::kImageWidth * (bits / 8); ++x)
            image.GetRow(y)[x] = (x < 16 && y < 16) ? 0 : uint8_t((x + y) % 2);
}

// The tone object is shared by the whole process, so each test starts from and leaves behind a
// newly constructed one. The shell holds only a pointer to it, which is cleared before the base
// class tears down.
class ScreenToneTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        GetImageTone() = CImageTone();
        shell.editorValues.screenTone = &GetImageTone();
    }
    void TearDown() override {
        shell.editorValues.screenTone = nullptr;
        GetImageTone() = CImageTone();
        ViewTest::TearDown();
    }
};

TEST_F(ScreenToneTest, PatternsKindsAndTheEmptyToneRefusal) {
    CImageTone& tone = GetImageTone();
    EXPECT_EQ(tone.GetCurrentTone(), 15);
    CDibSection8Bit image;
    MakeToneImage(image, 8);
    ASSERT_TRUE(tone.ParseToneImage(image));
    EXPECT_EQ(tone.GetPatternKind(0), IScreenTone::kKindEveryCellSet);
    EXPECT_EQ(tone.GetPatternKind(1), IScreenTone::kKindMixed);
    EXPECT_EQ(tone.GetPattern(1)[0], 1);
    EXPECT_EQ(tone.GetPattern(1)[1], 0);

    HarnessView& v = Open();
    manager->SetTool(std::make_unique<CImageToolDrawFreeCurve>(), false);
    // Tone 0 has every cell on, so it is usable as it stands but has no cell left once inverted.
    tone.SetCurrentTone(0);
    EXPECT_FALSE(tone.IsToneImageEmpty());
    v.view.OnCommand(32999);  // invert
    EXPECT_TRUE(tone.IsInverted());
    EXPECT_TRUE(tone.IsToneImageEmpty());
    // Drops earlier messages, so the box found below can only come from this press.
    host.boxes.clear();
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(5, 5, MK_LBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(5, 5));
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.back().text, "トーンイメージが空です。\nトーンを変更してください。");
    // The refused stroke must leave no step in the history.
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 0);
    // The same inverted pattern counts as empty only while one colour is drawn. With two colours
    // the off cells are painted too, so the tone is usable again without a second invert.
    v.view.OnCommand(33408);  // two colours
    EXPECT_FALSE(tone.IsToneImageEmpty());
}

TEST_F(ScreenToneTest, RefusesATrueColourOrMisSizedImage) {
    CImageTone& tone = GetImageTone();
    CDibSection image;
    MakeToneImage(image, 24);
    EXPECT_FALSE(tone.ParseToneImage(image));
    CDibSection8Bit small;
    // 127 rows do not divide into whole blocks of 16.
    ASSERT_TRUE(small.CreateEx(256, 127, 8));
    EXPECT_FALSE(tone.ParseToneImage(small));
    // A refused image leaves the patterns of a new tone in place. Had the checker been parsed,
    // block 1 would be mixed.
    EXPECT_EQ(tone.GetPatternKind(1), IScreenTone::kKindEveryCellSet);
}

TEST_F(ScreenToneTest, GroupButtonsChooseToneAndUpdateChecks) {
    HarnessView& v = Open();
    CImageTone& tone = GetImageTone();
    tone.SetGroup(1);
    // A button stands for a place within the current group of 16 tones: group 1, button 3 gives 1
    // * 16 + 3 = 19.
    v.view.OnCommand(32983 + 3);
    EXPECT_EQ(tone.GetCurrentTone(), 19);
    struct Probe : CCmdUI {
        using CCmdUI::CCmdUI;
        void SetCheck(int c) override { checked = c != 0; }
        bool checked = false;
    };
    Probe three(32983 + 3), four(32983 + 4);
    v.view.OnUpdateCommand(three);
    v.view.OnUpdateCommand(four);
    EXPECT_TRUE(three.checked);
    EXPECT_FALSE(four.checked);
    // Changing the group keeps tone 19 chosen, but button 3 now stands for tone 3 and must lose
    // its check.
    tone.SetGroup(0);
    Probe again(32983 + 3);
    v.view.OnUpdateCommand(again);
    EXPECT_FALSE(again.checked);
    v.view.OnCommand(33001);
    EXPECT_TRUE(tone.UseInRange());
}

TEST_F(ScreenToneTest, OffsetIsKeptInToneIni) {
    CImageTone& tone = GetImageTone();
    tone.SetOffset(CPoint(-3, 0));
    tone.ExchangeOffset(true);
    // Overwrites the value in memory, so the -3 read next can only come from the stored copy. A
    // negative offset has to survive the trip as well.
    tone.SetOffset(CPoint(0, 0));
    tone.ExchangeOffset(false);
    EXPECT_EQ(tone.GetOffset(), CPoint(-3, 0));
    CImageTone::WriteToneImagePath("/x/tone.png");
    EXPECT_EQ(CImageTone::ReadToneImagePath(), "/x/tone.png");
}

}  // namespace
