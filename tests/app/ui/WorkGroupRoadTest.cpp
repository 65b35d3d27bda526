// Sets of documents on a real main frame: work groups saved and reopened with
// their views' state, the images of the last run, save all, close all, the
// group thumbnail and the manual.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "AppFixture.h"
#include "app/CCloseAllDlg.h"
#include "app/CDocTemplate.h"
#include "app/DocumentSetFunctions.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrameDocuments.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capturegroup/CCaptureGroupDocuments.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CCheckListBox2.h"
#include "controls/CFloatingWnd.h"
#include "core/CClipboard.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "engine/COnionskin.h"
#include "engine/EngineSettings.h"
#include "engine/CPaletteEditor.h"
#include "files/CFileGroup.h"
#include "files/ui/CImageSaveFileDlg.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "layers/ui/CPageDlg.h"
#include "layers/ui/CPageListWnd.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "palette/ui/CPaletteListWnd.h"
#include "platform/StandardClipboardFormats.h"
#include "view/CRuvo2ViewManager.h"

namespace {

using apptest::AppFrameTest;

// Shared steps of the group tests. The helpers look documents and frames up afresh on each call,
// because closing and reopening a group replaces them.
class WorkGroupRoad : public AppFrameTest {
protected:
    CDocTemplate& Template() const { return *app->GetDocTemplate(); }
    CRuvo2Doc* Open(const std::string& path) { return app->OpenDocumentFile(path); }
    // Takes the first window of the document, so the document must have one; front() on an empty
    // list is undefined. The reference ends with the window, so look the view up again after a
    // close and reopen.
    CRuvo2View& ViewOf(CRuvo2Doc& document) const {
        CChildFrame* child = Template().GetFrames(document).front();
        return qobject_cast<CRuvo2ViewWnd*>(child->widget())->GetView();
    }
    std::string GroupPath() const { return dir.File("set.grp"); }
    // A bar shown or hidden queues a size update, which may show the other bar.
    static void SettleScrollBars() {
        // One pass is not enough, as an update handled in one pass can queue the next; four give
        // both bars time to appear and settle.
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
    // Once the close-all dialog shows: check runs, then the button is pressed.
    void OnCloseAll(const QString& button, std::function<void(CCloseAllDlg&)> check = {}) {
        // Button and check are copied into the handler, which runs later, when the test closes the
        // windows. So this has to be called before the closing command.
        OnModal<CCloseAllDlg>([button, check](CCloseAllDlg& dialog) {
            if (check) check(dialog);
            // The button is found by its visible text. The click is queued rather than made at
            // once, so it arrives after this handler has returned.
            for (QPushButton* each : dialog.findChildren<QPushButton*>())
                if (each->text() == button) QTimer::singleShot(0, each, &QPushButton::click);
        });
    }
    // The one open document saved as the group at GroupPath() and every window
    // closed without saving; stored is the group file read back.
    void SaveGroupOfOneAndCloseAll(CFileGroup& stored) {
        // A failing ASSERT leaves this helper but not the test, hence the ASSERT_NO_FATAL_FAILURE
        // around calls that go on to use stored.
        ASSERT_TRUE(frame->SaveWorkGroup(GroupPath(), false, false));
        OnCloseAll(QStringLiteral("すべて破棄"));
        ASSERT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));
        ASSERT_TRUE(CFileGroup::Read(stored, GroupPath(), nullptr));
        ASSERT_EQ(stored.m_entries.size(), 1u);
    }
};

// A document with two pages and two palettes, so the current ones can move.
void WriteTwoPageDocument(const std::string& path) {
    // Create gives one page and one palette at index 0, so inserting at index 1 appends a second
    // of each.
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(40, 30, 8, 16, 0, true));
    ASSERT_TRUE(data.InsertNewPage(1, 40, 30));
    ASSERT_TRUE(data.InsertNewPalette(1));
    ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));
}

