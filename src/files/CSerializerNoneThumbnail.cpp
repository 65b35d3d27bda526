/*
 * Keeps descriptions and extensions in two lists that AddFilter extends together, so one index
 * serves both and GetFilter's false marks the end.
 */
#include "files/CSerializerNoneThumbnail.h"

void CSerializerNoneThumbnail::AddFilter(const std::string& description, const std::string& extensions) {
    m_descriptions.push_back(description);
    m_extensions.push_back(extensions);
}

bool CSerializerNoneThumbnail::GetFilter(int index, std::string& description, std::string& extensions) const {
    if (index < 0 || size_t(index) >= m_descriptions.size()) return false;
    description = m_descriptions[size_t(index)];
    extensions = m_extensions[size_t(index)];
    return true;
}
