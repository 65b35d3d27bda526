/*
 * Formats and orders the rows of the file list and carries out its rename, duplicate, new-folder,
 * move and copy commands on the file system. Sorting returns indices and leaves the objects in
 * place. New names are claimed by calls that fail when the name is taken, and the numbered-name
 * loops move on to the next name on EEXIST. TransferItems renames where it can and falls back to
 * CopyTree across file systems; system errors come back as text for the caller to show.
 */
#include "files/FileListFunctions.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/PathFunctions.h"
#include "files/CFileObject.h"

namespace fs = std::filesystem;

namespace {

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string ErrorText(int error) { return std::strerror(error); }

// Comparing instead of subtracting avoids overflow between distant 64-bit values.
int Compare(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Copies a regular file's bytes into a new file that must not exist yet;
// the new file is removed again when the copy fails.
bool CopyFileExclusive(const std::string& from, const std::string& to, int& error) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    // The comma expression stores the error and then yields false; the same form is used further
    // down.
    if (in < 0) return error = errno, false;
    struct stat st {};
    fstat(in, &st);
    // O_EXCL joins the existence test and the creation in one step and gives EEXIST for a taken
    // name, which DuplicateFile relies on. The mask passes on only the permission bits, which the
    // umask may reduce further.
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        error = errno;
        close(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // write may take fewer bytes than offered: if 40000 of 65536 are taken, the next round
        // offers the remaining 25536. An interrupted call is repeated without moving on.
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0)
                ok = false;
            else
                done += put;
        }
        if (!ok) break;
    }
    // errno is saved before close, which could overwrite it.
    if (!ok) error = errno;
    close(in);
    // close can still report a write error, so it decides success too; an earlier error is kept in
    // preference to it.
    if (close(out) != 0 && ok) ok = false, error = errno;
    if (!ok) unlink(to.c_str());
    return ok;
}

// A dot counts only after the first character of the name: "/a/x.tar.gz" splits into "/a/x.tar"
// and ".gz", while "/a/.config" and "/a.b/c" have no extension.
void SplitName(const std::string& path, std::string& stem, std::string& extension) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (dot == std::string::npos || dot <= nameStart) {
        stem = path;
        extension.clear();
    } else {
        stem = path.substr(0, dot);
        extension = path.substr(dot);
    }
}

// True for the folder itself as well. The test for a slash after the prefix keeps "/a/bc" from
// counting as inside "/a/b"; the root already ends in its slash and needs an exception.
bool IsInside(const std::string& path, const std::string& folder) {
    const std::string p = NormalizePath(path), f = NormalizePath(folder);
    return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && (f == "/" || p[f.size()] == '/'));
}

// Copies depth first and stops at the first failure, leaving what was copied so far. The target
// must not exist yet, since each branch fails on a taken name. lstat looks at a link itself, so
// links are recreated and not followed.
bool CopyTree(const std::string& from, const std::string& to, std::string& error) {
    struct stat st {};
    if (lstat(from.c_str(), &st) != 0) return error = ErrorText(errno), false;
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        fs::copy_symlink(from, to, ec);
        if (ec) error = ec.message();
        return !ec;
    }
    if (!S_ISDIR(st.st_mode)) {
        int code = 0;
        if (!CopyFileExclusive(from, to, code)) return error = ErrorText(code), false;
        return true;
    }
    // The directory must exist before its children can be copied into it.
    if (mkdir(to.c_str(), st.st_mode & 0777) != 0) return error = ErrorText(errno), false;
    std::error_code ec;
    for (const fs::directory_entry& child : fs::directory_iterator(from, ec))
        if (!CopyTree(child.path().string(), JoinPath(to, child.path().filename().string()), error)) return false;
    if (ec) error = ec.message();
    return !ec;
}

// With RENAME_NOREPLACE the kernel refuses a taken name with EEXIST as part of the rename itself.
// EINVAL and ENOSYS lead to the fallback, which reports EEXIST for a taken name too; other errors
// are final. The error value has meaning only when the result is false.
bool RenameNoReplace(const std::string& from, const std::string& to, int& error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    error = errno;
    if (error != EINVAL && error != ENOSYS) return false;
    // A file system without the flag: the check and the rename are not one step.
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0) return error = EEXIST, false;
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
}

}  // namespace

