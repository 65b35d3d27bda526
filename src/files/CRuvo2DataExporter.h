#pragma once
// Document data written as image files, for its two users: the document's
// save (the whole document in the format of the path's extension, flattened
// after the user agreed when the format cannot keep it all) and the view's
// export commands: the data as one merged image, its selection, numbered
// files per page or layer, a sheet of all pages or layers (with an XML index
// of the pages), or animated GIFs of its pages, layers or palettes. Every
// export reads its settings from the data's export option and writes copies;
// the document is never changed (beyond the frame bounds it caches).
#include <cstdint>
#include <memory>
#include <string>

#include "core/CExporter.h"

class CRuvo2Data;
class IExportTextRenderer;

class CRuvo2DataExporter : public CExporter {
public:
    // The export kinds, as the export option stores them.
    enum : int {
        kMergedLayers = 200,
        kLayersNumbered = 201,
        kLayerSheet = 202,
        kLayerAnimationGif = 203,
        kSelection = 204,
        kNumberedFiles = 300,
        kPageSheet = 301,
        kAnimationGif = 302,
        kPaletteAnimationGif = 400,
    };

    // textRenderer draws the page information; without one it is left out.
    CRuvo2DataExporter(const CSerializerList& formats, IExportTextRenderer* textRenderer = nullptr)
        : CExporter(formats), m_textRenderer(textRenderer) {}

    // The save of a document: the user is asked first when the format loses
    // anything (ConfirmLossySave); a format that keeps every page and the
    // layers then gets the data itself, any other writes a copy
    // (BuildSaveCopy). False with an empty error text when the
    // user declined, with the reason otherwise.
    bool ExportDocument(CRuvo2Data& data, const std::string& path);
    // Its two steps, for a caller that writes between them with nothing
    // else under way: the question (true when there is nothing to ask or
    // the user agreed) and the write, which asks nothing.
    bool AskDocumentSave(const CRuvo2Data& data, const std::string& path);
    bool WriteDocument(CRuvo2Data& data, const std::string& path);

    // True when everything was written; otherwise the error text says why
    // (empty when there was nothing to write or the user declined).
    bool ExportMergedLayers(CRuvo2Data& data);
    bool ExportSelection(CRuvo2Data& data);
    // A numbered export's failure names the file it stopped at.
    bool ExportLayersNumbered(CRuvo2Data& data);
    bool ExportNumberedFiles(CRuvo2Data& data);
    bool ExportLayerSheet(CRuvo2Data& data);
    bool ExportPageSheet(CRuvo2Data& data);
    bool ExportLayerAnimationGif(CRuvo2Data& data);
    bool ExportAnimationGif(CRuvo2Data& data);
    bool ExportPaletteAnimationGif(CRuvo2Data& data);
    // The export of the kind; false for a kind that is none. An exception
    // ends it with its message as the error text.
    bool Export(int kind, CRuvo2Data& data);

    // The outcome in the status bar or a message box, with the data's stored
    // export path or the numbered file the export stopped at; shown once
    // the export is over, nothing else under way.
    void ReportResult(bool success, const CRuvo2Data& data);

private:
    // The data the page and layer exports work on: the page information
    // drawn when asked, then the layers merged when flatten is true (and any
    // page has several). The result points at data or at owner's copy.
    CRuvo2Data* PrepareWorkData(CRuvo2Data& data, bool flatten, std::unique_ptr<CRuvo2Data>& owner);
    bool ExportKind(int kind, CRuvo2Data& data);
    // The edit page's used layers as the pages of a layer export; false with
    // the error text when no layer is used.
    bool TakeLayersAsPages(CRuvo2Data& data, CRuvo2Data& pages);

    IExportTextRenderer* m_textRenderer;
    std::string m_failedPath;
};

// WriteDocument and AskDocumentSave of an exporter on the formats, as the
// format registry's document export and save question
// (CSerializerList::DocumentExport, DocumentSaveQuestion).
bool ExportDocumentWithFormats(const CSerializerList& formats, CRuvo2Data& data, const std::string& path,
                               std::string& errorText);
bool AskDocumentSaveWithFormats(const CSerializerList& formats, const CRuvo2Data& data, const std::string& path);
