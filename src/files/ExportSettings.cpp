/*
 * Keeps one process-wide export flag, moves it between memory and an INI file, and sets the state
 * and text of the repeat-export menu item. The flag is true until a load or the setter changes it.
 * UpdateRepeatExportCmdUI reduces an option record to a yes or no and a path, and leaves the
 * display to ShowRepeatExportItem.
 */
#include "files/ExportSettings.h"

#include <filesystem>
#include <string>

#include "core/CIniFile.h"
#include "core/CRuvo2DataExportOption.h"
#include "platform/CCmdUI.h"

namespace {
bool g_useLastPathInFileDlg = true;
const char kRepeatText[] = "前回の書き出しを再実行(&R)...";
}  // namespace

bool GetUseLastPathInFileDlg() { return g_useLastPathInFileDlg; }

void SetUseLastPathInFileDlg(bool use) { g_useLastPathInFileDlg = use; }

void ExchangeExportSettings(bool save) {
    const CIniFile ini("Config\\General.ini");
    if (save) {
        // With an error code the call reports failure instead of throwing; the write is then tried
        // all the same.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(ini.GetPath()).parent_path(), ec);
    }
    ini.ExchangeBool(save, "Export", "UseLastPathInFileDlg", g_useLastPathInFileDlg);
}

void UpdateRepeatExportCmdUI(const CRuvo2DataExportOption* option, CCmdUI& ui, bool enable) {
    // The null test comes before m_kind is read; a kind of 0 counts as nothing exported.
    ShowRepeatExportItem(enable && option && option->m_kind != 0, option ? option->m_path : std::string(), ui);
}

void ShowRepeatExportItem(bool exported, const std::string& path, CCmdUI& ui) {
    ui.Enable(exported);
    if (!exported) {
        ui.SetText(kRepeatText);
        return;
    }
    const std::filesystem::path file(path);
    ui.SetText(std::string(kRepeatText) + " - " + file.stem().string() + file.extension().string());
}
