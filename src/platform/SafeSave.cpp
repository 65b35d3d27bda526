#include "platform/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/CFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNumberedNames = 999;
constexpr int kRandomNames = 100;

// Creates the name exclusively with the usual permissions (0666 less the
// umask); -1 with errno set when it exists or cannot be made.
bool CreateExclusive(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

fs::path MakeTemporary(const fs::path& target) {
    const std::string stem = target.stem().string(), ext = target.extension().string();
    const fs::path folder = target.parent_path();
    for (int n = 0; n < kNumberedNames; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", n);
        const fs::path name = folder / (stem + "_temporary_" + number + ext);
        if (CreateExclusive(name)) return name;
        if (errno != EEXIST) return {};
    }
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int n = 0; n < kRandomNames; ++n) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        const fs::path name = folder / (stem + "_temporary_" + suffix + ext);
        if (CreateExclusive(name)) return name;
        if (errno != EEXIST) return {};
    }
    return {};
}

bool SyncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

SafeSaveResult SaveFileSafely(const std::string& path, const std::function<bool(CFile&)>& write,
                              std::string* errorText) {
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) target = fs::weakly_canonical(target, ec);
    if (ec || target.empty()) target = path;

    const fs::path temporary = MakeTemporary(target);
    if (temporary.empty()) return SafeSaveResult::openFailed;
    auto discard = [&](SafeSaveResult result) {
        ::unlink(temporary.c_str());
        return result;
    };

    CFile file;
    if (!file.Open(temporary.string(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return discard(SafeSaveResult::openFailed);
    try {
        if (!write(file)) {
            file.Abort();
            return discard(SafeSaveResult::writeFailed);
        }
        file.Close();
    } catch (const std::exception& e) {
        file.Abort();
        if (errorText) *errorText = e.what();
        return discard(SafeSaveResult::writeFailed);
    }
    if (!SyncPath(temporary, O_RDONLY)) {
        if (errorText) *errorText = CFileException::Describe(CFileException::hardIO, errno, temporary.string());
        return discard(SafeSaveResult::writeFailed);
    }

    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::chmod(temporary.c_str(), existing.st_mode & 07777);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return discard(SafeSaveResult::replaceFailed);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    SyncPath(folder, O_RDONLY | O_DIRECTORY);
    return SafeSaveResult::ok;
}