// Changes the state of one view, saves the group, discards all windows, reopens and compares. A
// second document checks the maximised state, and an untitled one shows that an image without a
// path gets no entry in the group.
TEST_F(WorkGroupRoad, SavedMembersComeBackWithTheirState) {
    const std::string first = dir.File("pages.ruv"), second = Document("b.ruv", 2);
    WriteTwoPageDocument(first);
    Start();
    CRuvo2Doc* a = Open(first);
    ASSERT_NE(a, nullptr);
    CRuvo2View& viewA = ViewOf(*a);
    // The indices are changed in the data first and the image editor is rebuilt afterwards, so
    // that it works on the new page. The reference engineA is taken after the rebuild, since one
    // taken earlier could point to the replaced editor.
    viewA.GetData().GetPages().SetCurrentIndex(1);
    viewA.GetData().GetPalettes().SetCurrentIndex(1);
    viewA.RecreateImageEditor();
    viewA.GetImageEditor()->SetZoom(8, nullptr, false, true, true, false);
    // Read back instead of assumed, as are the grid and the scroll position below; the comparison
    // after reopening uses what the editor really held.
    const int zoom = viewA.GetImageEditor()->GetZoom();
    CImageEditor& engineA = *viewA.GetImageEditor();
    engineA.SetGridDisplay(!engineA.GetGridDisplay());
    const bool grid = engineA.GetGridDisplay();
    engineA.SetPaleOtherLayers(true);
    engineA.GetOnionskin()->SelectMode(COnionskin::kModePageAfter);
    engineA.GetOnionskin()->SetLoop(true);
    ASSERT_TRUE(engineA.GetOnionskin()->IsOn());
    CChildFrame* childA = Template().GetFrames(*a).front();
    childA->showNormal();
    childA->setGeometry(17, 23, 210, 160);
    // The new geometry alters the scroll ranges; scrolling before they settle could clamp the
    // position.
    SettleScrollBars();
    engineA.ScrollTo(5, 3, true, false);
    const int scrollX = engineA.GetHScroll().position, scrollY = engineA.GetVScroll().position;
    // Confirms that (5, 3) lies inside the ranges. A position clamped to (0, 0) could also match
    // after reopening and would prove nothing.
    ASSERT_EQ(CPoint(scrollX, scrollY), CPoint(5, 3));
    ASSERT_NE(Open(second), nullptr);
    CRuvo2Data untitled;
    ASSERT_TRUE(untitled.Create(8, 8, 8, 16, 0, true));
    ASSERT_NE(app->OpenDocumentFromData(untitled, {}), nullptr);
    ASSERT_EQ(Template().GetDocuments().size(), 3u);
    CChildFrame* childB = Template().GetFrames(*Template().FindDocument(second)).front();
    childB->showNormal();
    // The normal geometry is set before maximising, because it is what showNormal has to bring
    // back at the end.
    childB->setGeometry(40, 30, 250, 120);
    childB->showMaximized();
    ASSERT_TRUE(childB->isMaximized());
    ASSERT_FALSE(childA->isMaximized());

    ASSERT_TRUE(frame->SaveWorkGroup(GroupPath(), true, true));
    CFileGroup group;
    ASSERT_TRUE(CFileGroup::Read(group, GroupPath(), nullptr));
    // Three documents are open but two entries are written: the untitled image has no path to
    // reopen. The entries follow the order of opening.
    ASSERT_EQ(group.m_entries.size(), 2u);
    EXPECT_EQ(group.m_entries[0]->m_path, first);
    EXPECT_EQ(group.m_entries[1]->m_path, second);
    EXPECT_EQ(frame->GetGroupHistory().GetAt(0), GroupPath());
    ASSERT_NE(group.GetThumbnail(), nullptr);

    OnCloseAll(QStringLiteral("すべて破棄"));
    ASSERT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));
    EXPECT_TRUE(Template().GetDocuments().empty());
    ASSERT_TRUE(frame->OpenWorkGroup(GroupPath(), true));
    ASSERT_EQ(Template().GetDocuments().size(), 2u);
    CRuvo2Doc* back = Template().FindDocument(first);
    ASSERT_NE(back, nullptr);
    CRuvo2View& view = ViewOf(*back);
    SettleScrollBars();
    EXPECT_EQ(view.GetData().GetCurrentPageIndex(), 1);
    EXPECT_EQ(view.GetData().GetCurrentPaletteIndex(), 1);
    EXPECT_EQ(view.GetImageEditor()->GetZoom(), zoom);
    EXPECT_EQ(view.GetImageEditor()->GetHScroll().position, scrollX);
    EXPECT_EQ(view.GetImageEditor()->GetVScroll().position, scrollY);
    EXPECT_EQ(view.GetImageEditor()->GetGridDisplay(), grid);
    EXPECT_TRUE(view.GetImageEditor()->GetPaleOtherLayers());
    const COnionskin& onion = *view.GetImageEditor()->GetOnionskin();
    EXPECT_TRUE(onion.IsOn());
    EXPECT_EQ(onion.GetMode(), COnionskin::kModePageAfter);
    EXPECT_TRUE(onion.GetLoop());
    EXPECT_FALSE(onion.GetSkipUnused());
    CChildFrame* reopened = Template().GetFrames(*Template().FindDocument(second)).front();
    EXPECT_TRUE(reopened->isMaximized());
    reopened->showNormal();
    EXPECT_EQ(reopened->geometry(), QRect(40, 30, 250, 120)) << "a maximised window keeps its normal place";
    EXPECT_FALSE(Template().GetFrames(*back).front()->isMaximized());
    EXPECT_EQ(Template().GetFrames(*back).front()->geometry(), QRect(17, 23, 210, 160));
    // Restoring the page, palette and view state must not count as an edit, or closing would ask
    // about saving.
    EXPECT_FALSE(back->IsModified());
    EXPECT_TRUE(host.boxes.empty());
}

// A window scrolled into its zoomed image shows the same place when the group
// is reopened, whether the zoom fits the window to the image or not: the bars
// the zoom brings get their ranges only with the size update that follows.
class WorkGroupScroll : public WorkGroupRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(WorkGroupScroll, AReopenedWindowShowsTheSamePlace) {
    ZoomSettings& zoom = GetEngineSettings().zoom;
    const bool fitted = zoom.autoWindowSize;
    zoom.autoWindowSize = GetParam();
    // Puts the shared setting back when the test body is left, also through a failing ASSERT, so
    // that later tests see the old value.
    struct Restore {
        ZoomSettings& zoom;
        bool fitted;
        ~Restore() { zoom.autoWindowSize = fitted; }
    } restore{zoom, fitted};
    const std::string path = dir.File("scrolled.ruv");
    {
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(64, 64, 8, 16, 0, true));
        ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));
    }
    Start();
    CRuvo2Doc* document = Open(path);
    ASSERT_NE(document, nullptr);
    CChildFrame* child = Template().GetFrames(*document).front();
    child->showNormal();
    ViewOf(*document).GetImageEditor()->SetZoom(8, nullptr, false, true, true, false);
    // Set after the zoom, because with the setting on the zoom resizes the window itself. Both
    // cases thus start from the same 200 x 200 window.
    child->setGeometry(12, 14, 200, 200);
    SettleScrollBars();
    CImageEditor& engine = *ViewOf(*document).GetImageEditor();
    engine.ScrollTo(42, 45, true, false);
    // At zoom 8 the 64-pixel image is 512 pixels wide, far more than the window shows, so there
    // are ranges to scroll in. The check stops the test if the position was clamped.
    ASSERT_EQ(CPoint(engine.GetHScroll().position, engine.GetVScroll().position), CPoint(42, 45));

    CFileGroup stored;
    SaveGroupOfOneAndCloseAll(stored);
    ASSERT_TRUE(frame->OpenWorkGroup(GroupPath(), false));
    CRuvo2Doc* back = Template().FindDocument(path);
    ASSERT_NE(back, nullptr);
    SettleScrollBars();
    const CImageEditor& reopened = *ViewOf(*back).GetImageEditor();
    EXPECT_EQ(reopened.GetZoom(), 8);
    EXPECT_EQ(Template().GetFrames(*back).front()->geometry(), QRect(12, 14, 200, 200));
    EXPECT_EQ(CPoint(reopened.GetHScroll().position, reopened.GetVScroll().position), CPoint(42, 45));
    const QScrollBar* bar = qobject_cast<CRuvo2ViewWnd*>(Template().GetFrames(*back).front()->widget())->verticalScrollBar();
    EXPECT_EQ(bar->value(), 45) << "the bar shows the place too";
}

