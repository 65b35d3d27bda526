/*
 * Adds the page panel's commands to the view's layer commands. An id the base class knows always
 * goes to the base class; a page id goes to the page panel, provided the panel shows the view in
 * question. A shared flag marks the time the panel is working, so that an id it passes back is not
 * sent to it again, which would recurse without end.
 */
#include "app/CViewPanelCommands.h"

#include <algorithm>
#include <array>

#include "layers/ui/CPageDlg.h"
#include "platform/CCmdUI.h"

namespace {

// The page menu "ページ(&P)" and the page tool bar as ranges of ids.
constexpr std::array<std::pair<int, int>, 19> kPageCommands{{{33381, 33381},
                                                             {33357, 33364},
                                                             {33365, 33367},
                                                             {33410, 33410},
                                                             {33382, 33382},
                                                             {33368, 33369},
                                                             {33372, 33379},
                                                             {33747, 33748},
                                                             {33371, 33371},
                                                             {33750, 33750},
                                                             {33782, 33782},
                                                             {33896, 33896},
                                                             {33969, 33974},
                                                             {33978, 33978},
                                                             {34007, 34010},
                                                             {34038, 34039},
                                                             {34060, 34061},
                                                             {34097, 34098},
                                                             {34120, 34120}}};

// The panel hands ids it does not run itself back to the layer commands;
// while it runs one of ours they are not ours.
bool g_inPanel = false;

// Clearing the flag in the destructor covers every way out of the panel call. It sets false
// instead of restoring the old value, which is enough because both users enter only while the flag
// is false.
struct PanelScope {
    PanelScope() { g_inPanel = true; }
    ~PanelScope() { g_inPanel = false; }
    PanelScope(const PanelScope&) = delete;
    PanelScope& operator=(const PanelScope&) = delete;
};

// The panel counts only when it shows this very view; otherwise its commands would act on another
// view's pages.
CPageDlg* PagePanelOf(const CRuvo2View& view) {
    CPageDlg* panel = CPageDlg::GetInstance();
    return panel && panel->GetView() == &view ? panel : nullptr;
}

}  // namespace

bool CViewPanelCommands::IsPagePanelCommand(int id) {
    // Both ends of a range are included: 33360 lies in 33357 to 33364 and matches, while 33370
    // falls between 33369 and 33371 and does not.
    return std::any_of(kPageCommands.begin(), kPageCommands.end(),
                       [id](const auto& range) { return id >= range.first && id <= range.second; });
}

bool CViewPanelCommands::IsLayerCommand(int id) const {
    // Page ids are claimed as soon as a panel exists, even one showing another view. In that case
    // running the command does nothing and updating it disables the item.
    return CViewLayerCommands::IsLayerCommand(id) || (!g_inPanel && IsPagePanelCommand(id) && CPageDlg::GetInstance());
}

void CViewPanelCommands::RunLayerCommand(CRuvo2View& view, int id) {
    if (CViewLayerCommands::IsLayerCommand(id)) return CViewLayerCommands::RunLayerCommand(view, id);
    if (CPageDlg* panel = PagePanelOf(view); panel && !g_inPanel) {
        PanelScope scope;
        panel->OnCommand(id);
    }
}

void CViewPanelCommands::UpdateLayerCommand(CRuvo2View& view, CCmdUI& ui) {
    if (CViewLayerCommands::IsLayerCommand(int(ui.m_nID))) return CViewLayerCommands::UpdateLayerCommand(view, ui);
    if (CPageDlg* panel = PagePanelOf(view); panel && !g_inPanel) {
        PanelScope scope;
        panel->UpdateCommandUI(ui);
    } else {
        ui.Enable(false);
    }
}
