#pragma once
// The decoder plug-ins: the settings of "Config\SusiePlugin.ini", the loaded
// plug-ins and an index of all their file types. Nothing is ever loaded as
// code from the configured folder, so the list stays empty in the program;
// tests add plug-in objects of their own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/CSusiePlugin.h"

class CSusiePluginManager {
public:
    virtual ~CSusiePluginManager() = default;

    void LoadSettings();
    // Empties the list (no plug-in is loaded here) and rebuilds the index.
    void LoadPlugins();
    void BuildFilterIndex();
    // Entry index of the file-type index; false past its end.
    bool GetFilter(int index, std::string& description, std::string& extensions) const;

    const std::vector<std::unique_ptr<CSusiePlugin>>& GetPlugins() const { return m_plugins; }
    // Appends a plug-in object (tests; the program loads none).
    void AddPlugin(std::unique_ptr<CSusiePlugin> plugin) { m_plugins.push_back(std::move(plugin)); }

    bool IsEnabled() const { return m_enable; }
    bool GetSubFolder() const { return m_subFolder; }
    const std::string& GetFolder() const { return m_folder; }

private:
    bool m_enable = false;
    bool m_subFolder = false;
    std::string m_folder;
    std::vector<std::unique_ptr<CSusiePlugin>> m_plugins;
    std::vector<uint32_t> m_filterIndex;
};

// The one manager of the program.
CSusiePluginManager& SusiePluginManager();