std::string FormatSizeKB(int64_t sizeKB) {
    const std::string digits = std::to_string(sizeKB < 0 ? 0 : sizeKB);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 has six left at
        // index 1 and three at index 4, giving "1,234,567 KB". Negative sizes show as 0.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text + " KB";
}

std::string FormatFileTime(int64_t time) {
    // Zero stands for no time and shows as blank; other values are shown in local time.
    if (time == 0) return {};
    const std::time_t t = std::time_t(time);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &local);
    return text;
}

// The kind outranks the key, and descending reverses both, so the groups of kinds change order as
// well. Two objects of kind kFolderWithoutPath compare as equal whatever the key.
int CompareFileObjects(const CFileObject& a, const CFileObject& b, FileSortKey key, bool descending) {
    int result = Compare(a.m_kind, b.m_kind);
    if (result == 0 && a.m_kind != CFileObject::kFolderWithoutPath) {
        switch (key) {
        case FileSortKey::name: result = CompareByName(a, b); break;
        case FileSortKey::type: result = a.m_typeName.compare(b.m_typeName); break;
        case FileSortKey::size: result = Compare(a.m_sizeKB, b.m_sizeKB); break;
        case FileSortKey::date: result = Compare(a.m_time, b.m_time); break;
        }
        // string::compare may return any positive or negative number, so the result is reduced to
        // -1, 0 or 1.
        result = result < 0 ? -1 : (result > 0 ? 1 : 0);
    }
    return descending ? -result : result;
}

// Returns positions in objects in display order. For a name sort, the display names are first
// packed into one string, so comparisons read them from there instead of through each object.
// Offsets and lengths are 32-bit, so the packed names must stay below 4 GiB. The pointers must not
// be null.
std::vector<int> OrderFileObjects(const std::vector<const CFileObject*>& objects, FileSortKey key, bool descending) {
    struct Key {
        uint8_t kind;
        int index;
        uint32_t offset, length;  // of the name in names
    };
    std::string names;
    std::vector<Key> keys;
    keys.reserve(objects.size());
    if (key == FileSortKey::name) {
        size_t total = 0;
        for (const CFileObject* object : objects) total += object->m_displayName.size();
        names.reserve(total);
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        const std::string_view name = key == FileSortKey::name ? std::string_view(objects[i]->m_displayName) : "";
        keys.push_back({objects[i]->m_kind, int(i), uint32_t(names.size()), uint32_t(name.size())});
        names += name;
    }
    const std::string_view all(names);
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        const CFileObject& x = *objects[size_t(a.index)];
        const CFileObject& y = *objects[size_t(b.index)];
        int result = Compare(a.kind, b.kind);
        if (result == 0 && a.kind != CFileObject::kFolderWithoutPath) {
            if (key == FileSortKey::name) {
                result = CompareNatural(all.substr(a.offset, a.length), all.substr(b.offset, b.length));
                // Equal display names are ordered by path.
                if (result == 0) result = CompareNatural(x.m_path, y.m_path);
            } else {
                // Asks for ascending order because the reversal is applied once, just below;
                // passing descending on would reverse twice. Ties are settled after the reversal,
                // so equal objects keep their input order in both directions.
                result = CompareFileObjects(x, y, key, false);
            }
        }
        if (descending) result = -result;
        // The index decides the rest, as a stable sort would.
        return result != 0 ? result < 0 : a.index < b.index;
    });
    std::vector<int> order;
    order.reserve(keys.size());
    for (const Key& k : keys) order.push_back(k.index);
    return order;
}

