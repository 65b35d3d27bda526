#pragma once
// Saving that never writes over the target: the data goes to a new file
// beside it ("name_temporary_000.ext", the first free number up to 998, else
// a name with a random suffix), which is flushed to the disk and then renamed
// over the target in one step. A failed or interrupted save leaves the target
// as it was and removes the temporary file. An existing target's permissions
// carry over; a symbolic link is saved through to the file it names; an
// existing target that is not a regular file is never replaced.
#include <functional>
#include <string>

class CFile;

enum class SafeSaveResult {
    ok,
    openFailed,     // no temporary file could be made beside the target
    writeFailed,    // the writer returned false, or the data did not reach the disk
    replaceFailed,  // the finished file could not take the target's place
};

// The writer gets the open temporary file and says whether it succeeded.
// errorText receives the file layer's message of any failure but a writer's
// plain false (its own reason is the writer's to keep).
SafeSaveResult SaveFileSafely(const std::string& path, const std::function<bool(CFile&)>& write,
                              std::string* errorText = nullptr);

// The same for a writer that works by path: it gets the name of the new,
// empty temporary file (with the target's extension, so a format chosen by
// extension is the target's) and fills it by any means. When keptTemporary is
// given, a finished file that cannot replace the target is kept under its
// temporary name, which is stored there; otherwise it is removed.
SafeSaveResult SaveFileSafelyByPath(const std::string& path, const std::function<bool(const std::string&)>& write,
                                    std::string* errorText = nullptr, std::string* keptTemporary = nullptr);

// The two halves, for a writer that keeps its file open across calls.
// The file a path saves to: a symbolic link's destination, else the path.
std::string ResolveSaveTarget(const std::string& path);
// Creates the temporary file beside the (resolved) target, empty and
// exclusively so that nothing else takes the name meanwhile; empty when no
// file can be made there.
std::string CreateSaveTemporary(const std::string& target);
// Flushes the finished temporary file to the disk, gives it an existing
// target's permissions and renames it over the target. On writeFailed or
// replaceFailed both files are as they were; errorText (when given) receives
// the reason of a failed flush.
SafeSaveResult ReplaceWithSaveTemporary(const std::string& temporary, const std::string& target,
                                        std::string* errorText = nullptr);
