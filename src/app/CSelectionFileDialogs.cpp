/*
 * Connects the selection commands with the file dialog and the selection file functions. Opening
 * takes two calls, ChooseFile for the path and then ReadFile for its content, while saving does
 * both in one. RunDialog serves both directions and differs only in its mode and in the settings
 * file that holds the last folder.
 */
#include "app/CSelectionFileDialogs.h"

#include <memory>

#include "core/CIniFile.h"
#include "files/CSerializerImageSelection.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "platform/Host.h"

namespace {

constexpr char kOpenSettings[] = "Dialog\\File\\ImageSelectionOpen.ini";
constexpr char kSaveSettings[] = "Dialog\\File\\ImageSelectionSave.ini";

}  // namespace

CSelectionFileDialogs::CSelectionFileDialogs(QWidget* parent) : m_parent(parent) {
    m_formats.Add(std::make_unique<CSerializerImageSelection>());
}

bool CSelectionFileDialogs::RunDialog(bool open, const char* settings, std::string& path) {
    const CIniFile ini(settings);
    CRuvo2FileDialog dialog(m_parent);
    dialog.SetOpenMode(open);
    dialog.SetFormats(&m_formats);
    dialog.SetInitialFolder(ini.GetItemIDList({}, "PIDLSize", "PIDL"));
    if (dialog.DoModal() != IDOK || dialog.GetPathName().empty()) return false;
    // Stored as soon as the user confirms, so the folder is remembered even if reading or writing
    // the file fails afterwards.
    ini.WriteItemIDList({}, "PIDLSize", "PIDL", dialog.GetCurrentFolder());
    path = dialog.GetPathName();
    return true;
}

bool CSelectionFileDialogs::ChooseFile(std::string& path) { return RunDialog(true, kOpenSettings, path); }

bool CSelectionFileDialogs::ReadFile(const std::string& path, CRect& rect, std::vector<uint8_t>& mask,
                                     std::string& error) {
    // A local rectangle receives the result, so the caller's rect is unchanged on failure.
    RECT read{};
    if (!ReadSelectionFile(path, read, mask, error)) return false;
    rect = CRect(read.left, read.top, read.right, read.bottom);
    return true;
}

bool CSelectionFileDialogs::SaveSelectionToFile(const CRect& rect, const uint8_t* mask) {
    std::string path, error;
    if (!RunDialog(false, kSaveSettings, path)) return false;
    if (WriteSelectionFile(path, RECT{rect.left, rect.top, rect.right, rect.bottom}, mask, error)) return true;
    AfxMessageBox(error, MB_OK | MB_ICONERROR);
    return false;
}
