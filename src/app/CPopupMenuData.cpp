/*
 * Holds the user's version of a popup menu as a tree of items and moves it between the built-in
 * menu resource, memory and a small binary file. Setup names the file and both menus and then
 * loads the file; the path and menu lookups depend on those fields. m_items is null when there is
 * no custom list, and SetCustomItems makes it null again for a list equal to the built-in one.
 * ReadFile goes through Parse and WriteFile through Serialize, whose recursive helpers must agree
 * on the layout: a 16-bit count, then the items, where a sub-menu adds its title and its own list.
 */
#include "app/CPopupMenuData.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/CIniFile.h"
#include "core/MessageFunctions.h"
#include "core/TextFunctions.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"

namespace {

constexpr char kMagic[] = "RUVO2POPUPMENUDATA";
// Leaves out the closing zero: the mark takes 18 bytes in the file, so a menu without items is 18
// + 2 + 2 = 22 bytes long.
constexpr size_t kMagicSize = sizeof kMagic - 1;
constexpr uint16_t kVersion = 1;
// A popup file of this size is no popup file; nothing that large is read in.
constexpr uint64_t kMaxFileSize = 4 * 1024 * 1024;
constexpr int kPasteCommand = 57637, kPopupPasteCommand = 33264;
constexpr int kColorPasteCommand = 33079, kPopupColorPasteCommand = 33334;

// Steps through bytes it does not own, which must outlive it. A read that would pass the end fails
// and leaves the position as it was.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}
    size_t Left() const { return m_left; }
    bool U16(uint16_t& value) {
        if (m_left < 2) return false;
        value = uint16_t(m_data[0] | (m_data[1] << 8));
        Skip(2);
        return true;
    }
    bool Text(size_t length, std::string& text) {
        if (m_left < length) return false;
        text.assign(reinterpret_cast<const char*>(m_data), length);
        Skip(length);
        return true;
    }

private:
    void Skip(size_t n) {
        m_data += n;
        m_left -= n;
    }
    const uint8_t* m_data;
    size_t m_left;
};

bool ReadList(Reader& reader, CPopupMenuData::ITEMLIST& list, int level) {
    uint16_t count = 0;
    if (!reader.U16(count)) return false;
    // Every item takes two bytes at least.
    if (count > reader.Left() / 2) return false;
    // The check above keeps a damaged count from reserving more than the file can hold: with 5
    // bytes left a count of 3 is refused, since 5 / 2 is 2.
    list.items.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        CPopupMenuData::ITEM item;
        if (!reader.U16(item.command)) return false;
        if (item.command == CPopupMenuData::kSubMenu) {
            // The root is level 0, so sub-menus open down to level kMaxMenuDepth; this also bounds
            // the recursion on a damaged file.
            if (level >= kMaxMenuDepth) return false;
            uint16_t length = 0;
            std::string title;
            if (!reader.U16(length) || !reader.Text(length, title)) return false;
            item.subList = std::make_unique<CPopupMenuData::ITEMLIST>();
            item.subList->title = Cp932ToUtf8(title);
            if (!ReadList(reader, *item.subList, level + 1)) return false;
        }
        list.items.push_back(std::move(item));
    }
    return true;
}

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void WriteList(std::vector<uint8_t>& out, const CPopupMenuData::ITEMLIST& list) {
    // The count has 16 bits; items past it are not kept.
    const size_t count = std::min(list.items.size(), size_t(0xFFFF));
    PutU16(out, uint16_t(count));
    for (size_t i = 0; i < count; ++i) {
        const CPopupMenuData::ITEM& item = list.items[i];
        PutU16(out, item.command);
        if (item.command != CPopupMenuData::kSubMenu) continue;
        // A sub-menu without a list is written as an empty title and a zero count, because
        // ReadList expects both after the command.
        static const CPopupMenuData::ITEMLIST kEmpty;
        const CPopupMenuData::ITEMLIST& sub = item.subList ? *item.subList : kEmpty;
        std::string title = Utf8ToCp932(sub.title);
        // Cut after the conversion because the limit counts CP932 bytes; the length written next
        // is that of the cut title, so the reader stays in step.
        TruncateCp932(title, CPopupMenuData::kMaxTitleBytes);
        PutU16(out, uint16_t(title.size()));
        out.insert(out.end(), title.begin(), title.end());
        WriteList(out, sub);
    }
}

