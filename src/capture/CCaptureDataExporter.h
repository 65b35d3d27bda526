#pragma once
// The current pattern of a capture document as image files: one numbered
// image per used frame with parts, one sheet of all used frames side by side,
// or one animated GIF. Frames are composed from their parts' source images
// the way the player shows them (indexed, or true colour in numbered files
// of true-colour sources). Every export reads the document's export option.
//
// The numbered export's refusals are shown as they are, a failed write with
// its file (files written before the failing frame stay); the sheet and the
// GIF leave theirs in the error text and write nothing. Nothing is shown
// until ReportResult, after the export. The capture-group sequence exporter composes
// through the same steps (the protected part).
#include <new>
#include <string>

#include "capture/CaptureExportModel.h"
#include "core/CExporter.h"

class CCaptureBaseData;
class CCaptureData;
class CCaptureDataExportOption;

class CCaptureDataExporter : public CExporter {
public:
    explicit CCaptureDataExporter(const CSerializerList& formats) : CExporter(formats) {}

    bool ExportNumberedImages(CCaptureData& data);
    bool ExportSheet(CCaptureData& data);
    bool ExportAnimatedGif(CCaptureData& data);

    // "書き出しました - <path>" in the status bar on success, else a message
    // box with the numbered export's message, or the error text (a general
    // one when empty) and the path: the document's export option path.
    void ReportResult(bool success, CCaptureBaseData& data);

protected:
    // The steps after the document's own checks; texts are the refusals of
    // the kind of document.
    bool WriteNumbered(const CaptureExportAnimation& animation, const CaptureExportTexts& texts,
                       const CCaptureDataExportOption& option);
    bool WriteSheet(const CaptureExportAnimation& animation, const CaptureExportTexts& texts,
                    const CCaptureDataExportOption& option);
    bool WriteAnimatedGif(const CaptureExportAnimation& animation, const CaptureExportTexts& texts,
                          const CCaptureDataExportOption& option);
    // Leaves the text as the error text, and as the message ReportResult
    // shows when asked; false.
    bool Fail(const std::string& text, bool show);
    // Runs an export; running out of memory fails it with that message.
    template <class Export>
    bool Guarded(bool show, Export run) {
        m_errorText.clear();
        m_message.clear();
        try {
            return run();
        } catch (const std::bad_alloc&) {
            return Fail("メモリが不足しています。", show);
        }
    }

private:
    std::string m_message;
};
