// Every display of a document's, layer's, page's or palette's name or picture
// on the real frame (the view choosers of every bar and window, the document
// window's title and tab, the capture windows' tabs, titles, rows and the
// image selector's tip) after every road that changes what it shows: a save
// under another name in each format, a rename by cell or by replacement with
// its undo and redo, a reorder and a colour change. After each the program
// runs its events and nothing else: every display shows the value now.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/CCloseAllDlg.h"
#include "app/CToolBarManager.h"
#include "app/CWindowBar.h"
#include "controls/CRuvo2StatusBar.h"
#include "capture/CCaptureBaseData.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureCellEdits.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CaptureGroupCellEdits.h"
#include "capturegroup/CaptureGroupThumbnail.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "controls/CCheckListBox2.h"
#include "controls/CChildEditDlg.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/PathFunctions.h"
#include "core/ReplaceText.h"
#include "core/ui/DialogFunctions.h"
#include "files/ui/CImageSaveFileDlg.h"
#include "layers/CLayerListRules.h"
#include "layers/CLayerPanel.h"
#include "layers/CPageListRules.h"
#include "layers/PageListCommands.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "layers/ui/CLayerPropertyDlg.h"
#include "layers/ui/CPageDlg.h"
#include "layers/ui/CPageListWnd.h"
#include "layers/ui/CPagePropertyDlg.h"
#include "palette/CPaletteListRules.h"
#include "palette/CUndoRedoColorEdit.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "palette/ui/CPaletteListWnd.h"
#include "palette/ui/CPalettePropertyDlg.h"
#include "undo/CUndoRedoList.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;
using CapturePC = CapturePartColumn;
using GroupPC = CaptureGroupPartColumn;

constexpr int kFileSaveAs = 57604, kUndo = 57643, kRedo = 57644, kViewWindowToolBar = 33331,
              kCloseAllWithCapture = 34014, kViewLayerToolBar = 33327, kViewPageToolBar = 33425, kLayerCombo = 33326,
              kPageCombo = 33424, kLayerReplaceName = 33781, kLayerProperties = 33030, kPaletteCombo = 33310,
              kPagePane = 4, kPalettePane = 5;

// The text a view chooser's field drew at its last paint.
class FieldProbe : public QObject {
public:
    // The box becomes the probe's parent, so it deletes the probe with itself. That is why the
    // test never deletes its probes, and why the reference to the box cannot outlive the box.
    explicit FieldProbe(CViewComboBox& box) : QObject(&box), m_box(box) { box.installEventFilter(this); }
    int paints = 0;
    QString drawn;

protected:
    // The filter sees the paint event before the box handles it and notes the label of the current
    // entry at that moment. A name that changes without a repaint therefore leaves the old text in
    // drawn, which is how a stale field is found.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            drawn = m_box.LabelOfEntry(m_box.currentIndex());
        }
        // False lets the event go on to the box; true would swallow it and the field would not be
        // painted at all.
        return false;
    }

private:
    CViewComboBox& m_box;
};

// Answers the name replacements with one pair of texts.
class ScriptedReplace : public IReplaceTextRequest {
public:
    // Returning true stands for the user's OK. Both texts are overwritten, so whatever the program
    // offers as the first suggestion plays no part.
    bool RequestReplaceText(const std::string&, std::string& search, std::string& replace) override {
        search = from;
        replace = to;
        return true;
    }
    std::string from, to;
};

// A list's picture against a fresh drawing of the same rows.
bool ShowsItsData(CCustomListWnd& list) {
    // The copy has to be taken before Refresh(), which redraws the picture it is compared with.
    // Refresh() also brings the list up to date, so when several displays look at the same list, a
    // stale picture is reported by the first of them in a round, and the later ones compare a
    // fresh one.
    const QImage shown = list.DisplayDib().copy();
    list.Refresh();
    return !shown.isNull() && shown == list.DisplayDib();
}

