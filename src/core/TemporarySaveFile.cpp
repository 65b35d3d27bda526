/*
 * Supports saving by way of a second file in the target's folder. A save resolves a link with
 * ResolveSaveTarget, creates the temporary file, writes it, and then lets
 * ReplaceWithTemporarySaveFile flush it and rename it over the target. Keeping both in one folder
 * keeps them on one file system, which rename needs.
 */
#include "core/TemporarySaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

constexpr int kNumberedNames = 999;
constexpr int kRandomNames = 100;

enum class Create { made, exists, failed };

Create CreateExclusive(const fs::path& path) {
    // O_EXCL makes the test for an existing name and the creation one step, so two processes
    // cannot both get the same name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return Create::made;
    }
    return errno == EEXIST ? Create::exists : Create::failed;
}

// Name and extension split as the save names them: the extension is the last
// "." and what follows it.
fs::path TemporaryName(const fs::path& target, const std::string& number) {
    // For "a.b.png" and "007" this gives "a.b_temporary_007.png"; a name without a dot gets no
    // extension.
    const std::string name = target.filename().string();
    const size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    return target.parent_path() / (stem + "_temporary_" + number + extension);
}

bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::string CreateTemporarySaveFile(const std::string& target) {
    const fs::path path(target);
    for (int n = 0; n < kNumberedNames; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", n);
        const fs::path name = TemporaryName(path, number);
        switch (CreateExclusive(name)) {
        case Create::made: return name.string();
        case Create::exists: continue;
        // Any error but a taken name, such as a missing folder, would most likely meet the next
        // name too, so the search ends.
        case Create::failed: return {};
        }
    }
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int n = 0; n < kRandomNames; ++n) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        const fs::path name = TemporaryName(path, suffix);
        const Create result = CreateExclusive(name);
        if (result == Create::made) return name.string();
        if (result == Create::failed) return {};
    }
    return {};
}

bool ReplaceWithTemporarySaveFile(const std::string& temporary, const std::string& target) {
    // The data must be on disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (!SyncFile(temporary)) return false;
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0) {
        // A directory or device is refused, since rename must not put a plain file in its place.
        if (!S_ISREG(existing.st_mode)) return false;
        ::chmod(temporary.c_str(), existing.st_mode & 07777);
    }
    return ::rename(temporary.c_str(), target.c_str()) == 0;
}

std::string ResolveSaveTarget(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    // If the link cannot be resolved, the path is returned as given.
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return ec || resolved.empty() ? path : resolved.string();
}
