/*
 * Turns one directory item into a filled CFileObject and defines the natural name order used to
 * sort such entries. DescribeFileObject does the reading: it stats the item itself, follows a link
 * to its target, then derives kind, icon, type name, size and attributes. A FolderContext passed
 * along saves repeating the folder's write check and type name lookups for each item. The
 * comparison functions touch no file system; they work on the names and paths already stored.
 */
#include "files/CFileObject.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <memory>

namespace {

// Atomic because the lookup is installed on the user-interface side while worker threads read it.
std::atomic<FileTypeNameLookup> g_typeNameLookup{nullptr};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string ParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "a.png" gives ".", "/a.png" gives "/" and "/x/a.png" gives "/x".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Stops at the first visible sub-folder, so the cost is highest for folders that hold only files.
// A folder that cannot be opened counts as holding none.
bool HoldsFolder(const std::string& path) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.c_str()), closedir);
    if (!dir) return false;
    while (const dirent* d = readdir(dir.get())) {
        const std::string name = d->d_name;
        if (name == "." || name == ".." || name[0] == '.') continue;
        if (d->d_type == DT_DIR) return true;
        struct stat st {};
        // The directory entry alone does not settle these two types. stat follows a link, so a
        // link to a folder counts as a sub-folder too.
        if ((d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) && stat(JoinPath(path, name).c_str(), &st) == 0 &&
            S_ISDIR(st.st_mode))
            return true;
    }
    return false;
}

}  // namespace

void SetFileTypeNameLookup(FileTypeNameLookup lookup) { g_typeNameLookup = lookup; }

std::string GetFileTypeName(const std::string& path, bool folder) {
    if (folder) return "フォルダー";
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name, and a dot at the very end leaves no
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size())
        return "ファイル";
    std::string extension = path.substr(dot + 1);
    if (FileTypeNameLookup lookup = g_typeNameLookup.load()) {
        std::string name = lookup(extension);
        if (!name.empty()) return name;
    }
    for (char& c : extension) c = UpperAscii(c);
    return extension + " ファイル";
}

bool IsFolderWritable(const std::string& folderPath) { return access(folderPath.c_str(), W_OK) == 0; }

namespace {

// The type name through the folder's cache of the last extension.
std::string TypeNameOf(const std::string& path, bool folder, FolderContext* context) {
    if (folder || !context) return GetFileTypeName(path, folder);
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return GetFileTypeName(path, folder);
    const std::string_view extension = std::string_view(path).substr(dot + 1);
    // The match is by exact bytes, so "PNG" after "png" asks again. An empty typeName means
    // nothing is cached yet.
    if (context->typeName.empty() || extension != context->typeExtension) {
        context->typeName = GetFileTypeName(path, folder);
        context->typeExtension = extension;
    }
    return context->typeName;
}

}  // namespace

bool DescribeFileObject(const std::string& folderPath, const std::string& name, bool withSubFolders, CFileObject& entry,
                        FolderContext* context) {
    // The name must be a single item of the folder; a slash would reach into another one.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
    std::string path = JoinPath(folderPath, name);
    struct stat own {};
    // Both calls describe a link itself rather than its target. The open descriptor also spares
    // resolving the folder's path for every item.
    const int status = context && context->fd >= 0 ? fstatat(context->fd, name.c_str(), &own, AT_SYMLINK_NOFOLLOW)
                                                   : lstat(path.c_str(), &own);
    if (status != 0) return false;
    struct stat st = own;
    uint32_t attributes = CFileObject::kFileSystem;
    if (name[0] == '.') attributes |= CFileObject::kGhosted;
    if (context ? context->writable : IsFolderWritable(folderPath))
        attributes |= CFileObject::kCanRename | CFileObject::kCanDelete;
    // From here st describes the target while own still describes the link, so a link to a file
    // shows the target's size and time. A link whose target is gone fails the whole call.
    if (S_ISLNK(own.st_mode)) {
        attributes |= CFileObject::kLink;
        char resolved[PATH_MAX];
        if (stat(path.c_str(), &st) != 0 || !realpath(path.c_str(), resolved)) return false;
        entry.m_target = CItemIDList(resolved);
        entry.m_targetIsFolder = S_ISDIR(st.st_mode);
    }
    // Taken from own, so a link to a folder keeps the kind kFile; only its icon and type name are
    // those of a folder.
    const bool folder = S_ISDIR(own.st_mode);
    if (folder) {
        attributes |= CFileObject::kFolderAttribute | CFileObject::kFileSysAncestor;
        if (withSubFolders && HoldsFolder(path)) attributes |= CFileObject::kHasSubFolders;
    }
    entry.m_item = CItemIDList::FromItemName(name);
    entry.m_kind = folder ? CFileObject::kFolder : CFileObject::kFile;
    const bool showsFolder = folder || (entry.m_target.IsEmpty() ? false : entry.m_targetIsFolder);
    entry.m_icon = showsFolder ? CFileObject::kIconFolder : CFileObject::kIconFile;
    entry.m_displayName = name;
    entry.m_typeName = TypeNameOf(path, showsFolder, context);
    entry.m_path = std::move(path);
    // Rounds up to whole KB: 0 bytes give 0, 1 and 1024 bytes give 1, 1025 bytes give 2.
    entry.m_sizeKB = folder ? 0 : (int64_t(st.st_size) + 1023) / 1024;
    entry.m_time = folder ? 0 : int64_t(st.st_mtime);
    entry.m_attributes = attributes;
    return true;
}

