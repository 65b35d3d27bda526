/*
 * Drives the capture document window: it builds the lists, bars and tabs, lays them out, and turns
 * menu, tool bar and key ids into work on the current document. Ids enter through OnCommand, and
 * undoable edits leave through ExecuteCommand into m_documents. The hooks that the constructor
 * gives m_documents carry changes back, and each redraws as much as its change needs, from a
 * single list up to RefreshAll. The active list kept in m_documents decides what the edit commands
 * act on, and the pane flags decide what LayoutChildren places. The hooks are set before the
 * window registers its documents as capture host, and the destructor undoes that registration.
 */
#include "capture/ui/CCaptureFrameDlg.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "capture/CCaptureCommand.h"
#include "capture/CCaptureCommandBases.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureCommandPatterns.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureDataExportOption.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CCaptureSourceMarker.h"
#include "capture/CaptureArrays.h"
#include "capture/CaptureListCommands.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capture/ui/CaptureExportSupport.h"
#include "controls/CAnyValueDlg.h"
#include "controls/CCellEditRouter.h"
#include "controls/CKeyCommandTarget.h"
#include "core/CIniFile.h"
#include "core/ChangeNotifications.h"
#include "core/CommandRoad.h"
#include "core/DelayUnit.h"
#include "platform/CCmdUI.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

// Set by the first window constructed and cleared only by that same window's destructor; a second
// window built meanwhile neither replaces nor clears it.
CCaptureFrameDlg* g_instance = nullptr;
constexpr char kSettingsFile[] = "FloatWnd\\CaptureFrame.ini";
constexpr char kSection[] = "General";
// ExchangeSettings passes this exact text to both Load and Save, so another spelling would leave
// the lists already stored under it unread.
constexpr char kRecentSection[] = "FileHistroy";
constexpr int kSplitterSize = 3;
constexpr int kTabDropMessage = 0x8003;  // WM_APP+3

// The window's own keys; a key sends its command only while it is enabled.
const std::vector<PanelKey> kKeyTable = {
    {Qt::Key_N, Qt::ControlModifier, 33705},
    {Qt::Key_O, Qt::ControlModifier, 33706},
    {Qt::Key_S, Qt::ControlModifier, 33708},
    {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 33709},
    {Qt::Key_Z, Qt::ControlModifier, 33791},
    {Qt::Key_Y, Qt::ControlModifier, 33792},
    {Qt::Key_X, Qt::ControlModifier, ID_CAPTURE_CUT},
    {Qt::Key_C, Qt::ControlModifier, ID_CAPTURE_COPY},
    {Qt::Key_V, Qt::ControlModifier, ID_CAPTURE_PASTE},
    {Qt::Key_Delete, Qt::NoModifier, ID_CAPTURE_DELETE},
    {Qt::Key_A, Qt::ControlModifier, ID_CAPTURE_SELECT_ALL},
};

// OnCommand uses this set to route an id to RunEditCommand, and UpdateEditCommand uses it to pick
// the ids whose state depends on the active list. An id added here therefore changes both running
// and enabling, and RunEditCommand sends one it has no case for to MakeCaptureEditCommand.
bool IsEditListCommand(int id) {
    switch (id) {
    case ID_CAPTURE_CUT:
    case ID_CAPTURE_COPY:
    case ID_CAPTURE_PASTE:
    case ID_CAPTURE_DELETE:
    case ID_CAPTURE_DUPLICATE:
    case ID_CAPTURE_SELECT_ALL:
    case ID_CAPTURE_DESELECT_ALL: return true;
    default: return false;
    }
}

}  // namespace

CCaptureFrameDlg* CCaptureFrameDlg::GetInstance() { return g_instance; }

