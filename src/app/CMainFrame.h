#pragma once
// The program's main window: the client area of document windows, the
// menus, the status bar, the shortcut-key table and the two format
// registries. Every event of the program passes its filter first, which
// turns keys into commands through the program's own shortcut table; every
// command of a menu, a key or a double click goes through its command route
// (active view, its document window, the frame, the application), and runs
// only when its update rule leaves it enabled.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CCommandRegistry.h"
#include "app/CCommandRouter.h"
#include "app/CKeyboardState.h"
#include "controls/CAccelerator.h"
#include "controls/CFloatingWnd.h"
#include "controls/MenuList.h"
#include "core/CSerializerList.h"
#include "core/ChangeNotifications.h"
#include "core/IRuvo2DocHost.h"
#include "files/CFileHistory.h"
#include "palette/CPaletteEntryManager.h"
#include "palette/PaletteFileMenu.h"

class CAlphaChannelQuestion;
class CPaletteFileCommands;
class CUndoRedoCommand;
class CAppViewShell;
class CChildFrame;
class CCursorManager;
class CDocTemplate;
class CHistoryDlg;
class CIniFile;
class CRuvo2FileDialog;
class CFloatingWnd;
class CKeyboardMapDlg;
class CPositionDlg;
class CLayerDlg;
class CCaptureFrameDlg;
class CAnimationPlayerDlg;
class CEditInt;
class CCmdUI;
class CRuvo2Data;
class CRuvo2Doc;
class CQtCursorPlatform;
class CRuvo2StatusBar;
class CRuvo2ToolBar;
class CRuvo2View;
class COwnerDrawMenu;
class CWindowBar;
class COptionBar;
class CRuvo2ViewManager;
class CBackupManager;
class CWinCtrlImage;
class CRuvo2ViewWnd;
class QLabel;
class CMDIClientWnd;
class IHostedView;
class QMdiSubWindow;
class QMenu;

class QSessionManager;
class CToolGroupManager;
class CToneToolBar;

class CMainFrame : public QMainWindow, public IRuvo2DocHost {
    Q_OBJECT
public:
    // What the frame asks of the application object.
    class IApplication {
    public:
        virtual ~IApplication() = default;
        virtual ICommandTarget& GetCommandTarget() = 0;
        virtual void OpenFiles(const std::vector<std::string>& files) = 0;
        virtual CRuvo2Doc* OpenDocumentFile(const std::string& path) = 0;
        virtual CRuvo2Doc* OpenDocumentFromData(const CRuvo2Data& data, const std::string& name) = 0;
        virtual void OnFrameDestroying() = 0;
    };

    static constexpr int kMenuNoDocument = 128;
    static constexpr int kMenuDocument = 129;
    static constexpr int kMaxViews = 128;

    CMainFrame(IApplication& app, CDocTemplate& docTemplate);
    ~CMainFrame() override;

    // The frame's creation; false (after a message where one is given) ends
    // the program's start.
    bool OnCreate();
    // The settings of the last run that exist so far: the minimum width of
    // document windows, the document's warning settings and the registered
    // palettes.
    void RestoreState();
    // The panels left shown at the last exit come back, once the frame is on
    // screen.
    void RestorePanels();
    // The placement file of the frame and the panels, and the bars' state
    // file: one pair for each screen size while "RestoreEveryScreenSize" is on.
    std::string GetWindowIniName() const;
    std::string GetBarStateFileName() const;
    void LoadBarState();
    void SaveBarState();
    // The desktop ends the session: with mayAsk, the close question first
    // (false when the user keeps the session), then the exit saving.
    bool CommitSessionData(bool mayAsk);