void BuildList(const std::vector<MenuItem>& menu, CPopupMenuData::ITEMLIST& list) {
    for (const MenuItem& entry : menu) {
        CPopupMenuData::ITEM item(entry.kind == MenuItem::Separator ? CPopupMenuData::kSeparator
                                  : entry.kind == MenuItem::Popup   ? CPopupMenuData::kSubMenu
                                                                    : uint16_t(entry.id));
        if (entry.kind == MenuItem::Popup) {
            item.subList = std::make_unique<CPopupMenuData::ITEMLIST>();
            item.subList->title = entry.text;
            BuildList(entry.items, *item.subList);
        }
        list.items.push_back(std::move(item));
    }
}

void RenumberCommand(std::vector<MenuItem>& menu, int from, int to) {
    for (MenuItem& item : menu) {
        if (item.kind == MenuItem::Command && item.id == from) item.id = to;
        RenumberCommand(item.items, from, to);
    }
}

const MenuItem* FindCommand(const std::vector<MenuItem>& menu, int command) {
    for (const MenuItem& item : menu) {
        if (item.kind == MenuItem::Command && item.id == command) return &item;
        if (const MenuItem* found = FindCommand(item.items, command)) return found;
    }
    return nullptr;
}

}  // namespace

CPopupMenuData::ITEM::ITEM(const ITEM& other)
    : command(other.command), subList(other.subList ? std::make_unique<ITEMLIST>(*other.subList) : nullptr) {}

CPopupMenuData::ITEM& CPopupMenuData::ITEM::operator=(const ITEM& other) {
    // The temporary is a full copy taken over by the move assignment; without one this line would
    // call itself without end. It also allows assigning an item from inside this item's own
    // sub-list.
    if (this != &other) *this = ITEM(other);
    return *this;
}

bool CPopupMenuData::ITEMLIST::operator==(const ITEMLIST& other) const {
    // The root title counts as well. BuildList does not set it, so a custom list must leave it
    // empty to match the built-in one.
    if (title != other.title || items.size() != other.items.size()) return false;
    for (size_t i = 0; i < items.size(); ++i) {
        const ITEM& a = items[i];
        const ITEM& b = other.items[i];
        if (a.command != b.command || bool(a.subList) != bool(b.subList)) return false;
        if (a.subList && !(*a.subList == *b.subList)) return false;
    }
    return true;
}

bool CPopupMenuData::Setup(const std::string& fileName, int subMenu, int catalogueMenu) {
    // Custom items not yet written are dropped here. The fields must be set before ReadFile, which
    // builds its path from m_fileName, and the result is true with or without a usable file.
    m_items.reset();
    m_fileName = fileName;
    m_subMenu = subMenu;
    m_catalogueMenu = catalogueMenu;
    ReadFile();
    return true;
}

void CPopupMenuData::CopyFrom(const CPopupMenuData& other) {
    if (this == &other) return;
    m_items = other.m_items ? std::make_unique<ITEMLIST>(*other.m_items) : nullptr;
    m_subMenu = other.m_subMenu;
    m_fileName = other.m_fileName;
    m_catalogueMenu = other.m_catalogueMenu;
}

bool CPopupMenuData::SetCustomItems(ITEMLIST items) {
    if (items.items.empty()) return false;
    m_items.reset();
    ITEMLIST builtIn;
    // If the built-in menu cannot be loaded there is nothing to compare with, and the list is kept
    // as custom.
    if (GetBuiltInItems(builtIn) && builtIn == items) return true;
    m_items = std::make_unique<ITEMLIST>(std::move(items));
    return true;
}

// Joined without a separator, so GetSettingsFolder has to return a path that ends with one.
std::string CPopupMenuData::GetPath() const { return CIniFile::GetSettingsFolder() + "CustomPopupMenu/" + m_fileName; }

bool CPopupMenuData::GetBuiltInItems(ITEMLIST& items) const {
    items = ITEMLIST();
    std::vector<MenuItem> menus;
    if (!LoadMenuResource(kBuiltInMenu, menus) || m_subMenu < 0 || size_t(m_subMenu) >= menus.size() ||
        menus[size_t(m_subMenu)].kind != MenuItem::Popup)
        return false;
    BuildList(menus[size_t(m_subMenu)].items, items);
    return true;
}

bool CPopupMenuData::GetCatalogue(std::vector<MenuItem>& menu) const {
    if (!LoadMenuResource(m_catalogueMenu, menu)) return false;
    menu.push_back(MenuItem{MenuItem::Separator, {}, 0, {}});
    menu.push_back(MenuItem{MenuItem::Command, "キャンセル(&X)", kCancelCommand, {}});
    // The popup has its own paste numbers, so the catalogue takes them over: an entry loaded as
    // 57637 is then found under 33264.
    RenumberCommand(menu, kPasteCommand, kPopupPasteCommand);
    RenumberCommand(menu, kColorPasteCommand, kPopupColorPasteCommand);
    return true;
}

