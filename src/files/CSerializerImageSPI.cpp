/*
 * Offers the plug-ins' file types and tries the plug-ins that claim the path's extension in list
 * order.
 */
#include "files/CSerializerImageSPI.h"

#include "files/CSusiePluginManager.h"

bool CSerializerImageSPI::GetFilter(int index, std::string& description, std::string& extensions) const {
    return m_manager.GetFilter(index, description, extensions);
}

bool CSerializerImageSPI::Read(const std::string& path, CRuvo2Data& data, bool) {
    m_errorText.clear();
    const std::string extension = GetExtensionOfPath(path);
    for (const auto& plugin : m_manager.GetPlugins()) {
        if (!plugin->SupportsExtension(extension)) continue;
        // A failure does not end the search; a later success clears the text it left.
        if (plugin->Read(path, data, m_errorText)) {
            m_errorText.clear();
            return true;
        }
    }
    return false;
}