// Builds the children first, then the connections and document hooks, and registers with the rest
// of the program after that. RefreshTabs and LayoutChildren use the tabs, lists and splitters
// without a null test, so these must exist before either is called.
CCaptureFrameDlg::CCaptureFrameDlg(QWidget* parent) : CFloatingWnd(316, parent) {
    setWindowTitle(QString::fromUtf8("キャプチャフレーム"));
    setAcceptDrops(true);
    SetOwnKeys(kKeyTable);
    // Without a host all three bar pointers stay null, and the code below and LayoutChildren test
    // for that before using a tool bar.
    if (IFloatingWndHost* host = GetHost()) {
        m_menuBar = host->CreateMenuBar(*this, ID_MENU);
        m_toolBar = host->CreateToolBar(*this);
        m_patternBar = host->CreateToolBar(*this);
    }
    // The count is a lambda because the recent list grows and shrinks while the window lives; a
    // number taken here would go stale.
    SetMenuLists({{ID_RECENT_FIRST, CFileHistory::kMaxEntries,
                   [this] { return m_documents.GetRecentFiles().GetMenuItemCount(); }}});
    // A bar that could not be filled is deleted and its pointer cleared, so that LayoutChildren
    // reserves no space for it and touches no deleted widget.
    if (m_toolBar && !AddToolBar(m_toolBar, {33705, 33706, 33707, 33708, 34012, 0, 33791, 33792, 0, 33800, 33801, 0,
                                             33883, 0, 33820, 0, 33823})) {
        delete m_toolBar;
        m_toolBar = nullptr;
    }
    if (m_patternBar && !AddToolBar(m_patternBar, {ID_PREV_PATTERN, ID_NEXT_PATTERN})) {
        delete m_patternBar;
        m_patternBar = nullptr;
    }
    m_separator = new QFrame(this);
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    m_tabs = new CDragTabCtrl(this);
    m_tabs->setObjectName(QStringLiteral("tab1041"));
    m_tabs->SetDropMessage(kTabDropMessage);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_patternPicker = new QComboBox(this);
    m_patternPicker->setObjectName(QStringLiteral("combo1062"));
    for (QWidget* mover : std::initializer_list<QWidget*>{m_tabs, m_patternPicker})
        CCellEditRouter::MarkWheelMovesLists(*mover, CCellEditRouter::WheelReach::window);
    m_patternList = new CCaptureCustomListWnd(m_documents, CaptureListKind::pattern, this);
    m_frameList = new CCaptureCustomListWnd(m_documents, CaptureListKind::frame, this);
    m_partList = new CCaptureCustomListWnd(m_documents, CaptureListKind::part, this);
    for (CCaptureCustomListWnd* list : {m_patternList, m_frameList, m_partList}) {
        const CaptureListKind kind = list->GetKind();
        // Asked anew on each call, so toggling a pane takes effect without setting the test again.
        // The frame list has no show flag and depends on the window alone.
        list->SetCanDraw([this, kind] {
            return IsOnScreen() && (kind != CaptureListKind::pattern || m_patternPaneShown) &&
                   (kind != CaptureListKind::part || m_partPaneShown);
        });
        list->SetSelectionChanged(
            [this](CaptureListKind changed, CCaptureCustomListWnd::Change change) { OnListChanged(changed, change); });
        // Commands built inside a list take the same way as those of the menu, so the tabs and the
        // undo and redo buttons are brought up to date for them too.
        list->SetRunCommand([this](std::unique_ptr<CCaptureCommand> command, bool showError) {
            return ExecuteCommand(std::move(command), showError);
        });
        list->SetSendCommand([this](int id) {
            CKeyCommandTarget own = OwnCommandTarget();
            RunByRule(own, id);
        });
        list->SetTrackMenu([this](int subMenu) { TrackListMenu(subMenu); });
        // The result is kept in a variable because OnGestureEnded has to run after the double
        // click is fully handled but before the list gets its answer.
        list->SetDoubleClicked([this](CaptureListKind clicked, int item, int column) {
            const bool handled = OnListDoubleClick(clicked, item, column);
            OnGestureEnded();  // a property dialog may have closed
            return handled;
        });
        list->SetGestureEnded([this] { OnGestureEnded(); });
        list->Create(this);
        CellEdits().AddList(list);
    }
    // Looked up on each call, since the active list changes. GetList answers with the frame list
    // when no list is active, so the pointer is never null.
    CellEdits().SetActiveList([this]() -> CCustomListWnd* { return &GetList(m_documents.GetActiveCaptureList()); });
    // The window's own keys win over the player's. The test of m_playerKeys is needed because
    // calling an unset std::function throws.
    CellEdits().SetWindowKeys(
        [this](QKeyEvent& key) { return TranslateOwnKey(key) || (m_playerKeys && m_playerKeys(key)); });
    m_patternSplitter = new CSplitterBar(this, this, QRect(), CSplitterBar::kHorizontal);
    m_frameSplitter = new CSplitterBar(this, this, QRect(), CSplitterBar::kVertical);

    // Qt reports index -1 when the last tab goes, and the comparison with the current index stops
    // a change that the documents already know from being shown a second time.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != m_documents.GetCurrentIndex()) ShowDocument(index);
    });
    // The drag has already shown the document under the pointer; the dropped one takes its place.
    connect(m_tabs, &CDragTabCtrl::tabDropped, this, [this](int, int from) {
        // The target is read from the tab bar, not from the signal's first argument. The move
        // comes first, because only after it does index `to` belong to the dropped document.
        const int to = m_tabs->currentIndex();
        m_documents.MoveDocument(from, to);
        ShowDocument(to);
    });
    // QComboBox emits `activated` for a choice by the user and not for setCurrentIndex, so
    // RefreshPicker cannot trigger this. The row can serve as pattern index because RefreshPicker
    // adds one entry per pattern in order.
    connect(m_patternPicker, &QComboBox::activated, this, [this](int row) { m_patternList->SetCurrentItem(row); });

    m_documents.SetUpdateViews([this](uint8_t) {
        RefreshAll(true);
        SyncPlayer(true);
        // The take-in tool counts the change after the command reported it.
        if (m_refreshQueued) return;
        // The flag folds several changes made before the next pass of the event loop into one
        // RefreshTabs. It is cleared before the refresh so that a later change can queue again,
        // and with `this` as context the timer does not fire once the window is destroyed.
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            RefreshTabs();
        });
    });
    m_documents.SetShowPropertyChange([this](CaptureListKind kind) { ShowPropertyChange(kind); });
    // Changed bounds reach the destination window and a synced player only; no list is redrawn for
    // them.
    m_documents.SetShowBoundsChange([this] {
        NotifyCaptureDestWindow(GetCurrentData());
        RefreshSyncedPlayer();
    });
    m_documents.SetShowDelayUnitChange([this] { ShowDelayUnitChange(); });
    m_documents.SetTakeFocus([this] { TakeKeyboardFocus(); });
    // A shown player never keeps the picture and the frame count of a document no longer current.
    m_documents.SetCurrentChanged([this] {
        // The player is refreshed only if one has been built; this asks for the existing instance
        // and must not create a player just because the document changed.
        if (CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetBuiltInstance()) player->RefreshCaptureSource();
        RefreshAll();
    });
    // `count` is written only after the dialog was accepted; on cancel the caller's value is
    // untouched and the result is false. `ini` is declared before the dialog because the dialog is
    // given its address, and locals are destroyed in reverse order.
    m_documents.SetAskTakeInRightCount([this](int& count) {
        CIniFile ini("Dialog\\Capture\\TakeInRight.ini");
        CAnyValueDlg dialog(QString::fromUtf8("最終フレームの右側を連続取り込み"), {}, &ini,
                            QString::fromUtf8("※右端で折り返します。"), this);
        dialog.AddValue(QString::fromUtf8("回数(&C) :"), QString::fromUtf8("回"), 1, 65535, 1);
        if (dialog.exec() != QDialog::Accepted) return false;
        count = dialog.GetValue(0);
        return true;
    });
    // Both setters return what was installed before, and the destructor needs those values to put
    // them back.
    m_previousHost = SetCaptureHost(&m_documents);
    m_previousExport = SetCaptureExportWindows(this);
    resize(300, 420);
    SetInitialised();
    RefreshTabs();
    LayoutChildren(false);
    if (!g_instance) g_instance = this;
}

