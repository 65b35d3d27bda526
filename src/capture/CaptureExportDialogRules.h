#pragma once
// The rules of the capture export dialog apart from its window: the values it
// starts with and what OK stores in the document's export option.
#include <string>

#include "capture/CCaptureDataExportOption.h"

struct CaptureExportDialogStart {
    int kind = 0;  // 100 to 103
    bool useLastPath = true;
    std::string documentPath;   // empty before the first save
    std::string callerName;     // a name the caller proposes; may be empty
    std::string documentTitle;  // without the modified mark
    int frames = 1;
    int cellWidth = 1;
    int widthLimit = 8000;
};

// The stored option (null: never exported) as the dialog shows it: the path
// is the initial file name; a stored kind other than the dialog's starts on
// the defaults; the columns lie in 1 .. ExportColumnLimit.
CCaptureDataExportOption InitialCaptureExportValues(const CCaptureDataExportOption* stored,
                                                    const CaptureExportDialogStart& start);

// Which option controls the dialog's template holds.
struct CaptureExportDialogControls {
    bool columns = false;
    bool loopCount = false;
    bool sameSize = false;
    bool trimming = false;
    bool scale = false;
    bool trimRect = false;  // the trimming dialog was opened
};

// OK: the kind, the path and the fields of the controls present.
void StoreCaptureExportValues(CCaptureDataExportOption& option, int kind, const CCaptureDataExportOption& values,
                              const CaptureExportDialogControls& controls);
