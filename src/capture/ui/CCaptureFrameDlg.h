#pragma once
// The capture frame window "キャプチャフレーム": the open capture documents in
// tabs, the pattern picker and bar, the pattern, frame and part lists of the
// current document in panes with splitters, its menu, tool bars and keys. It
// installs its documents as the capture host, so the take-in tool and the
// capture commands work on the document of its tab, and it serves the
// capture export items of the view's menu.
#include <functional>
#include <memory>

#include "capture/CCaptureFrameDocuments.h"
#include "capture/ui/CCaptureListWnds.h"
#include "controls/CDragTabCtrl.h"
#include "controls/CFloatingWnd.h"
#include "controls/CSplitterBar.h"
#include "controls/QueuedCall.h"
#include "view/ExportCommands.h"

class CCaptureCommand;
class CCaptureCustomListWnd;
class QComboBox;
class QFrame;
class QMenu;
class QMenuBar;

class CCaptureFrameDlg : public CFloatingWnd, public CSplitterBarEvent, public ICaptureExportWindows {
    Q_OBJECT
public:
    enum : int {
        ID_VIEW_CAPTURE_FRAME = 32915,
        ID_NEW = 33705,
        ID_TAKE_IN = 33800,
        ID_TAKE_IN_END = 33801,
        ID_UNDO = 33791,
        ID_REDO = 33792,
        ID_EDIT_UNDO = 57643,
        ID_EDIT_REDO = 57644,
        ID_SHOW_DEST = 33823,
        ID_SOURCE_MARKS = 34119,
        ID_PROPERTIES = 33798,
        ID_DELAY_ALL = 33883,
        ID_INTERPOLATE = 34046,
        ID_SYNC_PLAYER = 34118,
        ID_BASE_TOP_LEFT = 33821,
        ID_BASE_CENTER = 33822
    };
    // Files, panes and list commands.
    enum : int {
        ID_OPEN = 33706,
        ID_CLOSE = 33707,
        ID_CLOSE_ALL = 33933,
        ID_SAVE = 33708,
        ID_SAVE_AS = 33709,
        ID_SAVE_ALL = 34012,
        ID_IMPORT_XML = 34074,
        ID_EXPORT_XML = 34017,
        ID_REPEAT_EXPORT = 33777,
        ID_EXPORT_QOZ = 33886,
        ID_RECENT_FIRST = 32920,
        ID_ADD_PATTERN = 33799,
        ID_PREV_PATTERN = 33808,
        ID_NEXT_PATTERN = 33809,
        ID_PREV_FRAME = 33848,
        ID_NEXT_FRAME = 33849,
        ID_MAIN_TOOL_BAR = 33704,
        ID_PATTERN_BAR = 33790,
        ID_PATTERN_PANE = 33788,
        ID_PART_PANE = 33789,
        ID_SWITCH_PANE_BAR = 33820,
        ID_UPDATE_THUMBNAILS = 33806,
        ID_MENU = 278
    };
    static constexpr int kDefaultPatternPaneWidth = 100;
    static constexpr int kDefaultFramePaneHeight = 240;

    explicit CCaptureFrameDlg(QWidget* parent = nullptr);
    ~CCaptureFrameDlg() override;

    // The one window the main frame made; none before or after.
    static CCaptureFrameDlg* GetInstance();

    CCaptureFrameDocuments& GetDocuments() { return m_documents; }
    CCaptureData& GetCurrentData() { return m_documents.GetCurrentData(); }
    CCaptureCustomListWnd& GetList(CaptureListKind kind) const;
    CDragTabCtrl& GetTabBar() const { return *m_tabs; }
    QComboBox& GetPatternPicker() const { return *m_patternPicker; }
    QMenuBar* GetMenuBar() const { return m_menuBar; }
    // Commands the window does not run itself (the take-in tool's) go here.
    void SetCommandForward(std::function<bool(int)> forward) { m_forward = std::move(forward); }
    // The application's player transport keys, tried after the window's own keys.
    void SetPlayerKeys(std::function<bool(const QKeyEvent&)> keys) { m_playerKeys = std::move(keys); }

    // Makes a document current; the window shows it (RefreshAll).
    void ShowDocument(int index);
    // Shows the current document again: tabs, picker, lists, tool bars and
    // the destination window. A list keeps where the user scrolled it unless
    // its current row changed; with showCurrent (a command's refresh) every
    // list brings its current row into view.
    void RefreshAll(bool showCurrent = false);
    // The coupling with the animation player (CCaptureFrameDlgPlayer.cpp):
    // with sync on, the player shows the current frame, and the frame list
    // follows the frame the player shows.
    void SyncPlayer(bool patternChanged);
    // A synced player shows the document's new values where it stands: it
    // neither pauses nor moves to another frame.
    void RefreshSyncedPlayer();
    // A gesture keeps the frame it began on: while a cell edit, an in-cell
    // choice, a row press, a destination drag, a take-in drag, a dialog or a
    // pop-up menu of the window is open the list does not follow, and catches
    // up after the action that ended the gesture has run (a given-up take-in
    // drag at the next tick).
    void FollowPlayer();
    bool IsGestureOpen() const;
    void OnGestureEnded();
    void SetPlayerSync(bool on);
    // The one road of the window's commands into the current document's
    // undo list: the command shows its own change; the window then counts
    // it and brings its tabs and the undo and redo buttons up to date.
    bool ExecuteCommand(std::unique_ptr<CCaptureCommand> command, bool showError);
    // Makes a list the active one: both lists repaint their rows where they
    // stand and the destination window follows (its mode and caption).
    void ActivateCaptureList(CaptureListKind kind, bool takeFocus);
    // Tabs, title and the undo and redo buttons after a document's command
    // list or saved state changed; no list moves.
    void ShowCommandListChange();
    bool OpenFile(const std::string& path);
    // Take-in (CCaptureFrameTakeIn.cpp): 33800 starts it, or ends it while it
    // is on; ending gives the views back the tool the take-in tool replaced.
    void OnTakeInStart();
    void OnTakeInEnd();
    // The active view's tool is the take-in tool.
    static bool IsTakingIn();

