// The main frame's screen-tone bar: its making, the View menu toggle and the
// group box's choice.
#include "app/CMainFrame.h"
#include "app/CToneComboBox.h"
#include "app/CToneToolBar.h"
#include "app/CToolBarManager.h"
#include "view/CImageTone.h"
#include "view/CRuvo2ViewManager.h"

namespace {
constexpr int kToneBarToggle = 33053;
}  // namespace

void CMainFrame::CreateToneToolBar() {
    m_toneBar = new CToneToolBar(GetImageTone(), this);
    m_toneBar->SetCommandSink([this](int id) { SendCommand(id); });
    m_toneBar->SetTipProvider([this](int id) { return GetToolTipText(id); });
    m_toneBar->Create();
    CToolBarManager::Get().FollowBarLock(*m_toneBar);
}

void CMainFrame::RegisterToneBarCommands() {
    m_commands.Add(
        kToneBarToggle, [this](int) { m_toneBar->setVisible(m_toneBar->isHidden()); },
        [this](CCmdUI& ui) {
            ui.Enable(true);
            ui.SetCheck(m_toneBar->isHidden() ? 0 : 1);
        });
    // The current tone stays until a pattern button is pressed.
    m_commands.Add(
        CToneComboBox::kControlId,
        [this](int) {
            GetImageTone().SetGroup(m_toneBar->GetComboBox()->currentIndex());
            m_toneBar->RebuildToneButtons();
        },
        [this](CCmdUI& ui) { ui.Enable(m_views && m_views->GetViewCount() > 0); });
}