CFileObject::CFileObject(const CItemIDList& folder, const CItemIDList& item) {
    const CItemIDList full = folder.Concat(item);
    if (full.IsEmpty() || full.IsDesktop()) return;
    // Filled in a local first, because a failing call may already have set the target; this object
    // then stays empty and IsValid is false.
    CFileObject entry;
    if (DescribeFileObject(ParentFolder(full.GetPath()), full.GetDisplayName(), false, entry)) *this = entry;
}

int CompareNatural(std::string_view a, std::string_view b) {
    // A byte-equal start (the folder of two paths) decides nothing; only a
    // digit run it ends in must be compared whole.
    size_t start =
        size_t(std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin());
    while (start > 0 && IsDigit(a[start - 1])) --start;
    // For "a12" and "a1b" the bytes part at index 2, where "2" against "b" would put "a12" first.
    // Backing up to index 1 compares 12 with 1 and puts "a1b" first.
    size_t i = start, j = start;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const size_t startA = i, startB = j;
            while (i < a.size() && IsDigit(a[i])) ++i;
            while (j < b.size() && IsDigit(b[j])) ++j;
            std::string_view runA = a.substr(startA, i - startA), runB = b.substr(startB, j - startB);
            // Leading zeros are cut, so "007" becomes "7" and "000" becomes empty, which ranks
            // below any other value. Without them the longer run is the larger number, and runs of
            // equal length compare as text, so no length of digits can overflow.
            const std::string_view valueA = runA.substr(std::min(runA.find_first_not_of('0'), runA.size()));
            const std::string_view valueB = runB.substr(std::min(runB.find_first_not_of('0'), runB.size()));
            if (valueA.size() != valueB.size()) return valueA.size() < valueB.size() ? -1 : 1;
            if (const int c = valueA.compare(valueB); c != 0) return c < 0 ? -1 : 1;
            if (runA.size() != runB.size()) return runA.size() < runB.size() ? -1 : 1;
            continue;
        }
        const unsigned char x = static_cast<unsigned char>(LowerAscii(a[i]));
        const unsigned char y = static_cast<unsigned char>(LowerAscii(b[j]));
        if (x != y) return x < y ? -1 : 1;
        ++i, ++j;
    }
    // One name has run out while all before was equal; the shorter one comes first.
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    // Reached by names that differ at most in ASCII case, such as "A" and "a". The bytes decide,
    // so 0 is returned only for identical names.
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareByName(const CFileObject& a, const CFileObject& b) {
    // Within one folder the paths differ only in their names, which sit in
    // the entries themselves; the paths decide only between equal names.
    const int byName = CompareNatural(a.m_displayName, b.m_displayName);
    return byName != 0 ? byName : CompareNatural(a.m_path, b.m_path);
}

bool IsBeforeByName(const CFileObject& a, const CFileObject& b) {
    // The Kind values are in display order: kFolderWithoutPath, kFolder, kFile. A link to a folder
    // has kind kFile and sorts among the files.
    if (a.m_kind != b.m_kind) return a.m_kind < b.m_kind;
    // Two such entries are equivalent: neither comes before the other, whatever their names.
    if (a.m_kind == CFileObject::kFolderWithoutPath) return false;
    return CompareByName(a, b) < 0;
}
