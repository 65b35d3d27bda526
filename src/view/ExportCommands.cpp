/*
 * Runs the export, print and open-folder items of the file menu and decides when they are enabled.
 * A table ties each export command to its stored kind, dialog template and frame source, so one
 * routine serves all rows: it counts frames, shows the dialog, exports and reports. The work
 * itself is done by two installed interfaces, a dialog host and the capture windows, held as plain
 * pointers that are null until set. Capture ids are sorted out first, so they work without a
 * dialog host.
 */
#include "view/ExportCommands.h"

#include <iterator>
#include <utility>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CRuvo2Doc.h"
#include "platform/Host.h"
#include "undo/ViewCommandRoad.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ViewAvailability.h"

using namespace ExportCommandId;

namespace {

// What an export takes its frames from, and so what is counted before its dialog opens; none skips
// the count.
enum class Frames { none, layers, pages };

struct ExportRow {
    int id;
    int kind;
    int templateId;
    const char* caption;
    Frames frames;
    bool gif;
    bool sheet;
};

// Looked up by id when a command runs and by kind when the last export is repeated, so both must
// be unique: the first match wins. A new export with the same flow needs only a row here and its
// id.
constexpr ExportRow kExports[] = {
    {kMerged, 200, 297, "エクスポート - レイヤを結合して書き出す", Frames::none, false, false},
    {kMergedSelection, 204, 377, "エクスポート - レイヤを結合して選択範囲を書き出す", Frames::none, false, false},
    {kLayersNumbered, 201, 298, "エクスポート - レイヤ毎に連番で書き出す", Frames::layers, false, false},
    {kLayerSheet, 202, 299, "エクスポート - 各レイヤを1枚に並べて書き出す", Frames::layers, false, true},
    {kLayerGif, 203, 301, "エクスポート - レイヤアニメーションをアニメーションGIFで書き出す", Frames::layers, true,
     false},
    {kPagesNumbered, 300, 302, "エクスポート - ページ毎に連番で書き出す", Frames::pages, false, false},
    {kPageSheet, 301, 304, "エクスポート - 各ページを1枚に並べて書き出す", Frames::pages, false, true},
    {kPageGif, 302, 303, "エクスポート - ページアニメーションをアニメーションGIFで書き出す", Frames::pages, true,
     false},
    {kPaletteGif, 400, 305, "エクスポート - パレットアニメーションをアニメーションGIFで書き出す", Frames::none, true,
     false},
};

// Returned by reference so that the setter can assign through it. The host is not owned and must
// outlive its installation.
IViewDialogHost*& Host_() {
    static IViewDialogHost* host = nullptr;
    return host;
}

const ExportRow* FindExport(int id) {
    for (const ExportRow& row : kExports)
        if (row.id == id) return &row;
    return nullptr;
}

// Stops with a warning when there are no frames, and silently when the dialog is cancelled; only
// an export that was started gets a report.
void RunExport(CRuvo2View& view, IViewDialogHost& host, const ExportRow& row) {
    CRuvo2Data& data = view.GetData();
    const CPage* page = data.GetCurrentPage();
    int frames = 0;
    if (row.frames == Frames::layers) {
        // Without a current page the count is 0, which ends in the same warning as a page without
        // animation layers.
        frames = page ? page->CountAnimationLayers() : 0;
        if (frames == 0) {
            AfxMessageBox("アニメーションとして使用するレイヤが１つも有りません。", MB_OK | MB_ICONWARNING);
            return;
        }
    } else if (row.frames == Frames::pages) {
        frames = data.CountUsedFramePages();
        if (frames == 0) {
            AfxMessageBox("アニメーションとして使用するページが１つも有りません。", MB_OK | MB_ICONWARNING);
            return;
        }
    }
    ExportDialogRequest request;
    request.kind = row.kind;
    request.templateId = row.templateId;
    request.caption = row.caption;
    request.gifOnly = row.gif;
    if (row.sheet) {
        // A page sheet has a cell for the frame bounds, which pages of other
        // sizes or with destination offsets widen.
        if (row.frames == Frames::pages) {
            // The bounds have to be computed before they are read on the next line.
            data.ComputeFrameBounds();
            request.cellSize = data.GetFrameBounds().Size();
        } else if (page) {
            request.cellSize = CSize(page->GetWidth(), page->GetHeight());
        }
        // Only the sheet exports pass the frame count on; for the others it serves just for the
        // check above, and the request keeps 0.
        request.frames = frames;
    }
    if (!host.ShowExportDialog(view, request)) return;
    // Declared outside the block so that the result outlives the guard: the previews are back
    // before the report is shown.
    bool success = false;
    {
        // The tool goes on as it was.
        const CRuvo2Doc::PreviewsAside aside(view.GetDocument());
        success = host.RunExport(view, row.kind);
    }
    host.ReportExport(view, success);
}

}  // namespace

