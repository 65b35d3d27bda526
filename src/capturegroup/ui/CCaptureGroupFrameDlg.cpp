/*
 * Runs the window that edits capture-group documents in two modes: groups with their parts, or the
 * frames of a sequence. m_documents holds the documents and runs the commands, three list windows
 * show its data, and this class connects them and places the widgets. Edits go into m_documents
 * through ExecuteCommand; the callbacks installed in the constructor lead back to RefreshAll,
 * RefreshSummary and OnModeShown, which bring lists, bars and the destination window up to date.
 * Tabs set by code have their signals blocked, so that they are not taken for a user's choice.
 */
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "capture/CCaptureCommand.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CaptureArrays.h"
#include "capture/CaptureListCommands.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capturegroup/CCaptureGroupCommandChangeDestPositionBase.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ui/CCaptureGroupFrameDestDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDlgExports.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "controls/CCellEditRouter.h"
#include "controls/CCommandImageList.h"
#include "controls/CHistroyComboBox.h"
#include "controls/CRuvo2StatusBar.h"
#include "controls/CRuvo2TabCtrl.h"
#include "core/CIniFile.h"
#include "core/ChangeNotifications.h"
#include "core/DelayUnit.h"
#include "platform/CCmdUI.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CViewComboBox.h"

namespace {

CCaptureGroupFrameDlg* g_instance = nullptr;
constexpr char kSettingsFile[] = "FloatWnd\\CaptureGroupFrame.ini";
constexpr char kSection[] = "General";
constexpr char kRecentSection[] = "FileHistroy";
constexpr int kSplitterSize = 3;
constexpr int kTabDropMessage = 0x8003;  // WM_APP+3
// The status bar's sums pane: its string and its width at 96 DPI.
constexpr int kSummaryPane = 223, kSummaryPaneWidth = 160;
// The mode tabs' pictures in the tool-bar image list.
constexpr int kGroupModeImage = 195, kSequenceModeImage = 196;

const std::vector<PanelKey> kKeyTable = {
    {Qt::Key_N, Qt::ControlModifier, 33705},
    {Qt::Key_O, Qt::ControlModifier, 33706},
    {Qt::Key_S, Qt::ControlModifier, 33708},
    {Qt::Key_Z, Qt::ControlModifier, 33791},
    {Qt::Key_Y, Qt::ControlModifier, 33792},
    {Qt::Key_A, Qt::ControlModifier, 33810},
    {Qt::Key_Insert, Qt::NoModifier, 33922},
    {Qt::Key_F5, Qt::NoModifier, 33806},
    {Qt::Key_F3, Qt::NoModifier, 33923},
    {Qt::Key_F3, Qt::ShiftModifier, 33924},
    {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 33709},
    {Qt::Key_X, Qt::ControlModifier, 33793},
    {Qt::Key_C, Qt::ControlModifier, 33794},
    {Qt::Key_V, Qt::ControlModifier, 33795},
    {Qt::Key_Delete, Qt::NoModifier, 33796},
    {Qt::Key_H, Qt::ControlModifier, 33993},
    {Qt::Key_J, Qt::ControlModifier, 33994},
    {Qt::Key_R, Qt::ControlModifier, 33996},
    {Qt::Key_L, Qt::ControlModifier, 33995},
};

QFrame* MakeLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

CCaptureGroupFrameDlg* CCaptureGroupFrameDlg::GetInstance() { return g_instance; }

CCaptureGroupFrameDlg::CCaptureGroupFrameDlg(QWidget* parent) : CFloatingWnd(348, parent) {
    setWindowTitle(QString::fromUtf8("キャプチャグループフレーム"));
    setAcceptDrops(true);
    SetOwnKeys(kKeyTable);
    if (IFloatingWndHost* host = GetHost()) m_menuBar = host->CreateMenuBar(*this, ID_MENU);
    SetMenuLists({{ID_RECENT_FIRST, CFileHistory::kMaxEntries,
                   [this] { return m_documents.GetRecentFiles().GetMenuItemCount(); }}});
    m_toolBar = MakeToolBar({33705, 33706, 33707, 33708, 34012, 0, 33791, 33792, 0, ID_SHOW_DEST});
    // Each bar is made only if the one before it exists, so after one failure the later ones stay
    // null. The layout code therefore tests each pointer by itself.
    m_groupBar = m_toolBar ? MakeToolBar({33922, 33806, 0, 33925, 33801, 0, 33979}) : nullptr;
    m_searchBar = m_groupBar ? MakeToolBar({ID_FIND_NEXT, ID_FIND_PREV}) : nullptr;
    m_sequenceBar = m_searchBar ? MakeToolBar({33922, 33806, 0, 33883}) : nullptr;
    CreateSourceSelector();
    m_line1361 = MakeLine(this);
    m_line1362 = MakeLine(this);
    m_line1363 = MakeLine(this);
    m_modeTabs = new CRuvo2TabCtrl(this);
    m_modeTabs->setObjectName(QStringLiteral("tab1447"));
    m_modeTabs->setDrawBase(false);
    m_modeTabs->setExpanding(false);
    m_modeTabs->addTab(GetCommandImageList().GetIcon(kGroupModeImage), QString::fromUtf8("グループ"));
    m_modeTabs->addTab(GetCommandImageList().GetIcon(kSequenceModeImage), QString::fromUtf8("シーケンス"));
    // The icons were fetched once above, so the callback fetches both again when the image list
    // calls it. It holds the tab control and not the window.
    GetCommandImageList().Subscribe(m_modeTabs, [tabs = m_modeTabs] {
        tabs->setTabIcon(0, GetCommandImageList().GetIcon(kGroupModeImage));
        tabs->setTabIcon(1, GetCommandImageList().GetIcon(kSequenceModeImage));
    });
    m_tabs = new CDragTabCtrl(this);
    m_tabs->setObjectName(QStringLiteral("tab1041"));
    m_tabs->SetDropMessage(kTabDropMessage);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    for (QWidget* mover : std::initializer_list<QWidget*>{m_modeTabs, m_tabs})
        CCellEditRouter::MarkWheelMovesLists(*mover, CCellEditRouter::WheelReach::window);
    CreateSearchBox();
    m_status = new CRuvo2StatusBar(this);
    m_status->setObjectName(QStringLiteral("statusBar"));
    m_status->setSizeGripEnabled(false);
    m_status->CreateWithPanes({{0, -1, -1}, {kSummaryPane, kSummaryPaneWidth, -1}});

    m_groupList = new CCaptureGroupListWnd(m_documents, CaptureGroupListKind::group, this);
    m_partList = new CCaptureGroupListWnd(m_documents, CaptureGroupListKind::part, this);
    m_frameList = new CCaptureGroupListWnd(m_documents, CaptureGroupListKind::frame, this);
    for (CCaptureGroupListWnd* list : {m_groupList, m_partList, m_frameList}) {
        const bool frameList = list == m_frameList;
        // A list may draw only while the window is on screen and its own mode is shown: the
        // comparison is true for the frame list in sequence mode and for the other two in group
        // mode.
        list->SetCanDraw([this, frameList] { return IsOnScreen() && frameList == m_documents.IsSequenceShown(); });
        list->SetIsActive([this](CaptureGroupListKind kind) {
            // The frame list has no rival in its mode and always counts as active. Of the other
            // two, m_groupListActive names one: when it is false the part list gives false ==
            // false, so true, and the group list gives false.
            return kind == CaptureGroupListKind::frame || (kind == CaptureGroupListKind::group) == m_groupListActive;
        });
        list->SetSelectionChanged([this](CaptureGroupListKind kind) { OnListChanged(kind); });
        list->SetCurrentChanged([this] { OnCurrentChanged(); });
        list->SetRunCommand([this](std::unique_ptr<CCaptureCommand> command, bool showError) {
            return ExecuteCommand(std::move(command), showError);
        });
        list->SetShowGroup([this](int group) { ShowGroup(group); });
        list->SetTrackMenu([this](int subMenu) { TrackContextMenu(subMenu); });
        list->SetValueKeyMode([this] { return m_arrowKeyEdit; });
        list->Create(this);
        CellEdits().AddList(list);
    }
    // Asked at the time of use, because the active list changes with the mode and with the user's
    // choice.
    CellEdits().SetActiveList([this]() -> CCustomListWnd* { return &GetActiveList(); });
    // The window's own keys win; the player sees a key only when this window did not take it and a
    // player handler is set.
    const auto windowKeys = [this](QKeyEvent& key) {
        return TranslateOwnKey(key) || (m_playerKeys && m_playerKeys(key));
    };
    CellEdits().SetWindowKeys(windowKeys);
    // The search box keeps its typing from the lists; the window's and the player's keys still act.
    CellEdits().KeepTypedKeys(m_search, windowKeys);
    // The group list starts at its full width; afterwards the splitter decides.
    m_groupListWidth = m_groupList->FullWidth();
    m_splitter = new CSplitterBar(this, this, QRect(), CSplitterBar::kHorizontal);

    // Tab 0 is group mode and tab 1 is sequence mode, the same numbering RefreshAll uses when it
    // sets the tab.
    ConnectTabPick(*m_modeTabs, [this](int index) { SetMode(index != 0); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        CCaptureGroupMode& mode = m_documents.GetActiveMode();
        // Qt sends -1 when no tab is left, and a document that is current already needs no
        // selecting; both cases still refresh.
        if (index >= 0 && index != mode.GetCurrentIndex()) mode.SelectDocument(index, false);
        RefreshAll();
    });
    // The drag has already shown the document under the pointer; the dropped one takes its place.
    connect(m_tabs, &CDragTabCtrl::tabDropped, this, [this](int, int from) {
        CCaptureGroupMode& mode = m_documents.GetActiveMode();
        const int to = m_tabs->currentIndex();
        mode.MoveDocument(from, to);
        mode.SelectDocument(to, true);
        RefreshAll();
    });
    connect(m_tabs, &QTabBar::customContextMenuRequested, this, [this](const QPoint& at) {
        const int index = m_tabs->tabAt(at);
        if (index < 0) return;
        // The menu's commands act on the current document, so the tab under the pointer has to
        // become current before the menu opens.
        m_tabs->setCurrentIndex(index);
        TrackContextMenu(29);
    });

    // m_documents reports back through these four callbacks; they capture this and are taken out
    // again in the destructor.
    m_documents.SetRefresh([this](bool showCurrent) { RefreshAll(showCurrent); });
    m_documents.SetSummaryChanged([this] { RefreshSummary(); });
    m_documents.SetModeShown([this](bool sequence) { OnModeShown(sequence); });
    m_documents.SetTakeFocus([this] { TakeKeyboardFocus(); });
    resize(420, 420);
    SetInitialised();
    // Comes after the lists and the callbacks, because OnModeShown uses the lists, the layout and
    // the list activation.
    m_documents.SetMode(false, true);
    if (!g_instance) g_instance = this;
    InstallCaptureGroupExports(*this);
}

CCaptureGroupFrameDlg::~CCaptureGroupFrameDlg() {
    // The callbacks point into this window, so they are removed before any part of it is
    // destroyed; m_documents could otherwise call a window that is half gone.
    m_documents.SetRefresh(nullptr);
    m_documents.SetSummaryChanged(nullptr);
    m_documents.SetModeShown(nullptr);
    m_documents.SetTakeFocus(nullptr);
    RemoveCaptureGroupExports(*this);
    if (g_instance == this) g_instance = nullptr;
}

CCaptureGroupListWnd& CCaptureGroupFrameDlg::GetList(CaptureGroupListKind kind) const {
    return kind == CaptureGroupListKind::group  ? *m_groupList
           : kind == CaptureGroupListKind::part ? *m_partList
                                                : *m_frameList;
}

CCaptureGroupListWnd& CCaptureGroupFrameDlg::GetActiveList() const {
    if (m_documents.IsSequenceShown()) return *m_frameList;
    return m_groupListActive ? *m_groupList : *m_partList;
}

void CCaptureGroupFrameDlg::SetMode(bool sequence) { m_documents.SetMode(sequence); }

// However the mode came to be shown: the tabs, the mode's command or a file of the other kind.
void CCaptureGroupFrameDlg::OnModeShown(bool sequence) {
    // Take-in adds parts to group data only.
    if (sequence && IsTakingIn()) EndTakeIn();
    // Only one mode is visible at a time, so the lists of the mode just left give up their display
    // bitmaps.
    if (sequence) {
        m_groupList->ReleaseDisplayDib();
        m_partList->ReleaseDisplayDib();
    } else {
        m_frameList->ReleaseDisplayDib();
    }
    ShowListActivation();
    LayoutChildren(false);
    // Follows the layout, which is what makes the new mode's list visible.
    if (isVisible()) GetActiveList().setFocus();
}

bool CCaptureGroupFrameDlg::ExecuteCommand(std::unique_ptr<CCaptureCommand> command, bool showError) {
    return m_documents.ExecuteCommand(std::move(command), showError);
}

// Brings everything that depends on the documents up to date. With showCurrent false, a list the
// user has scrolled away can keep its place; with true, each list is made to show its current row.
void CCaptureGroupFrameDlg::RefreshAll(bool showCurrent) {
    RefreshTabs();
    for (CCaptureGroupListWnd* list : {m_groupList, m_partList, m_frameList})
        showCurrent ? list->RefreshShowingCurrent() : list->RefreshFollowingCurrent();
    RefreshSummary();
    RefreshPlayer();
    UpdateSourceViewCombo();
    UpdateToolBars(-1, true);
    NotifyCaptureGroupDestWindow();
    // The mode can change without a click on the tabs, for instance by command or by opening a
    // file. The tab is then corrected with signals blocked, so that this does not count as a pick,
    // and the layout is done again for the new mode.
    if (m_modeTabs->currentIndex() != (m_documents.IsSequenceShown() ? 1 : 0)) {
        const QSignalBlocker block(m_modeTabs);
        m_modeTabs->setCurrentIndex(m_documents.IsSequenceShown() ? 1 : 0);
        LayoutChildren(false);
    }
}

void CCaptureGroupFrameDlg::RefreshTabs() {
    // The currentChanged handler calls RefreshAll, which calls this method again; adding, removing
    // or selecting tabs here must not set that off.
    const QSignalBlocker block(m_tabs);
    CCaptureGroupMode& mode = m_documents.GetActiveMode();
    while (m_tabs->count() > mode.GetDocumentCount()) m_tabs->removeTab(m_tabs->count() - 1);
    while (m_tabs->count() < mode.GetDocumentCount()) m_tabs->addTab(QString());
    for (int i = 0; i < mode.GetDocumentCount(); ++i)
        m_tabs->setTabText(i, QString::fromStdString(mode.GetDocument(i)->GetTitle(true)));
    m_tabs->setCurrentIndex(mode.GetCurrentIndex());
    setWindowTitle(QString::fromUtf8("キャプチャグループフレーム - ") +
                   QString::fromStdString(m_documents.GetCurrentDocument().GetTitle(true)));
}

void CCaptureGroupFrameDlg::RedrawNames() {
    RefreshTabs();
    UpdateSourceViewCombo();
    for (CCaptureGroupListWnd* list : {m_groupList, m_partList, m_frameList})
        if (list) list->Redraw(false, -1, true);
}

void CCaptureGroupFrameDlg::RefreshSummary() {
    // The text is not worked out while the status bar is hidden. The command that shows the bar
    // calls this again for that reason.
    if (m_statusBarShown) m_status->SetPaneTextAt(1, m_documents.GetSequenceSummary());
}

void CCaptureGroupFrameDlg::RefreshPlayer() {
    // The player's commands on the capture-group source follow the current sequence.
    const void* sequence = m_documents.GetCurrentSequenceData();
    // The pointer serves only as a mark for comparison. RefreshAll runs often, and the player's
    // bars need updating only when another sequence, or none, has become current.
    if (sequence == m_playerSequence) return;
    m_playerSequence = sequence;
    if (CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetBuiltInstance()) player->UpdateToolBars(-1, false);
}

void CCaptureGroupFrameDlg::ShowListActivation() {
    CCustomListWnd::ShowParentActivation({m_groupList, m_partList, m_frameList}, &GetActiveList(), isActiveWindow());
}

void CCaptureGroupFrameDlg::changeEvent(QEvent* event) {
    CFloatingWnd::changeEvent(event);
    // The marking of the active list depends on isActiveWindow, so it is worked out again when the
    // window gains or loses activation.
    if (event->type() == QEvent::ActivationChange) ShowListActivation();
}

void CCaptureGroupFrameDlg::OnListChanged(CaptureGroupListKind kind) {
    // A change in the frame list leaves the flag alone, so going back to group mode returns to
    // whichever of its two lists was used last.
    if (kind != CaptureGroupListKind::frame) m_groupListActive = kind == CaptureGroupListKind::group;
    OnCurrentChanged();
}

void CCaptureGroupFrameDlg::OnCurrentChanged() {
    ShowListActivation();
    // The current group decides which parts the part list holds, so a change in one list has to
    // reach the others.
    for (CCaptureGroupListWnd* list : {m_groupList, m_partList, m_frameList}) list->RefreshFollowingCurrent();
    UpdateToolBars(-1, true);
    NotifyCaptureGroupDestWindow();
}

void CCaptureGroupFrameDlg::ShowGroup(int index) {
    // The group list is hidden in sequence mode, so the mode changes before the row is chosen.
    SetMode(false);
    m_groupList->SetCurrentItem(index);
}

// The direction is 1 for the next match and -1 for the previous one.
void CCaptureGroupFrameDlg::FindGroup(int direction) {
    auto* box = static_cast<CHistroyComboBox*>(m_search);
    box->CommitText(false);
    const std::string text = box->currentText().toStdString();
    // Selecting the text lets the next typing replace it.
    box->lineEdit()->selectAll();
    const int found = m_documents.FindGroup(text, direction);
    // A negative result means no match, and the current group then stays as it is.
    if (found >= 0) m_groupList->SetCurrentItem(found);
}

// Puts the mode tabs to the right of the tool bar if they fit, otherwise on a row of their own
// below a line, and returns where the next row starts. With a bar 300 wide and tabs 120 wide, a
// window of 423 leaves 123 and the tabs fit; 422 leaves less than 120 + 3, and they move down.
int CCaptureGroupFrameDlg::LayoutModeTabs(int top, int barRight) {
    const int tabsWidth = m_modeTabs->sizeHint().width();
    const int rowHeight = m_modeTabs->sizeHint().height();
    m_line1363->hide();
    if (width() - barRight < tabsWidth + 3) {
        m_line1363->setGeometry(0, top, width() + 2, 2);
        m_line1363->show();
        m_modeTabs->setGeometry(0, top + 2, width(), rowHeight);
        return top + 2 + rowHeight;
    }
    // Aligned by the lower edge: with top 46 and tabs 26 high they start at 20.
    m_modeTabs->setGeometry(width() - tabsWidth, std::max(0, top - rowHeight), tabsWidth, rowHeight);
    return top;
}

void CCaptureGroupFrameDlg::LayoutChildren(bool) {
    if (IsMinimisedInPlace()) return;
    // Painting is held back until all widgets have moved. The return above comes before this line,
    // so updates are always switched on again at the end.
    setUpdatesEnabled(false);
    int top = 0;
    top += LayoutMenuBar(m_menuBar, top);
    int barRight = 0;
    const int barTop = top;
    if (m_toolBar) {
        LayoutToolBar(m_toolBar, top, true);
        barRight = m_toolBar->sizeHint().width();
        // Narrowed to what its buttons need, so that it does not cover mode tabs standing to its
        // right.
        m_toolBar->resize(std::min(barRight, width()), m_toolBar->height());
    }
    int bottom = height();
    m_status->setVisible(m_statusBarShown);
    if (m_statusBarShown) {
        const int statusHeight = m_status->sizeHint().height();
        bottom -= statusHeight;
        m_status->setGeometry(0, bottom, width(), statusHeight);
    }
    // The row is made at least as high as the tabs. With barTop 20 and tabs 26 high it ends at 46
    // or lower, so tabs beside the bar do not start above it.
    top = LayoutModeTabs(std::max(top, barTop + m_modeTabs->sizeHint().height()), barRight);
    m_line1361->setGeometry(0, top, width() + 2, 2);
    top += 2;
    m_line1362->hide();
    m_tabs->setGeometry(0, top, width(), m_tabs->sizeHint().height());
    top += m_tabs->sizeHint().height() + 1;
    // Leaves a margin of 3 pixels on all sides; the limits keep a very small window from giving a
    // negative size.
    QRect page(3, top + 3, std::max(0, width() - 6), std::max(0, bottom - top - 6));

    const bool sequence = m_documents.IsSequenceShown();
    m_frameList->setVisible(sequence);
    for (QWidget* widget :
         {static_cast<QWidget*>(m_groupList), static_cast<QWidget*>(m_partList), static_cast<QWidget*>(m_splitter)})
        widget->setVisible(!sequence);
    // The setting alone is not enough, as the bar may not have been made.
    const bool searchShown = m_searchBar && m_searchBarShown;
    if (m_groupBar) m_groupBar->setVisible(!sequence);
    if (m_searchBar) m_searchBar->setVisible(!sequence && searchShown);
    if (m_sequenceBar) m_sequenceBar->setVisible(sequence);
    if (sequence) {
        const int barHeight = m_sequenceBar ? m_sequenceBar->sizeHint().height() : 0;
        if (m_sequenceBar) m_sequenceBar->setGeometry(page.left(), page.top(), page.width(), barHeight);
        m_frameList->setGeometry(page.adjusted(0, barHeight, 0, 0));
    } else {
        const int barWidth = m_groupBar ? m_groupBar->sizeHint().width() : 0;
        const int barHeight = m_groupBar ? m_groupBar->sizeHint().height() : 0;
        const int searchWidth = searchShown ? m_searchBar->sizeHint().width() : 0;
        const int searchHeight = searchShown ? m_searchBar->sizeHint().height() : 0;
        if (m_groupBar) m_groupBar->setGeometry(page.left(), page.top(), std::min(barWidth, page.width()), barHeight);
        // Side by side, the higher of the two bars sets where the lists begin.
        int listTop = page.top() + std::max(barHeight, searchHeight);
        if (searchShown && page.width() < barWidth + searchWidth) {
            m_line1362->setGeometry(page.left(), page.top() + barHeight, page.width(), 2);
            m_line1362->show();
            m_searchBar->setGeometry(page.left(), page.top() + barHeight + 2, page.width(), searchHeight);
            listTop = page.top() + barHeight + 2 + searchHeight;
        } else if (searchShown) {
            m_searchBar->setGeometry(page.left() + barWidth, page.top(), page.width() - barWidth, searchHeight);
        }
        // QRect's bottom() is top + height - 1, hence the + 1, here and for right() further down.
        const QRect lists(page.left(), listTop, page.width(), std::max(0, page.bottom() + 1 - listTop));
        // Leaves 13 pixels for the splitter's 3 and at least 10 of the part list: lists 200 wide
        // allow 187 at most. Only the local width is limited, so m_groupListWidth takes effect
        // again when the window grows.
        const int listWidth = std::max(10, std::min(m_groupListWidth, lists.width() - 13));
        m_groupList->setGeometry(lists.left(), lists.top(), listWidth, lists.height());
        m_splitter->setGeometry(lists.left() + listWidth, lists.top(), kSplitterSize, lists.height());
        const int partLeft = lists.left() + listWidth + kSplitterSize;
        m_partList->setGeometry(partLeft, lists.top(), std::max(0, lists.right() + 1 - partLeft), lists.height());
    }
    setUpdatesEnabled(true);
    update();
}

// The lists do not change with the view, but commands do: take-in is enabled and checked by the
// view manager's active tool.
void CCaptureGroupFrameDlg::AttachView(CRuvo2View*) { UpdateToolBars(-1, true); }

void CCaptureGroupFrameDlg::DetachView() { UpdateToolBars(-1, true); }

void CCaptureGroupFrameDlg::OnSplitterMoved(CSplitterBar*, const QRect& proposed) {
    // Measured from the group list's left edge, not the window's. The value may be too large or
    // too small here; LayoutChildren applies the limits.
    m_groupListWidth = proposed.left() - m_groupList->geometry().left();
    LayoutChildren(false);
}

void CCaptureGroupFrameDlg::ExchangeSettings(bool save) {
    const CIniFile ini(kSettingsFile);
    ini.ExchangeBool(save, kSection, "ArrowKeyNumEdit", m_arrowKeyEdit);
    ini.ExchangeBool(save, kSection, "VisibleSearchBar", m_searchBarShown);
    ini.ExchangeBool(save, kSection, "VisibleStatusBar", m_statusBarShown);
    static_cast<CHistroyComboBox*>(m_search)->LoadSaveHistory(save, ini, "Search");
    // Saving ends here; the row heights and the layout below matter only after loading.
    if (save) {
        m_documents.GetRecentFiles().Save(kRecentSection, ini);
        return;
    }
    m_documents.GetRecentFiles().Load(kRecentSection, ini);
    for (CCaptureGroupListWnd* list : {m_groupList, m_partList, m_frameList}) list->LoadItemHeight();
    // The flags just loaded decide which bars are visible.
    LayoutChildren(false);
}

void CCaptureGroupFrameDlg::OnShowChanged(bool shown) {
    if (shown) {
        RefreshAll();
        return;
    }
    for (CCaptureGroupListWnd* list : {m_groupList, m_partList, m_frameList}) list->ReleaseDisplayDib();
    // Take-in adds parts to the data shown here, so its tool does not stay active once the window
    // is hidden.
    if (IsTakingIn()) EndTakeIn();
}

bool CCaptureGroupFrameDlg::OnCommand(int id) {
    if (id >= ID_RECENT_FIRST && id < ID_RECENT_FIRST + CFileHistory::kMaxEntries) {
        const int index = id - ID_RECENT_FIRST;
        // An id of the range beyond the files now listed opens nothing but still counts as
        // handled, so it does not reach the base class.
        if (index < m_documents.GetRecentFiles().GetCount())
            m_documents.OpenFile(m_documents.GetRecentFiles().GetAt(index));
        return true;
    }
    if (IsDelayUnitCommand(id)) {
        m_documents.SetDelayUnit(DelayUnitFromCommand(id));
        return true;
    }
    // Each of these returns true only for ids it takes, and the first one that does ends the
    // search; the rest fall to the switch.
    if (OnEditCommand(id) || OnBatchCommand(id) || RunCaptureGroupExportCommand(*this, id)) return true;
    // May be null; the two selection commands that use it test for that.
    CBaseDataPtrArray* items = GetActiveList().GetItems();
    switch (id) {
    case ID_NEW: m_documents.NewDocument(); return true;
    case ID_OPEN: m_documents.OpenFilesFromDialog(); return true;
    case ID_CLOSE: m_documents.CloseCurrentDocument(); return true;
    case ID_CLOSE_ALL: m_documents.CloseAllDocuments(); return true;
    case ID_SAVE: m_documents.SaveDocument(); return true;
    case ID_SAVE_AS: m_documents.SaveDocumentAs(); return true;
    case ID_SAVE_ALL: m_documents.SaveAllDocuments(false); return true;
    case ID_IMPORT_XML: m_documents.ImportXmlFromDialog(); return true;
    case ID_UNDO: m_documents.Undo(); return true;
    case ID_REDO: m_documents.Redo(); return true;
    case ID_SELECT_ALL:
        if (items) SelectAllOrNone(*items);
        // The selection was changed directly in the data and not through the list window, so the
        // list's notification is made by hand.
        OnListChanged(GetActiveList().GetKind());
        return true;
    case ID_DESELECT_ALL:
        if (items) SelectRange(*items, items->GetCurrentIndex());
        OnListChanged(GetActiveList().GetKind());
        return true;
    case ID_ADD: ExecuteCommand(m_documents.GetActiveMode().CreateAddCommand(ID_ADD), true); return true;
    case ID_OPEN_SOURCE: OpenSourceImage(); return true;
    case ID_BASE_TOP_LEFT:
    case ID_BASE_CENTER:
        // Mode 1 is the centre and 0 the top left, the numbers UpdateModeCommand compares with the
        // coordinate system for the check marks.
        ExecuteCommand(std::make_unique<CCaptureGroupCommandChangeDestPositionBase>(id == ID_BASE_CENTER ? 1 : 0),
                       false);
        return true;
    case ID_FIND_NEXT: FindGroup(1); return true;
    case ID_FIND_PREV: FindGroup(-1); return true;
    case CCaptureGroupDocuments::ID_FLIP_H:
    case CCaptureGroupDocuments::ID_FLIP_V:
    case CCaptureGroupDocuments::ID_TURN_LEFT:
    case CCaptureGroupDocuments::ID_TURN_RIGHT: m_documents.TransformSelectedParts(id); return true;
    case ID_ARROW_KEY_EDIT: m_arrowKeyEdit = !m_arrowKeyEdit; return true;
    case ID_TAKE_IN:
        // The same command ends a take-in that is running. Starting one is left to m_forward, and
        // happens only when that is set and the command is enabled.
        if (IsTakingIn())
            EndTakeIn();
        else if (m_forward && IsOwnCommandEnabled(id))
            m_forward(id);
        return true;
    case ID_TAKE_IN_END: EndTakeIn(); return true;
    case ID_GROUP_MODE: SetMode(false); return true;
    case ID_SEQUENCE_MODE: SetMode(true); return true;
    case ID_STATUS_BAR:
        m_statusBarShown = !m_statusBarShown;
        // The sums were not kept up while the bar was hidden, so they are fetched before it
        // appears.
        RefreshSummary();
        LayoutChildren(false);
        return true;
    case ID_SEARCH_BAR:
        m_searchBarShown = !m_searchBarShown;
        LayoutChildren(false);
        return true;
    case ID_UPDATE_THUMBNAILS: m_documents.GetActiveMode().RefreshThumbnails(); return true;
    case ID_ROW_HEIGHT: GetActiveList().EditItemHeight(); return true;
    case ID_CANCEL_MENU: return true;
    case ID_DELAY_ALL: EditAllDelays(); return true;
    case ID_PROPERTY: ShowProperties(); return true;
    case ID_SHOW_DEST: ToggleCaptureGroupDestWindow(); return true;
    default: return CFloatingWnd::OnCommand(id);
    }
}

// Taking in has no flag of its own; it lasts exactly as long as the capture-group tool is the
// active one, so choosing another tool ends it too.
bool CCaptureGroupFrameDlg::IsTakingIn() {
    const CRuvo2ViewManager* views = GetViewManager();
    return views && views->GetActiveToolIndex() == kToolCaptureGroupFrame;
}

void CCaptureGroupFrameDlg::EndTakeIn() {
    if (CRuvo2ViewManager* views = GetViewManager()) views->RestoreParkedTool();
    // The tool has changed, and with it the check mark and enabled state of the take-in commands.
    UpdateToolBars(-1, true);
}

// Sets the state of the mode and view commands and returns true for those; false lets
// UpdateCommandUI try the next handler. Without a group document, data and group are null, and the
// commands that need them turn grey.
bool CCaptureGroupFrameDlg::UpdateModeCommand(CCmdUI& ui) {
    const bool sequence = m_documents.IsSequenceShown();
    const CCaptureGroupGroupData* data = m_documents.GetCurrentGroupData();
    const CCaptureGroupGroup* group = data ? data->GetCurrentGroup() : nullptr;
    switch (ui.m_nID) {
    case ID_GROUP_MODE: ui.Enable(true), ui.SetCheck(!sequence); return true;
    case ID_SEQUENCE_MODE: ui.Enable(true), ui.SetCheck(sequence); return true;
    case ID_STATUS_BAR: ui.Enable(true), ui.SetCheck(m_statusBarShown); return true;
    case ID_SEARCH_BAR: ui.Enable(true), ui.SetCheck(m_searchBarShown); return true;
    case ID_ARROW_KEY_EDIT: ui.Enable(true), ui.SetCheck(m_arrowKeyEdit); return true;
    case ID_FIND_NEXT:
    case ID_FIND_PREV: ui.Enable(!sequence); return true;
    case ID_BASE_TOP_LEFT:
    case ID_BASE_CENTER: {
        const int mode = ui.m_nID == ID_BASE_CENTER ? 1 : 0;
        ui.Enable(!sequence && data);
        ui.SetCheck(!sequence && data && data->GetCoordinateSystem().GetMode() == mode ? 1 : 0);
        return true;
    }
    case ID_OPEN_SOURCE:
        // There must be something to open: a view already bound as the source, or a path to load
        // it from.
        ui.Enable(!sequence && data && (data->GetSourceView() || !data->GetSourcePath().empty()));
        return true;
    case CCaptureGroupDocuments::ID_FLIP_H:
    case CCaptureGroupDocuments::ID_FLIP_V:
    case CCaptureGroupDocuments::ID_TURN_LEFT:
    case CCaptureGroupDocuments::ID_TURN_RIGHT: {
        std::vector<unsigned> selected;
        // Without a current group the vector stays empty, which greys the four transform commands.
        if (group) group->GetParts().GetSelectedIndices(selected);
        ui.Enable(!sequence && !selected.empty());
        return true;
    }
    case ID_TAKE_IN: {
        const CRuvo2ViewManager* views = GetViewManager();
        // -1 stands for a missing view manager and greys take-in just as a negative tool index
        // does.
        const int tool = views ? views->GetActiveToolIndex() : -1;
        ui.Enable(m_forward != nullptr && !sequence && tool >= 0);
        ui.SetCheck(!sequence && tool == kToolCaptureGroupFrame);
        return true;
    }
    case ID_TAKE_IN_END: ui.Enable(IsTakingIn()); return true;
    default: return false;
    }
}

void CCaptureGroupFrameDlg::UpdateCommandUI(CCmdUI& ui) {
    const int id = ui.m_nID;
    if (id >= ID_RECENT_FIRST && id < ID_RECENT_FIRST + CFileHistory::kMaxEntries) {
        if (!m_documents.GetRecentFiles().UpdateCmdUI(ui, ID_RECENT_FIRST, {}, true)) ui.Enable(false);
        return;
    }
    if (IsDelayUnitCommand(id)) {
        const CCaptureGroupSequenceData* data = m_documents.GetCurrentSequenceData();
        const bool sequence = m_documents.IsSequenceShown() && data;
        ui.Enable(sequence);
        // The test of sequence comes first and includes data, so the unit is read only from an
        // existing sequence.
        ui.SetCheck(sequence && DelayUnitFromCommand(id) == data->GetDelayUnit() ? 1 : 0);
        return;
    }
    // The same chain as in OnCommand: the first handler that knows the id sets its state and ends
    // the search.
    if (UpdateModeCommand(ui) || UpdateEditCommand(ui) || UpdateBatchCommand(ui) ||
        UpdateCaptureGroupExportCommand(*this, ui))
        return;
    // Each document has its own history, so the undo and redo texts follow the current tab.
    const CCaptureCommandList& commands = m_documents.GetCurrentDocument().GetCommandList();
    switch (id) {
    case ID_UNDO:
        ui.SetText(commands.GetUndoMenuText());
        ui.Enable(commands.CanUndo());
        return;
    case ID_REDO:
        ui.SetText(commands.GetRedoMenuText());
        ui.Enable(commands.CanRedo());
        return;
    case ID_SELECT_ALL:
    case ID_DESELECT_ALL: UpdateCaptureSelectionCommand(GetActiveList().GetItemArray(), ui); return;
    case ID_NEW:
    case ID_OPEN:
    case ID_CLOSE:
    case ID_CLOSE_ALL:
    case ID_SAVE:
    case ID_SAVE_AS:
    case ID_SAVE_ALL:
    case ID_IMPORT_XML:
    case ID_ADD:
    case ID_UPDATE_THUMBNAILS:
    case ID_ROW_HEIGHT: ui.Enable(true); return;
    case ID_DELAY_ALL: ui.Enable(CanEditAllDelays()); return;
    case ID_PROPERTY: ui.Enable(CanShowProperties()); return;
    // The floating windows' rule: grey while they are all hidden.
    case ID_SHOW_DEST: ui.Enable(IsShownFlag()), ui.SetCheck(IsCaptureGroupDestWindowShown()); return;
    default: CFloatingWnd::UpdateCommandUI(ui);
    }
}

bool CCaptureGroupFrameDlg::eventFilter(QObject* watched, QEvent* event) {
    // In the search box Enter searches and the arrows stay in the box.
    if (m_search && (watched == m_search || watched == m_search->lineEdit()) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FindGroup(1);
            return true;
        }
        // Swallowed, because the combo box would otherwise step through its earlier searches.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) return true;
    }
    return CFloatingWnd::eventFilter(watched, event);
}

void CCaptureGroupFrameDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Any dragged URL is accepted at this point; dropEvent then opens only those that are local
    // files.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CCaptureGroupFrameDlg::dropEvent(QDropEvent* event) {
    // Whole local paths, however long.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) m_documents.OpenFile(url.toLocalFile().toStdString());
    event->acceptProposedAction();
}

void CCaptureGroupFrameDlg::OnChange(const ChangeEvent& event) {
    CFloatingWnd::OnChange(event);
    // A document's name or an element's name, order or colours, from any road.
    if (ChangesShownNames(event.kind) && (event.data || event.kind == ChangeKind::documentTitle)) m_namesRedraw.Ask();
    // The pictures are kept built: new colours of the bound image, or a page
    // or palette index that names another one now, build them again.
    if ((ChangesShownColors(event.kind) || event.kind == ChangeKind::partLinks) && event.data) {
        m_documents.OnSourceImageChanged(*event.data);
        m_namesRedraw.Ask();
    }
    // The event carries its view as a const void pointer; null means that it does not concern a
    // view, and nothing is left to do.
    auto* view = static_cast<CRuvo2View*>(const_cast<void*>(event.view));
    if (!view) return;
    if (event.kind == ChangeKind::viewOpened) m_documents.OnViewOpened(view);
    // Told at once and not through the timer below, so that the documents hear of the closing
    // while the event is still being handled.
    if (event.kind == ChangeKind::viewClosed) m_documents.OnViewClosing(view);
    // After the event: listing the views while one opens kept it from becoming the active view.
    if (event.kind == ChangeKind::viewOpened || event.kind == ChangeKind::viewClosed)
        QTimer::singleShot(0, this, [this] { UpdateSourceViewCombo(); });
}
