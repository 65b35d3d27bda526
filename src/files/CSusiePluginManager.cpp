/*
 * Maps one flat filter index onto the file types of several plug-ins. BuildFilterIndex records
 * each type with its plug-in's position, and GetFilter splits the entry and asks that plug-in
 * again. AddPlugin does not touch the index, so BuildFilterIndex has to run after it.
 */
#include "files/CSusiePluginManager.h"

#include "core/CIniFile.h"

void CSusiePluginManager::LoadSettings() {
    const CIniFile ini("Config\\SusiePlugin.ini");
    m_enable = ini.GetBool("General", "Enable", false);
    m_folder = ini.GetString("General", "Folder");
    m_subFolder = ini.GetBool("General", "SubFolder", false);
}

void CSusiePluginManager::LoadPlugins() {
    m_plugins.clear();
    BuildFilterIndex();
}

void CSusiePluginManager::BuildFilterIndex() {
    m_filterIndex.clear();
    std::string description, extensions;
    // Both limits keep the numbers within 16 bits, as they share one entry: type 2 of plug-in 1 is
    // stored as 0x00020001.
    for (size_t i = 0; i < m_plugins.size() && i < 0x10000; ++i)
        for (uint32_t n = 0; n < 0x10000 && m_plugins[i]->GetFilter(int(n), description, extensions); ++n)
            m_filterIndex.push_back(n << 16 | uint32_t(i));
}

bool CSusiePluginManager::GetFilter(int index, std::string& description, std::string& extensions) const {
    if (index < 0 || size_t(index) >= m_filterIndex.size()) return false;
    const uint32_t entry = m_filterIndex[size_t(index)];
    const size_t plugin = entry & 0xFFFF;
    if (plugin >= m_plugins.size()) return false;
    return m_plugins[plugin]->GetFilter(int(entry >> 16), description, extensions);
}

CSusiePluginManager& SusiePluginManager() {
    static CSusiePluginManager manager;
    return manager;
}
