#pragma once
// The file dialogs the capture frame window asks for: the application shows
// the program's file dialog with one file type; tests give the answers.
#include <string>
#include <vector>

struct CaptureFileType {
    std::string description;
    std::string extension;  // without the dot
};

class ICaptureFileDialogs {
public:
    virtual ~ICaptureFileDialogs() = default;
    // The files chosen to open, several allowed; empty when cancelled.
    // settings names the file that keeps the dialog's folder ("PIDL",
    // "PIDLSize"); empty keeps none.
    virtual std::vector<std::string> ChooseFilesToOpen(const std::string& settings, const CaptureFileType& type) = 0;
    // The path to save to; empty when cancelled. On OK the folder and the
    // chosen type ("DefaultType") go to settings.
    virtual std::string ChooseFileToSave(const std::string& settings, const CaptureFileType& type,
                                         const std::string& initialName) = 0;
};
