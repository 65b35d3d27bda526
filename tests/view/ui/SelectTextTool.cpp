// The text-shape selection tool with the Qt renderer: the click selects
// exactly the rendered glyph centred on it, a cancelled dialog keeps the
// shape, text and style survive the tool's end, and a text too large for
// any bitmap is refused without one.
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include "../ViewHarness.h"
#include "CommandImagesGuard.h"
#include "LabelBuddies.h"
#include "TestFiles.h"
#include "controls/CButtonFlat.h"
#include "controls/CNumericEdit.h"
#include "core/CImageSelection.h"
#include "core/CIniFile.h"
#include "core/ui/CPresetComboBox.h"
#include "core/ui/CQtResourceProvider.h"
#include "engine/CImageEditor.h"
#include "undo/CUndoRedoImageSelection.h"
#include "view/CImageToolSelectRectangle.h"
#include "view/CImageToolSelectText.h"
#include "view/ViewMessages.h"
#include "view/ui/CSelectTextQt.h"

namespace {

// Drives the text selection tool through a view with mouse events and commands, then checks the
// layer's selection, the undo count and the shape the tool shares through GetShareInfo. The
// fixture installs its own text renderer, dialog and resources in global slots and puts the
// earlier ones back at the end. The scripted dialog records the choice it is offered and returns a
// prepared answer, so a test sets the answer before it calls OpenTextDialog. The last tests build
// the real dialog directly and work its widgets without a view.
struct ScriptedTextDialog : ISelectTextDialog {
    std::optional<SelectTextChoice> AskSelectText(const SelectTextChoice& current) override {
        seen = current;
        return answer;
    }
    // Empty plays the cancelled dialog, and that is the state a test starts with. A value set here
    // is given for each later call until the test changes it.
    std::optional<SelectTextChoice> answer;
    SelectTextChoice seen;
};

class SelectTextToolTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // These settings are global and some tests change them, so each test starts from the
        // defaults.
        GetSelectToolSettings() = SelectToolSettings();
        ResetSelectEmptyErrorSetting();
        // Each setter returns what was installed before, which TearDown needs. The new objects are
        // members of the fixture, so the globals must not keep pointing at them once the test is
        // over.
        previousRenderer = SetTextMaskRenderer(&renderer);
        previousDialog = SetSelectTextDialog(&dialog);
        previousResources = SetResourceProvider(&resources);
    }
    void TearDown() override {
        // Views and manager end while the fixture's renderer, dialog and resources are still
        // installed, so whatever they do on the way out does not meet the earlier ones.
        views.clear();
        manager.reset();
        SetTextMaskRenderer(previousRenderer);
        SetSelectTextDialog(previousDialog);
        SetResourceProvider(previousResources);
        ViewTest::TearDown();
    }
    // Selects the whole of area as one step.
    static bool Select(HarnessView& v, const CRect& area) {
        // The mask has one byte for each pixel of area: (30, 20, 90, 70) is 60 by 50 and takes
        // 3000 ones. Going through the undo list makes this step count as 1 in the undo counts the
        // tests compare.
        return v.view.GetUndoRedoList().Execute(
            std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect,
                                                         std::vector<uint8_t>(size_t(area.Width() * area.Height()), 1),
                                                         area, area, &v.view),
            true);
    }
    // The looping tests reset the manager and call this again, so it relies on Open to leave a
    // live manager behind before the tool is set.
    HarnessView& OpenText() {
        HarnessView& v = Open("a", 256, 256, 8, CSize(116, 116));
        manager->SetTool(std::make_unique<CImageToolSelectText>(), false);
        return v;
    }
    // The cast is unchecked: it holds only while the text tool is the view's current tool, not
    // during a palm drag or after another tool was set.
    static CImageToolSelectText& Tool(HarnessView& v) { return static_cast<CImageToolSelectText&>(v.Tool()); }
    // The move comes first so that the shape already lies under the cursor at the press. Tests
    // about a click without a move send press and release themselves.
    static void Click(HarnessView& v, int x, int y) {
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(x, y));
        v.view.OnMouse(MouseAction::down, MouseButton::left, At(x, y, MK_LBUTTON));
        v.view.OnMouse(MouseAction::up, MouseButton::left, At(x, y));
    }

    CQtTextMaskRenderer renderer;
    ScriptedTextDialog dialog;
    ITextMaskRenderer* previousRenderer = nullptr;
    ISelectTextDialog* previousDialog = nullptr;
    CQtResourceProvider resources{QString::fromStdString((SourceResourcesDir() + "/"))};
    IResourceProvider* previousResources = nullptr;
};

