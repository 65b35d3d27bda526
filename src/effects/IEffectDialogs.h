#pragma once
// The option dialogs of the image effects, as the effects reach them. Each
// runs its dialog modally: a dialog with a preview drives the command's
// preview interface (RefreshPreview with its options record, StopPreview on
// cancel) and answers true on OK with the last preview left applied. The
// application installs the Qt dialogs; without them an effect with options
// runs once with the parameters it was made with.
#include "platform/Geometry.h"

class CPreviewCommand;

class IEffectDialogs {
public:
    virtual ~IEffectDialogs() = default;
    // CValueSliderParams: brightness, contrast.
    virtual bool RunLightness(CPreviewCommand& command) = 0;
    // IndexOffsetParams.
    virtual bool RunIndexOffset(CPreviewCommand& command) = 0;
    // The two-value shift dialog ("ドットローテート" or "ドットシフト"): the
    // movement right and down; false when cancelled.
    virtual bool RunShift(bool rotate, CPoint& movement) = 0;
    // RotateParams.
    virtual bool RunRotate(CPreviewCommand& command) = 0;
    // RotateContParams.
    virtual bool RunRotateCont(CPreviewCommand& command) = 0;
    // ScalingParams, for a picture of the given size.
    virtual bool RunScaling(CPreviewCommand& command, CSize size) = 0;
};

// Returns the previous one; the image menu's items with options are
// registered while dialogs are installed.
IEffectDialogs* SetEffectDialogs(IEffectDialogs* dialogs);
IEffectDialogs* GetEffectDialogs();
