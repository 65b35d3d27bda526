#pragma once
// What the capture frame window and the capture-group window share for their
// exports: the file-type lists of the export dialog and the XML export.
#include <string>

class CCaptureBaseData;
class CRect;
class CSerializerList;
class QWidget;

// The writable image formats the numbered and sheet exports offer and write
// through; the application sets its registry, without one the list is empty.
void SetCaptureImageFormats(const CSerializerList* formats);
const CSerializerList& GetCaptureImageFormats();
// The GIF format alone, and "XML - Extensible Markup Language" alone.
const CSerializerList& GetCaptureGifFormats();
const CSerializerList& GetCaptureXmlFormats();

// The export dialog of the numbered images (kind 100), the sheet (101) or the
// animated GIF (102) over usedFrames frames; none in use says so and asks
// nothing. The sheet lays out cells of the bounds' size. True on OK.
bool ChooseCaptureImageExport(CCaptureBaseData& document, int kind, int usedFrames, const CRect& bounds,
                              QWidget* parent);

// The export dialog of kind 103; on OK the document's XML form is written to
// the chosen file and the export reported. initialName is offered when the
// document has no file; true when written.
bool ExportCaptureDocumentXml(CCaptureBaseData& document, QWidget* parent, const std::string& initialName = {});

// The capture frame window's exports: 33724-33726, 34017 and the repeat 33777.
bool IsCaptureFrameExportCommand(int id);