    CAccelerator& GetAccelerator() { return m_accelerator; }
    CCommandRegistry& GetCommands() { return m_commands; }
    CCommandRouter& GetRouter() { return m_router; }
    CMDIClientWnd* GetClient() const { return m_client; }
    const CSerializerList& GetPaletteSerializers() const { return m_paletteFormats; }
    CPaletteEntryManager& GetPaletteEntries() { return m_paletteEntries; }
    const CKeyboardState& GetKeyboardState() const { return m_keyboard; }
    // The history window; the frame's child, hidden until its command shows it.
    CHistoryDlg* GetHistoryDlg() const { return m_history; }
    // Built when first asked for.
    CKeyboardMapDlg* GetKeyboardMapDlg();
    CPositionDlg* GetPositionDlg();
    CLayerDlg* GetLayerDlg();
    CCaptureFrameDlg* GetCaptureFrameDlg() const { return m_captureFrame; }
    // The hide-all command of the View menu: every panel off screen, or back.
    static constexpr int ID_HIDE_ALL_PANELS = 32955;
    bool ArePanelsHidden() const { return m_panelsHidden; }
    // The document of the active editing view; none without one.
    CRuvo2Doc* GetActiveDocument() const;
    // The delay-unit commands: disabled without a view, checked for the document's unit.
    void UpdateDelayUnitCommand(CCmdUI& ui);
    // 33068-33070, 34027-34031: the active document's delay unit.
    void RunDelayUnitCommand(int id);
    // The twelve tool bars in their table's order (main, edit, layer, page,
    // pen, window, selection, five user bars).
    CRuvo2ToolBar* GetToolBar(int index) const;
    // Docked bars that do not fit their row's width start a new row; rows the
    // wrapping made before join again first. Rows the user made stay.
    void WrapToolBarRows();
    // The screen-tone bar, docked after the tool bars and hidden at a first start.
    CToneToolBar* GetToneToolBar() const { return m_toneBar; }
    // A command's tip: its string's second line, with the first bound key
    // as "%s (%s)"; empty without a string.
    std::string GetToolTipText(int id);
    // Brings the visible tool bars' buttons in step with the update rules.
    void UpdateToolBars();
    CRuvo2StatusBar* GetStatusBar() const { return m_statusBar; }
    // Refreshes the information panes from the active view: the layer, page
    // and palette panes show only when the document has more than one.
    void UpdateStatusText();
    CWindowBar* GetWindowBar() const { return m_windowBar; }
    COptionBar* GetOptionBar() const { return m_optionBar; }
    COwnerDrawMenu* GetOwnerDrawMenu() const { return m_ownerDrawMenu.get(); }
    // Restores the view's document window when minimised and activates it.
    void ActivateView(CRuvo2View& view);
    // The window list (command 33329): a chosen view is activated.
    void ShowWindowList();
    // Every window combo box lists the open views again and shows the active one.
    void RebuildWindowCombos();
    // Every combo box of the bars brought in step with what it shows.
    void SyncAllCombos();
    // The pen widths of the popup list: the pieces of the text between blanks
    // that are decimal numbers 1..100, in order, at most 20.
    static std::vector<int> ConvertPenSizeList(const std::string& text);
    std::vector<int> GetPenSizeList() const;
    // Asks for the list as one line and keeps what ConvertPenSizeList makes of it.
    void EditPenSizeList();
    // Chooses the tool of the command for every view; forgetGroup: a tool
    // chosen by its own command, so the next tool-group command does not advance.
    void SelectToolByCommand(int command, bool forgetGroup);
    CToolGroupManager& GetToolGroups() { return *m_toolGroups; }

    CChildFrame* GetActiveFrame() const;
    IHostedView* GetActiveView() const;
    // Runs a command through the route (as a menu item would).
    bool SendCommand(int id);
    // Files another start handed over: the frame comes to the front and
    // opens them, or keeps them until the modal dialog now open has closed.
    void OnCopyData(const std::vector<std::string>& files);
    // A key of the animation player's commands (play, rewind, reverse, stop,
    // next and previous frame) bound in the frame's table goes to the frame;
    // true when it was one. The player and capture panels call it from their
    // own key handling.
    static bool TranslatePlayerKeys(CMainFrame& frame, const KeyMessage& message);
    // Brings every menu item's enabled, checked and key text up to date.
    void UpdateMenus();
    // The document menu is built on its first use.
    const std::vector<QMenu*>& GetMenus(int resourceId);
    void RefreshTitle();
    // "RUVO2 - " and the active document window's caption, bracketed while it is maximised.
    QString FrameTitle() const;
    // A document window came, went or was activated: menu, title and the
    // views' activation follow.
    void OnFramesChanged();

