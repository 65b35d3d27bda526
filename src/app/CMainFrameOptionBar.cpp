// The main frame's option bar: created after the window bar, docked at the
// top, the views' option-bar service, shown and hidden by its View command.
#include <QPointer>

#include "app/CAppViewShell.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "view/CRuvo2ViewManager.h"
#include "view/IToolHost.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

// What the tools ask of the frame: their option-bar controls enabled or
// disabled, and commands to the main window. Lives as long as the frame.
class CFrameToolHost : public QObject, public IToolHost {
public:
    CFrameToolHost(CMainFrame& frame, COptionBar& bar) : QObject(&frame), m_frame(frame), m_bar(&bar) {
        m_previous = SetToolHost(this);
    }
    ~CFrameToolHost() override {
        if (GetToolHost() == this) SetToolHost(m_previous);
    }
    void EnableOptionBarControl(int control, bool enabled) override {
        if (QWidget* widget = m_bar ? m_bar->GetControl(control) : nullptr) widget->setEnabled(enabled);
    }
    void SendMainWindowCommand(int id) override { m_frame.SendCommand(id); }
    // The layer panel is not there yet: the engine's own pick serves.
    bool SelectLayerAtCursor(CRuvo2View&) override { return false; }

private:
    CMainFrame& m_frame;
    QPointer<COptionBar> m_bar;
    IToolHost* m_previous = nullptr;
};

}  // namespace

bool CMainFrame::CreateOptionBar() {
    COptionBar::Owner owner;
    owner.activeView = [this] { return m_views ? m_views->GetActiveView() : nullptr; };
    owner.focusActiveView = [this] {
        if (ActiveViewWindow()) FocusActiveView();
    };
    m_optionBar = new COptionBar(std::move(owner), this);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_optionBar);
    FollowToolBarRows(*m_optionBar);
    m_viewShell->services.optionBar = m_optionBar;
    new CFrameToolHost(*this, *m_optionBar);
    m_client->SetMouseMoveHandler([this] { m_optionBar->ReleaseFocusTo(m_client); });
    m_commands.Add(
        COptionBar::ID_VIEW_OPTIONBAR, [this](int) { m_optionBar->setVisible(m_optionBar->isHidden()); },
        [this](CCmdUI& ui) {
            ui.Enable(true);
            ui.SetCheck(m_optionBar->isHidden() ? 0 : 1);
        });
    return true;
}
