#pragma once
// An ordered registry of formats that owns them. Formats are appended in
// registration order and never reordered, so the first one that fits wins.
#include <memory>
#include <string>
#include <vector>

#include "core/CSerializer.h"

class CSerializerList {
public:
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

private:
    std::vector<std::unique_ptr<CSerializer>> m_serializers;
};
