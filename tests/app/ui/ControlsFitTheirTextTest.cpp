// Controls sized from what they show: lists, headers, drop-down fields and
// the palette panel's menu show their texts whole at their first size.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "AppFixture.h"
#include "app/CChooseColorFromImageDlg.h"
#include "app/CCloseAllDlg.h"
#include "app/CColorCopyFromOtherPaletteDlg.h"
#include "app/CConfigDlg.h"
#include "app/CConfigSheetAssociation.h"
#include "app/COptionBar.h"
#include "app/CToolBarManager.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCapturePartSourceDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "controls/CAnyValueDlg.h"
#include "controls/CCheckListBox2.h"
#include "controls/CColorWnd.h"
#include "controls/CCommandImageList.h"
#include "controls/CNumericEdit.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/DpiInfo.h"
#include "core/ui/CDocInitializeDlg.h"
#include "core/ui/DialogFunctions.h"
#include "effects/ui/CChooseColorComboDlg.h"
#include "effects/ui/CImageEffectDecorationDlgs.h"
#include "effects/ui/CImageEffectFilterDlgs.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "layers/ui/CImageTipPaletteDlg.h"
#include "layers/ui/CLayerComboBox.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "layers/ui/CPageDlg.h"
#include "layers/ui/CPageListWnd.h"
#include "palette/ui/CPaletteDlg.h"
#include "undo/ui/CHistoryDlg.h"
#include "undo/ui/CHistoryListCtrl.h"
#include "view/CImageTool.h"
#include "view/ImageToolFactory.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;
using apptest::WriteBlankDocument;

// Fixture for tests that measure widgets on screen. Some tests switch the program's resolution
// with SetDpiInfo, which changes state shared by the whole process, so the state is copied before
// each test and put back after it. Without that, a test that ends at 144 would leave its
// resolution to the next one.
class ControlsFitTheirText : public AppFrameTest {
protected:
    void SetUp() override { saved = GetDpiInfo(); }
    void TearDown() override { GetDpiInfo() = saved; }
    // A document with a long name, modified, in the active window.
    CRuvo2ViewWnd* OpenLongNamed() {
        // The frame has to be up before the application can open a document in it. The result is
        // null when no window became active, so callers assert on it before use.
        Start();
        app->OpenDocumentFile(Document("a-rather-long-document-name.ruv"));
        CRuvo2ViewWnd* window = ActiveWindow();
        if (window) window->GetView().GetDocument().SetModifiedFlag(true);
        return window;
    }
    // The width of the combo's text field.
    static int FieldWidth(const QComboBox& box) {
        // QComboBox::initStyleOption is protected, so the option is filled from outside: initFrom
        // takes the rectangle, state and font, and the field is then asked for as a non-editable
        // combo draws it.
        QStyleOptionComboBox option;
        option.initFrom(&box);
        option.editable = false;
        return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box).width();
    }

    // A full copy, not a reference, so later changes through SetDpiInfo do not reach it.
    DpiInfo saved;
};

TEST_F(ControlsFitTheirText, CloseAllListsWholeNamesAndTheAssociationPageItsHeader) {
    ASSERT_NE(OpenLongNamed(), nullptr);
    CCloseAllDlg dialog(CCloseAllDlg::kModeAll, frame);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CCheckListBox2* list = dialog.GetList();
    ASSERT_EQ(list->count(), 1);
    // A row is the check box followed by the name, and both must fit the viewport, which leaves
    // out the frame and any scroll bar. With a box of 16 and a name of 180 the viewport needs at
    // least 196.
    EXPECT_GE(list->viewport()->width(),
              list->BoxSize() + list->fontMetrics().horizontalAdvance(list->item(0)->text()));

    CConfigSheetAssociation page;
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The tree is looked up by object name, which here is a number written as text.
    auto* extensions = page.findChild<QTreeWidget*>(QStringLiteral("1045"));
    ASSERT_NE(extensions, nullptr);
    ASSERT_GT(extensions->topLevelItemCount(), 0);
    // The size hint of a section is what its caption needs with the style's margins, so a smaller
    // section would cut the caption.
    EXPECT_GE(extensions->header()->sectionSize(0), extensions->header()->sectionSizeHint(0)) << "拡張子";
    // The rows carry a check indicator before their text. The check below adds it to the widest
    // text: an indicator of 13 and a widest text of 40 ask for a column of at least 53. Margins
    // are not counted, so this is a lower bound.
    const int box = extensions->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, extensions);
    int widest = 0;
    for (int row = 0; row < extensions->topLevelItemCount(); ++row)
        widest = std::max(widest, extensions->fontMetrics().horizontalAdvance(extensions->topLevelItem(row)->text(0)));
    EXPECT_GE(extensions->columnWidth(0), box + widest);
}

