// The option bar on the real frame and view: the line tool's controls in
// order, a pen width typed into the bar reaching the tool, the edit-unit
// checks, Enter back to the view, the View command and both layouts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <functional>
#include <map>
#include <set>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "app/CRuvo2App.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarManager.h"
#include "controls/CHistroyComboBox.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "engine/EngineSettings.h"
#include "view/CFillSources.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawBlur.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CImageToolDrawLine.h"
#include "view/CImageToolDrawPolygon.h"
#include "view/CImageToolPalm.h"
#include "view/CImageToolRoupe.h"
#include "view/CImageToolSelect.h"
#include "view/CImageToolSelectRectangle.h"
#include "view/CImageToolStamp.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CStampShareInfo.h"
#include "view/DragGeometry.h"
#include "view/ImageToolFactory.h"
#include "view/ImageToolSettings.h"
#include "view/SharedShapes.h"
#include "view/ui/CRuvo2ViewWnd.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppTest;

// Holds one running application per test. Start fills app, frame and bar, and the helpers below
// dereference frame and bar unchecked, so a test calls Start before anything else. A test that
// resets app to begin a second run must call Start again, because frame and bar still point into
// the run that ended.
class OptionBarTest : public AppTest {
protected:
    // Opens "a.ruv", and for a count above 1 also "b.ruv"; 3 would still open two documents. The
    // ASSERT macros return from this helper, not from the test that called it.
    void Start(int documents = 1) {
        CRuvo2App::Options options;
        options.programFolder = ProgramFolder();
        options.instance.folder = QString::fromStdString(InstanceFolder());
        std::vector<std::string> paths = {Document("a.ruv")};
        if (documents > 1) paths.push_back(Document("b.ruv", 2));
        app = std::make_unique<CRuvo2App>(paths, options);
        ASSERT_EQ(app->InitInstance(), CRuvo2App::StartResult::Running);
        frame = app->GetMainFrame();
        bar = frame->GetOptionBar();
        ASSERT_NE(bar, nullptr);
        frame->activateWindow();
        // Focus and key events depend on an active window, so the tests may type into the bar as
        // soon as Start is done.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        // The view window may not be there when InitInstance returns. Waiting here lets the tests
        // use Window() without a null check.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window() != nullptr; }));
    }
    // Gives null when no child frame is active or when the active one holds another kind of
    // widget. It looks the window up on each call, so the result follows a change of the active
    // document.
    CRuvo2ViewWnd* Window() const {
        CChildFrame* child = frame->GetActiveFrame();
        return child ? qobject_cast<CRuvo2ViewWnd*>(child->widget()) : nullptr;
    }
    void ChooseLineTool() {
        ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawLine)));
        // Waits for the tool itself to report its index, since the controls in the bar and the
        // casts to CImageToolDraw depend on the tool that is current.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window()->GetView().GetTool()->GetToolIndex() == kToolDrawLine; }));
    }
    // The shown controls from left to right (labels before their fields).
    std::vector<int> ShownIds() const {
        // Each entry is ((x, y), id), so the plain pair order sorts by column first and by height
        // within a column. A label at (10, 0) comes before its field at (10, 20), and both come
        // before anything at x = 11.
        std::vector<std::pair<std::pair<int, int>, int>> shown;
        for (QWidget* w : bar->findChildren<QWidget*>()) {
            bool ok = false;
            // The bar's controls carry their number as object name. Children without a numeric
            // name, such as the inner parts of a combo box, fail the conversion and drop out.
            const int id = w->objectName().toInt(&ok);
            // isVisibleTo asks whether the control would show if the bar did, so the result does
            // not depend on the bar itself being on screen. Up-downs are left out because they
            // belong to a field that is listed already.
            if (ok && w->isVisibleTo(bar) && !qobject_cast<CUpDown*>(w)) shown.push_back({{w->x(), w->y()}, id});
        }
        std::sort(shown.begin(), shown.end());
        std::vector<int> ids;
        for (const auto& entry : shown) ids.push_back(entry.second);
        return ids;
    }

    std::unique_ptr<CRuvo2App> app;
    CMainFrame* frame = nullptr;
    COptionBar* bar = nullptr;
};

