#pragma once
// Writes document data as image files; the document's save goes through it.
#include "core/CExporter.h"

class CRuvo2DataExporter : public CExporter {
public:
    using CExporter::CExporter;

    // Writes the data through the format of the path's extension. False with
    // the error text set on failure; an empty error text means the user
    // declined and nothing needs reporting.
    bool ExportDocument(CRuvo2Data& data, const std::string& path);
};
