#pragma once
// The palette grid's colour-selection popup: sub-menu "4:パレット右クリック" of
// menu 149 at the pointer, its items enabled as the palette panel says, the
// chosen command run by the panel.
#include "palette/CPaletteTool.h"

class CFloatingWnd;

class CColorSelectMenu : public IColorSelectMenu {
public:
    void TrackPopup() override;
};

// Shows the popup for the panel and returns the chosen command (0 for none).
int TrackColorSelectPopup(CFloatingWnd& panel);

// Installs the popup for the palette tools (or removes it).
void InstallColorSelectMenu(bool install);