TEST_F(SelectTextToolTest, AClickSelectsTheGlyphCentredOnIt) {
    HarnessView& v = OpenText();
    Tool(v).SetText(u"A");
    CSize size;
    // The expected mask comes from the same renderer and the tool's current style, so the test
    // does not depend on how the installed font draws the letter.
    const std::vector<uint8_t> glyph =
        renderer.RenderTextMask(CImageToolSelectText::GetShareInfo()->m_style, u"A", size);
    ASSERT_FALSE(glyph.empty());
    // A glyph of almost no pixels would make the comparison of the masks below say little.
    ASSERT_GT(std::count(glyph.begin(), glyph.end(), 1), 10);
    Click(v, 50, 40);
    const CImageSelection& selection = v.Layer().GetSelection();
    ASSERT_TRUE(selection.HasMask());
    // Half the size is taken off with integer division: a glyph of 9 by 12 clicked at (50, 40)
    // would start at (46, 34).
    EXPECT_EQ(selection.GetRect(), CRect(CPoint(50 - size.cx / 2, 40 - size.cy / 2), size));
    EXPECT_EQ(std::vector<uint8_t>(selection.GetMask(), selection.GetMask() + selection.GetCellCount()), glyph);
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 1);
    // The shape stays ready for the next click.
    EXPECT_FALSE(CImageToolSelectText::GetShareInfo()->m_mask.empty());
}

// With 加える, 削る and 交差 the shape stays ready where it was committed: a
// second click there without a move commits it again at the same place.
TEST_F(SelectTextToolTest, ACombiningClickKeepsTheShapeAndItsPlaceForTheNext) {
    for (const uint8_t operation : {1, 2, 3}) {
        // The cast makes the trace show a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(int(operation));
        HarnessView& v = OpenText();
        Tool(v).SetText(u"A");
        // The click at (60, 45) is the exact centre of this area, so shape and selection overlap
        // and cutting or intersecting still leaves a mask to compare.
        const CRect area(30, 20, 90, 70);
        ASSERT_TRUE(Select(v, area));
        GetSelectToolSettings().operation = operation;
        Click(v, 60, 45);
        const CImageSelection& selection = v.Layer().GetSelection();
        ASSERT_TRUE(selection.HasMask());
        // Rectangle and mask are copied because selection is a reference to the layer's live
        // selection, which the second click may change.
        const CRect first = selection.GetRect();
        const std::vector<uint8_t> mask(selection.GetMask(), selection.GetMask() + selection.GetCellCount());
        // One step for Select and one for the click.
        ASSERT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 2);
        ASSERT_TRUE(CImageToolSelectText::GetShareInfo()->m_valid);
        // Click is not used here because its move would place the shape anew and hide a lost
        // position.
        v.view.OnMouse(MouseAction::down, MouseButton::left, At(60, 45, MK_LBUTTON));
        v.view.OnMouse(MouseAction::up, MouseButton::left, At(60, 45));
        EXPECT_TRUE(host.boxes.empty());
        // The second click adds its own step although the result is the same: adding, cutting or
        // intersecting with one shape twice at one place gives what the first time gave. A shape
        // that had shifted could show in the rectangle or the mask.
        EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 3);
        ASSERT_TRUE(selection.HasMask());
        EXPECT_EQ(selection.GetRect(), first);
        EXPECT_EQ(std::vector<uint8_t>(selection.GetMask(), selection.GetMask() + selection.GetCellCount()), mask);
        // The next operation gets a new view, so its undo count starts again from nothing.
        views.clear();
        manager.reset();
    }
    GetSelectToolSettings().operation = 0;
}

