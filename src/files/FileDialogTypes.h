#pragma once
// The file types of the program's file dialog and what its OK makes of the
// name box: the type list of a format registry, extension fixing, the names
// typed or picked, and the checks before the dialog closes. No window here:
// the dialog answers the few questions through IFileNameChecksHost.
#include <string>
#include <vector>

class CSerializer;
class CSerializerList;

// One entry of the type combo box.
struct FileTypeEntry {
    std::string description;
    std::string extensions;         // lower case, no dots, comma separated
    CSerializer* format = nullptr;  // null for the all-formats entry
};

// Readable formats (open) or writable ones (save), one entry per filter in
// list order; an open list over more than one extension in all starts with
// the all-formats entry.
std::vector<FileTypeEntry> BuildFileTypes(const CSerializerList* formats, bool open, const std::string& allCaption);
// The first entry whose list holds the path's extension (any case); -1.
int FindTypeOfExtension(const std::vector<FileTypeEntry>& types, const std::string& path);
// "." and the first extension of the entry; empty without entry or list.
std::string GetDefaultExtension(const FileTypeEntry* type);
// The name without its directory and old extension, followed by the type's
// default extension; an empty name stays empty.
std::string FixExtension(const std::string& name, const FileTypeEntry* type);

// The names of the name box: every text between a pair of double quotes when
// it holds one (an empty pair ends the list), else the whole text.
std::vector<std::string> SplitFileNames(const std::string& text);
// One name as it is; more each in double quotes, separated by one space.
std::string JoinFileNames(const std::vector<std::string>& names);
std::string TrimSpaces(const std::string& text);

class IFileNameChecksHost {
public:
    enum class ItemKind { none, file, folder };
    virtual ~IFileNameChecksHost() = default;
    // The list item shown under the name (exact match); its full path.
    virtual ItemKind FindListItem(const std::string& name, std::string& path) const = 0;
    virtual bool ConfirmOverwrite(const std::string& path) = 0;
};

struct FileNameCheckRequest {
    std::string text;    // the name box
    std::string folder;  // the current folder's path; empty for none
    bool open = true;
    bool multiple = false;
    std::string defaultExtension;  // of the selected type, with its dot
};

struct FileNameCheckResult {
    enum class Action { stay, close, visit };
    Action action = Action::stay;
    std::vector<std::string> paths;  // the paths taken, in typed order
    std::string folder;              // to visit; the name box is then cleared
};

// OK's checks from the trimmed text on; messages go through AfxMessageBox.
FileNameCheckResult CheckFileNames(const FileNameCheckRequest& request, IFileNameChecksHost& host);
