/*
 * Writes one CRuvo2Data to a path or reads it back, and reports failure twice: as false and as an
 * error text kept in the data. Both functions clear that text first, so a text from an earlier
 * call cannot be taken for this one's.
 */
#include "core/NativeFile.h"

#include <filesystem>

#include "core/CRuvo2Data.h"
#include "platform/CFile.h"
#include "platform/SafeSave.h"

namespace {
const char kOpenFailed[] = "ファイルのオープンに失敗しました。";
const char kReplaceFailed[] = "ファイルの移動に失敗しました。";
}  // namespace

bool SaveNativeFile(CRuvo2Data& data, const std::string& path) {
    data.SetErrorText({});
    std::string fileError;
    const SafeSaveResult result = SaveFileSafely(
        path, [&](CFile& file) { return data.WriteNativeStream(file); }, &fileError);
    switch (result) {
    case SafeSaveResult::ok: return true;
    case SafeSaveResult::openFailed: data.SetErrorText(kOpenFailed); break;
    case SafeSaveResult::replaceFailed: data.SetErrorText(kReplaceFailed); break;
    case SafeSaveResult::writeFailed:
        // An empty fileError leaves the data's text as the write step left it.
        if (!fileError.empty()) data.SetErrorText(fileError);
        break;
    }
    return false;
}

bool LoadNativeFile(CRuvo2Data& data, const std::string& path, bool warnNewerVersion) {
    data.SetErrorText({});
    // Only a regular file: a pipe or device would block or never end.
    std::error_code ec;
    CFile file;
    // With ec a failed query yields false instead of throwing, so a missing path ends as an open
    // failure and Open is not tried.
    if (!std::filesystem::is_regular_file(path, ec) || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        data.SetErrorText(kOpenFailed);
        return false;
    }
    return data.ReadNativeStream(file, warnNewerVersion);
}
