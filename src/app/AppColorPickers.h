#pragma once
// Opens the image and palette pickers for the choosers and dialogs below the
// application (controls/ColorPickers.h); installed once by the main frame.
void InstallAppColorPickers();