INSTANTIATE_TEST_SUITE_P(WindowSize, WorkGroupScroll, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Fitted" : "NotFitted");
                         });

// A document with more pages, layers (on page 0) and palettes than its
// panels show at once.
void WriteLongListsDocument(const std::string& path) {
    CRuvo2Data data;
    // An 8-bit image with 16 colours per palette, one page and one palette to begin with. The
    // loops add 13 more of each, and 13 layers on page 0, so the last index is 13 in all three
    // lists.
    ASSERT_TRUE(data.Create(16, 16, 8, 16, 0, true));
    for (int i = 1; i < 14; ++i) {
        ASSERT_TRUE(data.InsertNewPage(i, 16, 16));
        ASSERT_TRUE(data.InsertNewPalette(i));
    }
    for (int i = 1; i < 14; ++i) ASSERT_TRUE(data.GetPage(0)->AddLayer(i));
    ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));
}

// Each document's colours and where its page, palette and layer lists were
// scrolled to; indices past what the document has take its last ones.
TEST_F(WorkGroupRoad, ColoursAndListPositionsComeBackAndIndicesAreClamped) {
    const std::string path = dir.File("lists.ruv");
    WriteLongListsDocument(path);
    Start();
    CRuvo2Doc* document = Open(path);
    ASSERT_NE(document, nullptr);
    for (int id :
         {int(CPageDlg::ID_VIEW_PAGE), int(CLayerDlg::ID_VIEW_LAYER), int(CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME)})
        ASSERT_TRUE(frame->SendCommand(id));
    std::vector<CFloatingWnd*> panels = {CPageDlg::GetInstance(), frame->GetLayerDlg(),
                                         CPaletteFrameDlg::GetInstance()};
    // A height of 160 is too small for 14 rows, so each list gets a scroll bar with a range.
    for (CFloatingWnd* panel : panels) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        panel->resize(600, 160);
    }
    QApplication::processEvents();
    const std::vector<CCustomListWnd*> lists = {&CPageDlg::GetInstance()->GetList(), &frame->GetLayerDlg()->GetList(),
                                                &CPaletteFrameDlg::GetInstance()->GetList()};
    CRuvo2View& view = ViewOf(*document);
    for (size_t i = 0; i < lists.size(); ++i) {
        CCustomListWnd* list = lists[i];
        // QScrollBar clamps setValue to its maximum, so setting 3 before the range has grown that
        // far would store a smaller position.
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->VerticalBar()->maximum() > 3; }))
            << i << ": " << list->VerticalBar()->maximum();
        list->VerticalBar()->setValue(3);
    }
    // True sets the draw colour and false the back colour. The indices 5 and 9 differ, so swapped
    // fields would show.
    view.GetPaletteEditor()->SetColorIndex(true, 5);
    view.GetPaletteEditor()->SetColorIndex(false, 9);
    ASSERT_TRUE(frame->SaveWorkGroup(GroupPath(), false, false));
    OnCloseAll(QStringLiteral("すべて破棄"));
    ASSERT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));

    ASSERT_TRUE(frame->OpenWorkGroup(GroupPath(), false));
    CRuvo2View& back = ViewOf(*Template().FindDocument(path));
    EXPECT_EQ(back.GetData().GetDrawColor().m_index, 5);
    EXPECT_EQ(back.GetData().GetBackColor().m_index, 9);
    EXPECT_EQ(back.GetPaletteEditor()->GetDrawIndex(), 5);
    for (CCustomListWnd* list : lists) {
        EXPECT_EQ(list->GetVScrollState().position, 3);
        // The stored position is right at once, while the bar may follow later with its size
        // update; hence the wait of up to 2 seconds.
        EXPECT_TRUE(QTest::qWaitFor([list] { return list->VerticalBar()->value() == 3; }, 2000));
    }
    OnCloseAll(QStringLiteral("すべて破棄"));
    ASSERT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));

    // Turns the stored group into one that points past the document: page 40 of 14, layer and
    // palette 99 of 14, colour 200 of 16. Reopened, each becomes the last valid index, 13 for the
    // first three and 15 for the colour.
    CFileGroup group;
    ASSERT_TRUE(CFileGroup::Read(group, GroupPath(), nullptr));
    ASSERT_EQ(group.m_entries.size(), 1u);
    CFileGroupData& entry = *group.m_entries[0];
    entry.m_currentPage = 40;
    entry.m_pages[0].m_editLayer = 99;
    entry.m_currentPalette = 99;
    entry.m_drawColor.m_index = 200;
    const std::string damaged = dir.File("past.grp");
    ASSERT_TRUE(group.Write(damaged));
    ASSERT_TRUE(frame->OpenWorkGroup(damaged, false));
    const CRuvo2Data& data = ViewOf(*Template().FindDocument(path)).GetData();
    EXPECT_EQ(data.GetCurrentPageIndex(), 13);
    EXPECT_EQ(data.GetCurrentPaletteIndex(), 13);
    EXPECT_EQ(data.GetPage(0)->GetLayers().GetCurrentIndex(), 13);
    EXPECT_EQ(data.GetDrawColor().m_index, 15);
}

