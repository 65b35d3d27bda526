/*
 * Does all list work on one normalised absolute path: the constructor and ParsePath bring text
 * into that form, and the other methods cut it into components or join them again. Because equal
 * places are spelled alike, lists can be compared as strings. The empty string (no list) and "/"
 * (the root, with no items) are distinct states that most methods handle first.
 */
#include "core/CItemIDList.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// "/a/b/" and "/a//./b" both become "/a/b"; the root stays "/".
std::string Normalize(const fs::path& absolute) {
    // Purely textual: ".." is resolved without asking the file system, so symbolic links are not
    // followed.
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::vector<std::string> Items(const std::string& path) {
    std::vector<std::string> items;
    // Starts behind the leading '/': "/a/b" gives "a" and "b", while "/" and the empty path give
    // no items.
    size_t from = 1;
    while (from < path.size()) {
        size_t end = path.find('/', from);
        if (end == std::string::npos) end = path.size();
        items.push_back(path.substr(from, end - from));
        from = end + 1;
    }
    return items;
}

std::string Join(const std::vector<std::string>& items, size_t first, size_t last) {
    std::string path;
    for (size_t i = first; i < last; ++i) path += "/" + items[i];
    return path.empty() ? "/" : path;
}

}  // namespace

CItemIDList::CItemIDList(const std::string& absolutePath) {
    if (!absolutePath.empty() && absolutePath[0] == '/' && absolutePath.find('\0') == std::string::npos)
        m_path = Normalize(absolutePath);
}

CItemIDList CItemIDList::FromItemName(const std::string& name) {
    CItemIDList list;
    // The length 2 is needed to get the zero byte into the search set; a plain literal would stop
    // before it.
    if (!name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\0", 2)) == std::string::npos)
        list.m_path = "/" + name;
    return list;
}

bool CItemIDList::ParsePath(const std::string& path) {
    Free();
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec || !fs::exists(absolute, ec)) return false;
    m_path = Normalize(absolute);
    return true;
}

bool CItemIDList::SetDesktop() {
    m_path = std::string(1, '/');
    return true;
}

CItemIDList CItemIDList::Concat(const CItemIDList& other) const {
    // The root adds no text, since "/" before "/b" would give "//b"; "/a" and "/b/c" give
    // "/a/b/c".
    const std::string head = IsEmpty() || IsDesktop() ? "" : m_path;
    const std::string tail = other.IsEmpty() || other.IsDesktop() ? "" : other.m_path;
    CItemIDList result;
    result.m_path = (head + tail).empty() ? "/" : head + tail;
    return result;
}

CItemIDList CItemIDList::GetParent() const {
    CItemIDList result;
    if (IsEmpty() || IsDesktop()) return result;
    const auto items = Items(m_path);
    // There is at least one item here, so the subtraction cannot wrap; with exactly one, Join
    // returns "/".
    result.m_path = Join(items, 0, items.size() - 1);
    return result;
}

std::string CItemIDList::GetDisplayName() const {
    if (IsEmpty() || IsDesktop()) return m_path;
    return m_path.substr(m_path.rfind('/') + 1);
}

CItemIDList CItemIDList::GetLastItem() const {
    if (IsEmpty()) return {};
    // For the desktop the index is -1, which GetItem answers with the empty list.
    return GetItem(GetItemCount() - 1);
}

int CItemIDList::GetItemCount() const { return IsEmpty() ? 0 : int(Items(m_path).size()); }

CItemIDList CItemIDList::GetItem(int index) const {
    const auto items = Items(m_path);
    CItemIDList result;
    if (index < 0 || size_t(index) >= items.size()) return result;
    result.m_path = "/" + items[size_t(index)];
    return result;
}