TEST_F(ControlsFitTheirText, ImageAndPageBoxesShowTheirNamesAtEveryResolution) {
    CRuvo2ViewWnd* window = OpenLongNamed();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    // The page is renamed before the dialogs are built, so the page combo is measured with the
    // long name.
    view.GetData().GetPage(0)->SetName("a page with a long name");
    const QString title = QString::fromStdString(view.GetDocument().GetDisplayName());
    // Read once, before the loop changes the resolution, so both passes compare against the same
    // icon width.
    const int cell = GetCommandImageList().GetCellSize().width();
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        // The resolution is set before the dialogs are constructed in the same pass, since it is
        // their first size that is tested. Both dialogs go out of scope at the end of the pass, so
        // nothing laid out at 96 is measured at 144.
        SetDpiInfo(dpi, 1.0);
        CColorCopyFromOtherPaletteDlg copy(view, nullptr, nullptr, frame);
        copy.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&copy));
        const CViewComboBox* images = copy.GetViewCombo();
        // The field shows the image's icon and then its name, so it needs the cell width plus the
        // title's advance.
        EXPECT_GE(FieldWidth(*images), cell + images->fontMetrics().horizontalAdvance(title));

        CImageTipPaletteDlg chips(view);
        chips.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chips));
        const QComboBox& pages = chips.GetPageCombo();
        // The field shows the page icon, then the name.
        EXPECT_GE(FieldWidth(pages), cell + ScaleByDpi(4) + pages.fontMetrics().horizontalAdvance(pages.currentText()));
        // The combo keeps a minimum width even when the page name would need less.
        EXPECT_GE(pages.width(), ScaleByDpi(140));
    }
}

// The capture-group window as it first opens: the group list shows its name
// column whole, and the names there and in the frame list's group column are
// not cut, nor are their titles.
TEST_F(ControlsFitTheirText, CaptureGroupListsShowGroupNamesWholeAtEveryResolution) {
    Start();
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        // Set before the window is constructed, so that it opens at this resolution.
        SetDpiInfo(dpi, 1.0);
        CCaptureGroupFrameDlg dlg(frame);
        dlg.ShowFloatingWindow(true, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // Checks one column of one list, in its first row and in its header. A failing ASSERT
        // inside leaves this lambda and not the test, so the calls after it still run.
        const auto fits = [](CCaptureGroupListWnd& list, int column, const char* title) {
            SCOPED_TRACE(title);
            ASSERT_GT(list.GetItemCount(), 0);
            CRect cell;
            ASSERT_TRUE(list.GetCellRect(cell, 0, column));
            EXPECT_LE(cell.right, list.DisplayDib().width()) << "the column lies inside the list";
            const QString text = list.GetCellText(0, column);
            // elidedText gives the text back unchanged when it fits and shortens it with an
            // ellipsis when it does not, so equality means the name is not cut. Five pixels of the
            // cell are kept off the text: a cell 60 wide leaves 55.
            EXPECT_EQ(list.fontMetrics().elidedText(text, Qt::ElideRight, cell.Width() - 5), text);
            QHeaderView& header = *list.Header();
            const auto* model = static_cast<QStandardItemModel*>(header.model());
            // The header section is found by its caption instead of being taken as equal to the
            // list column. It stays -1 when no caption matches, and the assertion after the loop
            // stops the size check on a section that does not exist.
            int section = -1;
            for (int i = 0; i < model->columnCount(); ++i)
                if (model->headerData(i, Qt::Horizontal).toString() == QString::fromUtf8(title)) section = i;
            ASSERT_GE(section, 0);
            EXPECT_GE(header.sectionSize(section), header.sectionSizeHint(section));
        };
        // Adds a group so the list has a row 0 to measure. Pending events are processed before the
        // check, so that queued layout and updates are done.
        dlg.OnCommand(CCaptureGroupFrameDlg::ID_ADD);
        QApplication::processEvents();
        fits(dlg.GetList(CaptureGroupListKind::group), 2, "名前");
        // The same command is sent again after the mode change, and now a row is expected in the
        // frame list. Its group column names the group added above, so the two steps cannot change
        // places.
        dlg.SetMode(true);
        dlg.OnCommand(CCaptureGroupFrameDlg::ID_ADD);
        QApplication::processEvents();
        EXPECT_EQ(dlg.GetList(CaptureGroupListKind::frame).GetCellText(0, 3), QStringLiteral("0: Group00"));
        fits(dlg.GetList(CaptureGroupListKind::frame), 3, "GrpNo");
    }
}