// Undo, redo and 選択を解除 finish the tool, which takes the preview away; a
// click where the mouse still stands selects the shape there all the same,
// where no selection is and, with "SelOutsideLCancel" off, outside one.
TEST_F(SelectTextToolTest, AClickWithoutAMoveAfterACommandStillSelects) {
    constexpr int kUndo = CRuvo2View::ID_EDIT_UNDO, kRedo = CRuvo2View::ID_EDIT_REDO, kCancel = 33092;
    struct Case {
        const char* name;
        std::vector<int> before, after;  // commands before and after the mouse came to the point
        CPoint at;
        bool outsideCancels;
    };
    // Three cases end without a selection: undo takes back Select, cancel removes it, and redo
    // repeats a cancel that was undone. In the last one undo removes the selection before the move
    // and redo brings it back, so (80, 70) lies outside (10, 10, 40, 40) when the button goes
    // down.
    const Case cases[] = {{"undo", {}, {kUndo}, {25, 25}, true},
                          {"cancel selection", {}, {kCancel}, {25, 25}, true},
                          {"redo", {kCancel, kUndo}, {kRedo}, {25, 25}, true},
                          {"redo, outside", {kUndo}, {kRedo}, {80, 70}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HarnessView& v = OpenText();
        Tool(v).SetText(u"A");
        // Set for every case, since the value is global and would carry over from the case before.
        GetSelectToolSettings().outsideLeftCancel = c.outsideCancels;
        const CRect area(10, 10, 40, 40);
        ASSERT_TRUE(Select(v, area));
        for (int command : c.before) ASSERT_TRUE(v.view.OnCommand(command));
        // The only move of the case. The commands that follow take the shape away, so the press
        // has to bring it back from the position alone.
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(c.at.x, c.at.y));
        for (int command : c.after) ASSERT_TRUE(v.view.OnCommand(command));
        v.view.OnMouse(MouseAction::down, MouseButton::left, At(c.at.x, c.at.y, MK_LBUTTON));
        v.view.OnMouse(MouseAction::up, MouseButton::left, At(c.at.x, c.at.y));
        // A box here would mean that the press found no shape to select and complained instead.
        EXPECT_TRUE(host.boxes.empty());
        const CImageSelection& selection = v.Layer().GetSelection();
        ASSERT_TRUE(selection.HasMask());
        // The size is read after the click, from the shape the tool has just used.
        const CSize size = CImageToolSelectText::GetShareInfo()->m_size;
        EXPECT_EQ(selection.GetRect(), CRect(CPoint(c.at.x - size.cx / 2, c.at.y - size.cy / 2), size));
        host.boxes.clear();
        views.clear();
        manager.reset();
    }
}

// A press outside the selection hides its outline until the release removes
// the selection, or a right press gives both back.
TEST_F(SelectTextToolTest, AnOutsidePressHidesTheOutlineUntilItEnds) {
    HarnessView& v = OpenText();
    Tool(v).SetText(u"A");
    const CRect area(30, 20, 60, 50);
    ASSERT_TRUE(Select(v, area));
    // A reference, so each check below reads the editor's present state.
    const CImageEditor& engine = *v.view.GetImageEditor();
    ASSERT_TRUE(engine.IsOutlineEnabled());
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(90, 90));
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(90, 90, MK_LBUTTON));
    EXPECT_FALSE(engine.IsOutlineEnabled());
    // The right button goes down while the left is still held, hence both flags. The two releases
    // then follow one by one, and the left one must no longer remove the selection.
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(90, 90, MK_LBUTTON | MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(90, 90, MK_LBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(90, 90));
    EXPECT_TRUE(engine.IsOutlineEnabled()) << "a right press cancels the press";
    EXPECT_TRUE(v.Layer().GetSelection().HasMask());

    // The same press without the right button: now the release carries the removal out.
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(90, 90, MK_LBUTTON));
    EXPECT_FALSE(engine.IsOutlineEnabled());
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(90, 90));
    EXPECT_TRUE(engine.IsOutlineEnabled());
    EXPECT_FALSE(v.Layer().GetSelection().HasMask());
    // Select and the removal; the cancelled press left no step.
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 2);
}

