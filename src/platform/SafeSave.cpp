/*
 * Saves by creating a new file beside the target, letting a writer fill it, flushing it and
 * renaming it over the target. SaveFileSafely wraps an open file around SaveFileSafelyByPath,
 * which runs the whole sequence: resolve the link, create the temporary, write, replace, and clean
 * up on failure. A writer that spans several calls can use the same steps itself, in that order.
 * The temporary must share the target's folder, because a rename cannot cross file systems.
 */
#include "platform/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>

#include "platform/CFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNumberedNames = 999;
constexpr int kRandomNames = 100;

enum class Create { made, exists, failed };

// With the usual permissions (0666 less the umask).
Create CreateExclusive(const fs::path& path) {
    // O_EXCL makes the existence check and the creation one step, so two savers cannot both get
    // the same name. It also refuses a name that is a symbolic link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return Create::made;
    }
    // The two outcomes are kept apart because a taken name is worth another try, while an error
    // such as a missing folder would recur for every name.
    return errno == EEXIST ? Create::exists : Create::failed;
}

// The extension is the last "." of the file name and what follows it, so
// ".png" keeps its extension and a format found by extension stays the same.
fs::path TemporaryName(const fs::path& target, const std::string& number) {
    // "photo.tar.gz" with number 000 becomes "photo.tar_temporary_000.gz", and "notes" becomes
    // "notes_temporary_000".
    const std::string name = target.filename().string();
    const size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    return target.parent_path() / (stem + "_temporary_" + number + extension);
}

// The file layer's text for an operating-system error on the path.
std::string DescribeError(int error, const std::string& path) {
    // ThrowErrno holds the mapping from error number to cause and always throws, so the message is
    // taken from the exception and no return is needed after the try.
    try {
        CFileException::ThrowErrno(error, path);
    } catch (const CFileException& e) {
        return e.what();
    }
}

void SetText(std::string* errorText, const std::string& text) {
    if (errorText) *errorText = text;
}

// Opens the path anew, since fsync acts on the file and not just on what one descriptor wrote. The
// flags let the same helper flush a folder.
bool SyncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::string ResolveSaveTarget(const std::string& path) {
    std::error_code ec;
    // A path that cannot be examined counts as no link and is used as given, which leaves the
    // error to the later steps.
    if (!fs::is_symlink(path, ec)) return path;
    // Renaming over the link itself would replace the link with a plain file and leave the file it
    // names unchanged.
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return ec || resolved.empty() ? path : resolved.string();
}

std::string CreateSaveTemporary(const std::string& target) {
    const fs::path path(target);
    for (int n = 0; n < kNumberedNames; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", n);
        const fs::path name = TemporaryName(path, number);
        switch (CreateExclusive(name)) {
        case Create::made: return name.string();
        case Create::exists: continue;
        case Create::failed: return {};
        }
    }
    // Every numbered name is taken: a random one rather than the target itself.
    std::random_device seed;
    // The generator yields 64 bits, written as 16 hexadecimal digits, so a clash is unlikely and
    // the number of tries can stay small.
    std::mt19937_64 random(seed());
    for (int n = 0; n < kRandomNames; ++n) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        const fs::path name = TemporaryName(path, suffix);
        switch (CreateExclusive(name)) {
        case Create::made: return name.string();
        case Create::exists: continue;
        case Create::failed: return {};
        }
    }
    return {};
}

SafeSaveResult ReplaceWithSaveTemporary(const std::string& temporary, const std::string& target,
                                        std::string* errorText) {
    // The flush must come before the rename; otherwise a crash could leave the target's name on a
    // file whose data never reached the disk.
    if (!SyncPath(temporary, O_RDONLY)) {
        SetText(errorText, CFileException::Describe(CFileException::hardIO, errno, temporary));
        return SafeSaveResult::writeFailed;
    }
    struct stat existing;
    // If stat fails, usually because the target does not exist yet, there are no permissions to
    // copy and the rename decides the outcome.
    if (::stat(target.c_str(), &existing) == 0) {
        // A rename would silently put a regular file in place of a pipe or device, so these are
        // refused beforehand.
        if (!S_ISREG(existing.st_mode)) {
            SetText(errorText, DescribeError(S_ISDIR(existing.st_mode) ? EISDIR : EEXIST, target));
            return SafeSaveResult::replaceFailed;
        }
        ::chmod(temporary.c_str(), existing.st_mode & 07777);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        SetText(errorText, DescribeError(errno, target));
        return SafeSaveResult::replaceFailed;
    }
    const fs::path folder = fs::path(target).parent_path();
    // Flushing the folder makes the rename itself durable. Its result is ignored because the
    // target has already been replaced. A bare file name has an empty parent, which stands for the
    // current folder.
    SyncPath(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY);
    return SafeSaveResult::ok;
}

SafeSaveResult SaveFileSafelyByPath(const std::string& path, const std::function<bool(const std::string&)>& write,
                                    std::string* errorText, std::string* keptTemporary) {
    const std::string target = ResolveSaveTarget(path);
    const std::string temporary = CreateSaveTemporary(target);
    if (temporary.empty()) {
        // The error number is the one left by the last failed creation attempt.
        SetText(errorText, DescribeError(errno, target));
        return SafeSaveResult::openFailed;
    }
    bool written = false;
    try {
        written = write(temporary);
    } catch (const std::exception& e) {
        // An exception leaves written false, so it ends as writeFailed, like a plain false, but
        // with a message.
        SetText(errorText, e.what());
    }
    const SafeSaveResult result =
        written ? ReplaceWithSaveTemporary(temporary, target, errorText) : SafeSaveResult::writeFailed;
    // Only a complete file is worth keeping. After a failed write or flush the temporary is
    // removed even when keptTemporary is given.
    if (result == SafeSaveResult::replaceFailed && keptTemporary)
        *keptTemporary = temporary;
    else if (result != SafeSaveResult::ok)
        ::unlink(temporary.c_str());
    return result;
}

SafeSaveResult SaveFileSafely(const std::string& path, const std::function<bool(CFile&)>& write,
                              std::string* errorText) {
    // Tells a temporary that could not be opened from a writer that failed, since the inner
    // function reports both as writeFailed.
    bool opened = false;
    const SafeSaveResult result = SaveFileSafelyByPath(
        path,
        [&](const std::string& temporary) {
            CFile file;
            CFileException error(CFileException::none, 0);
            if (!file.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
                SetText(errorText, error.what());
                return false;
            }
            opened = true;
            try {
                if (!write(file)) {
                    file.Abort();
                    return false;
                }
                // Closed before the lambda returns, so the flush and rename work on a finished
                // file. An exception from Close takes the same path as one from the writer.
                file.Close();
            } catch (...) {
                file.Abort();
                // Passed on so that SaveFileSafelyByPath can record the message and remove the
                // temporary.
                throw;
            }
            return true;
        },
        errorText);
    return result == SafeSaveResult::writeFailed && !opened ? SafeSaveResult::openFailed : result;
}
