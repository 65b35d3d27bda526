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
    // format chosen by the path's extension, the warning of what it cannot
    // keep and the flattened copy it writes. False with the reason in
    // errorText, or with it empty when the user declined. The subsystem that
    // fills the list with its formats installs it.
    using DocumentExport = bool (*)(const CSerializerList& formats, CRuvo2Data& data, const std::string& path,
                                    std::string& errorText);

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

    void SetDocumentExport(DocumentExport documentExport) { m_documentExport = documentExport; }
    // Null for a list filled by hand.
    DocumentExport GetDocumentExport() const { return m_documentExport; }

private:
    std::vector<std::unique_ptr<CSerializer>> m_serializers;
    DocumentExport m_documentExport = nullptr;
};