    // Panes and bars (settings "VisibleManiToolBar", "VisiblePatternToolBar",
    // "VisiblePatternPane", "VisiblePartPane", "CXPatternPane", "CYFramePane").
    bool IsMainToolBarShown() const { return m_mainBarShown; }
    bool IsPatternBarShown() const { return m_patternBarShown; }
    bool IsPatternPaneShown() const { return m_patternPaneShown; }
    bool IsPartPaneShown() const { return m_partPaneShown; }
    int GetPatternPaneWidth() const { return m_patternPaneWidth; }
    int GetFramePaneHeight() const { return m_framePaneHeight; }

    // ---- CFloatingWnd ----
    unsigned GetViewCommandId() const override { return ID_VIEW_CAPTURE_FRAME; }
    std::string GetKeyName() const override { return "CaptureFrame"; }
    bool IsMouseActiveByDefault() const override { return true; }
    void LayoutChildren(bool fromSize) override;
    void ExchangeSettings(bool save) override;
    void OnShowChanged(bool shown) override;
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;

    // ---- CSplitterBarEvent ----
    void OnSplitterMoved(CSplitterBar* splitter, const QRect& proposed) override;

    // ---- ICaptureExportWindows ----
    bool UpdateCaptureExportCommand(CCmdUI& ui) override;
    void RunCaptureExportCommand(int id) override;

protected:
    void OnChange(const ChangeEvent& event) override;
    void changeEvent(QEvent* event) override;
    void AttachView(CRuvo2View* view) override;
    void DetachView() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A pop-up menu of this window or of its destination window, when one is open.
    QMenu* OpenMenu() const;
    // A list's context menu, a gesture while it is open.
    void TrackListMenu(int subMenu);
    void RefreshTabs();
    // The tabs, the title and the rows drawn again where they stand: a name,
    // an order or a colour they show has changed.
    void RedrawNames();
    void RefreshPicker();
    void OnListChanged(CaptureListKind kind, CCaptureCustomListWnd::Change change);
    // A property change: rows drawn again where they stand, the destination
    // window and the synced player follow; the pattern list's names also
    // refill the picker.
    void ShowPropertyChange(CaptureListKind kind);
    // The delays in the document's new unit, drawn where they stand; the
    // modified mark follows.
    void ShowDelayUnitChange();
    // Only the active list frames its focused cell, and only while the window is active.
    void ShowListActivation();
    // Property dialogs, all delays and interpolation (CCaptureFrameDlgProperties.cpp).
    bool OnPropertyCommand(int id);
    bool UpdatePropertyCommandUI(CCmdUI& ui);
    void ShowProperties(CaptureListKind kind);
    bool OnListDoubleClick(CaptureListKind kind, int item, int column);
    void RefreshPanes();
    void SwitchPaneAndBar();
    bool RunEditCommand(int id);
    bool UpdateEditCommand(CCmdUI& ui);
    bool StepCurrent(CaptureListKind kind, int step);
    // Take-in size, repeated take-in and pages (CCaptureFrameTakeIn.cpp).
    bool OnTakeInCommand(int id);
    bool UpdateTakeInCommand(CCmdUI& ui);

    // First of all: the documents built next already publish their titles.
    CQueuedCall m_namesRedraw{*this, [this] { RedrawNames(); }};
    CCaptureFrameDocuments m_documents;
    ICaptureHost* m_previousHost = nullptr;
    ICaptureExportWindows* m_previousExport = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_patternBar = nullptr;
    QFrame* m_separator = nullptr;
    CDragTabCtrl* m_tabs = nullptr;
    QComboBox* m_patternPicker = nullptr;
    CCaptureCustomListWnd* m_patternList = nullptr;
    CCaptureCustomListWnd* m_frameList = nullptr;
    CCaptureCustomListWnd* m_partList = nullptr;
    CSplitterBar* m_patternSplitter = nullptr;
    CSplitterBar* m_frameSplitter = nullptr;
    std::function<bool(int)> m_forward;
    std::function<bool(const QKeyEvent&)> m_playerKeys;
    bool m_refreshQueued = false;
    bool m_playerSync = false;
    int m_playerSyncDepth = 0;
    bool m_followPending = false;
    bool m_catchUpQueued = false;
    int m_menuDepth = 0;
    bool m_mainBarShown = true;
    bool m_patternBarShown = true;
    bool m_patternPaneShown = false;
    bool m_partPaneShown = true;
    int m_patternPaneWidth = kDefaultPatternPaneWidth;
    int m_framePaneHeight = kDefaultFramePaneHeight;
};
