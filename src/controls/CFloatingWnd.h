#pragma once
// The base of every floating panel: a tool window owned by the main frame
// that follows the active editing view, hides instead of closing (close box,
// Esc), keeps its placement and flags between runs in the main frame's
// placement file (section "Dialog\<key name>") and sticks to the screen,
// the document area and the other panels while dragged.
//
// A panel is on screen only while both its shown flag (off while the frame
// hides all panels) and VisibleWindow (the user's View-menu choice) are on.
// Every panel registers itself in the process-wide list on construction;
// CFloatingWndIterator walks it in construction order.
//
// Auto-hide keeps a panel collapsed to its title strip (its client area cut
// to a thin strip, so the pointer can still reach it where the window system
// reports no moves over the title) until the pointer comes over it; the next
// move over the working area collapses it again. Showing and hiding never
// activate a panel. Without MouseActive a click never activates a panel nor
// gives its controls the keyboard: the window active at the press (the main
// frame, another window or panel, another program) keeps both; a text field,
// a cell editor or the menu bar activates it for typing, and a click outside
// a text field of a panel so activated gives the activation back to the
// window it took it from (the main frame when that is gone).
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/MenuList.h"
#include "core/CIterator.h"
#include "core/ChangeNotifications.h"
#include "platform/Geometry.h"

class CAccelerator;
class CCellEditRouter;
class CCmdUI;
class CKeyCommandTarget;
class CFloatingWnd;
class CMenuBarRows;
class CRuvo2View;
class QIcon;
class QMenuBar;
class QToolBar;

// One row of a panel's own shortcut table: the key with exactly these
// modifiers sends the command.
struct PanelKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    int command;
};

// What a panel asks of the program around it; the main frame installs it.
class IFloatingWndHost {
public:
    virtual ~IFloatingWndHost() = default;
    // Builds the bar's buttons for the panel (its commands go to the panel's
    // OnCommand); a key names the layout file of a customisable bar.
    virtual bool SetupToolBar(CFloatingWnd& panel, QToolBar& bar, const std::vector<int>& ids,
                              const std::string& caption, const std::string& key, char mnemonic) = 0;
    // Brings the bar's overflow button up to date before its row is placed.
    virtual void PrepareToolBarRow(QToolBar& bar) = 0;
    // The tool-bar image of a command; null for none.
    virtual QIcon GetCommandIcon(int id) {
        (void)id;
        return {};
    }
    // Shows the sub-menu at that position of the panels' menu resource at the
    // pointer; the chosen command, 0 for none.
    virtual int TrackContextMenu(CFloatingWnd& panel, int subMenu) = 0;
    // The main frame's rule for the delay-unit commands.
    virtual void UpdateDelayUnitCommand(CCmdUI& ui) = 0;
    // ... and what choosing one of them does.
    virtual void RunDelayUnitCommand(int id) = 0;
    virtual void ActivateMainFrame() = 0;
    // Another panel's View command offered in a panel's own menu: the main
    // frame's handler and rule for it, as in the frame's View menu; false
    // where the host has none.
    virtual void RunPanelViewCommand(int id) { (void)id; }
    virtual bool UpdatePanelViewCommand(CCmdUI& ui) {
        (void)ui;
        return false;
    }
    // A tool bar SetupToolBar accepts, parented to the panel; none where the
    // host makes none.
    virtual QToolBar* CreateToolBar(CFloatingWnd& panel) {
        (void)panel;
        return nullptr;
    }
    // The panel's own menu (a menu resource) as its menu bar, its commands
    // going to the panel and its items following the panel's update rules.
    // The items show the keys of the panel's own table when it has one
    // (SetOwnKeys before), else none.
    virtual QMenuBar* CreateMenuBar(CFloatingWnd& panel, int menuId) {
        (void)panel, (void)menuId;
        return nullptr;
    }
    // The user customises the panel's bars (handed in this order) with the
    // command menu's categories; their layouts are kept and the bars rebuilt.
    // True when any bar changed.
    virtual bool CustomizeToolBars(CFloatingWnd& panel, const std::vector<QToolBar*>& bars, int contextMask,
                                   int menuId) {
        (void)panel, (void)bars, (void)contextMask, (void)menuId;
        return false;
    }
};

class CFloatingWnd : public QDialog, public IChangeSubscriber {
    Q_OBJECT
public:
    // The panel's own menu commands.
    enum : int { ID_TOPMOST = 33572, ID_AUTO_HIDE = 32972, ID_MOUSE_ACTIVE = 33745, ID_HIDE_WINDOW = 61536 };
    enum : int { ID_CHANGE_ROW_HEIGHT = 33879, ID_CONTEXT_MENU_RESOURCE = 149 };
    // "キャンセル" of a panel's right-click popup: always offered, does nothing.
    enum : int { ID_CANCEL_MENU = 33265 };
    // The client height left to a panel collapsed to its title strip.
    static constexpr int kTitleStripHeight = 4;

