/*
 * Fetches built-in resources by number and type from one installed provider and returns them as
 * text or writes them to files. The provider is a process-wide pointer that is not owned here and
 * must be set first; until then lookups act as if the resource did not exist.
 */
#include "core/ResourceFunctions.h"

#include "core/IResourceProvider.h"
#include "platform/CFile.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"

namespace {

IResourceProvider*& InstalledProvider() {
    static IResourceProvider* provider = nullptr;
    return provider;
}

std::optional<std::vector<uint8_t>> FindResource(int id, const std::string& type) {
    const IResourceProvider* provider = ResourceProvider();
    return provider ? provider->GetResource(id, type) : std::nullopt;
}

bool WriteBytes(const std::vector<uint8_t>& bytes, CFile& file) {
    // An empty resource writes nothing and still counts as success; a failed write leaves by
    // exception, not through the return value.
    if (!bytes.empty()) file.Write(bytes.data(), uint32_t(bytes.size()));
    return true;
}

}  // namespace

IResourceProvider* ResourceProvider() { return InstalledProvider(); }

IResourceProvider* SetResourceProvider(IResourceProvider* provider) {
    IResourceProvider* previous = InstalledProvider();
    InstalledProvider() = provider;
    return previous;
}

std::string LoadAboutText(const std::string& type) {
    const auto bytes = FindResource(kAboutTextResourceId, type);
    // The bytes are taken over one by one, with no change of encoding.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string LoadResourceString(int id) {
    const IResourceProvider* provider = ResourceProvider();
    if (!provider) return {};
    return provider->GetString(id).value_or(std::string());
}

bool WriteResourceToFile(int id, const std::string& type, CFile& file) {
    const auto bytes = FindResource(id, type);
    return bytes && WriteBytes(*bytes, file);
}

bool SaveResourceToFile(int id, const std::string& type, const std::string& path) {
    const auto bytes = FindResource(id, type);
    // Looked up before SaveFileSafely starts, so a missing resource ends here without a message
    // box.
    if (!bytes) return false;
    std::string errorText;
    const SafeSaveResult result = SaveFileSafely(
        path, [&](CFile& file) { return WriteBytes(*bytes, file); }, &errorText);
    if (result == SafeSaveResult::ok) return true;
    AfxMessageBox(errorText, MB_OK);
    return false;
}
