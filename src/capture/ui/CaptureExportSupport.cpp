/*
 * Supplies the format lists for the capture exports and runs the dialogs that use them. The image
 * list is borrowed from whoever set it, while the GIF and XML lists are built here on first
 * request and kept until the program ends. An image or GIF export stops after the dialog and hands
 * its answer back to the caller, whereas the XML export also writes the file and reports the
 * outcome.
 */
#include "capture/ui/CaptureExportSupport.h"

#include <memory>

#include "capture/CCaptureBaseData.h"
#include "capture/CCaptureDataExportOption.h"
#include "capture/ui/CCaptureDataExportDlg.h"
#include "core/CExporter.h"
#include "core/CSerializerList.h"
#include "files/CSerializerImageGif.h"
#include "platform/Host.h"

namespace {

class CXmlTypeSerializer : public CSerializer {
public:
    int GetCaps() const override { return kCapsWrite; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override {
        // There is one file type, so every index but 0 ends the listing.
        if (index != 0) return false;
        description = "XML - Extensible Markup Language";
        extensions = "xml";
        return true;
    }
};

// Not owned: the list must outlive its use here, or be replaced through SetCaptureImageFormats
// first.
const CSerializerList* g_imageFormats = nullptr;

}  // namespace

void SetCaptureImageFormats(const CSerializerList* formats) { g_imageFormats = formats; }

const CSerializerList& GetCaptureImageFormats() {
    static const CSerializerList empty;
    // The static fallback keeps the returned reference valid when no list is set.
    return g_imageFormats ? *g_imageFormats : empty;
}

const CSerializerList& GetCaptureGifFormats() {
    static CSerializerList gif;
    // The count test adds the serializer on the first call only; without it each call would append
    // a duplicate entry.
    if (gif.GetCount() == 0) gif.Add(std::make_unique<CSerializerImageGif>());
    return gif;
}

const CSerializerList& GetCaptureXmlFormats() {
    static CSerializerList xml;
    if (xml.GetCount() == 0) xml.Add(std::make_unique<CXmlTypeSerializer>());
    return xml;
}

bool ChooseCaptureImageExport(CCaptureBaseData& document, int kind, int usedFrames, const CRect& bounds,
                              QWidget* parent) {
    if (usedFrames == 0) {
        AfxMessageBox("保存するフレームが存在しません。");
        return false;
    }
    const int templateId = kind == CCaptureDataExportOption::kNumbered ? CCaptureDataExportDlg::kTemplateNumbered
                           : kind == CCaptureDataExportOption::kSheet  ? CCaptureDataExportDlg::kTemplateSheet
                                                                       : CCaptureDataExportDlg::kTemplateGif;
    CCaptureDataExportDlg dialog(document, kind, templateId, parent);
    dialog.SetFormats(kind == CCaptureDataExportOption::kGif ? &GetCaptureGifFormats() : &GetCaptureImageFormats());
    // Only a sheet needs the cell size and the number of cells to lay out.
    if (kind == CCaptureDataExportOption::kSheet) {
        dialog.SetCellSize(bounds.Width(), bounds.Height());
        dialog.SetFrameCount(usedFrames);
    }
    return dialog.DoModal() == IDOK;
}

bool ExportCaptureDocumentXml(CCaptureBaseData& document, QWidget* parent, const std::string& initialName) {
    CCaptureDataExportDlg dialog(document, 103, CCaptureDataExportDlg::kTemplateXml, parent);
    dialog.SetFormats(&GetCaptureXmlFormats());
    dialog.SetInitialName(initialName);
    // False covers both a cancelled dialog and a failed write, but only the failed write is
    // reported.
    if (dialog.DoModal() != IDOK) return false;
    const std::string path = dialog.GetPathName();
    if (!document.ExportXml(path)) {
        ReportExportResult(false, path, {});
        return false;
    }
    ReportExportResult(true, path, {});
    return true;
}

bool IsCaptureFrameExportCommand(int id) {
    return id == 33724 || id == 33725 || id == 33726 || id == 34017 || id == 33777;
}
