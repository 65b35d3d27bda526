/*
 * Has the system create an empty file under a fresh name, keeps only the name, and unlinks it on
 * destruction.
 */
#include "core/CTemporaryPath.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

CTemporaryPath::CTemporaryPath(const std::string& folder) {
    std::string dir = folder;
    if (dir.empty()) {
        std::error_code ec;
        dir = std::filesystem::temp_directory_path(ec).string();
        if (ec) return;
    }
    if (dir.back() != '/') dir += '/';
    std::string pattern = dir + "ruvXXXXXX";
    // mkostemp overwrites the six X in place, so it needs a writable copy with a terminating null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp picks a name no file has and creates it with O_EXCL, mode 0600.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return;
    ::close(fd);
    // Set only on success; the destructor takes an empty path to mean that there is nothing to
    // delete.
    m_path = name.data();
}

CTemporaryPath::~CTemporaryPath() {
    if (!m_path.empty()) ::unlink(m_path.c_str());
}
