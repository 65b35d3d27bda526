#pragma once
// Reads one folder on a worker thread into CFileObjects and posts one message
// (payload empty) as its last act, also when the reading failed part-way, so
// the list that waits for it always hears back. A stopped reading posts
// nothing and its pending message is removed. The entries belong to the
// thread until taken, and are read only after Stop has joined the worker.
// Make it with std::make_shared (CWorkThread).
#include <dirent.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/CItemIDList.h"
#include "core/CWorkThread.h"
#include "files/CFileObject.h"

class CFileObjectEnumThread : public CWorkThread {
public:
    enum Flags : unsigned {
        kSortByName = 1,
        kLinksToFolders = 2,
        kLinksToFiles = 4,  // when the target passes the filter
        kOpenIcons = 8,     // also: ask each folder whether it holds folders
    };

    CFileObjectEnumThread() = default;
    ~CFileObjectEnumThread() override;

    // Stops an earlier reading, drops its entries and starts reading the
    // folder (the desktop "/" for an empty list); false, posting nothing,
    // when the folder cannot be opened. The message is WM_APP.
    bool Start(const CItemIDList& folder, IUiPoster* poster, UiTarget target, unsigned flags);
    using CWorkThread::Start;

    // The filter: extensions without dot, kept lower-cased. Change it only
    // while no reading runs. An empty filter accepts no file.
    void AddExtension(const std::string& extension);
    void ClearExtensions() { m_extensions.clear(); }
    virtual bool AcceptsFile(const std::string& path) const;

    const CItemIDList& GetFolder() const { return m_folder; }
    // Zero while a worker runs.
    int GetEntryCount() const;
    // The entry at the index, leaving null behind; null while a worker runs.
    std::unique_ptr<CFileObject> TakeEntry(int index);
    void DeleteEntries();

protected:
    void Run() override;

private:
    void ReadFolder();
    // Null when the item is to be left out.
    // type: the directory entry's type (DT_UNKNOWN when the file system does not say).
    std::unique_ptr<CFileObject> ReadItem(const std::string& name, unsigned char type);
    void CloseFolder();

    CItemIDList m_folder;
    std::set<std::string> m_extensions;
    std::vector<std::unique_ptr<CFileObject>> m_entries;
    DIR* m_dir = nullptr;
    unsigned m_flags = 0;
    FolderContext m_context;
};
