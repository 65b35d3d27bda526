#pragma once
// What dialogs outside the main frame borrow of its menus, keys and bars: a
// dialog's own menu (a menu resource) as its menu bar, the command the
// frame's shortcut table binds to a key, and a tool bar made as the frame's
// are. The main frame installs them; without it a dialog has no menu bar, no
// key is bound and a plain bar stands in (DialogToolBar.h).
#include <QIcon>
#include <functional>
#include <memory>
#include <vector>

class CAccelerator;
class CUpdateCommandUI;
class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QPoint;
class QToolBar;
class QWidget;

// A dialog's own menus drawn by the program's menu handler: each command's
// picture, the key its table binds, the hovered command's prompt in the
// status bar and the dialog's rules as a menu is about to show.
class IMenuDrawing {
public:
    virtual ~IMenuDrawing() = default;
    // The menu and its sub-menus, every time they are about to show.
    virtual void Attach(QMenu& menu) = 0;
    // Shows the pop-up at the point, without key column; the chosen item, or null.
    virtual QAction* TrackPopup(QMenu& menu, const QPoint& at) = 0;
};

class IFrameMenuServices {
public:
    virtual ~IFrameMenuServices() = default;
    // The items follow rules as they are about to show; a chosen command
    // goes to onCommand. None when the resource cannot be read.
    virtual QMenuBar* CreateMenuBar(QWidget& owner, int menuId, CUpdateCommandUI& rules,
                                    std::function<void(int)> onCommand) = 0;
    // The command bound to the key press; 0 for none.
    virtual int CommandOfKey(const QKeyEvent& event) const = 0;
    // The tool-bar picture of the command; null when it has none.
    virtual QIcon CommandIcon(int id) const = 0;
    // The handler of a dialog that builds its menus itself, with its own keys
    // (or none); null when the frame draws no menus.
    virtual std::unique_ptr<IMenuDrawing> CreateMenuDrawing(QWidget& owner, const CAccelerator* keys,
                                                            CUpdateCommandUI& rules) {
        (void)owner, (void)keys, (void)rules;
        return nullptr;
    }
    // A tool bar of the command ids (0 a separator) in the owner, made as
    // the program's bars are: pictures, tips and prompts, buttons that run on
    // the press with "TBLBtnDownExec", the cell size of the screen, and a
    // more button for what a narrow owner cuts off, whose popup follows rules
    // (none: the owner's own, when it has them). The buttons run onCommand.
    // Null when the frame makes none, or the bar could not be made.
    virtual QToolBar* CreateToolBar(QWidget& owner, const std::vector<int>& ids, CUpdateCommandUI* rules,
                                    std::function<void(int)> onCommand) {
        (void)owner, (void)ids, (void)rules, (void)onCommand;
        return nullptr;
    }
    // After the owner placed the bar: its more button shows while buttons are cut off.
    virtual void UpdateMoreButton(QToolBar& bar) { (void)bar; }
};

void SetFrameMenuServices(IFrameMenuServices* services);
IFrameMenuServices* GetFrameMenuServices();
