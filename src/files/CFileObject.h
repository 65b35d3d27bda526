#pragma once
// One entry of a folder as the file dialog's panes show it: names, icon kind,
// size, time, attribute bits and, for a symbolic link (this system's
// shortcut), the folder or file it points to. Built by the folder reading on
// its worker or directly for one new item (a new folder, a renamed or
// duplicated file).
//
// Stand-ins for the shell: a hidden ("ghosted") item is one whose name starts
// with "."; rename and delete rights are the containing folder's write right;
// nothing is ever shared; "has sub-folders" is only asked for the folder
// tree; the type name comes from a lookup the user-interface side may install.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/CItemIDList.h"

class CFileObject {
public:
    enum Kind : uint8_t { kFolderWithoutPath = 0, kFolder = 1, kFile = 2 };
    // The attribute bits the panes test.
    enum : uint32_t {
        kCanRename = 0x10,
        kCanDelete = 0x20,
        kGhosted = 0x8000,
        kLink = 0x10000,
        kShared = 0x20000,
        kFileSysAncestor = 0x10000000,
        kFolderAttribute = 0x20000000,
        kFileSystem = 0x40000000,
        kHasSubFolders = 0x80000000,
    };
    // What the user-interface side draws for the entry.
    enum Icon : int { kIconNone = -1, kIconFolder = 0, kIconFile = 1, kIconFolderOpen = 2 };

    CFileObject() = default;
    // Describes the item (one name) of the folder as it is now; a missing
    // item gives an empty entry (IsValid false).
    CFileObject(const CItemIDList& folder, const CItemIDList& item);
    virtual ~CFileObject() = default;

    bool IsValid() const { return !m_path.empty(); }
    bool IsFolder() const { return m_kind != kFile; }
    bool IsLink() const { return (m_attributes & kLink) != 0; }
    bool CanRename() const { return (m_attributes & kCanRename) != 0; }
    bool CanDelete() const { return (m_attributes & kCanDelete) != 0; }

    CItemIDList m_item;  // relative to its folder: one item
    std::string m_path;  // full path
    uint8_t m_kind = kFile;
    int m_icon = kIconNone;
    int m_openIcon = kIconNone;  // only when asked for
    std::string m_displayName;
    std::string m_typeName;
    int64_t m_sizeKB = 0;  // rounded up; 0 for folders
    int64_t m_time = 0;    // last write, seconds since 1970; 0 for folders
    uint32_t m_attributes = 0;
    CItemIDList m_target;  // a link's target; empty otherwise
    bool m_targetIsFolder = false;
};

// What a file of the extension (without dot, any case) is called; the
// user-interface side may install a lookup of the system's descriptions.
// Called on worker threads, so it must be safe there.
using FileTypeNameLookup = std::string (*)(const std::string& extension);
void SetFileTypeNameLookup(FileTypeNameLookup lookup);
// "フォルダー" for a folder; the installed lookup's name; else "<EXT> ファイル"
// (or "ファイル" without an extension).
std::string GetFileTypeName(const std::string& path, bool folder);

// Reads the item of the folder path into the entry: everything but the
// filter and visibility decisions of a folder reading. False when the item
// cannot be read (gone, or a link whose target cannot be read).
// withSubFolders asks whether a folder holds a folder (slow; tree only).
// A reading of many items passes what it found out once about the folder:
// whether it is writable, and its open descriptor (-1: none).
// It also keeps the type name of the last extension, which nearly every
// file of a folder shares.
struct FolderContext {
    bool writable = false;
    int fd = -1;
    std::string typeExtension;
    std::string typeName;
};
bool DescribeFileObject(const std::string& folderPath, const std::string& name, bool withSubFolders, CFileObject& entry,
                        FolderContext* folder = nullptr);
bool IsFolderWritable(const std::string& folderPath);

// The natural order of names: runs of digits by their value (then by their
// length, so "01" after "1"), other characters without regard to ASCII case;
// names equal so far are ordered by their bytes. <0, 0, >0 as strcmp.
int CompareNatural(std::string_view a, std::string_view b);
// The natural order of two entries of one folder (their paths' order): by
// display name, equal names by path.
int CompareByName(const CFileObject& a, const CFileObject& b);
// The name order of entries: folders before files; then CompareByName.
bool IsBeforeByName(const CFileObject& a, const CFileObject& b);
