// The main frame's option bar: created after the window bar, docked at the
// top, the views' option-bar service, shown and hidden by its View command.
#include "app/CAppViewShell.h"
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CRuvo2ViewWnd.h"

bool CMainFrame::CreateOptionBar() {
    COptionBar::Owner owner;
    owner.activeView = [this] { return m_views ? m_views->GetActiveView() : nullptr; };
    owner.focusActiveView = [this] {
        if (CRuvo2ViewWnd* window = ActiveViewWindow()) window->setFocus();
    };
    m_optionBar = new COptionBar(std::move(owner), this);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_optionBar);
    m_viewShell->services.optionBar = m_optionBar;
    m_commands.Add(
        COptionBar::ID_VIEW_OPTIONBAR, [this](int) { m_optionBar->setVisible(m_optionBar->isHidden()); },
        [this](CCmdUI& ui) {
            ui.Enable(true);
            ui.SetCheck(m_optionBar->isHidden() ? 0 : 1);
        });
    return true;
}
