/*
 * Passes native files to LoadNativeFile and SaveNativeFile and, on failure, keeps the document
 * data's own error text or, if that is empty, a general sentence.
 */
#include "core/CSerializerImageRuvo2.h"

#include "core/CRuvo2Data.h"
#include "core/NativeFile.h"

namespace {
const char kReadFailed[] = "ファイルの読み込みに失敗しました。";
const char kWriteFailed[] = "ファイルの書き出しに失敗しました。";
}  // namespace

bool CSerializerImageRuvo2::GetFilter(int index, std::string& description, std::string& extensions) const {
    // There is one filter; false for index 1 ends the loop in MatchesExtension.
    if (index != 0) return false;
    description = "RUV - RUVO2独自形式";
    extensions = "ruv";
    return true;
}

bool CSerializerImageRuvo2::Read(const std::string& path, CRuvo2Data& data, bool interactive) {
    // Success leaves an earlier error text in place, so the text counts only after a false return.
    if (LoadNativeFile(data, path, interactive)) return true;
    m_errorText = data.GetErrorText().empty() ? kReadFailed : data.GetErrorText();
    return false;
}

bool CSerializerImageRuvo2::Write(const std::string& path, CRuvo2Data& data) {
    if (SaveNativeFile(data, path)) return true;
    m_errorText = data.GetErrorText().empty() ? kWriteFailed : data.GetErrorText();
    return false;
}