// The lists are child widgets, which Qt deletes in the QWidget destructor, after m_documents and
// the other members are gone. A callback still set at that time would run on a window half
// destroyed, so it is emptied here.
CCaptureFrameDlg::~CCaptureFrameDlg() {
    // An editor closing with its list reports to no window.
    for (CCaptureCustomListWnd* list : {m_patternList, m_frameList, m_partList})
        if (list) list->SetGestureEnded({});
    // The host is handed back only while it is still this window's; one installed later stays. For
    // the export windows the same test is made by swapping: the setter returns what was current,
    // and if that was not this window it is put straight back.
    if (GetCaptureHost() == &m_documents) SetCaptureHost(m_previousHost);
    // A later window may have put itself in front; it then keeps its place.
    if (ICaptureExportWindows* current = SetCaptureExportWindows(m_previousExport); current != this)
        SetCaptureExportWindows(current);
    if (g_instance == this) g_instance = nullptr;
}

// Every kind other than pattern and part, including none, gives the frame list. Callers that must
// tell "no active list" apart have to test for none themselves, as UpdateEditCommand does.
CCaptureCustomListWnd& CCaptureFrameDlg::GetList(CaptureListKind kind) const {
    return kind == CaptureListKind::pattern ? *m_patternList
           : kind == CaptureListKind::part  ? *m_partList
                                            : *m_frameList;
}

// Nothing is redrawn here; the refresh comes back through the hook set with SetCurrentChanged.
void CCaptureFrameDlg::ShowDocument(int index) { m_documents.ShowDocument(index); }

// Leaves the player alone, so callers see to it themselves: the update hook calls SyncPlayer
// afterwards, and the current-changed hook refreshes the player's source beforehand.
void CCaptureFrameDlg::RefreshAll(bool showCurrent) {
    RefreshTabs();
    RefreshPicker();
    ShowListActivation();
    for (CCaptureCustomListWnd* list : {m_patternList, m_frameList, m_partList})
        showCurrent ? list->RefreshShowingCurrent() : list->RefreshFollowingCurrent();
    UpdateToolBars(-1, true);
    NotifyCaptureDestWindow(GetCurrentData());
}

// The tabs and buttons are brought up to date even when the command did not run. Ownership is
// handed on with the move, so `command` must not be used after it.
bool CCaptureFrameDlg::ExecuteCommand(std::unique_ptr<CCaptureCommand> command, bool showError) {
    const bool ran = m_documents.ExecuteCommand(std::move(command), showError);
    ShowCommandListChange();
    return ran;
}

void CCaptureFrameDlg::ShowCommandListChange() {
    RefreshTabs();
    UpdateToolBars(-1, true);
}

void CCaptureFrameDlg::ShowDelayUnitChange() {
    m_frameList->Refresh();
    ShowCommandListChange();
}

// A pattern change ends at its list and the picker. A change of either other kind redraws both the
// frame and the part list, whichever was passed, and goes on to the destination window and the
// player.
void CCaptureFrameDlg::ShowPropertyChange(CaptureListKind kind) {
    if (kind == CaptureListKind::pattern) {
        m_patternList->Refresh();
        RefreshPicker();
        return;
    }
    for (CCaptureCustomListWnd* list : {m_frameList, m_partList}) list->Refresh();
    NotifyCaptureDestWindow(GetCurrentData());
    RefreshSyncedPlayer();
}

// The new kind is stored before setFocus. If taking the focus makes the list report its activation
// again, that call finds the kind already current and returns at once instead of running all this
// twice.
void CCaptureFrameDlg::ActivateCaptureList(CaptureListKind kind, bool takeFocus) {
    const CaptureListKind previous = m_documents.GetActiveCaptureList();
    if (kind == previous) return;
    m_documents.SetActiveCaptureList(kind);
    ShowListActivation();
    // `previous` may be none, for which GetList would answer with the frame list; the test keeps
    // it from being redrawn for no reason.
    for (CaptureListKind repainted : {previous, kind})
        if (repainted != CaptureListKind::none) GetList(repainted).Refresh();
    if (takeFocus && isVisible()) GetList(kind).setFocus();
    UpdateToolBars(-1, true);
    NotifyCaptureDestWindow(GetCurrentData());
}

