/*
 * Asks for capture files to open or a file name to save, through the program's file dialog limited
 * to one file type. Both public methods go through Run and differ in its open flag: opening allows
 * several files, saving yields one. A cancelled dialog comes back as an empty list or an empty
 * string.
 */
#include "app/CCaptureFileDialogs.h"

#include <memory>

#include "core/CIniFile.h"
#include "core/CSerializerList.h"
#include "files/CSerializerNoneThumbnail.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "platform/Host.h"

namespace {

// Runs the dialog; the folder (and for saving the type) go back to settings on OK.
std::vector<std::string> Run(QWidget* parent, bool open, const std::string& settings, const CaptureFileType& type,
                             const std::string& initialName) {
    // Declared before the dialog, which is given its address, so the list is destroyed after the
    // dialog.
    CSerializerList formats;
    auto filter = std::make_unique<CSerializerNoneThumbnail>();
    filter->AddFilter(type.description, type.extension);
    formats.Add(std::move(filter));
    CRuvo2FileDialog dialog(parent);
    dialog.SetOpenMode(open);
    dialog.SetMultipleSelection(open);
    dialog.SetFormats(&formats);
    if (!initialName.empty()) dialog.SetInitialFile(initialName);
    // Without a settings file there is no folder to restore or store, so the dialog runs directly.
    if (settings.empty()) return dialog.DoModal() == IDOK ? dialog.GetPathNames() : std::vector<std::string>();
    const CIniFile ini(settings);
    if (!RunFromStoredFolder(dialog, ini) || dialog.GetPathNames().empty()) return {};
    if (!open) ini.WriteInt({}, "DefaultType", dialog.GetTypeIndex());
    return dialog.GetPathNames();
}

}  // namespace

std::vector<std::string> CCaptureFileDialogs::ChooseFilesToOpen(const std::string& settings,
                                                                const CaptureFileType& type) {
    return Run(m_parent, true, settings, type, {});
}

std::string CCaptureFileDialogs::ChooseFileToSave(const std::string& settings, const CaptureFileType& type,
                                                  const std::string& initialName) {
    const std::vector<std::string> paths = Run(m_parent, false, settings, type, initialName);
    return paths.empty() ? std::string() : paths.front();
}