// With a palette per page the restored edit page brings its own palette,
// whatever palette the entry names.
TEST_F(WorkGroupRoad, WithPalettesPerPageTheEditPagesPaletteIsCurrent) {
    const std::string path = dir.File("perpage.ruv");
    {
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(16, 16, 8, 16, 0, true));
        ASSERT_TRUE(data.InsertNewPage(1, 16, 16));
        for (int i = 1; i < 3; ++i) ASSERT_TRUE(data.InsertNewPalette(i));
        // Page 0 is linked to palette 0 and page 1 to palette 2. The link holds the palette's
        // number together with its index.
        data.SetPerPagePalettes(true);
        data.GetPage(0)->GetPaletteLink().Set(data.GetPalette(0)->GetNumber(), 0);
        data.GetPage(1)->GetPaletteLink().Set(data.GetPalette(2)->GetNumber(), 2);
        ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));
    }
    Start();
    ASSERT_NE(Open(path), nullptr);
    CFileGroup group;
    ASSERT_NO_FATAL_FAILURE(SaveGroupOfOneAndCloseAll(group));
    // The entry names palette 1, which neither page links to. A result of 2 therefore comes from
    // the link of page 1, not from the entry or from a default of 0.
    group.m_entries[0]->m_currentPage = 1;
    group.m_entries[0]->m_currentPalette = 1;
    ASSERT_TRUE(group.Write(GroupPath()));

    ASSERT_TRUE(frame->OpenWorkGroup(GroupPath(), false));
    const CRuvo2Data& data = ViewOf(*Template().FindDocument(path)).GetData();
    EXPECT_EQ(data.GetCurrentPageIndex(), 1);
    EXPECT_EQ(data.GetCurrentPaletteIndex(), 2);
}

// Writes the player state straight into the view, saves, and reopens twice: once from the intact
// group and once from a copy with an unusable zoom.
TEST_F(WorkGroupRoad, ThePlayerStateOfEachViewComesBack) {
    const std::string a = Document("a.ruv");
    Start();
    CRuvo2Doc* document = Open(a);
    ASSERT_NE(document, nullptr);
    FrameSourceViewState& state = ViewOf(*document).GetFrameSourceViewState();
    // Each field gets a different number, so a value stored or read into the wrong field is
    // noticed.
    state.zoom = 4;
    state.savedZoom = 2;
    state.savedPosition = CPoint(7, 9);
    state.hScroll.position = 11;
    state.vScroll.position = 13;
    CFileGroup group;
    ASSERT_NO_FATAL_FAILURE(SaveGroupOfOneAndCloseAll(group));

    // A stored zoom that is no zoom level falls back to the initial one.
    EXPECT_EQ(group.m_entries[0]->m_player.zoom, 4);
    const std::string damaged = dir.File("damaged.grp");
    group.m_entries[0]->m_player.zoom = 12345;
    ASSERT_TRUE(group.Write(damaged));

    ASSERT_TRUE(frame->OpenWorkGroup(GroupPath(), false));
    const FrameSourceViewState& back = ViewOf(*Template().FindDocument(a)).GetFrameSourceViewState();
    EXPECT_EQ(back.zoom, 4);
    EXPECT_EQ(back.savedZoom, 2);
    EXPECT_EQ(back.savedPosition, CPoint(7, 9));
    EXPECT_EQ(back.hScroll.position, 11);
    EXPECT_EQ(back.vScroll.position, 13);
    OnCloseAll(QStringLiteral("すべて破棄"));
    ASSERT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));
    ASSERT_TRUE(frame->OpenWorkGroup(damaged, false));
    EXPECT_EQ(ViewOf(*Template().FindDocument(a)).GetFrameSourceViewState().zoom, FrameSourceInitialZoom());
}

// A view zoom of 0, 5 or 12345 is not among the zoom levels, so the view opens at 1. The saved
// zoom of the 1:1 toggle is damaged in the same way, as otherwise the toggle could bring the bad
// value back later.
TEST_F(WorkGroupRoad, AViewZoomThatIsNoLevelOpensAtOne) {
    constexpr int kToggleActualSize = 33562;
    const std::string a = Document("a.ruv");
    Start();
    CRuvo2Doc* document = Open(a);
    ASSERT_NE(document, nullptr);
    ViewOf(*document).GetImageEditor()->SetZoom(4, nullptr, false, true, true, false);
    CFileGroup group;
    ASSERT_NO_FATAL_FAILURE(SaveGroupOfOneAndCloseAll(group));
    // The view was at 4, not 1, when it was saved, so a 1 after reopening comes from the fallback
    // and not from the file.
    ASSERT_EQ(group.m_entries[0]->m_zoom, 4);
    for (const int stored : {0, 5, 12345}) {
        SCOPED_TRACE(stored);
        const std::string damaged = dir.File("zoom" + std::to_string(stored) + ".grp");
        group.m_entries[0]->m_zoom = stored;
        group.m_entries[0]->m_savedZoom = stored;
        ASSERT_TRUE(group.Write(damaged));
        ASSERT_TRUE(frame->OpenWorkGroup(damaged, false));
        CRuvo2View& view = ViewOf(*Template().FindDocument(a));
        EXPECT_EQ(view.GetImageEditor()->GetZoom(), 1);
        // Nor does the 1:1 toggle go back to the stored zoom.
        EXPECT_EQ(view.GetSavedZoom(), 1);
        ASSERT_TRUE(frame->SendCommand(kToggleActualSize));
        EXPECT_EQ(view.GetImageEditor()->GetZoom(), 1);
        OnCloseAll(QStringLiteral("すべて破棄"));
        ASSERT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));
    }
}

