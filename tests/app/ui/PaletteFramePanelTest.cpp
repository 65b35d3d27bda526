// The palette-frame panel as the running program makes it: shown from the
// View menu beside a real view, its list driven with the mouse and keys, and
// the document read back; the palette property dialogs it opens.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AppFixture.h"
#include "controls/CButtonFlat.h"
#include "controls/CNumericEdit.h"
#include "controls/CRuvo2TabCtrl.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CommandState.h"
#include "core/DelayUnit.h"
#include "files/ui/CPaletteFileDlg.h"
#include "layers/CUndoRedoPageChangeEdit.h"
#include "palette/CPaletteListRules.h"
#include "palette/CUndoRedoColorEffect.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "palette/ui/CPaletteListWnd.h"
#include "palette/ui/CPalettePropertyDlg.h"
#include "undo/CUndoRedoList.h"

namespace {

using apptest::AppFrameTest;

// Each test opens a document with a known number of palettes, acts on the panel through mouse,
// keys or command ids, and then compares the document, the undo list and the list's own text or
// pixels. The fixture's window and panel pointers are set by Open, so it has to run before the
// other helpers. Changes made straight on the document bypass the commands and need an explicit
// list update, while changes made by commands are expected to reach the list unaided. Dialog
// handlers are registered before the action that opens the dialog.
constexpr int kAddPalette = 33289;
constexpr int kAddPage = 33381;
constexpr int kPaletteOpen = 33072;

class PaletteFramePanel : public AppFrameTest {
protected:
    // A document with the panel shown and palettes named A, B, C ... up to count.
    void Open(int count) {
        // A fatal failure inside a helper returns from that helper alone; this wrapper also stops
        // Open, so window is not used unset.
        ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
        panel = CPaletteFrameDlg::GetInstance();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible());
        ASSERT_TRUE(frame->SendCommand(CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // A fixed size gives the list room for the rows and columns the tests click.
        panel->resize(300, 400);
        QApplication::processEvents();
        while (Data().GetPaletteCount() < count) ASSERT_TRUE(frame->SendCommand(kAddPalette));
        // One letter per palette, so that Names() spells the current order.
        for (int i = 0; i < count; ++i) Data().GetPalette(i)->SetName(std::string(1, char('A' + i)));
        // The names were set directly on the data, with no command to refresh the list.
        panel->GetList().UpdateList(true);
        // Drops boxes shown during setup, so a test that expects none sees those of its own steps.
        host.boxes.clear();
    }
    CRuvo2Data& Data() { return window->GetView().GetData(); }
    CUndoRedoList& Undo() { return window->GetView().GetUndoRedoList(); }
    // Joins the names in document order, which turns a reorder into a plain string comparison such
    // as ABCD against BCAD.
    std::string Names() {
        std::string names;
        for (int i = 0; i < Data().GetPaletteCount(); ++i) names += Data().GetPalette(i)->GetName();
        return names;
    }
    // Asks the list for the cell's rectangle, so clicks follow its scroll position and column
    // widths; a cell with no rectangle is reported with its item and column.
    QPoint CellCentre(int item, int column) {
        CRect r;
        EXPECT_TRUE(panel->GetList().GetCellRect(r, item, column)) << item << " " << column;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Click(int item, int column, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::mouseClick(&panel->GetList(), Qt::LeftButton, keys, CellCentre(item, column));
    }
    // Runs the panel's own command update on a stand-alone state object, so enabled and checked
    // can be read without a menu or toolbar.
    CDummyCmdUI State(int id) {
        CDummyCmdUI ui(id);
        panel->UpdateCommandUI(ui);
        return ui;
    }

    CRuvo2ViewWnd* window = nullptr;
    CPaletteFrameDlg* panel = nullptr;
};

TEST_F(PaletteFramePanel, SelectAllNeedsTwoPalettesAndIsCheckedWhenAllAreSelected) {
    Open(1);
    EXPECT_EQ(panel->GetList().GetRowCount(), 1);
    // With a single palette there is nothing more to select, so the command is disabled.
    EXPECT_FALSE(State(CPaletteListRules::kSelectAll).m_enabled);
    while (Data().GetPaletteCount() < 3) ASSERT_TRUE(frame->SendCommand(kAddPalette));
    EXPECT_EQ(panel->GetList().GetRowCount(), 3) << "the list follows the palette commands";
    EXPECT_TRUE(State(CPaletteListRules::kSelectAll).m_enabled);
    EXPECT_FALSE(State(CPaletteListRules::kSelectAll).m_checked);
    // Three palettes exist but no selection beyond the edit palette, so there is nothing to
    // cancel.
    EXPECT_FALSE(State(CPaletteListRules::kSelectCancel).m_enabled);
    ASSERT_TRUE(panel->OnCommand(CPaletteListRules::kSelectAll));
    EXPECT_EQ(Data().GetPalettes().GetSelectedCount(), 3);
    EXPECT_TRUE(State(CPaletteListRules::kSelectAll).m_checked);
    EXPECT_TRUE(State(CPaletteListRules::kSelectCancel).m_enabled);
    ASSERT_TRUE(panel->OnCommand(CPaletteListRules::kSelectAll));
    // The count falls to 1, not 0: one palette stays selected after a cancel.
    EXPECT_EQ(Data().GetPalettes().GetSelectedCount(), 1) << "select all on a full selection cancels it";
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(PaletteFramePanel, ClicksChangeTheEditPaletteAndModifiersSelect) {
    Open(3);
    Click(2, PaletteListColumn::kName);
    EXPECT_EQ(Data().GetCurrentPaletteIndex(), 2);
    // Ctrl adds palette 0 to the selection and must leave the edit palette at 2, unlike the plain
    // click before it.
    Click(0, PaletteListColumn::kName, Qt::ControlModifier);
    EXPECT_TRUE(Data().GetPalette(0)->IsSelected());
    EXPECT_EQ(Data().GetCurrentPaletteIndex(), 2);
    const int steps = Undo().GetUndoCount();
    Click(1, PaletteListColumn::kGroup);
    EXPECT_TRUE(Data().GetPalette(1)->IsGrouped());
    // The group flag is a document change, so its click costs exactly one undo step.
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
}

TEST_F(PaletteFramePanel, ADelayAboveTheMaximumStoresTheMaximumAndTheSameValueRecordsNothing) {
    Open(2);
    CPaletteListWnd& list = panel->GetList();
    list.setFocus();
    // The click makes the delay column current, which decides the cell that typing will edit.
    Click(0, PaletteListColumn::kDelay);
    ASSERT_EQ(list.m_currentColumn, PaletteListColumn::kDelay);
    // The first digit goes to the list itself and opens the popup edit; the remaining digits go to
    // that edit.
    QTest::keyClicks(&list, "9");
    ASSERT_NE(list.PopupEdit(), nullptr);
    // Together with the first digit this is far above the maximum, so Return must store
    // GetMaxDelay for the unit and not the typed number.
    QTest::keyClicks(list.PopupEdit()->Edit(), "99999999");
    QTest::keyClick(list.PopupEdit()->Edit(), Qt::Key_Return);
    const int unit = Data().GetDelayUnit();
    EXPECT_EQ(Data().GetPalette(0)->GetFrame().GetDelay(unit), GetMaxDelay(unit));
    EXPECT_EQ(panel->GetRules().GetCellText(0, PaletteListColumn::kDelay), std::to_string(GetMaxDelay(unit)));
    EXPECT_EQ(Undo().GetUndoCommand()->GetName(), "パレットフレーム ディレイ変更");
    const int steps = Undo().GetUndoCount();
    int same = GetMaxDelay(unit);
    // Writes the value already stored; the step count must stay as it is, or undo would hold a
    // step with no effect.
    panel->GetRules().WriteDelay(0, same);
    EXPECT_EQ(Undo().GetUndoCount(), steps);
}

TEST_F(PaletteFramePanel, DraggingTheEditPaletteTwoRowsDownIsOneMove) {
    Open(4);
    // Makes A the edit palette first, and the step count is taken after this click so that it
    // covers the drag alone.
    Click(0, PaletteListColumn::kName);
    ASSERT_EQ(Names(), "ABCD");
    const int steps = Undo().GetUndoCount();
    CPaletteListWnd& list = panel->GetList();
    QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(0, PaletteListColumn::kName));
    // Passes over row 1 on the way to row 2. If each row crossed were its own move, the count
    // below would rise by 2 instead of 1.
    QTest::mouseMove(&list, CellCentre(1, PaletteListColumn::kName));
    QTest::mouseMove(&list, CellCentre(2, PaletteListColumn::kName));
    QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(2, PaletteListColumn::kName));
    // A leaves position 0 and ends at position 2: B and C each move up one and D stays.
    EXPECT_EQ(Names(), "BCAD");
    ASSERT_EQ(Undo().GetUndoCount(), steps + 1);
    EXPECT_EQ(Undo().GetUndoCommand()->GetName(), "パレットの移動");
    EXPECT_EQ(panel->GetRules().GetCellText(2, PaletteListColumn::kName), "A");
    // A single Undo has to bring back the whole order, across both rows.
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Names(), "ABCD");
}

TEST_F(PaletteFramePanel, ADoubleClickOnASwatchOpensThePropertyDialogWhoseOkRenames) {
    Open(2);
    Click(1, PaletteListColumn::kName);
    bool opened = false;
    OnModal<CPalettePropertySingleDlg>([&](CPalettePropertySingleDlg& dialog) {
        opened = true;
        EXPECT_EQ(dialog.GetShownIndex(), 1);
        EXPECT_EQ(dialog.GetNameEdit()->text(), QStringLiteral("B"));
        EXPECT_EQ(dialog.GetPrevButton()->GetImageIndex(), 206);
        EXPECT_EQ(dialog.GetNextButton()->GetImageIndex(), 207);
        dialog.GetNameEdit()->setText(QStringLiteral("renamed"));
        // Leaves palette 1 with its new name not yet accepted; the dialog has to keep that edit
        // while it shows palette 0, since OK applies it to palette 1 below.
        QTest::mouseClick(dialog.GetPrevButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.GetShownIndex(), 0);
        EXPECT_FALSE(dialog.GetGroupCheck()->isEnabled()) << "the first palette has none before it";
        dialog.accept();
    });
    QTest::mouseDClick(&panel->GetList(), Qt::LeftButton, Qt::NoModifier, CellCentre(1, PaletteListColumn::kColor));
    // Waits until the handler has run and no modal dialog remains, so the document is read after
    // OK has taken effect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(Data().GetPalette(1)->GetName(), "renamed");
    EXPECT_EQ(Undo().GetUndoCommand()->GetName(), "パレットのプロパティ変更");
    EXPECT_EQ(panel->GetRules().GetCellText(1, PaletteListColumn::kName), "renamed");
}

TEST_F(PaletteFramePanel, TheMultiDialogOpensForSeveralPalettesAndKeepsMixedNames) {
    Open(3);
    // Gives the three palettes the names A, B, A: the first and last agree, so comparing just
    // those two would miss the difference.
    Data().GetPalette(2)->SetName("A");
    Click(0, PaletteListColumn::kName);
    Click(1, PaletteListColumn::kName, Qt::ControlModifier);
    Click(2, PaletteListColumn::kName, Qt::ControlModifier);
    const int steps = Undo().GetUndoCount();
    bool opened = false;
    OnModal<CPalettePropertyMultiDlg>([&](CPalettePropertyMultiDlg& dialog) {
        opened = true;
        // An empty edit stands for differing names; accepting it unchanged must not write an empty
        // name to the palettes.
        EXPECT_EQ(dialog.GetNameEdit()->text(), QString());
        dialog.accept();
    });
    ASSERT_TRUE(panel->OnCommand(CPaletteFrameDlg::ID_PROPERTIES));
    EXPECT_TRUE(opened);
    EXPECT_EQ(Names(), "ABA");
    // Nothing was changed in the dialog, so OK adds no undo step.
    EXPECT_EQ(Undo().GetUndoCount(), steps);
}

TEST_F(PaletteFramePanel, ADelayUnitChangeReRangesTheSpinAndABlankEditOffersTheNewUnitsDefault) {
    Open(2);
    Data().SetDelayUnit(1);
    // Different delays, 600 and 1200, make the dialog's delay edit start blank.
    Data().GetPalette(0)->GetFrame().SetDelayRaw(600);
    Data().GetPalette(1)->GetFrame().SetDelayRaw(1200);
    Click(0, PaletteListColumn::kName);
    Click(1, PaletteListColumn::kName, Qt::ControlModifier);
    bool opened = false;
    OnModal<CPalettePropertyMultiDlg>([&](CPalettePropertyMultiDlg& dialog) {
        opened = true;
        dialog.GetTabs()->setCurrentIndex(1);
        CEditInt* edit = dialog.GetDelayEdit();
        QComboBox* unit = dialog.GetUnitCombo();
        EXPECT_TRUE(edit->IsBlank());
        unit->setCurrentIndex(unit->findData(2));
        // Changing the unit must not fill in a number, because the palettes still have no common
        // delay.
        EXPECT_TRUE(edit->IsBlank());
        // A right double click puts the default into the edit, and it has to be the default of
        // unit 2, chosen a moment ago, not of unit 1.
        QTest::mouseDClick(edit, Qt::RightButton);
        EXPECT_EQ(edit->text(), QString::number(GetDefaultDelay(2))) << "the default is a new frame's, in 1/1000 s";
        // Past the largest delay of the unit the dialog opened with.
        edit->selectAll();
        // Starts at the old unit's maximum and steps up once. A spin still limited to the old
        // range would stop there; the new range lets it reach the maximum plus 1.
        QTest::keyClicks(edit, QString::number(GetMaxDelay(1)));
        QTest::keyClick(edit, Qt::Key_Up);
        EXPECT_EQ(edit->text(), QString::number(GetMaxDelay(1) + 1));
        // Cancelled, as the test is about the controls and not about storing a delay.
        dialog.reject();
    });
    ASSERT_TRUE(panel->OnCommand(CPaletteFrameDlg::ID_PROPERTIES));
    EXPECT_TRUE(opened);
}

TEST_F(PaletteFramePanel, WithAPaletteForEachPageTheListFramesTheEditPagesPalette) {
    Open(2);
    ASSERT_TRUE(frame->SendCommand(kAddPage));
    Data().SetPerPagePalettes(true);
    // The two pages get different palette links, so that changing the edit page also changes the
    // edit palette.
    for (int i = 0; i < 2; ++i) Data().GetPage(i)->GetPaletteLink().Set(i, i);
    Data().GetPages().SetCurrentIndex(0);
    Data().GetPalettes().SetCurrentIndex(0);
    CPaletteListWnd& list = panel->GetList();
    // Page and palette indexes were set directly, so the list is brought to palette 0 by hand
    // before the commands are tried.
    list.UpdateList(true);
    ASSERT_EQ(list.m_currentItem, 0);
    // Factories rather than finished commands: Execute takes ownership of its command, and each
    // one is built just before it runs, after the previous one was undone.
    const std::vector<std::function<std::unique_ptr<CUndoRedoCommand>()>> changes = {
        [this] { return std::make_unique<CUndoRedoPageChangeEditSingle>(1, &window->GetView()); },
        [this] { return std::make_unique<CUndoRedoPageChangeEditHoldSelect>(1, &window->GetView()); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        ASSERT_TRUE(Undo().Execute(changes[i](), false)) << i;
        ASSERT_EQ(Data().GetCurrentPaletteIndex(), 1);
        // The list's own current row is checked besides the document's index, as the document
        // could switch while the list still framed the old palette.
        EXPECT_EQ(list.m_currentItem, 1) << i;
        ASSERT_TRUE(Undo().Undo());
        ASSERT_EQ(Data().GetCurrentPaletteIndex(), 0);
        EXPECT_EQ(list.m_currentItem, 0) << i;
    }
}

TEST_F(PaletteFramePanel, AnAddedPaletteIsScrolledIntoView) {
    Open(1);
    panel->resize(300, 120);
    QApplication::processEvents();
    CPaletteListWnd& list = panel->GetList();
    // Fewer than six rows fit, so the eleven palettes made below cannot all be in view.
    ASSERT_LT(list.GetVisibleRowCount(), 6);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(frame->SendCommand(kAddPalette));
    // EnsureItemVisible returns false when no scrolling was needed, so false here means the add
    // commands had already scrolled to the edit palette.
    EXPECT_FALSE(list.EnsureItemVisible(Data().GetCurrentPaletteIndex(), true)) << "already in view";
    // Scrolls back to the top; the true result proves that the list really moved, which gives the
    // next add something to scroll.
    ASSERT_TRUE(list.EnsureItemVisible(0, true));
    ASSERT_TRUE(frame->SendCommand(kAddPalette));
    EXPECT_FALSE(list.EnsureItemVisible(Data().GetCurrentPaletteIndex(), true)) << "already in view";
}

// With サムネイル自動更新 off only the refresh after a colour edit leaves a
// swatch as it was; showing the panel, 33430, a palette file taking the
// palettes' place and the refresh with auto update on draw it from the palette.
TEST_F(PaletteFramePanel, WithAutoUpdateOffOnlyAnEditsRefreshKeepsTheSwatch) {
    Open(2);
    CPaletteListWnd& list = panel->GetList();
    const int edit = Data().GetCurrentPaletteIndex();
    uint8_t* first = Data().GetPalette(edit)->GetColor(0);
    // Bytes are blue, green, red, so this is the colour 10, 20, 30; its negative is 255 minus each
    // part: 245, 235, 225.
    first[0] = 30, first[1] = 20, first[2] = 10;
    list.UpdateList(true);
    const QColor colour(10, 20, 30), negative(245, 235, 225);
    // Colour 0 at the swatch's top-left corner, inside its two frames.
    auto swatch = [&](int item) {
        CRect r;
        EXPECT_TRUE(list.GetCellRect(r, item, PaletteListColumn::kColor));
        // Reads the pixel from a grab of the widget, so what is compared is the drawing and not
        // the palette data. The offset of 2 steps over the frames.
        return QColor(list.grab().toImage().pixel(r.left + 2, r.top + 2));
    };
    // Each call inverts the palette, so two calls restore it; the steps below rely on this to know
    // which colour the data holds.
    auto negate = [&] {
        ASSERT_TRUE(Undo().Execute(std::make_unique<CUndoRedoColorEffectNega>(&window->GetView()), false));
    };
    auto showPanel = [&](bool shown) {
        // The view command toggles the panel, so it is sent just when the state has to change.
        if (panel->isVisible() != shown) {
            ASSERT_TRUE(frame->SendCommand(CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME));
        }
        QApplication::processEvents();
        ASSERT_EQ(panel->isVisible(), shown);
    };
    ASSERT_EQ(swatch(edit), colour);
    // This command is a toggle as well: here it turns auto update off, and its second use near the
    // end turns it on again.
    ASSERT_TRUE(panel->OnCommand(CPaletteFrameDlg::ID_THUMBNAIL_AUTO));
    ASSERT_FALSE(list.GetThumbnailAutoUpdate());

    negate();
    EXPECT_EQ(swatch(edit), colour) << "the edit's refresh is skipped";
    showPanel(false);
    showPanel(true);
    // The palette has been negative since the first negate; showing the panel draws the swatch
    // from it although auto update is off.
    EXPECT_EQ(swatch(edit), negative) << "shown again";
    showPanel(false);
    // Second inversion, made while the panel is hidden: the data returns to 10, 20, 30, and the
    // swatch last drawn was the negative.
    negate();
    showPanel(true);
    EXPECT_EQ(swatch(edit), colour) << "changed while hidden";
    // Third inversion: the data is negative again while the swatch stays at the old colour, until
    // the explicit update command below.
    negate();
    EXPECT_EQ(swatch(edit), colour);
    ASSERT_TRUE(panel->OnCommand(CPaletteFrameDlg::ID_THUMBNAIL_UPDATE));
    EXPECT_EQ(swatch(edit), negative) << "サムネイル更新";

    // A palette file in the palettes' place: the same palette numbers, other colours.
    std::vector<uint8_t> act;
    // Entry 0 is 50, 60, 70, unlike both earlier colours, so a swatch left over from before cannot
    // pass for the new one.
    for (int i = 0; i < 256; ++i) act.insert(act.end(), {uint8_t(i + 50), 60, 70});
    const std::string path = dir.File("ramp.act");
    WriteAllBytes(path, act);
    OnModal<CPaletteOpenFileDlg>([&](CPaletteOpenFileDlg& dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.GetCurrentFolder().IsEmpty(); }));
        dialog.SelectType(dialog.FindTypeOfExtension(path));
        dialog.GetNameEdit()->setText(QString::fromStdString(path));
        dialog.OnOK();
    });
    ASSERT_TRUE(frame->SendCommand(kPaletteOpen));
    // The add box was left alone in this dialog, so the file's palette replaces both palettes
    // instead of joining them.
    ASSERT_EQ(Data().GetPaletteCount(), 1);
    ASSERT_EQ(Data().GetPalette(0)->GetColor(0)[2], 50);
    EXPECT_EQ(swatch(0), QColor(50, 60, 70)) << "パレットを開く";

    ASSERT_TRUE(panel->OnCommand(CPaletteFrameDlg::ID_THUMBNAIL_AUTO));
    negate();
    // The negative of 50, 60, 70 is 205, 195, 185; this time the edit's own refresh draws it with
    // no further command.
    EXPECT_EQ(swatch(0), QColor(205, 195, 185)) << "auto update on";
}

}  // namespace
