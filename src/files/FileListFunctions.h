#pragma once
// The file list's logic without widgets: row texts, the sort order of its
// four keys, and the file operations it offers (rename, duplicate, new
// folder, move and copy). Operations never replace an existing file unless
// the user said so, and report a failure as a sentence in error.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFileObject;

enum class FileSortKey : int { name = 0, type = 1, size = 2, date = 3 };

// "1,234 KB".
std::string FormatSizeKB(int64_t sizeKB);
// Local time as "%Y/%m/%d %H:%M"; empty for 0.
std::string FormatFileTime(int64_t time);
// -1 when a comes first, 1 when b does, 0 when neither: folders first, then
// the key; descending swaps -1 and 1 (so files come first).
int CompareFileObjects(const CFileObject& a, const CFileObject& b, FileSortKey key, bool descending);
// The indices of the objects (none null) in the order a stable sort by
// CompareFileObjects gives. The names are gathered once into one block, so
// the comparisons do not visit every object again and again.
std::vector<int> OrderFileObjects(const std::vector<const CFileObject*>& objects, FileSortKey key, bool descending);

// A name that can stand as one item of a folder: not empty, no "/", no zero
// byte, not "." or "..".
bool IsValidItemName(const std::string& name);
// Renames the item of the folder; never replaces an existing item (a name
// that differs only by case is another name here). False with the reason.
bool RenameItem(const std::string& folder, const std::string& oldName, const std::string& newName, std::string& error);
// Copies the file beside itself as "<name> - コピー<ext>", or
// "<name> - コピー (2)<ext>" ... "(999)" when taken; the copy is created
// exclusively. The new path, or empty with the reason.
std::string DuplicateFile(const std::string& path, std::string& error);
// Creates "新しいフォルダ", or "新しいフォルダ (2)" ... "(999)" when taken, in
// the folder. The new path; empty when every name is taken or with error set.
std::string CreateNewFolder(const std::string& folder, std::string& error);

// Moves or copies files and folders into the target folder. A file or folder
// is never moved or copied into itself or below itself; an existing item of
// the same name is replaced only when replace says yes (a folder never).
// Returns false at the first failure with the reason; what was done stays.
struct TransferRequest {
    std::vector<std::string> paths;
    std::string targetFolder;
    bool move = false;
    std::function<bool(const std::string& existingPath)> replace;
};
bool TransferItems(const TransferRequest& request, std::string& error);