TEST_F(WorkGroupRoad, TheSameFileTwiceOpensOnceUnlessOpenSameFileIsOn) {
    const std::string a = Document("a.ruv");
    Start();
    ASSERT_NE(Open(a), nullptr);
    ASSERT_TRUE(frame->SaveWorkGroup(GroupPath(), false, false));
    CFileGroup group;
    ASSERT_TRUE(CFileGroup::Read(group, GroupPath(), nullptr));
    ASSERT_EQ(group.m_entries.size(), 1u);
    // Saving one window yields one entry, so the duplicate is added by hand. It is given just the
    // path; its other fields keep their initial values.
    group.m_entries.push_back(std::make_unique<CFileGroupData>());
    group.m_entries.back()->m_path = a;
    ASSERT_TRUE(group.Write(GroupPath()));
    OnCloseAll(QStringLiteral("すべて破棄"));
    ASSERT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));

    // With the option off the second entry finds the document open and adds no window, so there is
    // 1 frame; with it on the entry opens again and there are 2. Closing at the end of each pass
    // lets the next count start from zero.
    for (const bool sameFile : {false, true}) {
        const bool kept = CRuvo2Doc::GetOpenSameFile();
        CRuvo2Doc::SetOpenSameFile(sameFile);
        ASSERT_TRUE(frame->OpenWorkGroup(GroupPath(), false));
        CRuvo2Doc::SetOpenSameFile(kept);
        EXPECT_EQ(Template().GetFrameCount(), sameFile ? 2 : 1) << sameFile;
        OnCloseAll(QStringLiteral("すべて破棄"));
        ASSERT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));
    }
}

TEST_F(WorkGroupRoad, MissingMembersAreListedAndABrokenGroupLeavesTheHistory) {
    const std::string kept = Document("kept.ruv"), gone = Document("gone.ruv", 3);
    Start();
    ASSERT_NE(Open(gone), nullptr);
    ASSERT_NE(Open(kept), nullptr);
    ASSERT_TRUE(frame->SaveWorkGroup(GroupPath(), true, false));
    ASSERT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll)) << "nothing modified: no question";
    EXPECT_TRUE(Template().GetDocuments().empty());
    std::filesystem::remove(gone);

    ASSERT_TRUE(frame->OpenWorkGroup(GroupPath(), true));
    EXPECT_EQ(Template().GetDocuments().size(), 1u);
    EXPECT_NE(Template().FindDocument(kept), nullptr);
    // One box collects the missing files, and the remaining member opens all the same; the call
    // still counts as a success.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "以下のファイルが見つかりませんでした。\n\n・" + gone + "\n");

    // Opened twice: the member that is open already is only activated.
    ASSERT_TRUE(frame->OpenWorkGroup(GroupPath(), true));
    EXPECT_EQ(Template().GetDocuments().size(), 1u);

    // Cuts the group file to 20 bytes so that it can no longer be read. The boxes are cleared
    // before the open, so the count of 1 is the error of this open alone.
    std::filesystem::resize_file(GroupPath(), 20);
    host.boxes.clear();
    EXPECT_FALSE(frame->OpenWorkGroup(GroupPath(), true));
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(frame->GetGroupHistory().GetCount(), 0);
}

// A window minimised at the quit comes back minimised, and restored it takes
// the place it had before.
TEST_F(WorkGroupRoad, TheLastRunsImagesComeBackAtStart) {
    const std::string path = Document("last.ruv"), minimised = Document("small.ruv", 2);
    Start();
    ASSERT_NE(Open(path), nullptr);
    ASSERT_NE(Open(minimised), nullptr);
    CChildFrame* child = Template().GetFrames(*Template().FindDocument(minimised)).front();
    child->showNormal();
    child->setGeometry(31, 27, 230, 140);
    child->showMinimized();
    ASSERT_TRUE(child->isMinimized());
    const std::string group = CIniFile::GetSettingsFolder() + "RestoreImage.grp";
    // Quitting writes the open images as a group in the settings folder, and the next Start, given
    // no documents, reopens them from there.
    Quit();
    EXPECT_TRUE(std::filesystem::exists(group));
    Start();
    EXPECT_NE(Template().FindDocument(path), nullptr);
    ASSERT_NE(Template().FindDocument(minimised), nullptr);
    EXPECT_EQ(Template().GetDocuments().size(), 2u);
    CChildFrame* back = Template().GetFrames(*Template().FindDocument(minimised)).front();
    EXPECT_TRUE(back->isMinimized());
    back->showNormal();
    EXPECT_EQ(back->geometry(), QRect(31, 27, 230, 140));
}