TEST_F(ControlsFitTheirText, EveryPaletteMenuShowsOnTheRowsOfItsMenuBar) {
    Start();
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const std::vector<QMenuBar*> rows = panel->GetMenuRows();
    ASSERT_FALSE(rows.empty());
    // The menus may wrap, but at the panel's first width two rows must be enough.
    EXPECT_LE(rows.size(), 2u) << "at its first width";
    // top is the y at which the next row must start. Two rows 22 high have to stand at 0 and 22,
    // which leaves top at 44 for the check of the grid below.
    int shown = 0, top = 0;
    for (QMenuBar* row : rows) {
        EXPECT_EQ(row->y(), top) << "rows one below the other";
        top += row->height();
        for (QAction* action : row->actions()) {
            const QRect title = row->actionGeometry(action);
            // A menu title that the bar gives no place has an empty rectangle, so this catches a
            // hidden title and the next check one that runs past the right edge.
            EXPECT_FALSE(title.isEmpty()) << action->text().toStdString();
            EXPECT_LE(title.right(), row->width()) << action->text().toStdString();
            ++shown;
        }
    }
    // The titles found on the rows are counted against the panel's own menu bar, so a menu dropped
    // or doubled while being spread over the rows shows up.
    EXPECT_EQ(shown, panel->GetMenuBar()->actions().size());
    QWidget* grid = panel->findChild<QWidget*>(QStringLiteral("paletteGrid"));
    // The grid may sit deeper in the widget tree, so its origin is mapped to the panel before it
    // is compared with the bottom of the last row.
    EXPECT_GE(grid->mapTo(panel, QPoint()).y(), top) << "the bands start below the menus";
}

// The screen's resolution the program started with (QT_FONT_DPI=144 runs
// this file again at 144 DPI).
int StartedDpi() { return GetDpiInfo().screenDpi; }

// The columns where the widget's picture changes when its text goes: the
// text as drawn, whole or cut.
QRect InkOfText(QWidget& widget, const std::function<void(bool)>& withText) {
    // withText switches the text off and on. The call with true comes last, so the widget is left
    // with its text. The widget must keep its size in between, because both pictures are read at
    // the same coordinates.
    withText(false);
    const QImage without = widget.grab().toImage();
    withText(true);
    const QImage with = widget.grab().toImage();
    // Starts null and grows by each differing pixel. Differences from x = 5 to x = 24 give a width
    // of 20; when nothing differs the width stays 0, which fails the callers' minimum for any text
    // wider than 2.
    QRect ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) ink |= QRect(x, y, 1, 1);
    return ink;
}

// The page tool bar's combo shows the page icon and the edit page's name whole.
TEST_F(ControlsFitTheirText, ThePageToolBarComboShowsThePageNameWhole) {
    CRuvo2ViewWnd* window = nullptr;
    StartWithSample(window);
    SCOPED_TRACE(StartedDpi());
    QApplication::processEvents();
    // Counts the combos really measured. Entries of the list can be null and are skipped, and
    // without the check after the loop a list of nulls would pass.
    int boxes = 0;
    for (QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(33424)) {
        if (!box) continue;
        ++boxes;
        // The index is used below to rewrite the current item's text, so it must be valid.
        ASSERT_GE(box->currentIndex(), 0);
        const QString name = box->currentText();
        ASSERT_EQ(name, QStringLiteral("000Page"));
        // Just the item's text is blanked. The icon and the frame are the same in both pictures
        // and so drop out of the difference, leaving the name as drawn.
        const QRect ink =
            InkOfText(*box, [&](bool on) { box->setItemText(box->currentIndex(), on ? name : QString()); });
        // Compared with a tolerance of 2 pixels, as smoothed edges need not match the font's
        // metrics exactly: a name 50 wide passes when at least 48 columns changed.
        const QRect whole = box->fontMetrics().boundingRect(name);
        EXPECT_GE(ink.width(), whole.width() - 2) << "drawn " << ink.width() << " of " << whole.width();
        EXPECT_LE(ink.right(), FieldWidth(*box) + box->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth) + 2);
    }
    EXPECT_GT(boxes, 0);
}

