#pragma once
// What the capture documents ask of the application: refreshing the capture
// windows after a command changed a document, and opening an image file that
// a part names. The capture frame window installs its implementation; until
// then nothing is refreshed and no file is opened.
#include <cstdint>
#include <string>

class CCaptureBaseData;
class CRuvo2View;

class ICaptureHost {
public:
    virtual ~ICaptureHost() = default;
    // Shows the changed document again: lists, destination window, player and
    // the source marks of the views. kind: 0 after a command's own work, 2
    // after an undo and 3 after a redo done by a support object.
    virtual void UpdateCaptureViews(uint8_t kind) = 0;
    // Opens an image file as a document with an editing view and returns that
    // view; none when it could not be opened.
    virtual CRuvo2View* OpenImageView(const std::string& path) = 0;
};

// The installed host, or none.
ICaptureHost* GetCaptureHost();
// Installs a host (none removes it); returns the previous one.
ICaptureHost* SetCaptureHost(ICaptureHost* host);
