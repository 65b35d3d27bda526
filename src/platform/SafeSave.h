#pragma once
// Saving that never writes over the target: the data goes to a new file
// beside it ("name_temporary_000.ext", the first free number up to 998, else
// a name with a random suffix), which is flushed to the disk and then renamed
// over the target in one step. A failed or interrupted save leaves the target
// as it was and removes the temporary file. An existing target's permissions
// carry over; a symbolic link is saved through to the file it names.
#include <functional>
#include <string>

class CFile;

enum class SafeSaveResult {
    ok,
    openFailed,      // no temporary file could be made beside the target
    writeFailed,     // the writer returned false, or the data did not reach the disk
    replaceFailed,   // the finished file could not take the target's place
};

// The writer gets the open temporary file and says whether it succeeded.
// errorText receives the file layer's message when writing or flushing threw.
SafeSaveResult SaveFileSafely(const std::string& path, const std::function<bool(CFile&)>& write,
                              std::string* errorText = nullptr);