bool CCaptureFrameDlg::OpenFile(const std::string& path) {
    const bool opened = m_documents.OpenFile(path);
    RefreshAll();
    return opened;
}

// Tabs are not matched to documents one by one: the count is evened out at the end of the bar and
// then every title is written again. With A, B and C open and B closed, the third tab is removed
// and the second is renamed to C. The signals are blocked because adding, removing or selecting a
// tab would otherwise call ShowDocument halfway through.
void CCaptureFrameDlg::RefreshTabs() {
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > m_documents.GetCount()) m_tabs->removeTab(m_tabs->count() - 1);
    while (m_tabs->count() < m_documents.GetCount()) m_tabs->addTab(QString());
    for (int i = 0; i < m_documents.GetCount(); ++i)
        m_tabs->setTabText(i, QString::fromStdString(m_documents.GetDocument(i).GetTitle(true)));
    m_tabs->setCurrentIndex(m_documents.GetCurrentIndex());
    setWindowTitle(QString::fromUtf8("キャプチャフレーム - ") +
                   QString::fromStdString(GetCurrentData().GetTitle(true)));
}

void CCaptureFrameDlg::RedrawNames() {
    RefreshTabs();
    for (CCaptureCustomListWnd* list : {m_frameList, m_partList})
        if (list) list->Redraw(false, -1, true);
}

// The signals stay blocked while the entries are thrown away and added again. A current index of
// -1, when no pattern is current, leaves the picker with nothing chosen.
void CCaptureFrameDlg::RefreshPicker() {
    const QSignalBlocker block(m_patternPicker);
    m_patternPicker->clear();
    const CCaptureData& data = GetCurrentData();
    for (int i = 0; i < data.GetPatternCount(); ++i)
        m_patternPicker->addItem(QString::fromStdString(data.GetPattern(i)->m_name));
    m_patternPicker->setCurrentIndex(data.GetPatterns().GetCurrentIndex());
}

// The order of the tests matters. The part test stands before the selection test, or a new
// selection of parts would never reach the destination window. What passes both is a change in the
// pattern or frame list beyond mere selection, which alters what the lists below show.
void CCaptureFrameDlg::OnListChanged(CaptureListKind kind, CCaptureCustomListWnd::Change change) {
    using Change = CCaptureCustomListWnd::Change;
    if (change == Change::activate) {
        ActivateCaptureList(kind, false);
        return;
    }
    // The destination window draws the selected parts' boxes; the patterns'
    // and frames' selection shows in their own rows alone.
    if (kind == CaptureListKind::part) {
        NotifyCaptureDestWindow(GetCurrentData());
        return;
    }
    if (change == Change::selection) return;
    // A list shows the children of the current element of the list above it.
    if (kind == CaptureListKind::pattern) RefreshPicker();
    for (CCaptureCustomListWnd* list : {m_patternList, m_frameList, m_partList}) list->RefreshFollowingCurrent();
    UpdateToolBars(-1, true);
    NotifyCaptureDestWindow(GetCurrentData());
    SyncPlayer(kind == CaptureListKind::pattern);
}

void CCaptureFrameDlg::ShowListActivation() {
    CCustomListWnd::ShowParentActivation({m_patternList, m_frameList, m_partList},
                                         &GetList(m_documents.GetActiveCaptureList()), isActiveWindow());
}

void CCaptureFrameDlg::changeEvent(QEvent* event) {
    CFloatingWnd::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) ShowListActivation();
}

