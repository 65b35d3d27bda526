#pragma once
// The option dialogs as the effects reach them (both effect dialog
// interfaces), and the two arrow panels of the image menu. The main frame
// installs them once.
#include "effects/FilterEffectCommands.h"
#include "effects/IEffectDialogs.h"

class QWidget;

class CEffectDialogs : public IEffectDialogs, public IFilterEffectDialogs {
public:
    bool RunLightness(CPreviewCommand& command) override;
    bool RunIndexOffset(CPreviewCommand& command) override;
    bool RunShift(bool rotate, CPoint& movement) override;
    bool RunRotate(CPreviewCommand& command) override;
    bool RunRotateCont(CPreviewCommand& command) override;
    bool RunScaling(CPreviewCommand& command, CSize size) override;
    bool Run(int id, CPreviewCommand& command) override;

private:
    static QWidget* Parent();
};

// Installs the dialogs and registers the arrow panels (33457 rotate, 33463 shift).
void InstallEffectDialogs();