TEST_F(OptionBarTest, LineToolControlsAndPenWidth) {
    Start();
    ChooseLineTool();
    // Two rows: labels stand above their fields, check boxes in columns of two.
    const std::vector<int> ids = ShownIds();
    const std::vector<int> expected = {139, 141, 145, 146, 142, 143, 150, 151,  212,
                                       213, 214, 215, 152, 220, 216, 219, 33089};
    // Compared as sets, so the order in the list above does not matter. The position checks that
    // follow test the arrangement with a few chosen pairs.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), std::set<int>(expected.begin(), expected.end()));
    EXPECT_LT(bar->GetControl(139)->y(), bar->GetControl(141)->y());
    EXPECT_LT(bar->GetControl(141)->x(), bar->GetControl(146)->x());
    EXPECT_EQ(bar->GetControl(152)->x(), bar->GetControl(220)->x());
    EXPECT_LT(bar->GetControl(152)->y(), bar->GetControl(220)->y());
    EXPECT_LT(bar->GetControl(215)->x(), bar->GetControl(152)->x());
    EXPECT_EQ(bar->GetControl(141)->toolTip(), QString::fromUtf8("ペン幅"));
    EXPECT_EQ(bar->GetControl(141)->statusTip(), QString::fromUtf8("ペン幅を設定します。"));

    // The offscreen platform activates every window it shows, also a panel shown
    // without activation after the frame; a desktop leaves the frame active.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CEditInt* penWidth = bar->GetEditInt(141);
    penWidth->setFocus();
    // With the whole text selected the key replaces the old width; otherwise the digit would be
    // added to it.
    penWidth->selectAll();
    QTest::keyClick(penWidth, Qt::Key_5);
    auto* tool = dynamic_cast<CImageToolDraw*>(Window()->GetView().GetTool());
    ASSERT_NE(tool, nullptr);
    // The width has reached the tool after a single key, before Enter and before the field loses
    // the focus.
    EXPECT_EQ(tool->GetPenSettings()->size, 5);
    // The arrow key steps from the value just typed, 5, to 6, which shows that the field and the
    // tool agree on the current width.
    QTest::keyClick(penWidth, Qt::Key_Up);
    EXPECT_EQ(tool->GetPenSettings()->size, 6);

    // Enter leaves the bar for the view.
    QTest::keyClick(penWidth, Qt::Key_Return);
    // isAncestorOf gives false for null, so a moment with no focus widget also counts as having
    // left the bar.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isAncestorOf(QApplication::focusWidget()); }));

    auto* unit1 = static_cast<QCheckBox*>(bar->GetControl(152));
    auto* unit2 = static_cast<QCheckBox*>(bar->GetControl(220));
    // Both boxes start cleared whatever the settings were, so that the clicks below have a known
    // result.
    unit1->setChecked(false);
    unit2->setChecked(false);
    // The point lies 4 pixels from the left edge at half height, on the box itself. The default
    // position, the middle of the widget, can fall beyond the text when the control is wide.
    QTest::mouseClick(unit1, Qt::LeftButton, {}, QPoint(4, unit1->height() / 2));
    EXPECT_TRUE(unit1->isChecked());
    QTest::mouseClick(unit2, Qt::LeftButton, {}, QPoint(4, unit2->height() / 2));
    EXPECT_TRUE(unit2->isChecked());
    // The two edit units exclude each other: ticking 220 clears 152. Both may be off, as the last
    // click of this test shows.
    EXPECT_FALSE(unit1->isChecked());
    // Edit units kept for all tools: the switch snaps and the menu ticks follow.
    ImageToolSettings& tools = GetImageToolSettings();
    // The expectations below read the shared switches, which hold only while the edit unit is not
    // kept for each tool separately.
    ASSERT_FALSE(tools.editUnitEveryTool);
    EXPECT_FALSE(tools.useEditUnit);
    EXPECT_TRUE(tools.useEditUnit2);
    EXPECT_EQ(GetActiveEditUnit(), tools.editUnit2);
    // Refreshes the menus first, since the ticks are read from the actions. An id found in no menu
    // is reported as a failure; the false returned alone would satisfy the checks that expect no
    // tick.
    const auto menuTick = [&](int id) {
        frame->UpdateMenus();
        for (QAction* top : frame->menuBar()->actions())
            if (QAction* item = apptest::FindCommand(top->menu(), id)) return item->isChecked();
        ADD_FAILURE() << id;
        return false;
    };
    // Command 33011 goes with check box 152 and command 33912 with 220, so the menu must show the
    // same choice as the bar.
    EXPECT_FALSE(menuTick(33011));
    EXPECT_TRUE(menuTick(33912));
    QTest::mouseClick(unit2, Qt::LeftButton, {}, QPoint(4, unit2->height() / 2));
    EXPECT_FALSE(tools.useEditUnit2);
    // With neither unit ticked the active unit falls back to 1 by 1.
    EXPECT_EQ(GetActiveEditUnit(), CSize(1, 1));
    EXPECT_FALSE(menuTick(33912));
}

