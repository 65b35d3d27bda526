#pragma once
// The capture frame window's file dialogs: the program's file dialog with one
// file type, its folder kept in the given settings file.
#include "capture/ICaptureFileDialogs.h"

class QWidget;

class CCaptureFileDialogs : public ICaptureFileDialogs {
public:
    void SetParent(QWidget* parent) { m_parent = parent; }
    std::vector<std::string> ChooseFilesToOpen(const std::string& settings, const CaptureFileType& type) override;
    std::string ChooseFileToSave(const std::string& settings, const CaptureFileType& type,
                                 const std::string& initialName) override;

private:
    QWidget* m_parent = nullptr;
};
