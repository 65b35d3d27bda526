/*
 * Builds menu bars, menu drawing, tool bars and icons for dialogs from the main frame's menu and
 * tool bar managers. Commands chosen there go to the callback the dialog supplies, not to the
 * frame, and the dialog's own update rules decide how the items appear. Menu bars, menu drawing
 * and key lookup need the main frame; without it they yield null or command 0.
 */
#include "app/AppFrameMenuServices.h"

#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/COwnerDrawMenu.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarManager.h"
#include "controls/CAccelerator.h"
#include "controls/FrameMenuServices.h"
#include "controls/VirtualKeys.h"

namespace {

class AppFrameMenuServices : public IFrameMenuServices {
public:
    QMenuBar* CreateMenuBar(QWidget& owner, int menuId, CUpdateCommandUI& rules,
                            std::function<void(int)> onCommand) override {
        CMainFrame* frame = GetMainFrame();
        if (!frame) return nullptr;
        auto* bar = new QMenuBar(&owner);
        std::vector<QMenu*> menus;
        // A menu that can't be loaded leaves no half-built bar behind: the bar is deleted and the
        // caller gets null.
        if (!CMenuManager::Get().LoadMenu(menus, menuId, bar)) {
            delete bar;
            return nullptr;
        }
        // The drawing lives as long as the bar; the frame's keys are not the dialog's, so its items show none.
        auto* drawing = new DrawingHolder(bar, CreateOwnerDrawMenu(&owner, nullptr, true, &rules));
        for (QMenu* menu : menus) {
            bar->addMenu(menu);
            drawing->menu->Attach(menu);
            // The command id travels in the action's data. Using the bar as the connection's
            // context ends the connection with the bar, and each lambda holds its own copy of the
            // callback.
            for (QAction* action : CommandActions(menu))
                QObject::connect(action, &QAction::triggered, bar,
                                 [onCommand, action] { onCommand(action->data().toInt()); });
        }
        return bar;
    }

    int CommandOfKey(const QKeyEvent& event) const override {
        CMainFrame* frame = GetMainFrame();
        // Command 0 stands for "no command" when there is no frame to ask.
        return frame ? frame->GetAccelerator().CommandFromKeyMessage(KeyMessageFromEvent(event)) : 0;
    }

    QIcon CommandIcon(int id) const override { return CToolBarManager::Get().GetCommandIcon(id); }

    std::unique_ptr<IMenuDrawing> CreateMenuDrawing(QWidget& owner, const CAccelerator* keys,
                                                    CUpdateCommandUI& rules) override {
        if (!GetMainFrame()) return nullptr;
        return std::make_unique<MenuDrawing>(CreateOwnerDrawMenu(&owner, keys, true, &rules));
    }

    QToolBar* CreateToolBar(QWidget& owner, const std::vector<int>& ids, CUpdateCommandUI* rules,
                            std::function<void(int)> onCommand) override {
        auto* bar = new CRuvo2ToolBar(&owner);
        bar->SetCommandSink(std::move(onCommand));
        // The drawing is made when the bar calls this function, not here, so the rules object must
        // outlive the bar. Without rules the overflow menu gets no such drawing.
        if (rules) bar->SetOverflowDrawing([bar, rules] { return CreateOwnerDrawMenu(bar, nullptr, true, rules); });
        if (CToolBarManager::Get().SetupToolBar(*bar, ids, "", true)) return bar;
        delete bar;
        return nullptr;
    }

    // A tool bar of another class is ignored, so callers may pass any QToolBar.
    void UpdateMoreButton(QToolBar& bar) override {
        if (auto* own = dynamic_cast<CRuvo2ToolBar*>(&bar)) own->UpdateMoreButton();
    }

private:
    // Owns the owner-draw handler behind the interface, so the caller's unique_ptr controls how
    // long the drawing lives.
    class MenuDrawing : public IMenuDrawing {
    public:
        explicit MenuDrawing(std::unique_ptr<COwnerDrawMenu> handler) : m_handler(std::move(handler)) {}
        void Attach(QMenu& menu) override { m_handler->Attach(&menu); }
        QAction* TrackPopup(QMenu& menu, const QPoint& at) override { return m_handler->TrackPopup(&menu, at); }

    private:
        std::unique_ptr<COwnerDrawMenu> m_handler;
    };

    // A QObject child of the menu bar whose only task is ownership: Qt deletes it with the bar,
    // and the drawing goes with it.
    struct DrawingHolder : QObject {
        DrawingHolder(QObject* parent, std::unique_ptr<COwnerDrawMenu> drawing)
            : QObject(parent), menu(std::move(drawing)) {}
        std::unique_ptr<COwnerDrawMenu> menu;
    };
};

}  // namespace

void InstallAppFrameMenuServices() {
    static AppFrameMenuServices services;
    SetFrameMenuServices(&services);
}