// The image colour picker at its first size shows the values and the colour
// number of an indexed image whole, on as many lines as they need.
TEST_F(ControlsFitTheirText, TheImagePickerShowsItsColourNumberWhole) {
    CRuvo2ViewWnd* window = nullptr;
    StartWithSample(window);
    SCOPED_TRACE(StartedDpi());
    // Set inside the handler, so a dialog that never came up fails the test at its end instead of
    // passing unmeasured.
    bool checked = false;
    // The handler is given before DoModal is called, because DoModal runs the dialog until it
    // closes. The handler measures the dialog and then rejects it, which lets DoModal return.
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        checked = true;
        const QLabel* info = dialog.GetInfoText();
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->text().contains(QString::fromUtf8("色番号"))) << info->text().toStdString();
        // The text is laid out again in the label's real width with practically unlimited height,
        // wrapping only if the label itself wraps. The result is the room the text needs, to be
        // compared with the room it has.
        const QRect need = info->fontMetrics().boundingRect(QRect(0, 0, info->width(), 100000),
                                                            info->wordWrap() ? Qt::TextWordWrap : 0, info->text());
        EXPECT_LE(need.width(), info->width()) << info->text().toStdString();
        EXPECT_LE(need.height(), info->height()) << info->text().toStdString();
        // A label tall enough for its text could still reach below the dialog, so its bottom edge
        // is checked as well.
        EXPECT_LE(info->geometry().bottom(), dialog.contentsRect().bottom());
        dialog.reject();
    });
    CChooseColorFromImageDlg(false, frame).DoModal();
    EXPECT_TRUE(checked);
}

// The image colour picker opened from the palette panel on an indexed image
// of two layers: at its first size the values and the colour number stand on
// one line, and the layer choice shows inside the dialog.
TEST_F(ControlsFitTheirText, TheImagePickerShowsItsValueLineAndLayerChoice) {
    Start({WriteBlankDocument(dir.File("colours256.ruv"), 24, 16, 8, 256)});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    SCOPED_TRACE(StartedDpi());
    // The second layer is added before the command opens the dialog, as the layer choice is
    // expected to be visible there.
    ASSERT_TRUE(window->GetView().GetData().GetCurrentPage()->AddLayer(1));
    bool checked = false;
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        checked = true;
        const QLabel* info = dialog.GetInfoText();
        ASSERT_TRUE(info->text().contains(QString::fromUtf8("色番号"))) << info->text().toStdString();
        // No text wraps at a width of 100000, so this is the height of the unwrapped text. The
        // same height at the label's real width means that no line was broken there.
        const int oneLine = info->heightForWidth(100000);
        EXPECT_EQ(info->heightForWidth(info->width()), oneLine) << info->text().toStdString();
        // Hands the dialog a pixel directly, without the mouse, so the line is measured again with
        // a three-digit colour number.
        dialog.ShowPixel(true, CRgb{102, 50, 202}, 102);
        EXPECT_EQ(info->heightForWidth(info->width()), oneLine) << info->text().toStdString();
        EXPECT_LE(info->geometry().right(), dialog.contentsRect().right());
        const CLayerComboBox* layers = dialog.GetLayerCombo();
        EXPECT_TRUE(layers->isVisible());
        EXPECT_TRUE(dialog.contentsRect().contains(layers->geometry())) << "at " << layers->x() << "," << layers->y();
        dialog.reject();
    });
    // The command runs the modal dialog, so the handler above has finished by the time this
    // returns, and checked can be read after it.
    ASSERT_TRUE(CPaletteDlg::GetInstance()->OnCommand(34096));
    EXPECT_TRUE(checked);
}

// Every caption of the option bar shows whole for the tools that show the
// most: a check box as wide as the style draws its box, gap and text, a
// label as wide as its text, and an icon list as wide as its longest item.
TEST_F(ControlsFitTheirText, EveryOptionBarCaptionShowsWhole) {
    Start({Document("sample.ruv")});
    SCOPED_TRACE(StartedDpi());
    COptionBar* bar = frame->GetOptionBar();
    ASSERT_NE(bar, nullptr);
    for (const int tool : {kToolDrawFreeCurve, kToolDrawLine, kToolDrawRectangle, kToolDrawPolygon, kToolDrawFill,
                           kToolSelectRectangle, kToolSelectAuto, kToolStamp, kToolRoupe, kToolPalm, kToolDrawText}) {
        SCOPED_TRACE(tool);
        // Selecting the tool changes what the bar shows. Events are processed before measuring, so
        // that the controls have their final places.
        ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(tool)));
        QApplication::processEvents();
        int shown = 0;
        for (QWidget* control : bar->findChildren<QWidget*>()) {
            // isVisibleTo asks whether the control would show if the bar did, so controls hidden
            // for this tool are skipped whatever the state of the windows above the bar.
            if (!control->isVisibleTo(bar)) continue;
            const std::string name = control->objectName().toStdString();
            // Three kinds of control are measured, each by its own rule. Others, such as plain
            // buttons, fall through and are not counted in shown.
            if (auto* box = qobject_cast<QCheckBox*>(control)) {
                ++shown;
                EXPECT_GE(box->width(), box->sizeHint().width()) << name << " " << box->text().toStdString();
            } else if (auto* label = qobject_cast<QLabel*>(control)) {
                ++shown;
                // The ampersand marks the shortcut letter and is not drawn as a character, so
                // "&Size" is measured as "Size".
                const QString text = label->text().remove('&');
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text)) << name;
            } else if (auto* list = qobject_cast<CComboBoxIL*>(control)) {
                ++shown;
                EXPECT_GE(list->width(), list->sizeHint().width()) << name << " " << list->currentText().toStdString();
            }
        }
        // At least one control must have been measured for this tool; an empty bar would otherwise
        // pass.
        EXPECT_GT(shown, 0);
    }
}

