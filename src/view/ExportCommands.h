#pragma once
// The file menu commands the view handles itself: the exports of layers,
// pages and palettes (33776, 34057, 33018, 33474, 33473, 33351, 33778,
// 33472, 33780), repeating the last export (33477), the icon export (33471),
// printing (57607) and opening the document's folder (34047).
//
// Dialogs, exporters and the desktop live above the view: the application
// installs the view's dialog host. Without a host, or while the host lacks a
// dialog, its items stay disabled.
#include <string>

#include "platform/CCmdUI.h"
#include "platform/Geometry.h"

class CRuvo2View;

namespace ExportCommandId {
enum : int {
    kMerged = 33776,
    kMergedSelection = 34057,
    kLayersNumbered = 33018,
    kLayerSheet = 33474,
    kLayerGif = 33473,
    kPagesNumbered = 33351,
    kPageSheet = 33778,
    kPageGif = 33472,
    kPaletteGif = 33780,
    kRepeat = 33477,
    kIcon = 33471,
    kPrint = 57607,
    kOpenFolder = 34047,
};
}

// What the export dialog is opened with.
struct ExportDialogRequest {
    int kind = 0;        // 200 to 400, as the export option stores it
    int templateId = 0;  // the dialog template of the kind
    std::string caption;
    bool gifOnly = false;  // the animation exports offer only GIF
    CSize cellSize;        // the sheet exports: one frame's size
    int frames = 0;        // the sheet exports: the number of frames
};

class IViewDialogHost {
public:
    virtual ~IViewDialogHost() = default;
    virtual bool HasExportDialog() const = 0;
    // Modal; true on OK, with the choices stored in the document's export
    // option.
    virtual bool ShowExportDialog(CRuvo2View& view, const ExportDialogRequest& request) = 0;
    // Runs the export of the kind with the stored options; its result.
    virtual bool RunExport(CRuvo2View& view, int kind) = 0;
    virtual void ReportExport(CRuvo2View& view, bool success) = 0;
    // The repeat item: its text and whether it is enabled.
    virtual void UpdateRepeatExport(CRuvo2View& view, CCmdUI& ui) = 0;
    virtual bool HasIconExportDialog() const = 0;
    // These two dialogs stay open over the user's input: each read of the
    // pixels inside them sets the previews aside around itself alone.
    virtual void ShowIconExportDialog(CRuvo2View& view) = 0;
    virtual bool HasPrintDialog() const = 0;
    virtual void ShowPrintDialog(CRuvo2View& view) = 0;
    // Opens an existing folder in the desktop's file manager.
    virtual void OpenFolder(const std::string& folder) = 0;
};

// Returns the previous host.
IViewDialogHost* SetViewDialogHost(IViewDialogHost* host);
IViewDialogHost* GetViewDialogHost();

// The capture window's exports (33724-33726, 34017, the repeat 33777) and the
// capture-group window's (34000-34003, 34015, the repeat 33999) stand in
// the same menu as the view's: the view hands their updates and commands to
// the window that owns them.
class ICaptureExportWindows {
public:
    virtual ~ICaptureExportWindows() = default;
    // False when the owning window is not there.
    virtual bool UpdateCaptureExportCommand(CCmdUI& ui) = 0;
    virtual void RunCaptureExportCommand(int id) = 0;
};
// Returns the previous one; none leaves the items disabled.
ICaptureExportWindows* SetCaptureExportWindows(ICaptureExportWindows* windows);
bool IsCaptureExportCommand(int id);

bool IsExportCommand(int id);
void RunExportCommand(CRuvo2View& view, int id);
void UpdateExportCommand(CRuvo2View& view, CCmdUI& ui);
// The command that repeats an export of the stored kind; 0 for none.
int RepeatCommandOfKind(int kind);
// The document's folder: the path without its file name; empty without a
// path.
std::string DocumentFolder(const std::string& path);
