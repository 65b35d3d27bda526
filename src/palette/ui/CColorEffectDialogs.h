#pragma once
// The value-slider dialogs of the colour effects (palette ones placed beside
// the active window), remembering their values in their own settings files.
#include "palette/CUndoRedoColorEffect.h"

class CColorEffectDialogs : public IColorEffectDialogs {
public:
    bool Run(Kind kind, CPreviewCommand& command, bool image) override;
};

// Installs one program-wide instance (once).
void InstallColorEffectDialogs();
