#pragma once
// What capture-group documents and commands ask of the capture-group window:
// its current documents, its group-change counter and its refreshes. The
// window installs its implementation; until then there are no current
// documents, the counter stays 0 and nothing is refreshed.
#include <cstdint>

class CCaptureGroupGroupData;
class CCaptureGroupSequenceData;

class ICaptureGroupHost {
public:
    virtual ~ICaptureGroupHost() = default;

    // The current document of the group mode and of the sequence mode.
    virtual CCaptureGroupGroupData* GetCurrentGroupData() = 0;
    virtual CCaptureGroupSequenceData* GetCurrentSequenceData() = 0;
    // Raised whenever groups change; sequences recompute their cached bounds
    // when it differs from the value they saw.
    virtual uint32_t GetGroupChangeCounter() const = 0;
    virtual void AddGroupChange() = 0;

    // The group, part and frame lists, then the tool bars and the
    // destination window, after a command.
    virtual void UpdateLists() = 0;
    // The lists repaint their rows after values changed in place; each keeps
    // where the user scrolled it.
    virtual void RedrawLists() = 0;
    virtual void RedrawDestination() = 0;
    virtual void UpdateSequenceSummary() = 0;
    virtual void UpdateSourceViewCombo() = 0;
    // A mode's current document changed: the lists show it (group mode: the
    // group and part lists; sequence mode: the frame list).
    virtual void ShowCurrentDocument(bool groupMode) = 0;
    // Thumbnails were marked out of date: the lists of the mode redraw.
    virtual void RedrawThumbnails(bool groupMode) = 0;
};

ICaptureGroupHost* GetCaptureGroupHost();
// Installs a host (none removes it); returns the previous one.
ICaptureGroupHost* SetCaptureGroupHost(ICaptureGroupHost* host);
// The host's current documents; none without a host.
CCaptureGroupGroupData* GetCurrentCaptureGroupData();
CCaptureGroupSequenceData* GetCurrentCaptureGroupSequence();
