#pragma once
// The file a document save writes first, beside its target, so that the
// target is replaced only by a completely written file.
#include <string>

// "<folder><name>_temporary_<nnn><extension>" with the first number from 000
// to 998 whose name is free, created empty and exclusively so that nothing
// else takes it meanwhile; when all of those exist, a random suffix stands
// for the number. Empty when no file can be made there.
std::string CreateTemporarySaveFile(const std::string& target);
// Puts the finished temporary file in the target's place in one step, with an
// existing target's permissions. On false both files are as they were.
bool ReplaceWithTemporarySaveFile(const std::string& temporary, const std::string& target);
// A symbolic link is saved through to the file it names.
std::string ResolveSaveTarget(const std::string& path);