TEST_F(WorkGroupRoad, SaveAllSavesEveryModifiedImage) {
    const std::string a = Document("a.ruv"), b = Document("b.ruv", 2);
    Start();
    CRuvo2Doc* first = Open(a);
    CRuvo2Doc* second = Open(b);
    ASSERT_TRUE(first && second);
    for (CRuvo2Doc* document : {first, second}) {
        // The pixel is written straight into the layer, past the editing code, so the document has
        // to be flagged as modified by hand. The 9 then serves as a mark to look for in the file.
        document->GetData().GetPage(0)->GetLayer(0)->GetPixels()[0] = 9;
        document->SetModifiedStep(true, 1);
    }
    ASSERT_TRUE(frame->SendCommand(33555));
    EXPECT_FALSE(first->IsModified());
    EXPECT_FALSE(second->IsModified());
    CRuvo2Data reread;
    ASSERT_TRUE(CSerializerImageRuvo2().Read(b, reread, false));
    EXPECT_EQ(reread.GetPage(0)->GetLayer(0)->GetPixels()[0], 9);
}

TEST_F(WorkGroupRoad, CloseOthersNeverListsTheActiveImageAndAnUntickedOneClosesUnsaved) {
    const std::string a = Document("a.ruv"), b = Document("b.ruv", 2);
    Start();
    CRuvo2Doc* first = Open(a);
    ASSERT_NE(first, nullptr);
    first->GetData().GetPage(0)->GetLayer(0)->GetPixels()[0] = 9;
    first->SetModifiedStep(true, 1);
    CRuvo2Doc* second = Open(b);
    ASSERT_NE(second, nullptr);
    // The second document is modified too, and being opened last it is the active one. The list
    // still has one row, so it was left out for being active and not for being unmodified.
    second->SetModifiedStep(true, 1);
    OnCloseAll(QStringLiteral("保存"), [](CCloseAllDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("このウィンドウ以外を閉じる"));
        ASSERT_EQ(dialog.GetList()->count(), 1);
        EXPECT_EQ(dialog.GetList()->item(0)->text().toStdString().rfind("a.ruv", 0), 0u);
        EXPECT_TRUE(dialog.GetList()->IsChecked(0));
        // Unticked and then answered with the save button, the image is closed without being
        // written; the file is read below to prove it.
        dialog.GetList()->SetCheck(0, false);
    });
    ASSERT_TRUE(frame->SendCommand(33892));
    ASSERT_EQ(Template().GetDocuments().size(), 1u);
    EXPECT_EQ(Template().GetDocuments().front().get(), second);
    EXPECT_TRUE(host.boxes.empty());
    CRuvo2Data reread;
    ASSERT_TRUE(CSerializerImageRuvo2().Read(a, reread, false));
    EXPECT_NE(reread.GetPage(0)->GetLayer(0)->GetPixels()[0], 9) << "unticked: not saved";
}

TEST_F(WorkGroupRoad, TheSelectedImageIsPreviewedScaled) {
    Start();
    CRuvo2Data red;
    ASSERT_TRUE(red.Create(40, 20, 24, 0, 0, true));
    uint8_t* pixels = red.GetPage(0)->GetLayer(0)->GetPixels();
    // Sets the red byte of each 24-bit pixel. Rows of 40 x 3 = 120 bytes follow one another
    // without padding, so one index runs through the whole layer.
    for (int i = 0; i < 40 * 20; ++i) pixels[i * 3 + 2] = 255;  // blue, green, red
    CRuvo2Doc* document = app->OpenDocumentFromData(red, {});
    ASSERT_NE(document, nullptr);
    document->SetModifiedStep(true, 1);
    OnCloseAll(QStringLiteral("キャンセル"), [](CCloseAllDlg& dialog) {
        EXPECT_FALSE(dialog.GetPreview()->isVisible());
        dialog.GetList()->setCurrentRow(0);
        ASSERT_TRUE(dialog.GetPreview()->isVisible());
        const QImage shown = dialog.GetPreview()->pixmap().toImage();
        ASSERT_FALSE(shown.isNull());
        // A 2:1 image fits the square preview's width; the rest stays white.
        const QPoint centre(shown.width() / 2, shown.height() / 2);
        EXPECT_EQ(QColor(shown.pixel(centre)), QColor(255, 0, 0));
        // In a preview of side n the 40 x 20 image covers n / 2 rows starting near n / 4, so row 1
        // lies in the white margin above it.
        EXPECT_EQ(QColor(shown.pixel(centre.x(), 1)), QColor(Qt::white));
    });
    EXPECT_FALSE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));
    EXPECT_EQ(Template().GetDocuments().size(), 1u);
}