// The anti-aliased line draws one pixel wide: neither the keys nor the wheel
// widen it, and the tool's own width comes back with the plain line.
TEST_F(OptionBarTest, ADisabledPenWidthFieldIgnoresTheKeysAndTheWheel) {
    Start();
    ChooseLineTool();
    CEditInt* width = bar->GetEditInt(141);
    width->setFocus();
    width->selectAll();
    // A width other than 1 is needed, so that the forced 1 and the restored 4 can be told apart
    // later.
    QTest::keyClick(width, Qt::Key_4);
    auto* tool = dynamic_cast<CImageToolDraw*>(Window()->GetView().GetTool());
    ASSERT_EQ(tool->GetPenSettings()->size, 4);
    auto* antialias = static_cast<QCheckBox*>(bar->GetControl(216));
    QTest::mouseClick(antialias, Qt::LeftButton, {}, QPoint(4, antialias->height() / 2));
    ASSERT_FALSE(width->isEnabled());
    EXPECT_EQ(width->m_value, 1);
    // The engine draws with 1 while the tool's own setting stays at 4. Keeping the two apart is
    // what lets the width come back when the box is cleared.
    EXPECT_EQ(GetEngineSettings().penSize, 1);

    // In mode 3 the wheel steps the pen width, as the last part of this test shows with the field
    // enabled.
    GetImageToolSettings().wheelMode = 3;
    QWidget* client = Window()->viewport();
    const QPointF at(10, 10);
    // An angle delta of 120 is one notch of a common mouse wheel, turned away from the user.
    QWheelEvent wheel(at, client->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(client, &wheel);
    // The command is refused because the field is disabled; the values below must then be
    // unchanged, in the field, the engine and the tool.
    EXPECT_FALSE(frame->SendCommand(33157));  // "3"
    EXPECT_EQ(width->m_value, 1);
    EXPECT_EQ(GetEngineSettings().penSize, 1);
    EXPECT_EQ(tool->GetPenSettings()->size, 4);

    QTest::mouseClick(antialias, Qt::LeftButton, {}, QPoint(4, antialias->height() / 2));
    // The field gets its 4 back from the tool's pen settings, which the anti-aliased phase left
    // alone.
    EXPECT_EQ(width->m_value, 4);
    EXPECT_EQ(GetEngineSettings().penSize, 4);
    // The wheel reaches an enabled field.
    QApplication::sendEvent(client, &wheel);
    // The same event that had no effect above now steps 4 to 5, so it was the disabled field that
    // stopped it and not the event.
    EXPECT_EQ(width->m_value, 5);
    EXPECT_EQ(tool->GetPenSettings()->size, 5);
    // The settings are reached through a global function and not through the fixture, so the mode
    // is put back to 2.
    GetImageToolSettings().wheelMode = 2;
}

TEST_F(OptionBarTest, ThePolygonSelectionEndsWithAutoScrollAsThePolygonPenDoes) {
    Start();
    // Both commands go through the same checks, so a layout that differs between the two tools
    // shows up under its command number in the trace.
    for (const int command : {32901, 32887}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(frame->SendCommand(command));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Window()->GetView().GetTool()->GetToolIndex() == ToolIndexFromCommand(command); }));
        const std::vector<int> ids = ShownIds();
        // Stops here if the check box is not shown, because its position would say nothing about
        // the layout.
        ASSERT_TRUE(std::find(ids.begin(), ids.end(), 180) != ids.end());
        // Equal x is allowed, since 180 can share the last column with another control; nothing
        // may start further to the right.
        for (const int id : ids) EXPECT_LE(bar->GetControl(id)->x(), bar->GetControl(180)->x()) << id;
        auto* autoScroll = static_cast<QCheckBox*>(bar->GetControl(180));
        EXPECT_EQ(autoScroll->text(), QStringLiteral("自動スクロール"));
        EXPECT_EQ(autoScroll->isChecked(), GetImageToolSettings().scrollWithoutCapture);
    }
}

TEST_F(OptionBarTest, EffectChoiceSetsTheDegreeField) {
    Start();
    ChooseLineTool();
    auto* effect = static_cast<QComboBox*>(bar->GetControl(151));
    auto* label = static_cast<QLabel*>(bar->GetControl(142));
    CEditInt* degree = bar->GetEditInt(143);
    effect->setCurrentIndex(6);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user. The tests
    // send it themselves after each change of index so that the bar reacts.
    emit effect->activated(6);
    EXPECT_EQ(label->text(), QString::fromUtf8("効果度"));
    // Effect 6 takes no degree, so the field is disabled although its label has a text.
    EXPECT_FALSE(degree->isEnabled());
    effect->setCurrentIndex(4);
    emit effect->activated(4);
    EXPECT_TRUE(degree->isEnabled());
    // The range belongs to the chosen effect and is set together with the enabled state; effect 4
    // accepts 1 to 255.
    EXPECT_EQ(degree->GetMinimum(), 1);
    EXPECT_EQ(degree->GetMaximum(), 255);
    // A right click toggles to "無し" and back, as a choice would.
    QTest::mouseClick(effect, Qt::RightButton, {}, QPoint(40, effect->height() / 2));
    // The first right click goes from 4 to entry 0 and the second returns to 4, so the bar has to
    // remember the effect it left. The degree field follows both ways.
    EXPECT_EQ(effect->currentIndex(), 0);
    EXPECT_FALSE(degree->isEnabled());
    QTest::mouseClick(effect, Qt::RightButton, {}, QPoint(40, effect->height() / 2));
    EXPECT_EQ(effect->currentIndex(), 4);
    EXPECT_TRUE(degree->isEnabled());
}

