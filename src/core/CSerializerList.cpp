/*
 * Appends formats to the owning list and finds one by a linear scan over capabilities and
 * extension.
 */
#include "core/CSerializerList.h"

CSerializer& CSerializerList::Add(std::unique_ptr<CSerializer> serializer) {
    m_serializers.push_back(std::move(serializer));
    // The list holds pointers, so this reference stays valid when the vector grows.
    return *m_serializers.back();
}

CSerializer* CSerializerList::FindByPath(const std::string& path, int capsMask) const {
    const std::string extension = GetExtensionOfPath(path);
    if (extension.empty()) return nullptr;
    for (const auto& serializer : m_serializers)
        if ((serializer->GetCaps() & capsMask) == capsMask && serializer->MatchesExtension(extension))
            return serializer.get();
    return nullptr;
}