std::string CPopupMenuData::FindCommandText(const std::vector<MenuItem>& catalogue, int command) {
    const MenuItem* item = FindCommand(catalogue, command);
    return item ? item->text : std::string();
}

std::vector<uint8_t> CPopupMenuData::Serialize(const ITEMLIST& root) {
    std::vector<uint8_t> out(kMagic, kMagic + kMagicSize);
    PutU16(out, kVersion);
    WriteList(out, root);
    return out;
}

bool CPopupMenuData::Parse(const std::vector<uint8_t>& bytes, ITEMLIST& root) {
    root = ITEMLIST();
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) return false;
    Reader reader(bytes.data() + kMagicSize, bytes.size() - kMagicSize);
    uint16_t version = 0;
    if (reader.U16(version) && ReadList(reader, root, 0)) return true;
    // A failure part way through leaves the items read so far in root, so it is emptied again.
    root = ITEMLIST();
    return false;
}

int CPopupMenuData::GetDepth(const ITEMLIST& list) {
    int depth = 0;
    for (const ITEM& item : list.items)
        if (item.subList) depth = std::max(depth, 1 + GetDepth(*item.subList));
    return depth;
}

bool CPopupMenuData::ReadFile() {
    const std::string path = GetPath();
    CFile file;
    // A file that cannot be opened gives no message and leaves m_items alone; after this point a
    // failure leaves no custom items.
    if (!OpenFileForReading(file, path)) return false;
    m_items.reset();
    std::vector<uint8_t> bytes;
    std::string errorText;
    if (file.GetLength() > kMaxFileSize) {
        ShowErrorWithPath("ポップアップメニューカスタマイズファイルが壊れています。", path);
        return false;
    }
    if (!ReadWholeFile(file, bytes, errorText)) {
        ShowErrorWithPath(errorText.empty() ? "原因不明のエラーが発生しました。" : errorText, path);
        return false;
    }
    // Parse makes the same test, but its plain false could not tell a foreign file from a damaged
    // one for the message.
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) {
        ShowErrorWithPath("ファイルは、ポップアップメニューカスタマイズファイルではありません。", path);
        return false;
    }
    auto root = std::make_unique<ITEMLIST>();
    if (!Parse(bytes, *root)) {
        ShowErrorWithPath("ポップアップメニューカスタマイズファイルが壊れています。", path);
        return false;
    }
    m_items = std::move(root);
    return true;
}

bool CPopupMenuData::WriteFile() const {
    if (!m_items) return false;
    const std::string path = GetPath();
    const std::vector<uint8_t> bytes = Serialize(*m_items);
    std::error_code error;
    // An error here is not reported on its own; if the folder is missing, the save below fails and
    // shows the message.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::string errorText;
    const SafeSaveResult result = SaveFileSafely(
        path,
        [&bytes](CFile& file) {
            file.Write(bytes.data(), uint32_t(bytes.size()));
            return true;
        },
        &errorText);
    if (result == SafeSaveResult::ok) return true;
    if (result == SafeSaveResult::openFailed)
        ShowErrorWithPath("ポップアップメニューカスタマイズファイルのオープンに失敗しました。", path);
    else
        ShowErrorWithPath(errorText.empty() ? "原因不明のエラーが発生しました。" : errorText, path);
    return false;
}

bool CPopupMenuData::DeleteFile() const {
    const std::string path = GetPath();
    std::error_code error;
    // symlink_status looks at a link itself, so a link whose target is gone still counts as
    // existing and gets removed. A file already absent counts as success.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return true;
    if (std::filesystem::remove(path, error)) return true;
    ShowErrorWithPath("ポップアップメニューカスタマイズファイルの削除に失敗しました。", path);
    return false;
}

CPopupMenuData& GetImageSelectPopupMenu() {
    // Created on the first call and shared by later ones; it is not tied to a file or menu until
    // Setup has run.
    static CPopupMenuData popup;
    return popup;
}

CPopupMenuData& GetColorSelectPopupMenu() {
    static CPopupMenuData popup;
    return popup;
}

void SetupImageSelectPopupMenu(bool save) {
    if (!save) GetImageSelectPopupMenu().Setup("ImageSelect.dat", kImageSelectPopupMenu, 129);
}

// The constant picks the popup inside kBuiltInMenu, while the last number is the menu resource the
// catalogue is loaded from.
void SetupColorSelectPopupMenu() { GetColorSelectPopupMenu().Setup("ColorSelect.dat", kColorSelectPopupMenu, 134); }
