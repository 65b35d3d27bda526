#include "core/ResourceFunctions.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "core/IResourceProvider.h"
#include "platform/CFile.h"
#include "platform/Host.h"

namespace {

IResourceProvider*& InstalledProvider() {
    static IResourceProvider* provider = nullptr;
    return provider;
}

std::optional<std::vector<uint8_t>> FindResource(int id, const std::string& type) {
    const IResourceProvider* provider = ResourceProvider();
    return provider ? provider->GetResource(id, type) : std::nullopt;
}

// Creates a new empty file beside path (same folder, so that a rename
// replaces the target in one step); throws CFileException naming path.
std::string CreateSibling(const std::string& path) {
    const std::string stem = path + ".~" + std::to_string(::getpid()) + "-";
    for (int n = 0; n < 1000; ++n) {
        const std::string candidate = stem + std::to_string(n);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST) CFileException::ThrowErrno(errno, path);
    }
    CFileException::ThrowErrno(EEXIST, path);
}

void WriteReplacing(const std::vector<uint8_t>& bytes, const std::string& path) {
    const std::string temporary = CreateSibling(path);
    try {
        CFile file(temporary, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        if (!bytes.empty()) file.Write(bytes.data(), uint32_t(bytes.size()));
        file.Close();
        if (std::rename(temporary.c_str(), path.c_str()) != 0) CFileException::ThrowErrno(errno, path);
    } catch (const CFileException& e) {
        ::unlink(temporary.c_str());
        throw CFileException(e.m_cause, e.m_lOsError, path);
    }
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
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string LoadResourceString(int id) {
    const IResourceProvider* provider = ResourceProvider();
    if (!provider) return {};
    return provider->GetString(id).value_or(std::string());
}

bool WriteResourceToFile(int id, const std::string& type, CFile& file) {
    const auto bytes = FindResource(id, type);
    if (!bytes) return false;
    if (!bytes->empty()) file.Write(bytes->data(), uint32_t(bytes->size()));
    return true;
}

bool SaveResourceToFile(int id, const std::string& type, const std::string& path) {
    const auto bytes = FindResource(id, type);
    if (!bytes) return false;
    try {
        WriteReplacing(*bytes, path);
    } catch (const CFileException& e) {
        AfxMessageBox(e.what(), MB_OK);
        return false;
    }
    return true;
}
