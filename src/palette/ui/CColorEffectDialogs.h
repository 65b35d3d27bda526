#pragma once
// The value-slider dialogs of the palette colour effects, placed beside the
// active window and remembering their values in their own settings files.
#include "palette/CUndoRedoColorEffect.h"

class CColorEffectDialogs : public IColorEffectDialogs {
public:
    bool Run(Kind kind, CUndoRedoColorEffect& effect) override;
};

// Installs one program-wide instance (once).
void InstallColorEffectDialogs();
