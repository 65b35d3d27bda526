#pragma once
// The palette file commands of a document (open in place or after its
// palettes, save as, the recent palette files, the registered palettes, a
// dropped file) without their dialogs: the rules between the chosen path,
// the palette formats, the recent list and the undo commands.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFileHistory;
class CRuvo2Data;
class CSerializerList;
class CUndoRedoCommand;

class CPaletteFileCommands {
public:
    // Runs a command on the active view with its errors shown; true when it
    // succeeded. False without a view.
    using Runner = std::function<bool(std::unique_ptr<CUndoRedoCommand>)>;

    CPaletteFileCommands(const CSerializerList& formats, CFileHistory& history, Runner run);

    // The path leaves the recent list and returns on top only when opening
    // succeeded.
    bool OpenFile(const std::string& path, bool add);
    // Entry index of the recent list.
    bool OpenRecent(int index);
    // The recent list is not touched.
    bool OpenRegistered(const std::string& path);
    // Only the first file counts; a format that cannot read it is reported.
    bool OpenDropped(const std::vector<std::string>& paths);
    // Writes the document's palettes with the first palette format that
    // writes the extension, asking before a format that keeps only the edit
    // palette drops the others. True when written.
    bool SaveAs(CRuvo2Data& data, const std::string& path);

private:
    const CSerializerList& m_formats;
    CFileHistory& m_history;
    Runner m_run;
};
