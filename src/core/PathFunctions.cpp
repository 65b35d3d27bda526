/*
 * Finds the program's folder and the user's settings folder below it, and compares paths.
 * GetIniFolder joins GetExeFolder and the user name; both folders are worked out on first use and
 * then kept, so later changes are not seen. Folder strings end in a slash, so names can be
 * appended directly.
 */
#include "core/PathFunctions.h"

#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

std::string GetExePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        // readlink cuts a long path without an error and adds no terminator, so a completely
        // filled buffer may hold a cut path and is doubled for another try.
        if (size_t(n) < buffer.size()) return std::string(buffer.data(), size_t(n));
        buffer.resize(buffer.size() * 2);
    }
}

const std::string& GetExeFolder() {
    static const std::string folder = [] {
        const std::string path = GetExePath();
        const size_t slash = path.rfind('/');
        // An empty path, from a failed readlink, falls to the current directory.
        return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    }();
    return folder;
}

std::string GetFileNameFromPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetWindowsUserName() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    std::string name;
    // An unknown user is no error: the call returns 0 and leaves found null. The name points into
    // buffer, so it is copied out.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        name = found->pw_name;
    return UserNameForFolder(name);
}

std::string UserNameForFolder(const std::string& name) {
    // The name becomes one folder level; "..", for example, would lead out of IniFiles, and a
    // slash would add levels.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return "Noname";
    return name;
}

std::string MakeIniFolder(const std::string& exeFolder, const std::string& userName) {
    return exeFolder + "IniFiles/" + UserNameForFolder(userName) + "/";
}

const std::string& GetIniFolder() {
    static const std::string folder = MakeIniFolder(GetExeFolder(), GetWindowsUserName());
    return folder;
}

std::string NormalizePath(const std::string& path) {
    if (path.empty()) return {};
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    // Works on the text alone: "/a/b/../c/" becomes "/a/c" once the slash is removed, and links
    // are not followed.
    std::string normal = absolute.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

bool IsSamePath(const std::string& a, const std::string& b) { return NormalizePath(a) == NormalizePath(b); }

bool IsWorkingFile(const std::string& path, const std::string& workingFile) {
    if (path.empty() || workingFile.empty()) return false;
    if (IsSamePath(path, workingFile)) return true;
    std::error_code error;
    // Catches two different paths that reach one file, such as through a link. It needs existing
    // files, so the comparison by text comes first.
    return std::filesystem::equivalent(path, workingFile, error) && !error;
}
