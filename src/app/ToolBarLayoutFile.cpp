/*
 * Loads and stores one tool-bar layout as a small binary file. Reading fills a local layout and
 * moves it to the caller after the last id, so a failure half way changes nothing there. Writing
 * checks the values against their 16-bit fields, then hands the safe-save helper a callback that
 * emits the fields in the order the reader takes them.
 */
#include "app/ToolBarLayoutFile.h"

#include <algorithm>
#include <filesystem>

#include "core/CFileOperator.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"

namespace {

constexpr const char* kOpenFailed = "ファイルのオープンに失敗しました。";
constexpr const char* kCaptionTooLong = "ツールバー名が長すぎます。";
constexpr const char* kBadButton = "ツールバーのボタンのコマンドが不正です。";

}  // namespace

ToolBarLayoutRead ReadToolBarLayout(const std::string& path, ToolBarLayout& layout, bool report) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return ToolBarLayoutRead::notOpened;
    try {
        CFileOperator op(&file);
        ToolBarLayout read;
        op.ReadString(read.caption);
        // The test below widens count to 64 bits because doubling can wrap: 0x80000001 * 2 is 2 in
        // 32 bits and would pass with two bytes left.
        const uint32_t count = op.ReadDword();
        // Checked before anything is allocated for the ids.
        if (uint64_t(count) * 2 > file.GetLength() - file.GetPosition()) CFileException::ThrowCorrupt(path);
        read.ids.reserve(count);
        for (uint32_t i = 0; i < count; ++i) read.ids.push_back(op.ReadWord());
        layout = std::move(read);
        return ToolBarLayoutRead::ok;
    } catch (const CFileException& e) {
        if (report) AfxMessageBox(e.what(), MB_OK | MB_ICONERROR);
        return ToolBarLayoutRead::damaged;
    }
}

bool WriteToolBarLayout(const std::string& path, const ToolBarLayout& layout) {
    if (Cp932Length(layout.caption) > 0xFFFF) {
        AfxMessageBox(kCaptionTooLong, MB_OK | MB_ICONERROR);
        return false;
    }
    // Ids are stored as words, so the cast below would turn 65536 into 0, a separator.
    if (std::any_of(layout.ids.begin(), layout.ids.end(), [](int id) { return id < 0 || id > 0xFFFF; })) {
        AfxMessageBox(kBadButton, MB_OK | MB_ICONERROR);
        return false;
    }
    // With an error code the call does not throw when the folder cannot be made; the save's own
    // result decides.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::string errorText;
    const SafeSaveResult result = SaveFileSafely(
        path,
        [&](CFile& file) {
            CFileOperator op(&file);
            op.WriteString16(layout.caption);
            op.WriteDword(uint32_t(layout.ids.size()));
            for (const int id : layout.ids) op.WriteWord(uint16_t(id));
            return true;
        },
        &errorText);
    if (result == SafeSaveResult::ok) return true;
    AfxMessageBox(result == SafeSaveResult::openFailed || errorText.empty() ? kOpenFailed : errorText,
                  MB_OK | MB_ICONERROR);
    return false;
}
