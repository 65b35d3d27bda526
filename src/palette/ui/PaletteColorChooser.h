#pragma once
// The normal palette tool's colour dialog: the system colour dialog, full,
// starting at the draw colour.

// Installs it unless a chooser (a test's, say) is installed already.
void InstallPaletteColorDialog();