// The previous host is handed back so that a caller can reinstall it later; null uninstalls.
IViewDialogHost* SetViewDialogHost(IViewDialogHost* host) {
    IViewDialogHost* previous = Host_();
    Host_() = host;
    return previous;
}

IViewDialogHost* GetViewDialogHost() { return Host_(); }

// The reverse of the lookup by id: kind 302 gives kPageGif. An unknown kind gives 0, which the
// repeat command takes as nothing to do.
int RepeatCommandOfKind(int kind) {
    for (const ExportRow& row : kExports)
        if (row.kind == kind) return row.id;
    return 0;
}

// Both slash styles count as separators. "/work/a.dat" gives "/work", and "work//a.dat" gives
// "work" once the doubled slash is trimmed. For "/a.dat" the part before the slash is empty, so
// the root "/" is returned, whereas a bare "a.dat" gives an empty string.
std::string DocumentFolder(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return {};
    std::string folder = path.substr(0, slash);
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder.empty() ? std::string("/") : folder;
}

ICaptureExportWindows*& CaptureExportWindows() {
    static ICaptureExportWindows* windows = nullptr;
    return windows;
}

// Not owned either; the caller gets the previous pointer back.
ICaptureExportWindows* SetCaptureExportWindows(ICaptureExportWindows* windows) {
    return std::exchange(CaptureExportWindows(), windows);
}

// These ids have no row in the export table, since their windows handle them.
bool IsCaptureExportCommand(int id) {
    switch (id) {
    case 33724:
    case 33725:
    case 33726:
    case 34017:
    case 33777:
    case 34000:
    case 34001:
    case 34002:
    case 34003:
    case 34015:
    case 33999: return true;
    default: return false;
    }
}

// Covers the ids that both the run and the update function below handle; a new command has to be
// added to all three.
bool IsExportCommand(int id) {
    return FindExport(id) || id == kRepeat || id == kIcon || id == kPrint || id == kOpenFolder ||
           IsCaptureExportCommand(id);
}

void RunExportCommand(CRuvo2View& view, int id) {
    if (IsCaptureExportCommand(id)) {
        if (CaptureExportWindows()) CaptureExportWindows()->RunCaptureExportCommand(id);
        return;
    }
    IViewDialogHost* host = GetViewDialogHost();
    if (!host) return;
    if (const ExportRow* row = FindExport(id)) {
        if (host->HasExportDialog()) RunExport(view, *host, *row);
    } else if (id == kRepeat) {
        // Null when the document has no stored export option, and then nothing is repeated. A
        // stored kind 204 becomes the merged-selection command and goes through the view's command
        // route, not directly to the export routine.
        const CRuvo2DataExportOption* option = view.GetData().FindExportOption();
        // The repeated export asks its own rule: the merged selection's needs a selection.
        if (const int command = option ? RepeatCommandOfKind(option->m_kind) : 0) RunViewCommand(view, command);
    } else if (id == kIcon) {
        // The dialog sets the previews aside around each of its reads.
        if (host->HasIconExportDialog()) host->ShowIconExportDialog(view);
    } else if (id == kPrint) {
        if (host->HasPrintDialog()) host->ShowPrintDialog(view);
    } else if (id == kOpenFolder) {
        const std::string folder = DocumentFolder(view.GetDocument().GetPathName());
        // Empty for a document without a path, and then no folder is opened.
        if (!folder.empty()) host->OpenFolder(folder);
    }
}

// Tests the ids in the same order as the run function. Missing animation frames do not disable an
// export here; they are reported when it is started.
void UpdateExportCommand(CRuvo2View& view, CCmdUI& ui) {
    IViewDialogHost* host = GetViewDialogHost();
    const int id = ui.m_nID;
    if (IsCaptureExportCommand(id)) {
        // A false result means the owning window is absent, so the item is disabled here;
        // otherwise that window has set the state itself.
        if (!CaptureExportWindows() || !CaptureExportWindows()->UpdateCaptureExportCommand(ui)) ui.Enable(false);
    } else if (!host) {
        ui.Enable(false);
    } else if (FindExport(id)) {
        // Of the table's exports only the merged selection has a condition beyond the dialog:
        // something must be selected.
        ui.Enable(host->HasExportDialog() && (id != kMergedSelection || SelectionPresent(view)));
    } else if (id == kRepeat) {
        // The host sets both the text and the state of the repeat item; without an export dialog
        // it is just disabled.
        if (host->HasExportDialog())
            host->UpdateRepeatExport(view, ui);
        else
            ui.Enable(false);
    } else if (id == kIcon) {
        ui.Enable(host->HasIconExportDialog());
    } else if (id == kPrint) {
        ui.Enable(host->HasPrintDialog());
    } else if (id == kOpenFolder) {
        ui.Enable(!view.GetDocument().GetPathName().empty());
    }
}
