/*
 * Runs Qt's modal folder picker and keeps the chosen path, which GetFolder returns once DoModal
 * has finished.
 */
#include "controls/CFolderDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <filesystem>

#include "platform/Host.h"

CFolderDialog::CFolderDialog(std::string prompt, std::string initialFolder)
    : m_initial(std::move(initialFolder)), m_prompt(std::move(prompt)) {}

int CFolderDialog::DoModal() {
    const QString title = QString::fromStdString(m_prompt.empty() ? "フォルダを選択してください。" : m_prompt);
    // With an error_code, is_directory reports a bad path as false instead of throwing; a folder
    // that is gone leaves the start empty.
    std::error_code error;
    const QString start =
        std::filesystem::is_directory(m_initial, error) ? QString::fromStdString(m_initial) : QString();
    const QString chosen =
        QFileDialog::getExistingDirectory(owner ? owner : QApplication::activeWindow(), title, start);
    m_folder = chosen.toStdString();
    return m_folder.empty() ? IDCANCEL : IDOK;
}
