// Controls sized from what they show: lists, headers, drop-down fields and
// the palette panel's menu show their texts whole at their first size.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTreeWidget>

#include "AppFixture.h"
#include "app/CCloseAllDlg.h"
#include "app/CColorCopyFromOtherPaletteDlg.h"
#include "app/CConfigSheetAssociation.h"
#include "app/CViewComboBox.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "controls/CCheckListBox2.h"
#include "controls/CCommandImageList.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/DpiInfo.h"
#include "layers/ui/CImageTipPaletteDlg.h"
#include "palette/ui/CPaletteDlg.h"

namespace {

using apptest::AppFrameTest;

class ControlsFitTheirText : public AppFrameTest {
protected:
    void SetUp() override { saved = GetDpiInfo(); }
    void TearDown() override { GetDpiInfo() = saved; }
    // A document with a long name, modified, in the active window.
    CRuvo2ViewWnd* OpenLongNamed() {
        Start();
        app->OpenDocumentFile(Document("a-rather-long-document-name.ruv"));
        CRuvo2ViewWnd* window = ActiveWindow();
        if (window) window->GetView().GetDocument().SetModifiedFlag(true);
        return window;
    }
    // The width of the combo's text field.
    static int FieldWidth(const QComboBox& box) {
        QStyleOptionComboBox option;
        option.initFrom(&box);
        option.editable = false;
        return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box).width();
    }

    DpiInfo saved;
};

TEST_F(ControlsFitTheirText, CloseAllListsWholeNamesAndTheAssociationPageItsHeader) {
    ASSERT_NE(OpenLongNamed(), nullptr);
    CCloseAllDlg dialog(CCloseAllDlg::kModeAll, frame);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CCheckListBox2* list = dialog.GetList();
    ASSERT_EQ(list->count(), 1);
    EXPECT_GE(list->viewport()->width(),
              list->BoxSize() + list->fontMetrics().horizontalAdvance(list->item(0)->text()));

    CConfigSheetAssociation page;
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* extensions = page.findChild<QTreeWidget*>(QStringLiteral("1045"));
    ASSERT_NE(extensions, nullptr);
    ASSERT_GT(extensions->topLevelItemCount(), 0);
    EXPECT_GE(extensions->header()->sectionSize(0), extensions->header()->sectionSizeHint(0)) << "拡張子";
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
    view.GetData().GetPage(0)->SetName("a page with a long name");
    const QString title = QString::fromStdString(view.GetDocument().GetDisplayName());
    const int cell = GetCommandImageList().GetCellSize().width();
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        SetDpiInfo(dpi, 1.0);
        CColorCopyFromOtherPaletteDlg copy(view, nullptr, nullptr, frame);
        copy.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&copy));
        const CViewComboBox* images = copy.GetViewCombo();
        EXPECT_GE(FieldWidth(*images), cell + images->fontMetrics().horizontalAdvance(title));

        CImageTipPaletteDlg chips(view);
        chips.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chips));
        const QComboBox& pages = chips.GetPageCombo();
        EXPECT_GE(FieldWidth(pages),
                  pages.iconSize().width() + pages.fontMetrics().horizontalAdvance(pages.currentText()));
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
        SetDpiInfo(dpi, 1.0);
        CCaptureGroupFrameDlg dlg(frame);
        dlg.ShowFloatingWindow(true, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        const auto fits = [](CCaptureGroupListWnd& list, int column, const char* title) {
            SCOPED_TRACE(title);
            ASSERT_GT(list.GetItemCount(), 0);
            CRect cell;
            ASSERT_TRUE(list.GetCellRect(cell, 0, column));
            EXPECT_LE(cell.right, list.DisplayDib().width()) << "the column lies inside the list";
            const QString text = list.GetCellText(0, column);
            EXPECT_EQ(list.fontMetrics().elidedText(text, Qt::ElideRight, cell.Width() - 5), text);
            QHeaderView& header = *list.Header();
            const auto* model = static_cast<QStandardItemModel*>(header.model());
            int section = -1;
            for (int i = 0; i < model->columnCount(); ++i)
                if (model->headerData(i, Qt::Horizontal).toString() == QString::fromUtf8(title)) section = i;
            ASSERT_GE(section, 0);
            EXPECT_GE(header.sectionSize(section), header.sectionSizeHint(section));
        };
        dlg.OnCommand(CCaptureGroupFrameDlg::ID_ADD);
        QApplication::processEvents();
        fits(dlg.GetList(CaptureGroupListKind::group), 2, "名前");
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
    int shown = 0, top = 0;
    for (QMenuBar* row : rows) {
        EXPECT_EQ(row->y(), top) << "rows one below the other";
        top += row->height();
        for (QAction* action : row->actions()) {
            const QRect title = row->actionGeometry(action);
            EXPECT_FALSE(title.isEmpty()) << action->text().toStdString();
            EXPECT_LE(title.right(), row->width()) << action->text().toStdString();
            ++shown;
        }
    }
    EXPECT_EQ(shown, panel->GetMenuBar()->actions().size());
    QWidget* grid = panel->findChild<QWidget*>(QStringLiteral("paletteGrid"));
    EXPECT_GE(grid->mapTo(panel, QPoint()).y(), top) << "the bands start below the menus";
}

}  // namespace
