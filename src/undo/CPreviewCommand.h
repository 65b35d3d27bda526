#pragma once
// The preview side of a command whose dialog shows its effect while open:
// the dialog hands its current settings over in a plain options record of
// its own kind, the command keeps a copy of what it changes and applies the
// effect, and a preview ended with redraw puts the copy back.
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
    // redraw: the targets are put back as they were and shown again.
    virtual void EndPreview(bool redraw) = 0;
    virtual bool UpdatePreview() = 0;
    virtual void ReadParams(const CPreviewParams& params) = 0;
};

// Ends a running preview quietly, then reads the options, keeps the targets
// and applies the effect; the result of UpdatePreview (false without a command).
bool RefreshPreview(CPreviewCommand* command, const CPreviewParams& params);
// Ends a running preview with redraw.
void StopPreview(CPreviewCommand* command);
