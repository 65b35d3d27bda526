/*
 * Builds file errors from a cause, a system error number and a file name. ThrowErrno picks the
 * cause from an errno value, ThrowCorrupt marks unreadable contents, and both go through the
 * constructor, which has Describe compose the message.
 */
#include "platform/CFileException.h"

#include <cerrno>
#include <cstring>

CFileException::CFileException(Cause cause, long osError, std::string fileName)
    : std::runtime_error(Describe(cause, osError, fileName)),
      m_cause(cause),
      m_lOsError(osError),
      m_strFileName(std::move(fileName)) {}

void CFileException::ThrowCorrupt(const std::string& fileName) {
    // Shares its cause with unmapped errors; the error number alone selects the corrupt-file text
    // in Describe.
    throw CFileException(genericException, ERROR_FILE_CORRUPT, fileName);
}

void CFileException::ThrowErrno(int err, const std::string& fileName) {
    Cause cause = genericException;
    switch (err) {
    case ENOENT: cause = fileNotFound; break;
    case ENOTDIR:
    case ENAMETOOLONG: cause = badPath; break;
    case EMFILE:
    case ENFILE: cause = tooManyOpenFiles; break;
    case EACCES:
    case EPERM:
    case EROFS: cause = accessDenied; break;
    case ENOSPC:
    case EFBIG: cause = diskFull; break;
    case EIO: cause = hardIO; break;
    case EINVAL:
    case ESPIPE: cause = badSeek; break;
    // Unlisted values stay genericException but keep their number for the message.
    default: break;
    }
    throw CFileException(cause, err, fileName);
}

std::string CFileException::Describe(Cause cause, long osError, const std::string& fileName) {
    std::string text;
    switch (cause) {
    case fileNotFound: text = "ファイルが見つかりません。"; break;
    case badPath: text = "パスが正しくありません。"; break;
    case accessDenied: text = "ファイルへのアクセスが拒否されました。"; break;
    case diskFull: text = "ディスクがいっぱいです。"; break;
    case endOfFile: text = "ファイルの終わりを超えて読み込もうとしました。"; break;
    default:
        text = osError == ERROR_FILE_CORRUPT ? "ファイルが壊れているか、読み込めない形式です。"
                                             : "ファイルの入出力でエラーが発生しました。";
        // Causes without their own text, such as hardIO, get the system's description appended; 0
        // and 1 add nothing.
        if (osError > 1 && osError != ERROR_FILE_CORRUPT) text += std::string(" (") + std::strerror(int(osError)) + ")";
    }
    if (!fileName.empty()) text += "\n" + fileName;
    return text;
}
