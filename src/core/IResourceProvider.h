#pragma once
// The program's built-in files (preset INI files, images, the licence text)
// and its string table. They live with the user interface; core reaches them
// through this interface, which the user interface installs at start-up.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class IResourceProvider {
public:
    virtual ~IResourceProvider() = default;
    // The bytes of resource id of a type such as "INI", "PNG" or "TXT";
    // nullopt when there is no such resource.
    virtual std::optional<std::vector<uint8_t>> GetResource(int id, const std::string& type) const = 0;
    // The string-table entry with the id; nullopt when there is none.
    virtual std::optional<std::string> GetString(int id) const = 0;
};

// The installed provider, or null before one is installed.
IResourceProvider* ResourceProvider();
// Installs a provider (null removes it); returns the previous one.
IResourceProvider* SetResourceProvider(IResourceProvider* provider);
