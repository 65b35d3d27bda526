#pragma once
// The capture-group window "キャプチャグループフレーム": group data (the group
// list and the part list beside a splitter) and sequence data (the frame
// list) in two modes, the open documents of the shown mode in tabs, the
// group search box, a status bar with the sequence's delay sums, its menu,
// tool bars and keys. Its documents are the capture-group host, so the
// take-in tool and the capture-group commands work on its current documents.
#include <functional>
#include <memory>

#include "capturegroup/CCaptureGroupDocuments.h"
#include "capturegroup/CaptureGroupListCommands.h"
#include "controls/CDragTabCtrl.h"
#include "controls/CFloatingWnd.h"
#include "controls/CSplitterBar.h"
#include "controls/QueuedCall.h"

class CCaptureCommand;
class CCaptureGroupListWnd;
class CViewComboBox;
class QComboBox;
class QFrame;
class CRuvo2StatusBar;
class QMenuBar;
class QTabBar;

class CCaptureGroupFrameDlg : public CFloatingWnd, public CSplitterBarEvent {
    Q_OBJECT
public:
    enum : int {
        ID_VIEW_CAPTURE_GROUP_FRAME = 33911,
        ID_NEW = 33705,
        ID_OPEN = 33706,
        ID_CLOSE = 33707,
        ID_SAVE = 33708,
        ID_SAVE_AS = 33709,
        ID_SAVE_ALL = 34012,
        ID_CLOSE_ALL = 33933,
        ID_IMPORT_XML = 34055,
        ID_RECENT_FIRST = 32920,
        ID_UNDO = 33791,
        ID_REDO = 33792,
        ID_SELECT_ALL = 33810,
        ID_DESELECT_ALL = 33819,
        ID_DELETE = 33796,
        ID_ADD = 33922,
        ID_OPEN_SOURCE = 33979,
        ID_FIND_NEXT = 33923,
        ID_FIND_PREV = 33924,
        ID_ARROW_KEY_EDIT = 33930,
        ID_TAKE_IN = 33925,
        ID_TAKE_IN_END = 33801,
        ID_GROUP_MODE = 33920,
        ID_SEQUENCE_MODE = 33921,
        ID_STATUS_BAR = 34034,
        ID_SEARCH_BAR = 33980,
        ID_UPDATE_THUMBNAILS = 33806,
        ID_ROW_HEIGHT = 33879,
        ID_DELAY_ALL = 33883,
        ID_PROPERTY = 33798,
        ID_SIZE_FIRST_PART = 33802,
        ID_SIZE_EVERY_TIME = 33803,
        ID_SIZE_FIXED = 33804,
        ID_FIXED_SIZE = 33818,
        ID_MIDDLE_GROUP = 34121,
        ID_SHOW_DEST = 33823,
        ID_BASE_TOP_LEFT = 33821,
        ID_BASE_CENTER = 33822,
        ID_MENU = 285
    };
    explicit CCaptureGroupFrameDlg(QWidget* parent = nullptr);
    ~CCaptureGroupFrameDlg() override;

    static CCaptureGroupFrameDlg* GetInstance();

    CCaptureGroupDocuments& GetDocuments() { return m_documents; }
    CCaptureGroupListWnd& GetList(CaptureGroupListKind kind) const;
    CCaptureGroupListWnd& GetActiveList() const;
    QTabBar& GetModeTabs() const { return *m_modeTabs; }
    CDragTabCtrl& GetDocumentTabs() const { return *m_tabs; }
    QComboBox& GetSearchBox() const { return *m_search; }
    QToolBar* GetSearchBar() const { return m_searchBar; }
    CViewComboBox* GetSourceSelector() const { return m_sourceSelector; }
    CRuvo2StatusBar& GetStatusBar() const { return *m_status; }
    QMenuBar* GetMenuBar() const { return m_menuBar; }
    // Commands the window does not run itself (the take-in tool's) go here.
    void SetCommandForward(std::function<bool(int)> forward) { m_forward = std::move(forward); }
    // The application's transport keys, tried after the window's own keys.
    void SetPlayerKeys(std::function<bool(const QKeyEvent&)> keys) { m_playerKeys = std::move(keys); }