// Modifies one image, one capture document and the capture group document, then compares two ways
// of closing: kModeAll lists the image alone, while command 34014 lists all three.
TEST_F(WorkGroupRoad, CloseAllWithCaptureDataListsModifiedCaptureDocuments) {
    Start();
    CCaptureFrameDlg* captureFrame = CCaptureFrameDlg::GetInstance();
    CCaptureGroupFrameDlg* groupFrame = CCaptureGroupFrameDlg::GetInstance();
    ASSERT_TRUE(captureFrame && groupFrame);
    // The new document gets index 1 and is the one modified. Document 0 stays unmodified, so it
    // has no row in the dialog.
    captureFrame->GetDocuments().NewDocument();
    captureFrame->GetDocuments().GetDocument(1).AddChange(1);
    groupFrame->GetDocuments().SetMode(true);
    groupFrame->GetDocuments().GetCurrentDocument().AddChange(1);
    CRuvo2Doc* image = Open(Document("a.ruv"));
    ASSERT_NE(image, nullptr);
    image->SetModifiedStep(true, 1);

    // Modes 0 and 2 list images only.
    OnCloseAll(QStringLiteral("キャンセル"), [](CCloseAllDlg& dialog) { EXPECT_EQ(dialog.GetList()->count(), 1); });
    EXPECT_FALSE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));

    OnCloseAll(QStringLiteral("すべて破棄"), [captureFrame](CCloseAllDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("全て閉じる（キャプチャ系データ含む）"));
        ASSERT_EQ(dialog.GetList()->count(), 3);
        EXPECT_EQ(dialog.GetList()->item(1)->text().toStdString(), "Ruvo2.anm");
        dialog.GetList()->setCurrentRow(0);
        EXPECT_TRUE(dialog.GetPreview()->isVisible());
        // A capture row hides the preview and shows its document in its window.
        captureFrame->ShowDocument(0);
        // Document 0 was shown just before, so index 1 proves that selecting the row switched the
        // capture window.
        dialog.GetList()->setCurrentRow(1);
        EXPECT_FALSE(dialog.GetPreview()->isVisible());
        EXPECT_EQ(captureFrame->GetDocuments().GetCurrentIndex(), 1);
    });
    ASSERT_TRUE(frame->SendCommand(34014));
    EXPECT_TRUE(Template().GetDocuments().empty());
    // Discarding drops the added capture document and keeps the unmodified one, while the group
    // document ends up with its modified state cleared.
    EXPECT_EQ(captureFrame->GetDocuments().GetCount(), 1);
    EXPECT_FALSE(captureFrame->GetDocuments().GetDocument(0).IsModified());
    EXPECT_FALSE(groupFrame->GetDocuments().GetCurrentDocument().IsModified());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(WorkGroupRoad, CancellingAnUntitledImagesNameClosesNothing) {
    const std::string a = Document("a.ruv");
    Start();
    CRuvo2Doc* saved = Open(a);
    ASSERT_NE(saved, nullptr);
    saved->SetModifiedStep(true, 1);
    CRuvo2Data untitled;
    ASSERT_TRUE(untitled.Create(8, 8, 8, 16, 0, true));
    ASSERT_NE(app->OpenDocumentFromData(untitled, {}), nullptr);
    // Saving the untitled image asks for a file name, so a second handler is set from within the
    // first, before the save button is pressed. It rejects the name dialog through a queued call,
    // after the handler has returned.
    OnCloseAll(QStringLiteral("保存"), [this](CCloseAllDlg& dialog) {
        EXPECT_EQ(dialog.GetList()->count(), 2);
        OnModal<CImageSaveFileDlg>([](CImageSaveFileDlg& save) { QTimer::singleShot(0, &save, &QDialog::reject); });
    });
    // The images are saved before the first one is closed. So a.ruv is already written when the
    // name dialog is cancelled, and both documents are still open.
    EXPECT_FALSE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));
    EXPECT_EQ(Template().GetDocuments().size(), 2u);
    EXPECT_FALSE(saved->IsModified()) << "saved before the cancel, and stays saved";

    OnCloseAll(QStringLiteral("すべて破棄"));
    EXPECT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));
    EXPECT_TRUE(Template().GetDocuments().empty());
}

TEST(WorkGroupThumbnail, AWideWindowShrinksByBlockAverages) {
    QImage window(900, 450, QImage::Format_RGB32);
    for (int y = 0; y < 450; ++y)
        for (int x = 0; x < 900; ++x) {
            // Within each 10 x 10 block the red values average to the block's column.
            const int block = x / 10, inner = (x % 10) + (y % 10) * 10;
            // Odd positions get block + 2 and even ones block + 0, fifty of each, which averages
            // to block + 1. In column 33 that mixes 35 and 33 into 34, so a thumbnail that picked
            // single pixels instead of averaging would fail.
            window.setPixel(x, y, qRgb(block + (inner % 2 ? 1 : -1) + 1, (y / 10) * 5, 200));
        }
    const std::unique_ptr<CDibSection> thumbnail = MakeWorkGroupThumbnail(window);
    ASSERT_NE(thumbnail, nullptr);
    // 900 x 450 shrinks by 10 in both directions, so each 10 x 10 block becomes one pixel.
    ASSERT_EQ(thumbnail->GetWidth(), 90);
    ASSERT_EQ(thumbnail->GetHeight(), 45);
    EXPECT_EQ(thumbnail->GetBits(), 24);
    for (int y : {0, 17, 44})
        for (int x : {0, 33, 89}) {
            const uint8_t* bgr = thumbnail->GetRow(y) + x * 3;
            EXPECT_EQ(bgr[2], x + 1) << x << "," << y;
            EXPECT_EQ(bgr[1], y * 5);
            EXPECT_EQ(bgr[0], 200);
        }
    EXPECT_EQ(MakeWorkGroupThumbnail(QImage()), nullptr);
}

TEST(PasteIntoNewWindow, A565BitmapGivesTrueColourWithReplicatedLowBits) {
    CDibSection bitmap;
    ASSERT_TRUE(bitmap.CreateEx(2, 2, 16));
    const uint16_t pixels[2][2] = {{0xF800, 0x07E0}, {0x001F, 0x8410}};
    for (int y = 0; y < 2; ++y) std::memcpy(bitmap.GetRow(y), pixels[y], 4);
    const std::unique_ptr<CRuvo2Data> data = MakeDataFromClipboardImage(bitmap, {}, 0, 0);
    ASSERT_NE(data, nullptr);
    const CLayer* layer = data->GetPage(0)->GetLayer(0);
    ASSERT_EQ(layer->GetPixelBytes(), 12u);
    // The grey 0x8410 has red 16, green 32 and blue 16. The low bits are filled with the top ones:
    // 16 of 5 bits gives 128 + 4 = 132, and 32 of 6 bits gives 128 + 2 = 130. Plain shifting would
    // give 128, and 248 instead of 255 for full red.
    const uint8_t expected[12] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 132, 130, 132};  // blue, green, red
    EXPECT_TRUE(std::equal(expected, expected + 12, layer->GetPixels()));
}