// A slash would lead into another folder, and a NUL would cut the name short in the system calls.
bool IsValidItemName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool RenameItem(const std::string& folder, const std::string& oldName, const std::string& newName, std::string& error) {
    if (!IsValidItemName(newName) || !IsValidItemName(oldName)) {
        error = "ファイル名に使えない文字が含まれています。";
        return false;
    }
    // An unchanged name must succeed here, because the rename would find the name taken by the
    // item itself.
    if (oldName == newName) return true;
    int code = 0;
    if (RenameNoReplace(JoinPath(folder, oldName), JoinPath(folder, newName), code)) return true;
    error = code == EEXIST ? "同じ名前のファイルが既に存在します。" : ErrorText(code);
    return false;
}

// "x.png" is tried as "x - コピー.png", then "x - コピー (2).png", up to 999. The exclusive copy itself
// tests each name; only EEXIST goes on to the next, and other errors end the search.
std::string DuplicateFile(const std::string& path, std::string& error) {
    std::string stem, extension;
    SplitName(path, stem, extension);
    for (int i = 1; i <= 999; ++i) {
        const std::string candidate =
            i == 1 ? stem + " - コピー" + extension : stem + " - コピー (" + std::to_string(i) + ")" + extension;
        int code = 0;
        if (CopyFileExclusive(path, candidate, code)) return candidate;
        if (code != EEXIST) {
            error = ErrorText(code);
            return {};
        }
    }
    error = "複製に失敗しました。";
    return {};
}

std::string CreateNewFolder(const std::string& folder, std::string& error) {
    for (int i = 1; i <= 999; ++i) {
        const std::string name = i == 1 ? "新しいフォルダ" : "新しいフォルダ (" + std::to_string(i) + ")";
        const std::string path = JoinPath(folder, name);
        // mkdir both tests and claims the name, so nothing can take it in between.
        if (mkdir(path.c_str(), 0777) == 0) return path;
        if (errno != EEXIST) {
            error = ErrorText(errno);
            return {};
        }
    }
    return {};
}

// Handles the items in order and stops at the first error; those already moved or copied stay that
// way.
bool TransferItems(const TransferRequest& request, std::string& error) {
    for (const std::string& path : request.paths) {
        const std::string name = fs::path(path).filename().string();
        const std::string target = JoinPath(request.targetFolder, name);
        // Tested before the item is touched: copying a folder into itself would keep meeting its
        // own output.
        if (IsInside(request.targetFolder, path)) {
            error = "フォルダをそれ自身の中へ移動またはコピーすることはできません。";
            return false;
        }
        // An item already in the target folder is skipped; otherwise it would find itself as the
        // existing target.
        if (IsSamePath(fs::path(path).parent_path().string(), request.targetFolder)) continue;
        struct stat st {};
        const bool exists = lstat(target.c_str(), &st) == 0;
        // Skipping is not an error. An existing directory is never merged or replaced, and another
        // existing item only when the replace callback is set and agrees.
        if (exists && (S_ISDIR(st.st_mode) || !request.replace || !request.replace(target))) continue;
        if (request.move) {
            int code = 0;
            // An agreed replacement uses plain rename, which overwrites. Otherwise the no-replace
            // form is used, so a file that appeared since the lstat is normally reported and not
            // lost.
            if (exists ? rename(path.c_str(), target.c_str()) == 0 : RenameNoReplace(path, target, code)) continue;
            if (exists) code = errno;
            // EXDEV means the two paths are on different file systems, where rename cannot work,
            // so the move goes on as a copy followed by a removal.
            if (code != EXDEV) {
                error = ErrorText(code);
                return false;
            }
        }
        // A replaced file gives way only to a complete copy.
        const std::string copy = exists ? target + ".ruvo2-copy" : target;
        // For an existing "x.png" the copy is first written as "x.png.ruvo2-copy" in the same
        // folder, so the rename below can put it in place in one step.
        if (!CopyTree(path, copy, error)) return false;
        if (exists && rename(copy.c_str(), target.c_str()) != 0) {
            error = ErrorText(errno);
            unlink(copy.c_str());
            return false;
        }
        std::error_code ec;
        // The source is removed only once the copy stands under its final name. If the removal
        // fails, the copy remains and the error is returned; for a plain copy ec stays clear.
        if (request.move) fs::remove_all(path, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    return true;
}