// Works from top to bottom: `top` grows by each bar, then `content` is what remains, and each
// shown pane cuts its share off that rectangle. The frame list gets the rest.
void CCaptureFrameDlg::LayoutChildren(bool) {
    // Has to stay ahead of setUpdatesEnabled(false); returning after it would leave the window
    // without repaints.
    if (IsMinimisedInPlace()) return;
    setUpdatesEnabled(false);
    int top = 0;
    top += LayoutMenuBar(m_menuBar, top);
    if (m_toolBar) LayoutToolBar(m_toolBar, top, m_mainBarShown);
    m_separator->setGeometry(0, top, width() + 2, 2);
    top += 2;
    m_tabs->setGeometry(0, top, width(), m_tabs->sizeHint().height());
    top += m_tabs->sizeHint().height() + 1;
    // Leaves a margin of 3 pixels on each side: a window 300 wide gives a content 294 wide
    // starting at 3. The limits at zero keep a very small window from producing a negative size.
    QRect content(3, top + 3, std::max(0, width() - 6), std::max(0, height() - top - 6));

    m_patternPicker->setVisible(m_patternBarShown);
    if (m_patternBar) m_patternBar->setVisible(m_patternBarShown);
    if (m_patternBarShown) {
        const QSize bar = m_patternBar ? m_patternBar->sizeHint() : QSize();
        const int rowHeight = std::max(m_patternPicker->sizeHint().height(), bar.height());
        // The bar keeps its own width and the picker takes what is left: 294 of content and a bar
        // of 50 leave 244. Both are centred in a row as high as the taller one.
        const int pickerWidth = std::max(0, content.width() - bar.width());
        m_patternPicker->setGeometry(content.left(),
                                     content.top() + (rowHeight - m_patternPicker->sizeHint().height()) / 2,
                                     pickerWidth, m_patternPicker->sizeHint().height());
        if (m_patternBar)
            m_patternBar->setGeometry(content.left() + pickerWidth, content.top() + (rowHeight - bar.height()) / 2,
                                      bar.width(), bar.height());
        // QRect::setTop moves the upper edge and keeps the lower one, so the height shrinks by the
        // row. The setLeft further down narrows the rectangle in the same way.
        content.setTop(content.top() + rowHeight);
    }

    m_patternList->setVisible(m_patternPaneShown);
    m_patternSplitter->setVisible(m_patternPaneShown);
    if (m_patternPaneShown) {
        // The 13 are the splitter's 3 pixels and at least 10 for the frame list. In a content 294
        // wide a stored width of 100 stays 100, while 400 becomes 281, which leaves 294 - 281 - 3
        // = 10. The member itself is not changed, so the chosen width returns when the window
        // grows again. The frame pane's height is limited by the same rule.
        const int paneWidth = std::max(10, std::min(m_patternPaneWidth, content.width() - 13));
        m_patternList->setGeometry(content.left(), content.top(), paneWidth, content.height());
        if (m_patternList->GetColumnCount() > 0) {
            m_patternList->Column(0).width = std::max(1, paneWidth - 2);
            m_patternList->RebuildHeader();
        }
        m_patternSplitter->setGeometry(content.left() + paneWidth, content.top(), kSplitterSize, content.height());
        content.setLeft(content.left() + paneWidth + kSplitterSize);
    }

    m_partList->setVisible(m_partPaneShown);
    m_frameSplitter->setVisible(m_partPaneShown);
    if (m_partPaneShown) {
        const int frameHeight = std::max(10, std::min(m_framePaneHeight, content.height() - 13));
        m_frameList->setGeometry(content.left(), content.top(), content.width(), frameHeight);
        m_frameSplitter->setGeometry(content.left(), content.top() + frameHeight, content.width(), kSplitterSize);
        const int partTop = content.top() + frameHeight + kSplitterSize;
        // QRect::bottom() is top + height - 1, hence the + 1. For a content at 100 that is 300
        // high, with a frame height of 240, the part list begins at 343 and gets 400 - 343 = 57
        // pixels.
        const int partHeight = content.bottom() + 1 - partTop;
        m_partList->setGeometry(content.left(), partTop, content.width(), std::max(0, partHeight));
        // Below 14 pixels of content the frame list's minimum of 10 and the splitter leave nothing
        // for the parts. The list is hidden for this layout only, as the setVisible above shows it
        // again on the next one.
        if (partHeight <= 0) m_partList->hide();
    } else {
        m_frameList->setGeometry(content);
    }
    setUpdatesEnabled(true);
    update();
}

// The size is measured from the list's own edge, not the window's: with the list at 3 and the bar
// proposed at 153 the width becomes 150. The distance is stored unlimited, and LayoutChildren
// limits it each time it places the panes.
void CCaptureFrameDlg::OnSplitterMoved(CSplitterBar* splitter, const QRect& proposed) {
    if (splitter == m_patternSplitter)
        m_patternPaneWidth = proposed.left() - m_patternList->geometry().left();
    else
        m_framePaneHeight = proposed.top() - m_frameList->geometry().top();
    LayoutChildren(false);
}

// `save` only turns the direction round, so each key is written once for reading and writing. On
// loading, RefreshPanes comes last because it works from the flags and sizes just read.
void CCaptureFrameDlg::ExchangeSettings(bool save) {
    const CIniFile ini(kSettingsFile);
    ini.ExchangeBool(save, kSection, "VisibleManiToolBar", m_mainBarShown);
    ini.ExchangeBool(save, kSection, "VisiblePatternToolBar", m_patternBarShown);
    ini.ExchangeBool(save, kSection, "VisiblePatternPane", m_patternPaneShown);
    ini.ExchangeBool(save, kSection, "VisiblePartPane", m_partPaneShown);
    ini.ExchangeInt(save, kSection, "CXPatternPane", m_patternPaneWidth);
    ini.ExchangeInt(save, kSection, "CYFramePane", m_framePaneHeight);
    ini.ExchangeBool(save, kSection, "SyncPlayer", m_playerSync);
    if (save) {
        m_documents.GetRecentFiles().Save(kRecentSection, ini);
        return;
    }
    m_documents.GetRecentFiles().Load(kRecentSection, ini);
    for (CCaptureCustomListWnd* list : {m_patternList, m_frameList, m_partList}) list->LoadItemHeight();
    RefreshPanes();
}

void CCaptureFrameDlg::RefreshPanes() {
    // The active list never stays in a hidden pane.
    const CaptureListKind active = m_documents.GetActiveCaptureList();
    // The frame list takes over because it is the one list without a flag to hide it. Left on a
    // hidden list, the edit commands would act on rows the user cannot see.
    if ((active == CaptureListKind::pattern && !m_patternPaneShown) ||
        (active == CaptureListKind::part && !m_partPaneShown))
        ActivateCaptureList(CaptureListKind::frame, true);
    ShowListActivation();
    LayoutChildren(false);
    for (CCaptureCustomListWnd* list : {m_patternList, m_frameList, m_partList}) list->RefreshFollowingCurrent();
    UpdateToolBars(-1, true);
}