    explicit CFloatingWnd(unsigned templateId, QWidget* parent = nullptr);
    ~CFloatingWnd() override;

    unsigned GetTemplateId() const { return m_templateId; }

    // ---- What panels replace ----
    virtual unsigned GetViewCommandId() const { return 0; }
    virtual std::string GetKeyName() const = 0;
    virtual void AttachView(CRuvo2View* view) { (void)view; }
    virtual void DetachView() {}
    virtual void LayoutChildren(bool fromSize) { (void)fromSize; }
    virtual bool RestoresWindowSize() const { return true; }
    virtual void ExchangeSettings(bool save) { (void)save; }
    virtual bool IsVisibleByDefault() const { return false; }
    virtual bool IsMouseActiveByDefault() const { return false; }
    virtual void OnShowChanged(bool shown) { (void)shown; }
    virtual void OnDocumentEdited() {}
    // The size a panel without stored placement takes when first shown.
    virtual void SizeForFirstShow() {}
    // The state of the panel's own commands; others are disabled.
    virtual void UpdateCommandUI(CCmdUI& ui);
    // The panel's own run and update rules as one command target.
    CKeyCommandTarget OwnCommandTarget();
    // What the panel's rule says of the command now: a command whose button
    // showed an older state runs only when the rule enables it.
    bool IsOwnCommandEnabled(int id);

    // Shows or hides the panel by the user's choice; toggle flips it.
    void ShowFloatingWindow(bool show, bool toggle);
    // The frame's hide-all state for this panel (false hides it).
    void SetShown(bool shown);
    void SetTopMost(bool topMost);
    bool IsShownFlag() const { return m_shown; }
    bool IsVisibleWindow() const { return m_visibleWindow; }
    bool IsTopMost() const { return m_topMost; }
    bool IsAutoHide() const { return m_autoHide; }
    bool IsMouseActive() const { return m_mouseActive; }
    bool IsOnScreen() const { return m_shown && m_visibleWindow; }
    // A shown panel becomes the active window and its last focused control
    // (or the panel itself) takes the keyboard.
    void TakeKeyboardFocus();
    // A field that was given the focus to be typed in (a cell editor opened)
    // takes the keyboard with the panel it is in, if any.
    static void TakeKeyboardFor(QWidget* field);
    // The window with the window manager's frame, on the screen: the one
    // rectangle every placement of panels compares.
    virtual QRect GetFrameRect() const { return frameGeometry(); }
    // Whether a dragged panel sticks to edges; by default only where the
    // program places its own windows (X11).
    static bool SnapsWhileDragged();
    static void SetSnapsWhileDragged(bool on);
    // Runs one of the panel's own commands; false when it is not one.
    bool OnPanelCommand(int id);
    // A command of the panel's menu or tool bars; panels add theirs.
    virtual bool OnCommand(int id) { return OnPanelCommand(id); }
    // A command the user gave the panel (its bars, menus, keys): open cell
    // edits of every window end first, then it runs.
    bool RunCommand(int id);

    // ---- Tool bars of the panel ----
    // Sets the bar up with the panel as parent; false after "ツールバーの作成に失敗しました。".
    bool AddToolBar(QToolBar* bar, const std::vector<int>& ids);
    // The same for a bar the user customises, its layout kept under the key.
    bool AddCustomToolBar(QToolBar* bar, const std::vector<int>& ids, const std::string& caption,
                          const std::string& key, char mnemonic);
    // One row of the layout: hidden when show is false, else placed at
    // (left, top) as wide as the screen, and top grows by its height.
    void LayoutToolBar(QWidget* bar, int& top, bool show, int left = 0);
    // The panel's menu bar as rows from (0, top), as many as the width (the
    // panel's when -1) needs for every title; returns their height.
    int LayoutMenuBar(QMenuBar* bar, int top, int width = -1);
    // The narrowest panel width that shows the menu bar's titles in that many rows.
    int MenuBarWidthForRows(QMenuBar* bar, int rows);
    // The menu rows now shown, top down.
    std::vector<QMenuBar*> GetMenuRows() const;
    // The buttons of the panel's bars with the id (-1: all) take the panel's rules.
    void UpdateToolBars(int commandId, bool onlyIfVisible);
    const std::vector<QToolBar*>& GetToolBars() const { return m_toolBars; }
    // Shows a sub-menu of the panels' menu at the pointer and runs the chosen command.
    void TrackContextMenu(int subMenu);

    // ---- The panel's own keys (fixed; no key file) ----
    void SetOwnKeys(const std::vector<PanelKey>& keys);
    // None for a panel without its own table.
    const CAccelerator* GetOwnKeys() const { return m_ownKeys.get(); }
    // A key of the table runs its command only while the panel's rule
    // enables it; a bound key is consumed either way.
    bool TranslateOwnKey(const QKeyEvent& event);

    // ---- The lists its menus and pop-ups hold (recent files, palettes) ----
    void SetMenuLists(std::vector<MenuList> lists) { m_menuLists = std::move(lists); }
    const std::vector<MenuList>& GetMenuLists() const { return m_menuLists; }