// The outline under the cursor is no edit: Space + right drag moves the
// selection, and the outline comes back under the cursor afterwards (outside
// the selection, with "SelOutsideLCancel" off, it shows).
TEST_F(SelectTextToolTest, TheOutlineGivesWayToTheSelectionMoveKey) {
    HarnessView& v = OpenText();
    Tool(v).SetText(u"A");
    const CRect area(30, 20, 60, 50);
    ASSERT_TRUE(Select(v, area));
    // Without this the point (70, 60), outside the selection, would not show the shape and there
    // would be nothing to give way.
    GetSelectToolSettings().outsideLeftCancel = false;
    // Kept to compare identity later: after the drag the very same tool object must be current
    // again, not a new one.
    CImageTool* tool = &v.Tool();
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(70, 60));
    ASSERT_EQ(CImageToolSelectText::GetShareInfo()->m_owner, tool);
    // Cleared so that the count below sees only messages from the drag.
    host.statusTexts.clear();
    v.view.OnKey(VK_SPACE, true);
    // With Space held, the right press puts the palm tool in place of the text tool for the length
    // of the drag.
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(70, 60, MK_RBUTTON));
    EXPECT_EQ(v.Tool().GetToolIndex(), kToolPalm);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(80, 65, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(80, 65));
    v.view.OnKey(VK_SPACE, false);
    EXPECT_EQ(std::count(host.statusTexts.begin(), host.statusTexts.end(), "画像を編集中に範囲を移動させる事は出来ません。"), 0);
    // The drag from (70, 60) to (80, 65) shifts the selection by 10 and 5, from (30, 20, 60, 50)
    // to this.
    EXPECT_EQ(v.Layer().GetSelection().GetRect(), CRect(40, 25, 70, 55));
    // Select and the move; showing and hiding the outline adds no step.
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 2);
    EXPECT_EQ(&v.Tool(), tool);
    // This point is also outside the moved selection, which ends at 70 and 55, so the outline may
    // show.
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(90, 90));
    EXPECT_EQ(CImageToolSelectText::GetShareInfo()->m_owner, tool);
    EXPECT_GT(Tool(v).GetSelector().GetPointCount(), 0);
}

TEST_F(SelectTextToolTest, WithoutTextAClickSelectsNothing) {
    HarnessView& v = OpenText();
    // Text outlives the tool, as TextAndStyleSurviveTheToolsEnd shows, so the empty text is set
    // and not taken for granted.
    Tool(v).SetText(u"");
    Click(v, 50, 40);
    EXPECT_FALSE(v.Layer().GetSelection().HasMask());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "文字列を設定してください。");
    EXPECT_EQ(host.statusTexts.back(), "表示可能な文字列を設定してください。");
}

TEST_F(SelectTextToolTest, ACancelledDialogKeepsTheShape) {
    HarnessView& v = OpenText();
    Tool(v).SetText(u"AB");
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(60, 60));
    CSelectTextShareInfo& share = *CImageToolSelectText::GetShareInfo();
    ASSERT_TRUE(share.m_valid);
    // A copy, because share is the live object and its mask is replaced by the next rendering.
    const std::vector<uint8_t> shape = share.m_mask;
    // No answer is set yet, so this call is the cancelled one.
    Tool(v).OpenTextDialog();
    EXPECT_EQ(dialog.seen.text, u"AB");
    EXPECT_TRUE(share.m_valid);
    EXPECT_EQ(share.m_mask, shape);
    // An answer replaces text and style; the next move renders them.
    SelectTextChoice choice{u"W", share.m_style};
    choice.style.height = 30;
    dialog.answer = choice;
    Tool(v).OpenTextDialog();
    // An accepted answer only marks the shape as out of date; the rendering waits for the move
    // below.
    EXPECT_FALSE(share.m_valid);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(61, 60));
    EXPECT_TRUE(share.m_valid);
    EXPECT_NE(share.m_mask, shape);
}

