#pragma once
// The preview side of a command whose dialog shows its effect while open:
// the dialog hands its current settings over in a plain options record of
// its own kind, the command keeps a copy of what it changes and applies the
// effect, and a preview ended with redraw puts the copy back.
#include <functional>
#include <vector>

// Base of every dialog's options record.
struct CPreviewParams {
    virtual ~CPreviewParams() = default;
};

// The values of a value slider dialog, row by row.
struct CValueSliderParams : CPreviewParams {
    std::vector<int> values;
};

class CPreviewCommand {
public:
    virtual ~CPreviewCommand() = default;
    virtual bool IsPreviewing() const = 0;
    virtual bool BeginPreview() = 0;
    // redraw: the targets are put back as they were and shown again; with
    // nothing kept, what a preview ended without redraw covered is shown as
    // it now is.
    virtual void EndPreview(bool redraw) = 0;
    virtual bool UpdatePreview() = 0;
    virtual void ReadParams(const CPreviewParams& params) = 0;
};

// Ends a running preview quietly, then reads the options, keeps the targets
// and applies the effect; the result of UpdatePreview (false without a command).
bool RefreshPreview(CPreviewCommand* command, const CPreviewParams& params);
// Ends a running preview with redraw.
void StopPreview(CPreviewCommand* command);
// A step of its own in place of a running preview: the preview is ended
// without redraw, so the step starts from the unchanged pixels without a
// flash, then what the preview covered is shown as the step left it.
void RunInPlaceOfPreview(CPreviewCommand* command, const std::function<void()>& run);
