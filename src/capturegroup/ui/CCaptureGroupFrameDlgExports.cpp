/*
 * Runs the sequence's image exports and the XML export of the current document, and routes export
 * commands from the view's menu to the window that owns them. A router object in this unit holds a
 * borrowed pointer to the capture-group window and sorts commands by id: its own go to the
 * functions that take the window, the rest to the capture frame window. An image export first lets
 * the user choose its options, then runs with the previews set aside, then reports its result.
 * Installing sets the pointer and registers the router; removal must come before the window is
 * destroyed.
 */
#include "capturegroup/ui/CCaptureGroupFrameDlgExports.h"

#include "capture/CCaptureDataExportOption.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CaptureExportSupport.h"
#include "capturegroup/CCaptureGroupMode.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/CCaptureGroupSequenceDataExporter.h"
#include "capturegroup/CaptureGroupXmlName.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupXMLConfigDlg.h"
#include "platform/CCmdUI.h"
#include "platform/Host.h"
#include "view/CRuvo2ViewManager.h"

namespace {

enum : int { kRepeat = 33999, kNumbered = 34000, kSheet = 34001, kGif = 34002, kXml = 34003, kXmlNames = 34015 };

// The ids from kNumbered to kXml are tested as a range, so these four must stay adjacent.
bool IsOwnCommand(int id) { return id == kRepeat || (id >= kNumbered && id <= kXml) || id == kXmlNames; }

// Only the sheet needs the bounds. They are marked dirty first, so that GetBounds works them out
// from the frames as they are now; with no used frames the rectangle stays as constructed.
bool ChooseExport(CCaptureGroupSequenceData& sequence, int id, QWidget* parent) {
    const int usedFrames = sequence.GetUsedFrameCount();
    CRect bounds;
    if (usedFrames != 0 && id == kSheet) {
        sequence.MarkBoundsDirty();
        bounds = sequence.GetBounds();
    }
    // The option kinds must keep the order of the command ids: kSheet gives 34001 - 34000 = 1, the
    // kind after CCaptureDataExportOption::kNumbered.
    return ChooseCaptureImageExport(sequence, CCaptureDataExportOption::kNumbered + (id - kNumbered), usedFrames,
                                    bounds, parent);
}

// The parts read the pages of open views: the previews are set aside for the
// export alone, and its outcome shows after.
void RunSequenceExport(CCaptureGroupSequenceData& sequence, int id) {
    CCaptureGroupSequenceDataExporter exporter(GetCaptureImageFormats());
    bool success = false;
    {
        const AllPreviewsAside aside;
        success = id == kNumbered ? exporter.ExportNumberedImages(sequence)
                  : id == kSheet  ? exporter.ExportSheet(sequence)
                                  : exporter.ExportAnimatedGif(sequence);
    }
    exporter.ReportResult(success, sequence);
}

void ExportXml(CCaptureGroupFrameDlg& window) {
    CCaptureGroupDocuments& documents = window.GetDocuments();
    const bool sequence = documents.IsSequenceShown();
    // The mode that is shown decides whether saving is possible; if it is not, the command ends
    // without a message here.
    if (!documents.GetMode(sequence).CanSave()) return;
    CCaptureBaseData& document = documents.GetCurrentDocument();
    ExportCaptureDocumentXml(document, &window, MakeXmlDefaultName(sequence ? 1 : 0, document.GetTitle(false)));
}

// Hands the capture-group items to this window and the others to the capture
// frame window, whichever of them is there at the time.
class CExportRouter : public ICaptureExportWindows {
public:
    CCaptureGroupFrameDlg* m_window = nullptr;

    bool UpdateCaptureExportCommand(CCmdUI& ui) override {
        // The id alone decides the route. One of our own commands without a window yields false
        // and is not offered to the capture frame window.
        if (IsOwnCommand(ui.m_nID)) return m_window && UpdateCaptureGroupExportCommand(*m_window, ui);
        CCaptureFrameDlg* capture = CCaptureFrameDlg::GetInstance();
        return capture && capture->UpdateCaptureExportCommand(ui);
    }
    void RunCaptureExportCommand(int id) override {
        if (IsOwnCommand(id)) {
            if (m_window) RunCaptureGroupExportCommand(*m_window, id);
        } else if (CCaptureFrameDlg* capture = CCaptureFrameDlg::GetInstance()) {
            capture->RunCaptureExportCommand(id);
        }
    }
};

CExportRouter g_router;

}  // namespace

bool UpdateCaptureGroupExportCommand(CCaptureGroupFrameDlg& window, CCmdUI& ui) {
    if (!IsOwnCommand(ui.m_nID)) return false;
    CCaptureGroupDocuments& documents = window.GetDocuments();
    if (ui.m_nID == kRepeat) {
        // Without a stored option a default one sets the state of the repeat item.
        const CCaptureDataExportOption* option = documents.GetCurrentDocument().FindExportOption();
        (option ? *option : CCaptureDataExportOption()).UpdateRepeatExportCmdUI(ui);
    } else {
        // The two XML commands, 34003 and 34015, both pass the comparison and stay enabled in
        // either mode; the image exports need a shown sequence.
        ui.Enable(ui.m_nID >= kXml || documents.IsSequenceShown());
    }
    return true;
}

bool RunCaptureGroupExportCommand(CCaptureGroupFrameDlg& window, int id) {
    if (!IsOwnCommand(id)) return false;
    CCaptureGroupDocuments& documents = window.GetDocuments();
    switch (id) {
    case kRepeat:
        // The stored option is turned back into a command id, with which the function calls
        // itself. An id of 0 means there is nothing to repeat.
        if (const CCaptureDataExportOption* option = documents.GetCurrentDocument().FindExportOption())
            if (const int command = option->GetRepeatCommand(true)) RunCaptureGroupExportCommand(window, command);
        return true;
    case kXml: ExportXml(window); return true;
    case kXmlNames: CCaptureGroupXMLConfigDlg(&window).DoModal(); return true;
    default: break;
    }
    CCaptureGroupSequenceData* sequence = documents.GetCurrentSequenceData();
    if (!sequence || !documents.IsSequenceShown() || !ChooseExport(*sequence, id, &window)) return true;
    RunSequenceExport(*sequence, id);
    return true;
}

void InstallCaptureGroupExports(CCaptureGroupFrameDlg& window) {
    g_router.m_window = &window;
    SetCaptureExportWindows(&g_router);
}

void RemoveCaptureGroupExports(CCaptureGroupFrameDlg& window) {
    // Removing a window that is no longer the registered one must not detach its successor.
    if (g_router.m_window != &window) return;
    g_router.m_window = nullptr;
    // The call returns the windows registered until now. If that was not this router, another
    // registration has replaced it and is put back.
    ICaptureExportWindows* current = SetCaptureExportWindows(CCaptureFrameDlg::GetInstance());
    if (current != &g_router) SetCaptureExportWindows(current);
}