TEST_F(SelectTextToolTest, TextAndStyleSurviveTheToolsEnd) {
    HarnessView& v = OpenText();
    // The line break and the Japanese characters have to come through whatever keeps the text
    // between the two tools.
    SelectTextChoice choice{u"文字\nline", CImageToolSelectText::GetShareInfo()->m_style};
    choice.style.height = 24;
    choice.style.bold = true;
    choice.style.align = 2;
    choice.style.fontName = "Sans";
    dialog.answer = choice;
    Tool(v).OpenTextDialog();
    // Replacing the tool ends the shared info with it, so a reference taken before this line would
    // dangle.
    manager->SetTool(std::make_unique<CImageToolSelectRectangle>(), false);
    EXPECT_EQ(CImageToolSelectText::GetShareInfo(), nullptr);
    manager->SetTool(std::make_unique<CImageToolSelectText>(), false);
    // Fetched again from the new tool: this is another object, filled from what the first tool
    // left behind.
    const CSelectTextShareInfo& share = *CImageToolSelectText::GetShareInfo();
    EXPECT_EQ(share.m_text, u"文字\nline");
    EXPECT_EQ(share.m_style, choice.style);
}

TEST_F(SelectTextToolTest, AHugeTextMakesNoBitmap) {
    CSelectTextStyle style;
    style.height = 999;
    CSize size;
    // If a W is about as wide as it is high, 400 of them at height 999 need some 400,000 pixels
    // across and about 400 million mask bytes.
    EXPECT_TRUE(renderer.RenderTextMask(style, std::u16string(400, u'W'), size).empty());
    EXPECT_EQ(size, CSize());
    // Only the renderer was called, with no view or tool, so this message is its own.
    EXPECT_EQ(host.statusTexts.back(), "表示可能な文字列を設定してください。");
}

TEST_F(SelectTextToolTest, DialogWritesItsBuiltInPresetAndReturnsTheStyle) {
    CSelectTextStyle style;
    CImageToolSelectTextDlg dlg({u"abc", style});
    // With a single entry, index 0 further down is sure to be the built-in preset.
    ASSERT_EQ(dlg.PresetCombo()->count(), 1);
    dlg.BoldButton()->click();
    dlg.HeightEdit()->setFocus();
    // Selecting all lets the typed digits replace the old height; otherwise they would join it.
    dlg.HeightEdit()->selectAll();
    QTest::keyClicks(dlg.HeightEdit(), "40");
    const SelectTextChoice choice = dlg.GetChoice();
    EXPECT_EQ(choice.text, u"abc");
    EXPECT_TRUE(choice.style.bold);
    EXPECT_EQ(choice.style.height, 40);
    // Setting the index from code does not send Qt's activated signal, and no change signal either
    // when it is 0 already, so the preset is loaded by a direct call.
    dlg.PresetCombo()->setCurrentIndex(0);
    dlg.LoadPreset(dlg.PresetCombo()->GetSelectedSection());
    // The preset replaces both changes made above, bold and the typed 40.
    EXPECT_FALSE(dlg.GetChoice().style.bold);
    EXPECT_EQ(dlg.GetChoice().style.height, 16);
}

TEST_F(SelectTextToolTest, DialogButtonsShowTheirImagesAndTogglesLookPressed) {
    CommandImagesGuard images;
    CImageToolSelectTextDlg dlg({u"abc", CSelectTextStyle()});
    const struct {
        int id, image;
    } buttons[] = {{1064, 2},   {1065, 50},  {1087, 263}, {1088, 264}, {1089, 265},
                   {1090, 266}, {1143, 260}, {1085, 261}, {1086, 262}};
    for (const auto& b : buttons) {
        // The controls carry their number as object name, so a child is looked up by that number
        // as text.
        auto* button = dlg.findChild<CButtonFlat*>(QString::number(b.id));
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->GetImageIndex(), b.image) << b.id;
    }
    auto* bold = dlg.findChild<CButtonFlat*>(QStringLiteral("1087"));
    QTest::mouseClick(bold, Qt::LeftButton);
    EXPECT_TRUE(dlg.GetChoice().style.bold);
    // Style and look are checked apart, since a click could change one and leave the other behind.
    EXPECT_TRUE(bold->checked);
    auto* centre = dlg.findChild<CButtonFlat*>(QStringLiteral("1085"));
    QTest::mouseClick(centre, Qt::LeftButton);
    EXPECT_EQ(dlg.GetChoice().style.align, 1);
    EXPECT_TRUE(centre->checked);
    // The alignment buttons exclude each other: pressing 1085 must not leave 1143 pressed beside
    // it.
    EXPECT_FALSE(dlg.findChild<CButtonFlat*>(QStringLiteral("1143"))->checked);
    dlg.PresetCombo()->setCurrentIndex(0);
    dlg.LoadPreset(dlg.PresetCombo()->GetSelectedSection());
    EXPECT_FALSE(bold->checked) << "a preset without bold";
}

