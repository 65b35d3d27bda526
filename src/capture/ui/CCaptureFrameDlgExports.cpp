// The capture frame window's exports: numbered images, sheet and animated GIF
// of the current pattern, XML of the current document, and the repeat of the
// last export.
#include "capture/CCaptureData.h"
#include "capture/CCaptureDataExportOption.h"
#include "capture/CCaptureDataExporter.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CaptureExportSupport.h"
#include "platform/CCmdUI.h"
#include "platform/Host.h"
#include "view/CRuvo2ViewManager.h"

namespace {

enum : int { kNumbered = 33724, kSheet = 33725, kGif = 33726 };

bool ChooseExport(CCaptureData& data, int id, QWidget* parent) {
    CCapturePattern* pattern = data.GetCurrentPattern();
    const int usedFrames = pattern ? pattern->GetUsedFrameCount() : 0;
    CRect bounds;
    if (usedFrames != 0 && id == kSheet) {
        pattern->UpdateBounds(data.GetCoordinateSystem());
        bounds = pattern->GetBounds();
    }
    return ChooseCaptureImageExport(data, CCaptureDataExportOption::kNumbered + (id - kNumbered), usedFrames, bounds,
                                    parent);
}

// The parts read the pages of any open view: the previews are set aside for
// the export alone, and its outcome shows after.
void RunPatternExport(CCaptureData& data, int id) {
    CCaptureDataExporter exporter(GetCaptureImageFormats());
    bool success = false;
    {
        const AllPreviewsAside aside;
        success = id == kNumbered ? exporter.ExportNumberedImages(data)
                  : id == kSheet  ? exporter.ExportSheet(data)
                                  : exporter.ExportAnimatedGif(data);
    }
    exporter.ReportResult(success, data);
}

}  // namespace

bool CCaptureFrameDlg::UpdateCaptureExportCommand(CCmdUI& ui) {
    if (!IsCaptureFrameExportCommand(ui.m_nID)) return false;
    if (ui.m_nID == ID_REPEAT_EXPORT) {
        // Asking must not give the document an option block it never had.
        const CCaptureDataExportOption* option = GetCurrentData().FindExportOption();
        (option ? *option : CCaptureDataExportOption()).UpdateRepeatExportCmdUI(ui);
    } else {
        ui.Enable(true);
    }
    return true;
}

void CCaptureFrameDlg::RunCaptureExportCommand(int id) {
    CCaptureData& data = GetCurrentData();
    switch (id) {
    case ID_REPEAT_EXPORT:
        if (const CCaptureDataExportOption* option = data.FindExportOption())
            if (const int command = option->GetRepeatCommand(false)) RunCaptureExportCommand(command);
        return;
    case ID_EXPORT_XML: ExportCaptureDocumentXml(data, this); return;
    case kNumbered:
    case kSheet:
    case kGif:
        if (ChooseExport(data, id, this)) RunPatternExport(data, id);
        return;
    default: return;
    }
}