    // IRuvo2DocHost
    const CSerializerList& GetImageSerializers() const override { return m_imageFormats; }
    bool CanAddView() const override;
    bool RunNewImageDialog(CDocInitializeOptions& options) override;
    bool RunImageSaveDialog(ImageSaveDialogRequest& request) override;
    void OnDocumentSaved(const std::string& path) override;
    void AddToFileHistory(const std::string& path) override { m_fileHistory.Add(path); }
    void RemoveFromFileHistory(const std::string& path) override { m_fileHistory.Remove(path); }
    const CFileHistory& GetFileHistory() const { return m_fileHistory; }
    CFileHistory& GetGroupHistory() { return m_groupHistory; }
    // The recent image files and work groups, from and to their settings files.
    void ExchangeFileHistories(bool save);
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // Opens every image of the work group with its window state; members
    // that are gone are listed once afterwards. A group that cannot be read
    // leaves the group history.
    bool OpenWorkGroup(const std::string& path, bool addToHistory);
    // Writes the open images that have a file, with their views' states and,
    // with thumbnail, a small picture of this window.
    bool SaveWorkGroup(const std::string& path, bool addToHistory, bool thumbnail);
    // Saves each modified image in the views' order; false at the first save
    // that fails or is cancelled.
    bool SaveAll();
    // Asks once which modified images to save (CCloseAllDlg's mode), then
    // closes the windows of the mode; false when cancelled, nothing closed.
    bool CloseAllWindows(int mode);
    // The clipboard's bitmap, or the layers copied with it, as a new image.
    void PasteIntoNewWindow();
    // An optimised animated GIF chosen in the file dialog, every frame
    // restored to a full page, as a new image named "<name>_復元<.ext>".
    void ImportOptimizedGif();
    // At start: the images open at the last exit, when "RestoreImgFile" is on.
    void OpenLastRunImages();
    // What the settings dialog's window page replaces.
    bool& RestoreEveryScreenSizeFlag() { return m_restoreEveryScreenSize; }
    bool& RestoreImgFileFlag() { return m_restoreImages; }
    void ExchangeViewWindowSettings(bool save);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    bool event(QEvent* event) override;
    // The bars have no menu of Qt's own listing them: a right click on the
    // tool-bar area or the window bar beside its tabs shows nothing.
    QMenu* createPopupMenu() override { return nullptr; }
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class CPanelHost;
    void CreatePanels();
    void DestroyPanels();
    void RegisterFloatingPanelCommands();
    void LoadFramePlacement();
    // What the exit keeps for the next run: histories, placements, bars.
    void SaveStateOnExit();
    void OnCommitData(QSessionManager& manager);

    friend void SetStatusText(const std::string& text, int pane);

