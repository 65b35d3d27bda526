#pragma once
// The exception of every file layer: a cause and the operating-system error
// number (ERROR_FILE_CORRUPT for a short read of a damaged file).
#include <stdexcept>
#include <string>

constexpr int ERROR_FILE_CORRUPT = 1392;

class CFileException : public std::runtime_error {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    CFileException(Cause cause, long osError, std::string fileName = {});

    Cause m_cause;
    long m_lOsError;
    std::string m_strFileName;

    // A short read of a damaged or truncated file.
    [[noreturn]] static void ThrowCorrupt(const std::string& fileName = {});
    // Maps an errno value to the cause and throws.
    [[noreturn]] static void ThrowErrno(int err, const std::string& fileName);
    static std::string Describe(Cause cause, long osError, const std::string& fileName);
};