TEST_F(OptionBarTest, SingleRowViewToggleAndScreenshots) {
    Start();
    ChooseLineTool();
    // Handles the pending layout and paint events, so that the picture shows the line tool's
    // controls in their final places.
    QApplication::processEvents();
    // RUVO2_SCREENSHOT_DIR set: both layouts are saved there for the documentation.
    const QString shots = qEnvironmentVariable("RUVO2_SCREENSHOT_DIR", QString::fromStdString(dir.Path().string()));
    // save gives false when it cannot write, so the folder named by the variable must exist.
    // Without the variable the test's own directory is used.
    EXPECT_TRUE(bar->grab().save(shots + "/option-bar-two-rows.png"));
    bar->SetOldLayout(true);
    QApplication::processEvents();
    const int height = bar->GetControl(141)->height();
    // The centres are compared as y plus half the height. The positions are whole pixels, so two
    // heights such as 15 and 20 cannot be centred exactly, and one pixel of difference is
    // accepted.
    EXPECT_NEAR(bar->GetControl(139)->y() + bar->GetControl(139)->height() / 2.0,
                bar->GetControl(141)->y() + height / 2.0, 1.0)
        << "one row: label and field share the middle";
    // In one row the field starts exactly where its label ends, with no gap.
    EXPECT_EQ(bar->GetControl(139)->x() + bar->GetControl(139)->width(), bar->GetControl(141)->x());
    EXPECT_TRUE(bar->grab().save(shots + "/option-bar-one-row.png"));
    bar->SetOldLayout(false);

    EXPECT_TRUE(bar->isVisible());
    // One command both hides and shows the bar, so it is sent twice and the bar ends visible as it
    // began.
    ASSERT_TRUE(frame->SendCommand(COptionBar::ID_VIEW_OPTIONBAR));
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(frame->SendCommand(COptionBar::ID_VIEW_OPTIONBAR));
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(OptionBarTest, ZoomListShowsAndSetsTheActiveViewsZoom) {
    Start();
    ChooseLineTool();
    auto* zoom = static_cast<QComboBox*>(bar->GetControl(138));
    // The item data is the zoom as the engine stores it: a positive number n means n times and a
    // negative one means 1/n, so -32 is shown as 1/32. Items are looked up by that data, not by
    // position.
    ASSERT_EQ(zoom->count(), 21);
    EXPECT_EQ(zoom->itemText(zoom->findData(1)), QString::fromUtf8(" 等倍"));
    EXPECT_EQ(zoom->itemText(zoom->findData(-32)), QString::fromUtf8(" 1/32 倍"));
    EXPECT_EQ(zoom->itemText(zoom->findData(4)), QString::fromUtf8(" 4 倍"));
    CImageEditor* engine = Window()->GetView().GetImageEditor();
    EXPECT_EQ(zoom->currentData().toInt(), engine->GetZoom());

    const int four = zoom->findData(4);
    zoom->setCurrentIndex(four);
    emit zoom->activated(four);
    EXPECT_EQ(engine->GetZoom(), 4);
    // A zoom changed elsewhere (keys, menu, loupe) shows in the list.
    ASSERT_TRUE(frame->SendCommand(CRuvo2View::ID_VIEW_ZOOMIN));
    // The steps are not consecutive numbers: the one after 4 is 6. The list must follow although
    // the change did not come from it.
    EXPECT_EQ(engine->GetZoom(), 6);
    EXPECT_EQ(zoom->currentText(), QString::fromUtf8(" 6 倍"));
}

TEST_F(OptionBarTest, DegreeFieldStoresTheEffectValue) {
    Start();
    ChooseLineTool();
    CImageEditor* engine = Window()->GetView().GetImageEditor();
    auto* effect = static_cast<QComboBox*>(bar->GetControl(151));
    CEditInt* degree = bar->GetEditInt(143);
    // value is a pointer to a member of the engine, so one loop can check a different field for
    // each effect.
    struct Case {
        int effect;
        const char* typed;
        uint8_t CImageEditor::*value;
        int expected;
    };
    // Each effect keeps its degree in a field of its own, so a value stored for the wrong effect
    // leaves the expected field without its number.
    const Case cases[] = {{1, "45", &CImageEditor::m_effectOpacity, 45},
                          {2, "70", &CImageEditor::m_effectAmount, 70},
                          {4, "200", &CImageEditor::m_indexStep, 200}};
    for (const Case& c : cases) {
        effect->setCurrentIndex(c.effect);
        emit effect->activated(c.effect);
        degree->setFocus();
        degree->selectAll();
        // Typed one key at a time: "45" passes through 4 on its way to 45, and the check looks at
        // the value after the last key.
        QTest::keyClicks(degree, c.typed);
        // The conversion to int makes a failed check print a number; a uint8_t would be printed as
        // a character.
        EXPECT_EQ(int(engine->*c.value), c.expected) << c.effect;
        // A new degree has to mark the effect table as out of date, or drawing would go on with
        // the table of the old value.
        EXPECT_TRUE(engine->m_effectTableDirty);
    }
}

// The stretch-rotate tool's width, height and angle keep what is typed, also
// after the focus leaves, and their up-downs step them.
TEST_F(OptionBarTest, StretchRotateFieldsKeepTheTypedValues) {
    Start();
    ASSERT_TRUE(frame->SendCommand(32949));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window()->GetView().GetTool()->GetToolIndex() == 22; }));
    // Pairs of a field number and the text typed into it. The negative angle also checks that the
    // field takes a minus sign.
    const std::pair<int, const char*> typed[] = {{181, "120"}, {183, "80"}, {185, "-45"}};
    for (const auto& [id, text] : typed) {
        CEditInt* edit = bar->GetEditInt(id);
        ASSERT_TRUE(edit->isVisibleTo(bar)) << id;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Tab moves the focus on, which is when a field could reformat or replace its text. Both
        // the text and the number behind it are read after that.
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(edit->text(), QString::fromLatin1(text)) << id;
        EXPECT_EQ(edit->m_value, QString::fromLatin1(text).toInt()) << id;
    }
    CEditInt* width = bar->GetEditInt(181);
    width->setFocus();
    QTest::keyClick(width, Qt::Key_Up);
    // One step up from the 120 typed in the loop, so the arrow key works on the stored value.
    EXPECT_EQ(width->m_value, 121);
}