// The height and width sliders run 1-128 and 0-128; every change of one,
// not only a drag, sets the field, the style and the preview at once.
TEST_F(SelectTextToolTest, DialogSlidersFollowEveryChange) {
    CImageToolSelectTextDlg dlg({u"abc", CSelectTextStyle()});
    dlg.show();
    // The mouse positions below are worked out from the sliders' sizes, which are settled only
    // when the dialog has been laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* height = dlg.findChild<QSlider*>(QStringLiteral("1141"));
    auto* width = dlg.findChild<QSlider*>(QStringLiteral("1137"));
    ASSERT_TRUE(height && width);
    EXPECT_EQ(std::make_pair(height->minimum(), height->maximum()), std::make_pair(1, 128));
    EXPECT_EQ(std::make_pair(width->minimum(), width->maximum()), std::make_pair(0, 128));
    auto* heightEdit = dlg.findChild<CEditInt*>(QStringLiteral("1004"));
    auto* widthEdit = dlg.findChild<CEditInt*>(QStringLiteral("1002"));
    ASSERT_TRUE(heightEdit && widthEdit);
    // Each call takes a new image, so one taken before a change can be compared with one taken
    // after it.
    const auto preview = [&] { return dlg.Preview()->pixmap().toImage(); };
    const struct {
        const char* name;
        QSlider* slider;
        std::function<void(QSlider*)> change;
    } roads[] = {
        {"arrow key", width, [](QSlider* s) { QTest::keyClick(s, Qt::Key_Right); }},
        {"wheel", height,
         [](QSlider* s) {
             const QPointF at(s->width() / 2.0, s->height() / 2.0);
             // 120 is one notch of a usual wheel, in Qt's eighths of a degree. The event can live
             // on the stack because sendEvent delivers it before returning.
             QWheelEvent wheel(at, s->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(s, &wheel);
         }},
        {"groove click", height,
         [](QSlider* s) { QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() - 3, s->height() / 2)); }},
    };
    // The roads share one dialog, so each starts from the value the last one left. The wheel comes
    // before the groove click, which lands 3 pixels from the right end and needs room to move the
    // slider further.
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const int old = road.slider->value();
        const QImage before = preview();
        road.change(road.slider);
        const int value = road.slider->value();
        ASSERT_NE(value, old);
        const SelectTextChoice choice = dlg.GetChoice();
        if (road.slider == height) {
            EXPECT_EQ(heightEdit->m_value, value);
            EXPECT_EQ(choice.style.height, value);
        } else {
            EXPECT_EQ(widthEdit->m_value, value);
            EXPECT_EQ(choice.style.width, value);
        }
        // No wait stands between the change and this image, so a preview redrawn later would fail
        // here.
        EXPECT_NE(preview(), before) << "the preview is drawn at once";
    }
    // A typed height beyond the slider's end stays as typed.
    heightEdit->setFocus();
    heightEdit->selectAll();
    // Typing passes 2, 20 and 200, and the slider can follow only to 128. Its stop at the end must
    // not be written back, or field and style would fall to 128 as well.
    QTest::keyClicks(heightEdit, "200");
    EXPECT_EQ(height->value(), 128);
    EXPECT_EQ(dlg.GetChoice().style.height, 200);
    EXPECT_EQ(heightEdit->m_value, 200);
}

// A caption without a buddy would show its "(&V)" as it is.
TEST_F(SelectTextToolTest, DialogCaptionsHaveTheirBuddies) {
    CImageToolSelectTextDlg dlg({u"abc", CSelectTextStyle()});
    EXPECT_EQ(LabelsWithoutBuddy(dlg), std::vector<std::string>{});
    // Without any captions the check above would pass too, so at least three with a mnemonic must
    // be found.
    EXPECT_GE(MnemonicLabels(dlg).size(), 3u);
}

}  // namespace
