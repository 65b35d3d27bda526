/*
 * Finds a writer for a path, runs it and turns its failures into a text for the user. A caller
 * gets the format from GetSerializer, hands it to WriteImage and can pass the outcome to
 * ReportExportResult. Success does not clear m_errorText, so the text has a meaning only after a
 * failure.
 */
#include "core/CExporter.h"

#include <exception>

#include "core/CSerializerImage.h"
#include "core/CSerializerList.h"
#include "platform/CFileException.h"
#include "platform/Host.h"

namespace {
const char kUnknownError[] = "原因不明のエラーが発生しました。\n書き出しを中断します。";
}  // namespace

CSerializerImage* CExporter::GetSerializer(const std::string& path) {
    CSerializer* found = m_formats.FindByPath(path, CSerializer::kCapsWrite);
    if (found) {
        // The registry hands out the general serializer type; a writable format that is not an
        // image serializer is refused with a text of its own.
        if (auto* image = dynamic_cast<CSerializerImage*>(found)) return image;
        m_errorText = "保存インターフェースの取得に失敗";
        return nullptr;
    }
    const std::string extension = GetExtensionOfPath(path);
    m_errorText = extension.empty()
                      ? "拡張子が無いため、画像形式を判別出来ません。\n保存を中止します。"
                      : "拡張子「." + extension + "」の画像形式には対応していません。\n保存を中止します。";
    return nullptr;
}

bool CExporter::WriteImage(CRuvo2Data& data, const std::string& path, CSerializerImage& format) {
    try {
        if (format.Write(path, data)) return true;
        m_errorText = format.GetErrorText().empty() ? kUnknownError : format.GetErrorText();
    } catch (const CFileException& e) {
        m_errorText = e.what();
    } catch (const std::exception&) {
        // The exception's own text is dropped here in favour of the general message; only file
        // exceptions show theirs.
        m_errorText = kUnknownError;
    }
    return false;
}

// The error text is ignored on success, so one left from an earlier failure does no harm.
void ReportExportResult(bool success, const std::string& path, const std::string& errorText) {
    if (success) {
        Host().SetStatusText("書き出しました - " + path);
        return;
    }
    AfxMessageBox(ExportFailureText(path, errorText), MB_OK);
}

std::string ExportFailureText(const std::string& path, const std::string& errorText) {
    return AppendPathUnlessPresent(errorText.empty() ? "ファイルの書き出しに失敗しました。" : errorText, path);
}
