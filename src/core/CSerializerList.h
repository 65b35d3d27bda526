#pragma once
// An ordered registry of formats that owns them. Formats are appended in
// registration order and never reordered, so the first one that fits wins.
#include <memory>
#include <string>
#include <vector>

#include "core/CSerializer.h"

class CRuvo2Data;

class CSerializerList {
public:
    // The save of a whole document with one of the list's formats: the
    // format chosen by the path's extension and the flattened copy it
    // writes, asking nothing; false with the reason in errorText. The
    // question before it warns of what the format cannot keep: true when
    // there is nothing to ask or the user agreed. The subsystem that fills
    // the list with its formats installs both.
    using DocumentExport = bool (*)(const CSerializerList& formats, CRuvo2Data& data, const std::string& path,
                                    std::string& errorText);
    using DocumentSaveQuestion = bool (*)(const CSerializerList& formats, const CRuvo2Data& data,
                                          const std::string& path);

    CSerializerList() = default;
    virtual ~CSerializerList() = default;
    CSerializerList(const CSerializerList&) = delete;
    CSerializerList& operator=(const CSerializerList&) = delete;

    CSerializer& Add(std::unique_ptr<CSerializer> serializer);
    // The first format whose capabilities hold every bit of the mask and
    // which lists the path's extension; null for a path without extension.
    CSerializer* FindByPath(const std::string& path, int capsMask) const;

    int GetCount() const { return int(m_serializers.size()); }
    CSerializer* GetAt(int index) const { return m_serializers.at(size_t(index)).get(); }

    void SetDocumentExport(DocumentExport documentExport, DocumentSaveQuestion question) {
        m_documentExport = documentExport;
        m_documentSaveQuestion = question;
    }
    // Null for a list filled by hand.
    DocumentExport GetDocumentExport() const { return m_documentExport; }
    DocumentSaveQuestion GetDocumentSaveQuestion() const { return m_documentSaveQuestion; }

private:
    std::vector<std::unique_ptr<CSerializer>> m_serializers;
    DocumentExport m_documentExport = nullptr;
    DocumentSaveQuestion m_documentSaveQuestion = nullptr;
};