TEST_F(WorkGroupRoad, A555ClipboardBitmapPastesAsANewTrueColourImage) {
    Start();
    // A packed 2 x 1 bitmap of 16 bits without masks: 5:5:5.
    std::vector<uint8_t> packed(40 + 4, 0);
    // The first three header fields are its size 40, the width 2 and the height 1. Bytes 12 and 14
    // are the low bytes of the planes and the bit count; the rest stays 0, which means
    // uncompressed and without masks.
    const int32_t header[3] = {40, 2, 1};
    std::memcpy(packed.data(), header, sizeof(header));
    packed[12] = 1;
    packed[14] = 16;
    // Read as 5:5:5 these are full red and full green. Read as 5:6:5, 0x7C00 would be red 15 with
    // green 32, so the wrong layout is noticed.
    const uint16_t pixels[2] = {0x7C00, 0x03E0};
    std::memcpy(packed.data() + 40, pixels, 4);
    {
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        // The clipboard takes movable global memory, and after a successful SetData the block
        // belongs to the system, so it is not freed here.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, packed.size());
        std::memcpy(GlobalLock(block), packed.data(), packed.size());
        GlobalUnlock(block);
        ASSERT_NE(clipboard.SetData(ClipboardFormatDib(), block), nullptr);
    }
    ASSERT_TRUE(frame->SendCommand(33218));
    ASSERT_EQ(Template().GetDocuments().size(), 1u);
    const CLayer* layer = Template().GetDocuments().front()->GetData().GetPage(0)->GetLayer(0);
    ASSERT_EQ(layer->GetPixelBytes(), 6u);
    const uint8_t expected[6] = {0, 0, 255, 0, 255, 0};  // blue, green, red
    EXPECT_TRUE(std::equal(expected, expected + 6, layer->GetPixels()));
}

// The copied blocks come top layer first; the new image stacks them the same
// way, so it composes to the picture that was copied. Cells of the back
// colour are transparent: each cell shows its top-most other colour.
TEST(PasteIntoNewWindow, CopiedLayersKeepTheirStack) {
    CDibSection bitmap;
    ASSERT_TRUE(bitmap.CreateEx(3, 2, 24));
    const uint32_t back = 0x000000;
    // Turns each shade into 3 bytes: 10 becomes {10, 5, 7}, while 0 gives three zeros and so
    // counts as transparent.
    auto cells = [](std::initializer_list<uint8_t> shades) {
        std::vector<uint8_t> block;
        // Shade 0 is the back colour, black.
        for (const uint8_t shade : shades)
            block.insert(block.end(), {shade, uint8_t(shade / 2), uint8_t(shade ? 7 : 0)});
        return block;
    };
    std::vector<std::vector<uint8_t>> layers = {cells({10, 0, 0, 0, 0, 0}), cells({20, 20, 0, 0, 0, 0}),
                                                cells({30, 30, 30, 30, 30, 30})};
    // Builds the visible picture from the stack: for each cell the first layer that is not black
    // wins, and -1 stands for a cell where all layers are black.
    auto compose = [](const std::vector<const uint8_t*>& topFirst, size_t cellCount) {
        std::vector<int> picture;
        for (size_t k = 0; k < cellCount; ++k) {
            int shown = -1;
            for (const uint8_t* layer : topFirst) {
                const uint8_t* c = layer + 3 * k;
                if (c[0] == 0 && c[1] == 0 && c[2] == 0) continue;
                shown = c[0] | c[1] << 8 | c[2] << 16;
                break;
            }
            picture.push_back(shown);
        }
        return picture;
    };
    const std::unique_ptr<CRuvo2Data> data = MakeDataFromClipboardImage(bitmap, layers, 0, back);
    ASSERT_NE(data, nullptr);
    const CPage* page = data->GetPage(0);
    ASSERT_EQ(page->GetLayerCount(), 3);
    EXPECT_EQ(data->GetBackColor().GetColor(24), back);
    std::vector<const uint8_t*> copied, pasted;
    for (int i = 0; i < 3; ++i) {
        copied.push_back(layers[size_t(i)].data());
        pasted.push_back(page->GetLayer(i)->GetPixels());
    }
    const std::vector<int> picture = compose(copied, 6);
    // Cell 0 comes from the top layer, cell 1 from the middle one and the other four from the
    // bottom. With the order reversed the bottom layer would cover all cells with 0x070f1e.
    ASSERT_EQ(picture, (std::vector<int>{0x07050a, 0x070a14, 0x070f1e, 0x070f1e, 0x070f1e, 0x070f1e}));
    EXPECT_EQ(compose(pasted, 6), picture);
    // One byte less than the 18 of 3 x 2 cells makes the block unusable, and the whole conversion
    // returns null instead of a partial image.
    layers[1].pop_back();
    EXPECT_EQ(MakeDataFromClipboardImage(bitmap, layers, 0, 0), nullptr) << "a block of another size";
}

TEST_F(WorkGroupRoad, TheManualOpensOnlyAsARegularFile) {
    const std::string folder = dir.File("manual") + "/";
    // A folder with the manual's name exists but is no file, so it is refused like the missing
    // path below.
    std::filesystem::create_directories(folder + "Ruvo2.chm");
    EXPECT_FALSE(OpenWithShell(folder + "Ruvo2.chm"));
    EXPECT_FALSE(OpenWithShell(dir.File("none/Ruvo2.chm")));
}

}  // namespace
