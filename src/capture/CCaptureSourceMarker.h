#pragma once
// Take-in source marks: with the option on, every editing view outlines the
// source rectangles of the current capture frame's parts that come from the
// page it edits, so the user sees where each part was cut. The engines keep
// the outline (CCaptureOutline) and ask for it through RefreshCaptureOutline
// before they draw their selection outlines; the capture frame window calls
// UpdateSourceMarks when the option, its document, pattern or frame or the
// data change.
#include "engine/EditorServices.h"
#include "platform/Geometry.h"

class CRuvo2Data;

class CCaptureSourceMarker : public ICaptureOutlines {
public:
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }

    // Without force only when the edit page or its size changed; returns
    // the image area whose marks changed.
    CRect Update(const CRuvo2Data& data, CCaptureOutline& outline, bool force) const;
    // Every open view's marks anew, their changed areas redrawn.
    void UpdateSourceMarks() const;

    // ---- ICaptureOutlines ----
    void RefreshCaptureOutline(const CRuvo2Data& data, CCaptureOutline& outline, bool force) override {
        Update(data, outline, force);
    }

private:
    bool m_enabled = false;
};
