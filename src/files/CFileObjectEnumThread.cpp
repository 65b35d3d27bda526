/*
 * Reads a folder's items on a worker, filters them and hands the finished entries to the thread
 * that asked. Start opens the directory before the worker exists, so a folder that cannot be
 * opened is reported at once. Run then reads, optionally sorts, closes the directory and posts the
 * result. The entries are shared without a lock: the accessors give nothing while IsRunning holds,
 * so they are collected after the worker has ended.
 */
#include "files/CFileObjectEnumThread.h"

#include <algorithm>

#include "files/FileListFunctions.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

std::string ExtensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    // Lower-cased like the filter's entries, so "A.PNG" matches "png".
    return Lower(path.substr(dot + 1));
}

}  // namespace

CFileObjectEnumThread::~CFileObjectEnumThread() {
    // The worker reads through m_dir, so it must have been stopped before the directory is closed.
    CWorkThread::Stop();
    CloseFolder();
}

bool CFileObjectEnumThread::Start(const CItemIDList& folder, IUiPoster* poster, UiTarget target, unsigned flags) {
    Stop();
    if (IsRunning()) return false;  // an abandoned reading still owns the fields
    m_folder = folder.IsEmpty() ? CItemIDList("/") : folder;
    m_flags = flags;
    CloseFolder();
    DeleteEntries();
    m_dir = opendir(m_folder.GetPath().c_str());
    if (!m_dir) return false;
    SetPostTarget(poster, target, WM_APP);
    // Once started, the worker closes the directory at the end of Run; if it does not start, that
    // falls to this function.
    if (CWorkThread::Start()) return true;
    CloseFolder();
    return false;
}

void CFileObjectEnumThread::AddExtension(const std::string& extension) {
    if (!extension.empty()) m_extensions.insert(Lower(extension));
}

bool CFileObjectEnumThread::AcceptsFile(const std::string& path) const {
    const std::string extension = ExtensionOf(path);
    return !extension.empty() && m_extensions.count(extension) > 0;
}

int CFileObjectEnumThread::GetEntryCount() const { return IsRunning() ? 0 : int(m_entries.size()); }

std::unique_ptr<CFileObject> CFileObjectEnumThread::TakeEntry(int index) {
    if (IsRunning() || index < 0 || size_t(index) >= m_entries.size()) return nullptr;
    return std::move(m_entries[size_t(index)]);
}

void CFileObjectEnumThread::DeleteEntries() {
    if (!IsRunning()) m_entries.clear();
}

void CFileObjectEnumThread::CloseFolder() {
    if (m_dir) closedir(m_dir);
    m_dir = nullptr;
}

void CFileObjectEnumThread::Run() {
    try {
        ReadFolder();
    } catch (...) {
        // What was read so far stays; the list must still hear that the reading ended.
    }
    CloseFolder();
    PostResult({});
}

void CFileObjectEnumThread::ReadFolder() {
    if (!m_dir) return;
    m_context = FolderContext();
    m_context.writable = IsFolderWritable(m_folder.GetPath());
    // The descriptor belongs to m_dir and ends with closedir, so it must not be closed on its own.
    m_context.fd = dirfd(m_dir);
    while (!IsStopRequested()) {
        const dirent* d = readdir(m_dir);
        if (!d) break;
        if (auto entry = ReadItem(d->d_name, d->d_type)) m_entries.push_back(std::move(entry));
    }
    if (m_flags & kSortByName) {
        std::vector<const CFileObject*> objects;
        objects.reserve(m_entries.size());
        for (const auto& entry : m_entries) objects.push_back(entry.get());
        std::vector<std::unique_ptr<CFileObject>> sorted;
        sorted.reserve(m_entries.size());
        // The order comes back as indices into m_entries, so each owning pointer is moved once,
        // after sorting is done.
        for (const int index : OrderFileObjects(objects, FileSortKey::name, false))
            sorted.push_back(std::move(m_entries[size_t(index)]));
        m_entries = std::move(sorted);
    }
}

std::unique_ptr<CFileObject> CFileObjectEnumThread::ReadItem(const std::string& name, unsigned char type) {
    // Hidden items and ZIP archives (listed neither as folders nor as files)
    // are known by their names; a plain file by its name and its type.
    if (name.empty() || name[0] == '.' || ExtensionOf(name) == "zip") return nullptr;
    const bool plainFile = type == DT_REG;
    // Rejects by name before DescribeFileObject has to query the file system. Links and items of
    // unknown type go on and are judged once they are described.
    if (plainFile && !AcceptsFile(name)) return nullptr;
    auto entry = std::make_unique<CFileObject>();
    const bool treeFlags = (m_flags & kOpenIcons) != 0;
    if (!DescribeFileObject(m_folder.GetPath(), name, treeFlags, *entry, &m_context)) return nullptr;
    if (entry->m_attributes & CFileObject::kGhosted) return nullptr;
    if (entry->IsLink()) {
        const std::string& target = entry->m_target.GetPath();
        // The link's own name passed the hidden test above; its target's name has to pass as well.
        if (target.empty() || entry->m_target.GetDisplayName().starts_with(".")) return nullptr;
        const bool accepted = entry->m_targetIsFolder ? (m_flags & kLinksToFolders) != 0
                                                      : (m_flags & kLinksToFiles) != 0 && AcceptsFile(target);
        if (!accepted) return nullptr;
        // DescribeFileObject took these from the target folder's stat, as it zeroes them only for
        // real folders.
        if (entry->m_targetIsFolder) entry->m_sizeKB = entry->m_time = 0;
    } else if (!entry->IsFolder() && !plainFile && !AcceptsFile(entry->m_path)) {
        return nullptr;
    }
    // A link to a folder is not IsFolder, so it gets no open icon.
    if (treeFlags && entry->IsFolder()) entry->m_openIcon = CFileObject::kIconFolderOpen;
    return entry;
}
