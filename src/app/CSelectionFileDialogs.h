#pragma once
// The selection file commands' side in the application: the program's file
// dialog offering only the selection-file format, each direction keeping its
// last folder ("Dialog\File\ImageSelectionOpen.ini" for reading,
// "Dialog\File\ImageSelectionSave.ini" for saving), and the selection-file
// reader and writer behind them.
#include <string>
#include <vector>

#include "core/CSerializerList.h"
#include "undo/CUndoRedoImageSelectionClip.h"
#include "view/CViewShell.h"

class QWidget;

class CSelectionFileDialogs : public ISelectionFileSource, public ISelectionFileSaver {
public:
    explicit CSelectionFileDialogs(QWidget* parent);

    // ISelectionFileSource
    bool ChooseFile(std::string& path) override;
    bool ReadFile(const std::string& path, CRect& rect, std::vector<uint8_t>& mask, std::string& error) override;
    // ISelectionFileSaver: a writer's failure is shown; cancelling changes
    // nothing, the remembered folder included.
    bool SaveSelectionToFile(const CRect& rect, const uint8_t* mask) override;

private:
    bool RunDialog(bool open, const char* settings, std::string& path);

    QWidget* m_parent;
    CSerializerList m_formats;
};