TEST_F(OptionBarTest, DashAndStepHistoriesApplyTheirPatterns) {
    Start();
    ChooseLineTool();
    auto* dash = static_cast<CHistroyComboBox*>(bar->GetControl(213));
    auto* step = static_cast<CHistroyComboBox*>(bar->GetControl(215));
    // Replaces the text of a history box and leaves it with Enter. The wait belongs to the helper
    // because the pattern is taken over when the focus goes; reading the shapes earlier could
    // still show the old pattern.
    const auto type = [&](CHistroyComboBox* box, const char* text) {
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
        // Enter leaves the bar for the view; losing the focus commits.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->isAncestorOf(QApplication::focusWidget()); }));
    };
    type(dash, "2 2");
    EXPECT_TRUE(GetSharedShapes().broken.HasDashes());
    type(dash, "5 1");
    // The text is parsed into run lengths: "5 1" becomes the two numbers 5 and 1.
    EXPECT_EQ(GetSharedShapes().broken.GetPattern().runs, (std::vector<unsigned>{5, 1}));
    // The newest entry stands first: "2 2" was typed before "5 1" and has moved down to index 1.
    EXPECT_EQ(GetDrawToolSettings().brokenHistory.items, (std::vector<std::string>{"5 1", "2 2"}));
    // Choosing the older entry applies it at once.
    dash->setCurrentIndex(1);
    emit dash->activated(1);
    EXPECT_EQ(GetSharedShapes().broken.GetPattern().runs, (std::vector<unsigned>{2, 2}));
    // Choosing an entry also moves it to the front, so the history keeps the order of last use and
    // not the order of typing.
    EXPECT_EQ(GetDrawToolSettings().brokenHistory.items.front(), "2 2");

    type(step, "3");
    EXPECT_TRUE(GetSharedShapes().lineCustom.HasPattern());
    // The step box keeps a history of its own; the entries typed into the dash box do not appear
    // here.
    EXPECT_EQ(GetDrawToolSettings().lineHistory.items, (std::vector<std::string>{"3"}));
    GetSharedShapes().broken.ParsePattern("");
    GetSharedShapes().lineCustom.ParsePattern("");
}

// A run that never chooses the line tool leaves the saved dash and step
// histories as they are, and the next run offers them again.
TEST_F(OptionBarTest, PatternHistoriesSurviveARunWithoutTheLineTool) {
    Start();
    // Read while the first run is still up, because that run has set the settings folder. The test
    // needs the path to place a file there before the next start.
    const std::string folder = CIniFile::GetSettingsFolder();
    ASSERT_TRUE(frame->close());
    // The first run must be over before the file is written, so that nothing it saves on the way
    // out can replace the prepared histories.
    app.reset();
    std::filesystem::create_directories(folder + "ImageTool");
    // The stream is a temporary that closes at the end of the statement, so the whole file is on
    // disk before the next Start. Count gives the number of entries, and It000 is the first one
    // offered.
    std::ofstream(folder + "ImageTool/Draw.ini") << "[BrokenCustom]\nCount=2\nIt000=2 2\nIt001=5 1\n"
                                                 << "[LineCustom]\nCount=2\nIt000=3\nIt001=1 4\n";
    // This run does not choose the line tool, so neither history is shown or edited before it
    // closes. Start also gives frame and bar new values.
    Start();
    ASSERT_TRUE(frame->close());
    app.reset();
    // With no application running, the root is set by hand so that the relative name below leads
    // to the folder of the earlier runs.
    CIniFile::SetRootFolder(folder);
    // Both sections are checked with the same loop; each row gives the section and its two entries
    // in file order.
    for (const auto& [section, first, second] :
         {std::tuple{"BrokenCustom", "2 2", "5 1"}, std::tuple{"LineCustom", "3", "1 4"}}) {
        SCOPED_TRACE(section);
        const CIniFile ini("ImageTool\\Draw.ini");
        EXPECT_EQ(ini.GetInt(section, "Count", 0), 2);
        EXPECT_EQ(ini.GetString(section, "It000"), first);
        EXPECT_EQ(ini.GetString(section, "It001"), second);
    }
    // Takes back the root set by hand, so that the next Start chooses the folder itself.
    CIniFile::SetRootFolder({});
    Start();
    ChooseLineTool();
    for (const auto& [id, first, second] : {std::tuple{213, "2 2", "5 1"}, std::tuple{215, "3", "1 4"}}) {
        auto* box = static_cast<CHistroyComboBox*>(bar->GetControl(id));
        // Stops the test if the count differs, since the two texts below are read by index. Their
        // order must be that of the file.
        ASSERT_EQ(box->count(), 2) << id;
        EXPECT_EQ(box->itemText(0), QString::fromLatin1(first)) << id;
        EXPECT_EQ(box->itemText(1), QString::fromLatin1(second)) << id;
    }
}

TEST_F(OptionBarTest, SettingChecksAndRefreshFromSettings) {
    Start();
    ChooseLineTool();
    EngineSettings& engine = GetEngineSettings();
    engine.zoom.autoWindowSize = false;
    engine.zoom.moveCursor = true;
    // The function returns a reference to the stored flag, so it can be assigned. The end of the
    // test clears the flag the same way.
    CImageToolPalm::CenterOnDblClick() = true;
    GetImageToolSettings().lineAlign = false;
    // The values above were written straight to the settings, past the bar, so the bar is told to
    // read them again.
    bar->RefreshFromSettings();
    auto* autoSize = static_cast<QCheckBox*>(bar->GetControl(196));
    EXPECT_FALSE(autoSize->isChecked());
    // Box 207 depends on 196: it is usable while the automatic window size is on. The click below
    // turns 196 on and 207 must follow.
    EXPECT_FALSE(bar->GetControl(207)->isEnabled());
    EXPECT_TRUE(static_cast<QCheckBox*>(bar->GetControl(226))->isChecked());
    EXPECT_TRUE(static_cast<QCheckBox*>(bar->GetControl(227))->isChecked());

    autoSize->click();
    EXPECT_TRUE(engine.zoom.autoWindowSize);
    EXPECT_TRUE(bar->GetControl(207)->isEnabled());

    // "ドット数を揃える" is stored and the line tool disables its step list.
    auto* align = static_cast<QCheckBox*>(bar->GetControl(33089));
    QTest::mouseClick(align, Qt::LeftButton, {}, QPoint(4, align->height() / 2));
    EXPECT_TRUE(GetImageToolSettings().lineAlign);
    // While the alignment is on, the step list has no use and is disabled; the second click brings
    // it back.
    EXPECT_FALSE(bar->GetControl(215)->isEnabled());
    QTest::mouseClick(align, Qt::LeftButton, {}, QPoint(4, align->height() / 2));
    EXPECT_TRUE(bar->GetControl(215)->isEnabled());

    // "アンチエイリアス" reaches the line tool, which enables "可視レイヤと合成".
    auto* antialias = static_cast<QCheckBox*>(bar->GetControl(216));
    QTest::mouseClick(antialias, Qt::LeftButton, {}, QPoint(4, antialias->height() / 2));
    EXPECT_TRUE(CImageToolDrawLine::IsAntialias());
    // Box 219 becomes usable as soon as the anti-aliased line is on, so it has to be clicked after
    // 216.
    EXPECT_TRUE(bar->GetControl(219)->isEnabled());
    static_cast<QCheckBox*>(bar->GetControl(219))->click();
    EXPECT_TRUE(CImageToolDrawLine::CombineWithVisibleLayers());
    // The line tool's flags are static, so they are cleared before the test ends. The box is used
    // for the first, which keeps bar and tool in step.
    antialias->click();
    CImageToolDrawLine::CombineWithVisibleLayers() = false;
    engine.zoom.moveCursor = false;
    CImageToolPalm::CenterOnDblClick() = false;
}

