/*
 * Lets one test body drive three different panels. Open binds the panel, its list, the command ids
 * and a set of callbacks to the chosen Panel, and the other helpers work through those members, so
 * it must run first: until then the pointers are null and the callbacks empty. TypeInFirstRow then
 * leaves an editor open with text in it, and Accept commits that text.
 */
#pragma once
// The panels holding an element list (layers, pages, palette frames) on the
// real frame over a sample document, with a name being typed in the first row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "controls/CChildEditDlg.h"
#include "controls/CCustomListWnd.h"
#include "controls/CFloatingWnd.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "layers/CLayerListRules.h"
#include "layers/CPageListRules.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "layers/ui/CPageDlg.h"
#include "layers/ui/CPageListWnd.h"
#include "palette/CPaletteListRules.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "palette/ui/CPaletteListWnd.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace apptest {

// The order counts: the tests' case-name functions index a string array by the enumerator's
// integer value, so paletteFrame (2) takes the third string.
enum class Panel { layer, page, paletteFrame };

class ListPanelFixture : public AppFrameTest {
protected:
    // The panel shown over a document of three of its elements.
    void Open(Panel which) {
        // A fatal assertion returns only from the function that holds it; the wrapper makes Open
        // stop as well when the start fails.
        ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
        switch (which) {
        case Panel::layer:
            panel = frame->GetLayerDlg();
            list = &frame->GetLayerDlg()->GetList();
            column = LayerListColumn::kName;
            view = CLayerDlg::ID_VIEW_LAYER;
            add = 33064;
            // The page is looked up at each call, so the answer follows a change of the current
            // page, while a pointer kept from an earlier call does not.
            element = [this](int i) -> const void* { return Data().GetCurrentPage()->GetLayer(i); };
            count = [this] { return Data().GetCurrentPage()->GetLayerCount(); };
            current = [this]() -> const void* { return Data().GetCurrentPage()->GetEditLayer(); };
            name = [](const void* e) { return static_cast<const CLayer*>(e)->GetName(); };
            break;
        case Panel::page:
            panel = CPageDlg::GetInstance();
            list = &CPageDlg::GetInstance()->GetList();
            column = PageListColumn::kName;
            view = CPageDlg::ID_VIEW_PAGE;
            add = 33381;
            element = [this](int i) -> const void* { return Data().GetPage(i); };
            count = [this] { return Data().GetPageCount(); };
            current = [this]() -> const void* { return Data().GetCurrentPage(); };
            name = [](const void* e) { return static_cast<const CPage*>(e)->GetName(); };
            break;
        case Panel::paletteFrame:
            panel = CPaletteFrameDlg::GetInstance();
            list = &CPaletteFrameDlg::GetInstance()->GetList();
            column = PaletteListColumn::kName;
            view = CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME;
            add = 33289;
            element = [this](int i) -> const void* { return Data().GetPalette(i); };
            count = [this] { return Data().GetPaletteCount(); };
            current = [this]() -> const void* { return Data().GetCurrentPalette(); };
            name = [](const void* e) { return static_cast<const CRuvo2Palette*>(e)->GetName(); };
            break;
        }
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(frame->SendCommand(view));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        panel->resize(600, 300);
        QApplication::processEvents();
        // A sample with one element reaches three this way (1 + 2), which gives the tests rows 0
        // to 2 to click and drag across.
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(frame->SendCommand(add));
        ASSERT_GE(list->GetItemCount(), 3);
        host.boxes.clear();
    }
    // Reads the fixture's own window, not the active one, so the callbacks still report on the
    // first document after another is opened.
    CRuvo2Data& Data() { return window->GetView().GetData(); }
    // Needs column set by Open. A missing cell is reported without stopping the test, since a
    // fatal assertion cannot stand in a function that returns a value.
    QPoint CellCentre(int item) {
        CRect r;
        EXPECT_TRUE(list->GetCellRect(r, item, column));
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Row 0 current, its name column chosen and "ab" typed into its editor.
    void TypeInFirstRow() {
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, CellCentre(0));
        ASSERT_EQ(list->m_currentItem, 0);
        list->m_currentColumn = column;
        // The click hands the activation back to the main frame; the user then types in the panel.
        QApplication::processEvents();
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
        list->setFocus();
        // Both keys are sent to the list, not to the editor, so the text check below also shows
        // that the second character arrived there.
        QTest::keyClicks(list, QStringLiteral("ab"));
        ASSERT_NE(list->PopupEdit(), nullptr);
        ASSERT_EQ(list->PopupEdit()->Edit()->text(), QStringLiteral("ab"));
    }
    // The list can still hold an editor that has ended, so the pointer alone does not tell.
    bool EditorOpen() const { return list->PopupEdit() && !list->PopupEdit()->IsEnded(); }
    void Accept() {
        ASSERT_TRUE(EditorOpen());
        QTest::keyClick(list->PopupEdit()->Edit(), Qt::Key_Return);
        QApplication::processEvents();
    }

    CRuvo2ViewWnd* window = nullptr;
    CFloatingWnd* panel = nullptr;
    CCustomListWnd* list = nullptr;
    int column = 0, view = 0, add = 0;
    // The elements in document order, and the one the current row shows.
    std::function<const void*(int)> element;
    std::function<int()> count;
    std::function<const void*()> current;
    // Takes only pointers from element or current of the same panel, still alive: the cast from
    // void checks nothing.
    std::function<std::string(const void*)> name;
};

}  // namespace apptest