    void SetMode(bool sequence);
    bool ExecuteCommand(std::unique_ptr<CCaptureCommand> command, bool showError);
    // Tabs, lists, bars and the destination window; a list scrolls to its
    // current row with showCurrent, else only when its current element moved.
    void RefreshAll(bool showCurrent = false);
    // The search box's text, searched forwards or backwards.
    void FindGroup(int direction);

    // ---- CFloatingWnd ----
    unsigned GetViewCommandId() const override { return ID_VIEW_CAPTURE_GROUP_FRAME; }
    std::string GetKeyName() const override { return "CaptureGroupFrame"; }
    bool IsMouseActiveByDefault() const override { return true; }
    // The take-in button follows whether an image view is active.
    void AttachView(CRuvo2View* view) override;
    void DetachView() override;
    void LayoutChildren(bool fromSize) override;
    void ExchangeSettings(bool save) override;
    void OnShowChanged(bool shown) override;
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;

    // ---- CSplitterBarEvent ----
    void OnSplitterMoved(CSplitterBar* splitter, const QRect& proposed) override;

protected:
    void OnChange(const ChangeEvent& event) override;
    void changeEvent(QEvent* event) override;
    // Enter in the search box searches; its arrows stay in it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnModeShown(bool sequence);
    void RefreshTabs();
    // The tabs, the title, the image selector with its tip and the rows drawn
    // again where they stand: a name, an order or a colour they show has changed.
    void RedrawNames();
    void RefreshSummary();
    void RefreshPlayer();
    void OnListChanged(CaptureGroupListKind kind);
    void OnCurrentChanged();
    // Only the active list frames its focused cell, and only while the window is active.
    void ShowListActivation();
    void ShowGroup(int index);
    // The active view's tool is the group take-in tool.
    static bool IsTakingIn();
    // Gives the views back the tool the take-in tool replaced.
    void EndTakeIn();
    bool UpdateModeCommand(CCmdUI& ui);
    bool CanEditAllDelays();
    void EditAllDelays();
    bool CanShowProperties();
    void ShowProperties();
    // The lists' edit commands, the take-in size and the middle group
    // (CCaptureGroupFrameDlgEdit.cpp).
    bool OnEditCommand(int id);
    bool UpdateEditCommand(CCmdUI& ui);
    QToolBar* MakeToolBar(std::initializer_list<int> buttons);
    // The image selector of the group bar and the search box of the search
    // bar (CCaptureGroupFrameDlgSource.cpp).
    void CreateSourceSelector();
    void CreateSearchBox();
    void UpdateSourceViewCombo();
    // 33979: the bound image's window comes to the front; an unbound stored image is opened.
    void OpenSourceImage();
    int LayoutModeTabs(int top, int barRight);
    // The batch corrections 34035 and select children 33934 (CCaptureGroupFrameDlgBatch.cpp).
    bool OnBatchCommand(int id);
    bool UpdateBatchCommand(CCmdUI& ui);

    // First of all: the documents built next already publish their titles.
    CQueuedCall m_namesRedraw{*this, [this] { RedrawNames(); }};
    CCaptureGroupDocuments m_documents;
    QMenuBar* m_menuBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_groupBar = nullptr;
    QToolBar* m_searchBar = nullptr;
    QToolBar* m_sequenceBar = nullptr;
    QFrame* m_line1361 = nullptr;
    QFrame* m_line1362 = nullptr;
    QFrame* m_line1363 = nullptr;
    QTabBar* m_modeTabs = nullptr;
    CDragTabCtrl* m_tabs = nullptr;
    QComboBox* m_search = nullptr;
    CViewComboBox* m_sourceSelector = nullptr;
    CRuvo2StatusBar* m_status = nullptr;
    CCaptureGroupListWnd* m_groupList = nullptr;
    CCaptureGroupListWnd* m_partList = nullptr;
    CCaptureGroupListWnd* m_frameList = nullptr;
    CSplitterBar* m_splitter = nullptr;
    std::function<bool(int)> m_forward;
    std::function<bool(const QKeyEvent&)> m_playerKeys;
    bool m_groupListActive = false;
    bool m_arrowKeyEdit = false;
    bool m_searchBarShown = true;
    bool m_statusBarShown = false;
    int m_groupListWidth = 0;
    const void* m_playerSequence = nullptr;  // the sequence the player's tool bars last saw
};
