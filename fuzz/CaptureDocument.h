#pragma once
// The road the capture targets share: a scratch file loaded as a document of
// the capture family, and what was accepted written back.
#include <string>

#include "capture/CCaptureBaseData.h"
#include "core/CFileOperatorChunk.h"
#include "core/CXMLParser_.h"
#include "platform/CFile.h"

// Loads path into doc, as an XML file when xml is set, else by the
// document's own file reader.
inline bool LoadCaptureDocument(CCaptureBaseData& doc, const std::string& path, bool xml) {
    if (!xml) return doc.LoadFile(path);
    CXMLParser_ root;
    return root.Load(path) && doc.ReadXml(path, root);
}

// Writes the document's body into memory, for the writer's paths.
inline void WriteCaptureBody(CCaptureBaseData& doc) {
    CMemFile body;
    CFileOperatorChunk writer(&body);
    doc.WriteBody(writer);
}