TEST_F(OptionBarTest, TextureListFollowsTheOpenViews) {
    Start(2);
    auto* textures = static_cast<CViewComboBox*>(bar->GetControl(164));
    // Two open views and the leading "無し" entry make three.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textures->count() == 3; }));
    EXPECT_EQ(textures->currentIndex(), 0);
    // View 0 stands at index 1 of the list, since index 0 is the entry for no texture.
    CRuvo2View* first = GetViewManager()->GetView(0);
    textures->setCurrentIndex(1);
    emit textures->activated(1);
    EXPECT_EQ(bar->GetTextureView(), first);

    // Closing another view keeps the texture; closing the texture view leaves "無し".
    QSignalSpy chosen(textures, &QComboBox::activated);
    // subWindowList returns a list of its own, so closing windows inside the loop does not disturb
    // the iteration.
    for (QMdiSubWindow* window : frame->GetClient()->subWindowList())
        if (&qobject_cast<CRuvo2ViewWnd*>(window->widget())->GetView() != first) window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return textures->count() == 2; }));
    EXPECT_EQ(bar->GetTextureView(), first);
    EXPECT_EQ(textures->currentIndex(), 1);
    // The list was rebuilt around the same choice, so no new choice may be announced. The spy was
    // made after the test's own emit, which therefore is not counted.
    EXPECT_EQ(chosen.count(), 0);
    // After the loop above, the window still open is the one that supplies the texture.
    frame->GetActiveFrame()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return textures->count() == 1; }));
    EXPECT_EQ(bar->GetTextureView(), nullptr);
    EXPECT_EQ(textures->currentIndex(), 0);
    // Losing the texture view does change the choice, so the list itself must send activated once,
    // with index 0. Whoever listens to it then learns that the texture is gone.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.front().front().toInt(), 0);
}

TEST_F(OptionBarTest, BarLockAndFocusReleasedToTheClientArea) {
    Start();
    ChooseLineTool();
    // The lock is set through the shared tool bar manager, not through the bar, and is taken off
    // again because the manager is reached globally.
    CToolBarManager::Get().SetBarLock(true);
    EXPECT_FALSE(bar->isMovable());
    CToolBarManager::Get().SetBarLock(false);
    EXPECT_TRUE(bar->isMovable());

    // The offscreen platform activates every window it shows, also a panel shown
    // without activation after the frame; a desktop leaves the frame active.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CEditInt* penWidth = bar->GetEditInt(141);
    penWidth->setFocus();
    // The focus must really be in the bar first; otherwise the last check would pass without
    // anything having been released.
    ASSERT_TRUE(QTest::qWaitFor([&] { return penWidth->hasFocus(); }));
    QWidget* viewport = frame->GetClient()->viewport();
    // A plain move over the empty client area with no button held: pointing there is enough to
    // take the focus from the bar.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), viewport->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // sendEvent returns after the event has been handled, so the result can be read without
    // waiting.
    EXPECT_FALSE(bar->isAncestorOf(QApplication::focusWidget()));
}

}  // namespace

