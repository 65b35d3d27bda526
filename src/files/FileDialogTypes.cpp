/*
 * Builds the type list of the file dialog and turns the text of its name box into paths or a
 * folder to visit. BuildFileTypes normalizes each filter's extensions once, and the lookup and
 * default-extension functions rely on that form. CheckFileNames trims and splits the text, then
 * takes separate routes for opening and saving, asking the host about list items and overwriting.
 * File system queries use error codes, so a failed query reads as "no" instead of throwing.
 */
#include "files/FileDialogTypes.h"

#include <algorithm>
#include <filesystem>

#include "core/CSerializer.h"
#include "core/CSerializerList.h"
#include "platform/Host.h"

namespace fs = std::filesystem;

namespace {

// Changes only the bytes A to Z, so the bytes of multibyte UTF-8 characters pass through intact.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// Drops blank items: "a, ,b" gives a and b. The min turns "no comma found" into the end of the
// text, and start then moves one past the end, which stops the loop.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = TrimSpaces(list.substr(start, comma - start));
        if (!item.empty()) items.push_back(item);
        start = comma + 1;
    }
    return items;
}

// ".JPG, .jpeg" becomes "jpg,jpeg". Dots are removed after splitting, so an item made only of dots
// must be tested for emptiness again.
std::string NormalizeList(const std::string& list) {
    std::string out;
    for (std::string item : SplitList(Lower(list))) {
        item.erase(std::remove(item.begin(), item.end(), '.'), item.end());
        if (item.empty()) continue;
        if (!out.empty()) out += ',';
        out += item;
    }
    return out;
}

bool IsDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Accepts whatever exists and is not a directory, so it is wider than a test for regular files.
bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error) && !fs::is_directory(path, error);
}

}  // namespace

std::string TrimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // A first character was found, so the search from the end cannot fail here. Only spaces and
    // tabs are trimmed.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<FileTypeEntry> BuildFileTypes(const CSerializerList* formats, bool open, const std::string& allCaption) {
    std::vector<FileTypeEntry> types;
    if (!formats) return types;
    const int caps = open ? CSerializer::kCapsRead : CSerializer::kCapsWrite;
    std::string combined;
    for (int i = 0; i < formats->GetCount(); ++i) {
        CSerializer* format = formats->GetAt(i);
        if (!(format->GetCaps() & caps)) continue;
        std::string description, extensions;
        // The filter index runs from 0 until GetFilter returns false, so one format can add
        // several entries that share its pointer.
        for (int f = 0; format->GetFilter(f, description, extensions); ++f) {
            FileTypeEntry entry{description, NormalizeList(extensions), format};
            if (!entry.extensions.empty()) combined += (combined.empty() ? "" : ",") + entry.extensions;
            types.push_back(std::move(entry));
        }
    }
    // A comma in combined means at least two extensions, even from a single filter such as
    // "jpg,jpeg". The entry goes to the front with a null format, which moves the index of each
    // other entry up by one.
    if (open && combined.find(',') != std::string::npos) types.insert(types.begin(), {allCaption, combined, nullptr});
    return types;
}

// When the all-formats entry is present it comes first and holds every extension listed, so a
// match is then always index 0, not the entry of the specific format.
int FindTypeOfExtension(const std::vector<FileTypeEntry>& types, const std::string& path) {
    const std::string extension = Lower(GetExtensionOfPath(path));
    if (extension.empty()) return -1;
    for (size_t i = 0; i < types.size(); ++i) {
        const std::vector<std::string> list = SplitList(types[i].extensions);
        if (std::find(list.begin(), list.end(), extension) != list.end()) return int(i);
    }
    return -1;
}

std::string GetDefaultExtension(const FileTypeEntry* type) {
    if (!type) return {};
    const std::vector<std::string> list = SplitList(type->extensions);
    return list.empty() ? std::string() : "." + list.front();
}

std::string FixExtension(const std::string& name, const FileTypeEntry* type) {
    if (name.empty()) return name;
    const fs::path path(name);
    // Only the last extension is replaced: "a.tar.gz" with default ".png" becomes "a.tar.png".
    // Without a type the extension is just removed.
    return path.stem().string() + GetDefaultExtension(type);
}

std::vector<std::string> SplitFileNames(const std::string& text) {
    if (text.find('"') == std::string::npos) return {text};
    std::vector<std::string> names;
    size_t open = text.find('"');
    while (open != std::string::npos) {
        const size_t close = text.find('"', open + 1);
        // An unclosed quote or an empty pair ends the list, and names found earlier are kept. The
        // result is empty when this happens at the first quote, so callers must allow for no
        // names.
        if (close == std::string::npos || close == open + 1) break;
        names.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('"', close + 1);
    }
    return names;
}

std::string JoinFileNames(const std::vector<std::string>& names) {
    if (names.size() == 1) return names.front();
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "\"" : " \"") + name + "\"";
    return text;
}

// The action starts as stay, so each early return keeps the dialog open. Paths may already hold
// the names accepted before a later one failed; they count only when the action is close.
FileNameCheckResult CheckFileNames(const FileNameCheckRequest& request, IFileNameChecksHost& host) {
    FileNameCheckResult result;
    const std::string text = TrimSpaces(request.text);
    if (request.folder.empty() || text.empty()) return result;
    if (text.find_first_of("*?") != std::string::npos) {
        AfxMessageBox("現在のバージョンではワイルドカードに対応しておりません。");
        return result;
    }
    const std::vector<std::string> names = SplitFileNames(text);
    if (names.size() > 1 && !request.multiple) {
        AfxMessageBox("一つのみ指定してください。");
        return result;
    }
    if (names.empty()) return result;
    // Only a single absolute directory is visited here. When opening, a folder given by its list
    // name is found through the host in the loop below.
    if (names.size() == 1 && fs::path(names[0]).is_absolute() && IsDirectory(names[0])) {
        result.action = FileNameCheckResult::Action::visit;
        result.folder = names[0];
        return result;
    }
    for (const std::string& name : names) {
        const bool absolute = fs::path(name).is_absolute();
        if (request.open) {
            // An absolute path to an existing file skips the list; any other name, absolute or
            // not, must match a list item.
            if (absolute && IsRegularFile(name)) {
                result.paths.push_back(name);
                continue;
            }
            std::string path;
            switch (host.FindListItem(name, path)) {
            case IFileNameChecksHost::ItemKind::none:
                AfxMessageBox("ファイルが見つかりません。\n\n" + name);
                return result;
            case IFileNameChecksHost::ItemKind::folder:
                // The first folder met ends the check, and the file paths gathered before it are
                // not used for a visit.
                result.action = FileNameCheckResult::Action::visit;
                result.folder = path;
                return result;
            // This continue belongs to the for loop, so an accepted file never reaches the saving
            // code below.
            case IFileNameChecksHost::ItemKind::file: result.paths.push_back(path); continue;
            }
        }
        // When saving, "cat" in folder "/pics" with default ".png" becomes "/pics/cat.png".
        std::string path = absolute && !IsDirectory(name) ? name : (fs::path(request.folder) / name).string();
        if (GetExtensionOfPath(path).empty()) path += request.defaultExtension;
        // The question comes after the extension is added, so it names the final path. A refusal
        // leaves the dialog open.
        if (IsRegularFile(path) && !host.ConfirmOverwrite(path)) return result;
        result.paths.push_back(path);
    }
    result.action = FileNameCheckResult::Action::close;
    return result;
}
