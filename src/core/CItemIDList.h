#pragma once
// A folder or file of the file dialogs and the folder browser, as a list of
// items from the root of the name space. Here the root ("desktop") is the
// file-system root "/" and each item is one path component, so the list is
// kept as its absolute path; settings store that path as text.
#include <string>

class CItemIDList {
public:
    CItemIDList() = default;
    // Takes a stored path as it is (it need not exist any more); a path that
    // is not absolute or holds a zero byte gives the empty list.
    explicit CItemIDList(const std::string& absolutePath);
    // The one item called name, as a list from the desktop; the empty list
    // for a name that is not one item (empty, ".", "..", holding '/' or a
    // zero byte). Cheaper than the path constructor: nothing to normalise.
    static CItemIDList FromItemName(const std::string& name);
    CItemIDList(const CItemIDList&) = default;
    CItemIDList(CItemIDList&&) noexcept = default;
    CItemIDList& operator=(const CItemIDList&) = default;
    CItemIDList& operator=(CItemIDList&&) noexcept = default;
    virtual ~CItemIDList() = default;

    void Free() { m_path.clear(); }
    // Frees, then takes an existing file or folder (relative paths from the
    // working folder); false and empty for an empty or missing path.
    bool ParsePath(const std::string& path);
    // The absolute path; empty for the empty list, "/" for the desktop.
    const std::string& GetPath() const { return m_path; }
    bool SetDesktop();

    bool IsEmpty() const { return m_path.empty(); }
    bool IsDesktop() const { return m_path == "/"; }

    // This list's items followed by the other's; an empty list counts as the
    // desktop.
    CItemIDList Concat(const CItemIDList& other) const;
    bool operator==(const CItemIDList& o) const { return m_path == o.m_path; }
    bool operator!=(const CItemIDList& o) const { return m_path != o.m_path; }
    // Without the last item: one item gives the desktop, the desktop gives
    // the empty list.
    CItemIDList GetParent() const;
    // The last item's name; "/" for the desktop, empty for the empty list.
    std::string GetDisplayName() const;
    CItemIDList GetLastItem() const;
    int GetItemCount() const;
    // The one item at the index, as a list from the desktop; empty outside.
    CItemIDList GetItem(int index) const;

private:
    std::string m_path;
};