namespace {

TEST_F(OptionBarTest, ToolBarZoomBoxKeepsInStepWithTheViewAndTheOptionBar) {
    Start();
    ChooseLineTool();
    // A bar the user customised with the zoom box, sending its commands as the frame's bars do.
    auto* custom = new CRuvo2ToolBar(frame);
    // The zoom box sends its choice as a command, so the new bar needs a sink that passes commands
    // on to the frame.
    custom->SetCommandSink([this](int id) { frame->SendCommand(id); });
    ASSERT_TRUE(CToolBarManager::Get().SetupToolBar(*custom, {CRuvo2View::ID_VIEW_ZOOM_COMBO}, "zoom", false));
    QComboBox* tools = nullptr;
    // The manager lists the boxes of all bars for this command as guarded pointers, which turn
    // null when a box is deleted. The parent tells which one belongs to the bar made here.
    for (const QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(CRuvo2View::ID_VIEW_ZOOM_COMBO))
        if (box && box->parent() == custom) tools = box;
    ASSERT_NE(tools, nullptr);
    auto* options = static_cast<QComboBox*>(bar->GetControl(138));
    ASSERT_EQ(tools->count(), 21);
    EXPECT_EQ(tools->itemText(tools->findData(-4)), QString::fromUtf8(" 1/4 倍"));
    CImageEditor* engine = Window()->GetView().GetImageEditor();
    // The box shows the current zoom from the start, before any change has been made through it.
    EXPECT_EQ(tools->currentData().toInt(), engine->GetZoom());

    const int eight = tools->findData(8);
    tools->setCurrentIndex(eight);
    // The zoom is changed from three sides in turn: 8 from this box, 3 from the option bar and
    // then one step down to 2 by command. After each, the engine and the boxes that did not cause
    // the change must agree.
    emit tools->activated(eight);
    EXPECT_EQ(engine->GetZoom(), 8);
    EXPECT_EQ(options->currentData().toInt(), 8);

    const int three = options->findData(3);
    options->setCurrentIndex(three);
    emit options->activated(three);
    EXPECT_EQ(engine->GetZoom(), 3);
    EXPECT_EQ(tools->currentData().toInt(), 3);

    ASSERT_TRUE(frame->SendCommand(CRuvo2View::ID_VIEW_ZOOMOUT));
    EXPECT_EQ(engine->GetZoom(), 2);
    EXPECT_EQ(tools->currentData().toInt(), 2);
    EXPECT_EQ(options->currentData().toInt(), 2);
}

}  // namespace

namespace {

// Every check box, field and list any tool lays out, acted on as a user
// does, must change what a tool reads. Each case reads that value back.
class OptionBarControlTable : public OptionBarTest {
protected:
    // Looks the view up on each call, so readers built once still ask the tool that is current
    // when they run.
    CRuvo2View& View() { return Window()->GetView(); }
    CImageEditor& Engine() { return *View().GetImageEditor(); }
    // Null for a tool that does not draw, so callers test it first.
    PenSettings* Pen() {
        auto* draw = dynamic_cast<CImageToolDraw*>(View().GetTool());
        return draw ? draw->GetPenSettings() : nullptr;
    }
    // One field serves several effects, so the place to read depends on the effect in force: 1
    // reads the opacity, 2 and 3 the amount, 4 and 5 the index step. Others have no degree and
    // give -1.
    int Degree() {
        switch (Engine().GetEffectiveEffect()) {
        case 1: return Engine().m_effectOpacity;
        case 2:
        case 3: return Engine().m_effectAmount;
        case 4:
        case 5: return Engine().m_indexStep;
        default: return -1;
        }
    }
    // Maps a control number to a function that reads the value behind it from the tool, engine or
    // settings and not from the control. Comparing that with what the control shows proves that an
    // action got through. A new control needs an entry here, or the table test reports it.
    std::map<int, std::function<int()>> Readers() {
        EngineSettings& e = GetEngineSettings();
        ImageToolSettings& t = GetImageToolSettings();
        return {
            {138, [this] { return Engine().GetZoom(); }},
            {141, [this] { return Pen() ? int(Pen()->size) : -1; }},
            {146, [this] { return Pen() ? int(Pen()->shape) : -1; }},
            {151, [this] { return int(Engine().GetEffectiveEffect()); }},
            {143, [this] { return Degree(); }},
            {152, [&t] { return int(t.useEditUnit); }},
            {220, [&t] { return int(t.useEditUnit2); }},
            {158,
             [this, &e] {
                 // Control 158 is shared: the rectangle selection keeps a corner radius of its
                 // own, while other tools use the one in the engine settings.
                 return dynamic_cast<CImageToolSelectRectangle*>(View().GetTool())
                            ? CImageToolSelectRectangle::GetCornerRadius()
                            : int(e.cornerRadius);
             }},
            {154, [] { return int(GetSelectToolSettings().operation); }},
            {33086, [&e] { return int(e.selectFilter); }},
            {156, [&e] { return int(e.filterOutSelectionBGColor); }},
            {33089, [&t] { return int(t.lineAlign); }},
            {160, [&t] { return int(t.drawInsideRect); }},
            {165, [&t] { return int(t.fromCenter); }},
            {168, [&t] { return int(t.square); }},
            {33154, [] { return int(CImageToolDrawPolygon::IsClosePolygon()); }},
            {175, [&e] { return int(e.bezierElement); }},
            {178, [&e] { return int(e.bezierPrecision); }},
            {148, [&e] { return int(e.sprayProbability); }},
            {33187, [&e] { return int(e.blurStrength); }},
            {33173, [] { return int(CImageToolDrawBlur::GetBlurMode()); }},
            {162, [&e] { return int(e.fillStyle); }},
            {33191, [&e] { return int(e.fillClipping); }},
            {164, [] { return GetFillSources().GetTextureView() ? 1 : 0; }},
            {170, [&e] { return int(e.gradationKind); }},
            {222, [&e] { return int(e.judgeLayer); }},
            {216, [] { return int(CImageToolDrawLine::IsAntialias()); }},
            {219, [&e] { return int(e.antialiasWithVisibleLayers); }},
            {228, [] { return int(CImageToolDrawFreeCurve::IsCornerDelete()); }},
            {180, [&t] { return int(t.scrollWithoutCapture); }},
            {166, [] { return int(CImageToolRoupe::ClickToCenter()); }},
            {167, [] { return int(CImageToolRoupe::ZoomByRect()); }},
            {196, [&e] { return int(e.zoom.autoWindowSize); }},
            {207, [&e] { return int(e.zoom.clipFloatWndOnAutoWndSize); }},
            {226, [&e] { return int(e.zoom.moveCursor); }},
            {227, [] { return int(CImageToolPalm::CenterOnDblClick()); }},
            {217, [] { return CImageToolStamp::GetShareInfo() ? int(CImageToolStamp::GetShareInfo()->randomOn) : -1; }},
            {224, [] { return int(GetStampFlips().horizontal); }},
            {225, [] { return int(GetStampFlips().vertical); }},
        };
    }
    // What makes a control usable that its tool disables by default.
    void Enable(int id) {
        // Changes what the control depends on and leaves the control itself alone: 143 needs an
        // effect other than 0, 219 needs 216 ticked and 207 needs 196 ticked. Conditions already
        // met are left as they are, since a click would turn them off.
        if (id == 143 && Engine().GetEffectiveEffect() == 0) View().GetTool()->SetEffect(1);
        if (id == 219 && !CImageToolDrawLine::IsAntialias()) Click(216);
        if (id == 207 && !GetEngineSettings().zoom.autoWindowSize) Click(196);
    }
    void Click(int id) {
        auto* box = static_cast<QCheckBox*>(bar->GetControl(id));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }
    void Type(CEditInt* edit, int value) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(value));
    }
    // Acts twice (on and off, two values, two items), the second time back to the start.
    void Act(int id, const std::function<int()>& read) {
        // The kind of widget decides how it is operated. Other kinds fall through untouched; the
        // table test filters them out beforehand.
        QWidget* control = bar->GetControl(id);
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            // Two clicks bring the box back to its first state, so the next control or tool starts
            // from unchanged settings.
            for (int round = 0; round < 2; ++round) {
                Click(id);
                EXPECT_EQ(read(), int(box->isChecked())) << id;
            }
        } else if (auto* edit = qobject_cast<CEditInt*>(control)) {
            const int start = edit->m_value;
            // Picks a valid value that differs from the current one. With a minimum of 1, a start
            // of 5 gives 1 and then 5 again, and a start of 1 gives 2 and then 1.
            const int other = start == edit->GetMinimum() ? edit->GetMinimum() + 1 : edit->GetMinimum();
            for (int value : {other, start}) {
                Type(edit, value);
                EXPECT_EQ(read(), value) << id;
            }
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            ASSERT_GT(list->count(), 1) << id;
            const int start = list->currentIndex();
            // Takes the next item, or the one before when the last is current: of three items, 2
            // gives 1. With nothing chosen the start is -1, so the other index is 0, and the way
            // back is raised to 0 as well.
            const int other = start == list->count() - 1 ? start - 1 : start + 1;
            for (int index : {other, std::max(start, 0)}) {
                list->setCurrentIndex(index);
                emit list->activated(index);
                const QVariant data = list->itemData(index);
                // The expected value is the item's data, or its index where it has none. List 164
                // is compared by index because its reader gives just 1 for a texture and 0 for
                // none; with one open document the indexes are 1 and 0 too.
                EXPECT_EQ(read(), id == 164 ? index : data.isValid() ? data.toInt() : index) << id;
            }
        }
    }
};