// Changes the two flags only; the caller runs RefreshPanes to make them visible. If exactly one of
// picker bar and pattern pane is shown they trade places; if both or neither are, the result is
// the bar alone, so that the next call can swap again.
void CCaptureFrameDlg::SwitchPaneAndBar() {
    if (m_patternBarShown != m_patternPaneShown) {
        m_patternBarShown = !m_patternBarShown;
        m_patternPaneShown = !m_patternPaneShown;
    } else {
        m_patternBarShown = true;
        m_patternPaneShown = false;
    }
}

// The lists' draw test fails while the window is off screen, so a full refresh brings everything
// up to date when it appears.
void CCaptureFrameDlg::OnShowChanged(bool shown) {
    if (shown) {
        RefreshAll();
        return;
    }
    // Hidden, the take-in tool has nothing to put its rectangles into.
    if (IsTakingIn()) OnTakeInEnd();
}

// Stops at both ends instead of wrapping: with five frames and index 4 current, a step of 1 gives
// 5 and nothing happens. The result is true even then, because the command counts as handled.
bool CCaptureFrameDlg::StepCurrent(CaptureListKind kind, int step) {
    const CBaseDataPtrArray* items = GetList(kind).GetItemArray();
    if (!items) return true;
    const int next = items->GetCurrentIndex() + step;
    if (next >= 0 && next < items->GetSize()) GetList(kind).SetCurrentItem(next);
    return true;
}

// Copying and changing the selection act on the array directly and leave the undo list alone. The
// remaining ids become a command object and go through ExecuteCommand.
bool CCaptureFrameDlg::RunEditCommand(int id) {
    CCaptureCustomListWnd& list = GetList(m_documents.GetActiveCaptureList());
    CBaseDataPtrArray* items = list.GetItems();
    switch (id) {
    case ID_CAPTURE_COPY:
        if (items) CopyCaptureSelection(list.GetKind(), *items);
        return true;
    case ID_CAPTURE_SELECT_ALL:
        if (items) SelectAllOrNone(*items);
        break;
    case ID_CAPTURE_DESELECT_ALL:
        if (items) SelectRange(*items, items->GetCurrentIndex());
        break;
    default:
        // Paste is let through even when the list has no array. The maker needs a reference, so
        // the document's patterns stand in for it; any other id is dropped in that case.
        if (items || id == ID_CAPTURE_PASTE)
            ExecuteCommand(MakeCaptureEditCommand(list.GetKind(), items ? *items : GetCurrentData().GetPatterns(), id),
                           true);
        return true;
    }
    // No command object reports a selection made directly, so the list is redrawn and the change
    // passed on by hand.
    list.Refresh();
    OnListChanged(list.GetKind(), CCaptureCustomListWnd::Change::selection);
    return true;
}