// A dialog at its size: every shown number field has its step buttons, every
// caption stands whole, and nothing but the margin is left under the buttons.
void ExpectWholeDialog(QDialog& dialog) {
    SCOPED_TRACE(dialog.windowTitle().toStdString());
    // Lets pending layout finish first. This matters when the function is called again on a dialog
    // whose controls have just changed.
    QApplication::processEvents();
    int fields = 0;
    for (CUpDown* upDown : dialog.findChildren<CUpDown*>()) {
        // Number fields hidden in the dialog's present state are left out. At least one must
        // remain, so the function suits just dialogs that show a number field.
        if (!upDown->isVisibleTo(&dialog)) continue;
        ++fields;
        for (QToolButton* step : upDown->findChildren<QToolButton*>())
            EXPECT_GE(step->width(), ScaleByDpi(10)) << upDown->objectName().toStdString();
    }
    EXPECT_GT(fields, 0);
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // Wrapped labels are skipped because their text is meant to be broken to the label's
        // width, so its width on one line says nothing.
        if (!label->isVisibleTo(&dialog) || label->text().isEmpty() || label->wordWrap()) continue;
        // The large rectangle sets no limit, so the result is the text's natural size, with line
        // breaks in the text adding to the height. TextShowMnemonic keeps the shortcut marker from
        // being counted as a character.
        const QRect need =
            label->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), Qt::TextShowMnemonic, label->text());
        EXPECT_GE(label->width(), need.width()) << label->text().toStdString();
        EXPECT_GE(label->height(), need.height()) << label->text().toStdString();
    }
    // The lowest bottom edge of the visible push buttons, in the dialog's coordinates, wherever in
    // the widget tree they sit.
    int buttons = 0;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isVisibleTo(&dialog))
            buttons = std::max(buttons, button->mapTo(&dialog, button->rect().bottomLeft()).y());
    // The last pixel row of the dialog is height - 1. With a height of 200 and buttons ending at
    // 188, 11 rows are left, which passes for a bottom margin of 10 or more.
    EXPECT_LE(dialog.height() - 1 - buttons, dialog.layout()->contentsMargins().bottom() + 1)
        << "a strip under the buttons";
}