TEST_F(OptionBarControlTable, EveryControlChangesWhatItsToolReads) {
    Start();
    // Covered by their own tests: the text tool's font, text and size, and
    // the dash and step histories; the stretch-rotate fields carry no
    // behaviour of the bar.
    const std::set<int> elsewhere = {199, 201, 203, 213, 215, 181, 183, 185, 194, 195};
    // Built once for all tools, which works because the readers look up the view and tool when
    // they are called.
    const auto readers = Readers();
    std::set<int> acted;
    for (int index = 0; index <= kToolMove; ++index) {
        const int command = CommandFromToolIndex(index);
        // Leaves out indexes without a command or a tool, and the two capture frame tools.
        if (command == 0 || !HasImageTool(index) || index == kToolCaptureFrame || index == kToolCaptureGroupFrame)
            continue;
        SCOPED_TRACE(index);
        ASSERT_TRUE(frame->SendCommand(command));
        // A tool that does not become current within half a second is passed over. The check after
        // the loop still reports a control that no other tool could show enabled.
        if (!QTest::qWaitFor([&] { return View().GetTool()->GetToolIndex() == index; }, 500)) continue;
        // The loop runs over a copy of the numbers, so a control that appears or vanishes while
        // others are operated does not disturb it.
        for (int id : ShownIds()) {
            QWidget* control = bar->GetControl(id);
            const bool editable = qobject_cast<QCheckBox*>(control) || qobject_cast<CEditInt*>(control) ||
                                  qobject_cast<QComboBox*>(control);
            if (!editable || elsewhere.count(id)) continue;
            const auto reader = readers.find(id);
            // A control a tool lays out without a reader is a failure and not a silent skip, so
            // the table has to grow with the bar.
            if (reader == readers.end()) {
                ADD_FAILURE() << "no case for control " << id;
                continue;
            }
            Enable(id);
            // A control that stays disabled for this tool is not operated and not counted as acted
            // on; another tool may still offer it.
            if (!control->isEnabled()) continue;
            Act(id, reader->second);
            acted.insert(id);
        }
        // Enable may have turned the anti-aliased line on for control 219. The flag is static, so
        // it is cleared while the tool that shows box 216 is still current.
        if (CImageToolDrawLine::IsAntialias()) Click(216);
    }
    // Each reader must have been used with at least one tool, so an entry whose control is no
    // longer laid out, or stays disabled with every tool, is reported by its number.
    for (const auto& [id, read] : readers) EXPECT_TRUE(acted.count(id)) << "never shown enabled: " << id;
}

}  // namespace
