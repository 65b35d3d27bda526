#pragma once
// What dialogs outside the main frame borrow of its menus and keys: a
// dialog's own menu (a menu resource) as its menu bar, and the command the
// frame's shortcut table binds to a key. The main frame installs them;
// without it a dialog has no menu bar and no key is bound.
#include <QIcon>
#include <functional>

class CUpdateCommandUI;
class QKeyEvent;
class QMenuBar;
class QWidget;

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
};

void SetFrameMenuServices(IFrameMenuServices* services);
IFrameMenuServices* GetFrameMenuServices();