class NamesFollowChanges : public AppFrameTest {
protected:
    // A document of two pages and two palettes with its layer, page and
    // palette-frame panels, a part taken in from it in the capture window and
    // a part of the capture-group window's image bound to it.
    void Open() {
        // An ASSERT inside a called function returns from that function only. The wrapper passes
        // the failure on, so Open() does not continue with a null window.
        ASSERT_NO_FATAL_FAILURE(StartWith({Document("named.ruv")}, window));
        for (int id : {int(CLayerDlg::ID_VIEW_LAYER), int(CPageDlg::ID_VIEW_PAGE), int(CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME)})
            ASSERT_TRUE(frame->SendCommand(id));
        ASSERT_TRUE(frame->SendCommand(PageCommandId::kAdd));
        ASSERT_TRUE(frame->SendCommand(33289));
        // Two pages and two palettes are the least that a reorder can be seen with: inverting the
        // order moves element 0 to place 1 and brings another one to place 0.
        ASSERT_EQ(Data().GetPageCount(), 2);
        ASSERT_EQ(Data().GetPaletteCount(), 2);

        capture = frame->GetCaptureFrameDlg();
        ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return capture->IsOnScreen(); }));
        capture->resize(1400, 400);
        // The first page is made the current one before anything is taken in, and the next line
        // checks it, so that sourcePage really is the page the capture part gets its pixels from.
        ASSERT_TRUE(frame->SendCommand(PageCommandId::kEditFirst));
        ASSERT_EQ(Data().GetCurrentPage(), Data().GetPage(0));
        sourcePage = Data().GetPage(0);
        ASSERT_TRUE(capture->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
        // Taking in works through a tool of the document window. The drag must wait until that
        // tool is active, or another tool would receive it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetView().GetTool()->GetToolIndex() == kToolCaptureFrame; }));
        DragCells(*window, {2, 3}, {9, 7});
        ASSERT_EQ(CaptureParts().GetItemCount(), 1);
        sourcePalette = Data().GetPalette(0);
        // The part is tied to the palette by its number, not by its place. After the palettes are
        // reordered it still has to show sourcePalette's name, wherever that palette now stands.
        CapturePart().m_paletteLink.Set(sourcePalette->GetNumber(), 0);

        group = CCaptureGroupFrameDlg::GetInstance();
        ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return group->IsOnScreen(); }));
        group->resize(1200, 400);
        CViewComboBox& selector = *group->GetSourceSelector();
        selector.setCurrentIndex(1);
        // setCurrentIndex() alone does not emit activated(), so the signal is sent by hand as for
        // a user's choice. The check two lines below confirms that entry 1 was the document's
        // view.
        emit selector.activated(1);
        CCaptureGroupGroupData& groups = *group->GetDocuments().GetCurrentGroupData();
        ASSERT_EQ(groups.GetSourceView(), &window->GetView());
        if (groups.GetGroupCount() == 0) groups.AddGroup();
        groups.SelectGroup(0, false);
        auto* part = new CCaptureGroupPart;
        part->m_srcRect = CRect(0, 0, 4, 4);
        // The group part keeps places, not objects: page 0 and palette 0. When the pages are
        // inverted it must show the name of the page that is now first, while the capture part
        // above stays with sourcePage. The two windows thus cover both ways of referring to a
        // page.
        part->m_pageIndex = 0;
        part->m_paletteIndex = 0;
        groups.GetGroup(0)->AppendPart(part);
        // The part and the palette link were written straight into the data, with no command that
        // would tell the windows, so both are refreshed by hand. From here on the test relies on
        // the program to do this.
        group->RefreshAll();
        capture->RefreshAll();
        QApplication::processEvents();
        ASSERT_EQ(GroupParts().GetItemCount(), 1);
    }
    CRuvo2Data& Data() { return window->GetView().GetData(); }
    CRuvo2Doc& Doc() { return window->GetView().GetDocument(); }
    CCaptureCustomListWnd& CaptureParts() { return capture->GetList(CaptureListKind::part); }
    CCapturePart& CapturePart() { return *capture->GetCurrentData().GetPattern(0)->GetFrame(0)->GetPart(0); }
    CCaptureGroupListWnd& GroupParts() { return group->GetList(CaptureGroupListKind::part); }

    // Every view chooser of the program on screen, its field on the view.
    std::vector<CViewComboBox*> ShownChoosers() {
        std::vector<CViewComboBox*> boxes;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* box = qobject_cast<CViewComboBox*>(widget); box && box->isVisible()) {
                for (int entry = 0; entry < box->count(); ++entry)
                    if (box->ViewOfEntry(entry) == &window->GetView()) {
                        // Signals are blocked while the entry is set, because the box is only
                        // being pointed at the view to watch its text. Listeners must not take
                        // this for a user's choice and switch what their window shows.
                        const QSignalBlocker quiet(box);
                        box->setCurrentIndex(entry);
                    }
                boxes.push_back(box);
            }
        return boxes;
    }

    // A save under another name through the program's own dialog.
    void SaveAs(const std::string& name) {
        // The handler is put in place before the command that opens the dialog, since a modal
        // dialog keeps the caller waiting until something answers it. The name is captured by
        // value for use when the dialog appears.
        OnModal<CImageSaveFileDlg>([this, name](CImageSaveFileDlg& dialog) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.IsStarted(); }, 10000));
            dialog.VisitTypedPath(dir.File(""));
            // The file type is looked up from the extension of the name, so "renamed.gif" is
            // enough to choose the format and the roads below need to pass nothing but a name.
            dialog.SelectType(dialog.FindTypeOfExtension(name));
            dialog.GetNameEdit()->setText(QString::fromStdString(name));
            QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK)), Qt::LeftButton);
        });
        ASSERT_TRUE(frame->SendCommand(kFileSaveAs));
        // The document's path is the sign that the save went through. Waiting for it keeps the
        // displays from being checked while the old name is still in force.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Doc().GetPathName() == dir.File(name); }, 10000));
    }
    // A name typed into the row's name cell of a panel's list, as the user
    // does: a click on the cell, the first letter opens the cell's editor,
    // which takes the rest, Enter.
    static void RenameByCell(CCustomListWnd& list, int row, int column, const char* name) {
        CRect r;
        ASSERT_TRUE(list.GetCellRect(r, row, column));
        // The click lands in the middle of the cell, away from borders where a press could mean
        // something else.
        QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        // The column is set directly as well, so the letter typed next opens the editor on this
        // column whatever the click made current.
        list.m_currentColumn = column;
        QApplication::processEvents();
        list.setFocus();
        const QString typed = QString::fromUtf8(name);
        // The typing is split because the receiver changes halfway: for "outline" the list gets
        // "o", which opens the editor, and the editor gets "utline" and Enter. The check between
        // them stops the helper if no editor came up.
        QTest::keyClicks(&list, typed.left(1));
        ASSERT_NE(list.PopupEdit(), nullptr);
        QTest::keyClicks(list.PopupEdit()->Edit(), typed.mid(1));
        QTest::keyClick(list.PopupEdit()->Edit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // A name typed into the single property dialog's name field, then OK.
    template <class Dialog>
    void RenameByDialog(const std::function<bool()>& open, const char* field, const char* name) {
        bool seen = false;
        OnModal<Dialog>([&seen, field, name](Dialog& dialog) {
            seen = true;
            // The field is found by its object name. The keyword template is needed because Dialog
            // is a template parameter here, and without it the compiler would read the angle
            // bracket as a comparison.
            auto* edit = dialog.template findChild<QLineEdit*>(QString::fromLatin1(field));
            ASSERT_NE(edit, nullptr) << field;
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromUtf8(name));
            dialog.accept();
        });
        ASSERT_TRUE(open());
        // Both conditions are needed: seen proves that a dialog of the expected type came up and
        // was answered, and no active modal widget means that it has closed again. The handler
        // writes to the local variable seen, so the helper waits for it before returning.
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen && !QApplication::activeModalWidget(); }));
    }
    void Replace(int command, const char* from, const char* to) {
        replace.from = from;
        replace.to = to;
        // The scripted request takes the place of the one in force for the length of this one
        // command, and the earlier one is put back afterwards so that later replacements are not
        // answered with these texts.
        IReplaceTextRequest* previous = SetReplaceTextRequest(&replace);
        ASSERT_TRUE(frame->SendCommand(command));
        SetReplaceTextRequest(previous);
    }

    CRuvo2ViewWnd* window = nullptr;
    CCaptureFrameDlg* capture = nullptr;
    CCaptureGroupFrameDlg* group = nullptr;
    ScriptedReplace replace;
    const CPage* sourcePage = nullptr;  // the page the capture part took its pixels from
    const CRuvo2Palette* sourcePalette = nullptr;  // the capture part's palette, linked by its number
};

