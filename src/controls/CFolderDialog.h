#pragma once
// The folder picker: a prompt as title, an initial folder, only folders.
#include <string>

class QWidget;

class CFolderDialog {
public:
    CFolderDialog(std::string prompt, std::string initialFolder);
    virtual ~CFolderDialog() = default;

    // IDOK with the chosen folder, IDCANCEL when cancelled or nothing chosen.
    int DoModal();
    const std::string& GetFolder() const { return m_folder; }

    QWidget* owner = nullptr;  // null: the application's active window

private:
    std::string m_initial;
    std::string m_prompt;
    std::string m_folder;
};