// Id ranges and the helpers that recognise their own ids come first, then the switch; what nobody
// takes goes to the base class.
bool CCaptureFrameDlg::OnCommand(int id) {
    // A command's dialog kept the frame current; the list catches up with the player afterwards.
    struct CatchUp {
        // Being a destructor, it runs on every return below, after the command and its refresh are
        // done. A new case therefore needs no call of its own.
        CCaptureFrameDlg& dlg;
        ~CatchUp() { dlg.OnGestureEnded(); }
    } catchUp{*this};
    if (id >= ID_RECENT_FIRST && id < ID_RECENT_FIRST + CFileHistory::kMaxEntries) {
        // The id's distance from the first one is the entry: 32922 - 32920 opens entry 2. An id
        // beyond the present count is taken as handled without opening anything.
        const int index = id - ID_RECENT_FIRST;
        if (index < m_documents.GetRecentFiles().GetCount()) OpenFile(m_documents.GetRecentFiles().GetAt(index));
        return true;
    }
    if (IsDelayUnitCommand(id)) {
        if (m_documents.SetDelayUnit(DelayUnitFromCommand(id))) ShowDelayUnitChange();
        return true;
    }
    if (IsEditListCommand(id)) return RunEditCommand(id);
    if (OnTakeInCommand(id)) return true;
    if (IsCaptureFrameExportCommand(id)) {
        RunCaptureExportCommand(id);
        return true;
    }
    switch (id) {
    case ID_NEW:
        m_documents.NewDocument();
        RefreshAll();
        return true;
    case ID_UNDO:
    case ID_EDIT_UNDO:
        if (m_documents.Undo()) ShowCommandListChange();
        return true;
    case ID_REDO:
    case ID_EDIT_REDO:
        if (m_documents.Redo()) ShowCommandListChange();
        return true;
    case ID_TAKE_IN: OnTakeInStart(); return true;
    case ID_TAKE_IN_END: OnTakeInEnd(); return true;
    case ID_SHOW_DEST: ToggleCaptureDestWindow(); return true;
    case ID_SOURCE_MARKS: ToggleCaptureSourceMarks(); return true;
    case ID_PROPERTIES:
    case ID_DELAY_ALL:
    case ID_INTERPOLATE: return OnPropertyCommand(id);
    case ID_SYNC_PLAYER: SetPlayerSync(!m_playerSync); return true;
    case ID_BASE_TOP_LEFT:
    case ID_BASE_CENTER:
        ExecuteCommand(std::make_unique<CCaptureCommandChangeDestPositionBase>(id == ID_BASE_CENTER ? 1 : 0), false);
        return true;
    case ID_OPEN: m_documents.OpenFilesFromDialog(); break;
    case ID_CLOSE: m_documents.CloseCurrentDocument(); break;
    case ID_CLOSE_ALL: m_documents.CloseAllDocuments(); break;
    // A save changes titles alone; the lists stay where they are.
    case ID_SAVE:
        m_documents.SaveDocument();
        ShowCommandListChange();
        return true;
    case ID_SAVE_AS:
        m_documents.SaveDocumentAs();
        ShowCommandListChange();
        return true;
    case ID_SAVE_ALL:
        m_documents.SaveAllDocuments(false);
        ShowCommandListChange();
        return true;
    case ID_IMPORT_XML: m_documents.ImportXmlFromDialog(); break;
    case ID_EXPORT_QOZ: m_documents.ExportQozFromDialog(); return true;
    case ID_ADD_PATTERN: ExecuteCommand(std::make_unique<CCaptureCommandPatternAdd>(), true); return true;
    case ID_PREV_PATTERN: return StepCurrent(CaptureListKind::pattern, -1);
    case ID_NEXT_PATTERN: return StepCurrent(CaptureListKind::pattern, 1);
    case ID_PREV_FRAME: return StepCurrent(CaptureListKind::frame, -1);
    case ID_NEXT_FRAME: return StepCurrent(CaptureListKind::frame, 1);
    case ID_MAIN_TOOL_BAR:
        m_mainBarShown = !m_mainBarShown;
        RefreshPanes();
        return true;
    case ID_PATTERN_BAR:
        m_patternBarShown = !m_patternBarShown;
        RefreshPanes();
        return true;
    case ID_PATTERN_PANE:
        m_patternPaneShown = !m_patternPaneShown;
        RefreshPanes();
        return true;
    case ID_PART_PANE:
        m_partPaneShown = !m_partPaneShown;
        RefreshPanes();
        return true;
    case ID_SWITCH_PANE_BAR:
        SwitchPaneAndBar();
        RefreshPanes();
        return true;
    case ID_UPDATE_THUMBNAILS:
        m_frameList->Refresh();
        m_partList->Refresh();
        return true;
    case ID_CHANGE_ROW_HEIGHT: GetList(m_documents.GetActiveCaptureList()).EditItemHeight(); return true;
    case ID_CANCEL_MENU: return true;
    default: return CFloatingWnd::OnCommand(id);
    }
    // Reached only by the cases that break: open, close, close all and XML import. They can change
    // which document is current, so everything is shown again, even after a cancelled dialog.
    RefreshAll();
    return true;
}

// False means the id is not one of these and the caller goes on asking. The properties id is
// included although IsEditListCommand does not know it, as RunEditCommand does not run it. The
// test for none is needed because GetList would answer with the frame list and the item would
// follow that list's contents.
bool CCaptureFrameDlg::UpdateEditCommand(CCmdUI& ui) {
    if (!IsEditListCommand(ui.m_nID) && ui.m_nID != ID_CAPTURE_PROPERTIES) return false;
    const CaptureListKind active = m_documents.GetActiveCaptureList();
    if (active == CaptureListKind::none) {
        ui.Enable(false);
        return true;
    }
    return UpdateCaptureEditCommand(active, GetList(active).GetItemArray(), ui);
}

