// The option bar on the real frame and view: the line tool's controls in
// order, a pen width typed into the bar reaching the tool, the edit-unit
// checks, Enter back to the view, the View command and both layouts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <set>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "app/CRuvo2App.h"
#include "controls/CNumericEdit.h"
#include "view/CImageToolDraw.h"
#include "view/CRuvo2View.h"
#include "view/ImageToolFactory.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppTest;

class OptionBarTest : public AppTest {
protected:
    void Start() {
        CRuvo2App::Options options;
        options.programFolder = ProgramFolder();
        options.instance.folder = QString::fromStdString(InstanceFolder());
        app = std::make_unique<CRuvo2App>(std::vector<std::string>{Document("a.ruv")}, options);
        ASSERT_EQ(app->InitInstance(), CRuvo2App::StartResult::Running);
        frame = app->GetMainFrame();
        bar = frame->GetOptionBar();
        ASSERT_NE(bar, nullptr);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window() != nullptr; }));
    }
    CRuvo2ViewWnd* Window() const {
        CChildFrame* child = frame->GetActiveFrame();
        return child ? qobject_cast<CRuvo2ViewWnd*>(child->widget()) : nullptr;
    }
    void ChooseLineTool() {
        ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawLine)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window()->GetView().GetTool()->GetToolIndex() == kToolDrawLine; }));
    }
    // The shown controls from left to right (labels before their fields).
    std::vector<int> ShownIds() const {
        std::vector<std::pair<std::pair<int, int>, int>> shown;
        for (QWidget* w : bar->findChildren<QWidget*>()) {
            bool ok = false;
            const int id = w->objectName().toInt(&ok);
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
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), std::set<int>(expected.begin(), expected.end()));
    EXPECT_LT(bar->GetControl(139)->y(), bar->GetControl(141)->y());
    EXPECT_LT(bar->GetControl(141)->x(), bar->GetControl(146)->x());
    EXPECT_EQ(bar->GetControl(152)->x(), bar->GetControl(220)->x());
    EXPECT_LT(bar->GetControl(152)->y(), bar->GetControl(220)->y());
    EXPECT_LT(bar->GetControl(215)->x(), bar->GetControl(152)->x());
    EXPECT_EQ(bar->GetControl(141)->toolTip(), QString::fromUtf8("ペン幅"));
    EXPECT_EQ(bar->GetControl(141)->statusTip(), QString::fromUtf8("ペン幅を設定します。"));

    CEditInt* penWidth = bar->GetEditInt(141);
    penWidth->setFocus();
    penWidth->selectAll();
    QTest::keyClick(penWidth, Qt::Key_5);
    auto* tool = dynamic_cast<CImageToolDraw*>(Window()->GetView().GetTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetPenSettings()->size, 5);
    QTest::keyClick(penWidth, Qt::Key_Up);
    EXPECT_EQ(tool->GetPenSettings()->size, 6);

    // Enter leaves the bar for the view.
    QTest::keyClick(penWidth, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isAncestorOf(QApplication::focusWidget()); }));

    auto* unit1 = static_cast<QCheckBox*>(bar->GetControl(152));
    auto* unit2 = static_cast<QCheckBox*>(bar->GetControl(220));
    unit1->setChecked(false);
    unit2->setChecked(false);
    QTest::mouseClick(unit1, Qt::LeftButton, {}, QPoint(4, unit1->height() / 2));
    EXPECT_TRUE(unit1->isChecked());
    QTest::mouseClick(unit2, Qt::LeftButton, {}, QPoint(4, unit2->height() / 2));
    EXPECT_TRUE(unit2->isChecked());
    EXPECT_FALSE(unit1->isChecked());
}

TEST_F(OptionBarTest, EffectChoiceSetsTheDegreeField) {
    Start();
    ChooseLineTool();
    auto* effect = static_cast<QComboBox*>(bar->GetControl(151));
    auto* label = static_cast<QLabel*>(bar->GetControl(142));
    CEditInt* degree = bar->GetEditInt(143);
    effect->setCurrentIndex(6);
    emit effect->activated(6);
    EXPECT_EQ(label->text(), QString::fromUtf8("効果度"));
    EXPECT_FALSE(degree->isEnabled());
    effect->setCurrentIndex(4);
    emit effect->activated(4);
    EXPECT_TRUE(degree->isEnabled());
    EXPECT_EQ(degree->GetMinimum(), 1);
    EXPECT_EQ(degree->GetMaximum(), 255);
    // A right click toggles to "無し" and back, as a choice would.
    QTest::mouseClick(effect, Qt::RightButton, {}, QPoint(40, effect->height() / 2));
    EXPECT_EQ(effect->currentIndex(), 0);
    EXPECT_FALSE(degree->isEnabled());
    QTest::mouseClick(effect, Qt::RightButton, {}, QPoint(40, effect->height() / 2));
    EXPECT_EQ(effect->currentIndex(), 4);
    EXPECT_TRUE(degree->isEnabled());
}

TEST_F(OptionBarTest, SingleRowViewToggleAndScreenshots) {
    Start();
    ChooseLineTool();
    QApplication::processEvents();
    // RUVO2_SCREENSHOT_DIR set: both layouts are saved there for the documentation.
    const QString shots = qEnvironmentVariable("RUVO2_SCREENSHOT_DIR", QString::fromStdString(dir.Path().string()));
    EXPECT_TRUE(bar->grab().save(shots + "/option-bar-two-rows.png"));
    bar->SetOldLayout(true);
    QApplication::processEvents();
    const int height = bar->GetControl(141)->height();
    EXPECT_NEAR(bar->GetControl(139)->y() + bar->GetControl(139)->height() / 2.0,
                bar->GetControl(141)->y() + height / 2.0, 1.0)
        << "one row: label and field share the middle";
    EXPECT_EQ(bar->GetControl(139)->x() + bar->GetControl(139)->width(), bar->GetControl(141)->x());
    EXPECT_TRUE(bar->grab().save(shots + "/option-bar-one-row.png"));
    bar->SetOldLayout(false);

    EXPECT_TRUE(bar->isVisible());
    ASSERT_TRUE(frame->SendCommand(COptionBar::ID_VIEW_OPTIONBAR));
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(frame->SendCommand(COptionBar::ID_VIEW_OPTIONBAR));
    EXPECT_TRUE(bar->isVisible());
}

}  // namespace