// The effect option dialogs, the colour-count dialog and the new-image dialog
// as their commands open them.
TEST_F(ControlsFitTheirText, OptionDialogsShowTheirStepButtonsAndWholeTexts) {
    // 256 colours, the last of them white.
    const std::string path = dir.File("white255.ruv");
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(24, 16, 8, 256, 0, true));
    // Sets the three colour bytes of the last palette entry to 255. The dot-edge check below
    // relies on it when it expects colour number 255 for white.
    std::fill_n(data.GetPalette(0)->GetColor(255), 3, uint8_t(255));
    ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));
    // The file must be written by now, since the program is started with it.
    Start({path});
    ASSERT_NE(ActiveWindow(), nullptr);
    SCOPED_TRACE(StartedDpi());
    int opened = 0;
    // The pattern for the five dialogs: give the handler first, then send the command that runs
    // the dialog. The handler counts, measures and rejects. The total at the end tells whether one
    // of them did not open.
    OnModal<CImageEffectMosaicDlg>([&](CImageEffectMosaicDlg& dialog) {
        ++opened;
        ExpectWholeDialog(dialog);
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(33242));
    OnModal<CImageEffectIndexOffsetDlg>([&](CImageEffectIndexOffsetDlg& dialog) {
        ++opened;
        ExpectWholeDialog(dialog);
        auto* palette = dialog.findChild<QCheckBox*>(QString::number(CImageEffectIndexOffsetDlg::kShowPalette));
        // The click goes 4 pixels from the left edge, on the box and not on the middle of a wide
        // control. Two clicks bring the state back, so the dialog is measured again after its
        // contents have changed and returned.
        QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(4, palette->height() / 2));
        QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(4, palette->height() / 2));
        ASSERT_FALSE(palette->isChecked());
        ExpectWholeDialog(dialog);
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(33744));
    OnModal<CImageEffectDotEdgeDlg>([&](CImageEffectDotEdgeDlg& dialog) {
        ++opened;
        // White shows the widest values, with its colour number below them.
        for (CChooseColorComboDlg* chooser : dialog.findChildren<CChooseColorComboDlg*>()) {
            chooser->Combo()->setCurrentIndex(1);
            // Changing the index from code does not emit activated, which Qt keeps for a choice by
            // the user. It is emitted by hand so that the dialog reacts as it would to such a
            // choice.
            emit chooser->Combo()->activated(1);
            EXPECT_EQ(chooser->ValueText()->text(), QString::fromUtf8("R: 255 G: 255 B: 255\n色番号: 255"));
        }
        ExpectWholeDialog(dialog);
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(33742));
    OnModal<QDialog>([&](QDialog& dialog) {
        // The handler takes any QDialog here, so the title is what confirms that the right dialog
        // came up.
        ASSERT_EQ(dialog.windowTitle(), QString::fromUtf8("色数入力"));
        ++opened;
        ExpectWholeDialog(dialog);
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(33178));
    OnModal<CDocInitializeDlg>([&](CDocInitializeDlg& dialog) {
        ++opened;
        ExpectWholeDialog(dialog);
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(57600));
    EXPECT_EQ(opened, 5);
}

// The dropped list of 他のパレットから色のコピー's image combo shows every name whole.
TEST_F(ControlsFitTheirText, TheColourCopyImageListShowsWholeNames) {
    Start();
    app->OpenDocumentFile(Document("topdown8_out.bmp.ruv"));
    // Opened last, so this is expected to be the active window's document, and its long name gives
    // the list a wide entry beside the shorter one.
    app->OpenDocumentFile(Document("a-rather-long-document-name-for-the-list.ruv"));
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    SCOPED_TRACE(StartedDpi());
    CColorCopyFromOtherPaletteDlg copy(window->GetView(), nullptr, nullptr, frame);
    copy.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&copy));
    CViewComboBox* images = copy.GetViewCombo();
    ASSERT_GE(images->count(), 2);
    images->showPopup();
    // The dropped list lives in a window of its own. That window has to be exposed before the row
    // rectangles can be relied on.
    QAbstractItemView* list = images->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    for (int entry = 0; entry < images->count(); ++entry) {
        const QString label = images->LabelOfEntry(entry);
        const QRect row = list->visualRect(list->model()->index(entry, 0));
        // The room left for the name once the parts of the row beside it are taken off. If
        // ScaleByDpi leaves the numbers as they are, a row of 300 keeps 300 - 50 - 2 - 4 = 244.
        const int textRoom = row.width() - ScaleByDpi(50) - 2 - ScaleByDpi(4);
        EXPECT_GE(textRoom, list->fontMetrics().horizontalAdvance(label)) << label.toStdString();
        // A row wider than the viewport would have room for the name by arithmetic but show it cut
        // off at the right.
        EXPECT_LE(row.right(), list->viewport()->width()) << label.toStdString();
    }
    images->hidePopup();
}

// The capture frame window at its first size shows every menu of its bar,
// in as many rows as its width needs, above its tool bar.
TEST_F(ControlsFitTheirText, TheCaptureWindowShowsEveryMenu) {
    Start();
    SCOPED_TRACE(StartedDpi());
    CCaptureFrameDlg* capture = CCaptureFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(capture));
    QApplication::processEvents();
    QStringList shown;
    int top = 0;
    for (QMenuBar* row : capture->findChildren<QMenuBar*>()) {
        // Rows not in use at this width may exist as hidden widgets; they take no space and must
        // not advance top.
        if (!row->isVisible()) continue;
        EXPECT_EQ(row->y(), top) << "rows one below the other from the top";
        // QRect's bottom is the last row inside the rectangle, so one is added: a row at 0 that is
        // 24 high has bottom 23, and the next must start at 24.
        top = row->geometry().bottom() + 1;
        for (QAction* action : row->actions()) {
            const QRect title = row->actionGeometry(action);
            // A menu that is hidden or cut does not fail here. It is left out of shown, and the
            // search for its title below then fails and prints what was found.
            if (title.isEmpty() || title.right() > row->width()) continue;
            shown << action->text();
        }
    }
    for (const char* title : {"ファイル(&F)", "編集(&E)", "パターン(&P)", "フレーム(&R)", "取り込み(&T)", "表示(&V)"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(title))) << title << " in " << shown.join(' ').toStdString();
}