    bool PreTranslateKey(QObject* watched, QKeyEvent* event);
    // Whether the event's receiver is the focus of the active frame, with
    // the focus inside the option bar, and seen by the frame's table.
    bool IsFocusKey(QObject* watched) const;
    bool IsOptionBarKey(QObject* watched) const;
    bool TakesKeysOf(QObject* watched) const;
    bool OverridesShortcut(QObject* watched, QKeyEvent* event);
    bool TranslateMdiSystemKey(const KeyMessage& message);
    void RegisterSerializers();
    void RegisterCommands();
    void RegisterToolCommands();
    void RegisterPanelCommands();
    void RegisterHistoryCommands();
    // Work groups, save all, close all and help (CMainFrameDocuments.cpp).
    void RegisterDocumentCommands();
    void OpenWorkGroupDialog();
    void SaveWorkGroupDialog();
    std::string RestoreGroupPath() const;
    bool CreateCursors();
    bool CreateStatusBar();
    bool CreateWindowBar();
    bool CreateOptionBar();
    void RegisterWindowCommands();
    void DuplicateActiveDocument();
    // The remembered window rectangle and placement (CMainFrameWindowPlacement.cpp).
    void RegisterWindowPlacementCommands();
    CChildFrame* FindFrameOfView(const CRuvo2View& view) const;
    bool CreateToolBars();
    bool CreateToolBar(const std::vector<int>& buttons, const std::string& caption, const std::string& key, char letter,
                       int barId);
    void DockToolBars();
    void RegisterToolBarCommands();
    // The docked bars wrap into rows as wide as the frame (after a bar shows
    // or hides, floats or docks, and after the frame's width changed).
    void ScheduleToolBarRows();
    void FollowToolBarRows(QToolBar& bar);
    // Takes the breaks the wrapping put in out (to store the user's arrangement) or back.
    void RemoveWrapBreaks();
    // The tone bar, its View menu toggle 33053 and its group box 33000 (CMainFrameToneBar.cpp).
    void CreateToneToolBar();
    void RegisterToneBarCommands();
    void ScheduleToolBarUpdate();
    int ActiveToolIndex() const;
    CRuvo2ViewWnd* ActiveViewWindow() const;
    // CMainFrameFocus.cpp: the keyboard goes to the active document's view
    // (to the frame while none is open), never to another document.
    void FocusActiveView();
    bool IsInDocumentWindow(const QWidget* widget) const;
    void GiveActiveFrameTheFocus();
    void OnFrameWindowActivate();
    void UpdateMenu(QMenu* menu);
    void RegisterViewComboFactory();
    void RegisterToolBarCombos();
    // The tool bars' edit-layer and visible-mode combo boxes follow the layer panel.
    void ConnectLayerToolBarCombos();
    void CreatePalettePanel();
    void ConnectPageToolBarCombos();
    // The lists of the frame's menus and pop-ups, brought to length as each opens.
    std::vector<MenuList> GetMenuLists() const;
    void ShowMenu(int resourceId);
    // A menu resource as the frame's menus, each item running its command through the route.
    bool BuildMenus(std::vector<QMenu*>& menus, int resourceId);
    void ActivateNeighbour(int step);
    void OpenFileDialog();
    void OpenPendingFiles();
    void SchedulePendingFiles();
    // The palette file commands (CMainFramePalette.cpp).
    void RegisterPaletteCommands();
    // The pen-width commands (CMainFramePenSize.cpp).
    void RegisterPenSizeCommands();
    // The option bar's pen-width field while it is shown and enabled.
    CEditInt* ShownPenSizeField() const;
    // The window list, pen widths, popups, dithering, home page and mail (CMainFrameWorkspace.cpp).
    void RegisterWorkspaceCommands();
    // The numbered window items and the pen-width list items.
    void AddWorkspaceMenuLists(std::vector<MenuList>& lists) const;
    void TrackDropDownPopup(int position);
    // The tool-bar customisation: each changed bar's layout file is written
    // (deleted at its defaults) and the bar rebuilt; a bar without buttons hides.
    void CustomizeToolBars();
    bool RunPaletteCommand(std::unique_ptr<CUndoRedoCommand> command);
    void OpenPaletteFileDialog();
    void SavePaletteFileDialog();
    // The recent palette files, the registered palettes and the palette list.
    void AddPaletteMenuLists(std::vector<MenuList>& lists) const;
    // A palette file dropped while a document is open; false for other files.
    bool OpenDroppedPaletteFile(const std::string& path);
    std::vector<ICommandTarget*> CommandChain();