// The test is a table of displays crossed with a table of roads. Each display is a function that
// returns an empty text when it agrees with the data and a description of the difference
// otherwise. The expected values are read at the moment of the check, so the same function serves
// before and after a rename, an undo or a reorder.
TEST_F(NamesFollowChanges, EveryDisplayShowsTheValueAfterEveryRoad) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // The window tool bar (its view chooser) shown from the View menu.
    ASSERT_TRUE(frame->SendCommand(kViewWindowToolBar));
    QApplication::processEvents();
    // The choosers are collected once, after the window bar is shown, and each is left on the
    // document's view. The probes are attached afterwards and get their first text from paints
    // that follow.
    const std::vector<CViewComboBox*> choosers = ShownChoosers();
    ASSERT_GE(choosers.size(), 2u) << "the tool bar's and the capture-group window's at least";
    std::map<CViewComboBox*, FieldProbe*> probes;
    for (CViewComboBox* box : choosers) probes[box] = new FieldProbe(*box);
    QApplication::processEvents();

    const auto name = [&] { return QString::fromStdString(Doc().GetDisplayName()); };
    // The layer is reached through sourcePage, so it is the same layer wherever the page stands.
    // The page and palette lookups beside it go by place and give whichever element is there now.
    const auto layer = [&] { return QString::fromStdString(sourcePage->GetLayer(0)->GetName()); };
    const auto page = [&](int i) { return QString::fromStdString(Data().GetPage(i)->GetName()); };
    const auto palette = [&] { return QString::fromStdString(Data().GetPalette(0)->GetName()); };

    // What each display shows, as drawn, against the registry now; an empty text when it agrees.
    struct Display {
        const char* name;
        std::function<QString()> wrong;
    };
    const auto differ = [](const QString& shown, const QString& now) {
        return shown == now ? QString() : QStringLiteral("shows \"%1\", now \"%2\"").arg(shown, now);
    };
    std::vector<Display> displays;
    QString nameBefore;
    for (CViewComboBox* box : choosers)
        displays.push_back({"a view chooser's field", [&, box] {
                                FieldProbe& probe = *probes[box];
                                // With no paint during the road the field can only be stale if the
                                // name changed, so a road that leaves the name alone may pass
                                // without a repaint. When the name did change, this message tells
                                // a missing repaint from a repaint with the wrong text.
                                if (probe.paints == 0 && name() != nameBefore)
                                    return QStringLiteral("not drawn again (%1)").arg(box->objectName());
                                return differ(probe.drawn, name());
                            }});
    displays.push_back({"the document window's title",
                        [&] { return differ(window->windowTitle().section(' ', 0, 0), name()); }});
    displays.push_back({"the window bar's tab", [&] {
                            CWindowBar* bar = frame->GetWindowBar();
                            const int tab = bar->FindTab(window->GetView());
                            return differ(bar->GetTabCtrl()->tabText(tab).section(' ', 0, 0), name());
                        }});
    const auto captureCell = [&](CapturePC column, std::function<QString()> now) {
        // The column and the function are copied into the returned lambda because they are
        // parameters that are gone once captureCell returns. The rest is captured by reference and
        // lives until the end of the test.
        return [&, column, now] {
            // The picture is compared before the text: GetCellText() may already give the new name
            // while the pixels on screen still show the old one.
            if (!ShowsItsData(CaptureParts())) return QStringLiteral("rows not drawn again");
            return differ(CaptureParts().GetCellText(0, int(column)), now());
        };
    };
    displays.push_back({"the capture part's 元画像", captureCell(CapturePC::sourceView, name)});
    // The expected name comes from the page object. After the pages are inverted sourcePage stands
    // at place 1, and this cell must still show its name.
    displays.push_back({"the capture part's 元ページ", captureCell(CapturePC::sourcePage, [&] {
                            return QString::fromStdString(sourcePage->GetName());
                        })});
    displays.push_back({"the capture part's 元レイヤ", captureCell(CapturePC::sourceLayer, layer)});
    displays.push_back({"the capture part's パレット", captureCell(CapturePC::palette, [&] {
                            return QString::fromStdString(sourcePalette->GetName());
                        })});
    const auto groupCell = [&](GroupPC column, std::function<QString()> now) {
        return [&, column, now] {
            if (!ShowsItsData(GroupParts())) return QStringLiteral("rows not drawn again");
            return differ(GroupParts().GetCellText(0, int(column)), now());
        };
    };
    // Here the expected text is the place and the name found there, such as "0: opening". After
    // the pages are inverted the same cell must show the name of the other page, although the part
    // itself was not touched.
    displays.push_back({"the group part's 元ページ", groupCell(GroupPC::sourcePage, [&] { return "0: " + page(0); })});
    displays.push_back({"the group part's パレット", groupCell(GroupPC::palette, [&] { return "0: " + palette(); })});
    // The part's picture as the list keeps it against one built from the image now.
    displays.push_back({"the group part's picture", [&] {
                            CCaptureGroupGroupData& groups = *group->GetDocuments().GetCurrentGroupData();
                            CCaptureGroupPart& part = *groups.GetGroup(0)->GetPart(0);
                            const CCaptureGroupThumbnail* shown = part.GetThumbnail(groups, 0);
                            // A second picture is built from the current image and compared with
                            // the kept one by its pixels. This catches a kept picture that
                            // outlived a change of the colours or of the page order, which no
                            // comparison of names would show.
                            const auto now = BuildCaptureGroupThumbnail(groups, {&part});
                            if (!shown || !now) return QStringLiteral("no picture");
                            return shown->pixels == now->pixels ? QString() : QStringLiteral("an old picture");
                        }});
    // The tip is expected to hold the full path, with the display name in its place as long as the
    // document has no path.
    displays.push_back({"the image selector's tip", [&] {
                            return differ(group->GetSourceSelector()->toolTip(),
                                          QString::fromStdString(Doc().GetPathName().empty()
                                                                     ? Doc().GetDisplayName()
                                                                     : Doc().GetPathName()));
                        }});

    CLayerListWnd& layers = frame->GetLayerDlg()->GetList();
    CPageListWnd& pages = CPageDlg::GetInstance()->GetList();
    CPaletteListWnd& palettes = CPaletteFrameDlg::GetInstance()->GetList();
    // The base class pointers let one check serve the three panels. They share one label in a
    // failure message, so the road's name in the trace has to help tell them apart.
    for (CCustomListWnd* list : std::initializer_list<CCustomListWnd*>{&layers, &pages, &palettes})
        displays.push_back({"a panel's rows", [list] {
                                return ShowsItsData(*list) ? QString() : QStringLiteral("rows not drawn again");
                            }});
    displays.push_back({"the palette panel's caption", [&] {
                            const QString caption = CPaletteDlg::GetInstance()->windowTitle();
                            const QString now = QString::fromStdString(Data().GetCurrentPalette()->GetName());
                            // The name is looked for together with the text around it, " - "
                            // before and " [" after. A name that is merely part of the one shown,
                            // like "war" in "warm", is not accepted.
                            return caption.contains(" - " + now + " [") ? QString() : caption + " for " + now;
                        }});
    displays.push_back({"the palette panel's tabs", [&] {
                            const QTabBar& tabs = CPaletteDlg::GetInstance()->GetPaletteTabs();
                            // The tabs are compared place by place with the palettes, so a reorder
                            // that leaves the old sequence of tabs is found even though no name
                            // has changed.
                            for (int i = 0; i < Data().GetPaletteCount(); ++i)
                                if (tabs.tabText(i) != QString::fromStdString(Data().GetPalette(i)->GetName()))
                                    return QStringLiteral("tab %1 \"%2\"").arg(i).arg(tabs.tabText(i));
                            return QString();
                        }});
    // The main frame's panes of the current page and palette ("1/2, name").
    const auto pane = [&](int slot, std::function<std::string()> now) {
        return [&, slot, now] {
            const std::string shown = frame->GetStatusBar()->GetPaneText(slot);
            // The comma and space belong to the comparison: "1/2, opening" agrees with "opening"
            // but not with "pening". The number in front is not compared.
            return shown.ends_with(", " + now()) ? QString() : QString::fromStdString(shown + " for " + now());
        };
    };
    displays.push_back({"the status bar's page pane", pane(kPagePane, [&] { return Data().GetCurrentPage()->GetName(); })});
    displays.push_back(
        {"the status bar's palette pane", pane(kPalettePane, [&] { return Data().GetCurrentPalette()->GetName(); })});
    // The element choosers of the layer and page bars, shown from the View menu.
    for (int bar : {kViewLayerToolBar, kViewPageToolBar}) ASSERT_TRUE(frame->SendCommand(bar));
    QApplication::processEvents();
    const auto barItems = [&](int combo, int count, std::function<QString(int)> now) {
        // Everything is captured by value here, since combo, count and now are parameters of
        // barItems and the returned function is called long after it has returned.
        return [combo, count, now] {
            const auto boxes = CToolBarManager::Get().GetComboList(combo);
            if (boxes.empty()) return QStringLiteral("no chooser");
            // One command id can have several choosers, so each is checked. The guarded pointer
            // turns null when its box is deleted, and the loop condition then skips that box.
            for (const QPointer<QComboBox>& box : boxes)
                for (int i = 0; box && i < count; ++i)
                    if (box->itemText(i) != now(i)) return QStringLiteral("item %1 \"%2\"").arg(i).arg(box->itemText(i));
            return QString();
        };
    };
    // The layer bar shows the edit page's layers.
    displays.push_back({"the layer bar's chooser", barItems(kLayerCombo, 1, [&](int) {
                            return QString::fromStdString(Data().GetCurrentPage()->GetLayer(0)->GetName());
                        })});
    // The first two items are compared with whatever pages stand at places 0 and 1 at the time.
    // During the road that adds a page there are three, and the third item is not compared.
    displays.push_back({"the page bar's chooser", barItems(kPageCombo, 2, page)});
    displays.push_back({"the palette bar's chooser", barItems(kPaletteCombo, 2, [&](int i) {
                            return QString::fromStdString(Data().GetPalette(i)->GetName());
                        })});
    const auto command = [&](int id) { return [&, id] { ASSERT_TRUE(frame->SendCommand(id)); }; };
    struct Road {
        const char* name;
        std::function<void()> run;
    };
    // The roads run in this order on one document and each starts from what the previous one left.
    // The layer, for instance, goes to "outline", is undone and redone, becomes "inline" by
    // replacing "out" with "in", returns to "outline", becomes "shape" and returns again. A road
    // that is moved, or an undo that is left out, changes the start of the ones after it.
    const std::vector<Road> roads = {
        {"save as ruv", [&] { SaveAs("renamed.ruv"); }},
        {"save as png", [&] { SaveAs("renamed.png"); }},
        {"save as bmp", [&] { SaveAs("renamed.bmp"); }},
        {"save as gif", [&] { SaveAs("renamed.gif"); }},
        {"layer renamed by cell",
         [&] {
             RenameByCell(layers, 0, LayerListColumn::kName, "outline");
             ASSERT_EQ(layer(), QStringLiteral("outline"));
         }},
        {"its undo", command(kUndo)},
        {"its redo", command(kRedo)},
        {"layer names replaced",
         [&] {
             Replace(kLayerReplaceName, "out", "in");
             ASSERT_EQ(layer(), QStringLiteral("inline"));
         }},
        {"its undo", command(kUndo)},
        {"layer renamed by dialog",
         [&] {
             RenameByDialog<CLayerPropertySingleDlg>([&] { return frame->SendCommand(kLayerProperties); }, "edit1094",
                                                     "shape");
             ASSERT_EQ(layer(), QStringLiteral("shape"));
         }},
        {"its undo", command(kUndo)},
        {"page renamed by cell",
         [&] {
             RenameByCell(pages, 0, PageListColumn::kName, "opening");
             ASSERT_EQ(sourcePage->GetName(), "opening");
         }},
        {"its undo", command(kUndo)},
        {"its redo", command(kRedo)},
        {"page names replaced",
         [&] {
             Replace(CPageDlg::ID_REPLACE_NAME, "open", "clos");
             ASSERT_EQ(sourcePage->GetName(), "closing");
         }},
        {"its undo", command(kUndo)},
        {"page renamed by dialog",
         [&] {
             RenameByDialog<CPagePropertySingleDlg>(
                 [&] { return CPageDlg::GetInstance()->OnCommand(CPageDlg::ID_PROPERTIES); }, "edit1094", "middle");
             ASSERT_EQ(sourcePage->GetName(), "middle");
         }},
        {"its undo", command(kUndo)},
        {"a page added", command(PageCommandId::kAdd)},
        {"its undo", command(kUndo)},
        {"pages reordered",
         [&] {
             // The sort command follows a selection of all pages. With two pages the inversion
             // swaps them, and the check proves that sourcePage moved from place 0 to place 1, so
             // the displays really had something to follow.
             ASSERT_TRUE(frame->SendCommand(PageCommandId::kSelectAll));
             ASSERT_TRUE(frame->SendCommand(PageCommandId::kSortInvert));
             ASSERT_EQ(Data().GetPage(1), sourcePage);
         }},
        {"its undo", command(kUndo)},
        {"palette renamed by cell",
         [&] {
             RenameByCell(palettes, 0, PaletteListColumn::kName, "cool");
             ASSERT_EQ(palette(), QStringLiteral("cool"));
         }},
        {"its undo", command(kUndo)},
        {"its redo", command(kRedo)},
        {"palette renamed by dialog",
         [&] {
             RenameByDialog<CPalettePropertySingleDlg>(
                 [&] { return CPaletteFrameDlg::GetInstance()->OnCommand(CPaletteFrameDlg::ID_PROPERTIES); },
                 "edit1094", "warm");
             ASSERT_EQ(palette(), QStringLiteral("warm"));
         }},
        {"its undo", command(kUndo)},
        {"palettes reordered",
         [&] {
             // The pointer is taken before the sort, since GetPalette(0) returns the other palette
             // afterwards.
             const CRuvo2Palette* first = Data().GetPalette(0);
             CPaletteFrameDlg& frameList = *CPaletteFrameDlg::GetInstance();
             ASSERT_TRUE(frameList.OnCommand(CPaletteListRules::kSelectAll));
             ASSERT_TRUE(frameList.OnCommand(CPaletteListRules::kSortInvert));
             ASSERT_EQ(Data().GetPalette(1), first);
         }},
        {"its undo", command(kUndo)},
        {"a colour changed",
         [&] {
             const uint8_t bgr[3] = {1, 2, 250};
             // The change goes straight into the view's undo list instead of through a menu
             // command. It becomes the newest step there, which the next road takes back with the
             // ordinary Undo.
             ASSERT_TRUE(window->GetView().GetUndoRedoList().Execute(
                 std::make_unique<CUndoRedoColorChange>(10, bgr, &window->GetView()), true));
         }},
        {"its undo", command(kUndo)},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // The counters are set to zero and the name is noted just before each road, so a paint
        // from an earlier road cannot pass for a reaction to this one.
        for (auto& [box, probe] : probes) probe->paints = 0;
        nameBefore = name();
        // A road that fails ends the test, because the ones after it rely on its result. The
        // displays below use EXPECT instead, so one run names every display that is wrong after
        // the road.
        ASSERT_NO_FATAL_FAILURE(road.run());
        // This single pass through the event queue is the whole allowance: a display that would
        // need a further refresh, a click or a wait counts as wrong.
        QApplication::processEvents();
        for (const Display& display : displays) EXPECT_EQ(display.wrong().toStdString(), "") << display.name;
    }
    // "outline" is what remains once the replacement and the dialog's "shape" have both been
    // undone. It also shows that the page, palette and colour roads did not undo a step too many.
    EXPECT_EQ(sourcePage->GetLayer(0)->GetName(), "outline") << "the replacement was undone";
    EXPECT_EQ(Doc().GetDisplayName(), "renamed.gif");
    host.boxes.clear();
    // The choosers, panels and windows captured by the displays belong to the program, so none of
    // the check functions may be called after this point.
    app.reset();
}