// A dialog is at least as wide as its title: the title in the title bar's
// bold face beside the icon and two buttons.
TEST_F(ControlsFitTheirText, DialogsAreAsWideAsTheirTitles) {
    Start();
    SCOPED_TRACE(StartedDpi());
    // Shows the dialog, measures it and hides it again. An ASSERT that fails leaves the lambda
    // alone, so the second dialog is still tried.
    const auto fits = [](QDialog& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QFont bold = dialog.font();
        bold.setBold(true);
        // The title bar's height stands in for the width of the icon and of each of the two
        // buttons, hence three times. A title of 200 with a bar of 24 needs a frame at least 272
        // wide.
        const int bar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
        EXPECT_GE(dialog.frameGeometry().width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 3 * bar)
            << dialog.windowTitle().toStdString();
        dialog.hide();
    };
    CCloseAllDlg closeAll(CCloseAllDlg::kModeWithCapture, frame);
    fits(closeAll);
    CAnyValueDlg takeIn(QString::fromUtf8("最終フレームの右側を連続取り込み"), {}, nullptr,
                        QString::fromUtf8("※右端で折り返します。"), frame);
    // The value row is added before fits shows the dialog, so it is part of the first size.
    takeIn.AddValue(QString::fromUtf8("回数(&C) :"), QString::fromUtf8("回"), 1, 65535, 1);
    fits(takeIn);
}

// The settings dialog shows its whole page list whichever page it opens on
// (the last one shown, after a restart).
TEST_F(ControlsFitTheirText, TheSettingsDialogShowsItsWholePageListOnEveryPage) {
    Start();
    SCOPED_TRACE(StartedDpi());
    // A new dialog is built for each page number, so each starts on that page and no scroll
    // position carries over from the one before.
    for (int page = 1; page <= 19; ++page) {
        CConfigDlg dialog(page, frame);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("1228"));
        ASSERT_NE(tree, nullptr);
        // These rectangles are in viewport coordinates, so a list scrolled down gives the first
        // item a negative top. First and last both inside means the top-level items between them
        // are inside too.
        const QRect first = tree->visualItemRect(tree->topLevelItem(0));
        const QRect last = tree->visualItemRect(tree->topLevelItem(tree->topLevelItemCount() - 1));
        EXPECT_GE(first.top(), 0) << page;
        // The last visible pixel row is height - 1: in a viewport 300 high the last item may end
        // at 299.
        EXPECT_LE(last.bottom(), tree->viewport()->height() - 1) << page;
    }
}

// The history panel at its first size shows a command's name whole.
TEST_F(ControlsFitTheirText, TheHistoryPanelShowsCommandNamesWhole) {
    Start();
    SCOPED_TRACE(StartedDpi());
    CHistoryDlg* history = frame->GetHistoryDlg();
    ASSERT_NE(history, nullptr);
    history->ShowFloatingWindow(true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
    auto* list = history->findChild<CHistoryListCtrl*>();
    ASSERT_NE(list, nullptr);
    const QString name = QString::fromUtf8("レイヤフレーム ディレイ変更");
    // The column is compared with a fixed name, so no entry of that name is needed. Ten pixels are
    // added for the space around the text.
    EXPECT_GE(list->columnWidth(1), list->fontMetrics().horizontalAdvance(name) + 10);
    // The column's right edge must lie within the viewport, otherwise a wide enough column would
    // still be partly out of sight.
    EXPECT_LE(list->columnViewportPosition(1) + list->columnWidth(1), list->viewport()->width());
}

// The page and layer panels at their first width show the delay column
// whole, clear of the vertical scroll bar.
TEST_F(ControlsFitTheirText, ThePageAndLayerPanelsShowTheirDelayColumn) {
    CRuvo2ViewWnd* window = nullptr;
    StartWithSample(window);
    SCOPED_TRACE(StartedDpi());
    // The two identifiers belong to different classes, so both are made int to let one list hold
    // them.
    for (const int command : {int(CLayerDlg::ID_VIEW_LAYER), int(CPageDlg::ID_VIEW_PAGE)}) {
        ASSERT_TRUE(frame->SendCommand(command));
        QApplication::processEvents();
        // Both lists are cast to their common base, which gives the conditional one type and lets
        // the same checks serve both panels.
        CCustomListWnd* list = command == CLayerDlg::ID_VIEW_LAYER
                                   ? static_cast<CCustomListWnd*>(&frame->GetLayerDlg()->GetList())
                                   : static_cast<CCustomListWnd*>(&CPageDlg::GetInstance()->GetList());
        ASSERT_TRUE(list->isVisible());
        QHeaderView* header = list->Header();
        // The delay column is found by its caption, as its position may differ between the two
        // lists. It stays -1 if the caption is missing.
        int delay = -1;
        for (int i = 0; i < header->count(); ++i)
            if (header->model()->headerData(i, Qt::Horizontal).toString() == QString::fromUtf8("ディレイ")) delay = i;
        ASSERT_GE(delay, 0);
        // The right edge of the section, moved from the header's coordinates to the list's.
        const int right =
            header->mapTo(list, QPoint(header->sectionPosition(delay) + header->sectionSize(delay), 0)).x();
        // The scroll bar's width comes from its size hint, so its room is kept free even while it
        // is not shown: a list 200 wide with a bar of 16 allows the column to end at 184.
        EXPECT_LE(right, list->width() - list->VerticalBar()->sizeHint().width()) << command;
    }
}

}  // namespace

