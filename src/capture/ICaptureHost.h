#pragma once
// What the capture documents ask of the application: refreshing the capture
// windows after a command changed a document, and opening an image file that
// a part names; the document the commands work on, the list the user works
// in and the count of a repeated take-in. The capture frame window installs
// its implementation; until then nothing is refreshed, no file is opened and
// no command finds a document.
#include <cstdint>
#include <string>

class CCaptureBaseData;
class CCaptureData;
class CRuvo2View;

// The capture list that last had the focus.
enum class CaptureListKind { none, pattern, frame, part };

class ICaptureHost {
public:
    virtual ~ICaptureHost() = default;
    // Shows the changed document again: lists, destination window, player and
    // the source marks of the views. kind: 0 after a command's own work, 2
    // after an undo and 3 after a redo done by a support object.
    virtual void UpdateCaptureViews(uint8_t kind) = 0;
    // Shows a property change of the elements of one list: the rows are drawn
    // again where they stand (no list scrolls), and the destination window
    // and the synced player follow. A host without its own way refreshes.
    virtual void ShowCapturePropertyChange(CaptureListKind /*list*/) { UpdateCaptureViews(0); }
    // Shows new destination bounds of every pattern (another reference
    // point): the destination window and a synced player follow; no list
    // changes. A host without its own way refreshes.
    virtual void ShowCaptureBoundsChange() { UpdateCaptureViews(0); }
    // Shows the current document's delays in its new unit: the delay column
    // is drawn again where it stands and the modified mark follows; nothing
    // else changes. A host without its own way refreshes.
    virtual void ShowCaptureDelayUnitChange() { UpdateCaptureViews(0); }
    // Opens an image file as a document with an editing view and returns that
    // view; none when it could not be opened.
    virtual CRuvo2View* OpenImageView(const std::string& path) = 0;
    // The capture document the capture frame window edits; none without one.
    virtual CCaptureData* GetCurrentCaptureData() { return nullptr; }
    virtual CaptureListKind GetActiveCaptureList() { return CaptureListKind::none; }
    // Asks how many steps a repeated take-in makes (1..65535, starting from
    // the last answer); false when the user cancels.
    virtual bool AskTakeInRightCount(int& /*count*/) { return false; }
};

// The installed host's current capture document, or none.
CCaptureData* GetCurrentCaptureData();

// The installed host, or none.
ICaptureHost* GetCaptureHost();
// Installs a host (none removes it); returns the previous one.
ICaptureHost* SetCaptureHost(ICaptureHost* host);
