#pragma once
// The program's own folder and the per-user settings folder below it.
#include <string>

// Full path of the running program file (empty if the system will not say).
std::string GetExePath();
// Folder of the program file with a trailing '/'; found once, then cached.
const std::string& GetExeFolder();
// The last component of a path: file name with extension.
std::string GetFileNameFromPath(const std::string& path);
// The login name of the effective user, as the settings folder is named;
// never empty (see UserNameForFolder).
std::string GetWindowsUserName();
// A user name as the last folder of the settings path. An empty name, and one
// that would leave its place in the path (holding '/', or "." or ".."), gives
// "Noname".
std::string UserNameForFolder(const std::string& name);
// "<program folder>IniFiles/<user>/".
std::string MakeIniFolder(const std::string& exeFolder, const std::string& userName);
// MakeIniFolder of this program and user; built once, then cached.
const std::string& GetIniFolder();
// The absolute, lexically normalised form of a path ("." and ".." resolved,
// repeated and trailing '/' dropped); links are not followed. Empty stays empty.
std::string NormalizePath(const std::string& path);
// Whether two paths name the same place once normalised. Names that differ
// only by case are different files here, so the comparison is exact.
bool IsSamePath(const std::string& a, const std::string& b);
// Whether a path names the working file: the same path once normalised, or,
// when both files exist, the same file reached through a link or another
// spelling. Empty paths name no file.
bool IsWorkingFile(const std::string& path, const std::string& workingFile);