// Tool-bar buttons fit their cells at every resolution: the file dialog's
// captions show whole, a drop-down button's arrow sits beside its picture
// and a dialog's buttons take the program's cell, not the toolkit's size.
TEST_F(ControlsFitTheirText, ToolBarButtonsShowTheirCaptionsAndPicturesWhole) {
    CRuvo2ViewWnd* window = nullptr;
    StartWithSample(window);
    SCOPED_TRACE(StartedDpi());
    const QSize cell = GetCommandImageList().GetCellSize();
    // Cells of 16 by 15 have their own rule below: buttons there need just the cell's width, while
    // for other cells a fixed border is added to it.
    const bool classic = cell == QSize(16, 15);

    CRuvo2FileDialog files(frame);
    files.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&files));
    auto* bar = qobject_cast<QToolBar*>(GetDlgItem(&files, 59392));
    ASSERT_NE(bar, nullptr);
    // The captions are measured as drawn, so the bar must be in a style that draws them.
    ASSERT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << "captions by default";
    int captions = 0;
    for (QAction* action : bar->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        // An action's widget can be missing or something other than a button, and separators have
        // no caption. These are not counted.
        if (!button || action->isSeparator()) continue;
        ++captions;
        const QString caption = action->text();
        // The text is changed on the action, and the button takes it over from there. The original
        // is kept in caption and set again at the end.
        const QRect ink = InkOfText(*button, [&](bool on) { action->setText(on ? caption : QString()); });
        const QRect whole = button->fontMetrics().boundingRect(caption);
        EXPECT_GE(ink.width(), whole.width() - 2) << caption.toStdString();
        EXPECT_LT(ink.right(), button->width()) << caption.toStdString();
        EXPECT_GE(button->height(), cell.height() + 6) << caption.toStdString();
    }
    EXPECT_EQ(captions, 10);

    QToolButton* undo = frame->GetToolBar(0)->GetButton(57643);
    ASSERT_NE(undo, nullptr);
    ASSERT_EQ(undo->popupMode(), QToolButton::MenuButtonPopup);
    // In this popup mode the arrow takes a strip of its own at the button's side, so it is taken
    // off the width before the rest is compared with the picture. With a cell 24 wide and an arrow
    // of 12 the button needs 24 + 7 + 12 = 43.
    const int arrow = undo->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, undo);
    EXPECT_GE(undo->width() - arrow, cell.width() + (classic ? 0 : 7)) << "the picture beside the arrow";

    // Neither this dialog nor the chip palette below is shown in this test, so their buttons must
    // have the right size as soon as the dialogs are built.
    CCapturePartSourceDlg source(&window->GetView(), 0, 0, false, CRect(0, 0, 8, 8));
    auto* tools = source.findChild<QToolBar*>();
    ASSERT_NE(tools, nullptr);
    CRuvo2Data& data = window->GetView().GetData();
    // Chip mode, chip size and the page's chip map are set up before the dialog that works on the
    // same view is constructed.
    data.SetChipMode(true);
    data.SetChipSize(8, 8);
    data.GetCurrentPage()->BuildChipMap(8, 8);
    CImageTipPaletteDlg chips(window->GetView());
    for (QToolBar* dialogBar : {tools, &chips.GetToolBar()})
        for (QAction* action : dialogBar->actions()) {
            auto* button = qobject_cast<QToolButton*>(dialogBar->widgetForAction(action));
            if (!button || action->isSeparator()) continue;
            if (classic) {
                EXPECT_GE(button->width(), cell.width()) << action->data().toInt();
            } else {
                // Exact, not a minimum, because a toolkit default that happened to be larger would
                // pass otherwise. A cell of 24 by 24 gives a button of 31 by 30.
                EXPECT_EQ(button->size(), cell + QSize(7, 6)) << action->data().toInt();
            }
        }
}
