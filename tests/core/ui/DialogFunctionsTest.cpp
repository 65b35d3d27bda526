/*
 * Tests helpers that reach dialog controls by numeric id, and helpers that update tool bars, combo
 * boxes and menus. The fixture builds a dialog that is never shown and gives ids to its controls;
 * each test then changes a control through a helper and checks the widget itself, or the other way
 * round. Helpers asked for an id that does not exist answer with false, zero or an empty value.
 * The tool bar tests use a rule object that records which commands it was asked about.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <vector>

#include "core/CommandState.h"
#include "core/ui/CNumericEdit.h"
#include "core/ui/DialogFunctions.h"

namespace {

// The dialog is the parent, direct or through the group, of every control made here, so it deletes
// them and the raw pointers are valid for the length of a test.
class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.resize(300, 200);
        check = new QCheckBox(QStringLiteral("選択範囲(&S)"), &dialog);
        check->setGeometry(10, 20, 120, 18);
        SetDlgItemId(check, 1001);
        combo = new QComboBox(&dialog);
        combo->setGeometry(10, 50, 100, 22);
        SetDlgItemId(combo, 1064);
        // The group has no id and only adds a level: the label in it must still be found, and its
        // position must be converted to dialog coordinates.
        auto* group = new QWidget(&dialog);
        group->setGeometry(150, 100, 120, 80);
        label = new QLabel(QStringLiteral("幅 :"), group);
        label->setGeometry(5, 7, 40, 16);
        SetDlgItemId(label, 1002);
        upDown = new CUpDown(&dialog);
        SetDlgItemId(upDown, 1003);
    }

    QDialog dialog;
    QCheckBox* check = nullptr;
    QComboBox* combo = nullptr;
    QLabel* label = nullptr;
    CUpDown* upDown = nullptr;
};

TEST_F(Dialog, ControlsAreFoundByIdAtAnyDepth) {
    EXPECT_EQ(GetDlgItem(&dialog, 1002), label);
    const CRect rect = GetDlgItemRect(&dialog, 1002);
    // The label is at (5, 7) in a group at (150, 100), which gives 155 and 107 in the dialog.
    EXPECT_EQ(rect.left, 155);
    EXPECT_EQ(rect.top, 107);
    EXPECT_EQ(rect.Width(), 40);
    EXPECT_EQ(rect.Height(), 16);
    // isHidden tells whether the control itself was hidden. isVisible would be false anyway, as
    // the dialog is not shown.
    EXPECT_FALSE(label->isHidden());
    // The third argument also hides the control, once its rectangle has been taken.
    GetDlgItemRect(&dialog, 1002, true);
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(GetDlgItemSize(&dialog, 1001).cx, 120);
}

TEST_F(Dialog, MissingControlGivesNeutralResults) {
    const CRect rect = GetDlgItemRect(&dialog, 9999, true);
    EXPECT_TRUE(rect.IsRectEmpty());
    EXPECT_EQ(GetDlgItemSize(&dialog, 9999).cx, 0);
    EXPECT_FALSE(ShowDlgItem(&dialog, 9999, false));
    EXPECT_FALSE(EnableDlgItem(&dialog, 9999, false));
    EXPECT_FALSE(MoveDlgItem(&dialog, 9999, 0, 0, 1, 1));
    EXPECT_FALSE(SetDlgItemString(&dialog, 9999, "x"));
    EXPECT_FALSE(SetDlgItemCheck(&dialog, 9999, 1));
    EXPECT_FALSE(GetDlgItemCheck(&dialog, 9999));
    EXPECT_EQ(GetDlgItemComboSel(&dialog, 9999), 0);
    EXPECT_FALSE(SetDlgItemSpinRange(&dialog, 9999, 0, 1));
    EXPECT_FALSE(AddDlgItemToolTip(&dialog, 9999, QStringLiteral("tip")));
    EXPECT_FALSE(MeasureCheckBoxSize(&dialog, 9999).isValid());
    // The fixture has no placeholder control, and the window passed is null as well.
    EXPECT_FALSE(PlaceAngleWndOverPlaceholder(&dialog, nullptr));
}

TEST_F(Dialog, ChecksTextsRangesAndSelections) {
    // The value follows Qt's check states: 2 is partially checked, which the getter still reports
    // as checked.
    EXPECT_TRUE(SetDlgItemCheck(&dialog, 1001, 2));
    EXPECT_EQ(check->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(GetDlgItemCheck(&dialog, 1001));
    SetDlgItemCheck(&dialog, 1001, 0);
    EXPECT_FALSE(GetDlgItemCheck(&dialog, 1001));
    EXPECT_TRUE(SetDlgItemString(&dialog, 1002, "高さ :"));
    EXPECT_EQ(label->text(), QStringLiteral("高さ :"));
    EXPECT_TRUE(SetDlgItemSpinRange(&dialog, 1003, -5, 500));
    EXPECT_EQ(upDown->GetMinimum(), -5);
    EXPECT_EQ(upDown->GetMaximum(), 500);

    // The return value is the index of the new item, while the last argument is data stored with
    // it; the two differ from the second item on.
    EXPECT_EQ(AddComboItemWithData(combo, QStringLiteral("1/60秒"), 0), 0);
    EXPECT_EQ(AddComboItemWithData(combo, QStringLiteral("1/10秒"), 3), 1);
    EXPECT_EQ(AddComboItemWithData(combo, QStringLiteral("1/15秒"), 4), 2);
    // Data 4 belongs to the third item, so index 2 is selected. Data 77 belongs to none, and the
    // selection stays where it was.
    SelectComboByItemData(combo, 4);
    EXPECT_EQ(GetDlgItemComboSel(&dialog, 1064), 2);
    SelectComboByItemData(combo, 77);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_TRUE(SelectCombo1064(&dialog, 1));
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(Dialog, CheckBoxNeedsItsTextAndTheBox) {
    const QSize size = MeasureCheckBoxSize(&dialog, 1001);
    // TextShowMnemonic leaves the ampersand out of the measured width, as it is drawn as an
    // underline and not as a character.
    const QSize text = QFontMetrics(dialog.font()).size(Qt::TextShowMnemonic, check->text());
    const QSize box = DialogUnitsToPixels(&dialog, 11, 11);
    EXPECT_GT(box.width(), 0);
    EXPECT_EQ(size.width(), text.width() + box.width());
    // Box and text stand side by side, so widths add up, but the height is that of the taller one.
    EXPECT_EQ(size.height(), std::max(text.height(), box.height()));
    EXPECT_EQ(
        MeasureStaticTextSize(&dialog, 1002).width(),
        QFontMetrics(dialog.font()).horizontalAdvance(label->text()) + DialogUnitsToPixels(&dialog, 1, 1).width());
}

TEST_F(Dialog, PlaceholderMakesRoomForAWindow) {
    auto* placeholder = new QWidget(&dialog);
    placeholder->setGeometry(30, 40, 64, 64);
    SetDlgItemId(placeholder, 1072);
    auto* dial = new QWidget(&dialog);
    dial->hide();
    // The window takes over the placeholder's geometry and is shown, and the placeholder is hidden
    // so that the two do not overlap.
    EXPECT_TRUE(PlaceAngleWndOverPlaceholder(&dialog, dial));
    EXPECT_EQ(dial->geometry(), QRect(30, 40, 64, 64));
    EXPECT_FALSE(dial->isHidden());
    EXPECT_TRUE(placeholder->isHidden());
}

// Records each command id in the order asked, disables only 20 and checks only 30, so each button
// in the test ends in a state of its own.
class RecordingRule : public CUpdateCommandUI {
public:
    void UpdateCommandUI(CCmdUI* ui) override {
        seen.push_back(ui->m_nID);
        ui->Enable(ui->m_nID != 20);
        ui->SetCheck(ui->m_nID == 30);
    }
    std::vector<int> seen;
};

TEST(DialogFunctions, ToolBarButtonsTakeTheRuleStateButSeparatorsNever) {
    QToolBar bar;
    QAction* a = bar.addAction(QStringLiteral("a"));
    a->setData(10);
    // The separator gets a command id on purpose: it must be skipped for being a separator, not
    // for lacking an id.
    bar.addSeparator()->setData(15);
    QAction* b = bar.addAction(QStringLiteral("b"));
    b->setData(20);
    QAction* c = bar.addAction(QStringLiteral("c"));
    c->setData(30);
    bar.addAction(QStringLiteral("no command"));

    RecordingRule rule;
    UpdateToolBarButtons(rule, &bar, -1, false);
    EXPECT_EQ(rule.seen, (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(c->isChecked());

    rule.seen.clear();
    // An id other than -1 limits the update to that button. With 99, which no button has, the rule
    // is not asked at all.
    UpdateToolBarButtons(rule, &bar, 20, false);
    EXPECT_EQ(rule.seen, std::vector<int>{20});
    rule.seen.clear();
    UpdateToolBarButtons(rule, &bar, 99, false);
    UpdateToolBarButtons(rule, &bar, -1, true);  // the bar is hidden
    EXPECT_TRUE(rule.seen.empty());
}

TEST(DialogFunctions, SubMenuMovesWithItsItems) {
    QMenu destination, source;
    destination.addAction(QStringLiteral("first"));
    destination.addAction(QStringLiteral("last"));
    source.addAction(QStringLiteral("plain"));
    QMenu* sub = source.addMenu(QStringLiteral("パレット"));
    sub->addAction(QStringLiteral("item"));
    // Index 0 of the source is a plain item without a submenu, so nothing is moved.
    EXPECT_FALSE(MoveSubMenu(&destination, 1, &source, 0));
    EXPECT_TRUE(MoveSubMenu(&destination, 1, &source, 1));
    ASSERT_EQ(destination.actions().size(), 3);
    EXPECT_EQ(destination.actions()[1]->menu(), sub);
    EXPECT_EQ(source.actions().size(), 1);
    // The parent has to change with the move. Source is destroyed before destination, and would
    // otherwise delete a menu that destination still shows.
    EXPECT_EQ(sub->parent(), &destination);
}

}  // namespace