    // ---- Auto-hide ----
    bool IsMinimisedInPlace() const { return m_minimised; }
    // Collapses the panel to its title strip where it stands.
    void MinimiseInPlace();
    void RestoreFromMinimised();
    // The pointer over the panel (or its title): an auto-hide panel opens
    // without taking the activation and notes that the pointer is over a panel.
    void OnNcMouseMove();
    // The palette panel keeps the keyboard while a value field is typed in.
    bool IsTypingInValueField() const;

    // ---- Lists and cell editors ----
    // How the panel's keys, presses and open cell editors are routed; made
    // on first use, so panels without lists go without.
    CCellEditRouter& CellEdits();

    // The placement and flags in the placement file.
    void SaveWindowSettings();
    void LoadWindowSettings();
    // False until a stored placement was applied or the panel was first placed.
    bool HasPlacement() const { return m_placed; }
    // Puts the panel inside the document area's top-right corner, below the
    // panels already there (the place of a panel without stored placement).
    void PlaceBesideDocumentArea();
    // The tool-bar image of the panel's View command becomes its icon.
    void TakeCommandIcon();
    // The View command's state: checked while chosen, enabled unless all are hidden.
    void UpdateViewCommand(CCmdUI& ui) const;

    // The placement file all panels share, asked for at each load and save, as
    // the frame's own may change during a run ("Window.ini" without a lookup).
    static void SetPlacementFileLookup(std::function<std::string()> lookup);
    static std::string GetPlacementFileName();
    // The document area panels stick to (global coordinates); empty for none.
    static void SetDocumentAreaLookup(CRect (*lookup)());

    static const std::vector<CFloatingWnd*>& GetPanels();
    static void SetHost(IFloatingWndHost* host);
    static IFloatingWndHost* GetHost();
    // The panel that is the active window, as last activated.
    static CFloatingWnd* GetActivePanel();
    static bool IsMouseOverPanel();

protected:
    void accept() override {}
    void reject() override { ShowFloatingWindow(false, false); }
    void closeEvent(QCloseEvent* event) override;
    // The active list first, then the panel's own keys, then the dialog's.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Derived panels call this at the end of their set-up; layout waits for it.
    void SetInitialised() { m_initialised = true; }

    // Active view in, closed view out, edits passed on.
    void OnChange(const ChangeEvent& event) override;

private:
    void ApplyOnScreen(bool onScreen);
    void PlaceAgainWhenFramed(int triesLeft);
    void KeepPlaceWhileMapped(const QPoint& place);
    void KeepClearAfterGrowth(const QSize& oldSize);
    void WatchClicks(QObject* object);
    void OnChildPressed(QObject* pressed);
    bool RefusesClickActivation() const;
    void UpdateClickActivation();
    void GiveUpKeyboard();

    unsigned m_templateId;
    bool m_shown = true;
    bool m_visibleWindow = false;
    bool m_topMost = false;
    bool m_autoHide = false;
    bool m_mouseActive = false;
    // The panel was given the keyboard for typing and holds it until deactivated.
    bool m_keyboardGiven = false;
    // The window that was active when the panel took the keyboard.
    QPointer<QWidget> m_keyboardFrom;
    bool m_initialised = false;
    bool m_snapping = false;
    bool m_minimised = false;
    bool m_placed = false;
    QSize m_normalSize;
    // Where the panel stood when it was last hidden.
    std::optional<QPoint> m_hiddenAt;
    // Where the panel shown again stands once the window manager has framed it.
    std::optional<QPoint> m_mappedPlace;
    int m_mappings = 0;
    std::vector<QToolBar*> m_toolBars;
    std::unique_ptr<CAccelerator> m_ownKeys;
    CCellEditRouter* m_cellEdits = nullptr;
    std::vector<MenuList> m_menuLists;
    std::unique_ptr<CMenuBarRows> m_menuRows;
    const void* m_attachedView = nullptr;
    QRect m_lastGeometry;
    CChangeSubscription m_subscription{this};
};

// Every move of the pointer over a view or the document area: focus back to
// the main frame after a panel was used (AutoMainFrmFocus), and the open
// auto-hide panels collapse again.
void OnWorkAreaMouseMove();
// "AutoMainFrmFocus" in "Config\Window.ini" (default on).
void ExchangeAutoMainFrmFocus(bool save);
bool GetAutoMainFrmFocus();
void SetAutoMainFrmFocus(bool on);
// The window rectangles of the panels now on screen (global coordinates).
std::vector<CRect> GetShownFloatingPanelRects();
// Every panel attaches the view again and so rebuilds its contents (after a
// document's colour depth or colour count changed).
void ReattachFloatingWindows(CRuvo2View* view);
// Hides every child window of the window.
void HideChildWindows(QWidget* window);

class CFloatingWndIterator : public CIterator<CFloatingWnd> {
public:
    bool HasNext() const override;
    CFloatingWnd* Next() override;

private:
    int m_position = 0;
};