    IApplication& m_app;
    CDocTemplate& m_template;
    CSerializerList m_imageFormats;
    CSerializerList m_paletteFormats;
    CPaletteEntryManager m_paletteEntries;
    // Asked by the image formats while a file is read.
    std::unique_ptr<CAlphaChannelQuestion> m_alphaQuestion;
    CFileHistory m_fileHistory;
    CFileHistory m_groupHistory;
    CFileHistory m_paletteHistory;
    std::unique_ptr<CPaletteFileCommands> m_paletteCommands;
    // The palette panel's file menu runs the frame's palette file commands.
    class CPanelFileMenu;
    std::unique_ptr<IPaletteFileMenu> m_panelFileMenu;
    CAccelerator m_accelerator;
    CCommandRegistry m_commands;
    CCommandRouter m_router;
    CKeyboardState m_keyboard;
    CMDIClientWnd* m_client = nullptr;
    CRuvo2StatusBar* m_statusBar = nullptr;
    CWindowBar* m_windowBar = nullptr;
    COptionBar* m_optionBar = nullptr;
    std::unique_ptr<COwnerDrawMenu> m_ownerDrawMenu;
    // Refreshes the status panes after published layer, page, palette and view changes.
    std::unique_ptr<IChangeSubscriber> m_statusFollower;
    // The cursor set for the program; installed while the frame lives.
    std::unique_ptr<CQtCursorPlatform> m_cursorPlatform;
    std::unique_ptr<CCursorManager> m_cursors;
    CHistoryDlg* m_history = nullptr;
    std::unique_ptr<CWinCtrlImage> m_winCtrlImage;
    std::vector<CRuvo2ToolBar*> m_toolBars;
    CToneToolBar* m_toneBar = nullptr;
    bool m_toolBarUpdatePending = false;
    // The row breaks the frame put in itself because the bars did not fit.
    std::vector<QPointer<QToolBar>> m_wrapBreaks;
    bool m_toolBarRowsPending = false;
    QRect m_pressedBarPlace;
    // The editing views' registry and what it asks of this frame; the
    // registry goes after the last view.
    std::unique_ptr<CAppViewShell> m_viewShell;
    std::unique_ptr<CRuvo2ViewManager> m_views;
    std::unique_ptr<CBackupManager> m_backups;
    std::vector<QMenu*> m_menuNoDocument;
    std::vector<QMenu*> m_menuDocument;
    int m_shownMenu = 0;
    std::vector<std::string> m_pendingFiles;
    QPointer<QWidget> m_watchedModal;
    // A window being destroyed is no CChildFrame any more: kept by its base.
    QPointer<QMdiSubWindow> m_lastActive;
    QMetaObject::Connection m_activeTitleWatch;
    QMetaObject::Connection m_activeStateWatch;
    bool m_restoreEveryScreenSize = true;
    bool m_restoreImages = true;
    // A panel hidden at start is built when first shown or asked for; one
    // never built leaves its stored settings alone.
    struct LazyPanel {
        std::string keyName;
        std::function<CFloatingWnd*()> build;
        size_t builtPanelsBefore = 0;  // where it stands among the panels built at start
        CFloatingWnd* panel = nullptr;
    };
    // In the order the panels are made at start.
    enum LazyPanelSlot : int {
        kKeyboardMapSlot,
        kPositionSlot,
        kLayerSlot,
        kPageSlot,
        kPageDestSlot,
        kPaletteFrameSlot,
        kCaptureDestSlot,
        kCaptureGroupDestSlot,
        kPlayerSlot
    };
    CFloatingWnd* GetLazyPanel(int slot);
    void AddLazyPanel(int slot, std::string keyName, std::function<CFloatingWnd*()> build);
    CAnimationPlayerDlg* GetPlayerDlg();
    void UpdateUnbuiltViewCommand(CCmdUI& ui) const;
    std::vector<LazyPanel> m_lazyPanels;
    // Builds the layer and page panels when the first document window is activated.
    std::unique_ptr<IChangeSubscriber> m_firstViewBuilder;
    bool m_panelsRestored = false;
    CLayerDlg* m_layer = nullptr;
    CCaptureFrameDlg* m_captureFrame = nullptr;
    std::unique_ptr<IFloatingWndHost> m_panelHost;
    bool m_panelsHidden = false;
    std::unique_ptr<CToolGroupManager> m_toolGroups;
    // The exit saving ran; the destructor leaves the tool settings alone.
    bool m_stateSaved = false;
};

// The one main frame; null before it is made and after it is gone.
CMainFrame* GetMainFrame();
// Writes into a pane of the main frame's status bar (0: the message pane).
void SetStatusText(const std::string& text, int pane = 0);
// The one road of prompts: what the pointer rests on (a menu item, a bar's
// button or control) shows its prompt in the message pane; when the pointer
// leaves it, or the frame's menu closes, the pane shows the idle message again.
void ShowMessagePrompt(const std::string& prompt);
void EndMessagePrompt();