// The close-all dialog's OK saves a capture document, then a later row (a
// capture-group document whose folder is gone) fails and the program goes
// on: the saved document's tab and the window's title lose the mark at once,
// the failed one keeps it.
TEST_F(NamesFollowChanges, ASaveByTheCloseAllDialogShowsOnTheTabWhenALaterRowFails) {
    ASSERT_NO_FATAL_FAILURE(Start());
    capture = frame->GetCaptureFrameDlg();
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    group = CCaptureGroupFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture->IsOnScreen() && group->IsOnScreen(); }));
    CCaptureData& saved = capture->GetCurrentData();
    saved.SetPath(dir.File("kept.anm"));
    saved.SetName("kept.anm");
    // AddChange() gives the document its modified mark without a real edit, which is enough for it
    // to be listed for saving.
    saved.AddChange(1);
    capture->RefreshAll();
    CCaptureBaseData& failing = group->GetDocuments().GetCurrentDocument();
    // The folder "gone" is never created in the test's directory, so writing this file is bound to
    // fail while the path itself looks ordinary.
    failing.SetPath(dir.File("gone/never.cgg"));
    failing.SetName("never.cgg");
    failing.AddChange(1);
    group->RefreshAll();
    QApplication::processEvents();
    // The mark is checked before the save. Without this the later check for a tab without a mark
    // could pass on a tab that had never shown one.
    ASSERT_EQ(capture->GetTabBar().tabText(0), QStringLiteral("kept.anm *"));

    OnModal<CCloseAllDlg>([](CCloseAllDlg& dialog) {
        // Two rows mean that both changed documents are offered. With one missing, the case of a
        // success followed by a failure would not arise.
        ASSERT_EQ(dialog.GetList()->count(), 2);
        QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK)), Qt::LeftButton);
    });
    ASSERT_TRUE(frame->SendCommand(kCloseAllWithCapture));
    QApplication::processEvents();
    ASSERT_TRUE(std::filesystem::exists(dir.File("kept.anm")));
    // The data and the displays are checked apart: first that the document itself is no longer
    // modified, then that the tab and the title say so. A failure in the second group alone points
    // to a missing refresh after the dialog stopped early.
    EXPECT_FALSE(saved.IsModified());
    EXPECT_EQ(capture->GetTabBar().tabText(0), QStringLiteral("kept.anm"));
    EXPECT_EQ(capture->windowTitle(), QString::fromUtf8("キャプチャフレーム - kept.anm"));
    EXPECT_TRUE(failing.IsModified());
    EXPECT_EQ(group->GetDocumentTabs().tabText(0), QStringLiteral("never.cgg *"));
    EXPECT_TRUE(capture->IsOnScreen()) << "the program goes on";
    host.boxes.clear();
    // The failed document still carries its mark, as the test has just confirmed. It is cleared so
    // that the program does not meet a modified document while it is taken down.
    failing.ClearModified();
    app.reset();
}

}  // namespace
