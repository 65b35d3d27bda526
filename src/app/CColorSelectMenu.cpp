/*
 * Connects the palette tools' popup request to the palette panel: the installed menu has the host
 * show the popup, and the panel runs the chosen id.
 */
#include "app/CColorSelectMenu.h"

#include "app/CPopupMenuData.h"
#include "controls/CFloatingWnd.h"
#include "palette/ui/CPaletteDlg.h"

namespace {

CColorSelectMenu& Menu() {
    static CColorSelectMenu menu;
    return menu;
}

}  // namespace

int TrackColorSelectPopup(CFloatingWnd& panel) {
    IFloatingWndHost* host = CFloatingWnd::GetHost();
    return host ? host->TrackContextMenu(panel, kColorSelectPopupMenu) : 0;
}

void CColorSelectMenu::TrackPopup() {
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    if (!panel) return;
    if (const int id = TrackColorSelectPopup(*panel); id != 0) {
        panel->RunCommand(id);
        panel->UpdateToolBars(-1);
    }
}

// Removal clears the slot just when this menu still holds it, so another installed menu stays.
void InstallColorSelectMenu(bool install) {
    if (install)
        CPaletteTool::SetupColorSelectMenu(&Menu());
    else if (CPaletteTool::GetColorSelectMenu() == &Menu())
        CPaletteTool::SetupColorSelectMenu(nullptr);
}