// Follows OnCommand's order, so an id is judged by the same group that runs it. `pattern` may be
// null in a document without a current one, and the frame cases test it before use.
void CCaptureFrameDlg::UpdateCommandUI(CCmdUI& ui) {
    const CCaptureCommandList& commands = GetCurrentData().GetCommandList();
    const int id = ui.m_nID;
    if (id >= ID_RECENT_FIRST && id < ID_RECENT_FIRST + CFileHistory::kMaxEntries) {
        if (!m_documents.GetRecentFiles().UpdateCmdUI(ui, ID_RECENT_FIRST, {}, true)) ui.Enable(false);
        return;
    }
    if (IsDelayUnitCommand(id)) {
        ui.Enable(true);
        ui.SetCheck(DelayUnitFromCommand(id) == GetCurrentData().GetDelayUnit() ? 1 : 0);
        return;
    }
    if (UpdateEditCommand(ui) || UpdateTakeInCommand(ui) || UpdateCaptureExportCommand(ui)) return;
    const CCapturePattern* pattern = GetCurrentData().GetCurrentPattern();
    switch (id) {
    case ID_NEW: ui.Enable(true); return;
    // The window's own id also gets its text from the command list and then falls through to the
    // shared test; the Edit menu's id keeps the text it has.
    case ID_UNDO: ui.SetText(commands.GetUndoMenuText()); [[fallthrough]];
    case ID_EDIT_UNDO: ui.Enable(commands.CanUndo()); return;
    case ID_REDO: ui.SetText(commands.GetRedoMenuText()); [[fallthrough]];
    case ID_EDIT_REDO: ui.Enable(commands.CanRedo()); return;
    // The floating windows' rule: grey while they are all hidden.
    case ID_SHOW_DEST:
        ui.Enable(IsShownFlag());
        ui.SetCheck(IsCaptureDestWindowShown() ? 1 : 0);
        return;
    case ID_SOURCE_MARKS: ui.SetCheck(GetCaptureSourceMarker().IsEnabled() ? 1 : 0); return;
    case ID_PROPERTIES:
    case ID_DELAY_ALL:
    case ID_INTERPOLATE: UpdatePropertyCommandUI(ui); return;
    case ID_SYNC_PLAYER:
        ui.Enable(true);
        ui.SetCheck(m_playerSync ? 1 : 0);
        return;
    case ID_BASE_TOP_LEFT:
    case ID_BASE_CENTER:
        ui.Enable(true);
        // The mode is compared with the same numbers OnCommand passes to the command, 1 for centre
        // and 0 for top left, so the two items act as a pair of which one is checked.
        ui.SetCheck(GetCurrentData().GetCoordinateSystem().GetMode() == (ui.m_nID == ID_BASE_CENTER ? 1 : 0) ? 1 : 0);
        return;
    case ID_OPEN:
    case ID_CLOSE:
    case ID_CLOSE_ALL:
    case ID_SAVE:
    case ID_SAVE_AS:
    case ID_SAVE_ALL:
    case ID_IMPORT_XML:
    case ID_ADD_PATTERN:
    case ID_UPDATE_THUMBNAILS:
    case ID_SWITCH_PANE_BAR:
    case ID_CHANGE_ROW_HEIGHT: ui.Enable(true); return;
    case ID_EXPORT_QOZ: {
        CRuvo2ViewManager* views = GetViewManager();
        ui.Enable(views && views->GetViewCount() > 0);
        return;
    }
    // The same limits as in StepCurrent, so an enabled item has somewhere to go. With three
    // patterns and index 2 current, previous is on and next is off, since 2 + 1 < 3 fails.
    case ID_PREV_PATTERN: ui.Enable(GetCurrentData().GetPatterns().GetCurrentIndex() > 0); return;
    case ID_NEXT_PATTERN: {
        const CBaseDataPtrArray& patterns = GetCurrentData().GetPatterns();
        ui.Enable(patterns.GetCurrentIndex() + 1 < patterns.GetSize());
        return;
    }
    case ID_PREV_FRAME: ui.Enable(pattern && pattern->GetFrames().GetCurrentIndex() >= 1); return;
    case ID_NEXT_FRAME:
        ui.Enable(pattern && pattern->GetFrames().GetCurrentIndex() + 1 < pattern->GetFrameCount());
        return;
    case ID_MAIN_TOOL_BAR: ui.Enable(true), ui.SetCheck(m_mainBarShown); return;
    case ID_PATTERN_BAR: ui.Enable(true), ui.SetCheck(m_patternBarShown); return;
    case ID_PATTERN_PANE: ui.Enable(true), ui.SetCheck(m_patternPaneShown); return;
    case ID_PART_PANE: ui.Enable(true), ui.SetCheck(m_partPaneShown); return;
    default: CFloatingWnd::UpdateCommandUI(ui);
    }
}

// Take-in and the commands on open images depend on the active view.
void CCaptureFrameDlg::AttachView(CRuvo2View*) { UpdateToolBars(-1, true); }

void CCaptureFrameDlg::DetachView() { UpdateToolBars(-1, true); }

void CCaptureFrameDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Calls the documents' OpenFile rather than the window's own, which would refresh everything after
// each file; one refresh follows the whole drop. URLs that are not local files are passed over.
void CCaptureFrameDlg::dropEvent(QDropEvent* event) {
    // Whole local paths, however long.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) m_documents.OpenFile(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    RefreshAll();
}

void CCaptureFrameDlg::OnChange(const ChangeEvent& event) {
    CFloatingWnd::OnChange(event);
    // A document's name or an element's name, order or colours, from any road.
    if ((ChangesShownNames(event.kind) || ChangesShownColors(event.kind)) &&
        (event.data || event.kind == ChangeKind::documentTitle))
        m_namesRedraw.Ask();
    // Parts hold the views of their images: a closing view lets go of them,
    // an opened one takes back the parts that name its file, and a change
    // of its layers, pages or palettes links them up again.
    auto* view = static_cast<CRuvo2View*>(const_cast<void*>(event.view));
    // Name and colour events end here too unless they are one of the three view kinds. The pointer
    // arrives untyped, so the sender must have put a CRuvo2View there for the cast to hold.
    if (!view || (event.kind != ChangeKind::viewClosed && event.kind != ChangeKind::viewOpened &&
                  event.kind != ChangeKind::partLinks))
        return;
    CaptureViewCache cache;
    // Goes through all documents, not just the current one, because parts in the other tabs refer
    // to views as well. One cache serves the whole loop.
    for (int i = 0; i < m_documents.GetCount(); ++i) {
        CCaptureData& data = m_documents.GetDocument(i);
        if (event.kind == ChangeKind::viewClosed) {
            data.ReleaseView(view);
        } else if (event.kind == ChangeKind::viewOpened) {
            data.BindOpenSourcesAndRelink(cache);
            data.RelinkSources(nullptr);
        } else {
            data.RelinkSources(view);
        }
    }
    // The rows show the new links where they stand; a closed view has
    // emptied the undo lists.
    for (CCaptureCustomListWnd* list : {m_frameList, m_partList}) list->Refresh();
    UpdateToolBars(-1, true);
    NotifyCaptureDestWindow(GetCurrentData());
}
